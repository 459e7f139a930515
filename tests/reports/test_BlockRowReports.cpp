// The block-row reports (hours per unit, per analytics-code combination) and the pay-type hours over a small
// hand-made month, March 2010: a contract working in three units, one with an activity of two analytics
// codes and one without codes, two contracts sharing a pay type, one without hours. Figures are worked out
// here and read back from the PDF with qpdf and poppler.
#include "schedule/ItemFixture.h"

#include "opf/AppError.h"
#include "opf/Progressor.h"
#include "opf/cBOList.h"
#include "reports/cRepPDFAnalSums.h"
#include "reports/cRepPDFTLYksustes.h"
#include "reports/cRepPDFTasuH.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOLisatasu.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include "PdfTestTools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

class BlockRows : public ItemDb {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        s_u2 = allyksus(QStringLiteral("BR U2"));
        s_u3 = allyksus(QStringLiteral("BR U3"));
        s_a = kood(QStringLiteral("BR a"));
        s_a->SetExternalID(QStringLiteral("KA"));
        s_a->Save();
        s_b = kood(QStringLiteral("BR b"));
        s_pa = tasuliik(QStringLiteral("PA"));
        s_pb = tasuliik(QStringLiteral("PB"));
        const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);  // 08:00-16:00

        // A: 2 h in its own unit, 2 h in U2 and 4 h in U3 (the last 6 h with code a); 12.34 extra pay in U2.
        s_la = isik(QStringLiteral("BR A"));
        Ref<IBOGraafikuItm> i = item(s_la, paev, d(2010, 3, 1));
        too(i, 0, 120, {});
        too(i, 120, 120, {s_a}, nullptr, s_u2);
        too(i, 240, 240, {s_a}, nullptr, s_u3);
        i->Save();
        Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
        liik->SetName(QStringLiteral("Lisatasu BR"));
        liik->Save();
        Ref<IBOLisatasuItm> tasu = OPFService->CreateNew<IBOLisatasuItm>();
        tasu->SetTooleping(s_la);
        tasu->SetKuupaev(d(2010, 3, 1));
        tasu->SetLisatasu(liik);
        tasu->SetAllyksus(s_u2);
        tasu->SetSumma(Currency::fromRaw(123400));
        tasu->Save();
        // B: 3 h with codes a and b, 5 h without codes, all in its own unit.
        s_lb = isik(QStringLiteral("BR B"));
        i = item(s_lb, paev, d(2010, 3, 2));
        too(i, 0, 180, {s_a, s_b});
        too(i, 180, 300, {});
        i->Save();
        // C: no hours in the month.
        s_lc = isik(QStringLiteral("BR C"));
        // D: 2 h of pay type A, 2 h of B and 4 h without; E: 1 h of A and 7 h without.
        s_ld = isik(QStringLiteral("BR D"));
        i = item(s_ld, paev, d(2010, 3, 3));
        too(i, 0, 120, {}, s_pa);
        too(i, 120, 120, {}, s_pb);
        too(i, 240, 240, {});
        i->Save();
        s_le = isik(QStringLiteral("BR E"));
        i = item(s_le, paev, d(2010, 3, 4));
        too(i, 0, 60, {}, s_pa);
        too(i, 60, 420, {});
        i->Save();
    }
    static void TearDownTestSuite()
    {
        for (auto* ref : {&s_la, &s_lb, &s_lc, &s_ld, &s_le})
            ref->reset();
        s_u2.reset();
        s_u3.reset();
        s_a.reset();
        s_b.reset();
        s_pa.reset();
        s_pb.reset();
        ItemDb::TearDownTestSuite();
    }

