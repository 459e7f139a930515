// What an import says of the rows it leaves out or wants looked at: a text that is no date or number refuses its
// row, a text longer than its column refuses its row at collection, every row goes with its number and the person
// or record it names, a file imported again is one line, a doubtful personal code travels with its row.

#include "ImportFixture.h"

#include "domain/BOImport.h"
#include "exchange/cImpToolepingud.h"
#include "opf/fb/FbSqlText.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

TImporditavStuff& baas(const Ref<IImporditavStuff>& imp)
{
    return *dynamic_cast<TImporditavStuff*>(imp.get());
}

}  // namespace

class ImportRowFindings : public ImportDb {
protected:
    // A contract row of the employee that is valid as it stands.
    static QStringList lepinguRida(IBOTooline* t, IBOAllyksus* a, IBOAmet* am, const QString& nr)
    {
        return {a->GetName(), am->GetName(), QStringLiteral("1"), QStringLiteral("2010-01-01"), QString(),
                TImporditavStuff::Isikukood(t), QString(), QString(), QString(), QString(),
                QString(), QString(), nr, QString()};
    }
};

// A text that is not what its field takes never becomes "no value": the row is refused and says which field.
TEST_F(ImportRowFindings, ATextThatIsNoDateOrNumberRefusesItsRow)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("KP"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("KP"));
    const Ref<IBOAmet> am = amet(QStringLiteral("KP"));
    struct Juhtum {
        int field;
        const char* text;
        const char* message;
    };
    const Juhtum juhtumid[] = {
        {4, "2023-02-31", "Välja \"Tööl kuni\" väärtus \"2023-02-31\" ei ole kuupäev (aaaa-kk-pp)!"},
        {4, "2019-13-02", "Välja \"Tööl kuni\" väärtus \"2019-13-02\" ei ole kuupäev (aaaa-kk-pp)!"},
        {4, "31.12.2019", "Välja \"Tööl kuni\" väärtus \"31.12.2019\" ei ole kuupäev (aaaa-kk-pp)!"},
        {2, "pool", "Välja \"Koormus\" väärtus \"pool\" ei ole arv!"},
        {9, "8h", "Välja \"Normpäeva pikkus\" väärtus \"8h\" ei ole täisarv!"},
        {7, "kolm", "Välja \"Ületundide periood\" väärtus \"kolm\" ei ole täisarv!"},
    };
    Read read;
    for (const Juhtum& j : juhtumid) {
        QStringList r = lepinguRida(t, a, am, QStringLiteral("KP-%1").arg(read.size()));
        r[j.field] = QString::fromUtf8(j.text);
        read.push_back(r);
    }
    // An empty end stays open-ended, as before.
    read.push_back(lepinguRida(t, a, am, QStringLiteral("KP-ok")));
    const Ref<IImporditavStuff> imp = kogu(ilTooleping, read);
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("LepinguNr")), QStringList{"KP-ok"});
    ASSERT_EQ(imp->GetInvalidBOs()->GetCount(), int(std::size(juhtumid)));
    for (int i = 0; i < int(std::size(juhtumid)); ++i) {
        const TImpordiReaInfo info = baas(imp).GetInvalidItmInfo(i);
        // The text is named first; a value the rules want then follows as missing.
        EXPECT_EQ(info.vead.section(QStringLiteral("\r\n"), 0, 0), QString::fromUtf8(juhtumid[i].message));
        EXPECT_EQ(info.rida, i + 2);
    }
    // An end date the file gets wrong is never stored as an open-ended contract: nothing of the row is imported.
    for (int i = 0; i < imp->GetInvalidBOs()->GetCount(); ++i)
        imp->SetIgnoreInvItm(i, true);
    EXPECT_EQ(imp->GetImporditavadBOd()->GetCount(), 1);
}

