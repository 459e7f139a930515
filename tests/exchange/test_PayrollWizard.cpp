// The payroll file's wizard on the demo organisation, offscreen: the save page's labels for each kind of batch,
// the proposed file name in the remembered folder, the refusal of a batch with an employee lacking a table
// number, the checks of the file name, and the file written, replaced only when asked, or not at all after
// "Katkesta".

#include "PayrollFileSupport.h"

#include "FormsTestSupport.h"
#include "domain/BOAllyksus.h"
#include "domain/BOTooleping.h"
#include "domain/SysNames.h"
#include "domain/TypGrView.h"
#include "exchange/windows/FWizDlgSaveKelmoPalk.h"
#include "forms/base/FShowProgress.h"
#include "opf/IniFile.h"
#include "shell/DemoBuild.h"
#include "store/cWEXQuerys.h"
#include "views/wizards/FSelToolepingud.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWizard>
#include <QWizardPage>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Each test sets up its data, opens the wizard through wizard(), drives it by its own widgets and
// buttons, and compares labels, recorded messages and files on disk with what it expects. SetUp
// logs in the demo user and fixes the month before a test makes a wizard, since both are needed
// for that. The save page works out its contracts, labels and file name each time it is entered,
// so a test changes the data or the first page and then goes back and forward again. Recorded
// messages pile up over a whole test, so it clears them before the step it is about to check.
class PayrollWizard : public DemoWindowsTest {
public:
    static void TearDownTestSuite()
    {
        // EnsureWEXQuerys() fills this global on demand while the tests run, so it is released
        // before the base class takes down what the suite stood on.
        WEXQuerys.reset();
        DemoWindowsTest::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        const demo::TDemoKuud kuud = wextest::DemoTestKuud();
        aasta = kuud.aasta;
        kuu = kuud.kuu;
        // The login comes first because the next line changes CurrentSysUser, which has to be the
        // demo user by then.
        user = std::make_unique<LoggedInUser>(QStringLiteral("DEMO"));
        CurrentSysUser->SetLPKAllyksused(lpkAll);
    }
    // Ends the login while the other members still exist. Left to the destructor, user would go
    // after msgs, dir and ini_, because it is declared before them.
    void TearDown() override { user.reset(); }

    // The wizard with the folder remembered (none: nothing remembered), shown on its first page.
    std::unique_ptr<TFWizDlgSaveKelmoPalkWnd> wizard(const Ref<IBOBase>& preset, const QString& kaust = QString())
    {
        TIniFile ini(ini_.path());
        // The order matters here: the section name is known only from a built wizard, and the
        // folder has to be in the file before show(), after which the first page already displays
        // it.
        auto wiz = std::make_unique<TFWizDlgSaveKelmoPalkWnd>(aasta, kuu, preset);
        section = wiz->GetIniSectionName();
        // An empty folder is written too, and not skipped: a wizard that saved earlier in the same
        // test has left its own folder under this key, and "nothing remembered" must wipe that
        // out.
        ini.WriteString(section, QStringLiteral("LastDirUsed"), kaust);
        ini.UpdateFile();
        wiz->resize(760, 520);
        wiz->show();
        pumpEvents();
        return wiz;
    }

    static QString page(TFWizDlgSaveKelmoPalkWnd& wiz) { return wiz.WizardObj()->currentPage()->objectName(); }
    static bool finishEnabled(TFWizDlgSaveKelmoPalkWnd& wiz) { return wiz.WizardObj()->button(QWizard::FinishButton)->isEnabled(); }

    // Presses "Salvesta"; the dialog's result, -1 while it stays open.
    static int finish(TFWizDlgSaveKelmoPalkWnd& wiz)
    {
        // -1 differs from both results of a dialog, Rejected (0) and Accepted (1). It is also what
        // comes back when the button is disabled, since click() then does nothing.
        int result = -1;
        const QMetaObject::Connection c = QObject::connect(&wiz, &QDialog::finished, &wiz, [&result](int r) { result = r; });
        wiz.WizardObj()->button(QWizard::FinishButton)->click();
        // The lambda holds a reference to the local result, so the connection must not outlive
        // this call; tests press the button several times on one wizard.
        QObject::disconnect(c);
        return result;
    }

    // The month is padded to two digits: 2013 and 5 give "_201305.xml", 2013 and 12 give
    // "_201312.xml".
    static QString suffix(int y, int m) { return QStringLiteral("_%1%2.xml").arg(y).arg(m, 2, 10, QLatin1Char('0')); }

