// The dialogs of the hours per unit, per analytics-code combination and per pay type, offscreen on the demo
// organisation: their defaults without saved settings, the choices kept per user and handed to the report,
// OK's rule, pictures in Estonian and English, and a run of each through the launcher whose PDF is read back
// and checked against the engine's figures of the same month.
#include "domain/BOSysReport.h"
#include "forms/base/MainWndServices.h"
#include "opf/cBOList.h"
#include "reports/RepEngine.h"
#include "reports/cRepPDFAnalSums.h"
#include "reports/cRepPDFTLYksustes.h"
#include "reports/cRepPDFTasuH.h"
#include "reports/dialogs/FDlgPDFRepAnalSums.h"
#include "reports/dialogs/FDlgPDFRepTLThAYs.h"
#include "reports/dialogs/FDlgPDFRepTasuHDlg.h"
#include "reports/dialogs/FRepParamsDlg.h"
#include "reports/dialogs/ReportCommands.h"
#include "schedule/BOSystemUser.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/YHPSummad.h"
#include "schedule/cTLAnalyys.h"

#include "FormsTestSupport.h"
#include "ReportDialogSupport.h"
#include "PdfTestTools.h"
#include "support/TestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

using namespace wextest;

namespace {

// Drives the three dialogs in two ways. ask opens a dialog directly and leaves the choice of OK or
// Close to the test, which can then inspect the report object; run goes through the launcher,
// presses OK itself and returns the text of the finished PDF.
class BlockRowDialogs : public DemoPlannerTest<> {
protected:
    // This hides the base class's function of the same name, so the base set-up has to be called
    // by hand. Installing the dialogs is what lets run reach them through the launcher.
    static void SetUpTestSuite()
    {
        DemoWindowsTest::SetUpTestSuite();
        InstallReportDialogs();
    }
    void SetUp() override
    {
        DemoPlannerTest<>::SetUp();
        // A fatal failure in the base set-up only leaves that function; without this check the
        // statement below would still run on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        // Choices confirmed with OK are stored in the database. Removing them before each test
        // lets the first dialog show its defaults, whatever order the tests run in.
        exec(QStringLiteral("DELETE FROM TAB_REP_Usr_Params"));
    }

    // The captions come back in list order, not in the order of ticking, so the expected lists
    // must follow the order of the items.
    static QStringList checked(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                texts << list->item(i)->text();
        return texts;
    }
    // Items are found by their caption. A caption that is not in the list changes nothing and
    // reports nothing; the later comparison has to reveal it.
    static void tick(QListWidget* list, const QString& text, bool on)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text)
                list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    static QString sum(TLepinguSummaItem s) { return GUIConstants().LepinguSummaItemCaptions.value(s); }
    static QString column(TColumnTootajaKind k) { return GUIConstants().ColumnTootajaCaptions.value(k); }

    // Runs the dialog modal on the engine of the stored report: step drives it, then OK or Close.
    template <class D>
    static int ask(D& dlg, TBOID reportID, const std::function<void(D*)>& step)
    {
        const Ref<IBOSysReport> report = OPFService->Get<IBOSysReport>(reportID);
        TReportParamEng engine(report.get());
        // The step has to be registered before AskParamValues, which does not return until the
        // dialog closes. The step itself must therefore end with OK or Close.
        whenModal<D>(qApp, [&](D* d) { step(d); });
        return dlg.AskParamValues(engine);
    }

    // The setup page of a dialog, shown for a picture in the current language.
    template <class D>
    static void picture(D& dlg, const QString& name)
    {
        dlg.show();
        dlg.PCMain->setCurrentWidget(dlg.TabSSeaded);
        // The page change and the layout are handled through events, so these must run before the
        // window is captured.
        pumpEvents();
        saveWindowShot(&dlg, name);
        dlg.hide();
    }

