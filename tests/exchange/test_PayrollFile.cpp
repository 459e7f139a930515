// The payroll program's month file on hand-made months: a month of two contracts whose every figure is worked
// out here, the exact bytes of an empty file, the versions of a contract and which of them the list writes, the
// texts and numbers as the file holds them, the file written whole or not at all, and the statements a file
// costs for few and for many contracts. Files are checked against the schema of the file with xmllint.

#include "PayrollFileSupport.h"
#include "schedule/TracedItemFixture.h"

#include "domain/BOOsakond.h"
#include "domain/BOPyhad.h"
#include "domain/BOTooHMeetod.h"
#include "opf/Progressor.h"
#include "opf/fb/Win1252.h"
#include "opf/cBOList.h"
#include "schedule/BOLisatasu.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/TootasRegistrites.h"
#include "store/WEXDataManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>

using namespace wextest;

namespace {

const QByteArray CRLF = "\r\n";

class PayrollFile : public ItemDb {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        // A public holiday on Thursday 20 May 2010 that shortens the day before it.
        exec(QStringLiteral("INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) "
                            "VALUES (200, 'Palgapäev', 1, 2010, 2010, 5, 20, NULL, 'T')"));
        dataManager().RefreshBOCache(IBOSysAastaPyhad::iid());
    }

protected:
    void TearDown() override { SetDecimalSeparator(u','); }

    static Ref<IBOList> listOf(std::initializer_list<IBOBase*> items)
    {
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
        for (IBOBase* bo : items)
            list->Add(bo);
        return Ref<IBOList>(list.get());
    }

    static Ref<IBOLisatasu> lisatasuLiik(const QString& nimi, const QString& kood)
    {
        Ref<IBOLisatasu> l = OPFService->CreateNew<IBOLisatasu>();
        l->SetName(nimi);
        l->SetExternalID(kood);
        l->Save();
        return l;
    }

    static void lisatasu(IBOTooleping* l, TDateTime kuupaev, IBOLisatasu* liik, double summa, int minuteid, IBOAllyksus* yksus)
    {
        Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
        t->SetTooleping(l);
        t->SetKuupaev(kuupaev);
        t->SetLisatasu(liik);
        t->SetSumma(Currency::fromDouble(summa));
        t->SetMinuteid(minuteid);
        t->SetAllyksus(yksus);
        t->Save();
    }

    // A work item of the day from the clock hour for the minutes.
    static void too(IBOTooleping* l, TDateTime paev, int tund, quint16 minutid)
    {
        item(l, vahetus(vhlToopaev, quint16(tund * 60), minutid), paev)->Save();
    }

    static QString id(IBOBase* bo) { return QString::number(bo->GetID()); }
};

