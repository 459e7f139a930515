// The schedule reports' day cells and month sums and the timesheet laid out over a small hand-made month:
// March 2010 (Monday 1st, 31 days) of two contracts whose figures are worked out here, read back from the
// PDF with qpdf and poppler.
#include "schedule/ItemFixture.h"

#include "opf/Progressor.h"
#include "opf/cBOList.h"
#include "reports/cRepPDFGrA4.h"
#include "reports/cRepPDFGrInforead.h"
#include "support/TestHelpers.h"
#include "reports/cRepPDFTooTab.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOLisatasu.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include "PdfTestTools.h"

#include <QRegularExpression>

#include <chrono>
#include <optional>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

class CancellingProgressor : public IProgressor {
public:
    int steps = 0;
    int cancelAt = -1;
    QStringList texts;
    // When the cancel was first seen ("Katkesta" pressed).
    mutable std::optional<std::chrono::steady_clock::time_point> cancelled;
    bool GetIsCancelled() const override
    {
        const bool now = cancelAt >= 0 && steps >= cancelAt;
        if (now && !cancelled)
            cancelled = std::chrono::steady_clock::now();
        return now;
    }
    void SetInfoMsg(const QString& text) override { texts << text; }
    void Setup(int) override {}
    void StepIt() override { ++steps; }
    void JumpIt(int n) override { steps += n; }
};

class Tooajatabel : public ItemDb {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        // A: day shifts 08-16 on the 1st and 2nd, a night shift 22-06 from the 3rd into the 4th, an extra pay.
        s_a = isik(QStringLiteral("TA"));
        const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
        item(s_a, paev, d(2010, 3, 1))->Save();
        item(s_a, paev, d(2010, 3, 2))->Save();
        item(s_a, vahetus(vhlToovahetus, 1320, 480), d(2010, 3, 3))->Save();
        Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
        liik->SetName(QStringLiteral("Lisatasu TA"));
        liik->Save();
        s_liik = liik;
        Ref<IBOLisatasuItm> tasu = OPFService->CreateNew<IBOLisatasuItm>();
        tasu->SetTooleping(s_a);
        tasu->SetKuupaev(d(2010, 3, 5));
        tasu->SetLisatasu(liik);
        tasu->SetSumma(Currency::fromRaw(1234500));
        tasu->Save();
        // B: valid until the 15th, one day shift on the 1st.
        Ref<IBOTooleping> b = leping(tooline(QStringLiteral("TB")), allyksus(QStringLiteral("TB")),
                                     amet(QStringLiteral("TB")), d(2010, 1, 1), d(2010, 3, 15));
        b->Save();
        s_b = OPFService->Get<IBOTooleping>(b->GetID());
        item(s_b, paev, d(2010, 3, 1))->Save();
    }
    static void TearDownTestSuite()
    {
        s_a.reset();
        s_b.reset();
        s_liik.reset();
        ItemDb::TearDownTestSuite();
    }

protected:
    static Ref<IBOList> list(std::initializer_list<IBOBase*> items)
    {
        Ref<TBaseBOList> l = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
        for (IBOBase* bo : items)
            l->Add(bo);
        return Ref<IBOList>(static_cast<IEditableBOList*>(l.get()));
    }

    static std::unique_ptr<TPDFReportTooajatabel> report(std::initializer_list<IBOBase*> items)
    {
        auto r = std::make_unique<TPDFReportTooajatabel>();
        r->Aasta = 2010;
        r->Kuu = 3;
        r->TimeFormat = tsTime;
        r->Toolepingud = list(items);
        r->Nimetus = QStringLiteral("Tööajakava");
        return r;
    }

    static QStringList texts(const TCellContent& cell)
    {
        QStringList result;
        for (const TCellContentItem& item : cell)
            result << item.Text + u'/' + QString::number(item.Flags);
        return result;
    }

    using ReadBack = pdftest::ReadBack;
    static ReadBack write(TBasePDFReport& r) { return pdftest::writeAndReadBack(r); }

    static inline Ref<IBOTooleping> s_a;
    static inline Ref<IBOTooleping> s_b;
    static inline Ref<IBOLisatasu> s_liik;
};

TEST_F(Tooajatabel, ClockTimesShowNightShiftsOnBothDaysAndInvalidDaysAsFlags)
{
    auto r = report({s_a.get(), s_b.get()});
    r->LaeKuuAndmed();
    ASSERT_EQ(r->VKPrefix, ".");
    ASSERT_EQ(r->VKSufix, ".");
    ASSERT_EQ(r->VKEraldaja, "..");
    EXPECT_EQ(texts(r->CreateTLGrDayContent(s_a, 1)), QStringList{"8..16/0"});
    EXPECT_EQ(texts(r->CreateTLGrDayContent(s_a, 3)), QStringList{"22./2048"});
    EXPECT_EQ(texts(r->CreateTLGrDayContent(s_a, 4)), QStringList{".6/1024"});
    EXPECT_EQ(texts(r->CreateTLGrDayContent(s_a, 5)), QStringList{});
    EXPECT_EQ(texts(r->CreateTLGrDayContent(s_b, 15)), QStringList{});
    for (int day : {16, 20, 31})
        EXPECT_EQ(texts(r->CreateTLGrDayContent(s_b, day)), QStringList{"/1"}) << day;

    r->CellContent = cckVahH;
    EXPECT_EQ(texts(r->CreateTLGrDayContent(s_a, 1)), QStringList{"08:00/0"});
    r->CellContent = cckCount;
    EXPECT_EQ(texts(r->CreateTLGrDayContent(s_a, 2)), QStringList{"1/0"});
    r->CellContent = cckLisatasu;
    EXPECT_EQ(texts(r->CreateTLGrDayContent(s_a, 1)), QStringList{});
}