protected:
    static Ref<IBOTasuliik> tasuliik(const QString& key)
    {
        Ref<IBOTasuliik> t = OPFService->CreateNew<IBOTasuliik>();
        t->SetName(QStringLiteral("Tasu ") + key);
        t->SetExternalID(key);
        t->Save();
        return t;
    }

    static void too(IBOGraafikuItm* i, int alg, quint16 kestus, std::initializer_list<IBOAnalyytikakood*> koodid,
                    IBOTasuliik* tasu = nullptr, IBOAllyksus* yksus = nullptr)
    {
        const Ref<IBOTegevus> t = tegevus(i, tlkVaikimisi, alg, kestus);
        t->SetTasuliik(tasu);
        t->SetAllyksus(yksus);
        for (IBOAnalyytikakood* k : koodid)
            t->GetAnalyytika()->LisaKood(k);
    }

    static Ref<IBOList> list(std::initializer_list<IBOTooleping*> items)
    {
        Ref<TBaseBOList> l = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
        for (IBOTooleping* bo : items)
            l->Add(bo);
        return Ref<IBOList>(static_cast<IEditableBOList*>(l.get()));
    }

    template <class R>
    static void prepare(R& r, std::initializer_list<IBOTooleping*> items)
    {
        r.Aasta = 2010;
        r.Kuu = 3;
        r.TimeFormat = tsTime;
        r.TLAndmed = TColumnsTootaja{ctkEesnimi, ctkPerenimi};
        r.Toolepingud = list(items);
    }

    // Captions and sum texts of each block, "caption=sum|sum" per line.
    static QStringList lines(const TPDFBlockRowReport& r)
    {
        QStringList result;
        for (const TRowDataRec& block : r.Read) {
            QStringList parts;
            for (const TBlockLine& l : block.Jooned) {
                QStringList sums;
                for (const QString& s : l.Sums)
                    sums << s;
                parts << l.Caption + u'=' + sums.join(u'|');
            }
            result << block.Kirjeldus + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
        }
        return result;
    }

    // The file written and read back: qpdf's check, the fonts, the layout text (one entry a page).
    struct ReadBack {
        QStringList pages;
        QByteArray raw;
        QStringList fonts;
    };
    static ReadBack write(TBasePDFReport& r)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.pdf"));
        r.SaveToFile(path);
        ReadBack back;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        back.raw = f.readAll();
        const auto check = pdftest::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        if (check.found) {
            EXPECT_EQ(check.exitCode, 0) << check.output.constData();
        }
        const auto fonts = pdftest::runTool(QStringLiteral("pdffonts"), {path});
        for (const QByteArray& line : fonts.output.split('\n').mid(2))
            if (!line.trimmed().isEmpty())
                back.fonts << QString::fromLatin1(line.split(' ').first());
        const auto text = pdftest::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // Each line with its blanks squeezed, so that texts read in the order they stand.
        if (text.found)
            for (const QString& page : QString::fromUtf8(text.output).split(u'\f')) {
                QStringList lines;
                for (const QString& line : page.split(u'\n'))
                    lines << line.simplified();
                back.pages << lines.join(u'\n');
            }
        if (const QString folder = qEnvironmentVariable("WEX_PDF_PNG_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            const QString name = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
            pdftest::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                                          path, QDir(folder).filePath(name)});
        }
        return back;
    }

    // The layout line holding the text, blanks squeezed.
    static QString lineWith(const QString& page, const QString& text)
    {
        for (const QString& line : page.split(u'\n'))
            if (line.contains(text))
                return line.simplified();
        return {};
    }

    static inline Ref<IBOAllyksus> s_u2, s_u3;
    static inline Ref<IBOAnalyytikakood> s_a, s_b;
    static inline Ref<IBOTasuliik> s_pa, s_pb;
    static inline Ref<IBOTooleping> s_la, s_lb, s_lc, s_ld, s_le;
};

// ---- hours per unit ----