// Two contracts of May 2010 with a public holiday on Thursday 20 May that shortens Wednesday 19 May by three
// hours: 21 weekdays, 20 of them working days, the calendar's norm 19 * 8 h + 5 h = 9420 minutes.
//
// A changes version on 15 May. The first version (method 4: day 06-22, night 22-06, no evening) has leave on
// days 3, 4, 5 and 7 with one shift, sickness on day 10, and works 08-16 on days 11 and 12. The second version
// (method 1: day 06-18, evening 18-22, night 22-06; half time, tariff 12.3456) works 14-23 on days 17 and 19.
//   Norms: first version 10 working days less 5 days away = 5 * 480 = 2400; second version 10 working days
//   * 480 * 0.5 = 2400 less the shortening of the worked day before the holiday, 180: 2220. Month 4620.
//   Work 2 * 480 + 2 * 540 = 2040, so the one-month overtime period closes at 2040 - 4620 = -2580.
//   By unit in the sums: 960 day from the first version; the second version's 2 * (240 day, 240 evening,
//   60 night), its evening counted as day since July 2009 under method 1: day 1920, night 120.
//   In the second version's period the evening stays evening: day 480, night 120, evening 480.
// B (3-month period from March, a department) works 08-12 on the holiday and 08-16 on Friday 21 May, and has
// extra pays of 25.50 for 30 minutes in a unit it never works in and of 10 in its own unit.
//   Norm 20 * 480 = 9600, work 720: month -8880; the period March to May (23 working days, 21 in April after
//   Good Friday, 20) closes at 720 - 64 * 480 = -30000. Holiday work 240 day minutes.
TEST_F(PayrollFile, AMonthWorkedOutByHand)
{
    SetDecimalSeparator(u',');
    const Ref<IBOTooline> ta = tooline(QStringLiteral("PA"));
    ta->SetExternID(QStringLiteral("T1"));
    ta->Save();
    const Ref<IBOAllyksus> ua = allyksus(QStringLiteral("PA"));
    ua->SetExternalID(QStringLiteral("UA1"));
    ua->Save();
    const Ref<IBOAmet> aa = amet(QStringLiteral("PA"));
    Ref<IBOTooleping> v1 = leping(ta, ua, aa, d(2010, 1, 1), d(2010, 5, 14));
    v1->SetLepinguNr(QStringLiteral("L-1"));
    v1->Save();
    Ref<IBOTooleping> v2 = leping(ta, ua, aa, d(2010, 5, 15));
    v2->SetEelmineVersioon(v1);
    v2->SetTooHMeetod(OPFService->Get<IBOTooHMeetod>(1));
    v2->SetKoormus(Currency::fromRaw(5000));
    v2->SetTariif(Currency::fromRaw(123456));
    v2->Save();
    const Ref<IBOVahetus> puhkus = vahetus(vhlPuhkus, 0, 1440);
    const Ref<IBOVahetus> haigus = vahetus(vhlHaigus, 0, 1440);
    for (int p : {3, 4, 5, 7})
        item(v1, puhkus, d(2010, 5, p))->Save();
    item(v1, haigus, d(2010, 5, 10))->Save();
    too(v1, d(2010, 5, 11), 8, 480);
    too(v1, d(2010, 5, 12), 8, 480);
    too(v2, d(2010, 5, 17), 14, 540);
    too(v2, d(2010, 5, 19), 14, 540);

    const Ref<IBOTooline> tb = tooline(QStringLiteral("PB"));
    tb->SetPerenimi(QStringLiteral("Kask & Co"));
    tb->SetExternID(QStringLiteral("T2"));
    tb->Save();
    const Ref<IBOAllyksus> ub = allyksus(QStringLiteral("PB"));
    ub->SetName(QStringLiteral("A&B"));
    ub->SetExternalID(QStringLiteral("B1"));
    ub->Save();
    const Ref<IBOAllyksus> ux = allyksus(QStringLiteral("PX"));
    ux->SetExternalID(QStringLiteral("X1"));
    ux->Save();
    const Ref<IBOOsakond> dep = osakond(QStringLiteral("PB"));
    dep->SetExternalID(QStringLiteral("D1"));
    dep->Save();
    const Ref<IBOAmet> ab = amet(QStringLiteral("PB"));
    Ref<IBOTooleping> b = leping(tb, ub, ab, d(2010, 3, 1));
    b->SetYleHPeriood(3);
    b->SetOsakond(dep);
    b->Save();
    too(b, d(2010, 5, 20), 8, 240);
    too(b, d(2010, 5, 21), 8, 480);
    const Ref<IBOLisatasu> lt = lisatasuLiik(QStringLiteral("Õhtulisa"), QStringLiteral("LT1"));
    lisatasu(b, d(2010, 5, 15), lt, 25.5, 30, ux);
    lisatasu(b, d(2010, 5, 21), lt, 10, 0, nullptr);

    // The employees' versions as the program reads them after the saves.
    ta->Refresh();
    tb->Refresh();
    v1 = OPFService->Get<IBOTooleping>(v1->GetID());
    v2 = OPFService->Get<IBOTooleping>(v2->GetID());
    b = OPFService->Get<IBOTooleping>(b->GetID());
    // Both versions of A are in the list; the second one is written inside the first one's element.
    const QByteArray bytes = palgafailiBaidid(listOf({v1, v2, b}), 2010, 5);

    const QString yksusA = QStringLiteral("<yksus id=\"%1\" kood=\"UA1\">").arg(id(ua));
    const QString oodatud =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<wex>\r\n<info><versioon>19</versioon><periood>"
                       "<aasta>2010</aasta><kuu>5</kuu><ayarvestus>0</ayarvestus><normh>9420</normh></periood>"
                       "<autor>WEX 2.4.0.17</autor><loodud>2013-06-01 09:05</loodud></info>\r\n"
                       "\r\n<kaader>\r\n")
        // A
        + QStringLiteral("<isik id=\"%1\"><isikukood>4PA</isikukood><tabnr>T1</tabnr><eesnimi>Eha</eesnimi>"
                         "<perenimi>Tamm PA</perenimi><tooleping kood=\"L-1\"><yhp>1</yhp>")
              .arg(id(ta))
        + QStringLiteral("<leping id=\"%1\"><alates>2010-01-01</alates><kuni>2010-05-14</kuni><yksus>%2</yksus><amet>%3</amet>"
                         "<tariif>0</tariif><tooh>4</tooh><nhl>0</nhl><nph>480</nph><koormus>1</koormus><yhpalgkuu>1</yhpalgkuu></leping>")
              .arg(id(v1), id(ua), id(aa))
        + QStringLiteral("<leping id=\"%1\"><alates>2010-05-15</alates><yksus>%2</yksus><amet>%3</amet><tariif>12.3456</tariif>"
                         "<tooh>1</tooh><nhl>0</nhl><nph>480</nph><koormus>0.5</koormus><yhpalgkuu>5</yhpalgkuu></leping>")
              .arg(id(v2), id(ua), id(aa))
        + QStringLiteral("<graafik aasta=\"2010\" kuu=\"5\">")
        + QStringLiteral("<periood alates=\"2010-05-01\" kuni=\"2010-05-14\">") + yksusA
        + QStringLiteral("<pah>960</pah><ooh>0</ooh></yksus></periood>")
        + QStringLiteral("<periood alates=\"2010-05-15\" kuni=\"2010-05-31\">") + yksusA
        + QStringLiteral("<pah>480</pah><ooh>120</ooh><ohh>480</ohh></yksus></periood>")
        + QStringLiteral("<summad><norh>4620</norh><penl>180</penl><yleh>-2580</yleh><tooh>2040</tooh><yhp><vahem>-2580</vahem></yhp>")
        + yksusA + QStringLiteral("<pah>1920</pah><ohh>0</ohh><ooh>120</ooh></yksus>")
        + QStringLiteral("\r\n<luush>0</luush>\r\n<valveh>0</valveh>\r\n<phaige>1</phaige>\r\n<ppuhkus>4</ppuhkus>\r\n<ptool>4</ptool>"
                         "\r\n<puudumised><puudumine id=\"%1\"><alates>2010-05-03</alates><kuni>2010-05-05</kuni></puudumine>"
                         "<puudumine id=\"%1\"><alates>2010-05-07</alates><kuni>2010-05-07</kuni></puudumine>"
                         "<puudumine id=\"%2\"><alates>2010-05-10</alates><kuni>2010-05-10</kuni></puudumine></puudumised>\r\n"
                         "</summad>\r\n</graafik>\r\n</tooleping>\r\n</isik>\r\n")
              .arg(id(puhkus), id(haigus))
        // B
        + QStringLiteral("<isik id=\"%1\"><isikukood>4PB</isikukood><tabnr>T2</tabnr><eesnimi>Eha</eesnimi>"
                         "<perenimi>Kask &#038; Co</perenimi><tooleping kood=\"\"><yhp>3</yhp>")
              .arg(id(tb))
        + QStringLiteral("<leping id=\"%1\"><alates>2010-03-01</alates><yksus>%2</yksus><amet>%3</amet><jaosk>%4</jaosk>"
                         "<tariif>0</tariif><tooh>4</tooh><nhl>0</nhl><nph>480</nph><koormus>1</koormus><yhpalgkuu>3</yhpalgkuu></leping>")
              .arg(id(b), id(ub), id(ab), id(dep))
        + QStringLiteral("<graafik aasta=\"2010\" kuu=\"5\"><summad><norh>9600</norh><penl>0</penl><yleh>-8880</yleh><tooh>720</tooh>"
                         "<yhp><vahem>-30000</vahem></yhp>")
        + QStringLiteral("<yksus id=\"%1\" kood=\"B1\"><pah>720</pah><ohh>0</ohh><ooh>0</ooh><pyhh><pah>240</pah><ohh>0</ohh><ooh>0</ooh></pyhh>"
                         "<lisatasud><tasu id=\"%2\" kood=\"LT1\"><sum>10</sum><aeg>0</aeg></tasu></lisatasud></yksus>")
              .arg(id(ub), id(lt))
        + QStringLiteral("<yksus id=\"%1\" kood=\"X1\"><lisatasud><tasu id=\"%2\" kood=\"LT1\"><sum>25.5</sum><aeg>30</aeg></tasu>"
                         "</lisatasud></yksus>")
              .arg(id(ux), id(lt))
        + QStringLiteral("<pyhh><pah>240</pah><ohh>0</ohh><ooh>0</ooh></pyhh>\r\n<luush>0</luush>\r\n<valveh>0</valveh>\r\n"
                         "<phaige>0</phaige>\r\n<ppuhkus>0</ppuhkus>\r\n<ptool>2</ptool></summad>\r\n"
                         "</graafik>\r\n</tooleping>\r\n</isik>\r\n")
        // The registers of the listed contracts, first seen first.
        + QStringLiteral("</kaader>\r\n<registrid><allyksused><yksus id=\"%1\"><nimi>Üksus PA</nimi><kood>UA1</kood></yksus>"
                         "<yksus id=\"%2\"><nimi>A&#038;B</nimi><kood>B1</kood></yksus></allyksused>")
              .arg(id(ua), id(ub))
        + QStringLiteral("<jaoskonnad><jaosk id=\"%1\"><nimi>Jaoskond PB</nimi><kood>D1</kood></jaosk></jaoskonnad>").arg(id(dep))
        + QStringLiteral("<ametid><amet id=\"%1\"><nimi>Amet PA</nimi><kood></kood></amet><amet id=\"%2\"><nimi>Amet PB</nimi>"
                         "<kood></kood></amet></ametid>")
              .arg(id(aa), id(ab))
        + QStringLiteral("<toohmeetod><meetod id=\"4\"><nimi>TLS 01.07.2009, kuu piires</nimi><toohkuu>0</toohkuu><paalg>360</paalg>"
                         "<pakestus>960</pakestus><ohalg>1320</ohalg><ohkestus>0</ohkestus><ooalg>1320</ooalg><ookestus>480</ookestus>"
                         "</meetod></toohmeetod>\r\n</registrid>\r\n</wex>");
    EXPECT_EQ(fb::fromWin1252(bytes), oodatud);
    // One byte a character: "Ü" of the unit's name is Windows-1252.
    EXPECT_TRUE(bytes.contains("<nimi>\xDCksus PA</nimi>"));
    EXPECT_EQ(DecimalSeparator(), u',');
    EXPECT_EQ(skeemiVead(bytes), QString());
}