TEST_F(ImportRowFindings, EveryImporterChecksItsDatesAndNumbers)
{
    struct Juhtum {
        int liik;
        QStringList rida;
        const char* message;
    };
    const Ref<IBOTooline> t = tooline(QStringLiteral("KQ"));
    const QString ik = TImporditavStuff::Isikukood(t.get());
    const std::vector<Juhtum> juhtumid = {
        {ilPuudumine, {ik, QString(), QStringLiteral("1"), QStringLiteral("2023-02-30"), QStringLiteral("2023-03-02"), QStringLiteral("L")},
         "Välja \"Alguskuupäev\" väärtus \"2023-02-30\" ei ole kuupäev (aaaa-kk-pp)!"},
        {ilPuudumine, {ik, QString(), QStringLiteral("H"), QStringLiteral("2023-02-01"), QStringLiteral("2023-03-02"), QStringLiteral("L")},
         "ei ole täisarv!"},
        {ilUkseSLogi, {QStringLiteral("K1"), QStringLiteral("U1"), QStringLiteral("2023-02-31 08:00")},
         "Välja \"Kuupäev ja kellaaeg\" väärtus \"2023-02-31 08:00\" ei ole kuupäev ja kellaaeg (aaaa-kk-pp hh:mm)!"},
        {ilProjekt, {QStringLiteral("P1"), QStringLiteral("P1"), QString(), QStringLiteral("1e400"), QString(), QString()},
         "Välja \"Eelarve\" väärtus \"1e400\" ei ole arv!"},
        {ilProjekt, {QStringLiteral("P2"), QStringLiteral("P2"), QString(), QString(), QString(), QStringLiteral("2024-04-31")},
         "Välja \"Kuni\" väärtus \"2024-04-31\" ei ole kuupäev (aaaa-kk-pp)!"},
    };
    for (const Juhtum& j : juhtumid) {
        SCOPED_TRACE(j.message);
        const Ref<IImporditavStuff> imp = kogu(j.liik, {j.rida});
        ASSERT_EQ(imp->GetInvalidBOs()->GetCount(), 1);
        EXPECT_TRUE(baas(imp).GetInvalidItmVead(0).contains(QString::fromUtf8(j.message))) << baas(imp).GetInvalidItmVead(0).toStdString();
        EXPECT_EQ(baas(imp).GetInvalidItmInfo(0).rida, 2);
    }
}

// The contract importer decides its rows when the collection ends: they keep their numbers and their person.
TEST_F(ImportRowFindings, ASkippedContractRowSaysItsLineAndPerson)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("RN"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("RN"));
    const Ref<IBOAmet> am = amet(QStringLiteral("RN"));
    QStringList ilmaAlguseta = lepinguRida(t, a, am, QStringLiteral("RN-1"));
    ilmaAlguseta[3].clear();
    QStringList tundmatu = lepinguRida(t, a, am, QStringLiteral("RN-2"));
    tundmatu[5] = QStringLiteral("49999999999");
    const Ref<IImporditavStuff> imp = kogu(ilTooleping, {lepinguRida(t, a, am, QStringLiteral("RN-0")), ilmaAlguseta, tundmatu});
    TVahelejaetud vahelejaetud;
    JataVigasedVahele(imp.get(), QStringLiteral("Töölepingud"), vahelejaetud);
    const QString nimi = t->GetTaisNimi();
    EXPECT_EQ(vahelejaetud.Tekst(),
              QStringLiteral("Vahele jäeti 2 rida:\r\n"
                             "Rida 3 (Töölepingud, 4RN %1): \"Alates\" ei tohi olla väärtustamata\r\n"
                             "Rida 4 (Töölepingud, 49999999999): \"Tooline\" ei tohi olla väärtustamata")
                  .arg(nimi));
    EXPECT_TRUE(imp->GetIgnoreInvItm(0));
    EXPECT_TRUE(imp->GetIgnoreInvItm(1));
}

