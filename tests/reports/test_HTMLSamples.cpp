// The program's own HTML reports on the demo organisation, as the demo registers them: each makes its page,
// and the page's figures agree with the same figures read another way (SQL, the schedule engine). With
// WEX_WINDOW_SHOTS set, the pages are left there to be looked at in a browser.

#include "HTMLReportSupport.h"

#include "domain/BOTooleping.h"
#include "opf/OPFGlobal.h"
#include "opf/fb/Win1252.h"
#include "domain/SysNames.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/YHPSummad.h"
#include "shell/DemoRunGlobals.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Each test goes through page(), which runs a registered report by its id through the HTML engine
// and hands back the produced file's raw bytes. The tests then pick figures out of that markup
// with regular expressions and compare them with SQL counts or with sums from the schedule
// objects. The patterns rely on the data-leping and data-yksus attributes and on the cell classes,
// so changing those in a report breaks the tests here.
class HTMLSamples : public DemoDbTest {
protected:
    static void SetUpTestSuite()
    {
        // These static functions hide the base ones, so the base must be called explicitly.
        // Teardown mirrors the order: the globals are released before the base is torn down.
        DemoDbTest::SetUpTestSuite();
        publishDemoRunGlobals();
    }
    static void TearDownTestSuite()
    {
        releaseDemoRunGlobals();
        DemoDbTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        // Must be set before a report runs, so that the TempDir setting points into this host's
        // own directory.
        TIniFile(host.IniFileName()).WriteString(QStringLiteral("Reporting"), QStringLiteral("TempDir"), host.dir.filePath(QStringLiteral("out")));
        QDir().mkpath(host.dir.filePath(QStringLiteral("out")));
    }

    // Runs the registered report; the page is also left for the eye when asked.
    QByteArray page(TBOID id, const QString& shot, const std::function<void(TReportParamEng&)>& setParams)
    {
        const Ref<IBOSysReport> report = supports<IBOSysReport>(OPFService->GetBO(IBOSysReport::iid(), id));
        report->Refresh();
        EXPECT_EQ(report->GetReportEngine(), reHTML);
        TReportParamEng params(report.get());
        setParams(params);
        THTMLReportEngine engine;
        try {
            // An application error is recorded as a failure with its message, and the run goes on
            // to the checks below.
            engine.Execute(report.get(), params);
        } catch (const EAppError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_EQ(host.errors, QStringList());
        QFile f(engine.ProducedFile);
        // An unreadable page comes back as empty bytes, so callers check for that before reading
        // figures from it.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = f.readAll();
        if (const QString dir = qEnvironmentVariable("WEX_WINDOW_SHOTS"); !dir.isEmpty()) {
            QDir().mkpath(dir);
            QFile out(dir + u'/' + shot + QStringLiteral(".htm"));
            // The bytes are copied unconverted, so the saved page still matches the charset it
            // declares. A copy that can't be opened is skipped without failing the test.
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        }
        return bytes;
    }
    static QDate month() { return QDate(DemoTestYear, DemoTestMonth, 1); }
    // In a Qt date format a doubled quote yields one literal quote, so 5 March 2024 becomes
    // '2024-03-05', ready to paste into SQL.
    static QString sqlDate(const QDate& d) { return d.toString(QStringLiteral("''yyyy-MM-dd''")); }
    static QString validIn(const QDate& from, const QDate& to)
    {
        // Overlap test with both ends inclusive: a contract starting on the last day or ending on
        // the first still counts, and a null Kuni means no end. Passing the same day twice asks
        // for validity on that day.
        return QStringLiteral("(T.Alates <= %1) AND ((T.Kuni IS NULL) OR (T.Kuni >= %2))").arg(sqlDate(to), sqlDate(from));
    }

    reptest::RecordingRunHost host;
};

TEST_F(HTMLSamples, TheTimesheetCountsWhatTheSchedulesHold)
{
    const QByteArray html = page(42, QStringLiteral("html-tooajatabel"), [](TReportParamEng& e) {
        e.GetParameterByName(QStringLiteral("kuupaev"))->SetValue(month());
        e.GetParameterByName(QStringLiteral("lahter"))->SetValue(QStringLiteral("5"));  // the day's items
    });
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.contains("<meta charset=\"windows-1252\">"));
    // The page holds single-byte text, so the expected heading is converted too; ö is one byte
    // there but two in UTF-8.
    EXPECT_TRUE(html.contains(fb::toWin1252(QStringLiteral("<h1>Tööajatabel (HTML)</h1>"))));
    const QDate last = month().addMonths(1).addDays(-1);
    const QString valid = validIn(month(), last);
    const int contracts = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tooleping T WHERE ") + valid).toInt();
    // Guards against an empty comparison, where no rows would agree with no contracts.
    ASSERT_GT(contracts, 10);
    const QRegularExpression rowPattern(QStringLiteral("<tr data-leping=\"(\\d+)\">(.*?)</tr>"));
    const QRegularExpression cellPattern(QStringLiteral("<td class=\"p\">(.*?)</td>"));
    int rows = 0, items = 0;
    for (auto row = rowPattern.globalMatch(QString::fromLatin1(html)); row.hasNext();) {
        const auto r = row.next();
        ++rows;
        int cells = 0, counted = 0;
        for (auto cell = cellPattern.globalMatch(r.captured(2)); cell.hasNext(); ++cells) {
            const QString text = cell.next().captured(1);
            // Blank and x cells add nothing: cells of 2, x, blank and 1 give 3. They still count
            // as day cells, since the loop header increments for each match.
            if (text != QStringLiteral("&#160;") && text != QStringLiteral("x"))
                counted += text.toInt();
        }
        EXPECT_EQ(cells, last.day());
        const int stored = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik G WHERE G.Tooleping = %1 "
                                                 "AND G.Kuupaev BETWEEN %2 AND %3")
                                      .arg(r.captured(1), sqlDate(month()), sqlDate(last)))
                               .toInt();
        EXPECT_EQ(counted, stored) << "contract " << r.captured(1).toStdString();
        items += counted;
    }
    EXPECT_EQ(rows, contracts);
    // Row by row, zero would agree with zero, so this demands that the month really holds items.
    EXPECT_GT(items, contracts);

    // The clock times, with the month's name in the interface language.
    SetSysNamesLocale_EN();
    const QByteArray kellad = page(42, QStringLiteral("html-tooajatabel-kellad-en"), [](TReportParamEng& e) {
        e.GetParameterByName(QStringLiteral("kuupaev"))->SetValue(month());
        e.GetParameterByName(QStringLiteral("lahter"))->SetValue(QStringLiteral("7"));
    });
    // The locale outlasts the page call, so it is switched back before the checks.
    SetSysNamesLocale_EE();
    EXPECT_TRUE(kellad.contains("<p>December ")) << kellad.left(600).constData();
    // Minutes are optional on both sides, so 8-16 and 8:30-17 both match.
    EXPECT_TRUE(QString::fromLatin1(kellad).contains(QRegularExpression(QStringLiteral("<td class=\"p\">\\d{1,2}(:\\d\\d)?-\\d{1,2}(:\\d\\d)?</td>"))));
}

