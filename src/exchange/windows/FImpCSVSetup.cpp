/*
 * Lets the user fit a delimited text file to the importer's fields and then collects its rows.
 * SetSourceFile just stores the text; SetImportData hands it to m_layout together with the
 * importer, so the file has to be set before the importer. From then on m_layout holds the split,
 * the column mapping, the forced values and the first data row. The spin, the combos and the popup
 * menu change m_layout, after which m_model is told to refresh and the widgets are set again from
 * the layout. m_showing is up while code sets the widgets, so that their signals are not taken for
 * the user's choices.
 */
#include "exchange/windows/FImpCSVSetup.h"

#include "exchange/ImportTextFile.h"
#include "exchange/sources/SourceErrors.h"
#include "exchange/windows/CSVPreviewModel.h"
#include "exchange/windows/ImpCollection.h"
#include "exchange/windows/ImpSetupTexts.h"
#include "exchange/windows/SourceTableModel.h"
#include "forms/base/MsgDlg.h"
#include "forms/pickers/FAskDlgs.h"
#include "opf/AppError.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>

namespace {

// The index chosen in the combo is used as an index into TCSVImportLayout::Separators(), so these
// captions have to keep that list's order and length.
const char* const SeparatorNames[] = {", (koma)", "; (semikoolon)", "TAB (tabulaator)", "[ ] (tühik)"};

}  // namespace

TFImpCSVSetupWnd::TFImpCSVSetupWnd(QWidget* host) : TFBaseImpSetupWnd(host)
{
    setObjectName(QStringLiteral("FImpCSVSetupWnd"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);

    m_seFirstRow = new QSpinBox(this);
    m_seFirstRow->setObjectName(QStringLiteral("SEFirstRow"));
    // Without a file there is one possible value; showLayout widens the range to the number of
    // lines.
    m_seFirstRow->setRange(1, 1);
    auto* labAlates = new QLabel(QStringLiteral("Impordi &alates"), this);
    labAlates->setBuddy(m_seFirstRow);
    auto* labReast = new QLabel(QStringLiteral("&reast"), this);
    labReast->setBuddy(m_seFirstRow);

    m_cbSeparator = new QComboBox(this);
    m_cbSeparator->setObjectName(QStringLiteral("CBSeparator"));
    auto* labSeparator = new QLabel(QStringLiteral("Välju &eraldab"), this);
    labSeparator->setBuddy(m_cbSeparator);

    m_cbFieldKind = new QComboBox(this);
    m_cbFieldKind->setObjectName(QStringLiteral("CBFieldKind"));
    m_cbFieldKind->setMinimumContentsLength(20);
    auto* labField = new QLabel(QStringLiteral("Veeru &sisu"), this);
    labField->setBuddy(m_cbFieldKind);

    auto* row = new QHBoxLayout;
    row->addWidget(labAlates);
    row->addWidget(m_seFirstRow);
    row->addWidget(labReast);
    row->addSpacing(16);
    row->addWidget(labSeparator);
    row->addWidget(m_cbSeparator);
    row->addSpacing(16);
    row->addWidget(labField);
    row->addWidget(m_cbFieldKind, 1);
    grid->addLayout(row, 0, 0);

    m_vtPreview = new QTableView(this);
    m_vtPreview->setObjectName(QStringLiteral("VTPreview"));
    m_model = new TCSVPreviewModel(m_layout, this);
    m_vtPreview->setModel(m_model);
    // Nothing is selected in the preview, yet its current index still moves with clicks and arrow
    // keys. The column of that index is what the page treats as the focused column.
    m_vtPreview->setSelectionMode(QAbstractItemView::NoSelection);
    m_vtPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vtPreview->horizontalHeader()->setDefaultSectionSize(70);
    m_vtPreview->horizontalHeader()->setSectionsClickable(true);
    m_vtPreview->verticalHeader()->setDefaultSectionSize(m_vtPreview->fontMetrics().height() + 4);
    m_vtPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    m_vtPreview->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(m_vtPreview, 1, 0);
    grid->setRowStretch(1, 1);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopMValiVeerg"));
    // The items follow the focused column when the menu opens.
    connect(m_popup, &QMenu::aboutToShow, this, [this] {
        // The field is -1 for a column that feeds nothing; then no field item is ticked and there
        // is no value to enter.
        const int column = FocusedColumn();
        const int field = m_layout.FieldOfColumn(column);
        for (QAction* a : m_popup->actions()) {
            // The field items are the checkable ones and carry their field number as data, set in
            // fillPopup. The other items are told apart by object name, so a name changed there
            // has to change here too.
            if (a->isCheckable())
                a->setChecked(a->data().toInt() == field);
            else if (a->objectName() == QLatin1String("ActSisestaVaartus"))
                a->setEnabled(field >= 0);
            else if (a->objectName() == QLatin1String("ActTaastaVaartused"))
                a->setEnabled(m_layout.Forced(column).has_value());
        }
    });

    // currentIndexChanged and valueChanged also fire when code sets the widgets, hence the
    // m_showing test in both handlers. They are connected after setRange above, which moves the
    // spin's value from 0 to 1.
    connect(m_cbSeparator, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_showing)
            separatorChanged();
    });
    connect(m_seFirstRow, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_showing)
            firstRowChanged(value);
    });
    // activated fires on the user's choice alone, so showing another column's field in the combo
    // maps nothing. The combo's index is the field number, as both come from GetFieldNames in the
    // same order.
    connect(m_cbFieldKind, &QComboBox::activated, this, [this](int index) { MapFocusedColumn(index); });
    // setModel gives the view its selection model, so this connection has to follow it.
    connect(m_vtPreview->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    SetFocusedColumn(current.column());
            });
    connect(m_vtPreview->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { SetFocusedColumn(section); });
    connect(m_vtPreview, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu key opens it over the focused column, a right click over the column clicked.
        const QModelIndex index = m_vtPreview->indexAt(pos);
        if (m_layout.ColumnCount() > 0)
            popupAt(index.isValid() ? index.column() : FocusedColumn(), m_vtPreview->viewport()->mapToGlobal(pos));
    });
    connect(m_vtPreview->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Right of the last section the index is -1, and no menu opens.
        const int section = m_vtPreview->horizontalHeader()->logicalIndexAt(pos);
        if (section >= 0)
            popupAt(section, m_vtPreview->horizontalHeader()->mapToGlobal(pos));
    });
}