TEST_F(PayrollFile, AnEmptyListGivesTheHeaderAndEmptySectionsWithPointDecimalsWhateverTheSetting)
{
    SetDecimalSeparator(u',');
    const QByteArray bytes = palgafailiBaidid(listOf({}), 2013, 5);
    EXPECT_EQ(bytes, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<wex>\r\n<info><versioon>19</versioon>"
                                "<periood><aasta>2013</aasta><kuu>5</kuu><ayarvestus>0</ayarvestus><normh>10560</normh></periood>"
                                "<autor>WEX 2.4.0.17</autor><loodud>2013-06-01 09:05</loodud></info>\r\n\r\n<kaader>\r\n</kaader>\r\n"
                                "<registrid><allyksused></allyksused><jaoskonnad></jaoskonnad><ametid></ametid>"
                                "<toohmeetod></toohmeetod>\r\n</registrid>\r\n</wex>"));
    EXPECT_EQ(skeemiVead(bytes), QString());
    EXPECT_EQ(DecimalSeparator(), u',');

    // Accounting by unit is a 1 in the header.
    SysOptions->SetAllyksuseAjaarvestus(true);
    EXPECT_TRUE(palgafailiBaidid(listOf({}), 2013, 5).contains("<ayarvestus>1</ayarvestus>"));
    SysOptions->SetAllyksuseAjaarvestus(false);

    // A file that cannot be made leaves the setting alone too.
    QTemporaryDir dir;
    TExportKelmoXML x = palgafail(2013, 5);
    EXPECT_THROW(x.Export(dir.filePath(QStringLiteral("puudub/palk.xml")), listOf({})), EAppError);
    EXPECT_EQ(DecimalSeparator(), u',');
}

