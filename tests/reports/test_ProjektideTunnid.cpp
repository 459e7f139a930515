// The project-hours report (20) and the projects' month hours (39) over a small hand-made March 2010: projects
// A with its sub-project B and a project C; contract X works only on B (two day shifts, 16 hours), contract Y
// on A (one day shift and one evening shift), contract Z on no project. Read back from the PDF with poppler.
#include "schedule/ItemFixture.h"

#include "opf/Progressor.h"
#include "opf/cBOList.h"
#include "reports/cRepPDFPrjSum.h"
#include "reports/cRepPDFTLProjektides.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include "PdfLayoutCheck.h"
#include "PdfTestTools.h"

#include <gtest/gtest.h>

#include <functional>

using namespace wextest;

namespace {

// Records the progress and asks to cancel from the given step on.
class RecordingProgressor : public IProgressor {
public:
    int max = 0;
    int steps = 0;
    int cancelAt = -1;
    QStringList texts;
    bool GetIsCancelled() const override { return cancelAt >= 0 && steps >= cancelAt; }
    void SetInfoMsg(const QString& text) override { texts << text; }
    void Setup(int m) override { max = m; }
    void StepIt() override { ++steps; }
    void JumpIt(int n) override { steps += n; }
};

class ProjektideTunnid : public ItemDb {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        s_pa = projekt(QStringLiteral("A"), d(2009, 1, 1));
        s_pb = projekt(QStringLiteral("B"), d(2009, 6, 1));
        s_pb->SetProjekt(s_pa);
        s_pb->Save();
        s_pc = projekt(QStringLiteral("C"), d(2010, 2, 1));
        s_pc->SetKuni(d(2010, 12, 31));
        s_pc->Save();
        const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
        s_x = isik(QStringLiteral("PX"));
        s_x->SetProjekt(s_pb);
        s_x->Save();
        item(s_x, paev, d(2010, 3, 1))->Save();
        item(s_x, paev, d(2010, 3, 2))->Save();
        s_y = isik(QStringLiteral("PY"));
        s_y->SetProjekt(s_pa);
        s_y->Save();
        item(s_y, paev, d(2010, 3, 3))->Save();
        item(s_y, vahetus(vhlToopaev, 960, 360), d(2010, 3, 4))->Save();
        s_z = isik(QStringLiteral("PZ"));
        // W on C in April: Good Friday (2 April 2010, a public holiday) and the Tuesday after Easter.
        s_w = isik(QStringLiteral("PW"));
        s_w->SetProjekt(s_pc);
        s_w->Save();
        item(s_w, paev, d(2010, 4, 2))->Save();
        item(s_w, paev, d(2010, 4, 6))->Save();
    }
    static void TearDownTestSuite()
    {
        s_pa.reset();
        s_pb.reset();
        s_pc.reset();
        s_x.reset();
        s_y.reset();
        s_z.reset();
        s_w.reset();
        ItemDb::TearDownTestSuite();
    }

protected:
    static Ref<IBOList> list(const QUuid& type, std::initializer_list<IBOBase*> items)
    {
        Ref<TBaseBOList> l = makeRef<TBaseBOList>(type, true);
        for (IBOBase* bo : items)
            l->Add(bo);
        return Ref<IBOList>(static_cast<IEditableBOList*>(l.get()));
    }

