/*
 * Reads a file through a source into one previewed table and keeps a map from the importer's
 * fields to its columns. SetSourceFile opens the source, and SetImportData then brings the field
 * names, so it has to come second. PreviewTable and SetQuery both go through preview(), which
 * empties the page, reads, fills the model and maps columns by name. The map, m_fields, is indexed
 * by field and holds a column index or -1; the captions and the header menu show it, MapColumn
 * changes it, and CollectData refuses to start while a -1 is left.
 */
#include "exchange/windows/FImpMDBSetup.h"

#include "exchange/windows/FDlgEditSQL.h"
#include "exchange/windows/ImpCollection.h"
#include "exchange/windows/ImpSetupTexts.h"
#include "exchange/windows/SourceTableModel.h"
#include "forms/base/MsgDlg.h"
#include "opf/AppError.h"
#include "opf/Progressor.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Qt stacks override cursors, so each set needs exactly one restore. The destructor gives it on a
// return and on an exception alike; copying is barred because a copy would restore a second time.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

QString quoted(const QString& name) { return u'"' + name + u'"'; }

}  // namespace

TFImpMDBSetupWnd::TFImpMDBSetupWnd(QWidget* host) : TFBaseImpSetupWnd(host)
{
    setObjectName(QStringLiteral("FImpMDBSetupWnd"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* row = new QHBoxLayout;
    m_ceQuery = new QLineEdit(this);
    m_ceQuery->setObjectName(QStringLiteral("CEQuery"));
    m_ceQuery->setReadOnly(true);
    m_ceQuery->setToolTip(ImpSetupText(QStringLiteral("Päring millega imporditavad andmed Accessi andmebaasist loetakse")));
    // The edit is read-only, so typing would do nothing by itself; eventFilter turns it into a
    // call of EditQuery.
    m_ceQuery->installEventFilter(this);
    // Buttons of their own beside the field: an action inside a line edit shows only an icon, and a tab stop
    // each lets the keyboard reach them.
    m_actTabelid = new QAction(ImpSetupText(QStringLiteral("Tabelid")), this);
    m_actTabelid->setObjectName(QStringLiteral("ActTabelid"));
    m_actTabelid->setToolTip(ImpSetupText(QStringLiteral("Tabelid")));
    // The dots are added after the lookup, so the text looked up is the same one the tooltip uses.
    m_actParing = new QAction(ImpSetupText(QStringLiteral("Muuda päringut")) + QStringLiteral("..."), this);
    m_actParing->setObjectName(QStringLiteral("ActParing"));
    m_actParing->setToolTip(ImpSetupText(QStringLiteral("Muuda päringut")));
    auto* labQuery = new QLabel(QStringLiteral("&Päring"), this);
    labQuery->setBuddy(m_ceQuery);
    m_btnTabelid = new QToolButton(this);
    m_btnTabelid->setObjectName(QStringLiteral("BtnTabelid"));
    // The default action gives the button its text and tooltip, and a click triggers it, so the
    // handlers below are connected to the actions alone.
    m_btnTabelid->setDefaultAction(m_actTabelid);
    m_btnTabelid->setArrowType(Qt::DownArrow);
    m_btnTabelid->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_btnTabelid->setFocusPolicy(Qt::StrongFocus);
    m_btnParing = new QToolButton(this);
    m_btnParing->setObjectName(QStringLiteral("BtnParing"));
    m_btnParing->setDefaultAction(m_actParing);
    m_btnParing->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_btnParing->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(labQuery);
    row->addWidget(m_ceQuery, 1);
    row->addWidget(m_btnTabelid);
    row->addWidget(m_btnParing);
    layout->addLayout(row);

    m_popTabelid = new QMenu(this);
    m_popTabelid->setObjectName(QStringLiteral("PopMTabelid"));
    m_popVali = new QMenu(this);
    m_popVali->setObjectName(QStringLiteral("PopMVali"));

    m_stack = new QStackedWidget(this);
    m_labTyhi = new QLabel(ImpSetupText(QStringLiteral("Palun sisesta päring")), m_stack);
    m_labTyhi->setObjectName(QStringLiteral("LabTyhi"));
    m_labTyhi->setAlignment(Qt::AlignCenter);
    // Filled with the Base colour, the label looks like the empty area of a grid when the stack
    // shows it instead.
    m_labTyhi->setAutoFillBackground(true);
    m_labTyhi->setBackgroundRole(QPalette::Base);
    m_gdbView = new QTableView(m_stack);
    m_gdbView->setObjectName(QStringLiteral("GDBView"));
    m_model = new TSourceTableModel(this);
    m_gdbView->setModel(m_model);
    m_gdbView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gdbView->horizontalHeader()->setSectionsMovable(false);
    m_gdbView->horizontalHeader()->setSectionsClickable(true);
    m_gdbView->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_gdbView->verticalHeader()->setDefaultSectionSize(m_gdbView->fontMetrics().height() + 4);
    m_stack->addWidget(m_labTyhi);
    m_stack->addWidget(m_gdbView);
    layout->addWidget(m_stack, 1);

    connect(m_actTabelid, &QAction::triggered, this, [this] {
        m_popTabelid->popup(m_ceQuery->mapToGlobal(QPoint(0, m_ceQuery->height())));
    });
    connect(m_actParing, &QAction::triggered, this, [this] { runGuarded([this] { EditQuery(); }); });
    QHeaderView* header = m_gdbView->horizontalHeader();
    // sectionViewportPosition allows for horizontal scrolling, so the list opens under the column
    // as it is seen on screen.
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int section) {
        PopupFieldsAt(section, header->mapToGlobal(QPoint(header->sectionViewportPosition(section), header->height())));
    });
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& pos) {
        const int section = header->logicalIndexAt(pos);
        // logicalIndexAt gives -1 to the right of the last column, where there is nothing to map.
        if (section >= 0)
            PopupFieldsAt(section, header->mapToGlobal(pos));
    });
}

