// A contract's months over a hand-made contract: valid 1 February to 20 August 2010 in quarterly overtime
// periods, day shifts in February, March and May, a night shift from 30 April into 1 May and a sickness day
// in June. The rows, cells and sums are worked out here and read back from the PDF with qpdf and poppler.
#include "schedule/ItemFixture.h"

#include "opf/Progressor.h"
#include "opf/WinCodes.h"
#include "reports/cRepPDFKuudeGr.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOSystemUser.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include "PdfTestTools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

class KuudeGraafik : public ItemDb {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        Ref<IBOTooline> isik = tooline(QStringLiteral("KG"));
        isik->SetExternID(QStringLiteral("T7"));
        isik->Save();
        Ref<IBOTooleping> l = leping(isik, allyksus(QStringLiteral("KG")), amet(QStringLiteral("KG")), d(2010, 2, 1), d(2010, 8, 20));
        l->SetYleHPeriood(3);
        l->SetYleHPerAlgKuu(1);
        l->SetLepinguNr(QStringLiteral("L-7"));
        l->Save();
        s_leping = OPFService->Get<IBOTooleping>(l->GetID());
        const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 8 * 60, 480);
        for (const TDateTime day : {d(2010, 2, 1), d(2010, 2, 2), d(2010, 3, 15), d(2010, 5, 3)})
            item(s_leping, paev, day)->Save();
        item(s_leping, vahetus(vhlToovahetus, 22 * 60, 480), d(2010, 4, 30))->Save();
        item(s_leping, vahetus(vhlHaigus, 8 * 60, 480), d(2010, 6, 7))->Save();
        Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
        liik->SetName(QStringLiteral("Lisatasu KG"));
        liik->Save();
        Ref<IBOLisatasuItm> tasu = OPFService->CreateNew<IBOLisatasuItm>();
        tasu->SetTooleping(s_leping);
        tasu->SetKuupaev(d(2010, 2, 10));
        tasu->SetLisatasu(liik);
        tasu->SetSumma(Currency::fromRaw(125000));
        tasu->Save();
    }
    static void TearDownTestSuite()
    {
        s_leping.reset();
        ItemDb::TearDownTestSuite();
    }

protected:
    static std::unique_ptr<TPDFReportTLKuudeTooajatabelid> report(quint8 order = 1, quint8 dayColumns = 0)
    {
        auto r = std::make_unique<TPDFReportTLKuudeTooajatabelid>();
        r->Tooleping = s_leping;
        r->StartYear = 2010;
        r->StartMonth = 1;
        r->EndYear = 2010;
        r->EndMonth = 8;
        r->OrderBy = order;
        r->DayColumns = dayColumns;
        r->TimeFormat = tsTime;
        r->VKPrefix = r->VKSufix = QStringLiteral(".");
        r->VKEraldaja = QStringLiteral("..");
        r->GrItmSeparator = QStringLiteral(",");
        r->SumColumns = {lsiTooH, lsiQYleH, lsiYHPSaldoEOM};
        r->SumRow = true;
        r->PaperSize = psA3;
        r->Orientation = poLandscape;
        return r;
    }

    // The highest a header row may stand on a page 842 points high: its sum captions, rising from its lower
    // line, end under the top margin of 15 mm.
    static qint32 captionsCeiling(qint32 rh)
    {
        QStringList captions;
        for (const TLepinguSummaItem sum : {lsiTooH, lsiQYleH, lsiYHPSaldoEOM})
            captions << GUIConstants().LepinguSummaItemCaptions.value(sum);
        return 842 - RoundHalfEven(15 * PointsPerMillimetre) + rh -
               TPDFFlexTableReport::TurnedCaptionsHeight(captions, TPDFReportTLKuudeTooajatabelid::CaptionSize,
                                                         TPDFReportTLKuudeTooajatabelid::CaptionDegrees);
    }
    // The first page's header row: 15 points under the top margin, lower when the captions need it.
    static qint32 firstHead(qint32 rh) { return std::min(842 - RoundHalfEven(15 * PointsPerMillimetre) - 15, captionsCeiling(rh)); }

    static pdftest::ReadBack write(TBasePDFReport& r, const QString& label = {})
    {
        return pdftest::writeAndReadBack(r, QStringLiteral("months-"), label);
    }

    static QString monthsOf(const TPDFReportTLKuudeTooajatabelid& r)
    {
        QStringList months;
        for (const TMonthRowInfoRec& row : r.MonthRows)
            months << QStringLiteral("%1-%2%3").arg(row.Aasta).arg(row.Kuu).arg(row.PerioodiLopp ? QStringLiteral("*") : QString());
        return months.join(u' ');
    }

    static inline Ref<IBOTooleping> s_leping;
};

