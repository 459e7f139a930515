// The sum reports (the unit's hours, the period's sums and the structure's sums) over a small hand-made
// February 2010, whose figures are worked out here, read back from the PDF with qpdf and poppler.
#include "schedule/ItemFixture.h"

#include "domain/BOTooHMeetod.h"
#include "opf/AppError.h"
#include "opf/cBOList.h"
#include "reports/cRepPDFAYTooH.h"
#include "reports/cRepPDFPerSum.h"
#include "reports/cRepPDFStructKoond.h"
#include "reports/pdf/PDFFormat.h"
#include "schedule/BOLisatasu.h"

#include "PdfTestTools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Work-hours method 1 counts from 08:00 as day and from 22:00 as night; since July 2009 its evening is day.
class SumReports : public ItemDb {
public:
    // Unit A's contract A (method 1):
    // - 1 Feb 08-16 (480 day); 2 Feb two items, 08-12 and 13-15 (360 day); 5 Feb 22-06 (480 night);
    //   24 Feb, Independence Day, 08-16 (480 day, all of it on a holiday); 28 Dec 2009 08-16 (480 day);
    //   4 Jan 2010 08-16 (480 day);
    // - sick on 3 Feb, on leave on 4 Feb, exempt on 9 Feb;
    // - 123.45 of extra pays on 5 Feb, charged to no unit (so to its own).
    // Unit B's contract B, ended on 15 Feb: 1 Feb 08-16.
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        s_ua = allyksus(QStringLiteral("SUA"));
        s_ub = allyksus(QStringLiteral("SUB"));
        s_a = oma(s_ua.get(), QStringLiteral("SA"), EmptyDate);
        s_b = oma(s_ub.get(), QStringLiteral("SB"), d(2010, 2, 15));
        const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
        const Ref<IBOVahetus> hommik = vahetus(vhlToopaev, 480, 240);
        const Ref<IBOVahetus> louna = vahetus(vhlToopaev, 780, 120);
        const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 1320, 480);
        for (const TDateTime p : {d(2010, 2, 1), d(2010, 2, 24), d(2009, 12, 28), d(2010, 1, 4)})
            item(s_a, paev, p)->Save();
        item(s_a, hommik, d(2010, 2, 2))->Save();
        item(s_a, louna, d(2010, 2, 2))->Save();
        item(s_a, oo, d(2010, 2, 5))->Save();
        item(s_a, vahetus(vhlHaigus, 480, 480), d(2010, 2, 3))->Save();
        item(s_a, vahetus(vhlPuhkus, 480, 480), d(2010, 2, 4))->Save();
        item(s_a, vahetus(vhlVabastus, 480, 480), d(2010, 2, 9))->Save();
        item(s_b, paev, d(2010, 2, 1))->Save();
        Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
        liik->SetName(QStringLiteral("Lisatasu SA"));
        liik->Save();
        Ref<IBOLisatasuItm> tasu = OPFService->CreateNew<IBOLisatasuItm>();
        tasu->SetTooleping(s_a);
        tasu->SetKuupaev(d(2010, 2, 5));
        tasu->SetLisatasu(liik);
        tasu->SetSumma(Currency::fromRaw(1234500));
        tasu->Save();
    }
    static void TearDownTestSuite()
    {
        s_a.reset();
        s_b.reset();
        s_ua.reset();
        s_ub.reset();
        ItemDb::TearDownTestSuite();
    }

