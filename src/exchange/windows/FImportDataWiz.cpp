/*
 * Leads an import from the choice of object and file to the stored rows. Leaving the first page
 * creates the importer and the setup page for the file's format; leaving the setup page makes it
 * collect the rows; the last page shows them, and finishing stores the marked ones. The steps
 * share m_importer, and a change of object or file drops it together with both child windows, so
 * none of them can belong to an earlier choice. Errors inside a step are raised as exceptions, and
 * the flag set at the step's end then stays false, which keeps the wizard where it is.
 */
#include "exchange/windows/FImportDataWiz.h"

#include "exchange/uImpDataCmn.h"
#include "exchange/windows/FBaseImpSetup.h"
#include "exchange/windows/FImpCSVSetup.h"
#include "exchange/windows/FImpFinalSelection.h"
#include "exchange/windows/FImpMDBSetup.h"
#include "exchange/windows/ImpSetupTexts.h"
#include "forms/base/FShowProgress.h"
#include "forms/base/MsgDlg.h"
#include "forms/editors/FAllyksus.h"
#include "forms/editors/FLisatasu.h"
#include "forms/editors/FRegister.h"
#include "forms/editors/FTasuliik.h"
#include "forms/editors/FTooLiik.h"
#include "forms/editors/FToolepingE.h"
#include "forms/editors/FTootaja.h"
#include "forms/editors/FVahetus.h"
#include "forms/pickers/WEXColumns.h"
#include "opf/OPFGlobal.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWizard>
#include <QWizardPage>

#include <exception>