    static std::unique_ptr<TPDFToolepingProjektides> report20(std::initializer_list<IBOBase*> lepingud)
    {
        auto r = std::make_unique<TPDFToolepingProjektides>();
        r->Aasta = 2010;
        r->Kuu = 3;
        r->TimeFormat = tsTime;
        r->TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi};
        r->Toolepingud = list(IBOTooleping::iid(), lepingud);
        return r;
    }

    static std::unique_ptr<TPDFProjektideSummad> report39(std::initializer_list<IBOBase*> projektid)
    {
        auto r = std::make_unique<TPDFProjektideSummad>();
        r->Aasta = 2010;
        r->Kuu = 3;
        r->AjaFormaat = tsTime;
        r->Toolepingud = list(IBOProjekt::iid(), projektid);
        return r;
    }

    // The line of the layout text holding the text, blanks squeezed; empty when none does.
    static QString lineOf(const QString& text, const QString& part)
    {
        for (const QString& line : text.split(u'\n'))
            if (line.contains(part))
                return line.simplified();
        return {};
    }
    static int columnOf(const QString& text, const QString& part)
    {
        for (const QString& line : text.split(u'\n'))
            if (line.contains(part))
                return int(line.indexOf(part));
        return -1;
    }

    // Day, evening and night minutes of the contract's whole month: X and Y each work on one project only, so
    // this is their project's share reached without the project filter.
    static std::array<qint32, 3> kuu(IBOTooleping* l)
    {
        const Ref<IPOOSummad> s = l->GetGraafik(2010, 3)->GetTootunnid();
        return {s->GetPaeva(), s->GetOhtu(), s->GetOised()};
    }
    static QString t(qint32 minutes) { return MinsToTimeStr(minutes, tsTime, true); }

    static inline Ref<IBOProjekt> s_pa, s_pb, s_pc;
    static inline Ref<IBOTooleping> s_x, s_y, s_z, s_w;
};

TEST_F(ProjektideTunnid, AContractOnASubProjectOnlyPrintsTheParentByNameAndTheSubProjectIndented)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    // Sixteen day hours by hand: two shifts of 8:00-16:00.
    ASSERT_EQ(kuu(s_x.get()), (std::array<qint32, 3>{960, 0, 0}));
    struct Case {
        const char* name;
        bool ainultPea;
        bool sumRow;
    };
    for (const Case& c : {Case{"sub-projects", false, false}, Case{"top-level only", true, true}}) {
        SCOPED_TRACE(c.name);
        auto r = report20({s_x.get()});
        r->AinultPeaprojektid = c.ainultPea;
        r->SumRow = c.sumRow;
        const pdftest::ReadBack back = pdftest::writeAndReadBack(*r);
        EXPECT_EQ(r->Pages().GetCount(), 1);
        // One page: no footer.
        EXPECT_FALSE(back.raw.contains("(Leht "));
        if (back.text.isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        EXPECT_EQ(lineOf(back.text, QStringLiteral("Tamm PX")), QStringLiteral("Eha, Tamm PX"));
        EXPECT_FALSE(lineOf(back.text, QStringLiteral("Töötunnid")).isEmpty());
        EXPECT_TRUE(lineOf(back.text, QStringLiteral("Pühadetunnid")).isEmpty());
        EXPECT_TRUE(lineOf(back.text, QStringLiteral("Õh h")).endsWith(QStringLiteral("Pä h Õh h Öö h Sum")));
        if (!c.ainultPea) {
            // A has no figures; B carries 16:00 day and total, its empty evening and night cells print nothing.
            EXPECT_EQ(lineOf(back.text, QStringLiteral("Projekt A")), QStringLiteral("Projekt A"));
            EXPECT_EQ(lineOf(back.text, QStringLiteral("Projekt B")), QStringLiteral("Projekt B 16:00 16:00"));
            EXPECT_GT(columnOf(back.text, QStringLiteral("Projekt B")), columnOf(back.text, QStringLiteral("Projekt A")) + 3);
            EXPECT_FALSE(back.text.contains(QStringLiteral("Kõikides projektides kokku")));
        } else {
            EXPECT_EQ(lineOf(back.text, QStringLiteral("Projekt A")), QStringLiteral("Projekt A 16:00 16:00"));
            EXPECT_FALSE(back.text.contains(QStringLiteral("Projekt B")));
            // The total row prints its zeros.
            EXPECT_EQ(lineOf(back.text, QStringLiteral("Kõikides projektides kokku")),
                      QStringLiteral("Kõikides projektides kokku 16:00 00:00 00:00 16:00"));
        }
    }
}