protected:
    static Ref<IBOTooleping> oma(IBOAllyksus* unit, const QString& key, TDateTime kuni)
    {
        Ref<IBOTooleping> l = leping(tooline(key), unit, amet(key), d(2009, 1, 1), kuni);
        l->SetTooHMeetod(OPFService->Get<IBOTooHMeetod>(1));
        l->Save();
        return OPFService->Get<IBOTooleping>(l->GetID());
    }

    static Ref<IBOList> list(std::initializer_list<IBOBase*> items, int times = 1)
    {
        Ref<TBaseBOList> l = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
        for (int i = 0; i < times; ++i)
            for (IBOBase* bo : items)
                l->Add(bo);
        return Ref<IBOList>(static_cast<IEditableBOList*>(l.get()));
    }

    struct ReadBack {
        QString text;
        QByteArray raw;
        int pages = 0;
    };
    // The file written and read back (qpdf's check, the standard fonts, the layout text, page pictures under
    // WEX_PDF_PNG_DIR), with its pages counted in the file.
    static ReadBack write(TBasePDFReport& r)
    {
        const pdftest::ReadBack file = pdftest::writeAndReadBack(r);
        ReadBack back;
        back.text = file.text;
        back.raw = file.raw;
        back.pages = int(back.raw.count("/Type /Page\r") + back.raw.count("/Type /Page\n") + back.raw.count("/Type /Page>"));
        return back;
    }

    // The text's line holding the needle, its words.
    static QStringList line(const QString& text, const QString& needle)
    {
        for (const QString& l : text.split(u'\n'))
            if (l.contains(needle))
                return l.split(u' ', Qt::SkipEmptyParts);
        return {};
    }

    static std::unique_ptr<TPDFAllyksuseTootunnidReport> unitReport(IBOAllyksus* unit, const Ref<IBOList>& lepingud)
    {
        auto r = std::make_unique<TPDFAllyksuseTootunnidReport>();
        r->Aasta = 2010;
        r->Kuu = 2;
        r->Allyksus = unit;
        r->TimeFormat = tsTime;
        r->TLAndmed = TColumnsTootaja{ctkPerenimi};
        r->SumColumns = {lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH, lsiLisatasuSum};
        r->Toolepingud = lepingud;
        return r;
    }

    static inline Ref<IBOAllyksus> s_ua;
    static inline Ref<IBOAllyksus> s_ub;
    static inline Ref<IBOTooleping> s_a;
    static inline Ref<IBOTooleping> s_b;
};

TEST_F(SumReports, TheUnitsHoursAreEachContractsMonthInTheUnitWithTheirTotals)
{
    auto r = unitReport(s_ua.get(), list({s_a.get(), s_b.get()}));
    const ReadBack back = write(*r);
    EXPECT_TRUE(back.text.contains(QStringLiteral("Töötunnid allüksuses \"Üksus SUA\", 2010 veebruar"))) << back.text.toStdString();
    // A: 480 + 360 + 480 by day, 480 by night; the holiday's 480; the extra pays. B worked only in its own unit.
    EXPECT_EQ(line(back.text, QStringLiteral("Tamm SA")).mid(2), (QStringList{"22:00", "08:00", "30:00", "08:00", "123.45"}))
        << back.text.toStdString();
    EXPECT_EQ(line(back.text, QStringLiteral("Tamm SB")).size(), 2) << back.text.toStdString();
    EXPECT_TRUE(back.text.contains(QStringLiteral("Kokku 2 töölepingut")));
    EXPECT_EQ(r->SumTotals, (std::vector<qint64>{1320 * 10000, 0, 480 * 10000, 1800 * 10000, 480 * 10000, 1234500}));
    EXPECT_EQ(r->CellTexts[0], (std::vector<QString>{QStringLiteral("Tamm SA"), QStringLiteral("Tamm SB")}));
    // Each caption rises at 45 degrees from the table's top line, which stands low enough for the highest
    // caption to end under the top margin (842 - 43), under 842 - 43 - 24 - 1 all the same.
    QStringList captions;
    for (const quint8 sum : r->SumColumns)
        captions << GUIConstants().LepinguSummaItemCaptions.value(sum);
    const qint32 y = std::min(774, 842 - 43 - TPDFFlexTableReport::TurnedCaptionsHeight(captions));
    EXPECT_LT(y, 774);
    const QRegularExpression turned(QStringLiteral("0\\.71 0\\.71 -0\\.71 0\\.71 (\\d+) %1 Tm").arg(y));
    EXPECT_EQ(QString::fromLatin1(back.raw).count(turned), 6);
    // The first from the middle of the first sum column: the left margin's 48 points, column 0, half the column.
    const auto first = turned.match(QString::fromLatin1(back.raw));
    ASSERT_TRUE(first.hasMatch());
    EXPECT_EQ(first.captured(1).toInt(), 48 + r->FlexColWidths[0] + RoundHalfEven(r->FlexColWidths[1] / 2.0));
    // The table and the last caption's reach past it fill the width between the margins.
    std::vector<TCaptionedColumn> sums;
    for (int c = 1; c <= 6; ++c)
        sums.push_back({r->FlexColWidths[size_t(c)], captions.value(c - 1)});
    EXPECT_EQ(r->GetFlexColWidth(0, 6) + TPDFFlexTableReport::TurnedCaptionsOverhang(sums), 595 - 77);

    // In B's unit A's hours and extra pays count for nothing; zero totals of minutes still print.
    auto b = unitReport(s_ub.get(), list({s_a.get(), s_b.get()}));
    write(*b);
    EXPECT_EQ(b->SumTotals, (std::vector<qint64>{480 * 10000, 0, 0, 480 * 10000, 0, 0}));
    EXPECT_EQ(b->CellTexts[1], (std::vector<QString>{QString(), QStringLiteral("08:00")}));
    EXPECT_EQ(b->TotalText(lsiOhtuH, 0), QStringLiteral("00:00"));
    EXPECT_EQ(b->TotalText(lsiLisatasuSum, 0), QStringLiteral("0.00"));
    EXPECT_EQ(b->TotalText(lsiTooP, 0), QString());
}

