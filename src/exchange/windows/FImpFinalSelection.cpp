/*
 * Shows the rows an importer has collected, faulty and valid together, and lets the user tick
 * those to import. TImpRidadeMudel copies references to the importer's two lists into m_read and
 * shows them through an order of its own; a proxy on top applies the filter, and sorting is done
 * in the model. The ticks are not kept here: they are the importer's ignore flags, reversed, read
 * and written through the list a row came from and its index there. A tick on a failing row goes
 * through TickRow, which checks the row again and may offer the editor before the flag changes.
 * The model has to be loaded before rows are checked, and columns set before the rows spare a
 * second layout.
 */
#include "exchange/windows/FImpFinalSelection.h"

#include "exchange/cBaseDataImporter.h"
#include "exchange/windows/ImpSetupTexts.h"
#include "forms/base/BOListModel.h"
#include "forms/base/DataDlgs.h"
#include "forms/base/EnglishTexts.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/ObjectListView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

// The combo's index is compared with the fl constants and the English names are put in by
// position, so both lists keep the same order as those constants.
const QStringList FiltriNimed{QStringLiteral("Kõik andmeread"), QStringLiteral("Korrektsed andmeread"),
                              QStringLiteral("Ebakorrektsed andmeread")};
const QStringList FiltriNimedInglise{QStringLiteral("All data rows"), QStringLiteral("Valid data rows"),
                                     QStringLiteral("Invalid data rows")};

// The Estonian text is the key, line breaks included, so a wording changed where it is used has to
// change here as well.
const TEnglishTexts& inglise()
{
    static const TEnglishTexts texts{
        {QStringLiteral("&Filter"), QStringLiteral("&Filter")},
        {QStringLiteral("Muuda kirjet"), QStringLiteral("Edit record")},
        {QStringLiteral("Vali kõik"), QStringLiteral("Select all")},
        {QStringLiteral("Tühista kõik valikud"), QStringLiteral("Clear all selections")},
        {QStringLiteral("Seda rida ei saa importida kuna: \r\n\r\n"), QStringLiteral("This row cannot be imported because: \r\n\r\n")},
        {QStringLiteral("\r\nKas soovid seda kirjet muuta?"), QStringLiteral("\r\nDo you want to edit this record?")},
    };
    return texts;
}

}  // namespace

// --- the rows

TImpRidadeMudel::TImpRidadeMudel(QObject* parent) : QAbstractTableModel(parent) {}

// Takes the faulty rows first, then the valid ones. Each row keeps two separate marks: vigane
// tells which of the importer's lists it came from and stays as it is, kehtiv tells whether it
// passes the rules now and is rewritten by kontrolli. With 2 faulty and 3 valid rows, m_read
// positions 0 and 1 hold faulty indexes 0 and 1, and positions 2 to 4 hold valid indexes 0 to 2.
void TImpRidadeMudel::Lae(IImporditavStuff* importer)
{
    beginResetModel();
    m_importer = Ref<IImporditavStuff>(importer);
    m_read.clear();
    if (importer) {
        // An importer without this interface still has its rows listed, but without reasons and
        // places.
        const Ref<IImpordiReaVead> pohjused = supports<IImpordiReaVead>(importer);
        const Ref<IPersistentBOList> vigased = importer->GetInvalidBOs();
        const Ref<IPersistentBOList> kehtivad = importer->GetValidBOs();
        const int nVigased = vigased ? vigased->GetCount() : 0;
        const int nKehtivad = kehtivad ? kehtivad->GetCount() : 0;
        m_read.reserve(static_cast<size_t>(nVigased + nKehtivad));
        auto koht = [](const TImpordiReaInfo& info) {
            QString text = info.rida > 0 ? ImportFindingText(QStringLiteral("Rida %1")).arg(info.rida) : QString();
            const QString kes = ImportFindingText(info.kes);
            if (!kes.isEmpty())
                text += text.isEmpty() ? kes : QStringLiteral(" (%1)").arg(kes);
            return text;
        };
        for (int i = 0; i < nVigased; ++i) {
            Rida r{true, i, vigased->GetItem(i), false, {}, {}};
            if (pohjused) {
                const TImpordiReaInfo info = pohjused->GetInvalidItmInfo(i);
                r.vead = info.vead;
                r.koht = koht(info);
            }
            m_read.push_back(std::move(r));
        }
        // The valid rows passed the importer's rules when they were collected; a note (a doubtful personal
        // code) goes with them.
        for (int i = 0; i < nKehtivad; ++i) {
            Rida r{false, i, kehtivad->GetItem(i), true, {}, {}};
            if (pohjused) {
                const TImpordiReaInfo info = pohjused->GetValidItmInfo(i);
                r.vead = info.vead;
                r.koht = koht(info);
            }
            m_read.push_back(std::move(r));
        }
    }
    // m_jarjestus turns a model row into a position in m_read. Sorting rearranges this list alone;
    // m_read stays in collection order, so the texts and sort keys, kept by position, survive a
    // sort.
    m_jarjestus.resize(m_read.size());
    std::iota(m_jarjestus.begin(), m_jarjestus.end(), 0);
    // Before endResetModel, because the views ask for cells right after it and the caches must fit
    // the new rows by then.
    unustaTekstid();
    endResetModel();
}