    // The first unit of the month with contracts, its code set for the test.
    Ref<IBOAllyksus> yksus(const QString& kood)
    {
        // Units are ordered by their number of open-ended contracts begun by the first of the demo
        // month, the largest first, because the tests need a unit with several contracts.
        const Ref<IBOAllyksus> u = OPFService->Get<IBOAllyksus>(
            value(QStringLiteral("SELECT FIRST 1 Allyksus FROM TAB_Tooleping WHERE Alates <= '%1-%2-01' AND Kuni IS NULL "
                                 "GROUP BY Allyksus ORDER BY COUNT(*) DESC")
                      .arg(aasta)
                      .arg(kuu))
                .toLongLong());
        u->SetExternalID(kood);
        u->Save();
        return u;
    }

    int aasta = 0, kuu = 0;
    // Set by wizard() and kept here so that a test can still look up the remembered folder once
    // the wizard is destroyed.
    QString section;
    std::unique_ptr<LoggedInUser> user;
    PrivateIni ini_;
    QTemporaryDir dir;
    // Records the message boxes and supplies the answers to questions. Tests compare the whole
    // list of texts, so an extra message fails them just as a missing one does.
    MsgRecorder msgs;
};

// One wizard is taken back and forward through all kinds of batch, so each step also shows that
// nothing of the previous batch lingers in the labels or the file name.
TEST_F(PayrollWizard, TheSavePageNamesTheBatchAndProposesTheFileInTheRememberedFolder)
{
    const Ref<IBOAllyksus> u = yksus(QStringLiteral("A1"));
    auto wiz = wizard(Ref<IBOBase>(u.get()), dir.path());
    EXPECT_EQ(wiz->windowTitle(), QStringLiteral("Salvesta Kelmo Palgaprogrammi importfail"));
    EXPECT_EQ(wiz->WPEsileht()->subTitle(), QStringLiteral("Palun vali milliseid andmeid soovid Kelmo palgaprogrammi importida"));
    EXPECT_EQ(wiz->GetBatchKind(), bkAllyksus);
    // On the first page the field holds the folder alone, with a closing slash; the file name is
    // added when the save page is entered.
    EXPECT_EQ(wiz->CEOutFile()->text(), dir.path() + u'/');

    // A unit with code A1 in May 2013, a month without its contracts.
    wiz->SEAasta()->setValue(2013);
    // The combo box counts months from 0, so index 4 is May; the demo month is chosen below as kuu
    // - 1 for the same reason.
    wiz->CBKuu()->setCurrentIndex(4);
    wiz->WizardObj()->next();
    ASSERT_EQ(page(*wiz), QStringLiteral("WPSave"));
    EXPECT_EQ(wiz->CEOutFile()->text(), dir.filePath(QStringLiteral("A1_201305.xml")));
    EXPECT_EQ(wiz->LabInfoKuu()->text(), QStringLiteral("2013 mai"));
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Tingimusele vastavaid töölepinguid ei ole!")});
    EXPECT_EQ(wiz->WPSave()->subTitle(), QStringLiteral("Palun kontrolli, et sisestatud andmed oleksid õiged. Kui soovid neid "
                                                        "andmeid salvestada, siis vajuta nupule \"Salvesta\"."));
    // A month without contracts does not keep the user from the save page: the message comes, the
    // page opens, and only the save button is barred.
    EXPECT_FALSE(finishEnabled(*wiz));

    // Back to the demo month: every contract of the unit, each employee with a table number.
    wiz->WizardObj()->back();
    wiz->SEAasta()->setValue(aasta);
    wiz->CBKuu()->setCurrentIndex(kuu - 1);
    msgs.texts.clear();
    wiz->WizardObj()->next();
    ASSERT_EQ(page(*wiz), QStringLiteral("WPSave"));
    EXPECT_TRUE(msgs.texts.isEmpty()) << msgs.texts.join(u'\n').toStdString();
    const int n = wiz->Toolepingud()->GetCount();
    ASSERT_GT(n, 1);
    EXPECT_EQ(wiz->CEOutFile()->text(), dir.filePath(QStringLiteral("A1") + suffix(aasta, kuu)));
    EXPECT_EQ(wiz->LabInfoKuu()->text(), QString::number(aasta) + u' ' + LongMonthName(kuu));
    EXPECT_EQ(wiz->LabMainObj()->text(), QStringLiteral("Allüksus"));
    EXPECT_EQ(wiz->LabYksus()->text(), u->Description() + QStringLiteral(" (%1 töölepingut)").arg(n));
    EXPECT_EQ(wiz->WPSave()->subTitle(), QStringLiteral("Palun kontrolli, kas valitud parameetrid on õiged. Kui soovid neid "
                                                        "andmeid salvestada, siis vajuta nupule [Salvesta]."));
    EXPECT_FALSE(wiz->MLogShown());
    EXPECT_TRUE(finishEnabled(*wiz));
    saveWindowShot(wiz.get(), QStringLiteral("WizDlgSaveKelmoPalk_Save"));

    // A code that is no file name; a unit without a code gives its name.
    u->SetExternalID(QStringLiteral("A/1:2"));
    u->Save();
    wiz->WizardObj()->back();
    wiz->WizardObj()->next();
    // The slash and the colon each become an underscore, so "A/1:2" gives "A_1_2" and the code
    // cannot point into another folder.
    EXPECT_EQ(wiz->CEOutFile()->text(), dir.filePath(QStringLiteral("A_1_2") + suffix(aasta, kuu)));
    u->SetExternalID(QString());
    u->Save();
    wiz->WizardObj()->back();
    wiz->WizardObj()->next();
    EXPECT_EQ(wiz->CEOutFile()->text(), dir.filePath(u->GetName() + suffix(aasta, kuu)));

    // All contracts: "WEX" in the folder of the name shown before.
    wiz->WizardObj()->back();
    wiz->SetBatchKind(bkAll);
    // The unit preset at the start is dropped along with the batch kind; the count below must then
    // exceed the unit's own.
    wiz->SetFilterBO({});
    wiz->WizardObj()->next();
    const int koik = wiz->Toolepingud()->GetCount();
    EXPECT_GT(koik, n);
    EXPECT_EQ(wiz->LabMainObj()->text(), QString());
    EXPECT_EQ(wiz->LabYksus()->text(), QStringLiteral("Kõik töölepingud (kokku %1)").arg(koik));
    EXPECT_EQ(wiz->CEOutFile()->text(), dir.filePath(QStringLiteral("WEX") + suffix(aasta, kuu)));

    // Hand-picked contracts.
    wiz->WizardObj()->back();
    wiz->SetBatchKind(bkCustom);
    wiz->WizardObj()->next();
    // With hand-picked contracts the selection page comes between the first page and the save
    // page, so it takes one more step to get there.
    ASSERT_EQ(page(*wiz), QStringLiteral("WPSelTLeps"));
    EXPECT_EQ(wiz->WPSelTLeps()->subTitle(), QStringLiteral("Vali töölepingud mille tööajaandmeid soovid eksportida"));
    wiz->SelTLeps()->InitFilterCtrls(aasta, kuu, Ref<IBOBase>(u.get()), true);
    // Three rows are ticked below, so a shorter list would make the rest of the test meaningless.
    ASSERT_GE(wiz->SelTLeps()->RowCount(), 3);
    wiz->SelTLeps()->SetRowChecked(0, true);
    wiz->WizardObj()->next();
    EXPECT_EQ(wiz->LabYksus()->text(), QStringLiteral("Valitud 1 tööleping"));
    wiz->WizardObj()->back();
    // Going back lands on the selection page with row 0 still ticked; with rows 1 and 2 that makes
    // the 3 expected below, and the label changes from singular to plural.
    wiz->SelTLeps()->SetRowChecked(1, true);
    wiz->SelTLeps()->SetRowChecked(2, true);
    wiz->WizardObj()->next();
    EXPECT_EQ(wiz->LabYksus()->text(), QStringLiteral("Valitud 3 töölepingut"));
    // The unit only filtered the selection list; it does not name the file, which is "WEX" as for
    // all contracts.
    EXPECT_EQ(wiz->CEOutFile()->text(), dir.filePath(QStringLiteral("WEX") + suffix(aasta, kuu)));
    EXPECT_TRUE(finishEnabled(*wiz));

    // English month names.
    SetSysNamesLocale_EN();
    // The label is built on entering the page, so the page is entered anew after the language is
    // switched.
    wiz->WizardObj()->back();
    wiz->WizardObj()->next();
    EXPECT_EQ(wiz->LabInfoKuu()->text(), QString::number(aasta) + u' ' + LongMonthName(kuu));
    saveWindowShot(wiz.get(), QStringLiteral("WizDlgSaveKelmoPalk_Save_en"));
    // The language is global and would carry over into later tests. Nothing between the switch and
    // this line ends the test early, as the checks there are EXPECT and not ASSERT.
    SetSysNamesLocale_EE();
}

