// The report dialogs offscreen on the demo organisation: the generated parameter dialog with every type and
// its refusals, the PDF dialog bases and their stored choices, the filter and month variants, the test
// page's dialog and a run of the test page through the program's run host.
#include "domain/BOSysReport.h"
#include "domain/SysNames.h"
#include "reports/RepParams.h"
#include "domain/BOTooleping.h"
#include "forms/base/MainWndServices.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/pickers/FDlgSelToopaevaMall.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/widgets/PickerEdit.h"
#include "opf/IniFile.h"
#include "opf/cBOList.h"
#include "reports/RepEngine.h"
#include "reports/RepPackage.h"
#include "reports/dialogs/FBasePDFRepFilter.h"
#include "reports/cRepPDFGrA4.h"
#include "reports/cRepPDFAnalSums.h"
#include "reports/cRepPDFGrInforead.h"
#include "reports/cRepPDFTLYksustes.h"
#include "reports/PDFTestPage.h"
#include "reports/cRepPDFTooTab.h"
#include "reports/dialogs/FDlgPDFRepGrInforead.h"
#include "reports/cRepPDFKuudeGr.h"
#include "reports/cRepPDFPaevaGr.h"
#include "reports/dialogs/FDlgPDFRepPaevaGraafik.h"
#include "reports/dialogs/FDlgPDFRepTLGraafikud.h"
#include "opf/WinCodes.h"
#include "reports/dialogs/FDlgPDFRepPerSummad.h"
#include "reports/dialogs/FDlgPDFRepStructKoond.h"
#include "reports/dialogs/FDlgPDFRepYksuseTooH.h"
#include "reports/cRepPDFAYTooH.h"
#include "reports/cRepPDFPerSum.h"
#include "reports/cRepPDFStructKoond.h"
#include "forms/widgets/DateEdit.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/POOSummad.h"
#include "reports/dialogs/FDlgPDFRepGraafik.h"
#include "reports/dialogs/FDlgPDFRepPrjSum.h"
#include "reports/dialogs/FDlgPDFRepTLTooHPrj.h"
#include "reports/cRepPDFPrjSum.h"
#include "reports/cRepPDFTLProjektides.h"
#include "reports/cRepPDFTasuH.h"
#include "domain/BOProjekt.h"
#include "reports/dialogs/FDlgPDFRepTestPage.h"
#include "reports/dialogs/FRepParamsDlg.h"
#include "reports/dialogs/ReportCommands.h"
#include "reports/pdf/cPDFReport.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOSystemUser.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include "FormsTestSupport.h"
#include "DemoMonthReports.h"
#include "ReportDialogSupport.h"
#include "PdfLayoutCheck.h"
#include "PdfTestTools.h"
#include "RecordingRunHost.h"
#include "ReportTestSupport.h"
#include "support/TestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QWindow>
#include <map>
#include <optional>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace wextest;
using wextest::messageOf;

namespace {

// A main window that answers the dialogs' presets.
class TestMainWnd : public TMainWndServices {
public:
    // The dialogs take their first month from these two answers: a month dialog opens on February
    // 2024, a date range on 1 to 29 February. Many expected values below follow from them, the
    // 29th because 2024 is a leap year, so a change here moves the expectations of most dialog
    // tests.
    int GetAasta() override { return 2024; }
    int GetKuu() override { return 2; }
    Ref<IBOAllyksus> GetCurrentAllyksus() override { return unit; }
    Ref<IBOOsakond> GetCurrentOsakond() override { return department; }
    Ref<IBOTeam> GetCurrentTeam() override { return team; }
    // Open to the tests, which change them before they construct a dialog or launch a report. An
    // empty reference means that the main window has nothing chosen at that level: clearing
    // department and team leaves a report with the unit alone, and clearing the unit as well
    // leaves it without a structure filter.
    Ref<IBOAllyksus> unit;
    Ref<IBOOsakond> department;
    Ref<IBOTeam> team;
};

// A concrete dialog of each base with OK enabled, as report dialogs give it.
template <class Base>
class Concrete : public Base {
public:
    using Base::Base;
    void ActBtnOKUpdate(QAction* action) override { action->setEnabled(true); }
};

// Base of the dialog tests on the demo data. Suite set-up installs the generated parameter dialog,
// which is what AskUserParams() opens; tests that launch a whole report call
// InstallReportDialogs() themselves. A dialog test arms a step with whenModal() first and then
// makes the call that opens the dialog, because that call does not return until the dialog has
// closed.
class ReportDialogs : public DemoPlannerTest<TestMainWnd> {
protected:
    static void SetUpTestSuite()
    {
        DemoWindowsTest::SetUpTestSuite();
        InstallReportParamsDialog();
    }
    // A definition stored with the parameter file (the user's settings refer to it).
    static Ref<IBOSysReport> stored(TBOID id, const QString& name, const QByteArray& params)
    {
        // Removes the row of an earlier test first, since several tests use the same UID, 95 and
        // 97 among them. The new row holds no parameter text: Refresh() brings the object in line
        // with the row, and only then is the text set on the object. In the other order the reload
        // could undo it.
        exec(QStringLiteral("DELETE FROM TAB_REP_Aruanne WHERE UID = %1").arg(id));
        exec(QStringLiteral("INSERT INTO TAB_REP_Aruanne (UID, Nimi, DBVer, RepVer, Tyyp, DataSrc, PrgVer) VALUES "
                            "(%1, '%2', 150, 1, 'rePDF', 'dsPar', '0.0.0.0')").arg(id).arg(name));
        Ref<IBOSysReport> r = OPFService->Get<IBOSysReport>(id);
        r->Refresh();
        r->SetParams(params);
        return r;
    }

    ModalWatchdog watchdog;
    // A new ini file for each test. The dialogs keep the workstation's non-printable margins in
    // it, while a user's choices for a report go to TAB_REP_Usr_Params. That table outlives a
    // test, so tests that expect defaults delete its rows, whereas the ini values need no
    // clearing.
    PrivateIni ini;
};

// One parameter of each kind the dialog can show, plus a constant it does not show. Details the
// test leans on: "arv" has no min or max, which gives the range 0..0; list items are caption@value
// pairs parted by "}{"; a list's default is an index from 0, so 1 stands for B; "amet" has a check
// box as its label, and labchk=0 starts it off.
const QByteArray AllTypes =
    "[Kõik tüübid]\r\nask=tekst,arv,kuupaev,lipp,yksus,amet,kuu,valik,mitu,muudetav,konst\r\n"
    "[tekst]\r\nlabel=Tekst\r\nmin=3\r\nmax=10\r\nhint=Vähemalt kolm märki\r\n"
    "[arv]\r\ntype=rptInteger\r\nlabel=Arv\r\n"
    "[kuupaev]\r\ntype=rptDate\r\nlabel=Kuupäev\r\ndefault=6\r\nrequired=0\r\n"
    "[lipp]\r\ntype=rptBoolean\r\nlabel=Lipp\r\ndefault=1\r\n"
    "[yksus]\r\ntype=rptBO\r\nlabel=Allüksus\r\nclass={21DBC50A-E118-4FC5-BEA1-000000000004}\r\n"
    "[amet]\r\ntype=rptRegBO\r\nlabel=Amet\r\nclass={21DBC50A-E118-4FC5-BEA1-00000000000A}\r\nlabtyp=ltCheck\r\nlabchk=0\r\nrequired=0\r\n"
    "[kuu]\r\ntype=rptMonth\r\nlabel=Kuu\r\nfilter=0\r\ndefault=2024-02-10\r\n"
    "[valik]\r\ntype=rptList\r\nlabel=Valik\r\nfilter=A@1}{B@2\r\ndefault=1\r\n"
    "[mitu]\r\ntype=rptCheckList\r\nlabel=Mitu\r\nfilter=A@a}{B@b}{C@c\r\n"
    "[muudetav]\r\ntype=rptEditList\r\nlabel=Muudetav\r\nfilter=üks,\"kaks kolm\"\r\nrequired=0\r\n"
    "[konst]\r\ntype=rptConst\r\ndefault=K\r\n";

TEST_F(ReportDialogs, TheGeneratedDialogRefusesUntilEveryEntryFitsThenKeepsThem)
{
    const Ref<IBOSysReport> report = stored(95, QStringLiteral("Kõik tüübid"), AllTypes);
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    TReportParamEng engine(report.get());
    MsgRecorder boxes;
    bool confirmed = false;
    // The step is armed before AskUserParams() is called further down, since that call blocks in
    // the dialog's own event loop and the step has to run inside it. What the step needs later,
    // such as "confirmed", is therefore kept in variables outside it.
    whenModal<TFRepParamsDlgWnd>(qApp, [&](TFRepParamsDlgWnd* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Aruande \"Kõik tüübid\" parameetrid"));
        EXPECT_EQ(dlg->ControlOf(QStringLiteral("konst")), nullptr);
        saveWindowShot(dlg, QStringLiteral("report-params-all-types"));
        auto* valik = static_cast<QComboBox*>(dlg->ControlOf(QStringLiteral("valik")));
        EXPECT_EQ(valik->currentText(), QStringLiteral("B"));
        EXPECT_FALSE(dlg->ControlOf(QStringLiteral("amet"))->isEnabled());  // its check box starts off
        auto* yksus = static_cast<TPickerEdit*>(dlg->ControlOf(QStringLiteral("yksus")));
        EXPECT_EQ(yksus->Object()->GetID(), 1);  // the main window's unit
        auto* tekst = static_cast<QLineEdit*>(dlg->ControlOf(QStringLiteral("tekst")));
        auto* arv = static_cast<QLineEdit*>(dlg->ControlOf(QStringLiteral("arv")));
        // The steps build on one another, and the checks go through the entries in the order of
        // the ask list. "ab" is one letter short of min=3; "abc" passes, so -1 is then outside
        // 0..0; 0 passes, so the empty check list "mitu" is the next to be refused. Entries with
        // required=0 raise no message.
        const std::vector<std::pair<std::function<void()>, QString>> refusals = {
            {[&] { tekst->setText(QStringLiteral("ab")); }, QStringLiteral("Tekst pikkus peab olema vähemalt 3 märki!")},
            {[&] { tekst->setText(QStringLiteral("abc")); arv->setText(QStringLiteral("-1")); },
             QStringLiteral("Arv väärtus peab olema vahemikus 0..0")},
            {[&] { arv->setText(QStringLiteral("0")); }, QStringLiteral("Mitu peab olema sisestatud!")},
        };
        for (const auto& [step, message] : refusals) {
            step();
            boxes.texts.clear();
            // OK is triggered directly here, since a refusal has to leave the dialog open; the
            // visibility check below would fail if a refused entry closed it. The recorded
            // messages are cleared before each try, so that the list compared holds the message of
            // this step alone.
            dlg->ActBtnOK()->trigger();
            EXPECT_EQ(boxes.texts, QStringList{message});
            EXPECT_TRUE(dlg->isVisible()) << message.toStdString();
        }
        // The last refusal has put the focus on the entry it complained about, so the user can
        // correct it at once.
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dlg->ControlOf(QStringLiteral("mitu"))));
        auto* mitu = static_cast<QListWidget*>(dlg->ControlOf(QStringLiteral("mitu")));
        mitu->item(1)->setCheckState(Qt::Checked);
        mitu->item(2)->setCheckState(Qt::Checked);
        // An rptEditList entry takes text that is not among its items. This one carries an
        // apostrophe, so that the conversion to SQL text has something to convert.
        static_cast<QComboBox*>(dlg->ControlOf(QStringLiteral("muudetav")))->setEditText(QStringLiteral("x') OR 1=1 --"));
        boxes.texts.clear();
        confirmed = pressOk(dlg);
        EXPECT_EQ(boxes.texts, QStringList());
    });
    ASSERT_TRUE(engine.AskUserParams());
    EXPECT_TRUE(confirmed);
    auto value = [&](const char* name) { return engine.GetParameterByName(QString::fromLatin1(name))->ValueAsString(); };
    // Read from the engine after the dialog has gone. "valik" gives the value behind its caption,
    // 2 for B; "mitu" joins the values of the two ticked items; "kuu" was given as 10 February
    // and, with filter=0, comes back as the last day of that month, 29 February 2024; the constant
    // is there although it had no control.
    EXPECT_EQ(value("tekst"), QStringLiteral("abc"));
    EXPECT_EQ(value("arv"), QStringLiteral("0"));
    EXPECT_EQ(value("valik"), QStringLiteral("2"));
    EXPECT_EQ(value("mitu"), QStringLiteral("b,c"));
    EXPECT_EQ(value("kuu"), QStringLiteral("2024-02-29"));
    EXPECT_EQ(value("lipp"), QStringLiteral("1"));
    EXPECT_EQ(value("yksus"), QStringLiteral("1"));
    EXPECT_EQ(value("konst"), QStringLiteral("K"));
    // The apostrophe comes back doubled, which SQL reads as one apostrophe within a quoted text:
    // x') turns into x''). The rest of the entry is unchanged.
    EXPECT_EQ(engine.GetParameterByName(QStringLiteral("muudetav"))->ValueAsSQLText(), QStringLiteral("x'') OR 1=1 --"));
    const QString saved = scalar(QStringLiteral("SELECT CAST(Setup AS VARCHAR(2000)) FROM TAB_REP_Usr_Params WHERE Report = 95"));
    // The settings keep what the controls show, not what the report gets. The check list is stored
    // by its captions with a comma at both ends, ",B,C,", where the report's value is "b,c"; the
    // list is stored by its index 1, where the report's value is 2.
    EXPECT_TRUE(saved.contains(QStringLiteral("mitu=,B,C,"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("valik=1"))) << saved.toStdString();

    // The next run starts from the entries kept.
    TReportParamEng again(report.get());
    // A second engine on the same definition shows what was saved: the ticks on B and C and the
    // text "abc". Closing the dialog without OK makes AskUserParams() answer false, which is how a
    // caller learns that there is nothing to run.
    whenModal<TFRepParamsDlgWnd>(qApp, [&](TFRepParamsDlgWnd* dlg) {
        auto* mitu = static_cast<QListWidget*>(dlg->ControlOf(QStringLiteral("mitu")));
        EXPECT_EQ(mitu->item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(mitu->item(1)->checkState(), Qt::Checked);
        EXPECT_EQ(static_cast<QLineEdit*>(dlg->ControlOf(QStringLiteral("tekst")))->text(), QStringLiteral("abc"));
        dlg->ActBtnClose()->trigger();
    });
    EXPECT_FALSE(again.AskUserParams());
}

// The generated dialog's title names its report as the package gives it, in a sentence of the user's language.
struct ParamsTitleCase {
    const char* name;
    TUILanguage language;
    QString title;
    QString cancel;
};

class ReportParamsTitle : public ReportDialogs, public ::testing::WithParamInterface<ParamsTitleCase> {};

TEST_P(ReportParamsTitle, NamesTheReportInTheUsersLanguage)
{
    const ParamsTitleCase& c = GetParam();
    const Ref<IBOSysReport> report = stored(92, QStringLiteral("Allüksuste lepingud (HTML)"),
                                            "[Allüksuste lepingud (HTML)]\r\nask=tekst\r\n[tekst]\r\nlabel=Tekst\r\n");
    // The language has to be switched before the dialog is created, and it must last until the
    // dialog has closed. The optional gives the English case a scope that runs to the end of the
    // test and leaves the Estonian case without one. The report's own name is the same in both
    // titles, as it comes from the stored definition.
    std::optional<EnglishScope> english;
    if (c.language == uilEnglish)
        english.emplace();
    TReportParamEng engine(report.get());
    QString title, cancel;
    // The texts are copied out because the dialog no longer exists when AskUserParams() returns.
    // Comparing them afterwards also means that the test fails on empty strings if the dialog did
    // not open at all.
    whenModal<TFRepParamsDlgWnd>(qApp, [&](TFRepParamsDlgWnd* dlg) {
        title = dlg->windowTitle();
        cancel = dlg->ActBtnClose()->text();
        saveWindowShot(dlg, QStringLiteral("report-params-title-") + QString::fromLatin1(c.name));
        dlg->ActBtnClose()->trigger();
    });
    EXPECT_FALSE(engine.AskUserParams());
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(cancel, c.cancel);
}

// The case name becomes the last part of the test's name, and the test also uses it to tell the
// two window pictures apart. It has to be made of letters, digits or underscores, as GoogleTest
// requires of parameter names.
INSTANTIATE_TEST_SUITE_P(
    Languages, ReportParamsTitle,
    ::testing::Values(ParamsTitleCase{"et", uilEstonian, QStringLiteral("Aruande \"Allüksuste lepingud (HTML)\" parameetrid"),
                                      QStringLiteral("Tühista")},
                      ParamsTitleCase{"en", uilEnglish, QStringLiteral("Parameters of report \"Allüksuste lepingud (HTML)\""),
                                      QStringLiteral("Cancel")}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ReportDialogs, ADateFromASelectDefaultIsShownAsThatDate)
{
    // The default queries run under the run host's progress dialog.
    reptest::RecordingRunHost host;
    // Three SELECT defaults, one for each way a date can come back: a plain date, a timestamp with
    // a time of day, and a date behind a month entry. None of them is today's date, so a control
    // that fell back to today would be noticed.
    const Ref<IBOSysReport> report = stored(
        93, QStringLiteral("Kuupäevad"),
        "[Kuupäevad]\r\nask=paev,hetk,kuu\r\n"
        "[paev]\r\ntype=rptDate\r\ndefault=SELECT CAST('2026-03-31' AS DATE) FROM RDB$DATABASE\r\n"
        "[hetk]\r\ntype=rptDate\r\ndefault=SELECT CAST('2026-02-28 17:45:00' AS TIMESTAMP) FROM RDB$DATABASE\r\n"
        "[kuu]\r\ntype=rptMonth\r\ndefault=SELECT CAST('2025-11-30' AS DATE) FROM RDB$DATABASE\r\n");
    TReportParamEng engine(report.get());
    // The engine has already run the queries when its constructor returns, and it holds the
    // results as ISO date text. The timestamp 2026-02-28 17:45:00 is cut to its date, so a date
    // control can read it like the plain one.
    EXPECT_EQ(engine.GetParameterByName(QStringLiteral("paev"))->Default, QStringLiteral("2026-03-31"));
    EXPECT_EQ(engine.GetParameterByName(QStringLiteral("hetk"))->Default, QStringLiteral("2026-02-28"));
    QStringList shown;
    whenModal<TFRepParamsDlgWnd>(qApp, [&](TFRepParamsDlgWnd* dlg) {
        for (const char* name : {"paev", "hetk"})
            shown << toQDate(static_cast<TDateEdit*>(dlg->ControlOf(QString::fromLatin1(name)))->Date()).toString(Qt::ISODate);
        const QWidget* kuu = dlg->ControlOf(QStringLiteral("kuu"));
        // A month entry consists of two controls: the one ControlOf() returns is the combo box of
        // months, and the year is a spin box whose object name is that of the combo with "_Aasta"
        // added. The combo counts from 0, so index 10 plus 1 gives 11 and the pair reads
        // "2025-11". A missing control shows up as 0 in the comparison instead of crashing the
        // test.
        const auto* year = dlg->findChild<QSpinBox*>(kuu ? kuu->objectName() + QStringLiteral("_Aasta") : QString());
        const auto* month = qobject_cast<const QComboBox*>(kuu);
        shown << QStringLiteral("%1-%2").arg(year ? year->value() : 0).arg(month ? month->currentIndex() + 1 : 0);
        dlg->ActBtnClose()->trigger();
    });
    engine.AskUserParams();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2026-03-31"), QStringLiteral("2026-02-28"), QStringLiteral("2025-11")}));
}

TEST_F(ReportDialogs, AnObjectParameterPicksByItsType)
{
    // The class GUID of each parameter decides which picker its field opens. The four entries have
    // the same type, rptBO, and no filter or default, so the class is the only thing that tells
    // them apart.
    const Ref<IBOSysReport> report = stored(
        94, QStringLiteral("Objektid"),
        "[Objektid]\r\nask=leping,tootaja,vahetus,amet\r\n"
        "[leping]\r\ntype=rptBO\r\nclass={21DBC50A-E118-4FC5-BEA1-00000000000D}\r\n"
        "[tootaja]\r\ntype=rptBO\r\nclass={21DBC50A-E118-4FC5-BEA1-000000000001}\r\n"
        "[vahetus]\r\ntype=rptBO\r\nclass={21DBC50A-E118-4FC5-BEA1-000000000000}\r\n"
        "[amet]\r\ntype=rptBO\r\nclass={21DBC50A-E118-4FC5-BEA1-00000000000A}\r\n");
    TReportParamEng engine(report.get());
    QStringList opened;
    whenModal<TFRepParamsDlgWnd>(qApp, [&](TFRepParamsDlgWnd* dlg) {
        auto field = [&](const char* name) { return static_cast<TPickerEdit*>(dlg->ControlOf(QString::fromLatin1(name))); };
        // Each picker is closed at once; what opened, and with which search text, is kept.
        auto look = [&opened](QDialog* w, const QString& text) {
            // The name is taken from the run-time class. The contract's picker is caught by a step
            // for TFDlgFindToolineWnd, from which it derives, and is still noted under its own
            // name, TFDlgFindToolepingWnd. Rejecting it at once lets Pick() return, so the next
            // field can be tried.
            opened << QString::fromLatin1(w->metaObject()->className()) + u' ' + text;
            w->reject();
        };
        whenModal<TFDlgFindToolineWnd>(qApp, [&](TFDlgFindToolineWnd* d) { look(d, d->EPerenimi()->text()); });
        // Pick() is called with the text a key press would bring. The expected list shows what
        // becomes of "K": the contract's find dialog opens with it in the surname field, while the
        // employee's find dialog opens with that field empty. For the two others the step passes
        // an empty text itself.
        field("leping")->Pick(QStringLiteral("K"));
        whenModal<TFDlgFindToolineWnd>(qApp, [&](TFDlgFindToolineWnd* d) { look(d, d->EPerenimi()->text()); });
        field("tootaja")->Pick(QStringLiteral("K"));
        whenModal<TFDlgSelToopaevaMallWnd>(qApp, [&](TFDlgSelToopaevaMallWnd* d) { look(d, {}); });
        field("vahetus")->Pick(QStringLiteral("K"));
        whenModal<TFDlgSelFromFilterListWnd>(qApp, [&](TFDlgSelFromFilterListWnd* d) { look(d, {}); });
        field("amet")->Pick(QStringLiteral("K"));
        dlg->ActBtnClose()->trigger();
    });
    EXPECT_FALSE(engine.AskUserParams());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("TFDlgFindToolepingWnd K"), QStringLiteral("TFDlgFindToolineWnd "),
                                   QStringLiteral("TFDlgSelToopaevaMallWnd "), QStringLiteral("TFDlgSelFromFilterListWnd ")}));
    // The character the picking started from is still on the engine after the dialog has been
    // closed.
    EXPECT_EQ(engine.TypedChar, QStringLiteral("K"));
}