TEST_F(ProjektideTunnid, BlocksHolidayColumnsAndTheClosingBlockAddUpOverTheContracts)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    const std::array<qint32, 3> x = kuu(s_x.get());
    const std::array<qint32, 3> y = kuu(s_y.get());
    ASSERT_EQ(x[0] + x[1] + x[2], 960);
    ASSERT_EQ(y[0] + y[1] + y[2], 480 + 360);
    auto r = report20({s_x.get(), s_z.get(), s_y.get()});
    r->SumRow = true;
    r->GrandTotal = true;
    r->PyhadeTunnid = true;
    r->EmptyCells = false;
    const pdftest::ReadBack back = pdftest::writeAndReadBack(*r);
    if (back.text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // Z worked on no project: no block.
    EXPECT_FALSE(back.text.contains(QStringLiteral("Tamm PZ")));
    EXPECT_FALSE(lineOf(back.text, QStringLiteral("Pühadetunnid")).isEmpty());
    EXPECT_TRUE(lineOf(back.text, QStringLiteral("Õh h")).endsWith(QStringLiteral("Pä h Õh h Öö h Sum Pä h Õh h Öö h Sum")));
    const QStringList lines = back.text.split(u'\n');
    QStringList totals, rowsA;
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("Kõikides projektides kokku")))
            totals << line.simplified();
        if (line.contains(QStringLiteral("Projekt A")))
            rowsA << line.simplified();
    }
    const QString zeros = QStringLiteral(" 00:00 00:00 00:00 00:00");
    const auto row = [&](const std::array<qint32, 3>& s) {
        return MinsToTimeStr(s[0], tsTime) + u' ' + MinsToTimeStr(s[1], tsTime) + u' ' + MinsToTimeStr(s[2], tsTime) + u' '
               + MinsToTimeStr(s[0] + s[1] + s[2], tsTime);
    };
    const std::array<qint32, 3> xy{x[0] + y[0], x[1] + y[1], x[2] + y[2]};
    // X's block, Y's block and the closing block, each with its total row.
    ASSERT_EQ(totals.size(), 3);
    EXPECT_EQ(totals[0], QStringLiteral("Kõikides projektides kokku ") + row(x) + zeros);
    EXPECT_EQ(totals[1], QStringLiteral("Kõikides projektides kokku ") + row(y) + zeros);
    EXPECT_EQ(totals[2], QStringLiteral("Kõikides projektides kokku ") + row(xy) + zeros);
    // A in X's block (name only), in Y's block and in the closing block (Y's hours: X's are on B).
    ASSERT_EQ(rowsA.size(), 3);
    EXPECT_EQ(rowsA[0], QStringLiteral("Projekt A"));
    EXPECT_EQ(rowsA[1], QStringLiteral("Projekt A ") + row(y) + zeros);
    EXPECT_EQ(rowsA[2], QStringLiteral("Projekt A ") + row(y) + zeros);
    EXPECT_TRUE(back.text.contains(QStringLiteral("Projektide summad")));
}

TEST_F(ProjektideTunnid, HoursOnAPublicHolidayAlsoFillTheHolidayColumns)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    auto r = report20({s_w.get()});
    r->Kuu = 4;
    r->PyhadeTunnid = true;
    r->SumRow = true;
    const pdftest::ReadBack back = pdftest::writeAndReadBack(*r);
    if (back.text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // Sixteen hours on C, eight of them on Good Friday; the empty cells of the row print nothing.
    EXPECT_EQ(lineOf(back.text, QStringLiteral("Projekt C")), QStringLiteral("Projekt C 16:00 16:00 08:00 08:00"));
    EXPECT_EQ(lineOf(back.text, QStringLiteral("Kõikides projektides kokku")),
              QStringLiteral("Kõikides projektides kokku 16:00 00:00 00:00 16:00 08:00 00:00 00:00 08:00"));
}

