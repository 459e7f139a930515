// The day chart over a hand-made Wednesday, 10 March 2010: a 7:00-15:30 day shift with an extra pay, a night
// shift from the evening before, an evening shift into the next day and a sickness day, one contract each.
// The bars are checked in the content stream, the texts and sums read back with qpdf and poppler.
#include "schedule/ItemFixture.h"

#include "domain/SysNames.h"
#include "opf/Progressor.h"
#include "opf/WinCodes.h"
#include "opf/cBOList.h"
#include "reports/cRepPDFPaevaGr.h"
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

class PaevaGraafik : public ItemDb {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        s_day = vahetus(vhlToopaev, 7 * 60, 510);
        s_paev = isik(QStringLiteral("PA"));
        item(s_paev, s_day, d(2010, 3, 10))->Save();
        s_oo = isik(QStringLiteral("PO"));
        item(s_oo, vahetus(vhlToovahetus, 22 * 60, 480), d(2010, 3, 9))->Save();
        s_ohtu = isik(QStringLiteral("PE"));
        item(s_ohtu, vahetus(vhlToovahetus, 20 * 60, 480), d(2010, 3, 10))->Save();
        s_haige = isik(QStringLiteral("PH"));
        s_haigus = vahetus(vhlHaigus, 8 * 60, 480);
        item(s_haige, s_haigus, d(2010, 3, 10))->Save();
        Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
        liik->SetName(QStringLiteral("Lisatasu PA"));
        liik->Save();
        for (const auto& [day, raw] : {std::pair{10, 125000}, std::pair{11, 990000}}) {
            Ref<IBOLisatasuItm> tasu = OPFService->CreateNew<IBOLisatasuItm>();
            tasu->SetTooleping(s_paev);
            tasu->SetKuupaev(d(2010, 3, day));
            tasu->SetLisatasu(liik);
            tasu->SetSumma(Currency::fromRaw(raw));
            tasu->Save();
        }
    }
    static void TearDownTestSuite()
    {
        for (Ref<IBOTooleping>* l : {&s_paev, &s_oo, &s_ohtu, &s_haige})
            l->reset();
        s_day.reset();
        s_haigus.reset();
        ItemDb::TearDownTestSuite();
    }

protected:
    static Ref<IBOList> list(const std::vector<IBOTooleping*>& items)
    {
        Ref<TBaseBOList> l = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
        for (IBOTooleping* bo : items)
            l->Add(bo);
        return Ref<IBOList>(static_cast<IEditableBOList*>(l.get()));
    }

    static std::unique_ptr<TPDFReportPaevaGraafikud> report(const std::vector<IBOTooleping*>& items)
    {
        auto r = std::make_unique<TPDFReportPaevaGraafikud>();
        r->Kuupaev = d(2010, 3, 10);
        r->TimeFormat = tsTime;
        r->Toolepingud = list(items);
        r->TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi};
        return r;
    }

    static std::vector<IBOTooleping*> all() { return {s_paev.get(), s_oo.get(), s_ohtu.get(), s_haige.get()}; }

    static pdftest::ReadBack write(TBasePDFReport& r, const QString& label = {})
    {
        return pdftest::writeAndReadBack(r, QStringLiteral("day-"), label);
    }

    // The horizontal middle (points from the left) of the first word of the text in pdftotext's boxes.
    static double wordMiddle(const QByteArray& bbox, const QString& word)
    {
        static const QRegularExpression box(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
        for (auto it = box.globalMatch(QString::fromUtf8(bbox)); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(3) == word)
                return (m.captured(1).toDouble() + m.captured(2).toDouble()) / 2;
        }
        return -1;
    }

    // The clip rectangles of the bars, in drawing order: "x y w h".
    static QStringList clips(const QByteArray& raw)
    {
        QStringList result;
        static const QRegularExpression clip(QStringLiteral("q (-?\\d+ -?\\d+ -?\\d+ -?\\d+) re W n\r\nBT\r\n"));
        for (auto it = clip.globalMatch(QString::fromLatin1(raw)); it.hasNext();)
            result << it.next().captured(1);
        return result;
    }

    static inline Ref<IBOTooleping> s_paev, s_oo, s_ohtu, s_haige;
    static inline Ref<IBOVahetus> s_day, s_haigus;
};