    // The report run through the launcher for the demo month and unit 1; the file read back as layout text.
    template <class D>
    QString run(TBOID id, const std::function<void(D*)>& step, QStringList* fonts = nullptr)
    {
        QStringList opened;
        // The hook that would open the finished file on the desktop is replaced by one that notes
        // the path and reports success. It holds a reference to the local list, so it must not
        // outlive this call.
        TReportRunHostWnd::OpenOnDesktop() = [&](const QString& path) {
        opened << path;
        return true;
    };
        // OK is pressed here after the step, so a step given to run must leave the dialog open,
        // unlike one given to ask.
        whenModal<D>(qApp, [&](D* d) {
            step(d);
            pressOk(d);
        });
        LaunchReportBO(id, nullptr);
        // Replaced before any return, because the noted reference would dangle. The new hook does
        // nothing and reports success, so later launches do not open a viewer either.
        TReportRunHostWnd::OpenOnDesktop() = [](const QString&) { return true; };
        if (opened.size() != 1) {
            // The function returns a value, which rules out the ASSERT macros; the failure is
            // recorded and an empty text returned, on which the caller's own text checks fail too.
            ADD_FAILURE() << "no file of report " << id;
            return {};
        }
        const QString file = opened[0];
        const auto check = pdftest::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        // The structure check is an extra: where qpdf is not installed the test goes on without
        // it.
        if (check.found) {
            EXPECT_EQ(check.exitCode, 0) << check.output.constData();
        }
        if (fonts) {
            const auto f = pdftest::runTool(QStringLiteral("pdffonts"), {file});
            // pdffonts prints two heading lines before the fonts, and the font name is the first
            // word of each line after them.
            for (const QByteArray& line : f.output.split('\n').mid(2))
                if (!line.trimmed().isEmpty())
                    *fonts << QString::fromLatin1(line.split(' ').first());
        }
        // When the variable names a folder, the first page is also kept there as a picture at 100
        // dpi. This has no influence on the result of the test.
        if (const QString folder = qEnvironmentVariable("WEX_PDF_PNG_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            pdftest::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                                          QStringLiteral("-l"), QStringLiteral("1"), file,
                                                          QDir(folder).filePath(QStringLiteral("demo-report-%1").arg(id))});
        }
        // The layout mode keeps the cells of a table row on one line, and "-" sends the text to
        // standard output. The PDF can be removed only now, after the last tool has read it.
        const auto text = pdftest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QFile::remove(file);
        QStringList lines;
        for (const QString& line : QString::fromUtf8(text.output).split(u'\n'))
            lines << line.simplified();
        return lines.join(u'\n');
    }

    // The demo's contracts of unit 1 valid in the month, as the packages' query reads them.
    static Ref<TBaseBOList> unitContracts()
    {
        const QString first = QStringLiteral("%1-%2-01").arg(DemoTestYear).arg(DemoTestMonth, 2, 10, QLatin1Char('0'));
        Ref<TBaseBOList> l = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
        // A contract counts if it starts by the last day of the month and has not ended before the
        // first. For March 2024 the limit is 1 April less a day, 31 March: a start on the 31st is
        // in, an end on 29 February is out. Both places of %1 are filled by the one argument.
        l->Load(QStringLiteral("Allyksus = 1 AND Alates <= DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATE '%1')) AND "
                               "(Kuni IS NULL OR Kuni >= DATE '%1')").arg(first), QString());
        return l;
    }

    // The totals are formatted with the time format of the system settings, so the reports checked
    // this way must be run with the dialog's format left as it is.
    static QString time(qint64 minutes) { return MinsToTimeStr(int(minutes), SysSetup->GetTooajaFormaat()); }

    // The framework builds a new fixture object for each test, so both members are fresh each time
    // and exist before SetUp runs.
    ModalWatchdog watchdog;
    PrivateIni ini;
};