TEST_F(ProjektideTunnid, PagesBreakBetweenBlocksWithFootersOnlyForSeveralPages)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    auto r = report20({s_x.get(), s_y.get(), s_x.get()});
    // Room for the heading (12 points and an empty row) and two blocks of five rows (50 points each, one empty
    // row between) on the first page.
    const qint32 room = 22 + 2 * 50 + 10 + 10 + 5;
    const qint32 vertical = (842 - room) / 2;
    const qint32 millimetres = qint32(vertical / (72 / 25.4));
    r->SetMargins(10, millimetres, 10, millimetres);
    const pdftest::ReadBack back = pdftest::writeAndReadBack(*r);
    ASSERT_EQ(r->Pages().GetCount(), 2);
    EXPECT_EQ(back.raw.count("(Leht 1) '"), 1);
    EXPECT_EQ(back.raw.count("(Leht 2) '"), 1);
    // The first block's title under the heading and one row lower on the first page than on the second.
    const qint32 left = qint32(std::lround(10 * 72 / 25.4));
    const qint32 top = 842 - qint32(std::lround(millimetres * 72 / 25.4));
    EXPECT_EQ(back.raw.count("1 0 0 1 " + QByteArray::number(left) + ' ' + QByteArray::number(top - 22 - 10) + " Tm"), 1);
    // At the top margin: the heading of the first page and the first block of the second.
    EXPECT_EQ(back.raw.count("1 0 0 1 " + QByteArray::number(left) + ' ' + QByteArray::number(top) + " Tm"), 2);
    // The footer's text matrix at the left and bottom margins, leading 8.
    const qint32 bottom = qint32(std::lround(millimetres * 72 / 25.4));
    EXPECT_TRUE(back.raw.contains("1 0 0 1 " + QByteArray::number(qint32(std::lround(10 * 72 / 25.4))) + ' '
                                  + QByteArray::number(bottom) + " Tm 8 TL"));
}

TEST_F(ProjektideTunnid, TheHeadingNamesMonthAndSelectionAndNoProjectHoursIsSaid)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    // Z works on no project in March: no block, and the closing block asked for has nothing to sum.
    auto r = report20({s_z.get()});
    r->GrandTotal = true;
    r->FiltriKirjeldus = QStringLiteral("Allüksus: Üksus Z");
    const pdftest::ReadBack back = pdftest::writeAndReadBack(*r);
    EXPECT_EQ(r->Pages().GetCount(), 1);
    EXPECT_TRUE(back.text.contains(QStringLiteral("Töölepingud projektides 2010 märts"))) << back.text.toStdString();
    EXPECT_TRUE(back.text.contains(QStringLiteral("Allüksus: Üksus Z"))) << back.text.toStdString();
    EXPECT_TRUE(back.text.contains(QStringLiteral("Valitud töölepingutel ei olnud kuu jooksul projektides töötunde")))
        << back.text.toStdString();
    // With blocks the line is not printed, the heading is.
    auto x = report20({s_x.get()});
    x->GrandTotal = true;
    const QString text = pdftest::writeAndReadBack(*x).text;
    EXPECT_FALSE(text.contains(QStringLiteral("projektides töötunde"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2010 märts"))) << text.toStdString();
}

TEST_F(ProjektideTunnid, LayoutsThatCannotFitStopWithAMessage)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    struct Case {
        const char* name;
        qint32 topBottom;
        qint32 fontSize;
        const char* what;
    };
    for (const Case& c : {Case{"a block taller than an empty page", 140, 8, "projektide plokk ei mahu lehele"},
                          Case{"hour columns wider than the paper", 10, 60, "Tundide veerud ei mahu lehele"}}) {
        SCOPED_TRACE(c.name);
        auto r = report20({s_x.get()});
        r->SetMargins(10, c.topBottom, 10, c.topBottom);
        r->MainFontSize = c.fontSize;
        r->PyhadeTunnid = true;
        QTemporaryDir dir;
        try {
            r->SaveToFile(dir.filePath(QStringLiteral("t.pdf")));
            ADD_FAILURE() << "no message";
        } catch (const EAppError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.what))) << e.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("t.pdf"))));
    }
}