TEST_F(ReportDialogs, TwoDialogsWhenTheFirstAsksOnlySome)
{
    // "qpa" names the parameters of a first dialog, here a and c; those of "ask" that it leaves
    // out, b and d, follow in a second one. With required=0 on all four, OK can be pressed without
    // filling anything in.
    const Ref<IBOSysReport> report =
        stored(96, QStringLiteral("Kaks"), "[Kaks]\r\nask=a,b,c,d\r\nqpa=a,c\r\n[a]\r\nrequired=0\r\n[b]\r\nrequired=0\r\n"
                                           "[c]\r\nrequired=0\r\n[d]\r\nrequired=0\r\n");
    TReportParamEng engine(report.get());
    QList<QStringList> shown;
    // A std::function rather than auto, because the step has to name itself. In the first dialog
    // it arms itself again before it presses OK: the second dialog opens inside the same
    // AskUserParams() call, so there is no later point at which the test could arm it. The length
    // of "shown" tells the two rounds apart.
    std::function<void(TFRepParamsDlgWnd*)> step = [&](TFRepParamsDlgWnd* dlg) {
        QStringList names;
        for (const char* n : {"a", "b", "c", "d"})
            if (dlg->ControlOf(QString::fromLatin1(n)))
                names << QString::fromLatin1(n);
        shown << names;
        if (shown.size() == 1) {
            whenModal<TFRepParamsDlgWnd>(qApp, step);
            pressOk(dlg);
        } else {
            dlg->ActBtnClose()->trigger();
        }
    };
    whenModal<TFRepParamsDlgWnd>(qApp, step);
    // Cancelling the second dialog cancels the whole question, although the first one was
    // confirmed.
    EXPECT_FALSE(engine.AskUserParams());  // the second was cancelled
    EXPECT_EQ(shown, (QList<QStringList>{{QStringLiteral("a"), QStringLiteral("c")}, {QStringLiteral("b"), QStringLiteral("d")}}));
}