// The check runs on entering the save page, not on pressing the button, so the test takes a number
// away, enters the page, gives the number back and enters it again.
TEST_F(PayrollWizard, AnEmployeeWithoutATableNumberStopsTheFile)
{
    const Ref<IBOAllyksus> u = yksus(QStringLiteral("TN"));
    const Ref<IBOList> lepingud = EnsureWEXQuerys().GetToolepingud(quint16(aasta), quint16(kuu), u.get(), nullptr);
    ASSERT_GT(lepingud->GetCount(), 1);
    // The second contract is taken, so a check that looked only at the first would be caught.
    const Ref<IBOTooline> ilma = lepingud->itemAs<IBOTooleping>(1)->GetTooline();
    // Kept to be put back below, both for the second half of the test and to leave the demo
    // employee as he was.
    const QString tabnr = ilma->GetExternID();
    ilma->SetExternID(QString());
    ilma->Save();

    auto wiz = wizard(Ref<IBOBase>(u.get()), dir.path());
    wiz->WizardObj()->next();
    ASSERT_EQ(page(*wiz), QStringLiteral("WPSave"));
    const QString palve = QStringLiteral("Palun sisesta töötajatele, kelle nimi on ekraanil olevas nimekirjas, töötaja kaardile "
                                         "Kelmo palgaprogrammi tabelinumber.");
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Ei saa importfaili luua, kuna osadel töötajatel ei ole sisestatud Kelmo "
                                                     "palgaprogrammi tabelinumbrit!\r\n\r\n")
                                      + palve});
    EXPECT_EQ(msgs.kinds, QList<TMsgKind>{TMsgKind::Error});
    EXPECT_EQ(wiz->WPSave()->subTitle(), palve);
    EXPECT_TRUE(wiz->MLogShown());
    EXPECT_TRUE(wiz->MLog()->isVisible());
    QStringList puudu{QStringLiteral("Töötajad kellel puudub tabelinumber:")};
    for (int i = 0; i < wiz->Toolepingud()->GetCount(); ++i)
        if (wiz->Toolepingud()->itemAs<IBOTooleping>(i)->GetTooline()->GetID() == ilma->GetID())
            puudu << ilma->Description();
    // The heading and one name: the employee has exactly one contract in the batch, so the
    // expected list does not depend on how repeated contracts would be shown.
    EXPECT_EQ(puudu.size(), 2);
    EXPECT_EQ(wiz->MLog()->toPlainText(), puudu.join(u'\n'));
    EXPECT_FALSE(wiz->CEOutFile()->isVisible());
    EXPECT_FALSE(finishEnabled(*wiz));
    saveWindowShot(wiz.get(), QStringLiteral("WizDlgSaveKelmoPalk_Tabelinumber"));
    // "Salvesta" does nothing while the list is shown.
    msgs.texts.clear();
    EXPECT_EQ(finish(*wiz), -1);
    EXPECT_FALSE(QFile::exists(wiz->CEOutFile()->text()));

    // With the number entered, the page is entered again.
    ilma->SetExternID(tabnr);
    ilma->Save();
    wiz->WizardObj()->back();
    msgs.texts.clear();
    wiz->WizardObj()->next();
    EXPECT_TRUE(msgs.texts.isEmpty());
    EXPECT_FALSE(wiz->MLogShown());
    EXPECT_TRUE(wiz->CEOutFile()->isVisible());
    EXPECT_TRUE(finishEnabled(*wiz));
}