// Every day column of the laid-out timesheet is as wide as its widest cell, each cell's texts measured alone
// (with the separators between them), in each kind of cell text and font size: however the layout saves on
// measuring, a column is never sized by another text's width.
TEST_F(Tooajatabel, DayColumnsTakeTheWidthOfTheirWidestCellMeasuredAlone)
{
    struct Case {
        TCellTextKind kind;
        TTimeStrKind format;
        qint32 fontSize;
    };
    for (const Case c : {Case{cckKellad, tsTime, 8}, Case{cckKellad, tsTime, 17}, Case{cckVahH, tsTime, 13},
                         Case{cckVahH, tsFloat, 9}, Case{cckCount, tsTime, 15}, Case{cckTahis, tsTime, 11}}) {
        auto r = report({s_a.get(), s_b.get()});
        r->CellContent = c.kind;
        r->TimeFormat = c.format;
        r->MainFontSize = c.fontSize;
        r->PaperSize = psA3;
        r->Orientation = poLandscape;
        r->FitPageSize = true;
        // Narrow defaults: the texts alone set the widths.
        r->DefFlexColWidth = 1;
        ASSERT_TRUE(r->LayOut());
        const qint32 sep = r->GetTextWidth(r->GrItmSeparator, r->MainFontFamily, false, false, r->MainFontSize);
        int textColumns = 0;
        for (int day = 1; day <= 31; ++day) {
            qint32 widest = 0;
            for (IBOTooleping* leping : {s_a.get(), s_b.get()}) {
                const TCellContent cell = r->CreateTLGrDayContent(leping, day);
                qint32 width = 0;
                for (size_t i = 0; i < cell.size(); ++i)
                    width += r->GetTextWidth(cell[i].Text, r->MainFontFamily, false, false, r->MainFontSize) + (i > 0 ? sep : 0);
                widest = std::max(widest, width);
            }
            textColumns += widest > 0;
            EXPECT_EQ(r->FlexColWidths.at(size_t(day)), std::max(widest, qint32(1)) + 2)
                << "cell kind " << int(c.kind) << ", size " << c.fontSize << ", day " << day;
        }
        EXPECT_GT(textColumns, 2) << "cell kind " << int(c.kind);
    }
}

TEST_F(Tooajatabel, MonthSumsAndTotalsByHand)
{
    // The person is not a contract: the list's entry adds nothing.
    auto r = report({s_a.get(), s_b.get(), s_a->GetTooline().get()});
    r->LaeKuuAndmed();
    // A: 8 + 8 + 8 hours on three days; B: 8 hours on one day; 123.45 of extra pays.
    EXPECT_EQ(r->GetTLSumValue(s_a, lsiTooH, false), "24:00");
    EXPECT_EQ(r->GetTLSumValue(s_b, lsiTooH, false), "08:00");
    EXPECT_EQ(r->GetTLSumValue(s_a, lsiTooP, false), "3");
    EXPECT_EQ(r->GetTLSumValue(s_a, lsiHaigeP, true), "");
    EXPECT_EQ(r->GetTLSumValue(s_a, lsiHaigeP, false), "0");
    EXPECT_EQ(r->GetTLSumValue(s_a, lsiLisatasuSum, false), "123.45");
    EXPECT_EQ(r->GetTLSumValue(s_b, lsiLisatasuSum, true), "");
    EXPECT_EQ(r->GetTLSumValue(s_a, lsiTooseisakH, false), "lsiTooseisakH");
    EXPECT_EQ(r->GetTLSumValue(nullptr, lsiTooH, false), "TL=nil");
    // The engine's own figures, through the report's texts.
    const Ref<IKuuGraafikTooleping> sa = s_a->GetGraafik(2010, 3);
    EXPECT_EQ(r->GetTLSumValue(s_a, lsiNormH, false), MinsToTimeStr(int(GetLepinguKuuSumma(sa, lsiNormH).Vaartus), tsTime));

    EXPECT_EQ(r->GetTLKuuGReaGrandTotal(lsiTooH), "32:00");
    EXPECT_EQ(r->GetTLKuuGReaGrandTotal(lsiTooP), "4");
    EXPECT_EQ(r->GetTLKuuGReaGrandTotal(lsiLisatasuSum), "123.45");
    EXPECT_EQ(r->GetTLKuuGReaGrandTotal(lsiReziim), "");
    EXPECT_EQ(r->GetTLKuuGReaGrandTotal(lsiNVH), "col?");
}