TFImpCSVSetupWnd::~TFImpCSVSetupWnd() = default;

void TFImpCSVSetupWnd::SetSourceFile(const QString& fileName)
{
    // Lowered first and raised at the end: if an exception leaves this method, SetImportData finds
    // no file and lays out an empty text.
    m_hasFile = false;
    m_fileName = fileName;
    m_text = importtext::readFile(fileName);
    // A file of nothing but white space counts as empty too.
    if (m_text.trimmed().isEmpty())
        sources::throwCannotRead(fileName, QStringLiteral("fail on tühi."));
    m_hasFile = true;
}

void TFImpCSVSetupWnd::SetImportData(IImporditavStuff* importer)
{
    // Returning here keeps the separator, the mapping and the forced values the user has set up
    // for this importer.
    if (importer == ImportData())
        return;
    // The base takes the importer before anything else, because fillPopup reads it back through
    // ImportData().
    TFBaseImpSetupWnd::SetImportData(importer);
    const QString text = importer && m_hasFile ? m_text : QString();
    // Clearing and refilling the separator combo changes its index several times; without the flag
    // each change would split the previous text again.
    m_showing = true;
    m_cbSeparator->clear();
    for (const char* name : SeparatorNames)
        m_cbSeparator->addItem(ImpSetupText(QString::fromUtf8(name)));
    m_cbSeparator->setCurrentIndex(0);
    m_cbFieldKind->clear();
    if (importer)
        m_cbFieldKind->addItems(importer->GetFieldNames());
    m_showing = false;
    m_model->SetImporter(importer);
    m_layout.Reset(text, importer, m_fileName);
    fillPopup();
    m_model->Reload();
    showLayout();
    // The separator the file's first lines use, as if the user had chosen it.
    const qsizetype proposed = TCSVImportLayout::Separators().indexOf(TCSVImportLayout::ProposedSeparator(importtext::splitLines(text)));
    // A proposal that is not in the list gives -1, which becomes 0. At index 0 the combo does not
    // change, no signal comes and the layout stays as Reset made it. At index 2 the change runs
    // separatorChanged, which splits the text anew and shows it; m_showing must be down by now for
    // that.
    m_cbSeparator->setCurrentIndex(int(std::max<qsizetype>(0, proposed)));
}