// The home folder of the scope, where a proposal without a remembered folder goes.
class HomeFolder {
public:
    // HOME is read into m_old before the body overwrites it. A wizard has to be created after this
    // object to see the temporary folder as home.
    HomeFolder() : m_old(qgetenv("HOME")) { qputenv("HOME", m_dir.path().toLocal8Bit()); }
    // The body of a destructor runs before the members go, so HOME points back to the old folder
    // before the temporary one is deleted.
    ~HomeFolder() { qputenv("HOME", m_old); }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// The proposal is a whole path, and "Salvesta" writes the file there as proposed: in the folder used last while
// it exists, else in the home folder.
TEST_F(PayrollWizard, TheProposedFileIsAWholePathThatSalvestaWrites)
{
    const HomeFolder home;
    const Ref<IBOAllyksus> u = yksus(QStringLiteral("P1"));
    const struct {
        const char* name;
        QString remembered;
        QString folder;
    } cases[] = {
        {"the folder used last", dir.path(), dir.path()},
        {"nothing remembered", QString(), home.path()},
        {"a folder that is gone", dir.filePath(QStringLiteral("kadunud")), home.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto wiz = wizard(Ref<IBOBase>(u.get()), c.remembered);
        EXPECT_EQ(wiz->CEOutFile()->text(), c.folder + u'/');
        wiz->WizardObj()->next();
        ASSERT_EQ(page(*wiz), QStringLiteral("WPSave"));
        const QString proposed = c.folder + QStringLiteral("/P1") + suffix(aasta, kuu);
        EXPECT_EQ(wiz->CEOutFile()->text(), proposed);
        if (c.remembered.isEmpty())
            saveWindowShot(wiz.get(), QStringLiteral("WizDlgSaveKelmoPalk_Proposal"));
        msgs.texts.clear();
        EXPECT_EQ(finish(*wiz), QDialog::Accepted);
        EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Andmed on salvestatud faili\r\n") + proposed});
        EXPECT_GT(QFileInfo(proposed).size(), 0);
        // The last two cases propose the same path in the home folder; a file left behind would
        // bring up the question about overwriting and spoil the expected messages.
        QFile::remove(proposed);
    }
}

// A refused name leaves the dialog open with a message, whether it was typed or came from the file
// dialog; the test tries both ways.
TEST_F(PayrollWizard, TheFileNameIsCheckedBeforeTheFileIsWritten)
{
    // A bare name typed over the proposal: its folder does not exist.
    const HomeFolder home;
    auto wiz = wizard({});
    EXPECT_EQ(wiz->CEOutFile()->text(), home.path() + u'/');
    wiz->SetBatchKind(bkAll);
    wiz->WizardObj()->next();
    ASSERT_EQ(page(*wiz), QStringLiteral("WPSave"));
    EXPECT_EQ(wiz->CEOutFile()->text(), home.path() + QStringLiteral("/WEX") + suffix(aasta, kuu));
    wiz->CEOutFile()->setText(QStringLiteral("WEX") + suffix(aasta, kuu));
    msgs.texts.clear();
    EXPECT_EQ(finish(*wiz), -1);
    // The folder is what stands before the file name, closing slash included: a bare name gives an
    // empty one, "puudub/x.xml" in the test folder gives that folder's path ending in "puudub/".
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Kataloogi \"\" ei eksisteeri!\r\n\r\nPalun sisesta korrektne kataloogitee.")});
    const QString puudub = dir.filePath(QStringLiteral("puudub/x.xml"));
    wiz->CEOutFile()->setText(puudub);
    msgs.texts.clear();
    EXPECT_EQ(finish(*wiz), -1);
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Kataloogi \"%1/\" ei eksisteeri!\r\n\r\nPalun sisesta korrektne kataloogitee.")
                                          .arg(dir.filePath(QStringLiteral("puudub")))});

    // The save dialog proposes the name shown and takes what it gives only when the name passes.
    QStringList asked;
    QString answer = puudub;
    // Stands in for the system's file dialog. The answer is captured by reference, so assigning to
    // it later changes what the next click returns.
    wiz->SetSaveFileDialog([&](const QString& title, const QString& filter, const QString& proposed) {
        asked << title << filter << proposed;
        return answer;
    });
    wiz->CEOutFile()->setText(dir.filePath(QStringLiteral("a.xml")));
    msgs.texts.clear();
    wiz->CEOutFileButton()->click();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Vali väljundfail"), QStringLiteral("XML failid (*.xml);;Kõik failid (*)"),
                                  dir.filePath(QStringLiteral("a.xml"))}));
    // The first answer lies in a folder that does not exist: one message, and the field keeps its
    // old name.
    EXPECT_EQ(wiz->CEOutFile()->text(), dir.filePath(QStringLiteral("a.xml")));
    EXPECT_EQ(msgs.texts.size(), 1);
    answer = dir.filePath(QStringLiteral("b.xml"));
    wiz->CEOutFileButton()->click();
    EXPECT_EQ(wiz->CEOutFile()->text(), answer);
    // An empty answer is a cancelled dialog; the name in the field stays.
    answer.clear();
    wiz->CEOutFileButton()->click();
    EXPECT_EQ(wiz->CEOutFile()->text(), dir.filePath(QStringLiteral("b.xml")));
}