TEST_F(Tooajatabel, SumColumnWidthAndInvalidRunsOfTheBase)
{
    auto r = report({s_b.get()});
    r->LaeKuuAndmed();
    std::vector<QString> texts;
    // B has no sickness days: blank with EmptyWhenZero, still as wide as its turned caption needs beside its
    // neighbours' (wider than "00").
    r->EmptyWhenZero = true;
    const qint32 width = r->InitSumColContent(texts, lsiHaigeP);
    EXPECT_EQ(texts, std::vector<QString>{QString()});
    EXPECT_EQ(width, TPDFFlexTableReport::TurnedCaptionPitch());
    EXPECT_GT(width, r->GetTextWidth(QStringLiteral("00"), ffHelvetica, false, false, 8) + 2);

    r->SetFlexColCount(32);
    TPDFPageObject& page = r->Pages().AddPage();
    TPDFPageObject& other = r->Pages().AddPage();
    for (int day = 16; day <= 31; ++day)
        r->RegisterTLEiKehtiCell(&page, 2, day);
    r->RegisterTLEiKehtiCell(&other, 2, 16);
    r->RegisterTLEiKehtiCell(&page, 0, 20);
    ASSERT_EQ(r->TLEiKehtiCells.size(), 3u);
    EXPECT_EQ(r->TLEiKehtiCells[0].FirstCol, 16);
    EXPECT_EQ(r->TLEiKehtiCells[0].LastCol, 31);
    r->DrawTLEiKehtiCells(page, 100, 400, 1, 10);
    const qint32 w = r->DefFlexColWidth;
    EXPECT_EQ(page.Content().Data, "1 w .5 g\r\n" + PDFInt(100 + 15 * w) + " 380 " + PDFInt(16 * w) + " 10 re\r\n" +
                                       PDFInt(100 + 19 * w) + " 400 " + PDFInt(w) + " 10 re\r\nf\r\n0 g\r\n");
}

TEST_F(Tooajatabel, ContractLinesBalanceByWidthAndPutNamesFirst)
{
    TTLDColumnsArray line{{10, ctkKoormus}, {10, ctkTLKuni}, {10, ctkPerenimi}, {10, ctkTLAlates}, {10, ctkEesnimi}};
    OrderItemRow(line, 4);
    QList<int> kinds;
    for (const TTLDColumn& c : line)
        kinds << c.Kind;
    EXPECT_EQ(kinds, (QList<int>{ctkPerenimi, ctkEesnimi, ctkKoormus, ctkTLAlates, ctkTLKuni}));

    const auto ordered = [](TTLDColumnsArray l) {
        OrderItemRow(l, int(l.size()) - 1);
        QList<int> k;
        for (const TTLDColumn& c : l)
            k << c.Kind;
        return k;
    };
    // The start moves just before an end that comes first; an end in front is first brought to the start.
    EXPECT_EQ(ordered({{10, ctkEesnimi}, {10, ctkKoormus}, {10, ctkKuni}, {10, ctkAlates}}),
              (QList<int>{ctkEesnimi, ctkAlates, ctkKuni, ctkKoormus}));
    EXPECT_EQ(ordered({{10, ctkKuni}, {10, ctkKoormus}, {10, ctkAlates}}), (QList<int>{ctkKoormus, ctkAlates, ctkKuni}));

    TTLDColumnsArray pad{{40, ctkAmet}, {30, ctkKood}};
    AddSpace(pad, 1, 10);
    EXPECT_EQ(pad[0].Width, 45);
    EXPECT_EQ(pad[1].Width, 35);
    AddSpace(pad, 1, 3);
    EXPECT_EQ(pad[0].Width, 46);
    EXPECT_EQ(pad[1].Width, 37);
}