// A text longer than its column refuses its row when it is read, naming the field, the row and the room; the
// rows beside it are stored.
TEST_F(ImportRowFindings, AnOverLongTextRefusesItsRowNotTheFile)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("PK"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("PK"));
    const Ref<IBOAmet> am = amet(QStringLiteral("PK"));
    const QString pikk(5000, u'x');
    const Ref<IImporditavStuff> imp = kogu(ilTooleping, {lepinguRida(t, a, am, QStringLiteral("PK-1")), lepinguRida(t, a, am, pikk)});
    ASSERT_EQ(imp->GetInvalidBOs()->GetCount(), 1);
    EXPECT_EQ(baas(imp).GetInvalidItmInfo(0).rida, 3);
    EXPECT_EQ(baas(imp).GetInvalidItmVead(0),
              QStringLiteral("Välja \"Töölepingu number\" väärtus on liiga pikk: lubatud on kuni 40 märki, antud 5000."));

    const Ref<IImporditavStuff> toolised =
        kogu(ilTootaja, {{QString(300, u'E'), QStringLiteral("Pikk"), QStringLiteral("PK2"), QStringLiteral("37605030299")}});
    ASSERT_EQ(toolised->GetInvalidBOs()->GetCount(), 1);
    EXPECT_EQ(baas(toolised).GetInvalidItmVead(0),
              QStringLiteral("Välja \"Eesnimi\" väärtus on liiga pikk: lubatud on kuni 80 märki, antud 300."));

    const Ref<IBOImportBOs> kandja = OPFService->CreateNew<IBOImportBOs>();
    kandja->SetData(imp.get());
    for (int i = 0; i < imp->GetInvalidBOs()->GetCount(); ++i)
        imp->SetIgnoreInvItm(i, true);
    kandja->Save();
    EXPECT_EQ(t->GetToolepingud()->GetCount(), 1);
}

// A refused row's line names its person as a refused value is named: the start and the length of a surname of
// millions of characters, not the whole of it, in the lists of skipped rows and on standard error.
TEST_F(ImportRowFindings, ARefusedRowsDescriptionIsCutAsItsValueIs)
{
    const QString pikk(5'000'000, u'p');
    const Ref<IImporditavStuff> imp = kogu(ilTootaja, {{QStringLiteral("Eesnimi"), pikk, QStringLiteral("PN1"), QStringLiteral("37605030299")}});
    ASSERT_EQ(imp->GetInvalidBOs()->GetCount(), 1);
    TVahelejaetud vahelejaetud;
    JataVigasedVahele(imp.get(), QStringLiteral("Töölised"), vahelejaetud);
    const QString tekst = vahelejaetud.Tekst();
    EXPECT_LT(tekst.size(), 400) << tekst.left(400).toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Rida 2 (Töölised, Eesnimi pppp"))) << tekst.left(400).toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("… (5000022 märki)): Välja \"Perenimi\" väärtus on liiga pikk"))) << tekst.left(400).toStdString();
}

// A failed statement's values are cut in what a message or log shows.
TEST(FailedStatementText, LongValuesAreCut)
{
    const QString suur(5 * 1024 * 1024, u'y');
    EXPECT_EQ(fb::shortValue(QStringLiteral("lühike")), QStringLiteral("lühike"));
    const QString lyhike = fb::shortValue(suur);
    EXPECT_LT(lyhike.size(), 120);
    EXPECT_TRUE(lyhike.endsWith(QStringLiteral("… (5242880 märki)")));
    const QString lause = fb::loggedStatementText(QStringLiteral("INSERT INTO T(A, B) VALUES ('") + suur + QStringLiteral("', 'b')"));
    EXPECT_LT(lause.size(), 300);
    EXPECT_TRUE(lause.startsWith(QStringLiteral("INSERT INTO T(A, B) VALUES ('yyy")));
    EXPECT_TRUE(lause.endsWith(QStringLiteral(", 'b')")));
}

