/*
 * Builds the form that edits a standard import's definition, and opens the list of such
 * definitions. The constructor makes the widgets and binds them to the definition, partly through
 * the binder's own fields and partly through bindText, which moves a text between a widget
 * property and a getter and setter pair. The driver text steers the rest: CBDriverChange shows the
 * settings that belong to it and empties the others. What the data directory means also depends on
 * the driver, so m_dataDirIsDsn carries that from showing a definition to collecting it.
 */
#include "exchange/windows/FStdImportDef.h"

#include "domain/BOStdImpDef.h"
#include "exchange/sources/ImportSource.h"
#include "exchange/uImpDataCmn.h"
#include "exchange/windows/FDlgSelectDsn.h"
#include "exchange/windows/ImpSetupTexts.h"
#include "exchange/windows/SqlEdit.h"
#include "forms/base/EnglishTexts.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FieldBinder.h"
#include "forms/pickers/WEXColumns.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The columns' lengths in the database.
constexpr int DriverLength = 250;
constexpr int DataDirLength = 250;

// Spaces around the name and the case of its letters do not count, so " ODBC " matches.
// CBDriverChange normalises the driver text in the same way; the two must agree, or the data
// source field could be shown without being collected.
bool isOdbc(const QString& driver) { return driver.trimmed().toLower() == QLatin1String("odbc"); }

// The keys must repeat the Estonian texts of the form letter for letter, with their "&", or the
// lookup no longer matches them.
const TEnglishTexts& inglise()
{
    static const TEnglishTexts texts{
        {QStringLiteral("Standard impordid"), QStringLiteral("Standard imports")},
        {QStringLiteral("Standard impordi definitsioon"), QStringLiteral("Standard import definition")},
        {QStringLiteral("&Nimi"), QStringLiteral("&Name")},
        {QStringLiteral("&Objekt"), QStringLiteral("&Object")},
        {QStringLiteral("&Tüüp"), QStringLiteral("&Type")},
        {QStringLiteral("Esimene andmerida on veergude nimed"), QStringLiteral("The first data row holds the column names")},
        {QStringLiteral("Andmeallikas"), QStringLiteral("Driver")},
        {QStringLiteral("&Skeem"), QStringLiteral("&Schema")},
    };
    return texts;
}

// A text of the definition on a widget the binder does not make, shown and collected through the widget's text
// property.
TField<QWidget> bindText(TFieldBinder& f, QWidget* widget, const char* text, QString (IBOStandardImport::*get)(),
                         void (IBOStandardImport::*set)(const QString&), const QString& label = {}, bool placed = false)
{
    // The lambdas keep the bare pointers, so widget must outlive the binding and text must be a
    // string literal. The property name is checked by nobody at compile time: for a misspelt one
    // setProperty just adds a dynamic property and nothing appears in the widget. An object that
    // is no standard import is passed over in both directions.
    return f.Widget(widget, label, placed)
        .OnShow([=](IBOBase* bo) {
            if (auto* d = supports<IBOStandardImport>(bo))
                widget->setProperty(text, (d->*get)());
        })
        .OnCollect([=](IBOBase* bo) {
            if (auto* d = supports<IBOStandardImport>(bo))
                (d->*set)(widget->property(text).toString());
        })
        .OnClear([=] { widget->setProperty(text, QString()); });
}

}  // namespace