TEST_F(BlockRowDialogs, HoursPerUnitOffersItsSumsNeedsAContractColumnAndKeepsTheChoices)
{
    {
        TPDFReportLepinguteTHYksustes r;
        // The dialog and its report live in a block of their own, so that the second dialog below
        // can know the choices only from what was stored.
        TFDlgPDFRepTLThAYsWnd dlg;
        dlg.InitReportParameters(r);
        const int result = ask<TFDlgPDFRepTLThAYsWnd>(dlg, 33, [&](TFDlgPDFRepTLThAYsWnd* d) {
            // Defaults without saved settings: four contract columns, of the six sums only the work hours.
            EXPECT_EQ(checked(d->CLBTootaja), (QStringList{column(ctkEesnimi), column(ctkPerenimi), column(ctkKood),
                                                           column(ctkAllyksus)}));
            EXPECT_EQ(d->CLBSummaItms->count(), 6);
            EXPECT_EQ(checked(d->CLBSummaItms), QStringList{sum(lsiTooH)});
            d->PCMain->setCurrentWidget(d->TabSSeaded);
            pumpEvents();
            saveWindowShot(d, QStringLiteral("report-33-TabSSeaded"));
            // With every contract column off, OK must be disabled although a sum is still ticked;
            // one column is enough to enable it again. The events are pumped first so that the
            // action's state is up to date.
            for (int i = 0; i < d->CLBTootaja->count(); ++i)
                d->CLBTootaja->item(i)->setCheckState(Qt::Unchecked);
            pumpEvents();
            EXPECT_FALSE(actionEnabled(d, d->ActBtnOK()));
            tick(d->CLBTootaja, column(ctkPerenimi), true);
            tick(d->CLBSummaItms, sum(lsiLisatasuSum), true);
            tick(d->CLBSummaItms, sum(lsiPyhaH), true);
            d->CBAjaFormaat->setCurrentIndex(0);
            pumpEvents();
            EXPECT_TRUE(actionEnabled(d, d->ActBtnOK()));
            pressOk(d);
        });
        ASSERT_EQ(result, 1);
        dlg.AssignParametersToReport(r);
        EXPECT_EQ(r.TLAndmed, TColumnsTootaja{ctkPerenimi});
        // The extra pay was ticked before the holiday hours, yet comes after them: the report gets
        // the sums in list order, not in click order.
        EXPECT_EQ(r.SumColumns, (TSumColumnsArray{lsiTooH, lsiPyhaH, lsiLisatasuSum}));
        EXPECT_EQ(r.TimeFormat, tsFloat);
        // Year and month were not touched in the dialog, so these are its own defaults reaching
        // the report.
        EXPECT_EQ(r.Aasta, DemoTestYear);
        EXPECT_EQ(r.Kuu, DemoTestMonth);
    }
    TFDlgPDFRepTLThAYsWnd again;
    TPDFReportLepinguteTHYksustes r;
    again.InitReportParameters(r);
    ask<TFDlgPDFRepTLThAYsWnd>(again, 33, [&](TFDlgPDFRepTLThAYsWnd* d) {
        EXPECT_EQ(checked(d->CLBTootaja), QStringList{column(ctkPerenimi)});
        EXPECT_EQ(checked(d->CLBSummaItms).size(), 3);
        EXPECT_EQ(d->CBAjaFormaat->currentIndex(), 0);
        // Closing by the action ends the modal loop without confirming; this round only looks at
        // what was restored.
        d->ActBtnClose()->trigger();
    });
}

TEST_F(BlockRowDialogs, AnalyticsSumsShowTheReportsSwitchesAndHandThemOver)
{
    {
        TPDFTootundideAnalyytikaSummaReport r;
        TFDlgPDFRepAnalSumsWnd dlg;
        dlg.InitReportParameters(r);
        const int result = ask<TFDlgPDFRepAnalSumsWnd>(dlg, 34, [&](TFDlgPDFRepAnalSumsWnd* d) {
            EXPECT_EQ(checked(d->CLBTootaja), (QStringList{column(ctkEesnimi), column(ctkPerenimi), column(ctkKood)}));
            EXPECT_EQ(d->CLBSummaItms->count(), 4);
            // The saved default names sums the list does not offer but the work hours.
            EXPECT_EQ(checked(d->CLBSummaItms), QStringList{sum(lsiTooH)});
            // The ampersand marks the keyboard shortcut and is part of the text that the widget
            // returns.
            EXPECT_EQ(d->ChBAnalyytikata->text(), QStringLiteral("Trüki ka ilma &analüütikata tunnid"));
            EXPECT_TRUE(d->ChBTrykiGT->isChecked());
            EXPECT_FALSE(d->ChBAnalyytikata->isChecked());
            EXPECT_FALSE(d->ChBTLepSumRow->isChecked());
            EXPECT_EQ(d->EAKEraldaja->text(), QStringLiteral(" ; "));
            EXPECT_EQ(d->CBAnalInfo->currentText(), QStringLiteral("nimetus"));
            d->PCMain->setCurrentWidget(d->TabSSeaded);
            pumpEvents();
            saveWindowShot(d, QStringLiteral("report-34-TabSSeaded"));
            // Each switch is turned away from its default, so a value that was not handed over or
            // not stored cannot pass for the chosen one.
            d->ChBAnalyytikata->setChecked(true);
            d->ChBTLepSumRow->setChecked(true);
            d->ChBTrykiGT->setChecked(false);
            d->CBAnalInfo->setCurrentIndex(1);
            d->EAKEraldaja->setText(QStringLiteral("/"));
            tick(d->CLBSummaItms, sum(lsiOoH), true);
            pressOk(d);
        });
        ASSERT_EQ(result, 1);
        dlg.AssignParametersToReport(r);
        EXPECT_TRUE(r.IlmaAnalyytikata);
        EXPECT_TRUE(r.TLSummaRida);
        EXPECT_FALSE(r.KoguKokku);
        // The first entry of the box, the default, stands for the names; index 1 was chosen, so
        // the flag for names is off.
        EXPECT_FALSE(r.KoodiNimed);
        EXPECT_EQ(r.KoodiEraldaja, QStringLiteral("/"));
        // The work hours were ticked from the start and the night hours added later, but the list
        // has the night hours first.
        EXPECT_EQ(r.SumColumns, (TSumColumnsArray{lsiOoH, lsiTooH}));
    }
    TFDlgPDFRepAnalSumsWnd again;
    TPDFTootundideAnalyytikaSummaReport r;
    again.InitReportParameters(r);
    ask<TFDlgPDFRepAnalSumsWnd>(again, 34, [&](TFDlgPDFRepAnalSumsWnd* d) {
        EXPECT_TRUE(d->ChBAnalyytikata->isChecked());
        EXPECT_FALSE(d->ChBTrykiGT->isChecked());
        EXPECT_EQ(d->CBAnalInfo->currentIndex(), 1);
        EXPECT_EQ(d->EAKEraldaja->text(), QStringLiteral("/"));
        d->ActBtnClose()->trigger();
    });
}