// The same file again: the rows stored already are one line with their count, a real refusal stands on its own.
TEST_F(ImportRowFindings, AFileImportedAgainIsOneLine)
{
    Read read;
    for (int i = 0; i < 5; ++i)
        read.push_back({QStringLiteral("Uus"), QStringLiteral("Töötaja %1").arg(i), QStringLiteral("UT%1").arg(i),
                        QStringLiteral("4900101022%1").arg(i)});
    const Ref<IImporditavStuff> esimene = kogu(ilTootaja, read);
    ASSERT_EQ(esimene->GetValidBOs()->GetCount(), 5);
    const Ref<IBOImportBOs> kandja = OPFService->CreateNew<IBOImportBOs>();
    kandja->SetData(esimene.get());
    kandja->Save();

    read.push_back({QStringLiteral("Иван"), QStringLiteral("Petrov"), QStringLiteral("UT9"), QStringLiteral("49001010228")});
    const Ref<IImporditavStuff> teine = kogu(ilTootaja, read);
    EXPECT_EQ(teine->GetValidBOs()->GetCount(), 0);
    TVahelejaetud vahelejaetud;
    JataVigasedVahele(teine.get(), QStringLiteral("Töölised"), vahelejaetud);
    EXPECT_EQ(vahelejaetud.Arv(), 6);
    EXPECT_EQ(vahelejaetud.Olemas(), 5);
    const QStringList read2 = vahelejaetud.Tekst().split(QStringLiteral("\r\n"));
    ASSERT_EQ(read2.size(), 3) << vahelejaetud.Tekst().toStdString();
    EXPECT_EQ(read2[0], QStringLiteral("Vahele jäeti 6 rida:"));
    EXPECT_EQ(read2[1], QStringLiteral("5 rida on juba andmebaasis (Töölised)."));
    EXPECT_TRUE(read2[2].startsWith(QStringLiteral("Rida 7 (Töölised, Иван Petrov (49001010228)): "))) << read2[2].toStdString();
}

// A personal code whose check digit is wrong may be the person's own: the row stays importable and says so.
TEST_F(ImportRowFindings, AWrongCheckDigitGoesWithItsRow)
{
    const Ref<IImporditavStuff> imp = kogu(ilTootaja, {
        {QStringLiteral("Õige"), QStringLiteral("Kood"), QStringLiteral("KD1"), QStringLiteral("37605030299")},
        {QStringLiteral("Vale"), QStringLiteral("Kood"), QStringLiteral("KD2"), QStringLiteral("38001010014")},
    });
    ASSERT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("ExternID")), (QStringList{"KD1", "KD2"}));
    EXPECT_EQ(baas(imp).GetValidItmInfo(0).vead, QString());
    const TImpordiReaInfo vale = baas(imp).GetValidItmInfo(1);
    EXPECT_EQ(vale.vead, QStringLiteral("Isikukoodi kontrollnumber ei klapi! (peaks olema 5)"));
    EXPECT_EQ(vale.rida, 3);
    EXPECT_EQ(vale.kes, QStringLiteral("Vale Kood (38001010014)"));

    TVahelejaetud vahelejaetud;
    JataVigasedVahele(imp.get(), QStringLiteral("Töölised"), vahelejaetud);
    EXPECT_EQ(vahelejaetud.Arv(), 0);
    EXPECT_EQ(vahelejaetud.Tekst(), QStringLiteral("Kontrolli 1 imporditud rida:\r\n"
                                                   "Rida 3 (Töölised, Vale Kood (38001010014)): "
                                                   "Isikukoodi kontrollnumber ei klapi! (peaks olema 5)"));
    EXPECT_FALSE(imp->GetIgnoreValItm(1));
    EXPECT_EQ(imp->GetImporditavadBOd()->GetCount(), 2);
}