void TFImpCSVSetupWnd::fillPopup()
{
    // clear() also deletes the actions the menu owns, and with them the lambdas holding the
    // previous importer's field numbers.
    m_popup->clear();
    IImporditavStuff* importer = ImportData();
    const QStringList names = importer ? importer->GetFieldNames() : QStringList();
    for (int field = 0; field < names.size(); ++field) {
        QAction* a = m_popup->addAction(names[field], this, [this, field] { MapFocusedColumn(field); });
        a->setCheckable(true);
        // Compared with the focused column's field when the menu opens.
        a->setData(field);
    }
    m_popup->addSeparator();
    QAction* ignore = m_popup->addAction(ImpSetupText(QStringLiteral("Ignoreeri seda veergu")), this,
                                         [this] { MapFocusedColumn(-1); });
    ignore->setObjectName(QStringLiteral("ActIgnoreeri"));
    m_popup->addSeparator();
    QAction* enter = m_popup->addAction(ImpSetupText(QStringLiteral("Sisesta veeru väärtus...")), this,
                                        [this] { runGuarded([this] { EnterColumnValue(); }); });
    enter->setObjectName(QStringLiteral("ActSisestaVaartus"));
    QAction* restore = m_popup->addAction(ImpSetupText(QStringLiteral("Taasta veeru originaalväärtused")), this,
                                          [this] { RestoreColumnValues(); });
    restore->setObjectName(QStringLiteral("ActTaastaVaartused"));
}

int TFImpCSVSetupWnd::FocusedColumn() const { return m_model->FocusedColumn(); }

// Can be called again from within itself: moving the view's current index fires currentChanged,
// which comes back here. With the current cell at row 7, column 1, a call for column 3 moves it to
// row 7, column 3; the second call finds column 3 already current and moves nothing, which ends
// the round.
void TFImpCSVSetupWnd::SetFocusedColumn(int column)
{
    // Also stops -1, and any column while the layout has none.
    if (column < 0 || column >= m_layout.ColumnCount())
        return;
    m_model->SetFocusedColumn(column);
    const QModelIndex current = m_vtPreview->currentIndex();
    // The row is kept, so a click on a header does not scroll the preview away; with no current
    // cell the first data row is taken.
    if (!current.isValid() || current.column() != column)
        m_vtPreview->setCurrentIndex(m_model->index(current.isValid() ? current.row() : m_layout.FirstDataLine(), column));
    showFocusedField();
}

void TFImpCSVSetupWnd::showFocusedField()
{
    m_showing = true;
    // An unmapped column gives -1, which leaves the combo blank.
    m_cbFieldKind->setCurrentIndex(m_layout.FieldOfColumn(FocusedColumn()));
    m_showing = false;
}

void TFImpCSVSetupWnd::showLayout()
{
    fitColumns(m_vtPreview);
    m_showing = true;
    m_seFirstRow->setRange(1, std::max(1, m_layout.LineCount()));
    m_seFirstRow->setValue(m_layout.FirstDataLine() + 1);
    m_showing = false;
    m_model->Refresh();
    if (m_layout.ColumnCount() > 0)
        m_vtPreview->setCurrentIndex(m_model->index(std::min(m_layout.FirstDataLine(), m_layout.LineCount() - 1), 0));
    showFocusedField();
}