TFImpMDBSetupWnd::~TFImpMDBSetupWnd() = default;

const sources::SourceTable& TFImpMDBSetupWnd::Result() const { return m_model->Table(); }

void TFImpMDBSetupWnd::SetSourceFile(const QString& fileName)
{
    // The old preview and source go before the new name is judged. When the extension is unknown
    // or the opening throws, m_source stays null, and preview, EditQuery and TableFields then
    // return without reading.
    clearPreview();
    m_source.reset();
    const QFileInfo info(fileName);
    const QString ext = info.suffix().toLower();
    m_tableName.clear();
    if (ext == QLatin1String("mdb") || ext == QLatin1String("accdb")) {
        m_driver = QStringLiteral("Access");
        m_database = fileName;
    } else if (ext == QLatin1String("xls") || ext == QLatin1String("xlsx")) {
        m_driver.clear();
        // The Excel driver is looked for among the names the source layer reports, by the first
        // five letters in any case. With several matches the last one is used.
        for (const QString& driver : sources::driverNames()) {
            if (driver.left(5).compare(QLatin1String("Excel"), Qt::CaseInsensitive) == 0)
                m_driver = driver;
        }
        if (m_driver.isEmpty())
            throw EAppError(QStringLiteral("Puudub Exceli driver!"));
        m_database = fileName;
    } else if (ext == QLatin1String("dbf")) {
        m_driver = QStringLiteral("dBase 5.0");
        // For dBase the folder is the database and the file is a table in it: "C:/andmed/palk.dbf"
        // gives database "C:/andmed" and table "palk". A text file is split the same way but its
        // table name keeps the extension, as in "palk.txt".
        m_database = info.absolutePath();
        m_tableName = info.completeBaseName();
    } else if (ext == QLatin1String("txt")) {
        m_driver = QStringLiteral("Text");
        m_database = info.absolutePath();
        m_tableName = info.fileName();
    } else {
        throw EAppError(QStringLiteral("Tundmatu impordi formaat!"));
    }
    m_source = sources::ImportSource::open(m_driver, m_database, m_options);
    fillTableMenu();
}

void TFImpMDBSetupWnd::fillTableMenu()
{
    m_popTabelid->clear();
    for (const QString& table : m_source->tableNames()) {
        // The table name is captured by value, because the action fires long after the loop
        // variable is gone.
        m_popTabelid->addAction(ImpSetupText(QStringLiteral("Kõik andmed tabelist ")) + table, this,
                                [this, table] { runGuarded([this, table] { PreviewTable(table); }); });
    }
}

void TFImpMDBSetupWnd::SetImportData(IImporditavStuff* importer)
{
    TFBaseImpSetupWnd::SetImportData(importer);
    const QStringList names = importer ? importer->GetFieldNames() : QStringList();
    // Another importer of the same kind (the wizard's first page left again) keeps the user's mapping.
    const bool sameFields = names == m_fieldNames && m_fields.size() == names.size();
    // Stored only now, since the comparison above needs the previous names.
    m_fieldNames = names;
    if (m_open) {
        if (!sameFields)
            mapByNames();
    } else {
        // Nothing is previewed yet, so every field starts without a column. A table named by
        // SetSourceFile is read here and not there, because mapping by names needs the importer
        // and its fields.
        m_fields = TDBFieldsArray(m_fieldNames.size(), -1);
        if (!m_tableName.isEmpty() && m_source)
            PreviewTable(m_tableName);
    }
    showCaptions();
}