// A shift's clock time or length that is no time refuses its row like any other field: the row says its number and
// the field, nothing of it is stored, and the rows beside it are.
TEST_F(ImportRowFindings, AShiftTimeThatIsNoTimeRefusesItsRow)
{
    struct Juhtum {
        const char* algus;
        const char* lopp;
        const char* kestus;
        const char* message;
    };
    const Juhtum juhtumid[] = {
        {"8:x", "", "8", "Välja \"Alguskellaaeg\" väärtus \"8:x\" ei ole kellaaeg (tt:mm)!"},
        {"08:60", "", "8", "Välja \"Alguskellaaeg\" väärtus \"08:60\" ei ole kellaaeg (tt:mm)!"},
        {"24:00", "", "8", "Välja \"Alguskellaaeg\" väärtus \"24:00\" ei ole kellaaeg (tt:mm)!"},
        {"25", "", "8", "Välja \"Alguskellaaeg\" väärtus \"25\" ei ole kellaaeg (tt:mm)!"},
        {"1:2:3:4", "", "8", "Välja \"Alguskellaaeg\" väärtus \"1:2:3:4\" ei ole kellaaeg (tt:mm)!"},
        {"08:00", "16:75", "", "Välja \"Lõppkellaaeg\" väärtus \"16:75\" ei ole kellaaeg (tt:mm)!"},
        {"08:00", "1:2:3:4", "", "Välja \"Lõppkellaaeg\" väärtus \"1:2:3:4\" ei ole kellaaeg (tt:mm)!"},
        // The end is checked also where a given length wins over it.
        {"08:00", "kolm", "8", "Välja \"Lõppkellaaeg\" väärtus \"kolm\" ei ole kellaaeg (tt:mm)!"},
        {"08:00", "", "7:x", "Välja \"Kestus\" väärtus \"7:x\" ei ole kestus (tt:mm või tunnid, kuni 36 tundi)!"},
        {"08:00", "", "1:2:3:4", "Välja \"Kestus\" väärtus \"1:2:3:4\" ei ole kestus (tt:mm või tunnid, kuni 36 tundi)!"},
        {"08:00", "", "7:90", "Välja \"Kestus\" väärtus \"7:90\" ei ole kestus (tt:mm või tunnid, kuni 36 tundi)!"},
        {"08:00", "", "kaheksa", "Välja \"Kestus\" väärtus \"kaheksa\" ei ole kestus (tt:mm või tunnid, kuni 36 tundi)!"},
        {"08:00", "", "-8", "Välja \"Kestus\" väärtus \"-8\" ei ole kestus (tt:mm või tunnid, kuni 36 tundi)!"},
        // 1100 hours would have wrapped to 464 minutes in a 16-bit length.
        {"08:00", "", "1100:00", "Välja \"Kestus\" väärtus \"1100:00\" ei ole kestus (tt:mm või tunnid, kuni 36 tundi)!"},
        {"08:00", "", "1100", "Välja \"Kestus\" väärtus \"1100\" ei ole kestus (tt:mm või tunnid, kuni 36 tundi)!"},
    };
    Read read = {{QStringLiteral("VK hommik"), QStringLiteral("VK0"), QStringLiteral("08:00"), QStringLiteral("16:30"), QString()}};
    for (const Juhtum& j : juhtumid)
        read.push_back({QStringLiteral("VK %1").arg(read.size()), QStringLiteral("VK%1").arg(read.size()), QString::fromUtf8(j.algus),
                        QString::fromUtf8(j.lopp), QString::fromUtf8(j.kestus)});
    read.push_back({QStringLiteral("VK õhtu"), QStringLiteral("VKE"), QStringLiteral("16:00"), QStringLiteral("24:00"), QString()});
    const Ref<IImporditavStuff> imp = kogu(ilVahetus, read);
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Name")), (QStringList{"VK hommik", "VK õhtu"}));
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Kestus")), (QStringList{"510", "480"}));
    ASSERT_EQ(imp->GetInvalidBOs()->GetCount(), int(std::size(juhtumid)));

    TVahelejaetud vahelejaetud;
    JataVigasedVahele(imp.get(), QStringLiteral("Vahetused"), vahelejaetud);
    const QStringList read2 = vahelejaetud.Tekst().split(QStringLiteral("\r\n"));
    ASSERT_EQ(read2.size(), int(std::size(juhtumid)) + 1) << vahelejaetud.Tekst().toStdString();
    for (int i = 0; i < int(std::size(juhtumid)); ++i)
        EXPECT_TRUE(read2[i + 1].startsWith(QStringLiteral("Rida %1 (Vahetused, VK %2): %3").arg(i + 3).arg(i + 1).arg(QString::fromUtf8(juhtumid[i].message))))
            << read2[i + 1].toStdString();

    salvesta(imp.get());
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, AlgMin, Kestus FROM TAB_Vahetus WHERE Tahis STARTING WITH 'VK' ORDER BY Nimi")),
              (QStringList{"VK hommik|480|510", "VK õhtu|960|480"}));
}