TEST_F(KuudeGraafik, RowsStartAtTheContractAndMarkThePeriodEnds)
{
    auto r = report();
    r->InitRepData();
    // The range from January is cut to the contract's February; March and June end their quarters, August the range.
    EXPECT_EQ(monthsOf(*r), QStringLiteral("2010-2 2010-3* 2010-4 2010-5 2010-6* 2010-7 2010-8*"));
    auto down = report(2);
    down->InitRepData();
    EXPECT_EQ(monthsOf(*down), QStringLiteral("2010-8* 2010-7 2010-6* 2010-5 2010-4 2010-3* 2010-2"));
    // Work hours by hand: February 16, March 8, April 2 (22-24), May 6 + 8, nothing later.
    QStringList work;
    for (const TMonthRowInfoRec& row : r->MonthRows)
        work << row.Summad.at(0).Text;
    EXPECT_EQ(work, (QStringList{"16:00", "08:00", "02:00", "14:00", "", "", ""}));
    // August, where the contract ends on the 20th, keeps its sums.
    EXPECT_EQ(r->MonthRows.back().Summad.size(), 3u);
    EXPECT_EQ(r->SumTotals[0], 40 * 60);
    // The period's overtime counts at the periods' ends only.
    qint64 ends = 0;
    for (const TMonthRowInfoRec& row : r->MonthRows)
        if (row.PerioodiLopp)
            ends += row.Summad.at(1).Value;
    EXPECT_EQ(r->SumTotals[1], ends);
    EXPECT_EQ(r->Title(), QStringLiteral("[T7] Eha Tamm KG 4KG, tööleping L-7 kehtib alates 01.02.2010 kuni 20.08.2010"));

    // February's extra pay, blank for a planner who may not see extra pays.
    const auto extraPays = [] {
        auto x = report();
        x->SumColumns = {lsiLisatasuSum};
        x->InitRepData();
        QStringList texts;
        for (const TMonthRowInfoRec& row : x->MonthRows)
            texts << row.Summad.at(0).Text;
        return texts.join(u'/') + u'=' + QString::number(x->SumTotals[0]);
    };
    EXPECT_EQ(extraPays(), QStringLiteral("12.50//////=125000"));
    const Ref<ISystemUser> planner = CurrentSysUser;
    ASSERT_TRUE(planner && planner->GetLisatasuNagemine());
    Ref<ISystemUser> user = OPFService->CreateNew<ISystemUser>();
    user->SetLisatasuNagemine(false);
    CurrentSysUser = user;
    EXPECT_EQ(extraPays(), QStringLiteral("//////=0"));
    CurrentSysUser = planner;
}

TEST_F(KuudeGraafik, DayCellsByContent)
{
    auto r = report(1, 1);
    const auto cell = [&](int m, int day) {
        const TDayCellContentItm c = r->CreateTLGrDayContent(s_leping, 2010, m, day);
        return QStringList{c.Eelmine, c.Text, c.Jargmine, QString::number(c.Flags)}.join(u'|');
    };
    struct Case {
        TCellTextKind content;
        int month, day;
        const char* expected;  // tail|main|continuing|flags
    };
    const Case cases[] = {
        {cckKellad, 2, 1, "|8..16||0"},  {cckKellad, 4, 30, "||22.|0"}, {cckKellad, 5, 1, ".6|||0"},
        {cckKellad, 5, 2, "|||0"},       {cckKellad, 8, 25, "|||1"},    {cckKellad, 1, 15, "|||1"},
        {cckVahH, 2, 1, "|08:00||0"},    {cckVahH, 4, 30, "|08:00||0"}, {cckPaevH, 4, 30, "|02:00||0"},
        {cckPaevH, 5, 1, "|06:00||0"},   {cckCount, 4, 30, "|1||0"},    {cckCount, 5, 1, "|||0"},
    };
    for (const Case& c : cases) {
        r->CellContent = c.content;
        EXPECT_EQ(cell(c.month, c.day), QString::fromUtf8(c.expected)) << int(c.content) << ' ' << c.month << '-' << c.day;
    }
    r->CellContent = cckTahis;
    const QString tahis = s_leping->GetGraafik(2010, 6)->GetGraafik(7)->itemAs<IBOGraafikuItm>(0)->GetVahetus()->GetTahis();
    EXPECT_EQ(cell(6, 7), QStringLiteral("|%1||8").arg(tahis));
}