void TImpRidadeMudel::unustaTekstid()
{
    // A column's cells are made when one of them is first asked for.
    m_tekstid.clear();
    // Cleared before it is resized: resize alone would keep the old texts of the columns that
    // remain.
    m_tekstid.resize(static_cast<size_t>(m_veerud.Count()));
    m_sortKeys.assign(static_cast<size_t>(m_veerud.Count()), std::nullopt);
}

// Takes a model row, while tekst below takes a position in m_read; mixing the two gives another
// row's text as soon as the list is sorted. A row or column out of range gives an empty text.
QString TImpRidadeMudel::Tekst(int row, int column) const
{
    if (column < 0 || column >= int(m_tekstid.size()) || row < 0 || row >= Arv())
        return {};
    return tekst(m_jarjestus[size_t(row)], column);
}

QString TImpRidadeMudel::tekst(int rida, int column) const
{
    // The optional tells a cell not made yet from one whose text is empty, so an empty text is not
    // fetched again and again.
    std::vector<std::optional<QString>>& cells = m_tekstid[size_t(column)];
    if (cells.empty())
        cells.resize(m_read.size());
    std::optional<QString>& cell = cells[size_t(rida)];
    if (!cell)
        cell = m_veerud.Text(m_read[size_t(rida)].bo.get(), column);
    return *cell;
}

// Collation keys of a whole column, made at its first sort and kept until a row or the columns
// change. The texts are case-folded first, so capitals do not separate otherwise equal texts. The
// keys are in m_read order, the same numbering that m_jarjestus holds.
const std::vector<QCollatorSortKey>& TImpRidadeMudel::sortKeys(int column) const
{
    std::optional<std::vector<QCollatorSortKey>>& keys = m_sortKeys[size_t(column)];
    if (!keys) {
        keys.emplace();
        keys->reserve(m_read.size());
        for (int rida = 0; rida < Arv(); ++rida)
            keys->push_back(m_collator.sortKey(tekst(rida, column).toCaseFolded()));
    }
    return *keys;
}