TEST_F(ProjektideTunnid, ProjectSumsAgreeWithTheProjectsOwnMonthInBothForms)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    const Ref<IPOOSummadByFilter> a = s_pa->GetTootunnid(2010, 3, true);
    const Ref<IPOOSummadByFilter> b = s_pb->GetTootunnid(2010, 3, true);
    const std::array<qint32, 3> x = kuu(s_x.get());
    const std::array<qint32, 3> y = kuu(s_y.get());
    // The project's own month route against the contracts': A with B is X and Y, B alone is X.
    ASSERT_EQ((std::array<qint32, 3>{a->GetPaeva(), a->GetOhtu(), a->GetOised()}),
              (std::array<qint32, 3>{x[0] + y[0], x[1] + y[1], x[2] + y[2]}));
    ASSERT_EQ(b->GetKokku(), 960);
    const auto row = [](const std::array<qint32, 3>& s) {
        QStringList parts;
        for (const qint32 m : {s[0], s[1], s[2], s[0] + s[1] + s[2]})
            if (m != 0)
                parts << t(m);
        return parts.join(u' ');
    };
    const std::array<qint32, 3> xy{x[0] + y[0], x[1] + y[1], x[2] + y[2]};
    for (const bool ainultPea : {true, false}) {
        SCOPED_TRACE(ainultPea ? "main projects" : "every project");
        // B is listed as well, as the package's query lists it: it never counts twice.
        auto r = report39({s_pa.get(), s_pb.get(), s_pc.get()});
        r->AinultPeaprojektid = ainultPea;
        const pdftest::ReadBack back = pdftest::writeAndReadBack(*r);
        EXPECT_EQ(r->Totals, xy);
        EXPECT_TRUE(back.raw.contains("(Projektide t\xf6\xf6tunnid 2010 m\xe4rts) Tj"));
        if (back.text.isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        EXPECT_EQ(lineOf(back.text, QStringLiteral("Õh h")), QStringLiteral("Pä h Õh h Öö h Sum"));
        EXPECT_EQ(lineOf(back.text, QStringLiteral("Projektide töötunnid")), QStringLiteral("Projektide töötunnid 2010 märts"));
        EXPECT_EQ(lineOf(back.text, QStringLiteral("Projekt C")), QStringLiteral("Projekt C (töös alates 01.02.2010 kuni 31.12.2010)"));
        if (ainultPea) {
            EXPECT_EQ(lineOf(back.text, QStringLiteral("Projekt A")), QStringLiteral("Projekt A (töös alates 01.01.2009) ") + row(xy));
            EXPECT_FALSE(back.text.contains(QStringLiteral("Projekt B")));
        } else {
            EXPECT_EQ(lineOf(back.text, QStringLiteral("Projekt A")), QStringLiteral("Projekt A (töös alates 01.01.2009) ") + row(y));
            EXPECT_EQ(lineOf(back.text, QStringLiteral("Projekt B")), QStringLiteral("Projekt B (töös alates 01.06.2009) ") + row(x));
            EXPECT_GT(columnOf(back.text, QStringLiteral("Projekt B")), columnOf(back.text, QStringLiteral("Projekt A")) + 3);
        }
        // The totals, staggered on two lines: day and night on the first, evening and the sum on the second.
        EXPECT_TRUE(back.text.contains(t(xy[0] + xy[1] + xy[2])));
        EXPECT_TRUE(back.text.contains(t(xy[0])));
    }
}