TEST_F(SumReports, ThePeriodsSumsCountItemsDatedInTheRangeAcrossAYearEnd)
{
    struct Case {
        const char* name;
        TDateTime alates, kuni;
        std::vector<QString> a;  // day, night, total, working items, sick, leave, exempt
        std::vector<QString> b;
    };
    const std::vector<Case> cases{
        // Two items of one day count two; B's contract ends before the range does.
        {"February's first two weeks", d(2010, 2, 1), d(2010, 2, 14),
         {"14:00", "08:00", "22:00", "4", "1", "1", "1"}, {"08:00", "", "08:00", "1", "", "", ""}},
        {"over the year end", d(2009, 12, 28), d(2010, 1, 31), {"16:00", "", "16:00", "2", "", "", ""}, {"", "", "", "", "", "", ""}},
        {"one day", d(2010, 2, 24), d(2010, 2, 24), {"08:00", "", "08:00", "1", "", "", ""}, {"", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPDFPerioodiSummadReport r;
        r.Alates = c.alates;
        r.Kuni = c.kuni;
        r.TimeFormat = tsTime;
        r.TLAndmed = TColumnsTootaja{ctkPerenimi};
        r.SumColumns = {lsiPaevaH, lsiOoH, lsiTooH, lsiTooP, lsiHaigeP, lsiPuhkusP, lsiVabastusP};
        r.Toolepingud = list({s_a.get(), s_b.get()});
        const ReadBack back = write(r);
        std::vector<QString> a, b;
        for (size_t s = 1; s < r.CellTexts.size(); ++s) {
            a.push_back(r.CellTexts[s][0]);
            b.push_back(r.CellTexts[s][1]);
        }
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        // The totals line is the sum of the rows.
        for (size_t s = 0; s < r.SumColumns.size(); ++s) {
            const auto sum = TLepinguSummaItem(r.SumColumns[s]);
            qint64 rows = 0;
            for (const QString& t : {a[s], b[s]})
                rows += t.isEmpty() ? 0 : TPDFSumTableReport::UnitOf(sum) == TPDFSumTableReport::SumUnit::Count
                                              ? t.toLongLong() * 10000
                                              : (t.section(u':', 0, 0).toLongLong() * 60 + t.section(u':', 1, 1).toLongLong()) * 10000;
            EXPECT_EQ(r.SumTotals[s], rows) << s;
        }
        EXPECT_TRUE(back.text.contains(QStringLiteral("Perioodi summad %1 .. %2")
                                           .arg(toQDate(c.alates).toString(QStringLiteral("dd.MM.yyyy")),
                                                toQDate(c.kuni).toString(QStringLiteral("dd.MM.yyyy")))))
            << back.text.toStdString();
    }
}

TEST_F(SumReports, TheStructuresSumsReadEachOwnersMonthAndRefuseOtherObjects)
{
    TPDFStruktuuriKoondReport r;
    r.Aasta = 2010;
    r.Kuu = 2;
    r.TimeFormat = tsTime;
    r.SumColumns = {lsiTooH, lsiPyhaH, lsiTooP, lsiHaigeP, lsiPuhkusP};
    Ref<TBaseBOList> owners = makeRef<TBaseBOList>(IBOAllyksus::iid(), true);
    owners->Add(s_ua.get());
    owners->Add(s_ub.get());
    r.Toolepingud = Ref<IBOList>(static_cast<IEditableBOList*>(owners.get()));
    const ReadBack back = write(r);
    EXPECT_TRUE(back.text.contains(QStringLiteral("Struktuuriüksuste summad 2010 veebruar")));
    EXPECT_TRUE(back.text.contains(QStringLiteral("Kokku 2 üksust")));
    // Unit A: 1, 2, 5 and 24 February worked (30 hours, 8 on the holiday), one day sick, one on leave; B: 8 hours.
    EXPECT_EQ(r.CellTexts[1], (std::vector<QString>{QStringLiteral("30:00"), QStringLiteral("08:00")}));
    EXPECT_EQ(r.CellTexts[2], (std::vector<QString>{QStringLiteral("08:00"), QString()}));
    EXPECT_EQ(r.CellTexts[3], (std::vector<QString>{QStringLiteral("4"), QStringLiteral("1")}));
    EXPECT_EQ(r.CellTexts[4], (std::vector<QString>{QStringLiteral("1"), QString()}));
    EXPECT_EQ(r.CellTexts[5], (std::vector<QString>{QStringLiteral("1"), QString()}));
    EXPECT_EQ(r.SumTotals, (std::vector<qint64>{2280 * 10000, 480 * 10000, 5 * 10000, 10000, 10000}));

    // A contract in the list is named in the refusal, and nothing is written.
    owners->Add(s_a.get());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    try {
        r.SaveToFile(path);
        ADD_FAILURE() << "a contract was taken for a schedule owner";
    } catch (const EAppError& e) {
        EXPECT_TRUE(e.message().contains(s_a->Description())) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SumReports, AnEmptyListPrintsTheTitleAndItsTextOnly)
{
    auto r = unitReport(s_ua.get(), list({}));
    const ReadBack back = write(*r);
    QStringList lines;
    for (const QString& l : back.text.split(u'\n'))
        if (!l.trimmed().isEmpty() && !l.startsWith(u'\f'))
            lines << l.trimmed();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Töötunnid allüksuses \"Üksus SUA\", 2010 veebruar"),
                                  QStringLiteral("Tingimusele vastavad töölepingud puuduvad")}));
    EXPECT_FALSE(back.raw.contains(" re\r\nS"));
}