TEST_F(BlockRowDialogs, PayTypeHoursDefaultToTheTotalAndKeepTheOneLayoutOn)
{
    {
        TPDFReportTasuliigiTunnid r;
        TFDlgPDFRepTasuHDlgWnd dlg;
        dlg.InitReportParameters(r);
        const int result = ask<TFDlgPDFRepTasuHDlgWnd>(dlg, 28, [&](TFDlgPDFRepTasuHDlgWnd* d) {
            EXPECT_EQ(d->GetCheckedTasuPOOSCols(), TTasuTundideItems{thiKokku});
            EXPECT_EQ(checked(d->ChBTLColumns), (QStringList{column(ctkEesnimi), column(ctkPerenimi)}));
            EXPECT_EQ(checked(d->ChLBTLSummad), (QStringList{sum(lsiTooH), sum(lsiNormH), sum(lsiYleH)}));
            EXPECT_TRUE(d->ChBTrykiKaTasuliigitaH->isChecked());
            EXPECT_FALSE(d->ChBSumRow->isChecked());
            EXPECT_FALSE(d->ChBKoikLiigidYhesVeerus->isVisible());
            EXPECT_EQ(d->CBTasuColHdr->currentText(), QStringLiteral("Tasuliigi Kood"));
            EXPECT_TRUE(actionEnabled(d, d->ActBtnOK()));
            d->PCMain->setCurrentWidget(d->TabSSeaded);
            pumpEvents();
            saveWindowShot(d, QStringLiteral("report-28-TabSSeaded"));
            // Items 1 and 3 join the total, item 0, which is ticked by default; the report then
            // gets the total, day and night parts, in that order.
            d->ChLBTasuHOsad->item(1)->setCheckState(Qt::Checked);
            d->ChLBTasuHOsad->item(3)->setCheckState(Qt::Checked);
            d->ChBSumRow->setChecked(true);
            d->ChBTrykiKaTasuliigitaH->setChecked(false);
            d->CBTasuColHdr->setCurrentIndex(1);
            // As an older stored setting would have it.
            d->ChBKoikLiigidYhesVeerus->setChecked(false);
            pressOk(d);
        });
        ASSERT_EQ(result, 1);
        dlg.AssignParametersToReport(r);
        EXPECT_EQ(r.TasuOsad, (TTasuTundideItems{thiKokku, thiPaeva, thiOo}));
        EXPECT_TRUE(r.SumRow);
        EXPECT_FALSE(r.TasuliigitaH);
        EXPECT_EQ(r.PealdiseLiik, 1);
    }
    // One OK leaves one row: all choices of the dialog are kept together, not a row for each
    // control.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_REP_Usr_Params")), QStringLiteral("1"));
    TFDlgPDFRepTasuHDlgWnd again;
    TPDFReportTasuliigiTunnid r;
    again.InitReportParameters(r);
    ask<TFDlgPDFRepTasuHDlgWnd>(again, 28, [&](TFDlgPDFRepTasuHDlgWnd* d) {
        EXPECT_EQ(d->GetCheckedTasuPOOSCols(), (TTasuTundideItems{thiKokku, thiPaeva, thiOo}));
        EXPECT_TRUE(d->ChBSumRow->isChecked());
        EXPECT_EQ(d->CBTasuColHdr->currentIndex(), 1);
        // The saved "off" is not taken: it would leave a report of the title alone.
        EXPECT_TRUE(d->ChBKoikLiigidYhesVeerus->isChecked());
        // Confirmed with OK this time, because the restored values are handed to the report below,
        // where the corrected switch must arrive as on.
        pressOk(d);
    });
    again.AssignParametersToReport(r);
    EXPECT_TRUE(r.KoikLiigidYhesVeerus);
}