TEST_F(Tooajatabel, TimesheetPrintsEveryRowsCellsAndSums)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    auto r = report({s_a.get(), s_b.get()});
    r->PaperSize = psA3;
    r->Orientation = poLandscape;
    r->SumRow = true;
    r->SumColumns = {lsiTooH, lsiTooP, lsiLisatasuSum};
    r->ShowPealkiri = true;
    r->Pealkiri = QStringLiteral("Näidis (OÜ)");
    const ReadBack back = write(*r);
    ASSERT_EQ(r->PageGrid().size(), 1u);
    ASSERT_EQ(r->Pages().GetCount(), 1);
    EXPECT_TRUE(back.raw.contains("(1:1) Tj")) << "page label";
    EXPECT_TRUE(back.raw.contains("(Kokku 2 t\xf6\xf6lepingut) Tj"));
    EXPECT_TRUE(back.raw.contains("(N\xe4idis \\(O\xdc\\)) '"));
    // The sum captions turned 45 degrees, read from the content (pdftotext splits them per character).
    const QByteArray turned = "0.71 0.71 -0.71 0.71 ";
    EXPECT_EQ(back.raw.count(turned), 3);
    EXPECT_TRUE(back.raw.contains("(" + EscapePDFText(GUIConstants().LepinguSummaItemCaptions.value(lsiTooH).toLatin1()) + ") Tj"));
    if (back.text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList lines = back.text.split(u'\n');
    const auto rowOf = [&](const QString& name) {
        for (const QString& line : lines)
            if (line.contains(name))
                return line.simplified();
        return QString();
    };
    EXPECT_EQ(rowOf(QStringLiteral("Tamm TA")), QStringLiteral("Eha Tamm TA 1,00 8..16 8..16 22. .6 24:00 3 123.45"));
    EXPECT_EQ(rowOf(QStringLiteral("Tamm TB")), QStringLiteral("Eha Tamm TB 1,00 8..16 08:00 1 0.00"));
    EXPECT_TRUE(back.text.contains(QStringLiteral("Tööajakava 2010 märts")));
    EXPECT_TRUE(back.text.contains(QStringLiteral("Kokku 2 töölepingut")));
    // The totals alternate between two lines: 32:00 and 123.45 on one, 4 on the other.
    EXPECT_TRUE(back.text.contains(QStringLiteral("32:00")));
    EXPECT_TRUE(back.text.contains(QStringLiteral("123.45")));
    // Contract B's 16 invalid days are one grey run.
    EXPECT_EQ(back.raw.count("1 w .5 g\r\n"), 1);
}

TEST_F(Tooajatabel, AMonthTooWideForA4PortraitContinuesOnTheRight)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    auto r = report({s_a.get(), s_b.get()});
    r->PaperSize = psA4;
    r->Orientation = poPortrait;
    const ReadBack back = write(*r);
    ASSERT_GE(r->PageGrid().size(), 2u);
    const TRBPage& grid = r->PageGrid();
    // Every sheet holds the same rows; the next sheet starts where the last one stopped.
    for (size_t f = 1; f < grid.size(); ++f) {
        EXPECT_EQ(grid[f][0].FirstRow, grid[0][0].FirstRow);
        EXPECT_EQ(grid[f][0].RowCount, grid[0][0].RowCount);
        EXPECT_EQ(grid[f][0].FirstCol, grid[f - 1][0].LastCol + 1);
    }
    EXPECT_EQ(grid.back()[0].LastCol, 31 + 3);
    EXPECT_TRUE(back.raw.contains("(1:1) Tj"));
    EXPECT_TRUE(back.raw.contains("(1:2) Tj"));
    // The contract column only on the first sheet, the day header on each sheet's top page.
    if (!back.text.isEmpty()) {
        const QStringList pages = back.text.split(u'\f');
        ASSERT_GE(pages.size(), 2);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Tamm TA")));
        EXPECT_FALSE(pages[1].contains(QStringLiteral("Tamm TA")));
    }
}

TEST_F(Tooajatabel, RowsBeyondOneSheetContinueBelowOnEverySheetColumn)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    auto r = report({});
    Ref<TBaseBOList> l = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    for (int i = 0; i < 120; ++i)
        l->Add(i % 2 ? s_a.get() : s_b.get());
    r->Toolepingud = Ref<IBOList>(static_cast<IEditableBOList*>(l.get()));
    const ReadBack back = write(*r);
    const TRBPage& grid = r->PageGrid();
    ASSERT_GE(grid.size(), 2u);
    ASSERT_GE(grid[0].size(), 2u);
    for (const char* label : {"(1:1) Tj", "(1:2) Tj", "(2:1) Tj", "(2:2) Tj"})
        EXPECT_TRUE(back.raw.contains(label)) << label;
    // The day header on each sheet column's top page only: the lower pages have no "E 1".
    int rows = 0;
    for (const TPCI& page : grid[0])
        rows += page.RowCount;
    EXPECT_EQ(rows, 120);
    EXPECT_TRUE(grid[0][0].Page->Content().Data.contains("(E 1) Tj"));
    EXPECT_FALSE(grid[0][1].Page->Content().Data.contains("(E 1) Tj"));
    // A lower page starts at the top unless the page above left less than the join margin.
    EXPECT_EQ(grid[1][1].FirstRow, grid[0][1].FirstRow);
}

TEST_F(Tooajatabel, AnEntryThatIsNoContractPrintsAnEmptyRow)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    for (const int kind : {18, 24, 31}) {
        std::unique_ptr<TPDFBaseGraafikReport> r;
        if (kind == 18)
            r = report({s_a->GetTooline().get(), s_b.get()});
        else if (kind == 24)
            r = std::make_unique<TPDFReportTooajatabelA4>();
        else
            r = std::make_unique<TPDFReportGraafikInforidadena>();
        r->Aasta = 2010;
        r->Kuu = 3;
        r->Toolepingud = list({s_a->GetTooline().get(), s_b.get()});
        r->PaperSize = psA3;
        r->Orientation = poLandscape;
        const ReadBack back = write(*r);
        EXPECT_TRUE(back.text.contains(QStringLiteral("Tamm TB"))) << kind;
        EXPECT_EQ(back.text.count(QStringLiteral("Tamm TA")), 0) << kind;
    }
}