TEST_F(SumReports, TheLastRowOnANewPageTakesTheTotalsWithIt)
{
    // A4 portrait, rows of 10 points (a name's marked capital stays under the line above): the table starts
    // where the caption "Töötunnid", rising 30 points, ends under the top margin, 842 - 43 - 30 + 1; the first
    // page holds (770 - 28) div 10 = 74 rows; the 75th starts page 2.
    auto r = unitReport(s_ua.get(), list({s_a.get()}, 75));
    r->SumColumns = {lsiTooH};
    ASSERT_EQ(TPDFFlexTableReport::TurnedCaptionHeight(GUIConstants().LepinguSummaItemCaptions.value(lsiTooH)), 30);
    const ReadBack back = write(*r);
    const QStringList pages = back.text.split(u'\f');
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages[0].count(QStringLiteral("Tamm SA")), 74);
    EXPECT_EQ(pages[1].count(QStringLiteral("Tamm SA")), 1);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Kokku 75 töölepingut")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("2250:00"))) << pages[1].toStdString();
}

TEST_F(SumReports, SumColumnsThatLeaveNoRoomForTheRowTextEndWithAMessage)
{
    auto r = unitReport(s_ua.get(), list({s_a.get()}));
    r->Margins = TPDFMargins{100, 15, 100, 10};
    r->SumColumns = {lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH, lsiLisatasuSum};
    QTemporaryDir dir;
    try {
        r->SaveToFile(dir.filePath(QStringLiteral("r.pdf")));
        ADD_FAILURE() << "no room was found";
    } catch (const EAppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Summaveerud ei mahu lehele"))) << e.message().toStdString();
    }
}

}  // namespace