void TFImpMDBSetupWnd::clearPreview()
{
    m_open = false;
    m_model->SetTable({});
    // The map keeps one entry per field even with no result, so its size always follows
    // m_fieldNames.
    m_fields = TDBFieldsArray(m_fieldNames.size(), -1);
    m_stack->setCurrentWidget(m_labTyhi);
}

void TFImpMDBSetupWnd::preview(const std::function<sources::SourceTable()>& read)
{
    // Emptying first means that a failed read leaves the prompt label and m_open false, not the
    // rows of the previous query.
    clearPreview();
    if (!m_source)
        return;
    sources::SourceTable table;
    try {
        // The cursor object lives inside the try block, so the normal cursor is back before the
        // error message opens. Errors other than EAppError pass on to the caller.
        const TWaitCursor wait;
        table = read();
    } catch (const EAppError& e) {
        ShowErrorMsg(ImpSetupText(QStringLiteral(
                         "Päringu käivitamine ebaõnnestus - palun kontrolli kas päring on korrektne.\r\n\r\n"))
                         + e.message(),
                     this);
        return;
    }
    // The grid shows the letters as schema.ini declares them; the warning says why they may look wrong.
    const QStringList warnings = table.warnings;
    // The table is moved into the model, which is why its warnings were copied out beforehand.
    // mapByNames reads the columns back through Result(), so this has to come before it.
    m_model->SetTable(std::move(table));
    m_open = true;
    mapByNames();
    showCaptions();
    fitColumns(m_gdbView);
    // A result without columns shows the prompt label, though m_open stays true.
    m_stack->setCurrentWidget(m_model->columnCount() > 0 ? static_cast<QWidget*>(m_gdbView) : m_labTyhi);
    if (!warnings.isEmpty())
        ShowWarningMsg(SourceWarningsText(warnings), this);
}

void TFImpMDBSetupWnd::mapByNames()
{
    // Starts from an empty map, so choices made by hand are dropped. Suppose the fields are Nimi
    // and Kood and the columns Kood, Nimi, Kood, with IsHeaderElement giving 1, 0, 1: the map ends
    // as {1, 2}, the third column having replaced the first for Kood. A column that matches no
    // field is passed over.
    m_fields = TDBFieldsArray(m_fieldNames.size(), -1);
    IImporditavStuff* importer = ImportData();
    if (!importer)
        return;
    const QList<sources::SourceColumn>& columns = Result().columns;
    // A later column naming the same field takes it over.
    for (int c = 0; c < columns.size(); ++c) {
        const int field = importer->IsHeaderElement(columns[c].name);
        if (field >= 0 && field < m_fields.size())
            m_fields[field] = c;
    }
}

void TFImpMDBSetupWnd::showCaptions()
{
    // Turns the map round, from field to column into column to caption. With three columns and the
    // map {2, -1, 0}, column 0 gets the name of field 2, column 1 stays empty and column 2 gets
    // the name of field 0.
    QStringList captions(m_model->columnCount());
    for (int f = 0; f < m_fields.size(); ++f) {
        if (m_fields[f] >= 0 && m_fields[f] < captions.size())
            captions[m_fields[f]] = m_fieldNames.value(f);
    }
    m_model->SetFieldCaptions(captions);
}

void TFImpMDBSetupWnd::PreviewTable(const QString& name)
{
    // The text is what EditQuery starts from; the rows themselves come from readTable, not from
    // running this statement. It is set before the read, so it stays for correction if the read
    // fails.
    m_ceQuery->setText(QStringLiteral("SELECT * FROM [") + name + u']');
    preview([this, name] { return m_source->readTable(name); });
}