TEST_F(KuudeGraafik, TheTableReadBack)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    struct Case {
        const char* name;
        quint8 order;
        quint8 dayColumns;
    };
    for (const Case& c : {Case{"ascending by date", 1, 1}, Case{"descending by weekday", 2, 2}, Case{"ascending, no days", 1, 0}}) {
        SCOPED_TRACE(c.name);
        auto r = report(c.order, c.dayColumns);
        r->DayMarks = true;
        r->WeekendColor = 0x00FF00;
        r->SysVahColors = true;
        const pdftest::ReadBack back = write(*r, QStringLiteral("-%1%2").arg(c.order).arg(c.dayColumns));
        ASSERT_EQ(r->Pages().GetCount(), 1);
        const QByteArray content = r->Pages().GetPage(0).Content().Data;
        // The three sum captions turned 50 degrees.
        EXPECT_EQ(content.count("0.64 0.77 -0.77 0.64 "), 3);
        // The title: along the top with day columns, turned up the left edge without.
        static const QRegularExpression turned(QStringLiteral("0.00 1.00 -1.00 0.00 48 -?\\d+ Tm\r\n\\(\\[T7\\]"));
        EXPECT_EQ(turned.match(QString::fromLatin1(content)).hasMatch(), c.dayColumns == 0);
        EXPECT_TRUE(content.contains("([T7] Eha Tamm KG 4KG, t\xf6\xf6leping L-7 kehtib alates 01.02.2010 kuni 20.08.2010) Tj"));

        const qint32 rh = r->RowHeight;
        ASSERT_EQ(rh, 12);
        const qint32 x0 = RoundHalfEven(17 * PointsPerMillimetre) + (c.dayColumns == 0 ? 3 : 0);
        // The header row 15 points under the top margin, or lower, so that the turned captions rising from its
        // lower line end under the margin.
        const qint32 top = firstHead(rh) - rh;
        const int sums = 1 + r->DayColCount;
        const qint32 xs = x0 + r->GetFlexColWidth(0, sums - 1);
        // The period's overtime stands between lines at the periods' ends: under them ascending, above them
        // descending (rows: March, June and August).
        const QList<int> endRows = c.order == 1 ? QList<int>{1, 4, 6} : QList<int>{0, 2, 5};
        const qint32 qx = xs + r->FlexColWidths[size_t(sums)];
        const qint32 qw = r->FlexColWidths[size_t(sums + 1)];
        for (int row : endRows) {
            const qint32 ly = c.order == 1 ? top - (row + 1) * rh : top - row * rh;
            EXPECT_TRUE(content.contains(PDFInt(qx) + ' ' + PDFInt(ly) + " m " + PDFInt(qx + qw) + ' ' + PDFInt(ly) + " l\r\n")) << row;
        }
        // The sums by row, then the totals staggered: work hours one row below the last month, the period's
        // overtime two rows below; the balance has none. Overtime prints in the periods' last months only.
        const QStringList rows = pdftest::figureRows(back.bbox, xs);
        ASSERT_EQ(rows.size(), 7 + 2) << rows.join(u'/').toStdString();
        EXPECT_EQ(rows[7], QStringLiteral("40:00"));
        EXPECT_EQ(rows[8], r->TLMonthSumItemAsStr(r->SumTotals[1], lsiQYleH, true));
        const QString feb = rows[c.order == 1 ? 0 : 6];
        EXPECT_TRUE(feb.startsWith(QStringLiteral("16:00 "))) << feb.toStdString();
        EXPECT_EQ(feb.split(u' ').size(), 2) << "no overtime in February: " << feb.toStdString();
        EXPECT_EQ(rows[c.order == 1 ? 1 : 5].split(u' ').size(), 3) << "overtime in March";

        if (c.dayColumns == 1) {
            // February's 29 to 31 take the non-calendar grey.
            const qint32 fx = x0 + r->GetFlexColWidth(0, 28);
            const QByteArray feb29 = TBasePDFReport::ColorASPDFRGBTriple(0x808080) + " rg\r\n" + PDFInt(fx) + ' ' + PDFInt(top) + ' ' + PDFInt(r->GetFlexColWidth(29, 31)) + ' ' +
                                     PDFInt(-rh) + " re f\r\n";
            EXPECT_TRUE(content.contains(feb29));
            // The weekend of 6 and 7 February is one rectangle; the sickness day of 7 June takes its kind's colour.
            EXPECT_TRUE(content.contains(TBasePDFReport::ColorASPDFRGBTriple(0x00FF00) + " rg\r\n" + PDFInt(x0 + r->GetFlexColWidth(0, 5)) +
                                         ' ' + PDFInt(top) + ' ' + PDFInt(r->GetFlexColWidth(6, 7)) + ' ' + PDFInt(-rh) + " re f\r\n"));
            EXPECT_TRUE(content.contains(r->GetColorCmdForFlag(3) + "\r\n" + PDFInt(x0 + r->GetFlexColWidth(0, 6)) + ' ' +
                                         PDFInt(top - 4 * rh) + ' ' + PDFInt(r->FlexColWidths[7]) + ' ' + PDFInt(-rh) + " re f\r\n"));
            // Days after the contract's end in August are grey as invalid.
            const qint32 ax = x0 + r->GetFlexColWidth(0, 20);
            EXPECT_TRUE(content.contains(".5 g\r\n" + PDFInt(ax) + ' ' + PDFInt(top - 6 * rh) + ' ' + PDFInt(r->GetFlexColWidth(21, 31)) +
                                         ' ' + PDFInt(-rh) + " re f\r\n"));
        }
        if (c.dayColumns == 2) {
            // August 2010 starts on a Sunday: six non-calendar cells before its first day; 6 + 31 columns.
            EXPECT_EQ(r->DayColCount, 37);
            const qint32 dx = x0 + r->FlexColWidths[0];
            EXPECT_TRUE(content.contains(TBasePDFReport::ColorASPDFRGBTriple(0x808080) + " rg\r\n" + PDFInt(dx) + ' ' + PDFInt(top) + ' ' + PDFInt(r->GetFlexColWidth(1, 6)) + ' ' +
                                         PDFInt(-rh) + " re f\r\n"));
        }
    }
}