TEST_F(Tooajatabel, FittedPageTakesTheTableWidthButNeverLessThanThePaper)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    for (const bool extra : {false, true}) {
        auto r = report({s_a.get(), s_b.get()});
        r->FitPageSize = true;
        r->ExtraColumn = extra;
        const ReadBack back = write(*r);
        ASSERT_EQ(r->PageGrid().size(), 1u);
        ASSERT_EQ(r->Pages().GetCount(), 1);
        const qint32 margins = RoundHalfEven(r->Margins.Left * PointsPerMillimetre) + RoundHalfEven(r->Margins.Right * PointsPerMillimetre);
        // The last sum's turned caption stays on the page too: what it reaches past the table widens the page.
        std::vector<TCaptionedColumn> sums;
        for (int c = r->GetFlexColCount() - int(r->SumColumns.size()) - (extra ? 1 : 0); c < r->GetFlexColCount(); ++c) {
            const bool sum = c < r->GetFlexColCount() - (extra ? 1 : 0);
            sums.push_back({r->FlexColWidths[size_t(c)],
                            sum ? GUIConstants().LepinguSummaItemCaptions.value(r->SumColumns[sums.size()]) : r->ExtraColCaption});
        }
        const qint32 overhang = TPDFFlexTableReport::TurnedCaptionsOverhang(sums);
        // (The extra column takes the rest of the layout width, which covers the caption before it.)
        EXPECT_EQ(overhang > 0, !extra);
        const qint32 width = std::max(595, r->GetFlexColWidth(0, r->GetFlexColCount() - 1) + margins + overhang);
        EXPECT_EQ(r->CustomPageWidth, width);
        EXPECT_TRUE(back.raw.contains("/MediaBox [0 0 " + PDFInt(width) + ' ' + PDFInt(842) + "]")) << extra;
        // The page label stands on the written page.
        EXPECT_TRUE(back.text.contains(QStringLiteral("1:1"))) << extra;
    }
}

TEST_F(Tooajatabel, TwoLineRowsAreTwentyPointsHigh)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    auto r = report({s_a.get(), s_b.get()});
    r->PaperSize = psA3;
    r->Orientation = poLandscape;
    r->TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi, ctkAmet, ctkKoormus};
    r->SetTLAndmedKahelReal(true);
    write(*r);
    EXPECT_EQ(r->RowHeight, 20);
    EXPECT_EQ(r->HeaderHeight, 20);
    qint32 w1 = 0, w2 = 0;
    for (const TTLDColumn& c : r->TLDCols1)
        w1 += c.Width;
    for (const TTLDColumn& c : r->TLDCols2)
        w2 += c.Width;
    EXPECT_EQ(w1, w2);
    ASSERT_FALSE(r->TLDCols1.empty());
    EXPECT_TRUE(r->TLDCols1.front().Kind == ctkEesnimi || r->TLDCols1.front().Kind == ctkPerenimi);

    // One column chosen: one line whatever was asked.
    auto one = report({s_a.get()});
    one->TLAndmed = TColumnsTootaja{ctkPerenimi};
    one->SetTLAndmedKahelReal(true);
    one->PaperSize = psA3;
    one->Orientation = poLandscape;
    write(*one);
    EXPECT_FALSE(one->TLAndmedKahelReal);
    EXPECT_EQ(one->RowHeight, 10);
    EXPECT_EQ(one->HeaderHeight, 10);
}

TEST_F(Tooajatabel, SignaturesMoveToAPageOfTheirOwnWhenRowsFillThePage)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    // A3 landscape is 842 high; the header's lower line stands low enough for the highest sum caption ("Kuu
    // ületunnid" rises 39 points) to end under the top margin of 43: the table starts 43 + 39 - 10 below the
    // top, under the title's 18; the header takes 10 and the sheet's label 6 at the bottom: 75 rows leave 4
    // points, 69 rows 64 points, room for the signatures' 55.
    struct Case {
        int rows;
        size_t pages;
    };
    ASSERT_EQ(TPDFFlexTableReport::TurnedCaptionHeight(GUIConstants().LepinguSummaItemCaptions.value(lsiYleH)), 39);
    for (const Case c : {Case{75, 2}, Case{69, 1}}) {
        auto r = report({});
        Ref<TBaseBOList> l = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
        for (int i = 0; i < c.rows; ++i)
            l->Add(i % 2 ? s_a.get() : s_b.get());
        r->Toolepingud = Ref<IBOList>(static_cast<IEditableBOList*>(l.get()));
        r->PaperSize = psA3;
        r->Orientation = poLandscape;
        r->ShowKoostas = true;
        r->Koostas = QStringLiteral("Mari Maasikas");
        const ReadBack back = write(*r);
        const TPCIArr& first = r->PageGrid()[0];
        ASSERT_EQ(first.size(), c.pages) << c.rows;
        EXPECT_EQ(first[0].RowCount, c.rows);
        EXPECT_EQ(first.back().RowCount, c.pages == 2 ? 0 : c.rows);
        EXPECT_GE(first.back().FreeBottom, 0);
        EXPECT_EQ(back.raw.count("(Koostas: Mari Maasikas) '"), 1);
        // The signatures are on the last page of the first sheet column.
        const QByteArray& last = first.back().Page->Content().Data;
        EXPECT_TRUE(last.contains("(Koostas: Mari Maasikas) '")) << c.rows;
    }
}