// The order of building matters: each container is made before its children, and the driver's
// handler is connected after all the widgets it touches exist.
TFStdImportDefWnd::TFStdImportDefWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    setWindowTitle(QStringLiteral("Standard impordi definitsioon"));
    m_dsnChooser = [](QWidget* parent, QString& dsn) { return TFDlgSelectDsnWnd::Select(parent, dsn); };
    TFieldBinder& f = Fields();

    EName = f.Text(QStringLiteral("EName"), QStringLiteral("&Nimi"), QStringLiteral("Name")).MaxLength(TFieldBinder::NameLength).Required();
    // names and values are filled side by side, so position i in the combo is the kind values[i].
    std::vector<TImpordiLiigiRida> kinds;
    GetImportItems(kinds);
    QStringList names;
    QList<qint64> values;
    for (const TImpordiLiigiRida& k : kinds) {
        names << ImpSetupText(k.nimi);
        values << qint64(k.liik);
    }
    CBObjekt = f.Combo(QStringLiteral("CBObjekt"), QStringLiteral("&Objekt"), QStringLiteral("Objekt"), names).Values(values);
    // The kind's number is also kept as item data, which is where GetObjektiLiik reads it; it need
    // not know the order of the list.
    for (int i = 0; i < CBObjekt->count(); ++i)
        CBObjekt->setItemData(i, int(values.value(i)));
    // Every kind in view at once.
    CBObjekt->setMaxVisibleItems(int(kinds.size()));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    f.MainLayout()->addWidget(PageControl, 1);

    auto* tsDriver = new QWidget(PageControl);
    tsDriver->setObjectName(QStringLiteral("TSDriver"));
    PageControl->addTab(tsDriver, QStringLiteral("Andmeallikas"));
    QFormLayout* driverForm = f.Page(tsDriver);

    CBDriver = new QComboBox(tsDriver);
    CBDriver->setObjectName(QStringLiteral("CBDriver"));
    CBDriver->setEditable(true);
    // Without this, Enter in the editable combo would add the typed driver name to the list.
    CBDriver->setInsertPolicy(QComboBox::NoInsert);
    CBDriver->addItems(sources::driverNames());
    // Filling an empty combo selects its first item; this undoes that, so a new definition starts
    // without a driver instead of with an arbitrary one.
    CBDriver->setCurrentIndex(-1);
    // The line edit exists only because the combo was made editable above.
    CBDriver->lineEdit()->setMaxLength(DriverLength);
    CBDriver->setMinimumWidth(180);
    // Placed is true here because nothing else puts the combo in a layout. MSchema, CEDNS and ESQL
    // are laid out by hand and leave it false.
    bindText(f, CBDriver, "currentText", &IBOStandardImport::GetDriver, &IBOStandardImport::SetDriver,
             QStringLiteral("&Tüüp"), true);

    ChBFRowCaption = f.Check(QStringLiteral("ChBFRowCaption"), QStringLiteral("Esimene andmerida on veergude nimed"),
                             QStringLiteral("FirstRowAsNames"));

    // One label serves the text driver's settings and the ODBC data source, whichever is shown.
    LabSchema = new QLabel(QStringLiteral("&Skeem"), tsDriver);
    LabSchema->setObjectName(QStringLiteral("LabSchema"));
    // Holds the schema lines and the data source row one above the other in a single form row.
    // CBDriverChange shows at most one of them and reaches this container and dnsRow through
    // parentWidget(), so moving MSchema or CEDNS to another parent would hide the wrong widget.
    auto* driverOwn = new QWidget(tsDriver);
    driverOwn->setObjectName(QStringLiteral("PnlDriverOwn"));
    auto* driverOwnLayout = new QVBoxLayout(driverOwn);
    driverOwnLayout->setContentsMargins(0, 0, 0, 0);
    MSchema = new QPlainTextEdit(driverOwn);
    MSchema->setObjectName(QStringLiteral("MSchema"));
    MSchema->setLineWrapMode(QPlainTextEdit::NoWrap);
    driverOwnLayout->addWidget(MSchema, 1);
    bindText(f, MSchema, "plainText", &IBOStandardImport::GetSchema, &IBOStandardImport::SetSchema);

    auto* dnsRow = new QWidget(driverOwn);
    auto* dnsLayout = new QHBoxLayout(dnsRow);
    dnsLayout->setContentsMargins(0, 0, 0, 0);
    dnsLayout->setSpacing(0);
    CEDNS = new QLineEdit(dnsRow);
    CEDNS->setObjectName(QStringLiteral("CEDNS"));
    CEDNS->setMaxLength(DataDirLength);
    BtnDNS = new QToolButton(dnsRow);
    BtnDNS->setObjectName(QStringLiteral("BtnDNS"));
    BtnDNS->setText(QStringLiteral("…"));
    BtnDNS->setFocusPolicy(Qt::NoFocus);
    dnsLayout->addWidget(CEDNS, 1);
    dnsLayout->addWidget(BtnDNS);
    driverOwnLayout->addWidget(dnsRow);
    driverOwnLayout->addStretch();
    connect(BtnDNS, &QToolButton::clicked, this, [this] { runGuarded([this] { BtnDNSClick(); }); });
    // Not done with bindText, because DataDir is a data source name for ODBC and a file for other
    // drivers, and the field may show just the former.
    f.Widget(CEDNS, {}, false)
        .OnShow([this](IBOBase* bo) {
            auto* d = supports<IBOStandardImport>(bo);
            // Judged by the stored driver, not by the combo, so the result does not depend on
            // whether the combo has been filled yet.
            m_dataDirIsDsn = d && isOdbc(d->GetDriver());
            CEDNS->setText(m_dataDirIsDsn ? d->GetDataDir() : QString());
        })
        .OnCollect([this](IBOBase* bo) {
            auto* d = supports<IBOStandardImport>(bo);
            if (!d)
                return;
            // A file-based definition keeps the file it last read (the wizard starts its file dialog there); a
            // data source does not stand for a file when the driver changes.
            if (isOdbc(CBDriver->currentText()))
                d->SetDataDir(CEDNS->text());
            else if (m_dataDirIsDsn)
                d->SetDataDir(QString());
        })
        .OnClear([this] {
            m_dataDirIsDsn = false;
            CEDNS->clear();
        });
    driverForm->addRow(LabSchema, driverOwn);

    auto* tsSQL = new QWidget(PageControl);
    tsSQL->setObjectName(QStringLiteral("TSSQL"));
    PageControl->addTab(tsSQL, QStringLiteral("SQL"));
    auto* sqlLayout = new QVBoxLayout(tsSQL);
    // A query of nothing but spaces and line breaks counts as missing, since the test for the
    // required field trims the text.
    ESQL = new TSqlEdit(tsSQL);
    ESQL->setObjectName(QStringLiteral("ESQL"));
    sqlLayout->addWidget(ESQL);
    // Its tab names it: a disabled Salvesta asks for the "SQL" field, not for a widget.
    bindText(f, ESQL, "plainText", &IBOStandardImport::GetSQL, &IBOStandardImport::SetSQL)
        .Caption(QStringLiteral("SQL"))
        .Filled([this] { return !ESQL->text().trimmed().isEmpty(); })
        .Required();

    // Connected this late because CBDriverChange uses widgets created further up; the
    // setCurrentIndex(-1) above would otherwise have run it on null pointers. The direct call then
    // sets the starting state, in which the driver is empty and the driver's own controls are all
    // hidden.
    connect(CBDriver, &QComboBox::currentTextChanged, this, [this] { CBDriverChange(); });
    CBDriverChange();
    setMinimumSize(420, 320);
}