bool TFImpMDBSetupWnd::SetQuery(const QString& sql)
{
    // Case does not matter, but the word must be the very first thing: a leading blank or comment
    // is refused. The edit and the preview are then left as they were.
    if (sql.left(6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) {
        ShowErrorMsg(ImpSetupText(QStringLiteral("Lubatud on kasutada ainult SELECT lauset!")), this);
        return false;
    }
    m_ceQuery->setText(sql);
    preview([this, sql] { return m_source->query(sql); });
    // True means the text was accepted. A query that failed with an EAppError was already reported
    // by preview and shows only as m_open being false.
    return true;
}

void TFImpMDBSetupWnd::EditQuery()
{
    if (!m_source)
        return;
    // The dialog gets a callback for the columns, so a table is read only when its fields are
    // asked for.
    TFDlgEditSQLWnd dlg(m_source->tableNames(), [this](const QString& table) { return TableFields(table); }, this);
    dlg.SetSQL(m_ceQuery->text());
    if (dlg.exec() != QDialog::Accepted)
        return;
    SetQuery(dlg.GetSQL());
}

QStringList TFImpMDBSetupWnd::TableFields(const QString& table)
{
    if (!m_source)
        return {};
    const TWaitCursor wait;
    // The table is read just for its names; the model and the map are untouched, so the preview
    // behind the dialog stays valid.
    return m_source->readTable(table).columnNames();
}

void TFImpMDBSetupWnd::MapColumn(int column, int field)
{
    const QList<sources::SourceColumn>& columns = Result().columns;
    if (column < 0 || column >= columns.size() || field < 0 || field >= m_fields.size())
        return;
    const int other = m_fields[field];
    // Choosing the field already ticked changes nothing; it does not clear the mapping.
    if (other == column)
        return;
    if (other >= 0
        && !AskYesNo(ImpSetupText(QStringLiteral(
                         "Välja %1 andmeveeruks on juba valitud veerg %2. Kas soovid selle asendada veeruga %3?"))
                         .arg(quoted(m_fieldNames.value(field)), quoted(columns.value(other).name),
                              quoted(columns[column].name)),
                     this))
        return;
    // A column feeds at most one field, so it is first taken from whichever field had it. With the
    // map {0, 1, -1}, giving column 1 to field 0 asks about replacing column 0 and, after a yes,
    // leaves {1, -1, -1}: field 1 now needs a new column.
    for (int& c : m_fields) {
        if (c == column)
            c = -1;
    }
    m_fields[field] = column;
    showCaptions();
}

void TFImpMDBSetupWnd::PopupFieldsAt(int column, const QPoint& globalPos)
{
    // Built anew at each opening, because the ticks follow the current map and the actions carry
    // the column clicked. popup() returns at once, so MapColumn runs later with those captured
    // values.
    m_popVali->clear();
    for (int f = 0; f < m_fieldNames.size(); ++f) {
        QAction* a = m_popVali->addAction(m_fieldNames[f], this, [this, column, f] { MapColumn(column, f); });
        a->setCheckable(true);
        a->setChecked(m_fields.value(f) == column);
    }
    m_popVali->popup(globalPos);
}

bool TFImpMDBSetupWnd::CollectData()
{
    IImporditavStuff* importer = ImportData();
    if (!importer)
        return false;
    if (!m_open) {
        ShowErrorMsg(ImpSetupText(QStringLiteral("Palun sisesta päring mille alusel soovid andmeid importida.")), this);
        return false;
    }
    QStringList missing;
    // All unmapped fields are gathered before complaining, so one message names them all; the
    // singular or plural word is chosen by their number.
    for (int f = 0; f < m_fields.size(); ++f) {
        if (m_fields[f] < 0)
            missing << quoted(m_fieldNames.value(f));
    }
    if (!missing.isEmpty()) {
        ShowErrorMsg((missing.size() == 1 ? ImpSetupText(QStringLiteral("Välja ")) : ImpSetupText(QStringLiteral("Väljade ")))
                         + missing.join(QStringLiteral(", "))
                         + ImpSetupText(QStringLiteral(
                             " andmeveerg on määramata!\r\nPalun määra kõikide väljade andmeveerud.")),
                     this);
        return false;
    }
    const bool whole = RunCollection(this, [this, importer](IProgressor& progressor) {
        progressor.Setup(Result().recordCount());
        CollectDataToImporter(importer, Result(), m_fields, &progressor);
        // Cancelling makes the job answer false, so a partly collected set is not reported as
        // whole.
        return !progressor.GetIsCancelled();
    });
    m_gdbView->scrollToTop();
    return whole;
}

bool TFImpMDBSetupWnd::eventFilter(QObject* watched, QEvent* event)
{
    // A printable key typed into the query edit opens the query dialog.
    if (watched == m_ceQuery && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Enter, Tab and Backspace carry control characters, which are not printable, and so keep
        // their usual effect, as do Ctrl and Alt shortcuts. The typed key only opens the dialog;
        // it is not added to the query.
        if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            runGuarded([this] { EditQuery(); });
            return true;
        }
    }
    return TFBaseImpSetupWnd::eventFilter(watched, event);
}

void TFImpMDBSetupWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseImpSetupWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, ImpSetupEnglishTexts());
}