TEST_F(BlockRowDialogs, PicturesInEnglish)
{
    // The language is switched before the dialogs are built, so their captions are made in
    // English. Declared first, the scope is also the last to be destroyed, after the dialogs.
    EnglishScope english;
    TPDFReportLepinguteTHYksustes r33;
    TFDlgPDFRepTLThAYsWnd d33;
    d33.InitReportParameters(r33);
    picture(d33, QStringLiteral("report-33-TabSSeaded-en"));
    TPDFTootundideAnalyytikaSummaReport r34;
    TFDlgPDFRepAnalSumsWnd d34;
    d34.InitReportParameters(r34);
    picture(d34, QStringLiteral("report-34-TabSSeaded-en"));
    EXPECT_EQ(d34.ChBTrykiGT->text(), QStringLiteral("Print the GRAND TOTAL row"));
    TPDFReportTasuliigiTunnid r28;
    TFDlgPDFRepTasuHDlgWnd d28;
    d28.InitReportParameters(r28);
    picture(d28, QStringLiteral("report-28-TabSSeaded-en"));
    EXPECT_EQ(d28.ChLBTasuHOsad->item(0)->text(), QStringLiteral("Total"));
}

TEST_F(BlockRowDialogs, TheDemoMonthsReportsAgreeWithTheEngine)
{
    // Without the font metrics or the text tool the PDF cannot be made or read here, so the test
    // is skipped, not failed.
    PDFTEST_SKIP_WITHOUT_METRICS();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const Ref<TBaseBOList> lepingud = unitContracts();
    ASSERT_GT(lepingud->GetCount(), 0);

    // 33: the contracts that worked in a unit, the units met and the work hours' total over every line.
    int blocks = 0;
    qint64 minutes = 0;
    // Several contracts can have hours in the same unit; the set counts that unit once, while the
    // hours of each contract are still added.
    QSet<TBOID> units;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IKuuGraafikTooleping> s = lepingud->itemAs<IBOTooleping>(i)->GetGraafik(DemoTestYear, DemoTestMonth);
        const Ref<IBOList> yksused = s->GetTootasAllyksustes();
        // A contract counts once however many units it worked in, and not at all if it has none,
        // matching the number of contracts in the report's closing line.
        blocks += yksused->GetCount() > 0 ? 1 : 0;
        for (int u = 0; u < yksused->GetCount(); ++u) {
            units.insert(yksused->GetItem(u)->GetID());
            minutes += s->GetTootunnid(yksused->GetItem(u).get())->GetKokku();
        }
    }
    ASSERT_GT(blocks, 1);
    // The empty step leaves the defaults, which include the work hours; that is why their total
    // can be looked for in the text.
    QString text = run<TFDlgPDFRepTLThAYsWnd>(33, [](TFDlgPDFRepTLThAYsWnd*) {});
    EXPECT_TRUE(text.contains(QStringLiteral("Kokku: %1 töölepingut %2 üksus").arg(blocks).arg(units.size())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(time(minutes))) << time(minutes).toStdString();

    // 34: the closing "KOKKU" holds the coded hours of every contract.
    qint64 coded = 0;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IKuuGraafikTooleping> s = lepingud->itemAs<IBOTooleping>(i)->GetGraafik(DemoTestYear, DemoTestMonth);
        const Ref<IYHPSummad> p = s->GetYHPSummad();
        // The summary holds its figures by month index, so the demo month is first translated into
        // that index. Only hours with an analytics code are added, since the dialog leaves hours
        // without one out by default.
        coded += p->GetKuuAnalyytikaSummad(p->GetKuuIndex(DemoTestYear, DemoTestMonth))->GetAnalyytikagaTundideSumma()->GetKokku();
    }
    text = run<TFDlgPDFRepAnalSumsWnd>(34, [](TFDlgPDFRepAnalSumsWnd*) {});
    // Without any coded hours no contract meets the condition, and the report prints a sentence
    // instead of the total row.
    if (coded > 0) {
        EXPECT_TRUE(text.contains(QStringLiteral("KOKKU ") + time(coded))) << text.toStdString();
    } else {
        EXPECT_TRUE(text.contains(QStringLiteral("Tingimusele vastavad töölepingud puuduvad")));
    }

    // 28: the total row counts the contracts with a block (every contract, hours without pay type printed)
    // and holds each pay type's hours over them, in the bold font.
    std::map<TBOID, qint64> perType;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IKuuGraafikTooleping> s = lepingud->itemAs<IBOTooleping>(i)->GetGraafik(DemoTestYear, DemoTestMonth);
        const Ref<IBOList> liigid = s->GetTasuliigid();
        // A contract may return no list of pay types at all, so the pointer is tested before the
        // count is read.
        for (int k = 0; liigid && k < liigid->GetCount(); ++k)
            perType[liigid->GetItem(k)->GetID()] += s->GetTootunnid(liigid->GetItem(k).get())->GetKokku();
    }
    QStringList fonts;
    text = run<TFDlgPDFRepTasuHDlgWnd>(28, [](TFDlgPDFRepTasuHDlgWnd* d) { d->ChBSumRow->setChecked(true); }, &fonts);
    EXPECT_TRUE(text.contains(QStringLiteral("KOKKU %1 töölepingut").arg(lepingud->GetCount()))) << text.toStdString();
    for (const auto& [id, total] : perType) {
        const QString code = OPFService->Get<IBOTasuliik>(id)->GetExternalID();
        // The pay type's code must stand directly before its total, so the right figure under
        // another code does not pass.
        EXPECT_TRUE(text.contains(code + u' ' + time(total))) << code.toStdString() << ' ' << time(total).toStdString();
    }
    EXPECT_TRUE(fonts.contains(QStringLiteral("Helvetica-Bold"))) << fonts.join(u',').toStdString();
}