QUuid TFStdImportDefWnd::GetBOGUID() const { return IBOStandardImport::iid(); }

void TFStdImportDefWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseDataWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, inglise());
}

TImpordiLiik TFStdImportDefWnd::GetObjektiLiik() const
{
    // Without a chosen line there is no item data to read, hence the separate answer for a
    // negative index.
    const int item = CBObjekt->currentIndex();
    return item < 0 ? ilUnknown : TImpordiLiik(CBObjekt->itemData(item).toInt());
}

void TFStdImportDefWnd::CBDriverChange()
{
    // "excel" may stand anywhere in the name, so "Excel 8.0" qualifies, while "text" and "odbc"
    // must be the whole name.
    const QString driver = CBDriver->currentText().trimmed().toLower();
    const bool excel = driver.contains(QLatin1String("excel"));
    ChBFRowCaption->setVisible(excel);
    // A hidden control is emptied as well, so that a setting of the former driver is not collected
    // with the new one. Going from text to ODBC and back therefore loses the schema lines typed
    // before.
    if (!excel)
        ChBFRowCaption->setChecked(false);
    const bool text = driver == QLatin1String("text");
    MSchema->setVisible(text);
    if (!text)
        MSchema->clear();
    const bool odbc = driver == QLatin1String("odbc");
    CEDNS->parentWidget()->setVisible(odbc);
    if (!odbc)
        CEDNS->clear();
    LabSchema->setVisible(text || odbc);
    // Without either the row takes no room, so the page's rows stay at its top.
    MSchema->parentWidget()->setVisible(text || odbc);
    // The label is rewritten on each change of driver, after the form's language was set, so it
    // has to translate itself.
    LabSchema->setText(odbc ? QStringLiteral("DN&S") : InUILanguage(inglise(), QStringLiteral("&Skeem")));
    // The buddy moves with the label, so that Alt+S reaches the field in view. The cast gives both
    // branches a common pointer type.
    LabSchema->setBuddy(odbc ? static_cast<QWidget*>(CEDNS) : MSchema);
}

void TFStdImportDefWnd::BtnDNSClick()
{
    // A read-only field must not be changed through its button either, and an empty chooser may
    // have been set from outside.
    if (CEDNS->isReadOnly() || !m_dsnChooser)
        return;
    // The current name goes in as the proposal and the chosen one comes back in the same variable;
    // when the chooser returns false, the field keeps its text untouched, spaces included.
    QString dsn = CEDNS->text().trimmed();
    if (m_dsnChooser(this, dsn))
        CEDNS->setText(dsn);
}

void ShowStdImportListDlg(QWidget* parent)
{
    TFBOListDlgWnd dlg(IBOStandardImport::iid(), dataWndClass<TFStdImportDefWnd>(IBOStandardImport::iid()),
                       WEXColumns().standardImpordid, QStringLiteral("[Name]"), parent);
    // Named as its menu item, also while the register is empty.
    dlg.setWindowTitle(InUILanguage(inglise(), QStringLiteral("Standard impordid")));
    dlg.exec();
}