TEST_F(ReportDialogs, ThePDFBaseKeepsTheUsersChoicesAndTheWorkstationsMargins)
{
    const Ref<IBOSysReport> report = stored(97, QStringLiteral("Paber"), "[Paber]\r\nask=\r\n");
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    TBasePDFReport pdf;
    pdf.Info().Title = QStringLiteral("Paber");
    {
        Concrete<TFBasePDFRepParamsDlgWnd> dlg;
        dlg.InitReportParameters(pdf);
        // InitReportParameters() has put the report's own defaults into the controls, and no saved
        // choice has been read so far. The left margin of 17 matters further down: it is what a
        // user with nothing saved sees.
        EXPECT_EQ((std::vector<int>{dlg.SEMrgTop->value(), dlg.SEMrgLft->value(), dlg.SEMrgBtm->value(), dlg.SEMrgRgt->value(),
                                    dlg.SEMrgMnt->value(), dlg.SEFSMain->value()}),
                  (std::vector<int>{15, 17, 10, 10, 8, 8}));
        EXPECT_FALSE(dlg.SEMrgTop->maximum() != 50 || dlg.SEMrgTop->minimum() != 0);
        EXPECT_EQ(dlg.CBPaper->currentText(), QStringLiteral("A4"));
        // The base dialog has no unit to filter by. Setting one raises an error that names the
        // class and the method, so that a call to a dialog without a filter is noticed.
        EXPECT_EQ(messageOf<EAppError>([&] { dlg.SetAllyksus({}); }),
                  QStringLiteral("TFBasePDFRepParamsDlgWnd.SetAllyksus() is not implemented!"));
        // The base knows no variable names, so it marks each one with # signs in place of the
        // braces. The month filter dialog tested further down replaces the names it knows and
        // leaves the others as bare text.
        EXPECT_EQ(dlg.ReplaceVariablePlaceholders(QStringLiteral("{X} ja {y}")), QStringLiteral("#X# ja #y#"));
        TReportParamEng engine(report.get());
        whenModal<TFBasePDFRepParamsDlgWnd>(qApp, [&](TFBasePDFRepParamsDlgWnd* d) {
            // The workstation's margins: 4 each without ini values.
            EXPECT_EQ((std::vector<int>{d->SENPMrgLft->value(), d->SENPMrgTop->value(), d->SENPMrgRgt->value(), d->SENPMrgBtm->value()}),
                      (std::vector<int>{4, 4, 4, 4}));
            const std::vector<QWidget*> tabs = {d->TabSFilter, d->TabSFontSetup, d->TabSColorSetup, d->TabSPaperSetup};
            // The tabs are switched on here for the pictures, so that each page of the base can be
            // drawn whether or not a report of its own would show it.
            for (QWidget* tab : tabs)
                d->SetTabVisible(tab, true);
            for (QWidget* tab : tabs) {
                d->PCMain->setCurrentWidget(tab);
                saveWindowShot(d, QStringLiteral("report-pdf-base-") + tab->objectName());
            }
            // One change for each place where choices are kept: the left margin and the
            // orientation go to the user's settings, the top non-printable margin goes to the
            // workstation's ini file. After the cancel both places are checked for being empty.
            d->SEMrgLft->setValue(30);
            d->SENPMrgTop->setValue(7);
            d->CBPaperO->setCurrentIndex(1);
            d->ActBtnClose()->trigger();  // cancelled: nothing kept
        });
        // AskParamValues() answers 1 for OK and 2 for a closed dialog. Callers have to look at it
        // before they hand the choices to a report.
        EXPECT_EQ(dlg.AskParamValues(engine), 2);
    }
    EXPECT_FALSE(TIniFile(ini.path()).SectionExists(QStringLiteral("PDFRepBaseSetup")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_REP_Usr_Params")), QStringLiteral("0"));
    {
        Concrete<TFBasePDFRepParamsDlgWnd> dlg;
        dlg.InitReportParameters(pdf);
        TReportParamEng engine(report.get());
        whenModal<TFBasePDFRepParamsDlgWnd>(qApp, [&](TFBasePDFRepParamsDlgWnd* d) {
            d->SEMrgLft->setValue(30);
            d->SENPMrgTop->setValue(7);
            d->CBPaperO->setCurrentIndex(1);
            pressOk(d);
        });
        EXPECT_EQ(dlg.AskParamValues(engine), 1);
        TBasePDFReport out;
        // The choices reach a report in a separate call after the dialog was confirmed. A new
        // report object is used, so the values found in it can only have come from the dialog: 30,
        // 7 and landscape, the orientation list's second item.
        dlg.AssignParametersToReport(out);
        EXPECT_EQ(out.Margins.Left, 30);
        EXPECT_EQ(out.NPMargins.Top, 7);
        EXPECT_EQ(out.Orientation, poLandscape);
    }
    const TIniFile after(ini.path());
    // The non-printable margins belong to the printer at hand, so they are written to the ini file
    // and not to the user's settings. OK writes the untouched ones too: the left one is stored as
    // 4, the value it had been shown with.
    EXPECT_EQ(after.ReadInteger(QStringLiteral("PDFRepBaseSetup"), QStringLiteral("NPMTop"), 0), 7);
    EXPECT_EQ(after.ReadInteger(QStringLiteral("PDFRepBaseSetup"), QStringLiteral("NPMLeft"), 0), 4);
    {
        // The same report next time: the user's last choices over the report's defaults.
        Concrete<TFBasePDFRepParamsDlgWnd> dlg;
        dlg.InitReportParameters(pdf);
        TReportParamEng engine(report.get());
        whenModal<TFBasePDFRepParamsDlgWnd>(qApp, [&](TFBasePDFRepParamsDlgWnd* d) {
            // InitReportParameters() set the margin to 17 again, and AskParamValues() then laid
            // the saved 30 over it. The two calls have to come in this order, or the report's
            // defaults would cover the user's choices.
            EXPECT_EQ(d->SEMrgLft->value(), 30);
            EXPECT_EQ(d->CBPaperO->currentIndex(), 1);
            EXPECT_EQ(d->SENPMrgTop->value(), 7);
            d->ActBtnClose()->trigger();
        });
        dlg.AskParamValues(engine);
    }
    {
        // Another report keeps its own.
        const Ref<IBOSysReport> other = stored(98, QStringLiteral("Teine"), "[Teine]\r\nask=\r\n");
        Concrete<TFBasePDFRepParamsDlgWnd> dlg;
        dlg.InitReportParameters(pdf);
        TReportParamEng engine(other.get());
        whenModal<TFBasePDFRepParamsDlgWnd>(qApp, [&](TFBasePDFRepParamsDlgWnd* d) {
            // Same user and same report defaults, but another definition. Nothing is saved under
            // 98, so the default 17 stays although 97 has 30.
            EXPECT_EQ(d->SEMrgLft->value(), 17);
            d->ActBtnClose()->trigger();
        });
        dlg.AskParamValues(engine);
    }
}

TEST_F(ReportDialogs, TheListHelpersOfferAndKeepTheirItems)
{
    const Ref<IBOSysReport> report = stored(97, QStringLiteral("Paber"), "[Paber]\r\nask=\r\n");
    TReportParamEng engine(report.get());
    const Ref<IBOUsersReportParams> settings = engine.GetUsersSetup();
    QListWidget sums;
    // The object name is more than a label: the helpers that load and save a list's ticks use it
    // as the name of the setting, as the two reads of "CLBSummad" and "CLBAndmed" show. Renaming a
    // list loses the choices users have saved under the old name.
    sums.setObjectName(QStringLiteral("CLBSummad"));
    TFBasePDFRepParamsDlgWnd::InitTLKuuSumCheckList(&sums, TLepinguSummaItms{lsiReziim}, TLepinguSummaItms{lsiTooH});
    QStringList texts;
    for (int i = 0; i < sums.count(); ++i)
        texts << sums.item(i)->text();
    EXPECT_EQ(texts.size(), 19);
    EXPECT_EQ(texts.first(), GUIConstants().LepinguSummaItemCaptions.value(lsiPaevaH));
    // Of these four only lsiReziim was named in the call that filled the list. The other three are
    // missing without having been named, so the helper leaves them out by itself.
    for (TLepinguSummaItem never : {lsiNVH, lsiTooseisakH, lsiKoolitusH, lsiReziim})
        EXPECT_FALSE(texts.contains(GUIConstants().LepinguSummaItemCaptions.value(never)));
    TFBasePDFRepParamsDlgWnd::LoadTLSumsColumnsSetup(*settings, &sums);  // the default three
    EXPECT_EQ(TFBasePDFRepParamsDlgWnd::GetCheckedSumCols(&sums), (std::vector<TLepinguSummaItem>{lsiTooH, lsiNormH, lsiYleH}));
    // The list's index is not the value of the enum, which is why the ticked sums are read back
    // through GetCheckedSumCols(). With this item off, the saved text names the two sums that
    // remain, by their enum names and in the order of the list.
    sums.item(5)->setCheckState(Qt::Unchecked);  // lsiYleH
    TFBasePDFRepParamsDlgWnd::SaveTLSumsColumnsSetup(*settings, &sums);
    EXPECT_EQ(settings->GetStringValue(QStringLiteral("CLBSummad"), {}), QStringLiteral("lsiTooH,lsiNormH"));

    QListWidget columns;
    columns.setObjectName(QStringLiteral("CLBAndmed"));
    TFBasePDFRepParamsDlgWnd::InitTLepAndmedCheckList(&columns, TColumnsTootaja{ctkUserDefined}, {});
    TFBasePDFRepParamsDlgWnd::LoadTLInfoColumnsSetup(*settings, &columns, {});
    // With no saved setting the first and last name are ticked. Saving writes the enum names as
    // with the sums, but parts them by a comma and a blank; the two formats differ, and text
    // already saved by users depends on each.
    EXPECT_EQ(TFBasePDFRepParamsDlgWnd::GetCheckedTLDataCols(&columns), (TColumnsTootaja{ctkEesnimi, ctkPerenimi}));
    TFBasePDFRepParamsDlgWnd::SaveTLInfoColumnsSetup(*settings, &columns);
    EXPECT_EQ(settings->GetStringValue(QStringLiteral("CLBAndmed"), {}), QStringLiteral("ctkEesnimi, ctkPerenimi"));

    QComboBox cells, fonts, format;
    TFBasePDFRepParamsDlgWnd::SetupDayCellContentCombo(&cells);
    EXPECT_EQ(cells.count(), 7);
    // An item carries its kind as item data, so a choice can be read without relying on its
    // caption or its language. The font list, in contrast, has one font to show and is disabled.
    EXPECT_EQ(cells.itemData(6).toInt(), int(cckKellad));
    TFBasePDFRepParamsDlgWnd::SetupFontNamesCombo(&fonts);
    EXPECT_EQ(fonts.currentText(), QStringLiteral("Helvetica"));
    EXPECT_FALSE(fonts.isEnabled());
    TFBasePDFRepParamsDlgWnd::SetupTimeFormatCombo(&format);
    EXPECT_EQ(format.itemText(1), QStringLiteral("Kellaaeg (8:30)"));
}

TEST_F(ReportDialogs, TheFilterDialogsPresetChooseAndFillTheirParameters)
{
    // "Jarjestus" has a default of 7 for a list of three items, and "kuupaev" is a date with
    // filter=0. The names matter: the dialog looks for its unit, team, date and order under these
    // parameter names when it hands over its choices.
    const Ref<IBOSysReport> report = stored(
        99, QStringLiteral("Filter"),
        "[Filter]\r\nask=kuupaev,allyksus,team,Jarjestus\r\n[kuupaev]\r\ntype=rptDate\r\nfilter=0\r\n"
        "[allyksus]\r\ntype=rptBO\r\nclass={21DBC50A-E118-4FC5-BEA1-000000000004}\r\n"
        "[team]\r\ntype=rptBO\r\nclass={21DBC50A-E118-4FC5-BEA1-000000000015}\r\n"
        "[Jarjestus]\r\ntype=rptList\r\nfilter=A@a}{B@b}{C@c\r\ndefault=7\r\n");
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    // Set before the dialog is constructed, because the constructor is what takes the unit, the
    // team and the month over from the main window.
    mainWnd.team = OPFService->Get<IBOTeam>(scalar(QStringLiteral("SELECT MIN(UID) FROM TAB_Team")).toInt());
    Concrete<TFBasePDFRepKuuFilterDlgWnd> dlg;
    EXPECT_EQ(dlg.Allyksus->GetID(), 1);
    EXPECT_TRUE(dlg.Brigaad);
    EXPECT_EQ(dlg.GetKuu(), 2);
    EXPECT_EQ(dlg.CBKuu->currentText(), LongMonthName(2));
    const QString unitName = dlg.Allyksus->Description();
    // Title and description are put together from the same chosen parts with the same ";  "
    // between them; the description also names the kind of each part. Neither mentions the
    // department, which is not among the parts expected here.
    EXPECT_EQ(dlg.GetDefaultPealkiri(), unitName + QStringLiteral(";  ") + dlg.Brigaad->Description());
    EXPECT_EQ(dlg.GetFilterDescription(),
              QStringLiteral("Allüksus: ") + unitName + QStringLiteral(";  Brigaad: ") + dlg.Brigaad->Description());
    // The names this dialog knows are replaced by the unit, the month's name and the year. An
    // unknown one loses its braces and stays as text, {X} becoming X, where the base dialog writes
    // #X#.
    EXPECT_EQ(dlg.ReplaceVariablePlaceholders(QStringLiteral("{Allüksus} {Kuu} {Aasta} {X}")),
              unitName + u' ' + LongMonthName(2) + QStringLiteral(" 2024 X"));
    // With the team taken away again, the "team" parameter has to end up without a value further
    // down. That is not the same as an empty text: HasValue() is what the test asks.
    dlg.SetBrigaad({});
    TReportParamEng engine(report.get());
    whenModal<TFBasePDFRepFilterDlgWnd>(qApp, [&](TFBasePDFRepFilterDlgWnd* d) {
        // An index past the end falls back to the last item: 7 of three items gives index 2, and
        // the value handed over is therefore "c".
        EXPECT_EQ(d->CBOrderBy->currentIndex(), 2);  // default 7 of three items
        saveWindowShot(d, QStringLiteral("report-pdf-month-filter"));
        pressOk(d);
    });
    ASSERT_EQ(dlg.AskParamValues(engine), 1);
    EXPECT_EQ(engine.GetParameterByName(QStringLiteral("Jarjestus"))->ValueAsString(), QStringLiteral("c"));
    // AskParamValues() has already passed on the order. The structure choices and the month take a
    // call each: the first fills "allyksus" and "team", the second fills "kuupaev" with the last
    // day of the month shown.
    dlg.CollectFilterParamValues(engine);
    dlg.CollectKuuParamValues(engine);
    EXPECT_EQ(engine.GetParameterByName(QStringLiteral("allyksus"))->ValueAsString(), QStringLiteral("1"));
    EXPECT_FALSE(engine.GetParameterByName(QStringLiteral("team"))->HasValue());
    EXPECT_EQ(engine.GetParameterByName(QStringLiteral("kuupaev"))->ValueAsString(), QStringLiteral("2024-02-29"));
    // Shows that the last day is worked out from the year and month in the controls at the time of
    // the call: February ends on the 29th in 2024 and on the 28th in 2015. Collecting again
    // replaces the value set before.
    dlg.SEAasta->setValue(2015);
    dlg.CollectKuuParamValues(engine);
    EXPECT_EQ(engine.GetParameterByName(QStringLiteral("kuupaev"))->ValueAsString(), QStringLiteral("2015-02-28"));

    // A saved filter clears the structure choices and alone decides.
    const Ref<IBOFilter> filter = OPFService->Get<IBOFilter>(scalar(QStringLiteral("SELECT MIN(UID) FROM TAB_Filter")).toInt());
    ASSERT_TRUE(filter);
    // The filter's query needs a year and a month to work with, so they are given to it before the
    // dialog gets the filter.
    filter->SetQueryDateParam(2024, 2);  // as a pick does
    dlg.SetFilter(filter);
    EXPECT_FALSE(dlg.Allyksus);
    EXPECT_EQ(dlg.GetChosenFilter().get(), filter.get());
    EXPECT_EQ(dlg.GetDefaultPealkiri(), filter->GetName());
    // Choosing a unit afterwards does not put the filter aside. As long as a filter is set it is
    // the one GetChosenFilter() returns, and its name had already replaced the unit's in the
    // default title.
    dlg.SetAllyksus(OPFService->Get<IBOAllyksus>(1));
    EXPECT_EQ(dlg.GetChosenFilter().get(), filter.get());

    // Without a number the order list starts with nothing chosen.
    const Ref<IBOSysReport> report2 =
        stored(100, QStringLiteral("Filter2"), "[Filter2]\r\nask=Jarjestus\r\n[Jarjestus]\r\ntype=rptList\r\nfilter=A@a}{B@b\r\ndefault=x\r\n");
    Concrete<TFBasePDFRepKuupaevadFilterDlgWnd> range;
    // The range dialog turns the main window's month into its first and last day, 1 and 29
    // February 2024, as soon as it is constructed.
    EXPECT_EQ(toQDate(range.DEKuupaev->Date()), QDate(2024, 2, 1));
    EXPECT_EQ(toQDate(range.DEKuni->Date()), QDate(2024, 2, 29));
    TReportParamEng engine2(report2.get());
    whenModal<TFBasePDFRepFilterDlgWnd>(qApp, [&](TFBasePDFRepFilterDlgWnd* d) {
        // The default "x" is no number, so no item is selected. This differs from a number that is
        // too large, which selects the last item.
        EXPECT_EQ(d->CBOrderBy->currentIndex(), -1);
        saveWindowShot(d, QStringLiteral("report-pdf-date-range-filter"));
        d->ActBtnClose()->trigger();
    });
    EXPECT_EQ(range.AskParamValues(engine2), 2);
}

TEST_F(ReportDialogs, AContractIsNamedByItsTickedColumnsInTheOnePrintOrder)
{
    const Ref<IBOTooleping> leping = OPFService->Get<IBOTooleping>(scalar(QStringLiteral("SELECT MIN(UID) FROM TAB_Tooleping")).toInt());
    const TColumnsTootaja ticked{ctkAmet, ctkPerenimi, ctkEesnimi};
    // A set of columns has no order of its own: the test names them as post, last name, first name
    // and gets first name, last name, post. Reports and their headings can rely on
    // TLPrintColumns() to put the same columns in the same sequence.
    EXPECT_EQ(TLPrintColumns(ticked), (std::vector<TColumnTootajaKind>{ctkEesnimi, ctkPerenimi, ctkAmet}));
    EXPECT_EQ(TLPrintColumns(TColumnsTootaja{ctkUkseKaart, ctkKood, ctkKuni}),
              (std::vector<TColumnTootajaKind>{ctkKood, ctkKuni, ctkUkseKaart}));
    TBasePDFReport pdf;
    EXPECT_EQ(pdf.GetToolepinguDescription(leping.get(), TLPrintColumns(ticked)),
              leping->GetTooline()->GetEesnimi() + QStringLiteral(", ") + leping->GetTooline()->GetPerenimi()
                  + QStringLiteral(", ") + leping->GetAmet()->GetName());
    // Without columns the contract's general description is used, so a row is not left without a
    // name.
    EXPECT_EQ(pdf.GetToolepinguDescription(leping.get(), {}), leping->Description());
}

// A report that keeps the contracts the engine hands it.
class ContractsReport : public TBasePDFReport {
public:
    explicit ContractsReport(QList<TBOID>& seen) : m_seen(seen) {}
    void SaveToFile(const QString& fileName) override
    {
        // The loop first asks whether there is a list at all, as a report may be given none. The
        // page added after it is needed because the base class writes the file: with it the
        // document has something in it even when no contract was handed over.
        for (int i = 0; Toolepingud && i < Toolepingud->GetCount(); ++i)
            m_seen << Toolepingud->GetItem(i)->GetID();
        Pages().AddPage();
        TBasePDFReport::SaveToFile(fileName);
    }

private:
    // A reference to the test's own list. The report object is created and destroyed by the
    // engine, so the list has to live outside it for the test to see what was collected.
    QList<TBOID>& m_seen;
};

// A contract-filter dialog whose user chose the saved filter.
class FilterChosen : public IPDFRepParamsDialog {
public:
    explicit FilterChosen(Ref<IBOFilter> filter) : m_filter(std::move(filter)) {}
    void InitReportParameters(TBasePDFReport&) override {}
    // Answers 1, as a dialog confirmed with OK does, without opening a window. The engine then
    // asks GetChosenFilter() and takes the contracts from there.
    int AskParamValues(TReportParamEng&) override { return 1; }
    void AssignParametersToReport(TBasePDFReport&) override {}
    Ref<IBOFilter> GetChosenFilter() override { return m_filter; }

private:
    Ref<IBOFilter> m_filter;
};

TEST_F(ReportDialogs, ReportRunsReachOnlyTheContractsTheUserMaySee)
{
    const Ref<ISystemUser> planner = CurrentSysUser;  // sees every unit
    // The viewer sees one unit.
    Ref<TBaseBOList> users = makeRef<TBaseBOList>(ISystemUser::iid(), false);
    users->Load(QStringLiteral("[UserName] = 'VAATLEJA'"), {});
    ASSERT_EQ(users->GetCount(), 1);
    // From here on the viewer is the current user for whatever asks about rights, the helper
    // "visible" included. The planner is kept in its own variable, as one step below needs the
    // unrestricted view again.
    CurrentSysUser = supports<ISystemUser>(users->GetItem(0));
    // A month of the demo's schedules, whatever today is.
    const QDate month(wextest::DemoTestYear, wextest::DemoTestMonth, 6);
    const auto year = static_cast<quint16>(month.year());
    const auto kuu = static_cast<quint16>(month.month());
    // What the user may see, asked contract by contract.
    auto visible = [&](const Ref<IBOList>& all) {
        QList<TBOID> ids;
        for (int i = 0; i < all->GetCount(); ++i)
            if (CurrentSysUser->VoibNahaToolepingut(all->itemAs<IBOTooleping>(i).get(), year, kuu))
                ids << all->GetItem(i)->GetID();
        return ids;
    };
    auto ids = [](const Ref<IBOList>& list) {
        QList<TBOID> result;
        for (int i = 0; list && i < list->GetCount(); ++i)
            result << list->GetItem(i)->GetID();
        return result;
    };

    reptest::RecordingRunHost host;
    const QByteArray params = "[Lepingud]\r\nask=kuu\r\n[kuu]\r\ntype=rptMonth\r\n";
    // The definition is built in memory and handed to the engine directly, so it needs no row in
    // the database. The id 91 matters in the last part, where the test registers its own report
    // and dialog under the same number.
    Ref<TBOSysReport> report = newBO<TBOSysReport>();
    report->SetSysID(91);
    report->SetName(QStringLiteral("Lepingud"));
    report->SetReportEngine(rePDF);
    report->SetDataSource(dsBOL);
    report->SetParams(params);
    // Both the current year and the current month are mapped to the one month parameter. It is set
    // to the demo month below, which is the month the expected list is worked out for; the right
    // to see a contract is judged for a month, so the two must agree.
    report->SetVarMap("CurYear=kuu\r\nCurMonth=kuu");
    report->SetQuery("BO={21DBC50A-E118-4FC5-BEA1-00000000000D}\r\nIDF=UID\r\ntable=TAB_Tooleping\r\norder=UID");
    TReportParamEng eng(report.get());
    eng.GetParameterByName(QStringLiteral("kuu"))->SetValue(month);
    {
        // A definition's list of every contract keeps the user's only.
        TPDFReportEngine engine;
        engine.Report = Ref<IBOSysReport>(report.get());
        engine.ParamEng = &eng;
        // The steps of a run are taken one by one and in this order, global parameters, query
        // parts, class, query, so that the list can be looked at without a file being produced.
        engine.InitGlobalParams();
        const TBaseReportEngine::QueryParts parts = TBaseReportEngine::InitQueryParts(report.get(), eng);
        engine.BOClass = QUuid::fromString(parts.bo);
        engine.SetupQuery(parts);
        Ref<TBaseBOList> all = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
        all->Load({}, QStringLiteral("UID"));
        const QList<TBOID> mayBeSeen = visible(asList(all));
        EXPECT_EQ(ids(engine.DataList), mayBeSeen);
        // These two checks keep the comparison from meaning nothing. With no visible contract, or
        // with all of them visible, equal lists would not show that anything had been sorted out.
        EXPECT_FALSE(mayBeSeen.isEmpty());
        EXPECT_LT(mayBeSeen.size(), all->GetCount());
    }
    {
        // A list of shifts is no contract list: it stays whole.
        report->SetQuery("BO={21DBC50A-E118-4FC5-BEA1-000000000000}\r\nIDF=UID\r\ntable=TAB_Vahetus");
        TPDFReportEngine engine;
        engine.Report = Ref<IBOSysReport>(report.get());
        engine.ParamEng = &eng;
        engine.InitGlobalParams();
        const TBaseReportEngine::QueryParts parts = TBaseReportEngine::InitQueryParts(report.get(), eng);
        engine.BOClass = QUuid::fromString(parts.bo);
        engine.SetupQuery(parts);
        // Compared with the table's own count, since the viewer's rights concern contracts. The
        // definition differs from the first one in its class and table, which is what the engine
        // has to tell the two cases by.
        EXPECT_EQ(QString::number(engine.DataList->GetCount()), scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Vahetus")));
    }
    {
        // A saved filter's contracts pass the same rights.
        const Ref<IBOFilter> filter = OPFService->Get<IBOFilter>(scalar(QStringLiteral("SELECT MIN(UID) FROM TAB_Filter")).toInt());
        const Ref<ISystemUser> viewer = CurrentSysUser;
        // The filter is evaluated as the planner, so that "chosen" holds its contracts before the
        // viewer's rights are applied. The viewer has to be back before the engine runs, or the
        // run would have nothing to leave out.
        CurrentSysUser = planner;
        const Ref<IBOList> chosen = filter->GetToolepingud(year, kuu);
        CurrentSysUser = viewer;
        ASSERT_GT(chosen->GetCount(), 0);
        QList<TBOID> seen;
        // Registered under the id the definition was given, so the engine finds this report and
        // this dialog for it. The filter is captured by value and kept alive by the registration;
        // "seen" is captured by reference and is filled while Execute() runs.
        RegisterPDFReport({91, [&seen] { return std::make_unique<ContractsReport>(seen); },
                           [filter] { return std::make_unique<FilterChosen>(filter); }});
        // With dsPar as its data source the definition brings no contract list of its own, and the
        // contracts come from the filter the dialog answers with.
        report->SetDataSource(dsPar);
        TPDFReportEngine engine;
        engine.Execute(report.get(), eng);
        ASSERT_FALSE(engine.ProducedFile.isEmpty());
        EXPECT_EQ(seen, visible(chosen));
        EXPECT_LT(seen.size(), chosen->GetCount());
        QFile::remove(engine.ProducedFile);
    }
    CurrentSysUser.reset();
}

TEST_F(ReportDialogs, TheTestPageDialogDerivesTheMarginsFromTheMeasuredDistances)
{
    TFDlgPDFRepTestPageWnd dlg;
    TBasePDFReport pdf;
    pdf.Info().Title = QStringLiteral("PDF Test Lehekülg");
    dlg.InitReportParameters(pdf);
    EXPECT_EQ(dlg.PCMain->currentWidget(), dlg.TabSPaperSetup);
    EXPECT_EQ(dlg.SEMrgTop->value(), 10);
    // The user enters how far the printed line is from the paper's edge, and the dialog takes away
    // the 10 at which the field started: 13 - 10 gives 3 for the top and 12 - 10 gives 2 for the
    // left. The bottom takes the top's value and the right takes the left's, which is why two
    // entries set four margins.
    dlg.SEMrgTop->setValue(13);
    dlg.SEMrgLft->setValue(12);
    EXPECT_EQ((std::vector<int>{dlg.SENPMrgTop->value(), dlg.SENPMrgBtm->value(), dlg.SENPMrgLft->value(), dlg.SENPMrgRgt->value()}),
              (std::vector<int>{3, 3, 2, 2}));
    // 7 - 10 would be -3; the margin stops at 0.
    dlg.SEMrgLft->setValue(7);  // closer than the line was drawn: no negative margin
    EXPECT_EQ(dlg.SENPMrgLft->value(), 0);
    dlg.SEMrgLft->setValue(12);
    dlg.CBPaper->setCurrentIndex(1);
    const auto orientations = [](QComboBox* list) { return QStringList{list->itemText(0), list->itemText(1)}; };
    EXPECT_EQ(orientations(dlg.CBPaperO), (QStringList{QStringLiteral("Püstpaigutus"), QStringLiteral("Rõhtpaigutus")}));
    dlg.CBPaperO->setCurrentIndex(1);
    TBasePDFReport out;
    dlg.AssignParametersToReport(out);
    // The values are the derived ones, 3 above and below and 2 at the sides. The paper size goes
    // along as well, while the orientation picked in the list does not reach the report.
    EXPECT_EQ(out.NPMargins, (TPDFMargins{2, 3, 2, 3}));
    EXPECT_EQ(out.PaperSize, psA3);
    EXPECT_EQ(out.Orientation, poPortrait);  // not passed
    dlg.show();
    // The state of OK is brought up to date by the event loop, so events have to be processed
    // before it is asked for.
    pumpEvents();
    EXPECT_TRUE(actionEnabled(&dlg, dlg.ActBtnOK()));
    saveWindowShot(&dlg, QStringLiteral("report-test-page-dialog"));
    dlg.hide();
    {
        // The captions are set when a dialog is built, so the English check needs dialogs of its
        // own, constructed inside this scope. The one above stays Estonian.
        EnglishScope english;
        TFDlgPDFRepTestPageWnd en;
        en.show();
        pumpEvents();
        EXPECT_EQ(en.GBMargins->title(), QStringLiteral(" distance from the edge of the paper "));
        EXPECT_EQ(en.ActBtnOK()->text(), QStringLiteral("Print"));
        EXPECT_EQ(en.ActBtnClose()->text(), GUIText(gtTyhista));
        EXPECT_EQ(orientations(en.CBPaperO), (QStringList{QStringLiteral("Portrait"), QStringLiteral("Landscape")}));
        saveWindowShot(&en, QStringLiteral("report-test-page-dialog-en"));
        en.hide();
        Concrete<TFBasePDFRepKuuFilterDlgWnd> filter;
        filter.show();
        pumpEvents();
        EXPECT_EQ(filter.findChild<QLabel*>(QStringLiteral("LabCEOsakond"))->text(),
                  u'&' + GUIConstants().ColumnTootajaCaptions.value(ctkOsakond));
        EXPECT_EQ(filter.findChild<QLabel*>(QStringLiteral("LabCBKuu"))->text(), QStringLiteral("&Month"));
        saveWindowShot(&filter, QStringLiteral("report-pdf-month-filter-en"));
        filter.hide();
        Concrete<TFBasePDFRepKuupaevadFilterDlgWnd> range;
        range.show();
        pumpEvents();
        // The mnemonics are the dialog's to choose (each one once): the words are the captions'.
        EXPECT_EQ(range.findChild<QLabel*>(QStringLiteral("LabDEKuupaev"))->text().remove(u'&'), QStringLiteral("From"));
        EXPECT_EQ(range.findChild<QLabel*>(QStringLiteral("LabDEKuni"))->text().remove(u'&'), QStringLiteral("Till"));
        saveWindowShot(&range, QStringLiteral("report-pdf-date-range-filter-en"));
        range.hide();
    }
}

TEST_F(ReportDialogs, TheTestPageRunsThroughTheProgramsHostIntoTheUsersFolder)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    InstallReportDialogs();
    QStringList opened;
    // OpenOnDesktop() returns the function the program calls to open a file, and assigning to it
    // keeps a real viewer from starting. The replacement refers to the local list "opened", so it
    // has to be replaced before the test ends, as is done below and again at the end.
    TReportRunHostWnd::OpenOnDesktop() = [&](const QString& path) {
        opened << path;
        return true;
    };
    // The demo organisation brings the program's packages.
    ASSERT_EQ(scalar(QStringLiteral("SELECT Nimi FROM TAB_REP_Aruanne WHERE UID = 19")), QStringLiteral("PDF Test Lehekülg"));
    // Written before the launch, so the dialog finds a saved margin. It shows this 5 at first;
    // once the user enters 12 for the measured distance, the derived 12 - 10 = 2 takes its place,
    // and 2 is what the ini file holds after the run.
    TIniFile(ini.path()).WriteString(QStringLiteral("PDFRepBaseSetup"), QStringLiteral("NPMLeft"), QStringLiteral("5"));
    whenModal<TFDlgPDFRepTestPageWnd>(qApp, [&](TFDlgPDFRepTestPageWnd* d) {
        EXPECT_EQ(d->SENPMrgLft->value(), 5);  // the workstation's, over the derived ones
        d->SEMrgTop->setValue(13);
        d->SEMrgLft->setValue(12);
        pressOk(d);
    });
    // Asks through the dialog, produces the file and opens it before it returns, so the results
    // can be checked on the next line. The file is found through the path handed to the opener.
    LaunchReportBO(19, nullptr);
    ASSERT_EQ(opened.size(), 1);
    const QString file = opened[0];
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(file.startsWith(ReportTempDir(ini.path())));
    const TIniFile after(ini.path());
    EXPECT_EQ(after.ReadSection(QStringLiteral("DeleteFile")).size(), 1);
    EXPECT_EQ(after.ReadInteger(QStringLiteral("PDFRepBaseSetup"), QStringLiteral("NPMTop"), 0), 3);
    EXPECT_EQ(after.ReadInteger(QStringLiteral("PDFRepBaseSetup"), QStringLiteral("NPMLeft"), 0), 2);
    // The two outside programs read the file independently of the code that wrote it. Where one of
    // them is not installed, the test ends here as skipped rather than failed.
    const pdftest::ToolResult check = pdftest::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    PDFTEST_SKIP_WITHOUT(check, "qpdf");
    EXPECT_EQ(check.exitCode, 0);
    const pdftest::ToolResult info = pdftest::runTool(QStringLiteral("pdfinfo"), {file});
    PDFTEST_SKIP_WITHOUT(info, "pdfinfo");
    const QString text = QString::fromUtf8(info.output);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\n)Producer:\\s+WEX\\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Author:\\s+Demo Planeerija \\(DEMO\\)")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Title:\\s+PDF Test Lehekülg")))) << text.toStdString();
    QFile::remove(file);
    TReportRunHostWnd::OpenOnDesktop() = [](const QString&) { return true; };

    // A viewer program of the ini file gets the path as its one argument, blanks and all.
    QTemporaryDir out;
    // The folder name has a blank in it, and so has the viewer's name below. If the command were
    // put together as one line of text, both would fall apart at the blanks; the test expects a
    // program and a list with exactly one argument.
    const QString folder = out.filePath(QStringLiteral("minu aruanded"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The viewer's path in the ini file contains this variable between percent signs, and the
    // program started has to be the path with its value put in.
    qputenv("WEX_TEST_VIEWERS", "/opt/vaatajad");
    TIniFile setup(ini.path());
    setup.WriteString(QStringLiteral("Reporting"), QStringLiteral("TempDir"), folder);
    setup.WriteString(QStringLiteral("Reporting"), QStringLiteral("PDFViewer"), QStringLiteral("%WEX_TEST_VIEWERS%/pdf vaataja"));
    QList<QPair<QString, QStringList>> started;
    bool starts = true;
    // Notes the start instead of starting anything. The answer is read from "starts" at the time
    // of the call, so the later part can turn it to false and have the same function report a
    // failed start.
    TReportRunHostWnd::StartProgram() = [&](const QString& program, const QStringList& args) {
        started << qMakePair(program, args);
        return starts;
    };
    MsgRecorder boxes;
    whenModal<TFDlgPDFRepTestPageWnd>(qApp, [&](TFDlgPDFRepTestPageWnd* d) { pressOk(d); });
    LaunchReportBO(19, nullptr);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].first, QStringLiteral("/opt/vaatajad/pdf vaataja"));
    ASSERT_EQ(started[0].second.size(), 1);
    EXPECT_TRUE(started[0].second[0].startsWith(folder + u'/')) << started[0].second[0].toStdString();
    EXPECT_TRUE(QFile::exists(started[0].second[0]));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();

    // A viewer that does not start, then no desktop opener: the user is told which file it is and may open
    // its folder.
    starts = false;
    bool desktop = false;
    QStringList folders;
    TReportRunHostWnd::OpenOnDesktop() = [&](const QString& path) {
        folders << path;
        return desktop;
    };
    // Yes to the question whether to open the folder. The opener then answers false too, since
    // "desktop" stays false, and that brings the second message. One answer is queued, because the
    // second box only tells and the last launch is meant to go without one.
    boxes.answers.push_back(TMsgAnswer::Yes);
    whenModal<TFDlgPDFRepTestPageWnd>(qApp, [&](TFDlgPDFRepTestPageWnd* d) { pressOk(d); });
    LaunchReportBO(19, nullptr);
    ASSERT_EQ(started.size(), 2);
    // The path comes from the noted argument of the failed start. The file still exists: a viewer
    // that does not start leaves the finished report in place, so that the user can go and find
    // it.
    const QString written = started[1].second.value(0);
    EXPECT_TRUE(QFile::exists(written));
    ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join(u'\n').toStdString();
    EXPECT_EQ(boxes.texts[0], QStringLiteral("Aruande faili \"%1\" ei õnnestunud avada: programmi \"/opt/vaatajad/pdf vaataja\" ei "
                                             "saanud käivitada (seade PDFViewer või HTMLViewer).\r\nKas avada faili kaust?")
                                  .arg(written));
    // The opener was called once, with the folder. A file whose configured viewer failed is not
    // passed to the desktop as a second try.
    EXPECT_EQ(folders, QStringList{folder});
    // The folder could not be opened either: said once more.
    EXPECT_EQ(boxes.texts[1], QStringLiteral("Kausta \"%1\" ei õnnestunud avada.").arg(folder));
    // An empty setting means no viewer of one's own, so the desktop's opener gets the file itself.
    // It fails again, and the message now speaks of a missing program for this kind of file and
    // not of the setting.
    setup.WriteString(QStringLiteral("Reporting"), QStringLiteral("PDFViewer"), QString());
    boxes.texts.clear();
    folders.clear();
    whenModal<TFDlgPDFRepTestPageWnd>(qApp, [&](TFDlgPDFRepTestPageWnd* d) { pressOk(d); });
    LaunchReportBO(19, nullptr);  // No is the answer: the folder stays closed
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders[0].endsWith(QStringLiteral(".pdf")));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("Aruande faili \"%1\" ei õnnestunud avada: arvutis pole seda liiki failide avamiseks "
                                             "programmi.\r\nKas avada faili kaust?")
                                  .arg(folders[0]));
    // Both hooks are set to functions without captures, because the present ones refer to
    // variables that end with this test. A later test that opened a report through them would use
    // memory that is gone.
    TReportRunHostWnd::OpenOnDesktop() = [](const QString&) { return true; };
    TReportRunHostWnd::StartProgram() = [](const QString&, const QStringList&) { return true; };
    qunsetenv("WEX_TEST_VIEWERS");
}

}  // namespace