TEST_F(Tooajatabel, LayoutsThatCannotFitStopWithAMessage)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    // 50 mm on every side of A4 portrait still leaves room: many small sheets, then the end.
    {
        auto r = report({s_a.get(), s_b.get()});
        r->SetMargins(50, 50, 50, 50);
        r->SetNonPrintableMargins(50, 50, 50, 50);
        write(*r);
        EXPECT_GT(r->PageGrid().size(), 2u);
        EXPECT_LT(r->Pages().GetCount(), 100);
    }
    struct Case {
        const char* what;
        TPDFMargins np;
        QString message;
    };
    const Case cases[] = {
        {"sides", {100, 10, 100, 10}, QStringLiteral("Töötaja andmete veerg ei mahu lehele")},
        {"top and bottom", {10, 150, 10, 150}, QStringLiteral("Töölepingu rida ei mahu lehele")},
    };
    for (const Case& c : cases) {
        auto r = report({s_a.get()});
        r->SetNonPrintableMargins(c.np.Left, c.np.Top, c.np.Right, c.np.Bottom);
        QTemporaryDir dir;
        try {
            r->SaveToFile(dir.filePath(QStringLiteral("x.pdf")));
            ADD_FAILURE() << c.what << ": no refusal";
        } catch (const EAppError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("Vajadusel suurenda paberi mõõtmeid")));
        }
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
        EXPECT_EQ(r->Pages().GetCount(), c.np.Top > 100 ? 1 : 0) << c.what;
    }
    {
        // A 300-character name makes a contract column wider than the paper.
        const Ref<IBOTooline> t = s_a->GetTooline();
        const QString name = t->GetPerenimi();
        t->SetPerenimi(QString(300, u'W'));
        auto r = report({s_a.get()});
        try {
            write(*r);
            ADD_FAILURE() << "no refusal";
        } catch (const EAppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Töötaja andmete veerg ei mahu lehele"))) << e.message().toStdString();
        }
        t->SetPerenimi(name);
    }
}

TEST_F(Tooajatabel, ProgressFollowsTheLayoutAndCancelWritesNothing)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    CancellingProgressor progress;
    auto r = report({s_a.get(), s_b.get()});
    r->PaperSize = psA3;
    r->Orientation = poLandscape;
    r->Progressor = &progress;
    write(*r);
    ASSERT_GE(progress.texts.size(), 5);
    EXPECT_EQ(progress.texts.front(), "Ettevalmistused...");
    EXPECT_EQ(progress.texts[1], "Töölepingute nimekiri");
    EXPECT_EQ(progress.texts[2], "1 märts");
    EXPECT_TRUE(progress.texts.contains("Summade veerud..."));
    EXPECT_EQ(progress.texts.back(), "Salvestamine ja ekraanile toomine");

    // "Katkesta" half way through a timesheet of 1,000 rows: the layout stops at its next step and writes nothing.
    CancellingProgressor cancel;
    cancel.cancelAt = 15;
    auto c = report({});
    Ref<TBaseBOList> l = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    for (int i = 0; i < 1000; ++i)
        l->Add(i % 2 ? s_a.get() : s_b.get());
    c->Toolepingud = Ref<IBOList>(static_cast<IEditableBOList*>(l.get()));
    c->Progressor = &cancel;
    QTemporaryDir dir;
    c->SaveToFile(dir.filePath(QStringLiteral("c.pdf")));
    const auto end = std::chrono::steady_clock::now();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("c.pdf"))));
    EXPECT_EQ(cancel.steps, 15);
    ASSERT_TRUE(cancel.cancelled.has_value());
    EXPECT_LT(std::chrono::duration<double>(end - *cancel.cancelled).count(), 1.0);
}

}  // namespace