namespace {

// These subtitles are also keys of the table in inglise(). Using the same constant in both places
// keeps the lookup matching when the wording changes.
const QString EsilehtPealkiri = QStringLiteral("Palun vali fail milles olevaid andmeid soovid importida");
const QString SetupPealkiri = QStringLiteral("Palun täpsusta milliseid andmeid ja kuidas importida");
const QString SavePealkiri =
    QStringLiteral("Palun vali andmeread mida soovid importida. Impordi käivitamiseks vajuta nupule \"Impordi\"");

const TEnglishTexts& inglise()
{
    // Static, because the constructor hands out the table's address and it has to outlive the
    // wizard.
    static const TEnglishTexts texts{
        {QStringLiteral("Impordi..."), QStringLiteral("Import...")},
        {QStringLiteral("&Objekt"), QStringLiteral("&Object")},
        {QStringLiteral("Ignoreeri"), QStringLiteral("Ignore")},
        {QStringLiteral("&Sisend"), QStringLiteral("&Input")},
        {QStringLiteral("Mis tüüpi andmeid soovid importida"), QStringLiteral("What kind of data do you want to import")},
        {EsilehtPealkiri, QStringLiteral("Please choose the file whose data you want to import")},
        {SetupPealkiri, QStringLiteral("Please specify which data to import and how")},
        {SavePealkiri, QStringLiteral("Please choose the data rows you want to import. To start the import press \"Import\"")},
        {QStringLiteral("Import käib..."), QStringLiteral("Importing...")},
        {QStringLiteral("Import on lõppenud."), QStringLiteral("The import has ended.")},
        {QStringLiteral("Andmed on imporditud!"), QStringLiteral("The data have been imported!")},
        {QStringLiteral("Imporditi %1 rida."), QStringLiteral("%1 rows were imported.")},
        {QStringLiteral(" Vahele jäeti %1 rida."), QStringLiteral(" %1 rows were left out.")},
    };
    return texts;
}

// Holds the replacement clock set through SetClock, one for all wizards. While it is empty,
// praegu() uses its own timer.
std::function<qint64()>& kell()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 praegu()
{
    if (kell())
        return kell()();
    // The timer starts at the first call, so the value is milliseconds since then and not a time
    // of day. Only differences between two readings mean anything, and resetting the system clock
    // does not disturb them.
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.elapsed();
}

// Each item contains commas itself, so it is quoted before the items are joined by commas:
// "Uks,UkseID,100" and "Summa,Summa,60" become one string with two quoted parts. The items are
// read as UTF-8 for their Estonian letters.
QString veerud(std::initializer_list<const char*> items)
{
    QStringList quoted;
    for (const char* item : items)
        quoted << QLatin1Char('"') + QString::fromUtf8(item) + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

}  // namespace

TFImportDataWizDlgWnd::TFImportDataWizDlgWnd(QWidget* parent) : TFBaseImpDataWizDlgWnd(parent)
{
    setObjectName(QStringLiteral("FImportDataWizDlgWnd"));
    setWindowTitle(QStringLiteral("Impordi..."));
    WPEsileht()->setSubTitle(EsilehtPealkiri);

    m_cbObject = new QComboBox(WPEsileht());
    m_cbObject->setObjectName(QStringLiteral("CBObject"));
    m_cbObject->setToolTip(QStringLiteral("Mis tüüpi andmeid soovid importida"));
    std::vector<TImpordiLiigiRida> liigid;
    GetImportItems(liigid);
    for (const TImpordiLiigiRida& rida : liigid)
        m_cbObject->addItem(ImpSetupText(rida.nimi), int(rida.liik));
    m_cbObject->setMaxVisibleItems(m_cbObject->count());
    // Adding the first item selects it, so the selection is taken away again: the user has to
    // choose a kind, and leaveEsileht insists on it.
    m_cbObject->setCurrentIndex(-1);
    auto* objekt = new QLabel(QStringLiteral("&Objekt"), WPEsileht());
    objekt->setObjectName(QStringLiteral("LabObjekt"));
    InsertFirstPageRow(0, objekt, m_cbObject);


    m_btnIgnoreeri = new QPushButton(QStringLiteral("Ignoreeri"), WPEsileht());
    m_btnIgnoreeri->setObjectName(QStringLiteral("BtnIgnoreeri"));
    m_btnIgnoreeri->hide();

    // The page starts empty; leaveEsileht puts the setup window into it once the format is known.
    m_wpImpSetup = new QWizardPage;
    m_wpImpSetup->setObjectName(QStringLiteral("WPImpSetup"));
    m_wpImpSetup->setSubTitle(SetupPealkiri);
    AddPage(m_wpImpSetup);
    WPSave()->setSubTitle(SavePealkiri);

    // Connected only after the list is filled, so the index changes made above do not count as the
    // user's choice.
    connect(m_cbObject, &QComboBox::currentIndexChanged, this, [this] { dropImport(); });
    connect(ESisendFail(), &QLineEdit::textChanged, this, [this] { dropImport(); });
    SetEnglishTexts(&inglise());
}

TFImportDataWizDlgWnd::~TFImportDataWizDlgWnd() = default;

int TFImportDataWizDlgWnd::ShowImportDataWiz(QWidget* parent)
{
    TFImportDataWizDlgWnd wiz(parent);
    return wiz.exec();
}

void TFImportDataWizDlgWnd::SetClock(std::function<qint64()> clock) { kell() = std::move(clock); }

TImpordiLiik TFImportDataWizDlgWnd::GetObjektiLiik() const
{
    // With nothing selected the item data is empty and would turn into 0, so that case is answered
    // separately.
    return m_cbObject->currentIndex() < 0 ? ilUnknown : TImpordiLiik(m_cbObject->currentData().toInt());
}

int TFImportDataWizDlgWnd::GetImportFormat(const QString& fileName)
{
    // Blanks around a typed path are ignored and the extension is compared in lower case: "
    // C:/a/Palk.XLSX " gives "xlsx" and so 3.
    const QString ext = QFileInfo(fileName.trimmed()).suffix().toLower();
    if (ext == QLatin1String("csv") || ext == QLatin1String("tsv"))
        return 1;
    if (ext == QLatin1String("xml"))
        return 2;
    // The same extensions TFImpMDBSetupWnd::SetSourceFile knows. One added here alone would pass
    // this test and then make that method throw.
    static const QStringList andmebaasid{QStringLiteral("mdb"), QStringLiteral("accdb"), QStringLiteral("txt"),
                                         QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("dbf")};
    return andmebaasid.contains(ext) ? 3 : 0;
}

TDataWndClass TFImportDataWizDlgWnd::GetEditorWndClass(TImpordiLiik kind, const QUuid& type)
{
    switch (kind) {
    case ilAllyksus: return dataWndClass<TFAllyksusWnd>(type);
    // These four kinds share one register editor and differ only in the type passed to it.
    case ilOsakond:
    case ilAmet:
    case ilAnalKood:
    case ilLisaTLiik: return dataWndClass<TFRegisterExtWnd>(type);
    case ilTootaja: return dataWndClass<TFTootajaWnd>(type);
    case ilTooleping: return dataWndClass<TFToolepingEWnd>(type);
    case ilTooliik: return dataWndClass<TFTooLiikWnd>(type);
    case ilVahetus: return dataWndClass<TFVahetusWnd>(type);
    case ilTasuliik: return dataWndClass<TFTasuliikWnd>(type);
    case ilLisatasu: return dataWndClass<TFLisatasuWnd>(type);
    default: return {};
    }
}

QString TFImportDataWizDlgWnd::GetFinalListColumns(TImpordiLiik kind)
{
    const TWEXColumnSpecs& c = WEXColumns();
    switch (kind) {
    case ilAllyksus:
    case ilOsakond:
    case ilAmet:
    case ilAnalKood:
    case ilLisaTLiik: return c.nimiKood;
    case ilTootaja: return c.tootajad;
    case ilTooleping: return c.lepingudTootajaga;
    case ilTooliik: return c.tooLiigid;
    case ilVahetus: return c.vahetused;
    case ilTasuliik: return c.tasuliigid;
    case ilProjekt: return c.projektid;
    case ilLisatasu:
        return veerud({"Tööleping,Tooleping,100", "Tasuliik,Lisatasu,100", "Kuupäev,Kuupaev,80", "Summa,Summa,60",
                       "Tunnid,Minuteid,80"});
    case ilPuudumine:
        return veerud({"Töötaja,Tooline,100,1", "Puudumine,Puudumine,120", "Alates,Alates,80", "Kuni,Kuni,80",
                       "Päevi,Paevi,50"});
    case ilUkseSLogi: return veerud({"Kaart,Kaart,100", "Uks,UkseID,100", "Kuupäev_ja_kellaaeg,Hetk,120"});
    // An empty string stands for a kind without a column list.
    default: return {};
    }
}

// The caller owns the null case: formats 0 and 2 give no window, which leaveEsileht reports as an
// unknown format.
TFBaseImpSetupWnd* TFImportDataWizDlgWnd::CreateSetupWnd(int format, QWidget* host)
{
    switch (format) {
    case 1: return new TFImpCSVSetupWnd(host);
    case 3: return new TFImpMDBSetupWnd(host);
    default: return nullptr;
    }
}

// Runs at every change of the file name, so also when nothing has been built yet; resetting an
// empty reference and deleting null do nothing. leaveEsileht and DoEnterSavePage build the objects
// again when they find them absent.
void TFImportDataWizDlgWnd::dropImport()
{
    m_importer.reset();
    delete m_setupWnd.data();
    delete m_finalSelection.data();
}

bool TFImportDataWizDlgWnd::ValidatePage(int id)
{
    if (!TFBaseImpDataWizDlgWnd::ValidatePage(id))
        return false;
    // Stays false when the step throws before giving its answer, so an error never lets the wizard
    // move on.
    bool ok = false;
    runGuarded([&] {
        if (WizardObj()->page(id) == WPEsileht())
            ok = leaveEsileht();
        else if (WizardObj()->page(id) == m_wpImpSetup)
            ok = leaveImpSetup();
        else
            ok = true;
    });
    return ok;
}

bool TFImportDataWizDlgWnd::leaveEsileht()
{
    const TImpordiLiik liik = GetObjektiLiik();
    if (liik == ilUnknown) {
        CantLeavePage(QStringLiteral("Palun vali mis tüüpi andmeid (objekte) soovid importida!"));
        return false;
    }
    const int format = GetImportFormat();
    // Coming back to the first page and going on without a change finds the window and the
    // importer still there and reuses both.
    if (!m_setupWnd) {
        if (format == 1 || format == 3)
            m_setupWnd = CreateSetupWnd(format, m_wpImpSetup);
        if (!m_setupWnd)
            throw EAppError(QStringLiteral("Tundmatu impordi formaat!"));
    }
    // The kind and the file are those of the importer and the page: the page keeps what the user set on it.
    // A file the page cannot open leaves no importer: the next Next tries the file again.
    if (!m_importer) {
        const Ref<IImporditavStuff> importer = CreateImporter(liik);
        // The file comes before the import data, because SetImportData may preview a table from
        // the source opened here.
        m_setupWnd->SetSourceFile(GetSourceFileName());
        m_setupWnd->SetImportData(importer.get());
        // Assigned last: if either call above throws, m_importer stays empty and the whole block
        // runs again next time.
        m_importer = importer;
    }
    return true;
}

bool TFImportDataWizDlgWnd::leaveImpSetup()
{
    if (!m_setupWnd || !m_importer || !m_setupWnd->CollectData())
        return false;
    const int vigaseid = m_importer->GetInvalidBOs()->GetCount();
    // Refused only when there are no rows at all. Invalid rows alone are enough to go on, so that
    // the user can see them on the last page.
    if (vigaseid == 0 && m_importer->GetValidBOs()->GetCount() == 0) {
        CantLeavePage(QStringLiteral("Importimiseks sobivaid andmeid ei ole!"));
        return false;
    }
    // Invalid rows start out ignored, and this is set again after every collection.
    for (int i = 0; i < vigaseid; ++i)
        m_importer->SetIgnoreInvItm(i, true);
    // Taken once the collection has ended, however long it ran, so CanFinish measures from the
    // moment the last page can appear.
    m_kogutud = praegu();
    return true;
}

void TFImportDataWizDlgWnd::DoEnterSavePage()
{
    runGuarded([this] {
        // The editor class and the columns are fixed when the window is created. That holds on
        // later visits because a change of kind deletes the window; otherwise only the data can
        // have changed, and they are handed over again.
        if (!m_finalSelection)
            m_finalSelection = TFImpFinalSelectionWnd::CreateChild(
                WPSave(), GetEditorWndClass(GetObjektiLiik(), m_importer ? m_importer->GetBOGUID() : QUuid()),
                GetFinalListColumns(GetObjektiLiik()), m_importer.get());
        else
            m_finalSelection->SetImportData(m_importer.get());
    });
}

bool TFImportDataWizDlgWnd::CanFinish()
{
    // The second click of a double click on Next lands here: it does nothing.
    if (praegu() - m_kogutud < FinishGuardMs)
        return false;
    if (!m_importer || m_importer->GetImporditavadBOd()->GetCount() == 0) {
        CantLeavePage(QStringLiteral("Imporditavaks ei ole märgitud ühtegi rida!"));
        return false;
    }
    // Set only after importi() returns, so a failed or cancelled import keeps the wizard open with
    // its rows.
    bool imporditud = false;
    runGuarded([&] {
        importi();
        imporditud = true;
    });
    return imporditud;
}

void TFImportDataWizDlgWnd::importi()
{
    const auto pealkiri = [this](const QString& text) { WPSave()->setSubTitle(InUILanguage(inglise(), text)); };
    pealkiri(QStringLiteral("Import käib..."));
    // The counts go with the message: the window that showed the rows closes with it.
    const int imporditakse = m_importer->GetImporditavadBOd()->GetCount();
    // Valid and invalid rows together, so the difference from the marked ones is what was left
    // out: with 10 valid, 2 invalid and 9 marked rows the message speaks of 9 imported and 3 left
    // out.
    const int ridu = m_importer->GetValidBOs()->GetCount() + m_importer->GetInvalidBOs()->GetCount();
    // The rows to look at are named after the import, as the standard import's result names them.
    const TVahelejaetud markusega = m_finalSelection
                                        ? m_finalSelection->ImporditavadMarkusega(ImpordiLiigiKuvanimi(GetObjektiLiik()))
                                        : TVahelejaetud();
    // Carries an error out of the progress job. The inner block ends before it is raised again, so
    // the progress dialog is gone by the time anyone reports it.
    std::exception_ptr viga;
    {
        TFDlgShowProgressWnd progress(this);
        progress.LabCaption()->setText(QStringLiteral("Import käib..."));
        progress.SetIsCancellable(true);
        // An error ends the job (a dialog that can be cancelled would wait for its button) and is raised after it.
        const int tulemus = progress.Execute([&] {
            try {
                // The carrier gets the importer and the progressor before Save, which does the
                // storing and steps the progress.
                const Ref<IBOImportBOs> kandja = opfService().CreateNew<IBOImportBOs>();
                kandja->SetData(m_importer.get());
                // The save steps once a stored row.
                progress.GetProgressor().Setup(m_importer->GetImporditavadBOd()->GetCount());
                kandja->SetProgressor(&progress.GetProgressor());
                kandja->Save();
            } catch (...) {
                viga = std::current_exception();
            }
        });
        // No error but a result other than Accepted means the user cancelled. It is turned into an
        // exception so that both endings share the path below; a real error is kept in preference
        // to it.
        if (!viga && tulemus != QDialog::Accepted)
            viga = std::make_exception_ptr(EImportKatkestatud());
    }
    if (viga) {
        // The page stays open, so its subtitle goes back from "importing" to the instructions
        // before the error reaches CanFinish.
        pealkiri(SavePealkiri);
        std::rethrow_exception(viga);
    }
    pealkiri(QStringLiteral("Import on lõppenud."));
    const auto tekst = [](const char* text) { return InUILanguage(inglise(), QString::fromUtf8(text)); };
    QString teade = tekst("Andmed on imporditud!") + QStringLiteral("\r\n") + tekst("Imporditi %1 rida.").arg(imporditakse);
    if (ridu > imporditakse)
        teade += tekst(" Vahele jäeti %1 rida.").arg(ridu - imporditakse);
    // The findings are added only when some row has a remark. They were gathered before the save
    // started, so they describe the rows as the user saw them.
    if (markusega.Markusega() > 0)
        teade += QStringLiteral("\r\n\r\n") + markusega.Tekst(ImportFindingText);
    ShowInfoMsg(teade, this);
}