void TFImpCSVSetupWnd::separatorChanged()
{
    const int index = m_cbSeparator->currentIndex();
    if (index < 0)
        return;
    // A quote left open with this separator: the message, and the page keeps its layout.
    runGuarded([this, index] { m_layout.SetSeparator(TCSVImportLayout::Separators().value(index)); });
    // Reload, since the lines are split anew; the handlers that keep the split call Refresh.
    m_model->Reload();
    showLayout();
}

void TFImpCSVSetupWnd::firstRowChanged(int row)
{
    m_layout.SetFirstDataLine(row - 1);
    m_model->Refresh();
    // With no lines there is no cell to scroll to. Without a focused column, column 0 serves for
    // the index.
    if (m_layout.LineCount() > 0)
        m_vtPreview->scrollTo(m_model->index(m_layout.FirstDataLine(), std::max(0, FocusedColumn())),
                              QAbstractItemView::PositionAtTop);
}

void TFImpCSVSetupWnd::MapFocusedColumn(int field)
{
    m_layout.MapColumn(FocusedColumn(), field);
    m_model->Refresh();
    // The mapping may have come from the popup menu, so the combo is set from the layout here as
    // well.
    showFocusedField();
}

void TFImpCSVSetupWnd::EnterColumnValue()
{
    const int column = FocusedColumn();
    const int field = m_layout.FieldOfColumn(column);
    IImporditavStuff* importer = ImportData();
    // The kind of entry depends on the field's type, so a column without a field has nothing to
    // ask for.
    if (field < 0 || !importer)
        return;
    if (importer->GetFieldType(field) == iftDate) {
        const TDateTime date = SelectDate();
        // An empty date lifts the forcing, as RestoreColumnValues does, while a blank text further
        // down keeps the column forced.
        if (isEmptyDate(date))
            m_layout.SetForced(column, std::nullopt);
        else
            m_layout.SetForced(column, toQDate(date).toString(QStringLiteral("yyyy-MM-dd")));
    } else {
        bool ok = false;
        const QString text = QInputDialog::getText(
            this, ImpSetupText(QStringLiteral("Palun sisesta ")) + importer->GetFieldNames().value(field),
            ImpSetupText(QStringLiteral("Väärtus")), QLineEdit::Normal, m_layout.Forced(column).value_or(QString()),
            &ok);
        // Cancelling leaves an earlier forced value in place; that value was also offered as the
        // starting text.
        if (!ok)
            return;
        // A blank entry still forces the column: it delivers an empty text.
        m_layout.SetForced(column, text.trimmed().isEmpty() ? QString() : text);
    }
    m_model->Refresh();
}

void TFImpCSVSetupWnd::RestoreColumnValues()
{
    m_layout.SetForced(FocusedColumn(), std::nullopt);
    m_model->Refresh();
}

void TFImpCSVSetupWnd::popupAt(int column, const QPoint& globalPos)
{
    // The focus moves first: the ticks set as the menu opens, and the items' own actions, go by
    // the focused column.
    SetFocusedColumn(column);
    m_popup->popup(globalPos);
}

bool TFImpCSVSetupWnd::CollectData()
{
    if (!ImportData())
        return false;
    // With no column mapped no field would get a value, so the user is told and the collection
    // does not start.
    if (!m_layout.AnyColumnMapped()) {
        ShowErrorMsg(ImpSetupText(QStringLiteral("Palun määra millistes veergudes andmed on!")), this);
        return false;
    }
    return RunCollection(this, [this](IProgressor& progressor) { return m_layout.Collect(&progressor); });
}

void TFImpCSVSetupWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseImpSetupWnd::DoSetFormLanguage(language);
    // The constructor writes the captions in Estonian, so there is something to replace for
    // English alone. The separator names and the fixed menu items go through ImpSetupText when
    // they are added.
    if (language == uilEnglish)
        PutEnglishTexts(this, ImpSetupEnglishTexts());
}