TEST_F(KuudeGraafik, LayoutsThatCannotBePlacedEndWithAMessageAndLongRangesStayBounded)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    struct Case {
        const char* name;
        TPDFMargins margins;
        const char* message;
    };
    for (const Case& c : {Case{"a column wider than the page", {415, 15, 0, 10}, "Veerg 0 ei mahu lehele"},
                          Case{"no room for a month row", {17, 145, 10, 145}, "Kuu rida ei mahu lehele"}}) {
        SCOPED_TRACE(c.name);
        auto r = report();
        r->Margins = c.margins;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.pdf"));
        try {
            r->SaveToFile(path);
            ADD_FAILURE() << "no error";
        } catch (const EAppError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(path));
    }
    // 1950 to 2100 is cut to the contract's start and ends in 2100: every month once, on a bounded number of
    // row pages that each count their header row.
    auto r = report();
    r->StartYear = 1950;
    r->EndYear = 2100;
    r->EndMonth = 12;
    r->PaperSize = psA4;
    r->Orientation = poPortrait;
    ASSERT_TRUE(r->LayOut());
    const int months = (2100 - 2010) * 12 + 12 - 1;
    EXPECT_EQ(int(r->MonthRows.size()), months);
    const qint32 rh = r->RowHeight;
    const qint32 b = RoundHalfEven(10 * PointsPerMillimetre);
    const int first = (firstHead(rh) - rh - b) / rh;
    const int next = (std::min(842 - RoundHalfEven(15 * PointsPerMillimetre), captionsCeiling(rh)) - rh - b) / rh;
    EXPECT_EQ(r->Pages().GetCount(), 1 + (months - first + next - 1) / next);
}

}  // namespace