// One contract version, a change of version, and the order of the versions in the list: a later version is
// written only when its predecessor does not stand before it.
TEST_F(PayrollFile, EachVersionOfTheMonthIsALepingAndTheListWritesAContractOnce)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("VV"));
    const Ref<IBOAllyksus> u = allyksus(QStringLiteral("VV"));
    const Ref<IBOAmet> a = amet(QStringLiteral("VV"));
    Ref<IBOTooleping> v1 = leping(t, u, a, d(2010, 1, 1), d(2010, 6, 9));
    v1->Save();
    Ref<IBOTooleping> v2 = leping(t, u, a, d(2010, 6, 10));
    v2->SetEelmineVersioon(v1);
    v2->Save();
    too(v1, d(2010, 6, 8), 8, 480);
    too(v2, d(2010, 6, 14), 8, 480);
    const Ref<IBOTooleping> yks = isik(QStringLiteral("VY"));
    t->Refresh();
    v1 = OPFService->Get<IBOTooleping>(v1->GetID());
    v2 = OPFService->Get<IBOTooleping>(v2->GetID());

    const struct {
        const char* nimi;
        std::vector<IBOTooleping*> lepingud;
        int isikuid;
    } cases[] = {
        {"single version", {yks}, 1},
        {"earlier first", {v1, v2}, 1},
        {"later first", {v2, v1}, 2},
        {"later alone", {v2}, 1},
        {"another between", {v1, yks, v2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nimi);
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
        for (IBOTooleping* l : c.lepingud)
            list->Add(l);
        const QString text = fb::fromWin1252(palgafailiBaidid(list.get(), 2010, 6));
        EXPECT_EQ(text.count(QStringLiteral("<isik ")), c.isikuid);
        for (IBOTooleping* l : c.lepingud) {
            // A contract element holds every version of the month, with a period each when there are two.
            const bool kaks = l != yks.get();
            const qsizetype at = text.indexOf(QStringLiteral("<leping id=\"%1\">").arg(l->GetID()));
            ASSERT_GE(at, 0);
            const QString element = text.mid(text.lastIndexOf(QStringLiteral("<isik "), at));
            const QString isik = element.left(element.indexOf(QStringLiteral("</isik>")));
            EXPECT_EQ(isik.count(QStringLiteral("<leping ")), kaks ? 2 : 1);
            EXPECT_EQ(isik.count(QStringLiteral("<periood ")), kaks ? 2 : 0);
            for (const char* alati : {"<norh>", "<penl>", "<yleh>", "<tooh>"})
                EXPECT_TRUE(isik.contains(QString::fromLatin1(alati))) << alati;
        }
        EXPECT_EQ(skeemiVead(palgafailiBaidid(list.get(), 2010, 6)), QString());
    }
}