TEST_F(PaevaGraafik, ItemTextsAndDaySumsByHand)
{
    auto r = report(all());
    ASSERT_TRUE(r->LayOut());
    const QString name = s_day->Description();
    const Ref<IBOList> items = s_paev->GetGraafik(2010, 3)->GetPaevaGrItemid(10);
    ASSERT_EQ(items->GetCount(), 1);
    EXPECT_EQ(TPDFReportPaevaGraafikud::GetGrItmDesc(items->itemAs<IBOGraafikuItm>(0).get()),
              QStringLiteral("7:00..15:30 ") + name);
    const Ref<IBOList> sick = s_haige->GetGraafik(2010, 3)->GetPaevaGrItemid(10);
    ASSERT_EQ(sick->GetCount(), 1);
    EXPECT_EQ(TPDFReportPaevaGraafikud::GetGrItmDesc(sick->itemAs<IBOGraafikuItm>(0).get()),
              s_haigus->Description() + QStringLiteral("   "));

    // Day 7:00-15:30: 8:30 of day hours. Night shift 22-06 from the 9th: 6 night hours on the 10th. Evening
    // shift 20-04: 4 hours on the 10th, 2 of them night hours; the fixture's organisation has no evening hours,
    // so 20-22 are day hours. Sickness: no work hours.
    struct Case {
        IBOTooleping* leping;
        TLepinguSummaItem sum;
        QString hidden;   // zeros blank
        QString shown;
    };
    const Case cases[] = {
        {s_paev, lsiTooH, "08:30", "08:30"},   {s_paev, lsiPaevaH, "08:30", "08:30"}, {s_paev, lsiOhtuH, "", "00:00"},
        {s_oo, lsiOoH, "06:00", "06:00"},      {s_oo, lsiTooH, "06:00", "06:00"},     {s_oo, lsiPaevaH, "", "00:00"},
        {s_ohtu, lsiPaevaH, "02:00", "02:00"},  {s_ohtu, lsiOoH, "02:00", "02:00"},    {s_ohtu, lsiTooH, "04:00", "04:00"},
        {s_haige, lsiTooH, "", "00:00"},       {s_paev, lsiLisatasuSum, "12.50", "12.50"},
        {s_oo, lsiLisatasuSum, "", "0.00"},    {s_paev, lsiNormH, "?", "?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r->GetTLPaevaSumValue(c.leping, c.sum, true), c.hidden) << c.leping->GetID() << ' ' << int(c.sum);
        EXPECT_EQ(r->GetTLPaevaSumValue(c.leping, c.sum, false), c.shown) << c.leping->GetID() << ' ' << int(c.sum);
    }

    // A planner who may not see extra pays gets the column blank.
    const Ref<ISystemUser> planner = CurrentSysUser;
    ASSERT_TRUE(planner && planner->GetLisatasuNagemine());
    Ref<ISystemUser> user = OPFService->CreateNew<ISystemUser>();
    user->SetLisatasuNagemine(false);
    CurrentSysUser = user;
    EXPECT_EQ(r->GetTLPaevaSumValue(s_paev, lsiLisatasuSum, false), QString());
    CurrentSysUser = planner;
}

TEST_F(PaevaGraafik, BarsRunFromWorkStartToWorkEndCutAtTheDaysEnds)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    const auto make = [] {
        auto r = report(all());
        r->SumColumns = {lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiLisatasuSum};
        r->Pealkiri = QStringLiteral("Allüksus: Kõik");
        return r;
    };
    // A first layout gives the columns' widths, to read the sum columns back on their own.
    auto first = make();
    ASSERT_TRUE(first->LayOut());
    const qint32 sumsLeft = RoundHalfEven(17 * PointsPerMillimetre) + first->GetFlexColWidth(0, 24);
    auto r = make();
    const pdftest::ReadBack back = write(*r);
    ASSERT_EQ(r->Pages().GetCount(), 1);

    // The hour width is what the page leaves, by 24.
    // The default margins: left 17, top 15, right 10, bottom 10 millimetres.
    const qint32 x0 = RoundHalfEven(17 * PointsPerMillimetre);
    const qint32 printable = 595 - RoundHalfEven(27 * PointsPerMillimetre);
    const qint32 c0 = r->FlexColWidths[0];
    const qint32 sums = r->GetFlexColWidth(25, 29);
    const qint32 hw = (printable - c0 - sums) / 24;
    ASSERT_EQ(r->HourWidth(), hw);
    ASSERT_GT(hw, 0);
    const qint32 xd = x0 + c0;
    const qint32 h = 24 * hw;
    const auto px = [hw](int minutes) { return RoundHalfEven(double(hw) / 60 * minutes); };
    // Rows 10 points high under the title (2 points) and the header: the date's line of 11 points (its 10-point
    // text's descenders over the line below) and the hours' line of 10.
    const qint32 top = 842 - RoundHalfEven(15 * PointsPerMillimetre) - 2 - 21;
    const auto rect = [](qint32 x, qint32 y, qint32 w) { return QStringLiteral("%1 %2 %3 -10").arg(x).arg(y).arg(w); };
    const QString start7 = rect(xd + px(7 * 60), top, h - px(7 * 60) - px(1440 - 930));
    EXPECT_EQ(clips(back.raw), (QStringList{
                                   start7,
                                   rect(xd, top - 10, h - px(1440 - 6 * 60)),  // from the evening before: the left border
                                   rect(xd + px(20 * 60), top - 20, h - px(20 * 60)),  // into the next day: the right border
                                   rect(xd + 2, top - 30, h - 2),                      // the sickness band
                               }));
    // The work bars are filled silver, the absence is not; each bar's text is clipped to it.
    const QByteArray silver = TBasePDFReport::ColorASPDFRGBTriple(0xC0C0C0) + " rg\r\n";
    EXPECT_EQ(back.raw.count(silver), 3);
    EXPECT_TRUE(back.raw.contains(silver + start7.toLatin1() + " re f\r\nq " + start7.toLatin1() + " re W n\r\n"));
    EXPECT_EQ(back.raw.count(" re W n\r\n"), back.raw.count("Q\r\n"));

    if (back.text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // A bar shows the whole words of its text that fit it, never half a figure: the day shift's bar holds its
    // times and name, not the shift's own times in brackets after them.
    EXPECT_TRUE(back.raw.contains("(7:00..15:30 " + EscapePDFText(s_day->GetName().toLatin1()) + ") Tj")) << back.raw.constData();
    EXPECT_FALSE(back.text.contains(s_day->Description())) << back.text.toStdString();
    EXPECT_TRUE(back.text.contains(QStringLiteral("Allüksus: Kõik")));
    const QString date = LongDayName(4) + QStringLiteral(", 10 ") + LongMonthName(3) + QStringLiteral(" 2010");
    EXPECT_TRUE(back.text.contains(date)) << date.toStdString();
    // The sickness name repeats over the day.
    EXPECT_GE(back.text.count(s_haigus->Description()), 3);
    // The figures right of the hour columns, row by row (a bar's clipped text still stands in the text layer
    // there, so only the figures count): day, evening, night and work hours and the extra pays, zeros blank.
    EXPECT_EQ(pdftest::figureRows(back.bbox, sumsLeft), (QStringList{QStringLiteral("08:30 08:30 12.50"), QStringLiteral("06:00 06:00"),
                                                           QStringLiteral("02:00 02:00 04:00")}));
    // The hours on the borders between the hour columns.
    for (int hour : {1, 12, 23})
        EXPECT_NEAR(wordMiddle(back.bbox, QString::number(hour)), xd + hour * hw, 1.0) << hour;
}

TEST_F(PaevaGraafik, EdgeLayouts)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    {
        SCOPED_TRACE("an empty list still draws the header");
        auto r = report({});
        r->Pealkiri = QStringLiteral("Tühi");
        const pdftest::ReadBack back = write(*r);
        EXPECT_EQ(r->Pages().GetCount(), 1);
        EXPECT_TRUE(back.raw.contains("(T\xfchi) '"));
        EXPECT_TRUE(back.raw.contains("(T\xf6\xf6leping) Tj"));
        EXPECT_TRUE(back.raw.contains("(Kokku) Tj"));
        EXPECT_TRUE(back.raw.contains("(23) Tj"));
        EXPECT_TRUE(clips(back.raw).isEmpty());
    }
    {
        SCOPED_TRACE("no sum column: no Kokku heading over the table's right border");
        auto r = report({s_paev.get()});
        r->SumColumns.clear();
        const pdftest::ReadBack back = write(*r);
        EXPECT_EQ(r->GetFlexColCount(), 25);
        EXPECT_FALSE(back.raw.contains("(Kokku) Tj"));
    }
    {
        SCOPED_TRACE("without the colour the bars have no fill, only their clipped texts");
        auto r = report({s_paev.get(), s_ohtu.get()});
        r->BarColor = ColorNone;
        const pdftest::ReadBack back = write(*r);
        EXPECT_FALSE(back.raw.contains(" re f\r\n"));
        EXPECT_EQ(clips(back.raw).size(), 2);
    }
    {
        SCOPED_TRACE("the title on the first page only, the header on every page");
        std::vector<IBOTooleping*> many(100, s_paev.get());
        auto r = report(many);
        r->Pealkiri = QStringLiteral("Pealkiri");
        const pdftest::ReadBack back = write(*r);
        ASSERT_EQ(r->Pages().GetCount(), 2);
        // Page 1: (842 - top 43 - title 2 - header 20 - bottom 28) div 10 rows, page 2 the rest.
        const int first = (842 - 43 - 2 - 20 - 28) / 10;
        const QByteArray p1 = r->Pages().GetPage(0).Content().Data;
        const QByteArray p2 = r->Pages().GetPage(1).Content().Data;
        EXPECT_TRUE(p1.contains("(Pealkiri) '"));
        EXPECT_FALSE(p2.contains("(Pealkiri) '"));
        EXPECT_TRUE(p2.contains("(T\xf6\xf6leping) Tj"));
        EXPECT_EQ(clips(p1).size(), first);
        EXPECT_EQ(clips(p2).size(), 100 - first);
    }
}