void TImpRidadeMudel::Sordi(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    // The views and the proxy are told before the order changes, and the persistent indexes are
    // moved before layoutChanged; that sequence is what Qt asks of a model that sorts itself.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<QCollatorSortKey>& keys = sortKeys(column);
    const std::vector<int> enne = m_jarjestus;
    // From collection order, so that rows of equal texts keep it whichever way the list is sorted.
    std::iota(m_jarjestus.begin(), m_jarjestus.end(), 0);
    // For descending order the operands are swapped instead of the result being reversed. With
    // texts B, A, B at positions 0, 1, 2, ascending gives 1, 0, 2 and descending 0, 2, 1; a
    // reversed list would give 2, 0, 1 and turn the two equal rows round.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_jarjestus.begin(), m_jarjestus.end(),
                         [&keys](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    else
        std::stable_sort(m_jarjestus.begin(), m_jarjestus.end(),
                         [&keys](int a, int b) { return keys[size_t(b)].compare(keys[size_t(a)]) < 0; });
    // The reverse lookup, from a position in m_read to its new row. If the order was 0, 1, 2 and
    // is now 1, 0, 2, an index on old row 0 stands for position 0 and moves to row 1. This keeps
    // the current row and the selection on the same record.
    std::vector<int> koht(m_jarjestus.size());
    for (size_t i = 0; i < m_jarjestus.size(); ++i)
        koht[size_t(m_jarjestus[i])] = int(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to << index(koht[size_t(enne[size_t(i.row())])], i.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TImpRidadeMudel::VeerudMuutusid()
{
    // A full reset, since the number of columns may differ and both caches are kept by column.
    beginResetModel();
    unustaTekstid();
    endResetModel();
}

// Reads the importer's flag each time, so a change made directly in the importer shows at the next
// repaint. The row has to lie within 0 to Arv() - 1; it is not checked here.
bool TImpRidadeMudel::Ignoreeritud(int row) const
{
    const Rida& r = m_read[size_t(m_jarjestus[size_t(row)])];
    return r.vigane ? m_importer->GetIgnoreInvItm(r.index) : m_importer->GetIgnoreValItm(r.index);
}

void TImpRidadeMudel::SetIgnoreeritud(int row, bool value)
{
    const Rida& r = m_read[size_t(m_jarjestus[size_t(row)])];
    if (r.vigane)
        m_importer->SetIgnoreInvItm(r.index, value);
    else
        m_importer->SetIgnoreValItm(r.index, value);
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

// For a row whose object was edited. Its own cached texts are dropped, but the sort keys of all
// columns go, as they are kept by whole column. The row keeps its place until the next sort.
void TImpRidadeMudel::ReaMuutus(int row)
{
    for (auto& column : m_tekstid)
        if (!column.empty())
            column[size_t(m_jarjestus[size_t(row)])].reset();
    m_sortKeys.assign(m_sortKeys.size(), std::nullopt);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TImpRidadeMudel::VeadMuutusid(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::ToolTipRole});
}

// One signal for the whole tick column after flags were written straight to the importer. An empty
// list is skipped, as it has no last row to name.
void TImpRidadeMudel::MargidMuutusid()
{
    if (!m_read.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

int TImpRidadeMudel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Arv(); }

int TImpRidadeMudel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_veerud.Count(); }

QVariant TImpRidadeMudel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Arv())
        return {};
    const Rida& r = m_read[size_t(m_jarjestus[size_t(index.row())])];
    switch (role) {
    case Qt::DisplayRole: return Tekst(index.row(), index.column());
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return Ignoreeritud(index.row()) ? Qt::Unchecked : Qt::Checked;
        return {};
    // A row that cannot be imported and one to look at (a doubtful personal code) stand out, not only in the
    // tooltip.
    case Qt::DecorationRole:
        if (index.column() != 0 || r.vead.isEmpty())
            return {};
        // Findings on a row that passes are notes and get the warning sign; on a failing row they
        // are what keeps it out.
        return QApplication::style()->standardIcon(r.kehtiv ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxCritical);
    case Qt::ToolTipRole: {
        if (r.vead.isEmpty())
            return {};
        // The findings are joined with "\r\n" for the message box; the tooltip takes plain line
        // feeds.
        const QString vead = ImportFindingText(r.vead).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return r.koht.isEmpty() ? vead : r.koht + QStringLiteral(":\n") + vead;
    }
    default: return {};
    }
}

// Hands the wish to the tick handler and changes nothing itself. True means the edit was taken,
// not that the tick holds: TickRow may refuse it, and the box then still shows the importer's
// flag.
bool TImpRidadeMudel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || !m_onTick)
        return false;
    m_onTick(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant TImpRidadeMudel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return orientation == Qt::Horizontal ? m_veerud.Header(section, role) : QVariant();
}

Qt::ItemFlags TImpRidadeMudel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// --- the window

TFImpFinalSelectionWnd::TFImpFinalSelectionWnd(QWidget* host)
    : TFBaseImpSetupWnd(host), m_vead(makeRef<TBOErrorList>())
{
    setObjectName(QStringLiteral("FImpFinalSelectionWnd"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    m_actMuuda = new QAction(QStringLiteral("Muuda kirjet"), this);
    m_actMuuda->setObjectName(QStringLiteral("ActMuudaKirjet"));
    m_actValiKoik = new QAction(QStringLiteral("Vali kõik"), this);
    m_actValiKoik->setObjectName(QStringLiteral("ActValiKoik"));
    m_actTyhista = new QAction(QStringLiteral("Tühista kõik valikud"), this);
    m_actTyhista->setObjectName(QStringLiteral("ActTyhistaKoik"));

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* label = new QLabel(QStringLiteral("&Filter"), toolbar);
    m_cbFilter = new QComboBox(toolbar);
    m_cbFilter->setObjectName(QStringLiteral("CBFilter"));
    m_cbFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(m_cbFilter);
    toolbar->addWidget(label);
    toolbar->addWidget(m_cbFilter);
    toolbar->addSeparator();
    toolbar->addAction(m_actMuuda);
    root->addWidget(toolbar);

    m_mudel = new TImpRidadeMudel(this);
    // TickRow runs the rules and may open dialogs, all from within the view's setData call, so
    // runGuarded stands between it and Qt's event handling.
    m_mudel->SetTickHandler([this](int row, bool ticked) { runGuarded([&] { TickRow(row, ticked); }); });
    m_proxy = new TBOListProxy(this);
    m_proxy->setSourceModel(m_mudel);
    // The rows to look at (valid, with a note) are listed among the faulty ones, not the correct ones.
    m_proxy->SetAcceptRow([this](const QModelIndex& source) {
        const TImpRidadeMudel::Rida& r = m_mudel->Rea(source.row());
        switch (GetFilter()) {
        case flKorrektsed: return !r.vigane && r.vead.isEmpty();
        case flEbakorrektsed: return r.vigane || !r.vead.isEmpty();
        default: return true;
        }
    });
    m_vtList = NewObjectListView(this);
    m_vtList->setObjectName(QStringLiteral("VTList"));
    m_vtList->setModel(m_proxy);
    m_vtList->header()->setSectionsClickable(true);
    // There is no sort mark until a header is clicked; until then the rows stand in collection
    // order.
    m_vtList->header()->setSortIndicatorShown(false);
    m_vtList->setContextMenuPolicy(Qt::CustomContextMenu);
    root->addWidget(m_vtList, 1);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu"));
    menu->addAction(m_actMuuda);
    menu->addSeparator();
    menu->addAction(m_actValiKoik);
    menu->addAction(m_actTyhista);
    connect(m_vtList, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& pos) {
        // The edit action depends on the current row, so its state is renewed just before the menu
        // shows.
        UpdateActions({m_actMuuda});
        menu->popup(m_vtList->viewport()->mapToGlobal(pos));
    });
    connect(m_vtList->header(), &QHeaderView::sectionClicked, this, [this](int column) { sortBy(column); });

    m_cbFilter->addItems(FiltriNimed);
    m_cbFilter->setCurrentIndex(flKoik);
    // Connected after the names are in, so filling the combo does not refilter the list.
    connect(m_cbFilter, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    AddOwnActions({m_actMuuda, m_actValiKoik, m_actTyhista});
}

TFImpFinalSelectionWnd* TFImpFinalSelectionWnd::CreateChild(QWidget* host, const TDataWndClass& editorClass,
                                                            const QString& columns, IImporditavStuff* importer)
{
    auto* wnd = new TFImpFinalSelectionWnd(host);
    wnd->SetEditorWndClass(editorClass);
    // The columns before the rows: the rows are laid out once.
    wnd->SetColumnMap(columns);
    wnd->SetImportData(importer);
    return wnd;
}

// Decides how the ticks stand when the page opens. A faulty row that the importer does not ignore
// is checked again, and if it still fails it is set to be ignored. Rows already ignored are not
// checked and keep the importer's reasons. With no importer the model is empty and the loop does
// nothing.
void TFImpFinalSelectionWnd::SetImportData(IImporditavStuff* importer)
{
    TFBaseImpSetupWnd::SetImportData(importer);
    m_mudel->Lae(importer);
    // A row that is to be imported must pass the importer's rules; the valid rows have passed them already.
    for (int row = 0; row < m_mudel->Arv(); ++row)
        if (!m_mudel->Rea(row).kehtiv && !m_mudel->Ignoreeritud(row) && !kontrolli(row))
            m_mudel->SetIgnoreeritud(row, true);
    // The new rows in the list's order.
    if (m_sortColumn >= 0)
        m_mudel->Sordi(m_sortColumn, m_sortOrder);
}

void TFImpFinalSelectionWnd::SetSourceFile(const QString&)
{
    // The rows come ready from the importer and this page reads no file, so a call here is a
    // programming error and throws.
    throw EAppError(QStringLiteral("Seda meetodit ei tohiks olla vaja kunagi käivitada..."));
}

void TFImpFinalSelectionWnd::SetColumnMap(const QString& columns)
{
    TBOColumns& veerud = m_mudel->Veerud();
    veerud.Clear();
    m_propNames.clear();
    if (ImportData())
        veerud.SetType(ImportData()->GetBOGUID());
    veerud.Add(columns, &m_propNames, [](int) {}, [] {});
    // After Add, since the caches are sized by the new column count; the widths come last, when
    // the view has those columns.
    m_mudel->VeerudMuutusid();
    ApplyColumnWidths(m_vtList, veerud.Columns());
}

// With nothing chosen the combo gives -1, which counts as its first entry, all rows.
int TFImpFinalSelectionWnd::GetFilter() const { return std::max(0, m_cbFilter->currentIndex()); }

// Three numberings meet in this window: the row in the filtered view, the row in the model, and
// the index in the importer's list. This gives the second from the first; Rea() on the result
// leads to the third.
int TFImpFinalSelectionWnd::ModelRow(int viewRow) const
{
    return m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
}

void TFImpFinalSelectionWnd::filterChanged() { m_proxy->Refilter(); }

void TFImpFinalSelectionWnd::sortBy(int column)
{
    // A first click on column 2 sorts it ascending, a second click descending, and a click on
    // column 0 starts ascending again.
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    }
    m_vtList->header()->setSortIndicatorShown(true);
    m_vtList->header()->setSortIndicator(m_sortColumn, m_sortOrder);
    // The rows take their order in the model, which the filter keeps.
    m_mudel->Sordi(m_sortColumn, m_sortOrder);
}

// Checks one row and replaces its findings with the outcome. It leaves the ignore flag alone and
// sends no signal, so each caller settles the flag and the repaint. The findings that Lae took
// from the importer are overwritten, which means a note is gone once its row has been checked and
// passes.
bool TFImpFinalSelectionWnd::kontrolli(int modelRow)
{
    TImpRidadeMudel::Rida& r = m_mudel->Rea(modelRow);
    QStringList vead;
    // An importer built on TImporditavStuff brings its own rules; for others the object's IsValid
    // decides, with the shared error list emptied first so that the previous row's messages do not
    // carry over.
    if (auto* importer = dynamic_cast<TImporditavStuff*>(ImportData()))
        vead = importer->KontrolliObjekt(r.bo.get());
    else if (m_vead->Clear(); !r.bo->IsValid(m_vead.get()))
        for (int i = 0; i < m_vead->GetCount(); ++i)
            vead << m_vead->GetItem(i)->GetMessage();
    r.kehtiv = vead.isEmpty();
    r.vead = vead.join(QStringLiteral("\r\n"));
    return r.kehtiv;
}

// Clearing a tick needs no check. Setting one needs the row to pass: a row that already passes is
// accepted at once, another is checked now, because its object may have changed since. If it still
// fails, the user sees the reasons and, when there is an editor, may mend the row on the spot. The
// flag is not touched before that, so refusing leaves the box as it was.
void TFImpFinalSelectionWnd::TickRow(int modelRow, bool ticked)
{
    if (modelRow < 0 || modelRow >= m_mudel->Arv())
        return;
    if (!ticked) {
        m_mudel->SetIgnoreeritud(modelRow, true);
        return;
    }
    // Read before kontrolli runs, which may change kehtiv: it tells whether the next line checks
    // the row and so renews its findings.
    const bool kontrollitud = !m_mudel->Rea(modelRow).kehtiv;
    const bool kehtiv = m_mudel->Rea(modelRow).kehtiv || kontrolli(modelRow);
    if (kontrollitud)
        m_mudel->VeadMuutusid(modelRow);
    if (kehtiv) {
        m_mudel->SetIgnoreeritud(modelRow, false);
        return;
    }
    QString teade = InUILanguage(inglise(), QStringLiteral("Seda rida ei saa importida kuna: \r\n\r\n"))
                    + ImportFindingText(m_mudel->Rea(modelRow).vead);
    if (!m_editorClass) {
        ShowErrorMsg(teade, this);
        return;
    }
    teade += InUILanguage(inglise(), QStringLiteral("\r\nKas soovid seda kirjet muuta?"));
    if (AskYesNo(teade, this))
        muuda(modelRow, true);
}

// Opens the editor on the row's object and checks the result. When the edit began with a tick, the
// flag follows the outcome: a passing row is taken in, a failing one left out. When it began with
// the edit action, a failing row is left out, but a passing one keeps the tick state it had, so
// editing alone does not bring in a row the user had cleared.
void TFImpFinalSelectionWnd::muuda(int modelRow, bool tickimisel)
{
    if (!m_editorClass)
        return;
    // If the dialog gives false, the row is not checked again and its flag stays.
    if (!CollectDataDlg(m_mudel->Rea(modelRow).bo, m_editorClass))
        return;
    const bool kehtiv = kontrolli(modelRow);
    if (tickimisel)
        m_mudel->SetIgnoreeritud(modelRow, !kehtiv);
    else if (!kehtiv)
        m_mudel->SetIgnoreeritud(modelRow, true);
    // Last, so the repaint shows the new texts, the findings and the tick together.
    m_mudel->ReaMuutus(modelRow);
}

void TFImpFinalSelectionWnd::ActMuudaKirjetExecute()
{
    // The view's index belongs to the proxy and has to be mapped back; under a filter its row
    // number would name another record in the model.
    const QModelIndex current = m_vtList->currentIndex();
    if (current.isValid())
        muuda(m_proxy->mapToSource(current).row(), false);
}

void TFImpFinalSelectionWnd::ActMuudaKirjetUpdate(QAction* action)
{
    action->setEnabled(m_editorClass && m_vtList->currentIndex().isValid());
}

// Works on the rows the filter lets through and ticks those that pass. Failing rows stay unticked
// without a question, as a dialog for each would come otherwise. With three failing rows and one
// carrying a note in the list, just the one with the note gets its tick.
void TFImpFinalSelectionWnd::ActValiKoikExecute()
{
    for (int i = 0; i < m_proxy->rowCount(); ++i) {
        const int row = ModelRow(i);
        if (m_mudel->Ignoreeritud(row) && m_mudel->Rea(row).kehtiv) {
            const TImpRidadeMudel::Rida& r = m_mudel->Rea(row);
            // Written straight to the importer, so the view gets one signal at the end instead of
            // one for each row.
            if (r.vigane)
                ImportData()->SetIgnoreInvItm(r.index, false);
            else
                ImportData()->SetIgnoreValItm(r.index, false);
        }
    }
    m_mudel->MargidMuutusid();
}

// Clears the rows the filter shows, failing ones included; rows hidden by it keep their ticks. The
// filter goes by the findings and not by the ticks, so the list does not shrink during the loop.
void TFImpFinalSelectionWnd::ActTyhistaKoikExecute()
{
    for (int i = 0; i < m_proxy->rowCount(); ++i) {
        const TImpRidadeMudel::Rida& r = m_mudel->Rea(ModelRow(i));
        if (r.vigane)
            ImportData()->SetIgnoreInvItm(r.index, true);
        else
            ImportData()->SetIgnoreValItm(r.index, true);
    }
    m_mudel->MargidMuutusid();
}

// Gathers the rows that will be imported although they carry a note: ticked, passing and with
// findings. It goes through the whole model, whatever the filter shows, in the order the list is
// sorted. A row that was edited and passes is not among them, since kontrolli leaves it no
// findings.
TVahelejaetud TFImpFinalSelectionWnd::ImporditavadMarkusega(const QString& objektid) const
{
    TVahelejaetud markusega;
    for (int row = 0; row < m_mudel->Arv(); ++row) {
        TImpRidadeMudel::Rida& r = m_mudel->Rea(row);
        if (m_mudel->Ignoreeritud(row) || !r.kehtiv || r.vead.isEmpty())
            continue;
        // The line number and the name come from the importer, by the row's own list and index;
        // without the interface they keep their defaults and the note itself is still reported.
        const Ref<IImpordiReaVead> info = supports<IImpordiReaVead>(ImportData());
        const TImpordiReaInfo i = info ? (r.vigane ? info->GetInvalidItmInfo(r.index) : info->GetValidItmInfo(r.index))
                                       : TImpordiReaInfo();
        markusega.LisaMarkusega({i.rida, objektid, r.vead, i.kes, false});
    }
    return markusega;
}

void TFImpFinalSelectionWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseImpSetupWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    PutEnglishTexts(this, inglise());
    const QStringList& nimed = FiltriNimedInglise;
    // Texts are replaced in place, so the chosen filter stays and no refiltering starts.
    for (int i = 0; i < m_cbFilter->count() && i < nimed.size(); ++i)
        m_cbFilter->setItemText(i, nimed[i]);
}