namespace {

// The timesheets' dialog over the demo: what each report shows, the defaults, the kept choices and a run.
class GraafikDialog : public ReportDialogs {
protected:
    static Ref<IBOLisatasu> lisatasu(const QString& name)
    {
        // Saved at once, because the dialog keeps an extra-pay kind by its id and looks it up in
        // the database on the next run.
        Ref<IBOLisatasu> k = OPFService->CreateNew<IBOLisatasu>();
        k->SetName(name);
        k->Save();
        return k;
    }
    static bool tabShown(TFDlgPDFRepGraafikWnd& d, QWidget* tab) { return d.PCMain->isTabVisible(d.PCMain->indexOf(tab)); }
};

TEST_F(GraafikDialog, EachTimesheetShowsItsOwnControlsAndTheDefaults)
{
    TPDFReportTooajatabel tt;
    tt.Info().Title = QStringLiteral("Tööajatabel");
    TFDlgPDFRepGraafikWnd d18;
    // One dialog class serves both timesheets and arranges itself by the type of report passed in.
    // The wide timesheet gets the two-line and fit-to-page choices, the A4 one gets weeks per row,
    // extra pay and fonts, and the hidden controls are those that the report at hand has no use
    // for.
    d18.InitReportParameters(tt);
    EXPECT_EQ(d18.windowTitle(), QStringLiteral("Tööajatabel"));
    EXPECT_FALSE(d18.ForA4());
    EXPECT_FALSE(tabShown(d18, d18.TabSLisatasud));
    EXPECT_FALSE(tabShown(d18, d18.TabSFontSetup));
    EXPECT_TRUE(tabShown(d18, d18.TabSColorSetup));
    EXPECT_TRUE(tabShown(d18, d18.TabSSeaded));
    // isHidden() and not isVisible(): the dialog has not been shown, so each of its controls would
    // count as not visible. isHidden() tells whether a control was switched off by itself.
    EXPECT_FALSE(d18.ChBTopeltrida->isHidden());
    EXPECT_TRUE(d18.SEWeekPerRow->parentWidget()->isHidden());
    EXPECT_TRUE(d18.GBColorNum->isHidden());
    EXPECT_FALSE(d18.ChBFitPageSize->isHidden());
    // The defaults of a run without kept choices.
    EXPECT_EQ(d18.EPealkiri->text(), SysOptions->GetFirma());
    EXPECT_EQ(d18.CBNimetus->currentText(), QStringLiteral("Tööajakava"));
    EXPECT_EQ(d18.CBNimetus->count(), 3);
    EXPECT_EQ(d18.CBCellText->currentText(), QStringLiteral("Kellaajad"));
    // findText() answers -1 for a text that is not in the list: the sum of extra pay is no choice
    // of cell content here.
    EXPECT_EQ(d18.CBCellText->findText(QStringLiteral("Lisatasude summa")), -1);
    for (QCheckBox* on : {d18.ChBPealkiri, d18.ChBKoostas, d18.ChBKKolastas, d18.ChBKinnitas})
        EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
    for (QCheckBox* off : {d18.ChBEmptyWZero, d18.ChBSumRow, d18.ChBMarkusedCol, d18.ChBUseNVBkColor})
        EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();
    EXPECT_FALSE(d18.EExtraColCapt->isEnabled());
    EXPECT_FALSE(d18.CBTLFont->isEnabled());
    EXPECT_EQ(d18.CBTLFont->currentText(), QStringLiteral("Helvetica"));
    EXPECT_EQ(d18.GetCheckedTLDataCols(d18.CLBTootaja), (TColumnsTootaja{ctkEesnimi, ctkPerenimi}));
    EXPECT_EQ(d18.GetCheckedSumCols(d18.CLBSummaItms), (std::vector<TLepinguSummaItem>{lsiTooH, lsiNormH, lsiYleH}));
    d18.show();
    for (QWidget* tab : {d18.TabSFilter, d18.TabSSeaded, d18.TabSColorSetup, d18.TabSPaperSetup}) {
        d18.PCMain->setCurrentWidget(tab);
        pumpEvents();
        saveWindowShot(&d18, QStringLiteral("report-18-") + tab->objectName());
    }
    d18.hide();

    TPDFReportTooajatabelA4 a4;
    // The dialog starts from what the report object holds, so a value set on the report beforehand
    // appears in the control. The landscape orientation is read through the item's data, which
    // does not depend on the caption.
    a4.WeeksPerRow = 2;
    TFDlgPDFRepGraafikWnd d24;
    d24.InitReportParameters(a4);
    EXPECT_TRUE(d24.ForA4());
    EXPECT_TRUE(tabShown(d24, d24.TabSLisatasud));
    EXPECT_TRUE(tabShown(d24, d24.TabSFontSetup));
    EXPECT_TRUE(d24.ChBTopeltrida->isHidden());
    EXPECT_FALSE(d24.SEWeekPerRow->parentWidget()->isHidden());
    EXPECT_EQ(d24.SEWeekPerRow->value(), 2);
    EXPECT_EQ(d24.CBPaperO->currentData().toInt(), int(poLandscape));
    d24.show();
    for (QWidget* tab : {d24.TabSSeaded, d24.TabSLisatasud, d24.TabSFontSetup, d24.TabSColorSetup}) {
        d24.PCMain->setCurrentWidget(tab);
        pumpEvents();
        saveWindowShot(&d24, QStringLiteral("report-24-") + tab->objectName());
    }
    d24.hide();

    // Switched on after the two dialogs above were built, and they keep their Estonian texts. The
    // last loop below depends on that.
    EnglishScope english;
    TFDlgPDFRepGraafikWnd en;
    en.InitReportParameters(a4);
    en.show();
    en.PCMain->setCurrentWidget(en.TabSSeaded);
    pumpEvents();
    EXPECT_EQ(en.PCMain->tabText(en.PCMain->indexOf(en.TabSSeaded)), QStringLiteral("Setup"));
    EXPECT_EQ(en.ChBSumRow->text(), QStringLiteral("Grand Total row"));
    EXPECT_EQ(en.ChBKoostas->text(), GUIText(gtKoostas));
    EXPECT_EQ(en.findChild<QLabel*>(QStringLiteral("LabWeekPerRow"))->text(), QStringLiteral("&Weeks per row"));
    EXPECT_TRUE(en.findChild<QLabel*>(QStringLiteral("LabWeekPR2"))->isHidden());
    // The cell-content choices read in English and still stand for the same kinds.
    EXPECT_EQ(en.CBCellText->currentText(), QStringLiteral("Clock times"));
    EXPECT_EQ(en.CBCellText->currentData().toInt(), int(cckKellad));
    // Looks up each English caption in the Estonian list of the earlier dialog and expects none of
    // them. A caption that had been left untranslated would be found there.
    for (int i = 0; i < en.CBCellText->count(); ++i)
        EXPECT_EQ(d24.CBCellText->findText(en.CBCellText->itemText(i)), -1) << qPrintable(en.CBCellText->itemText(i));
    saveWindowShot(&en, QStringLiteral("report-24-TabSSeaded-en"));
    en.hide();
}

TEST_F(GraafikDialog, ChoicesAreKeptPerUserAndReachTheReport)
{
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    const Ref<IBOSysReport> report = OPFService->Get<IBOSysReport>(24);
    const Ref<IBOLisatasu> kind = lisatasu(QStringLiteral("Öötasu GD"));
    const Ref<IBOLisatasu> gone = lisatasu(QStringLiteral("Kaob GD"));
    {
        TPDFReportTooajatabelA4 a4;
        TFDlgPDFRepGraafikWnd dlg;
        dlg.InitReportParameters(a4);
        TReportParamEng engine(report.get());
        whenModal<TFDlgPDFRepGraafikWnd>(qApp, [&](TFDlgPDFRepGraafikWnd* d) {
            // The placeholders are kept as typed and are filled in when the choices go to the
            // report, so the same saved name fits the next month too.
            d->CBNimetus->setEditText(QStringLiteral("Graafik {Kuu} {Aasta}"));
            // An emptied title stands for the default one: the report gets what
            // GetDefaultPealkiri() gives, while the setting keeps the empty text.
            d->EPealkiri->clear();
            d->ChBKinnitas->setChecked(false);
            d->CEKoostas->setText(QStringLiteral("Mari Maasikas"));
            d->ChBSumRow->setChecked(true);
            d->ChBEmptyWZero->setChecked(true);
            d->ChBMarkusedCol->setChecked(true);
            d->EExtraColCapt->setText(QStringLiteral("Märkused"));
            d->CBCellText->setCurrentIndex(0);
            d->CBAjaFormaat->setCurrentIndex(1);
            d->SEWeekPerRow->setValue(3);
            d->SEFSTLep->setValue(9);
            d->ChBUseNVBkColor->setChecked(true);
            d->BtnNVBackground->SetColour(0x00C0C0C0);
            // The first item offered is the day hours. Ticked, it comes out in front of the
            // report's sum columns, since they follow the order of the list and not the order of
            // ticking.
            d->CLBSummaItms->item(0)->setCheckState(Qt::Checked);
            d->SetLisatasu(1, gone);
            d->SetLisatasu(2, kind);
            // Delete clears the first kind: it is kept as 0.
            d->CETasu1->Clear();
            pressOk(d);
        });
        ASSERT_EQ(dlg.AskParamValues(engine), 1);
        EXPECT_FALSE(dlg.Tasu1);
        dlg.AssignParametersToReport(a4);
        EXPECT_EQ(a4.Nimetus, QStringLiteral("Graafik %1 %2").arg(LongMonthName(2)).arg(2024));
        EXPECT_EQ(a4.Pealkiri, dlg.GetDefaultPealkiri());
        EXPECT_FALSE(a4.Pealkiri.isEmpty());
        EXPECT_FALSE(a4.ShowKinnitas);
        EXPECT_EQ(a4.Koostas, QStringLiteral("Mari Maasikas"));
        EXPECT_EQ(a4.Aasta, 2024);
        EXPECT_EQ(a4.Kuu, 2);
        EXPECT_EQ(a4.CellContent, cckDesc);
        EXPECT_EQ(a4.TimeFormat, tsTime);
        // Read from the same object that was first handed to InitReportParameters(). The numbers
        // differ from what the dialog had started with, so they show that the assignment took
        // place.
        EXPECT_EQ(a4.WeeksPerRow, 3);
        EXPECT_EQ(a4.TLFontSize, 9);
        EXPECT_EQ(a4.WeekendColor, 0x00C0C0C0);
        EXPECT_EQ(a4.ExtraColCaption, QStringLiteral("Märkused"));
        // Only the second kind chosen: it takes the first column.
        EXPECT_EQ(a4.Tasu1.get(), kind.get());
        EXPECT_FALSE(a4.Tasu2);
        EXPECT_EQ(a4.SumColumns.front(), quint8(lsiPaevaH));
    }
    {
        // The next run starts from the kept choices; a kept kind that no longer exists gives none.
        TPDFReportTooajatabelA4 a4;
        TFDlgPDFRepGraafikWnd dlg;
        dlg.InitReportParameters(a4);
        TReportParamEng engine(report.get());
        // Deleted between the setting up of the dialog and the reading of the saved choices. The
        // settings still hold the id of this kind, and the field has to come up empty instead of
        // failing.
        exec(QStringLiteral("DELETE FROM TAB_Lisatasu WHERE UID = %1").arg(kind->GetID()));
        whenModal<TFDlgPDFRepGraafikWnd>(qApp, [&](TFDlgPDFRepGraafikWnd* d) {
            EXPECT_EQ(d->CBNimetus->currentText(), QStringLiteral("Graafik {Kuu} {Aasta}"));
            // A saved empty title is not the same as no saved title. With nothing saved the field
            // shows the organisation's name; here it stays empty, as the user left it.
            EXPECT_EQ(d->EPealkiri->text(), QString());
            EXPECT_FALSE(d->ChBKinnitas->isChecked());
            EXPECT_TRUE(d->ChBSumRow->isChecked());
            EXPECT_EQ(d->SEWeekPerRow->value(), 3);
            EXPECT_EQ(d->CBAjaFormaat->currentIndex(), 1);
            EXPECT_TRUE(d->BtnNVBackground->isEnabled());
            EXPECT_EQ(d->BtnNVBackground->Colour(), 0x00C0C0C0u);
            EXPECT_TRUE(d->CETasu1->IsEmpty());
            EXPECT_TRUE(d->CETasu2->IsEmpty());
            d->ActBtnClose()->trigger();
        });
        dlg.AskParamValues(engine);
    }
    // No object comes back for 0, the number kept for a cleared field, or for an id without a row.
    // The third call finds "gone" in spite of its name: it was the other kind that was deleted,
    // and this one was merely cleared in the dialog.
    EXPECT_FALSE(TFDlgPDFRepGraafikWnd::LoadLisatasuBO(0));
    EXPECT_FALSE(TFDlgPDFRepGraafikWnd::LoadLisatasuBO(987654));
    EXPECT_EQ(TFDlgPDFRepGraafikWnd::LoadLisatasuBO(gone->GetID())->GetID(), gone->GetID());
}

TEST_F(GraafikDialog, TheTimesheetOfAUnitRunsThroughTheLauncher)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    InstallReportDialogs();
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    QStringList opened;
    TReportRunHostWnd::OpenOnDesktop() = [&](const QString& path) {
        opened << path;
        return true;
    };
    // Without a department and a team the dialog's filter is the unit alone, which the counting
    // query below has to match with its single condition on Allyksus.
    mainWnd.department = {};
    mainWnd.team = {};
    whenModal<TFDlgPDFRepGraafikWnd>(qApp, [&](TFDlgPDFRepGraafikWnd* d) {
        d->SEAasta->setValue(DemoTestYear);
        // The month list counts from 0, so the month's number less one is the item to choose.
        d->CBKuu->setCurrentIndex(DemoTestMonth - 1);
        d->ChBSumRow->setChecked(true);
        d->CBPaper->setCurrentIndex(d->CBPaper->findText(QStringLiteral("A3")));
        d->CBPaperO->setCurrentIndex(1);
        // The month and its sums on one sheet (on A3 the last sum's turned caption takes it to a second).
        d->ChBFitPageSize->setChecked(true);
        pressOk(d);
    });
    LaunchReportBO(18, nullptr);
    ASSERT_EQ(opened.size(), 1);
    const QString file = opened[0];
    const pdftest::ToolResult check = pdftest::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    PDFTEST_SKIP_WITHOUT(check, "qpdf");
    EXPECT_EQ(check.exitCode, 0) << check.output.constData();
    const pdftest::ToolResult text = pdftest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    PDFTEST_SKIP_WITHOUT(text, "pdftotext");
    const QString printed = QString::fromUtf8(text.output);
    if (const QString folder = qEnvironmentVariable("WEX_PDF_PNG_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        pdftest::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), file,
                                                      QDir(folder).filePath(QStringLiteral("demo-report-18"))});
    }
    // The unit's contracts valid in the month, as the package's query reads them.
    const QString first = QStringLiteral("%1-%2-01").arg(DemoTestYear).arg(DemoTestMonth, 2, 10, QLatin1Char('0'));
    // A contract belongs to the month if it starts no later than the month's last day, worked out
    // as the first day plus a month less a day, and has no end or ends no earlier than the first.
    // Contracts that begin or end within the month count too.
    const int contracts = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tooleping T WHERE T.Allyksus = 1 AND "
                                                "T.Alates <= DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATE '%1')) AND "
                                                "(T.Kuni IS NULL OR T.Kuni >= DATE '%1')").arg(first)).toInt();
    ASSERT_GT(contracts, 0);
    EXPECT_TRUE(printed.contains(QStringLiteral("Kokku %1 töölepingut").arg(contracts))) << printed.toStdString();
    // Every row's three sums are the engine's month sums of one of the unit's contracts, as the month window
    // shows them (work, norm and overtime hours in the user's time format).
    Ref<TBaseBOList> lepingud = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    lepingud->Load(QStringLiteral("Allyksus = 1 AND Alates <= DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATE '%1')) AND "
                                  "(Kuni IS NULL OR Kuni >= DATE '%1')").arg(first), QString());
    const TTimeStrKind format = SysSetup->GetTooajaFormaat();
    QStringList expected;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        // The expected figures come from the schedule engine and not from the report: the three
        // sums per contract, written in the user's time format and joined as they stand side by
        // side in the printed row.
        const Ref<IKuuGraafikTooleping> s = lepingud->itemAs<IBOTooleping>(i)->GetGraafik(DemoTestYear, DemoTestMonth);
        QStringList sums;
        for (const TLepinguSummaItem sum : {lsiTooH, lsiNormH, lsiYleH})
            sums << MinsToTimeStr(int(GetLepinguKuuSumma(s.get(), sum).Vaartus), format);
        expected << sums.join(u' ');
    }
    QStringList rows;
    // Matches three figures at the end of a line, with or without a separator, such as "168:00
    // 160:00 8:00". The line is simplified first, so the column gaps in the text become single
    // blanks. Lines with "Kokku" are passed over, as they hold totals.
    static const QRegularExpression tail(QStringLiteral("(-?\\d+[:.]?\\d* -?\\d+[:.]?\\d* -?\\d+[:.]?\\d*)\\s*$"));
    for (const QString& line : printed.split(u'\n'))
        if (const auto m = tail.match(line.simplified()); m.hasMatch() && !line.contains(QStringLiteral("Kokku")))
            rows << m.captured(1);
    // The report prints its contracts in its own order and the list was loaded without one, so
    // both sides are sorted before they are compared. The comparison still notices a missing row,
    // an extra one or a wrong sum.
    expected.sort();
    rows.sort();
    EXPECT_EQ(rows, expected);
    QFile::remove(file);

    // The A4 timesheet and the information rows of the same unit and month, read back.
    for (const TBOID id : {24, 31}) {
        // The two reports use different dialog classes, so each needs its own armed step. The list
        // of opened files is cleared for each round, as the checks look at its first entry.
        opened.clear();
        if (id == 24)
            whenModal<TFDlgPDFRepGraafikWnd>(qApp, [&](TFDlgPDFRepGraafikWnd* d) {
                d->SEAasta->setValue(DemoTestYear);
                d->CBKuu->setCurrentIndex(DemoTestMonth - 1);
                d->ChBSumRow->setChecked(true);
                pressOk(d);
            });
        else
            whenModal<TFDlgPDFRepGrInforeadWnd>(qApp, [&](TFDlgPDFRepGrInforeadWnd* d) {
                d->SEAasta->setValue(DemoTestYear);
                d->CBKuu->setCurrentIndex(DemoTestMonth - 1);
                d->ChLBInforead->item(iriVahNimi)->setCheckState(Qt::Checked);
                pressOk(d);
            });
        LaunchReportBO(id, nullptr);
        ASSERT_EQ(opened.size(), 1) << id;
        const pdftest::ToolResult ok = pdftest::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), opened[0]});
        EXPECT_EQ(ok.exitCode, 0) << id << ok.output.constData();
        const pdftest::ToolResult fonts = pdftest::runTool(QStringLiteral("pdffonts"), {opened[0]});
        // The first two lines of pdffonts are its table head; each line after them is one font of
        // the file. Names have to start with Helvetica, so another typeface slipping into a report
        // is noticed.
        for (const QByteArray& line : fonts.output.split('\n').mid(2))
            if (!line.trimmed().isEmpty()) {
                EXPECT_TRUE(line.startsWith("Helvetica")) << line.constData();
            }
        if (const QString folder = qEnvironmentVariable("WEX_PDF_PNG_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            pdftest::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                                          opened[0], QDir(folder).filePath(QStringLiteral("demo-report-%1").arg(id))});
        }
        QFile::remove(opened[0]);
    }
    TReportRunHostWnd::OpenOnDesktop() = [](const QString&) { return true; };
}

}  // namespace