TEST_F(PaevaGraafik, ColumnsWithNoRoomForTheHoursEndWithTheGuardsMessage)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    // Every contract column in a large font: the description alone is wider than the page.
    auto r = report(all());
    for (const TColumnTootajaKind kind : {ctkKood, ctkIsikukood, ctkAmet, ctkAllyksus, ctkLepNr, ctkKoormus})
        r->TLAndmed.include(kind);
    r->MainFontSize = 30;
    r->SumColumns = {lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiLisatasuSum};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.pdf"));
    try {
        r->SaveToFile(path);
        ADD_FAILURE() << "no error";
    } catch (const EAppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Tunniveerud ei mahu lehele"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PaevaGraafik, ProgressCountsThePagesAndACancelWritesNothing)
{
    class Progress : public IProgressor {
    public:
        int range = 0, steps = 0, cancelAt = -1;
        QStringList texts;
        bool GetIsCancelled() const override { return cancelAt >= 0 && steps >= cancelAt; }
        void SetInfoMsg(const QString& text) override { texts << text; }
        void Setup(int n) override { range = n; }
        void StepIt() override { ++steps; }
        void JumpIt(int n) override { steps += n; }
    };
    std::vector<IBOTooleping*> many(100, s_oo.get());
    {
        auto r = report(many);
        r->SumColumns = {lsiTooH, lsiOoH};
        Progress p;
        r->Progressor = &p;
        ASSERT_TRUE(r->LayOut());
        EXPECT_EQ(p.range, 100 * 3 + 1);
        EXPECT_EQ(p.steps, p.range);
        EXPECT_TRUE(p.texts.contains(QStringLiteral("Lehekülg 2")));
        EXPECT_EQ(p.texts.last(), QStringLiteral("Valmis!"));
    }
    auto r = report(many);
    Progress p;
    p.cancelAt = 50;
    r->Progressor = &p;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.pdf"));
    r->SaveToFile(path);
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