TEST_F(ProjektideTunnid, ProjectsSumsEmptyListAndRowsOverSeveralPages)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    {
        auto r = report39({});
        const pdftest::ReadBack back = pdftest::writeAndReadBack(*r);
        EXPECT_TRUE(back.raw.contains("(Tingimusele vastavad projektid puuduvad) '"));
        EXPECT_FALSE(back.raw.contains(" re\r\n"));
    }
    // One row a page: each page has its grid, the totals stand under the last row.
    auto r = report39({s_pa.get(), s_pc.get()});
    r->AinultPeaprojektid = false;
    r->SetMargins(10, 130, 10, 156);
    const pdftest::ReadBack back = pdftest::writeAndReadBack(*r);
    EXPECT_EQ(r->Pages().GetCount(), 3);
    EXPECT_EQ(back.raw.count(" re\r\nS\r\n"), 3);
}

TEST_F(ProjektideTunnid, ProjectsSumsStayInsideThePrintedAreaAtEveryFontAndPageBreak)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    // The printer prints inside the margins: wherever the page breaks the rows, no figure, total or caption
    // leaves them, and none runs over a column's line or another text (down to pages of a row and the
    // totals' two lines at the largest font).
    for (const qint32 size : {8, 20})
        for (qint32 topMm = 150; topMm <= 240; topMm += 3) {
            SCOPED_TRACE("font " + std::to_string(size) + ", top margin " + std::to_string(topMm) + " mm");
            auto r = report39({s_pa.get(), s_pc.get()});
            r->AinultPeaprojektid = false;
            r->MainFontSize = size;
            r->SetNonPrintableMargins(10, 10, 10, 10);
            r->SetMargins(10, topMm, 10, 10);
            QTemporaryDir dir;
            r->SaveToFile(dir.filePath(QStringLiteral("t.pdf")));
            ASSERT_GT(r->Pages().GetCount(), 0);
            const QStringList outside = pdflayout::outsideCropBox(*r);
            EXPECT_TRUE(outside.isEmpty()) << outside.join(u'\n').toStdString();
            const QStringList found = pdflayout::overlaps(*r, 0.05, {}, 0.5);
            EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
        }
}

TEST_F(ProjektideTunnid, ProgressNamesEachStepAndACancelWritesNothing)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    {
        // Report 20: a step per contract with a block (none for Z), one for the end.
        RecordingProgressor progress;
        auto r = report20({s_x.get(), s_z.get(), s_y.get()});
        r->Progressor = &progress;
        QTemporaryDir dir;
        r->SaveToFile(dir.filePath(QStringLiteral("t.pdf")));
        EXPECT_EQ(progress.max, 4);
        EXPECT_EQ(progress.steps, 3);
        EXPECT_EQ(progress.texts, (QStringList{QStringLiteral("Ettevalmistused..."), QStringLiteral("Eha, Tamm PX"),
                                               QStringLiteral("Eha, Tamm PZ"), QStringLiteral("Eha, Tamm PY"),
                                               QStringLiteral("Salvestamine ja ekraanile toomine")}));
    }
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TBasePDFReport>()> make;
    };
    const Case cases[] = {
        {"report 20", [&] { return std::unique_ptr<TBasePDFReport>(report20({s_x.get(), s_y.get()})); }},
        {"report 39", [&] { return std::unique_ptr<TBasePDFReport>(report39({s_pa.get(), s_pc.get()})); }},
    };
    for (const Case& c : cases)
        for (const int cancelAt : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + " cancelled at step " + std::to_string(cancelAt));
            RecordingProgressor progress;
            progress.cancelAt = cancelAt;
            const std::unique_ptr<TBasePDFReport> r = c.make();
            r->Progressor = &progress;
            QTemporaryDir dir;
            r->SaveToFile(dir.filePath(QStringLiteral("t.pdf")));
            EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("t.pdf"))));
        }
}

}  // namespace