TEST_F(HTMLSamples, UnitsCountTheirValidContracts)
{
    // Fourteen days after the first is the 15th.
    const QDate day = month().addDays(14);
    const QByteArray html = page(43, QStringLiteral("html-yksused"),
                                 [&](TReportParamEng& e) { e.GetParameterByName(QStringLiteral("kuupaev"))->SetValue(day); });
    ASSERT_FALSE(html.isEmpty());
    const QRegularExpression rowPattern(QStringLiteral("<tr data-yksus=\"(\\d+)\"><td>.*?</td><td class=\"n\">(\\d+)</td>"));
    int units = 0;
    for (auto row = rowPattern.globalMatch(QString::fromLatin1(html)); row.hasNext(); ++units) {
        const auto r = row.next();
        // The same count by each contract's own row rather than a grouped join.
        EXPECT_EQ(r.captured(2), scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tooleping T WHERE T.Allyksus = %1 AND ")
                                            .arg(r.captured(1)) + validIn(day, day)));
    }
    // A unit without valid contracts must still have its row, showing 0.
    EXPECT_EQ(QString::number(units), scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Allyksus")));
}

TEST_F(HTMLSamples, PeriodSumsAgreeWithTheScheduleEngine)
{
    const QByteArray html = page(16, QStringLiteral("html-perioodi-summad"),
                                 [](TReportParamEng& e) { e.GetParameterByName(QStringLiteral("kuupaev"))->SetValue(month()); });
    ASSERT_FALSE(html.isEmpty());
    // The table may span several lines, so the dot must match line breaks; the lazy group stops at
    // the first closing tag. Only the first contract's table is checked.
    const QRegularExpression tablePattern(QStringLiteral("<table class=\"periood\" data-leping=\"(\\d+)\">(.*?)</table>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const auto first = tablePattern.match(QString::fromLatin1(html));
    ASSERT_TRUE(first.hasMatch());
    const Ref<IBOTooleping> l = OPFService->Get<IBOTooleping>(first.captured(1).toInt());
    const Ref<IYHPSummad> s = l->GetGraafik(DemoTestYear, DemoTestMonth)->GetYHPSummad();
    const int k = s->GetKuuIndex(DemoTestYear, DemoTestMonth);
    // Formats minutes as hours and minutes: 9600 gives 160:00. The sign is written separately
    // because -30 / 60 is 0 and would lose it; this way -30 gives -0:30.
    const auto hours = [](int m) { return QStringLiteral("%1%2:%3").arg(m < 0 ? QStringLiteral("-") : QString()).arg(std::abs(m) / 60)
                                              .arg(std::abs(m) % 60, 2, 10, QLatin1Char('0')); };
    const QRegularExpression normRow(QStringLiteral("<tr><td>Normtunnid</td>((?:<td class=\"n\">[^<]*</td>)+)</tr>"));
    const auto norms = normRow.match(first.captured(2));
    ASSERT_TRUE(norms.hasMatch()) << first.captured(2).toStdString();
    // Each piece keeps its opening tag, so an empty cell is not dropped; only the empty remainder
    // after the last closing tag is.
    const QStringList cells = norms.captured(1).split(QStringLiteral("</td>"), Qt::SkipEmptyParts);
    // One cell per month of the period plus a closing total. This must hold before indexing by k
    // below.
    ASSERT_EQ(cells.size(), s->GetPerioodiPikkus() + 1);
    EXPECT_EQ(cells[k].mid(cells[k].indexOf(u'>') + 1), hours(s->GetKuuNormtunnid(k)));
    // The total is checked against the norm held by the period's overtime object, not by adding up
    // the month cells.
    EXPECT_EQ(cells.last().mid(cells.last().indexOf(u'>') + 1), hours(s->GetPerioodiYletunnid()->GetNorm()));
}

}  // namespace