TEST_F(BlockRowDialogs, ExtraPaysPerUnitEqualTheStoredPaysAndStayHiddenWithoutTheRight)
{
    // The demo's unit 1 works in its own unit only: its lines' extra pays are the month's pays stored for it, those
    // without a unit counting under the contract's; pays charged to another unit have no line there.
    const Ref<TBaseBOList> lepingud = unitContracts();
    QStringList ids;
    for (int i = 0; i < lepingud->GetCount(); ++i)
        ids << QString::number(lepingud->GetItem(i)->GetID());
    // The sum is read as a decimal text and scaled to four decimals, the unit in which the report
    // keeps its totals: 12.5 becomes 125000. Rounding removes the small error of the double.
    const qint64 stored = qRound64(scalar(QStringLiteral("SELECT COALESCE(SUM(Summa), 0) FROM TAB_GrLisatasu WHERE "
                                                         "Tooleping IN (%1) AND EXTRACT(YEAR FROM Kuupaev) = %2 AND "
                                                         "EXTRACT(MONTH FROM Kuupaev) = %3 AND (Allyksus IS NULL OR Allyksus = 1)")
                                              .arg(ids.join(u','))
                                              .arg(DemoTestYear)
                                              .arg(DemoTestMonth))
                                           .toDouble() *
                                       10000);
    // With nothing stored, the comparison with the hidden case below, where the total is zero,
    // would show no difference.
    ASSERT_GT(stored, 0);
    // Lays the report out without a dialog or a file, with the extra pay as its only sum, so
    // SumTotals has a single element. The report is returned whole because its blocks are examined
    // too.
    const auto report = [&] {
        auto r = std::make_unique<TPDFReportLepinguteTHYksustes>();
        r->Aasta = DemoTestYear;
        r->Kuu = DemoTestMonth;
        r->SumColumns = {lsiLisatasuSum};
        r->Toolepingud = lepingud;
        EXPECT_TRUE(r->LayOut());
        return r;
    };
    EXPECT_EQ(report()->SumTotals, std::vector<qint64>{stored});
    CurrentSysUser->SetLisatasuNagemine(false);
    const auto hidden = report();
    // The right was taken from the user object shared by the whole program, so it is read again as
    // soon as the report is made, before the results are checked.
    CurrentSysUser->Refresh();
    EXPECT_EQ(hidden->SumTotals, std::vector<qint64>{0});
    for (const TRowDataRec& block : hidden->Read)
        for (const TBlockLine& line : block.Jooned)
            EXPECT_EQ(line.Sums, std::vector<QString>{QString()});
}

}  // namespace