// The three presses share one wizard and one old file, in an order that matters: the refusal and
// the cancel must leave the file untouched before the last press replaces it.
TEST_F(PayrollWizard, TheFileIsWrittenReplacedWhenAskedOrNotAtAll)
{
    const Ref<IBOAllyksus> u = yksus(QStringLiteral("W1"));
    const QString path = dir.filePath(QStringLiteral("W1") + suffix(aasta, kuu));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Content that no payroll file could have, so a single comparison tells whether the old
        // file is still there. The block closes the file before the wizard looks at it.
        f.write("vana");
    }
    auto lugeda = [&] {
        QFile f(path);
        // A missing file reads as empty, which differs from "vana", so a deleted file fails the
        // comparison as well.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto wiz = wizard(Ref<IBOBase>(u.get()), dir.path());
    wiz->WizardObj()->next();
    ASSERT_EQ(wiz->CEOutFile()->text(), path);

    // The old file stays when it may not be replaced.
    msgs.texts.clear();
    msgs.answers = {TMsgAnswer::No};
    EXPECT_EQ(finish(*wiz), -1);
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Fail \"%1\" on juba olemas! Kas soovid seda üle kirjutada?").arg(path)});
    EXPECT_EQ(lugeda(), QByteArray("vana"));

    // "Katkesta" in the progress dialog: no file is written, the old one stays and the page with it.
    msgs.texts.clear();
    msgs.answers = {TMsgAnswer::Yes};
    QString caption;
    // The progress dialog is modal and runs inside finish(), which does not return until it
    // closes. Only something fired from the event loop can press its button, hence a timer started
    // beforehand.
    auto* timer = new QTimer(wiz.get());
    QObject::connect(timer, &QTimer::timeout, wiz.get(), [timer, &caption] {
        if (auto* dlg = qobject_cast<TFDlgShowProgressWnd*>(QApplication::activeModalWidget())) {
            // Stopped before anything else, since taking the picture or closing the dialog may
            // process events and would otherwise enter this handler again.
            timer->stop();
            caption = dlg->LabCaption()->text();
            EXPECT_TRUE(dlg->GetIsCancellable());
            saveWindowShot(dlg, QStringLiteral("WizDlgSaveKelmoPalk_Progress"));
            dlg->ActBtnClose()->trigger();
        }
    });
    timer->start(0);
    EXPECT_EQ(finish(*wiz), -1);
    // Also proves that the dialog appeared at all: had the timer never found it, the caption would
    // still be empty.
    EXPECT_EQ(caption, QStringLiteral("Salvestan tööaja andmed..."));
    EXPECT_EQ(msgs.texts.size(), 1);  // the question alone
    EXPECT_EQ(lugeda(), QByteArray("vana"));
    // Hidden files are listed too, so a half-written temporary file left beside the old one would
    // show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    EXPECT_EQ(page(*wiz), QStringLiteral("WPSave"));

    // Replaced when asked: the whole file, said where, and the folder remembered.
    msgs.texts.clear();
    msgs.answers = {TMsgAnswer::Yes};
    EXPECT_EQ(finish(*wiz), QDialog::Accepted);
    EXPECT_EQ(msgs.texts, (QStringList{QStringLiteral("Fail \"%1\" on juba olemas! Kas soovid seda üle kirjutada?").arg(path),
                                       QStringLiteral("Andmed on salvestatud faili\r\n") + path}));
    const QByteArray bytes = lugeda();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<wex>\r\n"));
    // The start and the end are both checked, so a file cut short does not pass.
    EXPECT_TRUE(bytes.endsWith("</registrid>\r\n</wex>"));
    EXPECT_GT(bytes.count("<isik "), 0);
    // Fewer elements than contracts are allowed, because a later version of a contract can stand
    // inside the element of its predecessor.
    EXPECT_LE(bytes.count("<isik "), wiz->Toolepingud()->GetCount());
    EXPECT_EQ(skeemiVead(bytes), QString());
    // The wizard is destroyed first and the settings are read through a new object, so the folder
    // found is one that really reached the file.
    wiz.reset();
    EXPECT_EQ(TIniFile(ini_.path()).ReadString(section, QStringLiteral("LastDirUsed"), QString()), dir.path() + u'/');
}

}  // namespace