TEST_F(PayrollFile, TextsKeepTheFileWellFormed)
{
    const struct {
        const char* tekst;
        const char* element;
        const char* atribuut;
    } cases[] = {
        {"A&B", "A&#038;B", "A&#038;B"},
        {"a < b > c", "a &#060; b > c", "a &#060; b > c"},
        {"\"Q\" & 'R'", "\"Q\" &#038; 'R'", "&#034;Q&#034; &#038; 'R'"},
        {"x]]>y", "x]]&#062;y", "x]]&#062;y"},
        {"a\x01" "b\tc", "a?b\tc", "a?b\tc"},
        {"Õie Žukova", "Õie Žukova", "Õie Žukova"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KelmoTekst(QString::fromUtf8(c.tekst)), QString::fromUtf8(c.element)) << c.tekst;
        EXPECT_EQ(KelmoAtribuut(QString::fromUtf8(c.tekst)), QString::fromUtf8(c.atribuut)) << c.tekst;
    }

    // Names, codes and the contract number with every such character: the file still validates.
    const Ref<IBOTooline> t = tooline(QStringLiteral("TX"));
    t->SetEesnimi(QStringLiteral("A&B <x>"));
    t->SetExternID(QStringLiteral("\"7\"]]>"));
    t->Save();
    const Ref<IBOAllyksus> u = allyksus(QStringLiteral("TX"));
    u->SetName(QStringLiteral("R&D <\"Põld\">"));
    u->SetExternalID(QStringLiteral("K\"1&2"));
    u->Save();
    Ref<IBOTooleping> l = leping(t, u, amet(QStringLiteral("TX")), d(2010, 1, 1));
    l->SetLepinguNr(QStringLiteral("N<\"1\">"));
    l->Save();
    too(l, d(2010, 7, 5), 8, 480);
    l = OPFService->Get<IBOTooleping>(l->GetID());
    const QByteArray bytes = palgafailiBaidid(listOf({l}), 2010, 7);
    EXPECT_TRUE(bytes.contains("<eesnimi>A&#038;B &#060;x></eesnimi><perenimi>Tamm TX</perenimi>"));
    EXPECT_TRUE(bytes.contains("<tabnr>\"7\"]]&#062;</tabnr>"));
    EXPECT_TRUE(bytes.contains("<tooleping kood=\"N&#060;&#034;1&#034;>\">"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("<yksus id=\"%1\" kood=\"K&#034;1&#038;2\">").arg(u->GetID()).toLatin1()));
    EXPECT_TRUE(bytes.contains("<nimi>R&#038;D &#060;\"P\xF5ld\"></nimi><kood>K\"1&#038;2</kood>"));
    EXPECT_EQ(skeemiVead(bytes), QString());
    // The schema check itself refuses what a raw "&" would have made.
    QByteArray raw = bytes;
    raw.replace("A&#038;B", "A&B");
    EXPECT_TRUE(skeemiVead(raw).contains(QStringLiteral("EntityRef: expecting ';'"))) << skeemiVead(raw).toStdString();
}