TEST_F(BlockRows, AContractInThreeUnitsIsABlockOfThreeLinesWithItsTextOnTheThird)
{
    TPDFReportLepinguteTHYksustes r;
    prepare(r, {s_la.get(), s_lb.get(), s_lc.get()});
    r.SumColumns = {lsiTooH, lsiLisatasuSum};
    ASSERT_TRUE(r.LayOut());
    // The engine's order of A's units: its own first is not promised.
    const Ref<IBOList> units = s_la->GetGraafik(2010, 3)->GetTootasAllyksustes();
    ASSERT_EQ(units->GetCount(), 3);
    const std::map<QString, QString> expected{{s_la->GetAllyksys()->GetName(), QStringLiteral("02:00|")},
                                              {s_u2->GetName(), QStringLiteral("02:00|12.34")},
                                              {s_u3->GetName(), QStringLiteral("04:00|")}};
    QStringList a;
    for (int k = 0; k < units->GetCount(); ++k) {
        const QString name = units->itemAs<IBOAllyksus>(k)->GetName();
        a << name + u'=' + expected.at(name);
    }
    EXPECT_EQ(lines(r), (QStringList{QStringLiteral("Eha, Tamm BR A: ") + a.join(QStringLiteral("; ")),
                                     QStringLiteral("Eha, Tamm BR B: Üksus BR B=08:00|")}));
    EXPECT_EQ(r.KasutatudYksused.size(), 4u);
    EXPECT_EQ(r.SumTotals, (std::vector<qint64>{960, 123400}));

    const ReadBack back = write(r);
    if (back.pages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(r.Pages().GetCount(), 1);
    const QString& page = back.pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("Töölepingute töötunnid allüksustes, 2010 märts"))) << page.toStdString();
    // The contract text stands on the line of its block's last unit, the money on U2's line.
    const QString third = units->itemAs<IBOAllyksus>(2)->GetName();
    EXPECT_TRUE(lineWith(page, QStringLiteral("Tamm BR A")).contains(third)) << page.toStdString();
    EXPECT_EQ(lineWith(page, s_u2->GetName()), s_u2->GetName() + QStringLiteral(" 02:00 12.34"));
    EXPECT_EQ(lineWith(page, QStringLiteral("Tamm BR B")), QStringLiteral("Eha, Tamm BR B Üksus BR B 08:00"));
    // The totals: the column sums of the rows, staggered over two lines.
    EXPECT_TRUE(lineWith(page, QStringLiteral("Kokku:")).startsWith(QStringLiteral("Kokku: 2 töölepingut 4 üksust")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("16:00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("12.34\n")) || page.contains(QStringLiteral("12.34 ")));
    // The turned captions over the sum columns, and only the standard font.
    EXPECT_TRUE(back.raw.contains("0.71 0.71 -0.71 0.71 ")) << "no 45-degree caption";
    EXPECT_TRUE(back.raw.contains("(Töötunnid) Tj") || back.raw.contains("(T\xf6\xf6tunnid) Tj"));
    EXPECT_EQ(back.fonts, QStringList{QStringLiteral("Helvetica")});
}

TEST_F(BlockRows, OneContractInOneUnitCountsInTheSingularAndAnEmptyListSaysSo)
{
    {
        TPDFReportLepinguteTHYksustes r;
        prepare(r, {s_lb.get()});
        const ReadBack back = write(r);
        if (back.pages.isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        EXPECT_TRUE(lineWith(back.pages[0], QStringLiteral("Kokku:")).startsWith(QStringLiteral("Kokku: 1 tööleping 1 üksus")))
            << back.pages[0].toStdString();
    }
    TPDFReportLepinguteTHYksustes r;
    prepare(r, {s_lc.get()});
    const ReadBack back = write(r);
    EXPECT_TRUE(r.Read.empty());
    EXPECT_TRUE(back.pages.value(0).contains(QStringLiteral("Tingimusele vastavad töölepingud puuduvad")));
    EXPECT_FALSE(back.pages.value(0).contains(QStringLiteral("Kokku")));
}

TEST_F(BlockRows, TheLastBlockTakesTheTotalsToItsPage)
{
    // 66 points between the margins: the title page holds A's three lines but not B with the two totals lines.
    TPDFReportLepinguteTHYksustes r;
    prepare(r, {s_la.get(), s_lb.get()});
    r.SetMargins(17, 137, 10, 137);
    const ReadBack back = write(r);
    EXPECT_EQ(r.Pages().GetCount(), 2);
    if (back.pages.size() < 2)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(back.pages[0].contains(QStringLiteral("Tamm BR A")));
    EXPECT_FALSE(back.pages[0].contains(QStringLiteral("Kokku")));
    EXPECT_TRUE(back.pages[1].contains(QStringLiteral("Tamm BR B")));
    EXPECT_TRUE(back.pages[1].contains(QStringLiteral("Kokku: 2 töölepingut"))) << back.pages[1].toStdString();
}

// ---- hours by analytics codes ----

struct AnalCase {
    const char* name;
    bool ilma, summaRida, koguKokku, nimed;
    std::vector<const char*> lines;
};

class AnalSums : public BlockRows, public testing::WithParamInterface<AnalCase> {};

TEST_P(AnalSums, LinesPerCodeCombinationAndTheTotalsRules)
{
    TPDFTootundideAnalyytikaSummaReport r;
    prepare(r, {s_la.get(), s_lb.get(), s_lc.get()});
    r.IlmaAnalyytikata = GetParam().ilma;
    r.TLSummaRida = GetParam().summaRida;
    r.KoguKokku = GetParam().koguKokku;
    r.KoodiNimed = GetParam().nimed;
    ASSERT_TRUE(r.LayOut());
    QStringList expected;
    for (const char* l : GetParam().lines)
        expected << QString::fromUtf8(l);
    EXPECT_EQ(lines(r), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalSums,
    testing::Values(
        // A single line is its own total: no "Kokku" line; C without hours has no block.
        AnalCase{"CodesOnly", false, true, true, true,
                 {"Eha, Tamm BR A: Kood BR a=06:00|||06:00", "Eha, Tamm BR B: Kood BR a ; Kood BR b=03:00|||03:00",
                  "Kokku: 2 töölepingut: Kood BR a=06:00|||06:00; Kood BR a ; Kood BR b=03:00|||03:00; KOKKU=09:00|00:00|00:00|09:00"}},
        // The hours without codes on a line of their own; two lines and more get the contract's total.
        AnalCase{"WithoutCodesAndTotals", true, true, true, true,
                 {"Eha, Tamm BR A: Kood BR a=06:00|||06:00; =02:00|||02:00; Kokku=08:00|||08:00",
                  "Eha, Tamm BR B: Kood BR a ; Kood BR b=03:00|||03:00; =05:00|||05:00; Kokku=08:00|||08:00",
                  "Kokku: 2 töölepingut: Kood BR a=06:00|||06:00; =07:00|||07:00; Kood BR a ; Kood BR b=03:00|||03:00; "
                  "KOKKU=16:00|00:00|00:00|16:00"}},
        // By code: a code without one shows its name; no summary block.
        AnalCase{"ByCodeWithoutSummary", false, false, false, false,
                 {"Eha, Tamm BR A: KA=06:00|||06:00", "Eha, Tamm BR B: KA ; Kood BR b=03:00|||03:00"}}),
    [](const testing::TestParamInfo<AnalCase>& p) { return std::string(p.param.name); });

TEST_F(BlockRows, TheAnalyticsSummaryEndsWithKokkuInThePdf)
{
    TPDFTootundideAnalyytikaSummaReport r;
    prepare(r, {s_la.get(), s_lb.get()});
    r.IlmaAnalyytikata = true;
    const ReadBack back = write(r);
    if (back.pages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString& page = back.pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("Töötundide analüütika summad, 2010 märts")));
    EXPECT_EQ(lineWith(page, QStringLiteral("Kood BR a ; Kood BR b")), QStringLiteral("Kood BR a ; Kood BR b 03:00 03:00"))
        << page.toStdString();
    // The summary block's text on its last line, the closing sums with their zeros.
    EXPECT_EQ(lineWith(page, QStringLiteral("KOKKU")), QStringLiteral("Kokku: 2 töölepingut KOKKU 16:00 00:00 00:00 16:00"))
        << page.toStdString();
    EXPECT_EQ(back.fonts, QStringList{QStringLiteral("Helvetica")});
}

// ---- hours per pay type ----

TEST_F(BlockRows, PayTypesAAndBAndHoursWithoutOneMakeABlockOfThreeLines)
{
    TPDFReportTasuliigiTunnid r;
    prepare(r, {s_ld.get(), s_le.get()});
    r.TasuOsad = {thiKokku, thiPaeva};
    r.SumRow = true;
    r.SumColumns = {lsiTooH};
    const ReadBack back = write(r);
    ASSERT_EQ(r.Read.size(), 2u);
    ASSERT_EQ(r.Tasuliigid.size(), 2u);
    EXPECT_EQ(r.Tasuliigid[0]->GetID(), s_pa->GetID());
    EXPECT_EQ(back.fonts, (QStringList{QStringLiteral("Helvetica"), QStringLiteral("Helvetica-Bold")}));
    if (back.pages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString& page = back.pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("Tasuliikide töötunnid 2010 märts")));
    // D's block: A and B each 2 h, 4 h without; its text in the middle line, its month sum on the third.
    EXPECT_EQ(lineWith(page, QStringLiteral("PB ")), QStringLiteral("Eha Tamm BR D PB 02:00 02:00")) << page.toStdString();
    EXPECT_EQ(lineWith(page, QStringLiteral("04:00 04:00")), QStringLiteral("04:00 04:00 08:00"));
    // The total row: A over both contracts, B, the hours without a pay type, and the month sum's total.
    const QString total = lineWith(page, QStringLiteral("KOKKU"));
    EXPECT_TRUE(total.startsWith(QStringLiteral("KOKKU 2 töölepingut"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("PA 03:00 03:00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("11:00 11:00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("16:00")));
    // "KOKKU" is set in the bold font.
    const qsizetype at = back.raw.indexOf("(KOKKU 2 t");
    ASSERT_GT(at, 0);
    const QByteArray before = back.raw.left(at);
    const QByteArray font = before.mid(before.lastIndexOf('/'));
    EXPECT_TRUE(font.startsWith(r.GetFontName(ffHelvetica, true, false) + ' ')) << font.constData();
}

TEST_F(BlockRows, WithoutThePayTypeLessHoursAContractWithoutPayTypesHasNoBlock)
{
    TPDFReportTasuliigiTunnid r;
    prepare(r, {s_lc.get(), s_ld.get(), s_le.get()});
    r.TasuliigitaH = false;
    r.PealdiseLiik = 1;
    r.SumRow = true;
    const ReadBack back = write(r);
    ASSERT_EQ(r.Read.size(), 2u);
    EXPECT_EQ(r.Read[0].Leping->GetID(), s_ld->GetID());
    if (back.pages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString& page = back.pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("Nimi")));
    EXPECT_TRUE(page.contains(QStringLiteral("KOKKU 2 töölepingut"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Tasu PA 03:00"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("11:00")));
}

// ---- cancel ----

// Cancels once the run has taken the given number of steps.
class CancelAt : public IProgressor {
public:
    explicit CancelAt(int at) : m_at(at) {}
    bool GetIsCancelled() const override { return m_steps >= m_at; }
    void SetInfoMsg(const QString&) override {}
    void Setup(int) override {}
    void StepIt() override { ++m_steps; }
    void JumpIt(int n) override { m_steps += n; }

private:
    int m_at;
    int m_steps = 0;
};

TEST_F(BlockRows, ACancelledRunWritesNoFile)
{
    TPDFReportLepinguteTHYksustes r33;
    prepare(r33, {s_la.get(), s_lb.get()});
    TPDFTootundideAnalyytikaSummaReport r34;
    prepare(r34, {s_la.get(), s_lb.get()});
    TPDFReportTasuliigiTunnid r28;
    prepare(r28, {s_ld.get(), s_le.get()});
    for (TBasePDFReport* r : std::initializer_list<TBasePDFReport*>{&r33, &r34, &r28}) {
        CancelAt cancel(1);
        r->Progressor = &cancel;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.pdf"));
        r->SaveToFile(path);
        EXPECT_FALSE(QFile::exists(path));
        r->Progressor = nullptr;
    }
}

// ---- what can never fit ----

TEST_F(BlockRows, ABlockTallerThanAnEmptyPageEndsWithTheGuardsMessage)
{
    // 48 points between the margins; 20-point text makes A's and D's blocks taller than that.
    const auto stops = [](TBasePDFReport& r) {
        r.SetMargins(17, 140, 10, 140);
        r.MainFontSize = 20;
        try {
            QTemporaryDir dir;
            r.SaveToFile(dir.filePath(QStringLiteral("t.pdf")));
        } catch (const EAppError& e) {
            return e.message();
        }
        return QString();
    };
    TPDFReportLepinguteTHYksustes r33;
    prepare(r33, {s_la.get()});
    TPDFTootundideAnalyytikaSummaReport r34;
    prepare(r34, {s_lb.get()});
    r34.IlmaAnalyytikata = true;
    r34.TLSummaRida = true;
    TPDFReportTasuliigiTunnid r28;
    prepare(r28, {s_ld.get()});
    for (TBasePDFReport* r : std::initializer_list<TBasePDFReport*>{&r33, &r34, &r28}) {
        const QString message = stops(*r);
        EXPECT_TRUE(message.contains(QStringLiteral("ei mahu lehele"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Töölepingu plokk"))) << message.toStdString();
        EXPECT_LE(r->Pages().GetCount(), 1);
    }
}

}  // namespace