namespace {

class TooajatabelA4 : public Tooajatabel {
protected:
    static std::unique_ptr<TPDFReportTooajatabelA4> a4(std::initializer_list<IBOBase*> items)
    {
        auto r = std::make_unique<TPDFReportTooajatabelA4>();
        r->Aasta = 2010;
        r->Kuu = 3;
        r->TimeFormat = tsTime;
        r->Toolepingud = list(items);
        r->Nimetus = QStringLiteral("Tööajakava");
        return r;
    }
    // The fixture's kind of A's extra pay, or a new kind without pays.
    static Ref<IBOLisatasu> kind(const QString& name)
    {
        if (name == s_liik->Description())
            return s_liik;
        Ref<IBOLisatasu> k = OPFService->CreateNew<IBOLisatasu>();
        k->SetName(name);
        k->Save();
        return k;
    }
};

TEST_F(TooajatabelA4, WeekLinesFollowTheWeeksPerRow)
{
    auto r = a4({});
    struct Case {
        int aasta, kuu, weeksPerRow, lines;
    };
    // March 2010 starts on a Monday (5 weeks), February 2010 too (4), May 2010 on a Saturday (6).
    for (const Case c : {Case{2010, 3, 1, 5}, Case{2010, 2, 1, 4}, Case{2010, 5, 1, 6}, Case{2010, 5, 2, 3},
                         Case{2010, 5, 3, 2}, Case{2010, 2, 2, 3}}) {
        r->Aasta = quint16(c.aasta);
        r->Kuu = quint16(c.kuu);
        r->WeeksPerRow = c.weeksPerRow;
        EXPECT_EQ(r->GetNumberOfWeeks(), c.lines) << c.aasta << "-" << c.kuu << " x" << c.weeksPerRow;
    }
    // Only a second kind chosen fills the first column.
    const Ref<IBOLisatasu> k = kind(QStringLiteral("Lisatasu TA"));
    r->Tasu1 = {};
    r->SetTasu2(k);
    EXPECT_EQ(r->Tasu1.get(), k.get());
    EXPECT_FALSE(r->Tasu2);
}

TEST_F(TooajatabelA4, CalendarFormOnA4LandscapeWithExtraPaysAndTotals)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    auto r = a4({s_a.get(), s_b.get()});
    r->WeeksPerRow = 2;
    r->SumRow = true;
    r->SetTasu2(kind(QStringLiteral("Lisatasu TA")));
    r->Tasu2 = kind(QStringLiteral("Lisatasu tühi"));
    r->ExtraColumn = true;
    r->ExtraColCaption = QStringLiteral("Märkused");
    r->ShowKinnitas = true;
    r->Kinnitas = QStringLiteral("Juhataja");
    const ReadBack back = write(*r);
    EXPECT_TRUE(back.raw.contains("/MediaBox [0 0 842 595]"));
    EXPECT_EQ(r->TLRowCount, 3);
    // Contract data, 14 weekday columns, three sums, two extra pays, the extra column.
    EXPECT_EQ(r->GetFlexColCount(), 1 + 14 + 3 + 2 + 1);
    // Week lines of 10 points: a name's marked capital stays under the line above it.
    EXPECT_EQ(r->RowHeight, 3 * 10);
    EXPECT_TRUE(back.raw.contains("(Leht 1) Tj"));
    EXPECT_TRUE(back.raw.contains("(Kokku 2 t\xf6\xf6lepingut) Tj"));
    EXPECT_TRUE(back.raw.contains("(123.45) Tj"));
    EXPECT_TRUE(back.raw.contains("(0.00) Tj"));
    EXPECT_TRUE(back.raw.contains("(Lisatasu t\xfchi) Tj"));
    EXPECT_TRUE(back.raw.contains("(M\xe4rkused) Tj"));
    EXPECT_TRUE(back.raw.contains("(Kinnitas: Juhataja) '"));
    if (back.text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // Week 1 of A: Monday 1st and Tuesday 2nd day shifts, the night shift from Wednesday 3rd into Thursday.
    EXPECT_TRUE(back.text.contains(QStringLiteral("8..16"))) << back.text.toStdString();
    EXPECT_TRUE(back.text.contains(QStringLiteral("22.")));
    EXPECT_TRUE(back.text.contains(QStringLiteral(".6")));
    EXPECT_TRUE(back.text.contains(QStringLiteral("24:00")));
    EXPECT_TRUE(back.text.contains(QStringLiteral("32:00")));
}

TEST_F(TooajatabelA4, ZeroExtraPaysPrintNothingAndMarginsWithoutRoomStop)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    auto r = a4({s_b.get()});
    r->Tasu1 = kind(QStringLiteral("Lisatasu TA"));
    r->SumRow = true;
    const ReadBack back = write(*r);
    EXPECT_EQ(r->Tasu1Total.raw, 0);
    EXPECT_EQ(back.raw.count("(0.00) Tj"), 1);  // the total only