TEST_F(PayrollFile, DecimalsAreTheShortestFormOfTheFixedPointValue)
{
    const struct {
        qint64 raw;
        const char* text;
    } cases[] = {
        {10000, "1"},
        {5000, "0.5"},
        {123456, "12.3456"},
        {1, "0.0001"},
        {-22500, "-2.25"},
        {0, "0"},
        {-1, "-0.0001"},
        {1000000, "100"},
        {1234567890123456, "123456789012.346"},   // 16 significant digits: rounded to 15
        {-1234567890123455, "-123456789012.346"},  // half away from zero
        {9999999999999999, "1000000000000"},
    };
    SetDecimalSeparator(u',');
    for (const auto& c : cases)
        EXPECT_EQ(KelmoKumnend(Currency::fromRaw(c.raw)), QString::fromLatin1(c.text)) << c.raw;
}

// A progressor that tells a cancel after some steps, or fails on a step, and keeps the texts it was shown.
class TStopProgressor : public IProgressor {
public:
    bool GetIsCancelled() const override { return m_cancelAfter >= 0 && m_steps >= m_cancelAfter; }
    void SetInfoMsg(const QString& text) override { texts << text; }
    void Setup(int max) override { maximum = max; }
    void StepIt() override
    {
        ++m_steps;
        if (m_steps == 1 && m_atFirstStep)
            m_atFirstStep();
        if (m_failAt == m_steps)
            throw EAppError(QStringLiteral("Kettal pole ruumi"));
    }
    void JumpIt(int n) override { m_steps += n; }

    int m_cancelAfter = -1;
    int m_failAt = -1;
    std::function<void()> m_atFirstStep;
    int m_steps = 0;
    int maximum = 0;
    QStringList texts;
};

TEST_F(PayrollFile, TheFileIsWrittenWholeOrNotAtAll)
{
    const Ref<IBOTooleping> a = isik(QStringLiteral("WA"));
    const Ref<IBOTooleping> b = isik(QStringLiteral("WB"));
    too(a, d(2010, 8, 2), 8, 480);
    const Ref<IBOList> list = listOf({a, b});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("palk.xml"));
    auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto read = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    auto files = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    write("vana fail");

    // Cancelled after the header's step: nothing replaces the old file and nothing is left beside it.
    for (int after : {1, 2, 3}) {
        TStopProgressor p;
        p.m_cancelAfter = after;
        TExportKelmoXML x = palgafail(2010, 8);
        x.Progressor = &p;
        EXPECT_FALSE(x.Export(path, list)) << after;
        EXPECT_EQ(read(), QByteArray("vana fail"));
        EXPECT_EQ(files(), QStringList{QStringLiteral("palk.xml")});
    }
    // An error half way: the same, and the error reaches the caller.
    {
        TStopProgressor p;
        p.m_failAt = 2;
        TExportKelmoXML x = palgafail(2010, 8);
        x.Progressor = &p;
        EXPECT_THROW(x.Export(path, list), EAppError);
        EXPECT_EQ(read(), QByteArray("vana fail"));
        EXPECT_EQ(files(), QStringList{QStringLiteral("palk.xml")});
    }
    // A file-size limit (SIGXFSZ ignored, as the program does): the write fails with the file's name and the
    // system's reason, and nothing is left beside the old file. The limit comes once the months are read and the
    // file begun: the embedded database shares the process's limit, and the engine's list of the running
    // transactions the reload asks for writes the database's header.
    {
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        const rlimit small{200, saved.rlim_max};
        QString message;
        TExportKelmoXML x = palgafail(2010, 8);
        TStopProgressor p;
        p.m_atFirstStep = [&] { ::setrlimit(RLIMIT_FSIZE, &small); };
        x.Progressor = &p;
        try {
            x.Export(path, list);
        } catch (const EAppError& e) {
            message = e.message();
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(message, QStringLiteral("Faili \"%1\" ei saa kirjutada: File too large").arg(path));
        EXPECT_EQ(read(), QByteArray("vana fail"));
        EXPECT_EQ(files(), QStringList{QStringLiteral("palk.xml")});
    }
    // Written through: the whole file in place of the old one, with the progress texts of the run.
    TStopProgressor p;
    TExportKelmoXML x = palgafail(2010, 8);
    x.Progressor = &p;
    ASSERT_TRUE(x.Export(path, list));
    EXPECT_EQ(read(), palgafailiBaidid(list, 2010, 8));
    EXPECT_EQ(files(), QStringList{QStringLiteral("palk.xml")});
    EXPECT_EQ(p.maximum, 5);
    EXPECT_EQ(p.m_steps, 3);
    EXPECT_EQ(p.texts, (QStringList{QStringLiteral("XML header"), a->Description(), b->Description(), QStringLiteral("Valmis!")}));

    // A symbolic link in the name's place gives way to the file; what it pointed to stays as it was.
    write("vana fail");
    const QString viide = dir.filePath(QStringLiteral("viide.xml"));
    ASSERT_TRUE(QFile::link(path, viide));
    TExportKelmoXML y = palgafail(2010, 8);
    ASSERT_TRUE(y.Export(viide, list));
    EXPECT_EQ(read(), QByteArray("vana fail"));
    EXPECT_FALSE(QFileInfo(viide).isSymLink());
    QFile f(viide);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), palgafailiBaidid(list, 2010, 8));
}

