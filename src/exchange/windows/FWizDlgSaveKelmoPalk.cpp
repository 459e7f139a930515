/*
 * Writes a month's working time of a batch of contracts to an XML file from the save page of a
 * batch wizard. DoEnterSavePage fetches the contracts into m_lepingud, proposes a file name and
 * allows saving when there is a contract and no employee found lacks a table number; CanFinish
 * then exports that same list, so the page has to be entered first. The output field also carries
 * the folder: loading the setup puts the remembered one there, UpdateOutFileName keeps it while
 * replacing the name, and saving the setup stores it.
 */
#include "exchange/windows/FWizDlgSaveKelmoPalk.h"

#include "domain/BOTooleping.h"
#include "domain/SysNames.h"
#include "exchange/cExpKelmoXML.h"
#include "forms/base/FileDialogs.h"
#include "forms/base/FShowProgress.h"
#include "forms/base/FormEnv.h"
#include "opf/IniFile.h"
#include "views/wizards/WizardTexts.h"
#include "forms/base/MsgDlg.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QToolButton>
#include <QWizardPage>

#include <exception>

namespace {

const QString LastDirUsed = QStringLiteral("LastDirUsed");

// The hourglass for a scope, reset also when the scope ends by an error.
class TOotekursor {
public:
    // Override cursors form a stack, so each object adds one and takes one off, and nested scopes
    // work.
    TOotekursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TOotekursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time, for an override it never set.
    TOotekursor(const TOotekursor&) = delete;
    TOotekursor& operator=(const TOotekursor&) = delete;
};

// The save page's subtitle until the page is entered with contracts to check.
const QString SalvestaPealkiri = QStringLiteral("Palun kontrolli, et sisestatud andmed oleksid õiged. Kui soovid neid andmeid "
                                                "salvestada, siis vajuta nupule \"Salvesta\".");
// Replaces the text above once the check has found a table number for the employees.
const QString KontrolliPealkiri = QStringLiteral("Palun kontrolli, kas valitud parameetrid on õiged. Kui soovid neid andmeid "
                                                 "salvestada, siis vajuta nupule [Salvesta].");
// Used twice on a failed check, as the page's subtitle and at the end of the error message.
const QString TabelinumbriPalve = QStringLiteral("Palun sisesta töötajatele, kelle nimi on ekraanil olevas nimekirjas, töötaja "
                                                 "kaardile Kelmo palgaprogrammi tabelinumber.");

// The wizard's own texts beside those of the batch wizards, for an English user.
const TEnglishTexts& palgafailiInglise()
{
    // Starts from a copy of the batch wizards' table, so one table serves both the inherited pages
    // and this one. The keys must equal the Estonian texts where they are used; the subtitles are
    // shared constants for that reason.
    static const TEnglishTexts texts = [] {
        TEnglishTexts t = WizardEnglishTexts();
        t.insert({
            {QStringLiteral("Salvesta Kelmo Palgaprogrammi importfail"), QStringLiteral("Save the Kelmo payroll import file")},
            {QStringLiteral("Palun vali milliseid andmeid soovid Kelmo palgaprogrammi importida"),
             QStringLiteral("Please choose the data you want to import into the Kelmo payroll program")},
            {QStringLiteral("Vali töölepingud mille tööajaandmeid soovid eksportida"),
             QStringLiteral("Choose the contracts whose working time you want to export")},
            {SalvestaPealkiri, QStringLiteral("Please check that the data entered are right. To save them, press \"Save\".")},
            {KontrolliPealkiri, QStringLiteral("Please check that the chosen parameters are right. To save the data, press [Save].")},
            {TabelinumbriPalve, QStringLiteral("Please enter the Kelmo payroll table number on the employee card of the "
                                               "employees listed on the screen.")},
            {QStringLiteral("&Väljundfail"), QStringLiteral("&Output file")},
            {QStringLiteral("Vali väljundfail"), QStringLiteral("Choose the output file")},
            {QStringLiteral("XML failid (*.xml);;Kõik failid (*)"), QStringLiteral("XML files (*.xml);;All files (*)")},
            {QStringLiteral("Salvestan tööaja andmed..."), QStringLiteral("Saving the working time data...")},
            {QStringLiteral("Tingimusele vastavaid töölepinguid ei ole!"), QStringLiteral("No contracts match the condition!")},
            {QStringLiteral("Töötajad kellel puudub tabelinumber:"), QStringLiteral("Employees without a table number:")},
            {QStringLiteral("Ei saa importfaili luua, kuna osadel töötajatel ei ole sisestatud Kelmo palgaprogrammi "
                            "tabelinumbrit!"),
             QStringLiteral("The import file cannot be made, as some employees have no Kelmo payroll table number!")},
            {QStringLiteral("Kataloogi \"%1\" ei eksisteeri!\r\n\r\nPalun sisesta korrektne kataloogitee."),
             QStringLiteral("The folder \"%1\" does not exist!\r\n\r\nPlease enter a correct folder.")},
            {QStringLiteral("Fail \"%1\" on juba olemas! Kas soovid seda üle kirjutada?"),
             QStringLiteral("The file \"%1\" already exists! Do you want to replace it?")},
            {QStringLiteral("Andmed on salvestatud faili\r\n"), QStringLiteral("The data were saved in the file\r\n")},
        });
        return t;
    }();
    return texts;
}

// For texts set while the wizard runs. Those set in the constructor stay Estonian there and are
// covered by the table given to SetEnglishTexts.
QString palgafailiTekst(const QString& text) { return InUILanguage(palgafailiInglise(), text); }

// "1 tööleping", "3 töölepingut"; in English "1 contract", "3 contracts".
QString lepinguteArv(int n)
{
    // Just the number 1 takes the singular, so an empty batch reads "0 contracts" or "0
    // töölepingut".
    if (FormUILanguage() == uilEnglish)
        return QStringLiteral("%1 contract%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("s"));
    return QStringLiteral("%1 tööleping%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("ut"));
}

}  // namespace

// "/home/u/x.xml" gives "/home/u/" and "/x.xml" gives "/". Without a slash lastIndexOf returns -1,
// so left(0) makes the result empty, which the callers read as no folder.
QString KaustaOsa(const QString& fileName) { return fileName.left(fileName.lastIndexOf(u'/') + 1); }

QString FailiNimeks(const QString& text)
{
    // Works on a copy, character for character: "A/B:1" becomes "A_B_1". Control characters are
    // replaced too, and an empty text stays empty.
    QString t = text;
    for (QChar& c : t)
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    return t;
}

TFWizDlgSaveKelmoPalkWnd::TFWizDlgSaveKelmoPalkWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent)
    : TFBaseWizDlgBatchJobWnd(aasta, kuu, filterBO, parent)
{
    SetEnglishTexts(&palgafailiInglise());
    setWindowTitle(QStringLiteral("Salvesta Kelmo Palgaprogrammi importfail"));
    WPEsileht()->setSubTitle(QStringLiteral("Palun vali milliseid andmeid soovid Kelmo palgaprogrammi importida"));
    WPSelTLeps()->setSubTitle(QStringLiteral("Vali töölepingud mille tööajaandmeid soovid eksportida"));
    WPSave()->setSubTitle(SalvestaPealkiri);

    // The labels and the file on one layer, the list of employees without a table number over them.
    m_pages = new QStackedLayout(WPSave());
    auto* andmed = new QWidget(WPSave());
    auto* form = new QFormLayout(andmed);
    m_labInfoKuu = new QLabel(andmed);
    m_labInfoKuu->setObjectName(QStringLiteral("LabInfoKuu"));
    m_labMainObj = new QLabel(QStringLiteral("Allüksus"), andmed);
    m_labMainObj->setObjectName(QStringLiteral("LabMainObj"));
    m_labYksus = new QLabel(andmed);
    m_labYksus->setObjectName(QStringLiteral("LabYksus"));
    auto* fail = new QWidget(andmed);
    auto* failRida = new QHBoxLayout(fail);
    failRida->setContentsMargins(0, 0, 0, 0);
    failRida->setSpacing(0);
    m_ceOutFile = new QLineEdit(fail);
    m_ceOutFile->setObjectName(QStringLiteral("CEOutFile"));
    m_ceOutFileButton = new QToolButton(fail);
    m_ceOutFileButton->setObjectName(QStringLiteral("CEOutFileButton"));
    m_ceOutFileButton->setText(QStringLiteral("..."));
    m_ceOutFileButton->setFocusPolicy(Qt::NoFocus);
    failRida->addWidget(m_ceOutFile);
    failRida->addWidget(m_ceOutFileButton);
    form->addRow(QStringLiteral("Kuu"), m_labInfoKuu);
    form->addRow(m_labMainObj, m_labYksus);
    // The label is made by hand because the row's field is a container: addRow with a plain text
    // would make the container the buddy, and the shortcut would miss the line edit.
    auto* failiSilt = new QLabel(QStringLiteral("&Väljundfail"), andmed);
    failiSilt->setBuddy(m_ceOutFile);
    form->addRow(failiSilt, fail);
    // The order of the two addWidget calls fixes the layer numbers DoEnterSavePage uses: 0 for the
    // data, 1 for the list of employees.
    m_pages->addWidget(andmed);

    auto* logiKiht = new QWidget(WPSave());
    auto* logiRaam = new QVBoxLayout(logiKiht);
    logiRaam->setContentsMargins(8, 8, 8, 8);
    m_mLog = new QPlainTextEdit(logiKiht);
    m_mLog->setObjectName(QStringLiteral("MLog"));
    m_mLog->setReadOnly(true);
    logiRaam->addWidget(m_mLog);
    m_pages->addWidget(logiKiht);

    connect(m_ceOutFileButton, &QToolButton::clicked, this, [this] { CEOutFileButtonClick(); });
    m_fileDialog = [this](const QString& title, const QString& filter, const QString& proposed) {
        // The wizard asks itself before a file is replaced.
        return AskSaveFileName(this, title, proposed, filter, nullptr, false);
    };
}

// The layer is the container around the list, not the list itself, hence the comparison with its
// parent.
bool TFWizDlgSaveKelmoPalkWnd::MLogShown() const { return m_pages->currentWidget() == m_mLog->parentWidget(); }

void TFWizDlgSaveKelmoPalkWnd::setSaveEnabled(bool enabled)
{
    // Set before the notification, because SaveEnabled() answers from this member.
    m_saveEnabled = enabled;
    SaveEnabledChanged();
}

QString TFWizDlgSaveKelmoPalkWnd::ProposedFolder() const
{
    // The folder in the output field comes first, so one the user has chosen survives leaving and
    // re-entering the page. It is not tested for existence here; OutFilenameIsOK does that before
    // anything is written.
    const QString kaust = KaustaOsa(m_ceOutFile->text());
    if (!kaust.isEmpty())
        return kaust;
    // An empty or vanished remembered folder fails isDir and falls back to the home folder. Both
    // results end in "/", as the callers append the file name directly.
    return QFileInfo(m_lastDir).isDir() ? m_lastDir : QDir::homePath() + u'/';
}

void TFWizDlgSaveKelmoPalkWnd::UpdateOutFileName()
{
    // Stays when the batch has no object, or one without an external code.
    QString alus = QStringLiteral("WEX");
    if (const Ref<IBORegisterExt> r = supports<IBORegisterExt>(GetBatchObj().get())) {
        const QString kood = r->GetExternalID();
        alus = FailiNimeks(kood.isEmpty() ? r->GetName() : kood);
    }
    // With code "A/1", March 2024 and folder "/home/u/" this gives "/home/u/A_1_202403.xml"; the
    // month is padded to two digits so that names sort by date. The base name is joined on outside
    // the arg() pattern, so a "%1" in a register name is left alone.
    m_ceOutFile->setText(ProposedFolder() + alus + QStringLiteral("_%1%2.xml").arg(GetAasta()).arg(GetKuu(), 2, 10, QLatin1Char('0')));
}

bool TFWizDlgSaveKelmoPalkWnd::OutFilenameIsOK(const QString& fileName)
{
    const QString kaust = KaustaOsa(fileName);
    // A bare file name is refused as well, since it would land in whatever the working directory
    // happens to be.
    if (kaust.isEmpty() || !QFileInfo(kaust).isDir()) {
        CantLeavePage(palgafailiTekst(QStringLiteral("Kataloogi \"%1\" ei eksisteeri!\r\n\r\nPalun sisesta korrektne kataloogitee.")).arg(kaust));
        return false;
    }
    // The user's "no" is returned as false, which keeps the old file and, in CanFinish, the page.
    if (QFileInfo::exists(fileName))
        return AskYesNo(palgafailiTekst(QStringLiteral("Fail \"%1\" on juba olemas! Kas soovid seda üle kirjutada?")).arg(fileName), this);
    return true;
}

void TFWizDlgSaveKelmoPalkWnd::CEOutFileButtonClick()
{
    const QString valitud = m_fileDialog(palgafailiTekst(QStringLiteral("Vali väljundfail")), palgafailiTekst(QStringLiteral("XML failid (*.xml);;Kõik failid (*)")),
                                         m_ceOutFile->text());
    // A cancelled dialog returns an empty name and changes nothing. CanFinish checks again on
    // saving, because the field can also be typed into and the disk may have changed by then.
    if (!valitud.isEmpty() && OutFilenameIsOK(valitud))
        m_ceOutFile->setText(valitud);
}

void TFWizDlgSaveKelmoPalkWnd::DoEnterSavePage()
{
    TFBaseWizDlgBatchJobWnd::DoEnterSavePage();
    // Saving is switched off first and back on just at the successful end of the check, so each
    // early return below leaves it off.
    setSaveEnabled(false);
    WPSave()->setSubTitle(palgafailiTekst(SalvestaPealkiri));
    m_mLog->clear();
    // A former visit may have left the list of employees on top.
    m_pages->setCurrentIndex(0);
    UpdateOutFileName();
    m_labInfoKuu->setText(QString::number(GetAasta()) + u' ' + LongMonthName(GetKuu()));

    // Kept for CanFinish, so that what is exported is the list that was checked and counted here.
    // A null list counts as empty.
    m_lepingud = GetToolepingud();
    const int n = m_lepingud ? m_lepingud->GetCount() : 0;
    m_labMainObj->clear();
    const TBatchKind kind = GetBatchKind();
    const bool english = FormUILanguage() == uilEnglish;
    // Hand-picked contracts and the whole register have no batch object to name, so the caption
    // stays empty and the count alone describes them. The other kinds show the object's
    // description with the count, or nothing when there is no object.
    if (kind == bkCustom) {
        m_labYksus->setText(english ? lepinguteArv(n) + QStringLiteral(" chosen") : QStringLiteral("Valitud ") + lepinguteArv(n));
    } else if (kind == bkAll) {
        m_labYksus->setText((english ? QStringLiteral("All contracts (%1 in all)") : QStringLiteral("Kõik töölepingud (kokku %1)")).arg(n));
    } else {
        m_labMainObj->setText(BatchKindCaption(kind));
        const Ref<IBOBase> obj = GetBatchObj();
        m_labYksus->setText(obj ? obj->Description() + QStringLiteral(" (") + lepinguteArv(n) + u')' : QString());
    }

    if (n == 0) {
        ShowInfoMsg(palgafailiTekst(QStringLiteral("Tingimusele vastavaid töölepinguid ei ole!")), this);
        return;
    }
    QStringList puudu;
    {
        // The inner block ends the hourglass before a message box can open.
        const TOotekursor kursor;
        for (int i = 0; i < n; ++i) {
            const Ref<IBOTooleping> leping = supports<IBOTooleping>(m_lepingud->GetItem(i));
            const Ref<IBOTooline> tooline = leping ? leping->GetTooline() : Ref<IBOTooline>();
            // A contract without an employee is passed over and does not hold up the export; an
            // employee with an empty external ID does.
            if (tooline && tooline->GetExternID().isEmpty())
                puudu << tooline->Description();
        }
    }
    if (puudu.isEmpty()) {
        WPSave()->setSubTitle(palgafailiTekst(KontrolliPealkiri));
        setSaveEnabled(true);
        return;
    }
    // Saving stays off here. Once the employee cards are filled in, the page has to be entered
    // again, because the check runs nowhere else.
    m_mLog->setPlainText(palgafailiTekst(QStringLiteral("Töötajad kellel puudub tabelinumber:")) + u'\n' + puudu.join(u'\n'));
    const QString palve = palgafailiTekst(TabelinumbriPalve);
    WPSave()->setSubTitle(palve);
    ShowErrorMsg(palgafailiTekst(QStringLiteral("Ei saa importfaili luua, kuna osadel töötajatel ei ole sisestatud Kelmo palgaprogrammi "
                                      "tabelinumbrit!"))
                     + QStringLiteral("\r\n\r\n") + palve,
                 this);
    m_pages->setCurrentIndex(1);
}

bool TFWizDlgSaveKelmoPalkWnd::CanFinish()
{
    // Read once, so the name checked, written and reported is the same one.
    const QString fileName = m_ceOutFile->text();
    // The flag is tested first, so nobody is asked about replacing a file while saving is off.
    if (!m_saveEnabled || !OutFilenameIsOK(fileName))
        return false;
    // Together with viga this tells three endings apart: an error sets viga, a written file sets
    // this flag, and a cancelled export sets neither.
    bool kirjutatud = false;
    std::exception_ptr viga;
    {
        // The block closes the progress dialog before any message is shown.
        TFDlgShowProgressWnd progress(this);
        progress.LabCaption()->setText(palgafailiTekst(QStringLiteral("Salvestan tööaja andmed...")));
        progress.SetIsCancellable(true);
        // An error ends the job (a dialog that can be cancelled would wait for its button) and is shown after it.
        progress.Execute([&] {
            try {
                const TOotekursor kursor;
                TExportKelmoXML export_;
                // The exporter takes the period and the progress display as fields, which must be
                // set before Export is called.
                export_.Aasta = quint16(GetAasta());
                export_.Kuu = quint16(GetKuu());
                export_.Progressor = &progress.GetProgressor();
                kirjutatud = export_.Export(fileName, m_lepingud.get());
            } catch (...) {
                viga = std::current_exception();
            }
        });
    }
    if (viga) {
        // Rethrown here to sort the error by its type: an application error brings a text meant
        // for the user, other standard exceptions have just what().
        try {
            std::rethrow_exception(viga);
        } catch (const EAppError& e) {
            ShowErrorMsg(e.userText(), this);
        } catch (const std::exception& e) {
            ShowErrorMsg(QString::fromLocal8Bit(e.what()), this);
        }
        return false;
    }
    // A cancelled file is not written; the page stays for another try.
    if (!kirjutatud)
        return false;
    ShowInfoMsg(palgafailiTekst(QStringLiteral("Andmed on salvestatud faili\r\n")) + fileName, this);
    return true;
}

void TFWizDlgSaveKelmoPalkWnd::DoLoadFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseWizDlgBatchJobWnd::DoLoadFormSetup(ini, section);
    // The proposal is always a whole path: the folder used last while it exists, else the home folder.
    const QString kaust = ini.ReadString(section, LastDirUsed, QString());
    // An empty value stays empty on purpose: with a slash added it would become "/", an existing
    // folder, and would win over the home folder. A stored "/home/u/docs" becomes "/home/u/docs/".
    m_lastDir = kaust.isEmpty() || kaust.endsWith(u'/') ? kaust : kaust + u'/';
    // Needed before ProposedFolder, which prefers the folder already in the field and would
    // otherwise ignore the one just loaded.
    m_ceOutFile->clear();
    m_ceOutFile->setText(ProposedFolder());
}

void TFWizDlgSaveKelmoPalkWnd::DoSaveFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseWizDlgBatchJobWnd::DoSaveFormSetup(ini, section);
    // Stores the folder in the field at this moment, whether or not a file was written. It may be
    // empty or no longer exist; ProposedFolder copes with both after the next load.
    ini.WriteString(section, LastDirUsed, KaustaOsa(m_ceOutFile->text()));
}