namespace {

TEST_F(GraafikDialog, TheInformationRowDialogKeepsItsRowsAndNeedsOne)
{
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    const Ref<IBOSysReport> report = OPFService->Get<IBOSysReport>(31);
    {
        TPDFReportGraafikInforidadena r;
        TFDlgPDFRepGrInforeadWnd dlg;
        dlg.InitReportParameters(r);
        // The rows ticked before anything was saved: start, end and work hours. The list offers
        // one item for each kind of row, and its items can be addressed by the enum value, as the
        // ticks below do.
        EXPECT_EQ(dlg.GetCheckedInforows(), (TInforead{iriAlgKell, iriLopKell, iriTooH}));
        EXPECT_EQ(dlg.ChLBInforead->count(), InforeaCount);
        EXPECT_TRUE(dlg.ChBInfoVeerg->isChecked());
        EXPECT_TRUE(dlg.ChBUseNVBkColor->isChecked());
        EXPECT_EQ(dlg.EPealkiri->text(), SysOptions->GetFirma());
        EXPECT_EQ(dlg.CBPaperO->currentData().toInt(), int(poLandscape));
        TReportParamEng engine(report.get());
        whenModal<TFDlgPDFRepGrInforeadWnd>(qApp, [&](TFDlgPDFRepGrInforeadWnd* d) {
            d->PCMain->setCurrentWidget(d->TabSSeaded);
            pumpEvents();
            saveWindowShot(d, QStringLiteral("report-31-TabSSeaded"));
            // No row ticked: OK stays disabled.
            for (int i = 0; i < d->ChLBInforead->count(); ++i)
                d->ChLBInforead->item(i)->setCheckState(Qt::Unchecked);
            // OK follows the ticks when events are processed and not within setCheckState(), so
            // each check of it comes after such a call.
            pumpEvents();
            EXPECT_FALSE(actionEnabled(d, d->ActBtnOK()));
            d->ChLBInforead->item(iriVahNimi)->setCheckState(Qt::Checked);
            d->ChLBInforead->item(iriPlaanTooH)->setCheckState(Qt::Checked);
            d->ChBInfoVeerg->setChecked(false);
            d->EPealkiri->clear();
            pumpEvents();
            EXPECT_TRUE(actionEnabled(d, d->ActBtnOK()));
            pressOk(d);
        });
        ASSERT_EQ(dlg.AskParamValues(engine), 1);
        dlg.AssignParametersToReport(r);
        // The dialog turns its ticks into the report's set of rows. The title had been emptied, so
        // the report gets the default one.
        EXPECT_EQ(r.Inforead, (TInforead{iriVahNimi, iriPlaanTooH}));
        EXPECT_FALSE(r.InfoVeerg);
        EXPECT_EQ(r.Pealkiri, dlg.GetDefaultPealkiri());
        EXPECT_EQ(r.Aasta, 2024);
    }
    // One row for one user and one report; the second run below reads the ticks from it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_REP_Usr_Params")), QStringLiteral("1"));
    {
        TPDFReportGraafikInforidadena r;
        TFDlgPDFRepGrInforeadWnd dlg;
        dlg.InitReportParameters(r);
        TReportParamEng engine(report.get());
        whenModal<TFDlgPDFRepGrInforeadWnd>(qApp, [&](TFDlgPDFRepGrInforeadWnd* d) {
            EXPECT_EQ(d->GetCheckedInforows(), (TInforead{iriVahNimi, iriPlaanTooH}));
            EXPECT_FALSE(d->ChBInfoVeerg->isChecked());
            d->ActBtnClose()->trigger();
        });
        dlg.AskParamValues(engine);
    }
    EnglishScope english;
    TFDlgPDFRepGrInforeadWnd en;
    en.show();
    en.PCMain->setCurrentWidget(en.TabSSeaded);
    pumpEvents();
    saveWindowShot(&en, QStringLiteral("report-31-TabSSeaded-en"));
    en.hide();
}

}  // namespace

namespace {

// Adds the reading back of a launched report to the dialog fixture. Its tests ask the dialogs
// first and then compare the printed figures with those the project objects give for the same
// month.
class ProjectDialogs : public ReportDialogs {
protected:
    // The PDF the launcher opened, checked and read back; empty without the tools.
    static QString readBack(const QString& file, const QString& picture)
    {
        const pdftest::ToolResult check = pdftest::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        if (check.found) {
            EXPECT_EQ(check.exitCode, 0) << check.output.constData();
        }
        const pdftest::ToolResult fonts = pdftest::runTool(QStringLiteral("pdffonts"), {file});
        // Skips the two head lines of pdffonts. The blank after the name is part of the check:
        // Helvetica-Bold or a font with a subset prefix would not pass. Without the tool there is
        // no output, and the loop has nothing to do.
        for (const QByteArray& line : fonts.output.split('\n').mid(2))
            if (!line.trimmed().isEmpty()) {
                EXPECT_TRUE(line.startsWith("Helvetica ")) << line.constData();
            }
        if (const QString folder = qEnvironmentVariable("WEX_PDF_PNG_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            pdftest::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), file,
                                                          QDir(folder).filePath(picture)});
        }
        const pdftest::ToolResult text = pdftest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        return QString::fromUtf8(text.output);
    }
};

TEST_F(ProjectDialogs, TheProjectHoursDialogStartsFromItsDefaultsKeepsItsChoicesAndFillsTheReport)
{
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    const Ref<IBOSysReport> report = OPFService->Get<IBOSysReport>(20);
    // The time format list has decimal hours first and clock time second. The index is taken from
    // the system's setting, so the test holds for either; 1 - userFormat below then picks the
    // other one, which is sure to be a change.
    const int userFormat = SysSetup->GetTooajaFormaat() == tsFloat ? 0 : 1;
    {
        TPDFToolepingProjektides r;
        TFDlgPDFRepTLThPrjWnd dlg;
        dlg.InitReportParameters(r);
        TReportParamEng engine(report.get());
        whenModal<TFDlgPDFRepTLThPrjWnd>(qApp, [&](TFDlgPDFRepTLThPrjWnd* d) {
            // No kept choices: the defaults.
            EXPECT_EQ(d->GetCheckedTLDataCols(d->CLBTootaja), (TColumnsTootaja{ctkEesnimi, ctkPerenimi, ctkKood, ctkAllyksus}));
            EXPECT_EQ(d->CBAjaFormaat->currentIndex(), userFormat);
            EXPECT_TRUE(d->ChBNoNulls->isChecked());
            EXPECT_TRUE(d->ChBPrintSubPrj->isChecked());
            for (QCheckBox* off : {d->ChBSumRow, d->ChBGrTotal, d->ChBPyhadeTunnid})
                EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();
            EXPECT_TRUE(d->SEMrgMnt->isHidden());
            EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("LabSEMrgMnt"))->isHidden());
            EXPECT_EQ(d->PCMain->tabText(d->PCMain->indexOf(d->TabSSeaded)), QStringLiteral("Seaded"));
            EXPECT_TRUE(actionEnabled(d, d->ActBtnOK()));
            for (QWidget* tab : {d->TabSFilter, d->TabSSeaded, d->TabSPaperSetup}) {
                d->PCMain->setCurrentWidget(tab);
                pumpEvents();
                saveWindowShot(d, QStringLiteral("report-20-") + tab->objectName());
            }
            d->CBAjaFormaat->setCurrentIndex(1 - userFormat);
            d->CLBTootaja->item(0)->setCheckState(d->CLBTootaja->item(0)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            // Turns each box to the opposite of its default, so that a choice that was not saved
            // or not passed on shows up as the old value. The first employee column above is
            // treated in the same way.
            for (QCheckBox* box : {d->ChBSumRow, d->ChBNoNulls, d->ChBPrintSubPrj, d->ChBGrTotal, d->ChBPyhadeTunnid})
                box->setChecked(!box->isChecked());
            d->CBKuu->setCurrentIndex(10);
            pressOk(d);
        });
        ASSERT_EQ(dlg.AskParamValues(engine), 1);
        dlg.AssignParametersToReport(r);
        EXPECT_EQ(r.Kuu, 11);
        EXPECT_EQ(r.Aasta, 2024);
        EXPECT_EQ(int(r.TimeFormat), 1 - userFormat);
        EXPECT_TRUE(r.SumRow);
        // Two of the boxes are worded the other way round from the report's fields. "No nulls" was
        // ticked and is now off, which gives EmptyCells false; "print sub-projects" is now off
        // too, which gives AinultPeaprojektid true.
        EXPECT_FALSE(r.EmptyCells);
        EXPECT_TRUE(r.AinultPeaprojektid);
        EXPECT_TRUE(r.GrandTotal);
        EXPECT_TRUE(r.PyhadeTunnid);
        EXPECT_EQ(r.TLAndmed, dlg.GetCheckedTLDataCols(dlg.CLBTootaja));
        // The month parameter of the package: the chosen month's first day.
        EXPECT_EQ(engine.GetParameterByName(QStringLiteral("kuupaev"))->Value().toDate(), QDate(2024, 11, 1));
    }
    {
        // The next run starts from the kept choices.
        TPDFToolepingProjektides r;
        TFDlgPDFRepTLThPrjWnd dlg;
        dlg.InitReportParameters(r);
        TReportParamEng engine(report.get());
        whenModal<TFDlgPDFRepTLThPrjWnd>(qApp, [&](TFDlgPDFRepTLThPrjWnd* d) {
            EXPECT_EQ(d->CBAjaFormaat->currentIndex(), 1 - userFormat);
            EXPECT_TRUE(d->ChBSumRow->isChecked());
            EXPECT_FALSE(d->ChBNoNulls->isChecked());
            EXPECT_FALSE(d->ChBPrintSubPrj->isChecked());
            EXPECT_TRUE(d->ChBGrTotal->isChecked());
            EXPECT_TRUE(d->ChBPyhadeTunnid->isChecked());
            d->ActBtnClose()->trigger();
        });
        EXPECT_EQ(dlg.AskParamValues(engine), 2);
    }
    EnglishScope english;
    TFDlgPDFRepTLThPrjWnd en;
    en.show();
    en.PCMain->setCurrentWidget(en.TabSSeaded);
    pumpEvents();
    EXPECT_EQ(en.PCMain->tabText(en.PCMain->indexOf(en.TabSSeaded)), QStringLiteral("Setup"));
    EXPECT_EQ(en.ChBPrintSubPrj->text(), QStringLiteral("Print sub-projects as well"));
    saveWindowShot(&en, QStringLiteral("report-20-TabSSeaded-en"));
    en.hide();
}

TEST_F(ProjectDialogs, TheProjectSumsDialogStartsItsOrderAndMainProjectsAnewEachTime)
{
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    const Ref<IBOSysReport> report = OPFService->Get<IBOSysReport>(39);
    // Both rounds have the same expectations at the start, although the first changes the order,
    // the main-projects box and the month and confirms them. The second round passing shows that
    // these are not taken from saved choices. The table is cleared once, before the loop, so that
    // the second round could find them.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        TPDFProjektideSummad r;
        TFDlgPDFRepPrjSumWnd dlg;
        dlg.InitReportParameters(r);
        TReportParamEng engine(report.get());
        whenModal<TFDlgPDFRepPrjSumWnd>(qApp, [&](TFDlgPDFRepPrjSumWnd* d) {
            // The package's order list at its default item, the main projects only, the main window's month.
            EXPECT_EQ(d->CBOrderBy->count(), 3);
            EXPECT_EQ(d->CBOrderBy->currentIndex(), 0);
            EXPECT_EQ(d->CBOrderBy->itemText(1), QStringLiteral("Algus, nimi"));
            EXPECT_TRUE(d->ChBAinultRootPrj->isChecked());
            EXPECT_EQ(d->GetKuu(), 2);
            EXPECT_EQ(d->GetAasta(), 2024);
            EXPECT_TRUE(actionEnabled(d, d->ActBtnOK()));
            if (run == 0) {
                pumpEvents();
                saveWindowShot(d, QStringLiteral("report-39-TabSFilter"));
            }
            d->CBOrderBy->setCurrentIndex(1);
            d->ChBAinultRootPrj->setChecked(false);
            d->CBAjaFormaat->setCurrentIndex(0);
            d->CBKuu->setCurrentIndex(0);
            pressOk(d);
        });
        ASSERT_EQ(dlg.AskParamValues(engine), 1);
        dlg.AssignParametersToReport(r);
        EXPECT_FALSE(r.AinultPeaprojektid);
        EXPECT_EQ(r.AjaFormaat, tsFloat);
        EXPECT_EQ(r.Kuu, 1);
        // The value behind the caption "Algus, nimi" is a piece of SQL that names the sort
        // columns; the caption is what the user sees.
        EXPECT_EQ(engine.GetParameterByName(QStringLiteral("Jarjestus"))->ValueAsString(), QStringLiteral("P.Alates, P.Nimi"));
        EXPECT_EQ(engine.GetParameterByName(QStringLiteral("kuupaev"))->Value().toDate(), QDate(2024, 1, 1));
    }
    EnglishScope english;
    TFDlgPDFRepPrjSumWnd en;
    en.show();
    pumpEvents();
    EXPECT_EQ(en.ChBAinultRootPrj->text(), QStringLiteral("Print main projects only"));
    saveWindowShot(&en, QStringLiteral("report-39-TabSFilter-en"));
    en.hide();
}

TEST_F(ProjectDialogs, BothProjectReportsOfTheDemoMonthRunThroughTheLauncherAndAgreeWithTheProjectsMonths)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    InstallReportDialogs();
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    QStringList opened;
    TReportRunHostWnd::OpenOnDesktop() = [&](const QString& path) {
        opened << path;
        return true;
    };
    // With no unit, department or team the reports cover the whole organisation, as the figures
    // gathered from the projects do.
    mainWnd.unit = {};
    mainWnd.department = {};
    mainWnd.team = {};
    // Every project's own minutes of the month, reached through the project.
    Ref<TBaseBOList> projektid = makeRef<TBaseBOList>(IBOProjekt::iid(), true);
    projektid->Load(QString(), QString());
    // "oma" holds a project's own day, evening and night minutes, "puu" those with its
    // sub-projects. They are kept apart because an hour of a sub-project appears again in each
    // project above it: totals have to be added up from "oma", or hours would be counted more than
    // once.
    std::map<QString, std::array<qint32, 3>> oma, puu;
    for (int i = 0; i < projektid->GetCount(); ++i) {
        const Ref<IBOProjekt> p = projektid->itemAs<IBOProjekt>(i);
        for (const bool alam : {false, true}) {
            const Ref<IPOOSummadByFilter> s = p->GetTootunnid(DemoTestYear, DemoTestMonth, alam);
            (alam ? puu : oma)[p->GetName()] = {s->GetPaeva(), s->GetOhtu(), s->GetOised()};
        }
    }
    const auto time = [](qint32 m) { return MinsToTimeStr(m, tsTime); };
    qint32 kokku = 0;
    for (const auto& [name, s] : oma)
        kokku += s[0] + s[1] + s[2];
    // Stops the test if the demo month has no project hours, since reports full of zeros would
    // pass the comparisons below.
    ASSERT_GT(kokku, 0) << "the demo month has project hours";

    // Report 20 with the closing block over all the month's contracts.
    whenModal<TFDlgPDFRepTLThPrjWnd>(qApp, [&](TFDlgPDFRepTLThPrjWnd* d) {
        d->SEAasta->setValue(DemoTestYear);
        d->CBKuu->setCurrentIndex(DemoTestMonth - 1);
        d->CBAjaFormaat->setCurrentIndex(1);
        d->ChBGrTotal->setChecked(true);
        d->ChBSumRow->setChecked(true);
        d->ChBNoNulls->setChecked(false);
        pressOk(d);
    });
    LaunchReportBO(20, nullptr);
    ASSERT_EQ(opened.size(), 1);
    QString printed = readBack(opened[0], QStringLiteral("demo-report-20"));
    QFile::remove(opened[0]);
    if (printed.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList lines = printed.split(u'\n');
    // The closing block is found by its heading; the search runs from the end, as the pages before
    // it list the contracts. The rows are read from the line after it.
    const qsizetype closing = lines.lastIndexOf(QRegularExpression(QStringLiteral("^\\s*Projektide summad")));
    ASSERT_GE(closing, 0);
    // A name followed by four clock times, for example "Ladu 10:00 2:30 0:00 12:30": day, evening,
    // night and their total. Lines of another shape, such as page headings, are passed over.
    static const QRegularExpression figures(QStringLiteral("^(.*\\S)\\s+(\\d+:\\d\\d) (\\d+:\\d\\d) (\\d+:\\d\\d) (\\d+:\\d\\d)$"));
    int rows = 0;
    std::array<qint32, 4> sum{};
    bool totalsSeen = false;
    for (qsizetype i = closing + 1; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = figures.match(lines[i].simplified());
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(1);
        // The total row ends the block. It is compared with what the rows so far have added up to,
        // and its last figure with the minutes of the projects themselves. The flag is checked
        // after the loop, because a missing total row would otherwise go unnoticed.
        if (name == QStringLiteral("Kõikides projektides kokku")) {
            // The total row is the sum of the project rows.
            EXPECT_EQ(m.captured(2) + u' ' + m.captured(3) + u' ' + m.captured(4) + u' ' + m.captured(5),
                      time(sum[0]) + u' ' + time(sum[1]) + u' ' + time(sum[2]) + u' ' + time(sum[3]));
            EXPECT_EQ(sum[3], kokku);
            totalsSeen = true;
            break;
        }
        ASSERT_TRUE(oma.count(name)) << name.toStdString();
        const std::array<qint32, 3>& s = oma[name];
        EXPECT_EQ(m.captured(2) + u' ' + m.captured(3) + u' ' + m.captured(4) + u' ' + m.captured(5),
                  time(s[0]) + u' ' + time(s[1]) + u' ' + time(s[2]) + u' ' + time(s[0] + s[1] + s[2])) << name.toStdString();
        for (size_t k = 0; k < 3; ++k)
            sum[k] += s[k];
        sum[3] += s[0] + s[1] + s[2];
        ++rows;
    }
    EXPECT_TRUE(totalsSeen);
    EXPECT_GT(rows, 0);

    // Report 39 of the same month: each main project with its sub-projects, as the project's own month gives it.
    opened.clear();
    whenModal<TFDlgPDFRepPrjSumWnd>(qApp, [&](TFDlgPDFRepPrjSumWnd* d) {
        d->SEAasta->setValue(DemoTestYear);
        d->CBKuu->setCurrentIndex(DemoTestMonth - 1);
        d->CBAjaFormaat->setCurrentIndex(1);
        pressOk(d);
    });
    LaunchReportBO(39, nullptr);
    ASSERT_EQ(opened.size(), 1);
    printed = readBack(opened[0], QStringLiteral("demo-report-39"));
    QFile::remove(opened[0]);
    EXPECT_TRUE(printed.contains(QStringLiteral("Projektide töötunnid %1 %2").arg(DemoTestYear).arg(LongMonthName(DemoTestMonth))));
    int shown = 0;
    for (int i = 0; i < projektid->GetCount(); ++i) {
        const Ref<IBOProjekt> p = projektid->itemAs<IBOProjekt>(i);
        const QString kirjeldus = TPDFProjektideSummad::Kirjeldus(p.get());
        QString line;
        // Takes the last line of the text in which the project's description appears. The
        // description comes from the report's own function, so it matches what the row prints.
        for (const QString& l : printed.split(u'\n'))
            if (l.contains(kirjeldus))
                line = l.simplified();
        if (p->GetProjekt()) {
            // Sub-projects are inside their parent's row.
            EXPECT_TRUE(line.isEmpty()) << line.toStdString();
            continue;
        }
        // The row of a main project includes its sub-projects, so the figure comes from "puu". A
        // project without minutes in the month is not looked for.
        const std::array<qint32, 3>& s = puu[p->GetName()];
        if (s[0] + s[1] + s[2] == 0)
            continue;
        ++shown;
        EXPECT_TRUE(line.endsWith(u' ' + time(s[0] + s[1] + s[2]))) << line.toStdString();
    }
    EXPECT_GT(shown, 0);
    // The totals on two staggered lines: day and night, then evening and the overall total.
    std::array<qint32, 3> summad{};
    for (const auto& [name, s] : oma)
        for (size_t k = 0; k < 3; ++k)
            summad[k] += s[k];
    // A zero total is printed as nothing, so it is also left out of the expected line; trimming
    // removes the blank that would remain beside it.
    const auto shownTime = [&](qint32 m) { return m == 0 ? QString() : time(m); };
    const QStringList all = printed.split(u'\n');
    // Finds the second totals line as the last one that ends with the overall total. The line
    // before it has to exist, hence the check for more than 0. The elements of "summad" are day,
    // evening and night, so the first line holds 0 and 2 and the second holds 1 and the total.
    const qsizetype second = all.lastIndexOf(QRegularExpression(QStringLiteral(".*\\s%1\\s*").arg(time(kokku))));
    ASSERT_GT(second, 0);
    EXPECT_EQ(all[second].simplified(), (shownTime(summad[1]) + u' ' + time(kokku)).trimmed());
    EXPECT_EQ(all[second - 1].simplified(), (shownTime(summad[0]) + u' ' + shownTime(summad[2])).trimmed());
    TReportRunHostWnd::OpenOnDesktop() = [](const QString&) { return true; };
}

}  // namespace

namespace {

// The sum reports' dialogs and their runs through the launcher on the demo.
class SumDialogs : public ReportDialogs {
protected:
    // The sums a check list offers, in its order.
    static std::vector<TLepinguSummaItem> offered(const QListWidget* list)
    {
        std::vector<TLepinguSummaItem> sums;
        // Reads the kind stored with each item and not its caption, so the expected lists can be
        // written as enum values and hold in both languages.
        for (int i = 0; i < list->count(); ++i)
            sums.push_back(TLepinguSummaItem(list->item(i)->data(Qt::UserRole).toInt()));
        return sums;
    }
    static void shot(QWidget* d, QTabWidget* tabs, const QString& name)
    {
        d->show();
        // Goes through the tabs by index and passes over those the dialog has hidden, so the
        // pictures show what a user of that report can reach.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i)) {
                tabs->setCurrentIndex(i);
                pumpEvents();
                saveWindowShot(d, name + u'-' + tabs->widget(i)->objectName());
            }
        d->hide();
    }
    // The report the launcher opened, read back: qpdf's check and the layout text.
    static QString readBack(const QString& file, const QString& picture)
    {
        const pdftest::ToolResult check = pdftest::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        EXPECT_EQ(check.exitCode, 0) << check.output.constData();
        const pdftest::ToolResult fonts = pdftest::runTool(QStringLiteral("pdffonts"), {file});
        for (const QByteArray& line : fonts.output.split('\n').mid(2))
            if (!line.trimmed().isEmpty()) {
                EXPECT_TRUE(line.startsWith("Helvetica ")) << line.constData();
            }
        if (const QString folder = qEnvironmentVariable("WEX_PDF_PNG_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            pdftest::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), file,
                                                          QDir(folder).filePath(picture)});
        }
        return QString::fromUtf8(pdftest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}).output);
    }
    // The last figure of each printed row (a line with a name), and the lines of figures alone (the totals).
    static QStringList rowFigures(const QString& text)
    {
        // A row is a line whose first word contains a letter and which ends in a figure: "Ladu
        // 168:00" gives 168:00. A line of figures alone does not match, and one with "Kokku" is
        // left out even though it looks like a row. The result is sorted, so the list compared
        // with it has to be sorted as well.
        static const QRegularExpression row(QStringLiteral("^\\S*\\p{L}.*\\s(-?\\d+[:.,]\\d+|\\d+)$"));
        QStringList figures;
        for (const QString& line : text.split(u'\n'))
            if (const auto m = row.match(line.simplified()); m.hasMatch() && !line.contains(QStringLiteral("Kokku")))
                figures << m.captured(1);
        figures.sort();
        return figures;
    }
    // The figures of the lines that are not rows: the totals and the totals label's line.
    static QStringList totalFigures(const QString& text)
    {
        static const QRegularExpression row(QStringLiteral("^\\S*\\p{L}.*\\s(-?\\d+[:.,]\\d+|\\d+)$"));
        static const QRegularExpression figure(QStringLiteral("^-?\\d+([:.,]\\d+)?$"));
        QStringList figures;
        // The counterpart of rowFigures(), with the same pattern for a row and the opposite
        // choice. Such a line is cut at the blanks, and the words that are whole figures are kept,
        // in the order printed; the callers ask whether a total is among them.
        for (const QString& line : text.split(u'\n'))
            if (!row.match(line.simplified()).hasMatch() || line.contains(QStringLiteral("Kokku")))
                for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
                    if (figure.match(word).hasMatch())
                        figures << word;
        return figures;
    }
};