// --- statements

class PayrollFileStatements : public TracedItemDb {
public:
    static constexpr quint16 Aasta = 2009, Kuu = 5;

    // Units of 3 and 12 contracts; each contract works two days in its unit with a pay type and a project,
    // every other one a third day in a second unit, and every third one has an extra pay; half of them start
    // a new version on 15 May.
    static void SetUpTestSuite()
    {
        TracedItemDb::SetUpTestSuite();
        const Ref<IBOVahetus> v = vahetus(vhlToopaev, 8 * 60, 480);
        const Ref<IBOVahetus> puhkus = vahetus(vhlPuhkus, 0, 1440);
        const Ref<IBOAllyksus> teine = allyksus(QStringLiteral("PFS teine"));
        Ref<IBOTasuliik> tasuliik = OPFService->CreateNew<IBOTasuliik>();
        tasuliik->SetName(QStringLiteral("PFS tasu"));
        tasuliik->Save();
        const Ref<IBOProjekt> prj = projekt(QStringLiteral("PFS"), d(2008, 1, 1));
        Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
        liik->SetName(QStringLiteral("PFS lisa"));
        liik->Save();
        for (int n : {3, 12}) {
            const QString k = QStringLiteral("PFS%1").arg(n);
            const Ref<IBOAllyksus> u = allyksus(k);
            for (int i = 0; i < n; ++i) {
                Ref<IBOTooleping> l = lepingUksuses(u, k + u'-' + QString::number(i));
                for (int p : {4, 5}) {
                    const Ref<IBOGraafikuItm> it = item(l, v, d(Aasta, Kuu, p));
                    const Ref<IBOTegevus> t = tegevus(it, tlkVaikimisi, 0, 480);
                    t->SetTasuliik(tasuliik);
                    t->SetProjekt(prj);
                    it->Save();
                }
                item(l, puhkus, d(Aasta, Kuu, 7))->Save();
                if (i % 2 == 1) {
                    const Ref<IBOGraafikuItm> muu = item(l, v, d(Aasta, Kuu, 6));
                    tegevus(muu, tlkVaikimisi, 0, 480)->SetAllyksus(teine);
                    muu->Save();
                }
                if (i % 3 == 0) {
                    Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
                    t->SetTooleping(l);
                    t->SetKuupaev(d(Aasta, Kuu, 8));
                    t->SetLisatasu(liik);
                    t->SetSumma(Currency::fromInt(5));
                    t->Save();
                }
                if (i % 2 == 0)
                    item(uusVersioon(l.get(), u.get(), d(Aasta, Kuu, 15)), v, d(Aasta, Kuu, 18))->Save();
            }
            yksused.push_back(u->GetID());
        }
    }

protected:
    static void unusta()
    {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                      IBOOsakond::iid(), IBOVahetus::iid(), IBOVahetuseLiik::iid(), IBOTooHMeetod::iid(), IBOAmet::iid(),
                      IBOLisatasuItm::iid(), IBOLisatasu::iid(), IBOTasuliik::iid(), IBOProjekt::iid()});
    }

    inline static std::vector<TBOID> yksused;
};