    auto tight = a4({s_a.get()});
    tight->SetMargins(10, 100, 10, 100);
    QTemporaryDir dir;
    EXPECT_THROW(tight->SaveToFile(dir.filePath(QStringLiteral("x.pdf"))), EAppError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

}  // namespace

namespace {

// The information rows over the same month, with C's sickness day on Monday the 8th.
class Inforead : public Tooajatabel {
public:
    static void SetUpTestSuite()
    {
        Tooajatabel::SetUpTestSuite();
        s_c = isik(QStringLiteral("TC"));
        s_haigus = vahetus(vhlHaigus, 480, 480);
        item(s_c, vahetus(vhlToopaev, 480, 480), d(2010, 3, 1))->Save();
        item(s_c, s_haigus, d(2010, 3, 8))->Save();
    }
    static void TearDownTestSuite()
    {
        s_c.reset();
        s_haigus.reset();
        Tooajatabel::TearDownTestSuite();
    }

protected:
    static std::unique_ptr<TPDFReportGraafikInforidadena> inforead(std::initializer_list<IBOBase*> items)
    {
        auto r = std::make_unique<TPDFReportGraafikInforidadena>();
        r->Aasta = 2010;
        r->Kuu = 3;
        r->TimeFormat = tsTime;
        r->Toolepingud = list(items);
        r->Nimetus = QStringLiteral("Graafik");
        return r;
    }
    static inline Ref<IBOTooleping> s_c;
    static inline Ref<IBOVahetus> s_haigus;
};

TEST_F(Inforead, ASicknessDayIsOneCentredNameInTheSicknessColour)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    auto r = inforead({s_c.get(), s_b.get()});
    r->Inforead = TInforead{iriVahNimi, iriAlgKell, iriTooH};
    r->PaperSize = psA3;
    const ReadBack back = write(*r);
    // Rows of 3 x 10 points (a marked capital stays under the line above); one paper column on A3 landscape.
    EXPECT_EQ(r->RowHeight, 30);
    EXPECT_EQ(r->ShiftRowCount, 3);
    const QByteArray name = s_haigus->Description().toLatin1();
    EXPECT_EQ(back.raw.count("(" + EscapePDFText(name) + ") Tj"), 1) << name.constData();
    // The day's three shift rows: the name centred once, nothing in the start and work rows.
    const QString colour = QString::fromLatin1(TBasePDFReport::ColorASPDFRGBTriple(OPFService->Get<IBOVahetuseLiik>(vhlHaigus)->GetVarvus()));
    EXPECT_TRUE(back.raw.contains(colour.toLatin1() + " rg\r\n")) << colour.toStdString();
    // C works 08:00-16:00 on the 1st: start, then 8 hours.
    EXPECT_TRUE(back.raw.contains("(08:00) Tj"));
    EXPECT_TRUE(back.raw.contains("(08:00) Tj"));
    // B's invalid days after the 15th are grey areas: one run per row.
    EXPECT_TRUE(back.raw.contains(".5 g\r\n"));
    if (!back.text.isEmpty()) {
        EXPECT_EQ(back.text.count(QString::fromLatin1(name)), 1);
    }
}

TEST_F(Inforead, CellsOfTheDayByHand)
{
    auto r = inforead({s_c.get(), s_b.get()});
    r->Inforead = TInforead{iriVahNimi, iriAlgKell, iriLopKell, iriTooH, iriPlaanTooH};
    r->LaeKuuAndmed();
    r->InfoRows = {iriVahNimi, iriAlgKell, iriLopKell, iriTooH, iriPlaanTooH};
    r->InitDayColumnContent(1);
    const auto texts = [&](int contract) {
        QStringList t;
        for (const TTLDayContentItem& cell : r->DayCells()[size_t(contract)])
            t << cell.Text + u'/' + QString::number(cell.Flags, 16);
        return t;
    };
    // No approved plan: "--" on day 1 only, centred.
    EXPECT_EQ(texts(0).mid(1), (QStringList{"08:00/0", "16:00/0", "08:00/0", "--/200"}));
    r->InitDayColumnContent(8);
    EXPECT_EQ(texts(0), (QStringList{s_haigus->Description() + "/8", "/0", "/0", "/0", "/0"}));
    r->InitDayColumnContent(16);
    EXPECT_EQ(texts(1), (QStringList{"/1", "/0", "/0", "/0", "/0"}));
    r->InitDayColumnContent(2);
    EXPECT_EQ(texts(0), (QStringList{"/0", "/0", "/0", "/0", "/0"}));

    // Areas of one row and colour join while the days follow each other.
    TPDFPageObject& page = r->Pages().AddPage();
    r->RegisterSpecialCell(&page, 1, 0, 17);
    r->RegisterSpecialCell(&page, 1, 0, 18);
    r->RegisterSpecialCell(&page, 1, 3, 19);
    r->RegisterSpecialCell(&page, 0, 0, 19);
    const auto& areas = r->SpecialAreas().at(&page);
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0].FirstCol, 17);
    EXPECT_EQ(areas[0].LastCol, 18);
}

TEST_F(Inforead, NoRowRefusesAndAWideMonthContinuesOnFurtherSheets)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    auto none = inforead({s_c.get()});
    none->Inforead = {};
    QTemporaryDir dir;
    EXPECT_EQ(messageOf<EAppError>([&] { none->SaveToFile(dir.filePath(QStringLiteral("x.pdf"))); }),
              QStringLiteral("Vali vähemalt üks inforida"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));

    auto r = inforead({s_a.get(), s_b.get(), s_c.get()});
    r->Orientation = poPortrait;
    r->Inforead = TInforead{iriAlgLopKell, iriTooH, iriPlaanTooH};
    const ReadBack back = write(*r);
    EXPECT_GE(r->Pages().GetCount(), 2);
    EXPECT_EQ(back.raw.count("(--) Tj"), 3);  // day 1 of each contract, none on later days
    if (!back.text.isEmpty()) {
        const QStringList pages = back.text.split(u'\f');
        ASSERT_GE(pages.size(), 2);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Tamm TA")));
        EXPECT_FALSE(pages[1].contains(QStringLiteral("Tamm TA")));
        EXPECT_TRUE(pages[0].contains(QStringLiteral("08:00..16:00")));
    }
}

}  // namespace