// Every report laid out over the whole demo month (its contracts, units and projects): no text runs over a
// frame line or into another text, totals of the long lists included.
TEST_F(SumDialogs, NoFigureOfTheDemoMonthRunsOverItsNeighbour)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    const QString first = QStringLiteral("%1-%2-01").arg(DemoTestYear).arg(DemoTestMonth, 2, 10, QLatin1Char('0'));
    // Takes the type to load and the condition, and returns the result as the general list the
    // reports work with. An empty condition would bring the whole table.
    const auto listOf = [](const QUuid& type, const QString& filter) {
        Ref<TBaseBOList> l = makeRef<TBaseBOList>(type, true);
        l->Load(filter, QString());
        return Ref<IBOList>(static_cast<IEditableBOList*>(l.get()));
    };
    const Ref<IBOList> lepingud = listOf(IBOTooleping::iid(),
                                         QStringLiteral("Alates <= DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATE '%1')) AND "
                                                        "(Kuni IS NULL OR Kuni >= DATE '%1')").arg(first));
    // A short list would fit a single page for many reports and say little about page breaks and
    // totals.
    ASSERT_GT(lepingud->GetCount(), 20);
    const DemoMonthReports m{DemoTestYear, DemoTestMonth, lepingud};
    // The extra-pay kind paid most often in the month, the contract with the name of most marks.
    const Ref<IBOLisatasu> tasu1 = OPFService->Get<IBOLisatasu>(
        scalar(QStringLiteral("SELECT FIRST 1 Lisatasu FROM TAB_GrLisatasu WHERE Kuupaev >= DATE '%1' GROUP BY Lisatasu "
                              "ORDER BY COUNT(*) DESC").arg(first)).toInt());
    ASSERT_TRUE(tasu1);
    Ref<IBOTooleping> markidega;
    qsizetype widest = -1;
    for (int i = 0; i < lepingud->GetCount(); ++i)
        if (const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i)) {
            const QString nimi = l->GetTooline()->GetPerenimi();
            const qsizetype marks = std::count_if(nimi.begin(), nimi.end(), [](QChar c) { return c.unicode() > 127; });
            // A mark weighs as much as a hundred plain letters, so the length decides only between
            // names with equally many marks: a name of 7 letters with one mark scores 107 and goes
            // before a plain one of 20 letters with 20. Starting from -1 lets the first contract
            // in whatever its name is.
            if (marks * 100 + nimi.size() > widest) {
                widest = marks * 100 + nimi.size();
                markidega = l;
            }
        }
    ASSERT_TRUE(markidega);
    // The paper given matters only together with the extra pay; without it the report keeps the
    // paper it was built with. The case at the end of the test uses this to ask for the same
    // layout on A4.
    const auto a4 = [&](qint32 weeks, bool tasud, TPDFPaperSize paper = psA3) {
        auto r = m.TooajatabelA4(weeks, {lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiNormH, lsiYleH, lsiPuhkusP});
        if (tasud) {
            // Three weeks side by side fill an A3 sheet; the extra column takes what is left.
            r->PaperSize = paper;
            DemoMonthReports::WithExtraPay(*r, tasu1);
        }
        return std::unique_ptr<TBasePDFReport>(std::move(r));
    };
    const TSumColumnsArray kuuSummad{lsiTooH, lsiNormH, lsiYleH, lsiQYleH, lsiYHPSaldoEOM};
    struct Run {
        const char* what;
        // A function and not a finished report, so each report is built right before it is laid
        // out and let go after its check.
        std::function<std::unique_ptr<TBasePDFReport>()> make;
        pdflayout::Accepted accepted = {};
        double clearance = 0;  // what a figure keeps from the lines at its sides, where the report promises it
    };
    const std::vector<Run> runs{
        {"19, the test page", [] { return std::unique_ptr<TBasePDFReport>(std::make_unique<TPDFTestPage>()); }},
        {"24 a week a line", [&] { return a4(1, false); }},
        {"24 three weeks a line on A3 with an extra pay and the extra column", [&] { return a4(3, true); }},
        {"29 over the year's months", [&] { return m.KuudeTabelid(markidega, 0, kuuSummad); }},
        {"29 with a column per day", [&] { return m.KuudeTabelid(markidega, 1, kuuSummad); }},
        {"30 on the 10th", [&] { return m.PaevaGraafik({lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH}); }, pdflayout::hourLineUnderABar},
        {"31 with its information rows",
         [&] { return m.Inforead(TInforead{iriVahNimi, iriAlgLopKell, iriTooH, iriAllyksus, iriLisatasuSum}, {lsiTooH, lsiNormH, lsiYleH}); }},
        {"33 with every sum", [&] { return m.TunnidYksustes({lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH, lsiLisatasuSum}); }},
        {"34 with every sum and line", [&] { return m.Analyytika({lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH}); }},
        {"39 of every project with its sub-projects", [&] { return m.ProjektideSummad(false); }},
        {"20 with every block", [&] { return m.Projektides(); }, {}, 1.5},
        {"28 with the hours of every part", [&] { return m.TasuliigiTunnid(TTasuTundideItems{thiKokku, thiPaeva, thiOhtu, thiOo}, true); }},
        {"28 with the total only", [&] { return m.TasuliigiTunnid(TTasuTundideItems{thiKokku}, false); }},
        {"32 of the first unit", [&] { return m.YksuseTunnid({lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH}); }},
        {"37 over the month", [&] {
             auto r = m.PerioodiSummad({lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiTooP, lsiHaigeP, lsiPuhkusP, lsiLahetP});
             r->TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi};
             return std::unique_ptr<TBasePDFReport>(std::move(r));
         }},
        {"38 of units and departments", [&] { return m.Struktuur({lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH, lsiTooP, lsiHaigeP}); }},
    };
    for (const Run& run : runs) {
        std::unique_ptr<TBasePDFReport> r = run.make();
        QTemporaryDir dir;
        r->SaveToFile(dir.filePath(QStringLiteral("r.pdf")));
        // A report without pages has no overlaps either, so an empty result would pass unnoticed
        // without this check.
        ASSERT_GT(r->Pages().GetCount(), 0) << run.what;
        const QStringList found = pdflayout::overlaps(*r, 0.05, run.accepted, run.clearance);
        EXPECT_TRUE(found.isEmpty()) << run.what << ":\n" << found.mid(0, 20).join(u'\n').toStdString();
    }
    // Three weeks a line with the extra pay are wider than an A4 sheet: the run says so instead of running
    // the sums off the paper.
    QTemporaryDir dir;
    // The same choices that fit on A3 above. The width is found out while the file is written, so
    // the error comes from SaveToFile().
    EXPECT_TRUE(messageOf<EAppError>([&] { a4(3, true, psA4)->SaveToFile(dir.filePath(QStringLiteral("r.pdf"))); })
                    .contains(QStringLiteral("ei mahu lehele")));
}

// The timesheet of the demo month laid out in each form a planner prints it in: one line and two lines a
// contract, a month too wide for the paper that continues on a second sheet, and lists of up to 1,000 contracts
// whose grand totals are the widest figures of their columns and whose last rows end anywhere on the page. No
// text runs over a frame line or into another text, and every text stays inside the paper's printable area.
TEST_F(SumDialogs, NoFigureOfTheDemoTimesheetRunsOverItsNeighbour)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    const QString first = QStringLiteral("%1-%2-01").arg(DemoTestYear).arg(DemoTestMonth, 2, 10, QLatin1Char('0'));
    Ref<TBaseBOList> loaded = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    loaded->Load(QStringLiteral("Alates <= DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATE '%1')) AND "
                                "(Kuni IS NULL OR Kuni >= DATE '%1')").arg(first), QString());
    ASSERT_GT(loaded->GetCount(), 20);
    // The month's contracts over and over, to the length asked for (0: the month's list).
    const auto lepingud = [&](int count) {
        if (count == 0)
            return Ref<IBOList>(static_cast<IEditableBOList*>(loaded.get()));
        Ref<TBaseBOList> many = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
        // Starts again from the first contract when the list is used up, so a long list is made of
        // real contracts. The objects are the same ones added repeatedly, not copies; their hours
        // count again with each row, which is what makes the grand totals wide.
        for (int i = 0; i < count; ++i)
            many->Add(loaded->GetItem(i % loaded->GetCount()).get());
        return Ref<IBOList>(static_cast<IEditableBOList*>(many.get()));
    };
    // One way to print the timesheet. A count of 0 stands for the month's own list. The last three
    // fields have defaults, which the first six cases use; the page-end cases set them.
    struct Case {
        QString what;
        bool twoLines;
        TPDFPaperOrientation orientation;
        int contracts;
        bool signatures = true;
        qint32 npBottom = 5;
        qint32 npTop = 5;
    };
    // Builds the report and lays it out without writing a file; the checks work on the pages in
    // memory. The sums and columns are the same in each case, so the cases differ only in the
    // fields of Case.
    const auto layOut = [&](const Case& c) {
        auto r = std::make_unique<TPDFReportTooajatabel>();
        r->Aasta = DemoTestYear;
        r->Kuu = DemoTestMonth;
        r->TimeFormat = tsTime;
        r->PaperSize = psA4;
        r->Orientation = c.orientation;
        r->Nimetus = QStringLiteral("Tööajakava");
        r->FiltriKirjeldus = QStringLiteral("Kõik töölepingud");
        r->TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi, ctkKood, ctkLepNr, ctkKoormus};
        r->SumColumns = {lsiTooH, lsiNormH, lsiYleH, lsiPaevaH, lsiOhtuH, lsiOoH, lsiPyhaH};
        r->SumRow = true;
        r->ShowKoostas = r->ShowKinnitas = c.signatures;
        r->SetTLAndmedKahelReal(c.twoLines);
        r->SetNonPrintableMargins(5, c.npTop, 5, c.npBottom);
        r->Toolepingud = lepingud(c.contracts);
        EXPECT_TRUE(r->LayOut()) << c.what.toStdString();
        return r;
    };
    std::vector<Case> cases{{QStringLiteral("one line, A4 landscape"), false, poLandscape, 0},
                            {QStringLiteral("two lines, A4 landscape"), true, poLandscape, 0},
                            {QStringLiteral("one line, A4 portrait: the month continues on a second sheet"), false, poPortrait, 0},
                            {QStringLiteral("two lines, A4 portrait"), true, poPortrait, 0},
                            {QStringLiteral("1,000 contracts, A4 portrait, the grand totals"), false, poPortrait, 1000},
                            {QStringLiteral("1,000 contracts on two lines, A4 landscape"), true, poLandscape, 1000}};
    // Without signatures the totals are the last lines. The second page's last row one row above the bottom,
    // over bottom margins that leave the room under it at each height between one and two lines (the top
    // margin counts at the bottom of a page too: none).
    for (qint32 npBottom = 0; npBottom <= 4; ++npBottom) {
        const Case probe{QStringLiteral("probe"), false, poPortrait, 400, false, npBottom, 0};
        // A first layout of 400 contracts tells how many rows fit a page with this margin. At
        // least three pages are needed in the grid, so that the second is a full one and not the
        // rest of the list. With 30 rows on the first page and 35 on the second, the case added
        // takes 30 + 35 - 1 = 64 contracts and stops one row short of the bottom.
        const TRBPage grid = layOut(probe)->PageGrid();
        ASSERT_GE(grid[0].size(), 3u);
        cases.push_back({QStringLiteral("second page one row short of full, no signatures, bottom margin %1 mm").arg(npBottom), false,
                         poPortrait, grid[0][0].RowCount + grid[0][1].RowCount - 1, false, npBottom, 0});
    }
    for (const Case& c : cases) {
        const std::unique_ptr<TPDFReportTooajatabel> r = layOut(c);
        // The cases are about what happens at the ends of pages and sheets, so one that fits on a
        // single page would not test what it is there for.
        ASSERT_GT(r->Pages().GetCount(), 1) << c.what.toStdString();
        const QStringList found = pdflayout::overlaps(*r);
        EXPECT_TRUE(found.isEmpty()) << c.what.toStdString() << ":\n" << found.mid(0, 20).join(u'\n').toStdString();
        // The overlap check compares texts with lines and with each other, so a text that left the
        // printable area without touching anything would pass it. This second check covers that.
        const QStringList outside = pdflayout::outsideCropBox(*r);
        EXPECT_TRUE(outside.isEmpty()) << c.what.toStdString() << ":\n" << outside.mid(0, 20).join(u'\n').toStdString();
    }
}

// The timesheet reads each contract's month in one pass: every cell of the demo month (night shifts into the
// next day and out of the last month, holidays, absences, contracts that begin or end in the month) reads as
// it does asked for day by day, in every kind of cell text.
TEST_F(SumDialogs, TheMonthInOnePassGivesTheCellsOfTheDayByDayReading)
{
    const QString first = QStringLiteral("%1-%2-01").arg(DemoTestYear).arg(DemoTestMonth, 2, 10, QLatin1Char('0'));
    Ref<TBaseBOList> lepingud = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    lepingud->Load(QStringLiteral("Alates <= DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATE '%1')) AND "
                                  "(Kuni IS NULL OR Kuni >= DATE '%1')").arg(first), QString());
    ASSERT_GT(lepingud->GetCount(), 20);
    // Writes a cell as its items' texts with their flags, "text/flags", so the comparison also
    // covers what the text alone does not show, such as a shift's part on a neighbouring day.
    const auto texts = [](std::span<const TCellContentItem> cell) {
        QStringList t;
        for (const TCellContentItem& item : cell)
            t << item.Text + u'/' + QString::number(item.Flags);
        return t.join(u' ');
    };
    int cellsWithText = 0, tails = 0, invalid = 0;
    for (const TCellTextKind kind : {cckKellad, cckTahis, cckLiik, cckPaevH, cckVahH, cckCount, cckDesc, cckLisatasu}) {
        TPDFReportTooajatabel r;
        r.Aasta = DemoTestYear;
        r.Kuu = DemoTestMonth;
        r.TimeFormat = tsTime;
        r.CellContent = kind;
        r.Toolepingud = Ref<IBOList>(static_cast<IEditableBOList*>(lepingud.get()));
        // Loads the month's data for the contracts given, so the list, the year, the month and the
        // cell kind have to be set before it. Both readings below use the same report object.
        r.LaeKuuAndmed();
        for (int i = 0; i < lepingud->GetCount(); ++i) {
            const Ref<IBOTooleping> leping = lepingud->itemAs<IBOTooleping>(i);
            // The whole month of the contract in one call; the loop then asks for the same days
            // one at a time and compares the two. The number of days has to agree first, or the
            // loop would read past the month.
            TMonthCells kuu = r.CreateTLGrMonthContent(leping.get());
            ASSERT_EQ(kuu.days(), r.GetDays());
            for (int paev = 1; paev <= r.GetDays(); ++paev) {
                const TCellContent cell = r.CreateTLGrDayContent(leping.get(), paev);
                EXPECT_EQ(texts(kuu.day(paev)), texts(cell))
                    << "cell kind " << int(kind) << ", " << leping->Description().toStdString() << ", day " << paev;
                // The three counters only record what was met on the way. The condition counts as
                // 1 or 0, so empty cells add nothing.
                cellsWithText += !cell.empty() && !cell.front().Text.isEmpty();
                for (const TCellContentItem& item : cell) {
                    tails += (item.Flags & (TCellContentItem::EelmiselPaeval | TCellContentItem::JargmiselePaevale)) != 0;
                    invalid += (item.Flags & TCellContentItem::EiKehti) != 0;
                }
            }
        }
    }
    // The demo month has what the pass must get right.
    EXPECT_GT(cellsWithText, 100);
    EXPECT_GT(tails, 0);
    EXPECT_GT(invalid, 0);
}

TEST_F(SumDialogs, EachDialogOffersOnlyItsReportsSumsAndEnablesOKByItsRule)
{
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    {
        TPDFAllyksuseTootunnidReport r;
        r.Info().Title = QStringLiteral("Allüksuse töötunnid");
        TFDlgPDFRepYksuseTooHWnd d;
        d.InitReportParameters(r);
        EXPECT_EQ(offered(d.CLBSummaItms), (std::vector<TLepinguSummaItem>{lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH, lsiLisatasuSum}));
        EXPECT_EQ(d.CEAllyksus->Object().get(), static_cast<IBOBase*>(mainWnd.unit.get()));
        EXPECT_EQ(d.CBKuu->currentIndex(), 1);
        EXPECT_EQ(d.SEAasta->value(), 2024);
        // No unit, or no choice of its contracts, and OK stays off.
        d.CBTryki->addItems({QStringLiteral("Kõik")});
        d.CBTryki->setCurrentIndex(0);
        // The rule is called directly, as the dialog is not shown here and no event loop would
        // call it.
        d.ActBtnOKUpdate(d.ActBtnOK());
        EXPECT_TRUE(d.ActBtnOK()->isEnabled());
        d.CBTryki->setCurrentIndex(-1);
        d.ActBtnOKUpdate(d.ActBtnOK());
        EXPECT_FALSE(d.ActBtnOK()->isEnabled());
        d.CBTryki->setCurrentIndex(0);
        d.SetAllyksus({});
        d.ActBtnOKUpdate(d.ActBtnOK());
        EXPECT_FALSE(d.ActBtnOK()->isEnabled());
        d.SetAllyksus(mainWnd.unit);
        shot(&d, d.PCMain, QStringLiteral("report-32"));
    }
    {
        TPDFPerioodiSummadReport r;
        TFDlgPDFRepPerSummadWnd d;
        d.InitReportParameters(r);
        EXPECT_EQ(offered(d.CLBSummaItms), (std::vector<TLepinguSummaItem>{lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiTooP, lsiHaigeP,
                                                                           lsiPuhkusP, lsiLahetP, lsiVabastusP}));
        EXPECT_EQ(toQDate(d.DEKuupaev->Date()), QDate(2024, 2, 1));
        EXPECT_EQ(toQDate(d.DEKuni->Date()), QDate(2024, 2, 29));
        struct Case {
            QDate alates, kuni;
            bool ok;
        };
        // An end before the start is refused, one day by itself is a valid range, and a range over
        // the turn of the year is accepted, so the dates are compared as whole dates and not by
        // month.
        for (const Case& c : {Case{QDate(2024, 2, 1), QDate(2024, 1, 31), false}, Case{QDate(2024, 2, 1), QDate(2024, 2, 1), true},
                              Case{QDate(2023, 12, 1), QDate(2024, 1, 31), true}}) {
            d.DEKuupaev->SetDate(fromQDate(c.alates));
            d.DEKuni->SetDate(fromQDate(c.kuni));
            d.ActBtnOKUpdate(d.ActBtnOK());
            EXPECT_EQ(d.ActBtnOK()->isEnabled(), c.ok) << c.alates.toString().toStdString() << " .. " << c.kuni.toString().toStdString();
        }
        shot(&d, d.PCMain, QStringLiteral("report-37"));
    }
    {
        TPDFStruktuuriKoondReport r;
        TFDlgPDFRepStructKoondWnd d;
        d.InitReportParameters(r);
        // The three dialogs offer different sums, each those its report can print. This list has
        // the public holiday hours, which the period's list lacks, and does without the last kind
        // of day that one offers.
        EXPECT_EQ(offered(d.ChLBSummad), (std::vector<TLepinguSummaItem>{lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH, lsiTooP,
                                                                         lsiHaigeP, lsiPuhkusP, lsiLahetP}));
        d.ActBtnOKUpdate(d.ActBtnOK());
        EXPECT_TRUE(d.ActBtnOK()->isEnabled());
        shot(&d, d.PCMain, QStringLiteral("report-38"));
    }
    EnglishScope english;
    // Under the English switch every label of the three dialogs is English (read without the mnemonics, which
    // the dialog keeps unique).
    const auto label = [](QWidget* d, const char* name) {
        // A label that cannot be found gives an empty text, which fails the comparison with the
        // expected captions and lets the test go on to the others.
        const QLabel* l = d->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? QString(l->text()).remove(u'&') : QString();
    };
    TFDlgPDFRepYksuseTooHWnd en32;
    shot(&en32, en32.PCMain, QStringLiteral("report-32-en"));
    EXPECT_EQ(QStringList({label(&en32, "LabCBKuu"), label(&en32, "LabSEAasta"), label(&en32, "LabCBTryki"), label(&en32, "LabCLBTootaja"),
                           label(&en32, "LabCLBSummaItms"), label(&en32, "LabCBAjaFormaat")}),
              QStringList({QStringLiteral("Month"), QStringLiteral("Year"), QStringLiteral("Print"), QStringLiteral("Contract"),
                           QStringLiteral("Sums"), QStringLiteral("Time format")}));
    TFDlgPDFRepPerSummadWnd en37;
    shot(&en37, en37.PCMain, QStringLiteral("report-37-en"));
    EXPECT_EQ(en37.PCMain->tabText(1), QStringLiteral("Setup"));
    EXPECT_EQ(label(&en37, "LabCLBTootaja"), QStringLiteral("Employee"));
    TFDlgPDFRepStructKoondWnd en38;
    shot(&en38, en38.PCMain, QStringLiteral("report-38-en"));
    EXPECT_EQ(QStringList({label(&en38, "LabCBStruct"), label(&en38, "LabChLBSummad"), label(&en38, "LabCBAjaFormaat")}),
              QStringList({QStringLiteral("Structure"), QStringLiteral("Sums"), QStringLiteral("Time format")}));
}