TEST_F(PayrollFileStatements, AFileOfManyContractsCostsTheStatementsOfAFew)
{
    auto lepingud = [](TBOID yksus) { return OPFService->Get<IBOAllyksus>(yksus)->GetToolepingud(Aasta, Kuu, nullptr); };
    palgafailiBaidid(lepingud(yksused.front()).get(), Aasta, Kuu);  // the run's own lookups, once a run
    QList<qsizetype> lauseid;
    QStringList tekstid;
    for (TBOID yksus : yksused) {
        unusta();
        const Ref<IBOList> l = lepingud(yksus);
        tracedStatements().clear();
        const QByteArray bytes = palgafailiBaidid(l.get(), Aasta, Kuu);
        lauseid << tracedStatements().size();
        tekstid << tracedStatements().join(u'\n');
        const QString text = fb::fromWin1252(bytes);
        EXPECT_TRUE(text.contains(QStringLiteral("<prj "))) << text.left(3000).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("<lisatasud>")));
        EXPECT_TRUE(text.contains(QStringLiteral("<puudumised>")));
        EXPECT_TRUE(text.contains(QStringLiteral("<periood ")));
        EXPECT_EQ(skeemiVead(bytes), QString());
    }
    EXPECT_EQ(lauseid[0], lauseid[1]) << tekstid[0].toStdString() << "\n--- more contracts:\n" << tekstid[1].toStdString();
}

// What the set reads hand each month and employee is what they read on their own.
TEST_F(PayrollFileStatements, EachMonthAndEmployeeIsHandedWhatItReadsOnItsOwn)
{
    for (TBOID yksus : yksused) {
        auto kirjeldus = [](IBOList* lepingud) {
            QStringList read;
            for (int i = 0; i < lepingud->GetCount(); ++i) {
                const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i);
                const Ref<IKuuGraafikTooleping> kg = l->GetGraafik(Aasta, Kuu);
                // The versions of the employees whose contract changes in the month.
                QStringList versioonid;
                const Ref<IToolepingud> koik = !isEmptyDate(l->GetKuni()) || l->GetEelmineVersioon()
                                                   ? l->GetTooline()->GetToolepingud()
                                                   : Ref<IToolepingud>();
                for (int v = 0; koik && v < koik->GetCount(); ++v)
                    versioonid << QString::number(koik->GetLeping(v)->GetID());
                read << idTekst(kg->GetTasuliigid().get()) + u'/' + idTekst(kg->GetTootasProjektides().get()) + u'/'
                            + idTekst(kg->GetTootasAllyksustes().get()) + u'/' + versioonid.join(u',');
            }
            return read;
        };
        unusta();
        const Ref<IBOList> l = OPFService->Get<IBOAllyksus>(yksus)->GetToolepingud(Aasta, Kuu, nullptr);
        palgafailiBaidid(l.get(), Aasta, Kuu);
        tracedStatements().clear();
        const QStringList koos = kirjeldus(l.get());
        EXPECT_EQ(tracedStatements(), QStringList());
        unusta();
        const QStringList yksHaaval = kirjeldus(OPFService->Get<IBOAllyksus>(yksus)->GetToolepingud(Aasta, Kuu, nullptr).get());
        EXPECT_EQ(koos, yksHaaval);
        EXPECT_TRUE(koos.join(u' ').contains(u',')) << koos.join(u' ').toStdString();
    }
}

// Months that were not handed their items by a set load are handed the units, departments, pay types and
// projects by a statement of their own month, the same as each reads on its own.
TEST_F(PayrollFileStatements, MonthsWithoutTheirItemsAreHandedWhatTheyReadOnTheirOwn)
{
    auto registrid = [](const std::vector<Ref<IKuuGraafikTooleping>>& kuud) {
        QStringList read;
        for (const Ref<IKuuGraafikTooleping>& kg : kuud)
            read << idTekst(kg->GetTasuliigid().get()) + u'/' + idTekst(kg->GetTootasProjektides().get()) + u'/'
                        + idTekst(kg->GetTootasAllyksustes().get()) + u'/' + idTekst(kg->GetTootasOsakondades().get());
        return read;
    };
    auto kuud = [](TBOID yksus) {
        std::vector<Ref<IKuuGraafikTooleping>> k;
        const Ref<IBOList> l = OPFService->Get<IBOAllyksus>(yksus)->GetToolepingud(Aasta, Kuu, nullptr);
        for (int i = 0; i < l->GetCount(); ++i)
            k.push_back(l->itemAs<IBOTooleping>(i)->GetGraafik(Aasta, Kuu));
        return k;
    };
    for (TBOID yksus : yksused) {
        unusta();
        const std::vector<Ref<IKuuGraafikTooleping>> koos = kuud(yksus);
        tracedStatements().clear();
        LaeTootasRegistrites(koos);
        EXPECT_EQ(tracedStatements().filter(QStringLiteral("VIEW_Graafik_Calc")).size(), 1) << tracedStatements().join(u'\n').toStdString();
        tracedStatements().clear();
        const QStringList antud = registrid(koos);
        EXPECT_EQ(tracedStatements(), QStringList());
        unusta();
        EXPECT_EQ(antud, registrid(kuud(yksus)));
    }
}

}  // namespace