TEST_F(SumDialogs, TheUnitsHoursDialogKeepsItsChoicesAndFillsItsListParameters)
{
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    const Ref<IBOSysReport> report = OPFService->Get<IBOSysReport>(32);
    {
        TPDFAllyksuseTootunnidReport r;
        TFDlgPDFRepYksuseTooHWnd dlg;
        dlg.InitReportParameters(r);
        TReportParamEng engine(report.get());
        whenModal<TFDlgPDFRepYksuseTooHWnd>(qApp, [&](TFDlgPDFRepYksuseTooHWnd* d) {
            // No saved choices: only the work hours ticked, the first and last names, the first list items.
            EXPECT_EQ(d->GetCheckedSumCols(d->CLBSummaItms), (std::vector<TLepinguSummaItem>{lsiTooH}));
            EXPECT_EQ(d->GetCheckedTLDataCols(d->CLBTootaja), (TColumnsTootaja{ctkEesnimi, ctkPerenimi}));
            EXPECT_EQ(d->CBTryki->count(), 2);
            EXPECT_EQ(d->CBTryki->currentIndex(), 0);
            EXPECT_EQ(d->CBOrderBy->itemText(2), QStringLiteral("Allüksus, perenimi"));
            d->CBTryki->setCurrentIndex(1);
            d->CBOrderBy->setCurrentIndex(2);
            d->CBAjaFormaat->setCurrentIndex(1);
            d->CLBSummaItms->item(0)->setCheckState(Qt::Checked);
            d->CBKuu->setCurrentIndex(11);
            d->SEAasta->setValue(2025);
            pressOk(d);
        });
        ASSERT_EQ(dlg.AskParamValues(engine), 1);
        dlg.AssignParametersToReport(r);
        // The two list parameters pass on the SQL behind the chosen caption: a sort column for the
        // order, and for the contracts to print a condition that contains EXISTS. The checks look
        // at the SQL because that is what the query will contain.
        EXPECT_EQ(engine.GetParameterByName(QStringLiteral("Jarjestus"))->ValueAsString(), QStringLiteral("ALLYKSUS"));
        EXPECT_TRUE(engine.GetParameterByName(QStringLiteral("Lepingud"))->ValueAsString().contains(QStringLiteral("EXISTS")));
        // Item 11 of the month list is December, and the package's date parameter gets its first
        // day; the report itself gets the year and month as two numbers.
        EXPECT_EQ(engine.GetParameterByName(QStringLiteral("kuupaev"))->Value().toDate(), QDate(2025, 12, 1));
        EXPECT_EQ(engine.GetParameterByName(QStringLiteral("allyksus"))->ValueAsString(), QString::number(mainWnd.unit->GetID()));
        EXPECT_EQ(r.Aasta, 2025);
        EXPECT_EQ(r.Kuu, 12);
        EXPECT_EQ(r.Allyksus.get(), mainWnd.unit.get());
        EXPECT_EQ(r.TimeFormat, tsTime);
        // The sums reach the report in the list's order, day hours before work hours, although the
        // day hours were ticked later. They are held as quint8, hence the conversions.
        EXPECT_EQ(r.SumColumns, (TSumColumnsArray{quint8(lsiPaevaH), quint8(lsiTooH)}));
    }
    {
        TPDFAllyksuseTootunnidReport r;
        TFDlgPDFRepYksuseTooHWnd dlg;
        dlg.InitReportParameters(r);
        TReportParamEng engine(report.get());
        whenModal<TFDlgPDFRepYksuseTooHWnd>(qApp, [&](TFDlgPDFRepYksuseTooHWnd* d) {
            // The selected items and the time format return, unlike in the project sums dialog,
            // whose order starts anew. Month and unit are not checked here.
            EXPECT_EQ(d->CBTryki->currentIndex(), 1);
            EXPECT_EQ(d->CBOrderBy->currentIndex(), 2);
            EXPECT_EQ(d->CBAjaFormaat->currentIndex(), 1);
            EXPECT_EQ(d->GetCheckedSumCols(d->CLBSummaItms), (std::vector<TLepinguSummaItem>{lsiPaevaH, lsiTooH}));
            d->ActBtnClose()->trigger();
        });
        EXPECT_EQ(dlg.AskParamValues(engine), 2);
    }
}

TEST_F(SumDialogs, TheSumReportsOfTheDemoRunThroughTheLauncherWithTheEnginesFigures)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    InstallReportDialogs();
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    QStringList opened;
    TReportRunHostWnd::OpenOnDesktop() = [&](const QString& path) {
        opened << path;
        return true;
    };
    const TTimeStrKind format = SysSetup->GetTooajaFormaat();
    const auto sumText = [&](qint64 minutes) { return MinsToTimeStr(int(minutes), format); };

    // 32: the unit's contracts of the month, each with its minutes in the unit as the month window sums them.
    whenModal<TFDlgPDFRepYksuseTooHWnd>(qApp, [&](TFDlgPDFRepYksuseTooHWnd* d) {
        d->SEAasta->setValue(DemoTestYear);
        d->CBKuu->setCurrentIndex(DemoTestMonth - 1);
        pressOk(d);
    });
    LaunchReportBO(32, nullptr);
    ASSERT_EQ(opened.size(), 1);
    QString text = readBack(opened[0], QStringLiteral("demo-report-32"));
    const QString first = QStringLiteral("%1-%2-01").arg(DemoTestYear).arg(DemoTestMonth, 2, 10, QLatin1Char('0'));
    Ref<TBaseBOList> lepingud = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    lepingud->Load(QStringLiteral("Allyksus = 1 AND Alates <= DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATE '%1')) AND "
                                  "(Kuni IS NULL OR Kuni >= DATE '%1')").arg(first), QString());
    ASSERT_GT(lepingud->GetCount(), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Töötunnid allüksuses \"%1\", %2 %3").arg(mainWnd.unit->GetName()).arg(DemoTestYear).arg(LongMonthName(DemoTestMonth))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kokku %1 töölepingut").arg(lepingud->GetCount()))) << text.toStdString();
    QStringList expected;
    qint64 total = 0;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        // The minutes the contract worked in this unit, asked from its month schedule with the
        // unit as the argument. The report is expected to print the same figure.
        const qint32 m = lepingud->itemAs<IBOTooleping>(i)->GetGraafik(DemoTestYear, DemoTestMonth)->GetTootunnid(mainWnd.unit.get())->GetKokku();
        total += m;
        // A contract without minutes prints no figure, so it adds nothing to the row figures. It
        // is still counted in the "Kokku ... töölepingut" line, which is compared with the length
        // of the list.
        if (m != 0)
            expected << sumText(m);
    }
    expected.sort();
    EXPECT_EQ(rowFigures(text), expected);
    EXPECT_TRUE(totalFigures(text).contains(sumText(total))) << sumText(total).toStdString() << "\n" << text.toStdString();
    QFile::remove(opened[0]);

    // 38: every unit and department the planner sees, each owner's month as its window sums it.
    opened.clear();
    whenModal<TFDlgPDFRepStructKoondWnd>(qApp, [&](TFDlgPDFRepStructKoondWnd* d) {
        d->SEAasta->setValue(DemoTestYear);
        d->CBKuu->setCurrentIndex(DemoTestMonth - 1);
        EXPECT_EQ(d->CBStruct->currentText(), QStringLiteral("Allüksused ja jaoskonnad"));
        // Its definition has no order to choose: no empty list.
        EXPECT_FALSE(d->CBOrderBy->isVisibleTo(d));
        pressOk(d);
    });
    LaunchReportBO(38, nullptr);
    ASSERT_EQ(opened.size(), 1);
    text = readBack(opened[0], QStringLiteral("demo-report-38"));
    // The units and the departments cut the same hours two ways: the total adds the units only, once each hour.
    const int units = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Allyksus")).toInt();
    EXPECT_TRUE(text.contains(QStringLiteral("Kokku %1 allüksust").arg(units))) << text.toStdString();
    expected.clear();
    total = 0;
    qint64 unitsTotal = 0;
    // Expected rows are gathered for both kinds of owner, as the report lists units and
    // departments together, while the sum of the units is also kept by itself.
    for (const QUuid& type : {IBOAllyksus::iid(), IBOOsakond::iid()}) {
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(type, false);
        list->Load({}, {}, false);
        for (int i = 0; i < list->GetCount(); ++i) {
            const Ref<IScheduleOwner> owner = supports<IScheduleOwner>(list->GetItem(i));
            // The owner's month gives its sums through another interface of the same object, and
            // the minutes are asked for with the owner itself as the argument.
            const Ref<IObjektiKuuSummad> kuu = supports<IObjektiKuuSummad>(owner->GetKuuGraafik(DemoTestYear, DemoTestMonth));
            const qint32 m = kuu->GetTootunnid(list->GetItem(i).get())->GetKokku();
            total += m;
            if (type == IBOAllyksus::iid())
                unitsTotal += m;
            if (m != 0)
                expected << sumText(m);
        }
    }
    expected.sort();
    EXPECT_EQ(rowFigures(text), expected);
    EXPECT_TRUE(totalFigures(text).contains(sumText(unitsTotal))) << sumText(unitsTotal).toStdString();
    // If both sums were equal, the last check could not tell a total of the units from one that
    // adds the departments on top. The text is then searched for the larger sum, which must not be
    // there.
    ASSERT_NE(total, unitsTotal) << "the demo's departments worked";
    EXPECT_FALSE(totalFigures(text).contains(sumText(total))) << sumText(total).toStdString();
    QFile::remove(opened[0]);

    // 37 over December and January for the unit the dialog starts with: the working items dated in them, counted
    // as SQL counts them.
    opened.clear();
    whenModal<TFDlgPDFRepPerSummadWnd>(qApp, [&](TFDlgPDFRepPerSummadWnd* d) {
        d->DEKuupaev->SetDate(encodeDate(DemoTestYear, 12, 1));
        d->DEKuni->SetDate(encodeDate(DemoTestYear + 1, 1, 31));
        // Leaves the working days as the one ticked sum, so that the figure looked for cannot be
        // taken for another column's total. The items are told apart by their stored kind and not
        // by their place in the list.
        for (int i = 0; i < d->CLBSummaItms->count(); ++i)
            d->CLBSummaItms->item(i)->setCheckState(d->CLBSummaItms->item(i)->data(Qt::UserRole).toInt() == lsiTooP ? Qt::Checked
                                                                                                                    : Qt::Unchecked);
        pressOk(d);
    });
    LaunchReportBO(37, nullptr);
    ASSERT_EQ(opened.size(), 1);
    text = readBack(opened[0], QStringLiteral("demo-report-37"));
    EXPECT_TRUE(text.contains(QStringLiteral("Perioodi summad 01.12.%1 .. 31.01.%2").arg(DemoTestYear).arg(DemoTestYear + 1)));
    // An independent count of the same thing: schedule items dated in the two months, of the shift
    // kinds listed, belonging to contracts of the unit that are valid at some time in the period.
    // The period runs over the turn of the year, so it needs two year numbers: %1 for December and
    // %2 for January.
    const QString items = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik G JOIN TAB_Vahetus V ON V.UID = G.Vahetus "
                                                "JOIN TAB_Tooleping T ON T.UID = G.Tooleping WHERE V.Liik IN (1, 4, 7, 8, 10) AND T.Allyksus = 1 AND "
                                                "T.Alates <= DATE '%2-01-31' AND (T.Kuni IS NULL OR T.Kuni >= DATE '%1-12-01') AND "
                                                "G.Kuupaev BETWEEN DATE '%1-12-01' AND DATE '%2-01-31'")
                                     .arg(DemoTestYear)
                                     .arg(DemoTestYear + 1));
    ASSERT_GT(items.toInt(), 0);
    EXPECT_TRUE(totalFigures(text).contains(items)) << items.toStdString() << "\n" << text.toStdString();
    QFile::remove(opened[0]);
    TReportRunHostWnd::OpenOnDesktop() = [](const QString&) { return true; };
}

}  // namespace

namespace {

// Compares lists as the user reads them, by caption and in the order shown. With checkedOnly set,
// the items without a full tick are left out.
QStringList itemTexts(const QListWidget* list, bool checkedOnly = false)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (!checkedOnly || list->item(i)->checkState() == Qt::Checked)
            texts << list->item(i)->text();
    return texts;
}

// The report launched through the program's run host with the dialog's choices made by the step; the file it
// opens read back (qpdf's check, the fonts, a picture under WEX_PDF_PNG_DIR) and removed. Empty when none was opened.
template <class Dlg>
std::optional<pdftest::ReadBack> launchAndReadBack(TBOID id, const std::function<void(Dlg*)>& choose)
{
    InstallReportDialogs();
    QStringList opened;
    TReportRunHostWnd::OpenOnDesktop() = [&](const QString& path) {
        opened << path;
        return true;
    };
    // The test's own choices come first and OK is pressed after them, so a caller only has to
    // state what differs from the dialog's defaults.
    whenModal<Dlg>(qApp, [&](Dlg* d) {
        choose(d);
        pressOk(d);
    });
    LaunchReportBO(id, nullptr);
    // Put back right after the launch, because the hook refers to the local list and this function
    // has several ways out below.
    TReportRunHostWnd::OpenOnDesktop() = [](const QString&) { return true; };
    EXPECT_EQ(opened.size(), 1);
    // The ASSERT macros can be used only in functions that return nothing, so the failure is
    // recorded with EXPECT and the function leaves by itself. The caller then has to check the
    // optional before it reads from it.
    if (opened.size() != 1)
        return std::nullopt;
    pdftest::ReadBack back;
    // The bytes are read before the file is removed. The callers count drawing operators in them,
    // which the extracted text does not show.
    back.raw = [&] {
        QFile f(opened[0]);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const pdftest::ToolResult check = pdftest::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), opened[0]});
    EXPECT_EQ(check.exitCode, 0) << check.output.constData();
    for (const QByteArray& line : pdftest::runTool(QStringLiteral("pdffonts"), {opened[0]}).output.split('\n').mid(2))
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.startsWith("Helvetica")) << line.constData();
        }
    back.text = QString::fromUtf8(
        pdftest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), opened[0], QStringLiteral("-")}).output);
    if (const QString folder = qEnvironmentVariable("WEX_PDF_PNG_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        pdftest::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), opened[0],
                                                      QDir(folder).filePath(QStringLiteral("demo-report-%1").arg(id))});
    }
    QFile::remove(opened[0]);
    return back;
}

TEST_F(GraafikDialog, TheDayChartDialogOffersItsListsKeepsItsChoicesAndNeedsADate)
{
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    const Ref<IBOSysReport> report = OPFService->Get<IBOSysReport>(30);
    {
        TPDFReportPaevaGraafikud r;
        TFDlgPDFRepPaevaGraafikWnd dlg;
        dlg.InitReportParameters(r);
        // The columns are compared by caption and in order. The first one, "Nimi", is the
        // user-defined column: ticking item 0 below puts ctkUserDefined into the report's set.
        EXPECT_EQ(itemTexts(dlg.ChLBTLAndmed),
                  (QStringList{"Nimi", "Eesnimi", "Perenimi", "Tabnr", "Isikukood", "Amet", "Allüksus", "Jaoskond", "Projekt",
                               "Koormus", "Normtundide meetod", "Töötundide meetod", "Lepingu nr", "Ukse kaart"}));
        EXPECT_EQ(itemTexts(dlg.ChLBKuuSummad),
                  (QStringList{"Päeva tunnid", "Õhtu tunnid", "Öised tunnid", "Töötunnid", "Lisatasud"}));
        EXPECT_EQ(dlg.ChBUseBkColor->text(), QStringLiteral("Töövahetuse taustavärv"));
        TReportParamEng engine(report.get());
        whenModal<TFDlgPDFRepPaevaGraafikWnd>(qApp, [&](TFDlgPDFRepPaevaGraafikWnd* d) {
            // No saved settings: the names, and of the sums only the work hours (the default names two sums
            // this list does not offer); silver bars.
            EXPECT_EQ(itemTexts(d->ChLBTLAndmed, true), (QStringList{"Eesnimi", "Perenimi"}));
            EXPECT_EQ(itemTexts(d->ChLBKuuSummad, true), QStringList{"Töötunnid"});
            EXPECT_EQ(d->BtnTooHBK->Colour(), 0x00C0C0C0u);
            EXPECT_TRUE(d->ChBUseBkColor->isChecked());
            EXPECT_EQ(d->CBAjaFormaat->currentIndex(), SysSetup->GetTooajaFormaat() == tsFloat ? 0 : 1);
            d->PCMain->setCurrentWidget(d->TabSSeaded);
            pumpEvents();
            saveWindowShot(d, QStringLiteral("report-30-TabSSeaded"));
            d->PCMain->setCurrentWidget(d->TabSFilter);
            pumpEvents();
            saveWindowShot(d, QStringLiteral("report-30-TabSFilter"));
            // Without a date OK stays disabled.
            d->DEKuupaev->Clear();
            pumpEvents();
            EXPECT_FALSE(actionEnabled(d, d->ActBtnOK()));
            d->DEKuupaev->SetDate(encodeDate(2024, 2, 14));
            pumpEvents();
            EXPECT_TRUE(actionEnabled(d, d->ActBtnOK()));
            d->ChBUseBkColor->setChecked(false);
            EXPECT_FALSE(d->BtnTooHBK->isEnabled());
            // Set although the box is off and the button is disabled. The colour is then saved and
            // shown again on the next run, while this run's report gets ColorNone: box and colour
            // are kept separately, so switching the box back on brings the user's colour back.
            d->BtnTooHBK->SetColour(0x0000FFu);
            d->ChLBTLAndmed->item(0)->setCheckState(Qt::Checked);
            d->ChLBKuuSummad->item(0)->setCheckState(Qt::Checked);
            d->ChLBKuuSummad->item(4)->setCheckState(Qt::Checked);
            d->CBAjaFormaat->setCurrentIndex(0);
            pressOk(d);
        });
        ASSERT_EQ(dlg.AskParamValues(engine), 1);
        EXPECT_EQ(engine.GetParameterByName(QStringLiteral("kuupaev"))->ValueAsString(), QStringLiteral("2024-02-14"));
        dlg.AssignParametersToReport(r);
        EXPECT_EQ(r.Kuupaev, encodeDate(2024, 2, 14));
        EXPECT_EQ(r.BarColor, ColorNone);
        // Items 0 and 4 of the list were ticked in addition to the work hours, and the report gets
        // all three in the list's order.
        EXPECT_EQ(r.SumColumns, (TSumColumnsArray{lsiPaevaH, lsiTooH, lsiLisatasuSum}));
        EXPECT_EQ(r.TLAndmed, (TColumnsTootaja{ctkUserDefined, ctkEesnimi, ctkPerenimi}));
        EXPECT_EQ(r.TimeFormat, tsFloat);
        // The dialog has no title field in use here: the report's title is the description of the
        // filter, as it stands when the choices are assigned.
        EXPECT_EQ(r.Pealkiri, dlg.GetFilterDescription());
    }
    // The choices come back from the user's settings; the colour is kept as colour text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_REP_Usr_Params")), QStringLiteral("1"));
    {
        TPDFReportPaevaGraafikud r;
        TFDlgPDFRepPaevaGraafikWnd dlg;
        dlg.InitReportParameters(r);
        TReportParamEng engine(report.get());
        whenModal<TFDlgPDFRepPaevaGraafikWnd>(qApp, [&](TFDlgPDFRepPaevaGraafikWnd* d) {
            EXPECT_EQ(itemTexts(d->ChLBKuuSummad, true), (QStringList{"Päeva tunnid", "Töötunnid", "Lisatasud"}));
            EXPECT_EQ(itemTexts(d->ChLBTLAndmed, true), (QStringList{"Nimi", "Eesnimi", "Perenimi"}));
            EXPECT_FALSE(d->ChBUseBkColor->isChecked());
            EXPECT_FALSE(d->BtnTooHBK->isEnabled());
            EXPECT_EQ(d->BtnTooHBK->Colour(), 0x0000FFu);
            EXPECT_EQ(d->CBAjaFormaat->currentIndex(), 0);
            d->ActBtnClose()->trigger();
        });
        dlg.AskParamValues(engine);
    }
    EnglishScope english;
    TFDlgPDFRepPaevaGraafikWnd en;
    en.show();
    en.PCMain->setCurrentWidget(en.TabSSeaded);
    pumpEvents();
    EXPECT_EQ(en.ChBUseBkColor->text(), QStringLiteral("Shift background colour"));
    saveWindowShot(&en, QStringLiteral("report-30-TabSSeaded-en"));
    en.hide();
}

TEST_F(GraafikDialog, TheDayChartOfAUnitRunsThroughTheLauncher)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    REPTEST_NEED_TOOL("qpdf");
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    mainWnd.department = {};
    mainWnd.team = {};
    const QDate day(DemoTestYear, DemoTestMonth, 10);
    // The launcher fills in the rest: the unit comes from the main window, whose department and
    // team were cleared above so that the query below can ask for the unit alone.
    const auto back = launchAndReadBack<TFDlgPDFRepPaevaGraafikWnd>(
        30, [&](TFDlgPDFRepPaevaGraafikWnd* d) { d->DEKuupaev->SetDate(fromQDate(day)); });
    ASSERT_TRUE(back);
    const QString& printed = back->text;
    const QByteArray& raw = back->raw;

    // The unit's contracts valid on the day, as the package's query reads them.
    const QString where = QStringLiteral("Allyksus = 1 AND Alates <= DATE '%1' AND (Kuni IS NULL OR Kuni >= DATE '%1')")
                              .arg(day.toString(Qt::ISODate));
    Ref<TBaseBOList> lepingud = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    lepingud->Load(where, QString());
    ASSERT_GT(lepingud->GetCount(), 0);
    EXPECT_TRUE(printed.contains(QStringLiteral("Allüksus: ") + OPFService->Get<IBOAllyksus>(1)->Description()))
        << printed.toStdString();
    // Each contract is a row named by its first and last name.
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i);
        // Put together with the same function that gives a column's value, so the text has the
        // form of the printed name column.
        const QString name = GetTLColValue(l.get(), ctkEesnimi, tsTime) + QStringLiteral(", ") +
                             GetTLColValue(l.get(), ctkPerenimi, tsTime);
        EXPECT_TRUE(printed.contains(name)) << name.toStdString();
    }
    // Bars: at least the items dated on the day, at most those of the day and the days beside it (SQL).
    const QString contracts = QStringLiteral("SELECT UID FROM TAB_Tooleping WHERE ") + where;
    const int onTheDay = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Kuupaev = DATE '%1' AND Tooleping IN (%2)")
                                    .arg(day.toString(Qt::ISODate), contracts)).toInt();
    const int around = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Kuupaev BETWEEN DATE '%1' AND DATE '%2' "
                                             "AND Tooleping IN (%3)")
                                  .arg(day.addDays(-1).toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate), contracts))
                           .toInt();
    // Counts a piece of the page's drawing code: "re" gives a rectangle and "W n" makes it the
    // clipping area, which the chart does for its bars. The exact number depends on shifts that
    // reach in from the neighbouring days, so it is held between two counts: the items of the day
    // itself and those of the three days around it.
    const int bars = int(raw.count(" re W n\r\n"));
    EXPECT_GE(bars, onTheDay);
    EXPECT_LE(bars, around);
    ASSERT_GT(onTheDay, 0);
    // The work hours of the day as the engine gives them, each printed once per contract in the sum column.
    std::map<QString, int> expected;
    const TTimeStrKind format = SysSetup->GetTooajaFormaat();
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IKuuGraafikTooleping> s = lepingud->itemAs<IBOTooleping>(i)->GetGraafik(quint16(day.year()), quint16(day.month()));
        const qint32 minutes = s->GetPaevaPOOtunnid(quint16(day.day()))->GetKokku();
        if (minutes != 0)
            ++expected[MinsToTimeStr(minutes, format)];
    }
    ASSERT_FALSE(expected.empty());
    for (const auto& [value, count] : expected)
        EXPECT_EQ(raw.count("(" + value.toLatin1() + ") Tj"), count) << value.toStdString();
}

}  // namespace

namespace {

// The day chart's date starts where its package's date default puts it, a date code or what a SELECT
// default gave, as in the generated dialogs; today without a default.
TEST_F(GraafikDialog, TheDayChartDialogStartsAtItsPackagesDateDefault)
{
    // A SELECT default runs under the run host's progress dialog.
    reptest::RecordingRunHost host;
    // Taken from the same source as the dialog's own today, and read once before the cases, so the
    // expected dates are worked out from one and the same day.
    const QDate today = toQDate(FormToday());
    struct Case {
        const char* what;
        QByteArray kuupaev;
        QDate shown;
    };
    const Case cases[] = {
        {"a SELECT default", "default=SELECT CAST('2025-12-10' AS DATE) FROM RDB$DATABASE\r\n", QDate(2025, 12, 10)},
        {"the code of last month's last day", "default=3\r\n", QDate(today.year(), today.month(), 1).addDays(-1)},
        {"the code of this month's first day", "default=6\r\n", QDate(today.year(), today.month(), 1)},
        {"no default", "", today},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
        // The same id is used in each round; stored() replaces the row, and the settings are
        // deleted before it, so a round does not start with the choices of the one before.
        const Ref<IBOSysReport> report =
            stored(95, QStringLiteral("Päeva graafik"), "[Päeva graafik]\r\nask=kuupaev\r\n[kuupaev]\r\ntype=rptDate\r\n" + c.kuupaev);
        TPDFReportPaevaGraafikud r;
        TFDlgPDFRepPaevaGraafikWnd dlg;
        dlg.InitReportParameters(r);
        TReportParamEng engine(report.get());
        QDate shown;
        whenModal<TFDlgPDFRepPaevaGraafikWnd>(qApp, [&](TFDlgPDFRepPaevaGraafikWnd* d) {
            shown = toQDate(d->DEKuupaev->Date());
            // OK is pressed without touching the date. The date shown, the one in the report and
            // the one in the engine's parameter then all have to be the default, so a dialog that
            // showed one date and passed on another would fail.
            pressOk(d);
        });
        ASSERT_EQ(dlg.AskParamValues(engine), 1) << c.what;
        dlg.AssignParametersToReport(r);
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(toQDate(r.Kuupaev), c.shown) << c.what;
        EXPECT_EQ(engine.GetParameterByName(QStringLiteral("kuupaev"))->Value().toDate(), c.shown) << c.what;
    }
}

// Keys typed on while the contract's find dialog opens from the first of them reach the dialog's field:
// "Koppel" typed quickly is searched as "Koppel", not as "K" with what came after the dialog showed.
TEST_F(GraafikDialog, TheContractsFindKeepsTheKeysTypedWhileItOpens)
{
    TFDlgPDFRepTLGraafikudWnd d;
    d.show();
    d.activateWindow();
    pumpEvents();
    // The focus has to be on the edit line within the picker, and the window has to be active, or
    // the keys would go nowhere. The assertion stops the test here, where the cause is plain, and
    // not at an empty search text later.
    d.CETooleping->Edit()->setFocus();
    pumpEvents();
    ASSERT_EQ(QApplication::focusWidget(), d.CETooleping->Edit());
    QString searched;
    // Reads the field as soon as the find dialog runs, and closes it. By then the keys that were
    // waiting behind the first have to be in the field.
    whenModal<TFDlgFindToolepingWnd>(qApp, [&](TFDlgFindToolepingWnd* f) {
        searched = f->EPerenimi()->text();
        f->ActBtnClose()->trigger();
    });
    // All six keys wait in the queue, as keys typed faster than the dialog opens do; the first opens it.
    const QString typed = QStringLiteral("Koppel");
    // The keys are posted to the window and not to the edit line, so Qt routes them to whichever
    // widget has the focus, as it does with real keys. Posting only queues them; none is handled
    // before pumpEvents(). The key code is counted from A: K is 10 letters on, which gives
    // Qt::Key_K. Qt deletes the posted events itself.
    for (const QChar c : typed)
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(d.windowHandle(), new QKeyEvent(type, Qt::Key_A + (c.toUpper().unicode() - u'A'), Qt::NoModifier, QString(c)));
    pumpEvents();
    EXPECT_EQ(searched, typed);
    // Nothing was kept for a later dialog, and a key now opens the find again with itself alone.
    searched.clear();
    whenModal<TFDlgFindToolepingWnd>(qApp, [&](TFDlgFindToolepingWnd* f) {
        searched = f->EPerenimi()->text();
        f->ActBtnClose()->trigger();
    });
    QCoreApplication::postEvent(d.windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, QStringLiteral("T")));
    pumpEvents();
    EXPECT_EQ(searched, QStringLiteral("T"));
    d.hide();
}

TEST_F(GraafikDialog, TheContractMonthsDialogNeedsAContractAndAnOrderedRangeAndKeepsItsChoices)
{
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    const Ref<IBOSysReport> report = OPFService->Get<IBOSysReport>(29);
    // A contract without an end is chosen on purpose: the dialog then has to put today as the end
    // of the range, which is checked below.
    const Ref<IBOTooleping> leping = OPFService->Get<IBOTooleping>(
        scalar(QStringLiteral("SELECT MIN(UID) FROM TAB_Tooleping WHERE Kuni IS NULL")).toInt());
    ASSERT_TRUE(leping);
    {
        TPDFReportTLKuudeTooajatabelid r;
        TFDlgPDFRepTLGraafikudWnd dlg;
        dlg.InitReportParameters(r);
        // The defaults of a run without kept choices.
        EXPECT_EQ(dlg.CBAlgKuu->currentIndex(), 0);
        EXPECT_EQ(dlg.CBLopKuu->currentIndex(), 11);
        EXPECT_EQ(dlg.SEAlgAasta->value(), 2024);
        EXPECT_EQ(dlg.SELopAasta->value(), 2024);
        EXPECT_EQ(dlg.SEAlgAasta->minimum(), 1950);
        EXPECT_EQ(dlg.SELopAasta->maximum(), 2100);
        EXPECT_EQ(dlg.CBOrderBy->currentText(), QStringLiteral("Kasvav"));
        EXPECT_EQ(dlg.CBDayColumns->currentText(), QStringLiteral("Ära trüki"));
        EXPECT_EQ(dlg.CBCellContent->currentText(), QStringLiteral("Kellaajad"));
        EXPECT_EQ(itemTexts(dlg.ChLBKuuSummad, true).size(), 3);
        EXPECT_FALSE(itemTexts(dlg.ChLBKuuSummad).contains(GUIConstants().LepinguSummaItemCaptions.value(lsiReziim)));
        EXPECT_FALSE(itemTexts(dlg.ChLBKuuSummad).contains(GUIConstants().LepinguSummaItemCaptions.value(lsiVabastusP)));
        // The three ticked here differ from the usual default: lsiQYleH stands where the timesheet
        // dialogs tick lsiYleH.
        EXPECT_EQ(dlg.GetCheckedSumCols(dlg.ChLBKuuSummad), (std::vector<TLepinguSummaItem>{lsiTooH, lsiNormH, lsiQYleH}));
        EXPECT_EQ(dlg.SEDayFontSize->value(), 7);
        EXPECT_EQ(dlg.SEDMFSize->value(), 4);
        EXPECT_EQ(dlg.SESumFontSize->value(), 9);
        EXPECT_TRUE(dlg.ChBPaevaTahised->isChecked());
        EXPECT_TRUE(dlg.ChBInvalidDate->isChecked());
        EXPECT_EQ(dlg.BtnColourInvDay->Colour(), 0x808080u);
        EXPECT_EQ(dlg.BtnNVBackground->Colour(), quint32(ColorNone));
        // Without day columns their controls rest.
        EXPECT_FALSE(dlg.CBCellContent->isEnabled());
        EXPECT_FALSE(dlg.BtnColourInvDay->isEnabled());
        EXPECT_FALSE(dlg.ChBFitPageSize->isHidden());
        TReportParamEng engine(report.get());
        MsgRecorder messages;
        whenModal<TFDlgPDFRepTLGraafikudWnd>(qApp, [&](TFDlgPDFRepTLGraafikudWnd* d) {
            pumpEvents();
            EXPECT_FALSE(actionEnabled(d, d->ActBtnOK())) << "no contract";
            saveWindowShot(d, QStringLiteral("report-29-TabSFilter"));
            d->SetTooleping(leping);
            pumpEvents();
            EXPECT_TRUE(actionEnabled(d, d->ActBtnOK()));
            // The range follows the contract: its start, and today for one without an end.
            const QDate alates = toQDate(leping->GetLepingAlates());
            EXPECT_EQ(d->SEAlgAasta->value(), alates.year());
            EXPECT_EQ(d->CBAlgKuu->currentIndex(), alates.month() - 1);
            EXPECT_EQ(d->SELopAasta->value(), toQDate(FormToday()).year());
            EXPECT_EQ(d->CBLopKuu->currentIndex(), toQDate(FormToday()).month() - 1);
            // A start after the end is refused and the dialog stays.
            d->SEAlgAasta->setValue(2025);
            d->CBAlgKuu->setCurrentIndex(5);
            d->SELopAasta->setValue(2025);
            d->CBLopKuu->setCurrentIndex(4);
            d->ActBtnOK()->trigger();
            pumpEvents();
            EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Algkuu ei saa olla hilisem kui lõppkuu!")});
            EXPECT_TRUE(d->isVisible());
            d->CBLopKuu->setCurrentIndex(7);
            // The day columns switch on the controls that describe them. The weekend colour has a
            // box of its own and stays disabled until that is ticked, and the size of the day
            // marks depends on the marks' box in the same way.
            d->CBDayColumns->setCurrentIndex(2);
            EXPECT_TRUE(d->CBCellContent->isEnabled());
            EXPECT_TRUE(d->BtnColourInvDay->isEnabled());
            EXPECT_FALSE(d->BtnNVBackground->isEnabled());
            d->ChBNVBkColor->setChecked(true);
            EXPECT_TRUE(d->BtnNVBackground->isEnabled());
            d->ChBPaevaTahised->setChecked(false);
            EXPECT_FALSE(d->SEDMFSize->isEnabled());
            d->ChBInvalidDate->setChecked(false);
            d->CBOrderBy->setCurrentIndex(1);
            d->ChBGTSumRow->setChecked(true);
            // Found by the kind stored with the item, so the test does not depend on where the
            // item stands in the list or what it is called.
            d->CBCellContent->setCurrentIndex(d->CBCellContent->findData(int(cckTahis)));
            d->PCMain->setCurrentWidget(d->TabSGraafik);
            pumpEvents();
            saveWindowShot(d, QStringLiteral("report-29-TabSGraafik"));
            d->PCMain->setCurrentWidget(d->TabSSummad);
            pumpEvents();
            saveWindowShot(d, QStringLiteral("report-29-TabSSummad"));
            pressOk(d);
        });
        ASSERT_EQ(dlg.AskParamValues(engine), 1);
        dlg.AssignParametersToReport(r);
        EXPECT_EQ(r.Tooleping.get(), leping.get());
        // The four numbers are put into one text so that a failure shows the whole range. The
        // month lists give 5 and 7, the report gets 6 and 8.
        EXPECT_EQ(QStringLiteral("%1-%2..%3-%4").arg(r.StartYear).arg(r.StartMonth).arg(r.EndYear).arg(r.EndMonth),
                  QStringLiteral("2025-6..2025-8"));
        // The order is passed on as the item's index plus one, while the number of the day-column
        // choice is its index as it is.
        EXPECT_EQ(r.OrderBy, 2);
        EXPECT_EQ(r.DayColumns, 2);
        EXPECT_EQ(r.CellContent, cckTahis);
        EXPECT_FALSE(r.DayMarks);
        EXPECT_TRUE(r.SumRow);
        // The box for the days outside the month was switched off, so the report gets no colour
        // for them, whatever the button shows. The weekend box was ticked without picking a
        // colour, and the report then takes the one from the system's settings.
        EXPECT_EQ(r.InvDayColor, ColorNone);
        EXPECT_EQ(r.WeekendColor, SysSetup->GetBkgNVColor());
        // The colours are kept as colour texts.
        const Ref<IBOUsersReportParams> kept = engine.GetUsersSetup();
        // The button's grey 0x808080 is saved by its colour name although its box is off, so it is
        // there again when the box is ticked another time.
        EXPECT_EQ(kept->GetStringValue(QStringLiteral("BtnColourInvDay"), {}), QStringLiteral("clGray"));
    }
    {
        TPDFReportTLKuudeTooajatabelid r;
        TFDlgPDFRepTLGraafikudWnd dlg;
        dlg.InitReportParameters(r);
        TReportParamEng engine(report.get());
        whenModal<TFDlgPDFRepTLGraafikudWnd>(qApp, [&](TFDlgPDFRepTLGraafikudWnd* d) {
            // The choices come back; the contract and the range do not.
            EXPECT_TRUE(d->CETooleping->IsEmpty());
            EXPECT_EQ(d->SEAlgAasta->value(), 2024);
            EXPECT_EQ(d->CBOrderBy->currentIndex(), 1);
            EXPECT_EQ(d->CBDayColumns->currentIndex(), 2);
            EXPECT_EQ(d->CBCellContent->currentData().toInt(), int(cckTahis));
            EXPECT_FALSE(d->ChBPaevaTahised->isChecked());
            EXPECT_FALSE(d->SEDMFSize->isEnabled());
            EXPECT_FALSE(d->ChBInvalidDate->isChecked());
            EXPECT_FALSE(d->BtnColourInvDay->isEnabled());
            EXPECT_TRUE(d->ChBNVBkColor->isChecked());
            EXPECT_TRUE(d->ChBGTSumRow->isChecked());
            d->ActBtnClose()->trigger();
        });
        dlg.AskParamValues(engine);
    }
    EnglishScope english;
    TFDlgPDFRepTLGraafikudWnd en;
    en.show();
    en.PCMain->setCurrentWidget(en.TabSGraafik);
    pumpEvents();
    EXPECT_EQ(en.ChBInvalidDate->text(), QStringLiteral("Days outside the month"));
    saveWindowShot(&en, QStringLiteral("report-29-TabSGraafik-en"));
    en.hide();
}

TEST_F(GraafikDialog, TheContractMonthsRunThroughTheLauncher)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    REPTEST_NEED_TOOL("qpdf");
    exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    // A demo contract valid over the three months up to the demo's month.
    const QDate first = QDate(DemoTestYear, DemoTestMonth, 1).addMonths(-2);
    const QDate last(DemoTestYear, DemoTestMonth, QDate(DemoTestYear, DemoTestMonth, 1).daysInMonth());
    const Ref<IBOTooleping> leping = OPFService->Get<IBOTooleping>(
        scalar(QStringLiteral("SELECT MIN(UID) FROM TAB_Tooleping WHERE Allyksus = 1 AND Alates <= DATE '%1' AND "
                              "(Kuni IS NULL OR Kuni >= DATE '%2')")
                   .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate)))
            .toInt());
    ASSERT_TRUE(leping);
    const auto back = launchAndReadBack<TFDlgPDFRepTLGraafikudWnd>(29, [&](TFDlgPDFRepTLGraafikudWnd* d) {
        d->SetTooleping(leping);
        d->SEAlgAasta->setValue(first.year());
        d->CBAlgKuu->setCurrentIndex(first.month() - 1);
        d->SELopAasta->setValue(last.year());
        d->CBLopKuu->setCurrentIndex(last.month() - 1);
        d->CBDayColumns->setCurrentIndex(1);
        d->ChBGTSumRow->setChecked(true);
        d->CBPaperO->setCurrentIndex(1);
        // The work hours alone, to find each month's figure in the file.
        for (int i = 0; i < d->ChLBKuuSummad->count(); ++i)
            d->ChLBKuuSummad->item(i)->setCheckState(d->ChLBKuuSummad->item(i)->data(Qt::UserRole).toInt() == lsiTooH ? Qt::Checked
                                                                                                                        : Qt::Unchecked);
    });
    ASSERT_TRUE(back);
    const QString& printed = back->text;
    const QByteArray& raw = back->raw;

    const Ref<IBOTooline> isik = leping->GetTooline();
    EXPECT_TRUE(printed.contains(isik->GetEesnimi() + u' ' + isik->GetPerenimi())) << printed.toStdString();
    // Each month's work hours as the engine gives them, and their total, each printed once.
    const TTimeStrKind format = SysSetup->GetTooajaFormaat();
    std::map<QString, int> expected;
    qint64 total = 0;
    for (QDate m = first; m <= last; m = m.addMonths(1)) {
        // Asks for the version of the contract that is valid on the month's last day and takes
        // that one's schedule, as terms can change between the months of the range.
        const Ref<IBOTooleping> v = leping->GetKehtivLeping(fromQDate(QDate(m.year(), m.month(), m.daysInMonth())));
        ASSERT_TRUE(v);
        const qint64 minutes = GetLepinguKuuSumma(v->GetGraafik(quint16(m.year()), quint16(m.month())).get(), lsiTooH).Vaartus;
        total += minutes;
        if (minutes != 0)
            ++expected[MinsToTimeStr(int(minutes), format)];
    }
    // The total goes into the same count as the months. If only one month has hours, its figure
    // and the total read the same and the text is expected twice, which is why the counts are kept
    // by text and not by month.
    ++expected[MinsToTimeStr(int(total), format)];
    for (const auto& [value, count] : expected)
        EXPECT_EQ(raw.count("(" + value.toLatin1() + ") Tj"), count) << value.toStdString();
}

}  // namespace
