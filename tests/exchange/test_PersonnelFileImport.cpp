// The personnel file imported against a real database: the persons file's five kinds in one unit of work,
// values read by the header's names, short lines, duplicated people, the rows left out with their reasons, and
// a failure in the last step leaving nothing of the file.

#include "ImportFixture.h"
#include "PersonnelFileSupport.h"

#include "exchange/ImpKelmoFail.h"
#include "exchange/KelmoFailLugeja.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace wextest;
using namespace kelmofail;

namespace {

class PersonnelFileImport : public ImportDb {
protected:
    // A person of the file, with the unit, department, job title and contract the test run names by its tag.
    static TIsik isik(int i, const QString& tag)
    {
        return {{QStringLiteral("eesnimi"), QStringLiteral("Eesnimi%1").arg(i)}, {QStringLiteral("perenimi"), tag},
                {QStringLiteral("kood"), QStringLiteral("%1-%2").arg(tag).arg(i)}, {QStringLiteral("isikukood"), isikukood(i)},
                {QStringLiteral("yksuse_id"), tag + QStringLiteral("-Y")}, {QStringLiteral("allyksus"), tag + QStringLiteral(" ladu")},
                {QStringLiteral("amet_id"), tag + QStringLiteral("-A")}, {QStringLiteral("amet"), tag + QStringLiteral(" kokk")},
                {QStringLiteral("koormus"), QStringLiteral("1")}, {QStringLiteral("alates"), QStringLiteral("2010-01-01")},
                {QStringLiteral("jaosk_id"), tag + QStringLiteral("-J")}, {QStringLiteral("jaoskond"), tag + QStringLiteral(" köök")},
                {QStringLiteral("tlkood"), QStringLiteral("%1-T%2").arg(tag).arg(i)}};
    }

    struct Tulemus {
        QStringList sildid;
        TVahelejaetud vahelejaetud;
        QString viga;
    };
    static Tulemus impordi(const QStringList& read, IProgressor* progressor = nullptr)
    {
        Tulemus t;
        TIsikuteImport run;
        run.progressor = progressor;
        run.sammTehtud = [&t](TIsikuteSamm samm, int arv) { t.sildid << SammuTulemus(samm, arv); };
        try {
            ImpordiIsikud(read, run, t.vahelejaetud);
        } catch (const EAppError& e) {
            t.viga = e.message();
        }
        return t;
    }

    // The stored people of the tag with their unit, job title, department and contract number.
    static QStringList inimesed(const QString& tag)
    {
        return rows(QStringLiteral(
                        "SELECT T.Eesnimi, T.Perenimi, T.ExtID, T.Isikukood, A.Nimi, A.ExtID, M.Nimi, M.ExtID, "
                        "O.Nimi, L.ExtID FROM TAB_Tootaja T JOIN TAB_Tooleping L ON L.Tooline = T.UID "
                        "JOIN TAB_Allyksus A ON A.UID = L.Allyksus JOIN TAB_Amet M ON M.UID = L.Amet "
                        "LEFT JOIN TAB_Osakond O ON O.UID = L.Osakond WHERE T.Perenimi = '%1' ORDER BY T.Eesnimi")
                        .arg(tag));
    }
    // How many rows of the tag each kind holds.
    static QString arvud(const QString& tag)
    {
        return scalar(QStringLiteral(
                          "SELECT (SELECT COUNT(*) FROM TAB_Amet WHERE Nimi STARTING WITH '%1 ') || '/' || "
                          "(SELECT COUNT(*) FROM TAB_Osakond WHERE Nimi STARTING WITH '%1 ') || '/' || "
                          "(SELECT COUNT(*) FROM TAB_Allyksus WHERE Nimi STARTING WITH '%1 ') || '/' || "
                          "(SELECT COUNT(*) FROM TAB_Tootaja WHERE Perenimi = '%1') || '/' || "
                          "(SELECT COUNT(*) FROM TAB_Tooleping L JOIN TAB_Tootaja T ON T.UID = L.Tooline WHERE T.Perenimi = '%1') "
                          "FROM RDB$DATABASE")
                          .arg(tag));
    }
};

TEST_F(PersonnelFileImport, ThePersonsFileMakesEveryKindOnceAndADuplicatedPersonOnce)
{
    const TIsik kaks = isik(2, QStringLiteral("Esimene"));
    const Tulemus t = impordi(isikuteRead({isik(1, QStringLiteral("Esimene")), kaks, kaks, isik(3, QStringLiteral("Esimene"))}));
    ASSERT_EQ(t.viga, QString());
    EXPECT_EQ(t.sildid, (QStringList{QStringLiteral("Uusi ametinimetusi: 1"), QStringLiteral("Uusi osakondi: 1"),
                                     QStringLiteral("Uusi allüksuseid: 1"), QStringLiteral("Uusi töötajad: 3"),
                                     QStringLiteral("Uusi töölepinguid: 3")}));
    EXPECT_EQ(arvud(QStringLiteral("Esimene")), QStringLiteral("1/1/1/3/3"));
    EXPECT_EQ(inimesed(QStringLiteral("Esimene")).value(1),
              QStringLiteral("Eesnimi2|Esimene|Esimene-2|%1|Esimene ladu|Esimene-Y|Esimene kokk|Esimene-A|Esimene köök|Esimene-T2")
                  .arg(isikukood(2)));

    // The same file again adds nothing.
    const Tulemus uuesti = impordi(isikuteRead({isik(1, QStringLiteral("Esimene")), kaks, isik(3, QStringLiteral("Esimene"))}));
    EXPECT_EQ(uuesti.viga, QString());
    EXPECT_EQ(arvud(QStringLiteral("Esimene")), QStringLiteral("1/1/1/3/3"));
}

// Columns in another order, in other cases and with a column of the file's own among them import the same
// objects as the table's order: each value is read where its name stands.
TEST_F(PersonnelFileImport, AReorderedHeaderImportsTheSameObjects)
{
    QStringList veerud = IsikuteVeerud();
    std::reverse(veerud.begin(), veerud.end());
    veerud.insert(3, QStringLiteral("lisaveerg"));
    std::vector<TIsik> jarjest, segamini;
    for (int i = 10; i < 13; ++i) {
        jarjest.push_back(isik(i, QStringLiteral("Jarjest")));
        segamini.push_back(isik(i + 10, QStringLiteral("Segamini")));
        segamini.back()[QStringLiteral("lisaveerg")] = QStringLiteral("ei loe");
    }
    QStringList read = isikuteRead(segamini, veerud);
    read[0] = read[0].toUpper();
    ASSERT_EQ(impordi(isikuteRead(jarjest)).viga, QString());
    ASSERT_EQ(impordi(read).viga, QString());

    QStringList oodatud = inimesed(QStringLiteral("Jarjest"));
    ASSERT_EQ(oodatud.size(), 3);
    for (int i = 0; i < 3; ++i)
        oodatud[i] = oodatud[i].replace(QStringLiteral("Jarjest"), QStringLiteral("Segamini"))
                         .replace(QStringLiteral("Eesnimi1%1").arg(i), QStringLiteral("Eesnimi2%1").arg(i))
                         .replace(QStringLiteral("-1%1").arg(i), QStringLiteral("-2%1").arg(i))
                         .replace(QStringLiteral("-T1%1").arg(i), QStringLiteral("-T2%1").arg(i))
                         .replace(isikukood(10 + i), isikukood(20 + i));
    EXPECT_EQ(inimesed(QStringLiteral("Segamini")).join(u'\n').toStdString(), oodatud.join(u'\n').toStdString());
}

// A line with 15 values: the department's name, the norm settings and the contract number stay empty.
TEST_F(PersonnelFileImport, AShortLineLeavesItsMissingColumnsEmpty)
{
    QStringList read = isikuteRead({isik(30, QStringLiteral("Lyhike"))});
    read[1] = read[1].section(u',', 0, 14);
    ASSERT_EQ(read[1].count(u',') + 1, 15);
    const Tulemus t = impordi(read);
    ASSERT_EQ(t.viga, QString());
    EXPECT_EQ(inimesed(QStringLiteral("Lyhike")),
              QStringList{QStringLiteral("Eesnimi30|Lyhike|Lyhike-30|%1|Lyhike ladu|Lyhike-Y|Lyhike kokk|Lyhike-A|<NULL>|<NULL>")
                              .arg(isikukood(30))});
}

// A spreadsheet's export: a quoted value with a comma and a line break in a middle column (the team) is one
// value of one row; the columns after it (department, contract code) keep theirs.
TEST_F(PersonnelFileImport, AQuotedLineBreakInAMiddleColumnStaysInItsRow)
{
    TIsik mitmerealine = isik(31, QStringLiteral("Mitmerealine"));
    mitmerealine.insert(QStringLiteral("brigaad"), QStringLiteral("B1,\r\nB2"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("isikud.csv"));
    // An employee without names after it, on line 4 of the file: its row is told by that line.
    TIsik nimeta = isik(32, QStringLiteral("Mitmerealine"));
    nimeta[QStringLiteral("isikukood")] = QStringLiteral("38001010000");
    nimeta[QStringLiteral("eesnimi")] = QString();
    nimeta[QStringLiteral("perenimi")] = QString();
    kirjuta(path, crlf(isikuteRead({mitmerealine, nimeta})));
    const QStringList read = LoeAndmefail(path, IsikuteVeerud(), {}, {});
    ASSERT_EQ(read.size(), 3);
    const Tulemus t = impordi(read);
    ASSERT_EQ(t.viga, QString());
    bool toolane = false;
    for (const TVahelejaetudRida& r : t.vahelejaetud.Esimesed()) {
        if (r.objektid == QStringLiteral("töötaja")) {
            toolane = true;
            EXPECT_EQ(r.rida, 4);
        }
    }
    EXPECT_TRUE(toolane) << t.vahelejaetud.Tekst().toStdString();
    EXPECT_EQ(inimesed(QStringLiteral("Mitmerealine")),
              QStringList{QStringLiteral("Eesnimi31|Mitmerealine|Mitmerealine-31|%1|Mitmerealine ladu|Mitmerealine-Y|"
                                         "Mitmerealine kokk|Mitmerealine-A|Mitmerealine köök|Mitmerealine-T31")
                              .arg(isikukood(31))});
}

TEST_F(PersonnelFileImport, RowsLeftOutAreListedWithTheirReasons)
{
    TIsik vigane = isik(40, QStringLiteral("Vigane"));
    vigane[QStringLiteral("isikukood")] = QStringLiteral("38001010000");
    vigane[QStringLiteral("eesnimi")] = QString();
    vigane[QStringLiteral("perenimi")] = QString();
    const Tulemus t = impordi(isikuteRead({isik(41, QStringLiteral("Vigane")), vigane}));
    ASSERT_EQ(t.viga, QString());
    EXPECT_EQ(arvud(QStringLiteral("Vigane")), QStringLiteral("1/1/1/1/1"));
    ASSERT_GE(t.vahelejaetud.Arv(), 1);
    const QString tekst = t.vahelejaetud.Tekst();
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Vahele jäeti %1 rida:\r\n").arg(t.vahelejaetud.Arv()))) << tekst.toStdString();
    // The employee's row names its line; every row left out has its reasons.
    bool toolane = false;
    for (const TVahelejaetudRida& r : t.vahelejaetud.Esimesed()) {
        EXPECT_FALSE(r.pohjus.isEmpty()) << r.objektid.toStdString();
        if (r.objektid == QStringLiteral("töötaja")) {
            toolane = true;
            EXPECT_EQ(r.rida, 3);
        }
    }
    EXPECT_TRUE(toolane) << tekst.toStdString();
}

// What a contract's column cannot read refuses that contract with its line, field and text, the same for the
// personnel file as for every import source; the person is imported, the other contracts too.
TEST_F(PersonnelFileImport, AValueItsFieldCannotReadRefusesTheContractWithItsLineAndText)
{
    const struct {
        const char* column;
        const char* text;
        const char* says;
    } cases[] = {
        {"kuni", "2023-02-31", "Välja \"Tööl kuni\" väärtus \"2023-02-31\" ei ole kuupäev"},
        {"koormus", "NaN", "Välja \"Koormus\" väärtus \"NaN\" ei ole arv"},
        {"normph", "1e400", "Välja \"Normpäeva pikkus\" väärtus \"1e400\" ei ole täisarv"},
        {"ylehp", "kolm", "Välja \"Ületundide periood\" väärtus \"kolm\" ei ole täisarv"},
    };
    std::vector<TIsik> isikud = {isik(60, QStringLiteral("Tyybid"))};
    for (const auto& c : cases) {
        TIsik vigane = isik(60 + int(isikud.size()), QStringLiteral("Tyybid"));
        vigane[QString::fromUtf8(c.column)] = QString::fromUtf8(c.text);
        isikud.push_back(vigane);
    }
    const Tulemus t = impordi(isikuteRead(isikud));
    ASSERT_EQ(t.viga, QString());
    EXPECT_EQ(arvud(QStringLiteral("Tyybid")), QStringLiteral("1/1/1/5/1")) << t.vahelejaetud.Tekst().toStdString();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].column);
        // The header is line 1, the first person line 2.
        const auto rida = std::find_if(t.vahelejaetud.Esimesed().begin(), t.vahelejaetud.Esimesed().end(),
                                       [&](const TVahelejaetudRida& r) { return r.rida == 3 + i; });
        ASSERT_NE(rida, t.vahelejaetud.Esimesed().end()) << t.vahelejaetud.Tekst().toStdString();
        EXPECT_EQ(rida->objektid, QStringLiteral("tööleping"));
        EXPECT_TRUE(rida->pohjus.contains(QString::fromUtf8(cases[i].says))) << rida->pohjus.toStdString();
    }
}

// A refused contract, the last step, takes back the job titles, departments, units and employees the earlier
// steps wrote; a cancel in the contracts' save does the same.
TEST_F(PersonnelFileImport, AFailureOrACancelInTheContractsLeavesNothingOfTheFile)
{
    const QStringList read = isikuteRead({isik(50, QStringLiteral("Katki")), isik(51, QStringLiteral("Katki"))});
    {
        const RefusedRows keeld(QStringLiteral("TAB_Tooleping"), QStringLiteral("NEW.ExtID = 'Katki-T51'"),
                                QStringLiteral("Leping keelatud"));
        const Tulemus t = impordi(read);
        EXPECT_TRUE(t.viga.contains(QStringLiteral("Leping keelatud"))) << t.viga.toStdString();
    }
    EXPECT_EQ(arvud(QStringLiteral("Katki")), QStringLiteral("0/0/0/0/0"));

    // Cancelled at the first saved contract.
    struct : TKatkestaja {
        void SetInfoMsg(const QString& text) override
        {
            TKatkestaja::SetInfoMsg(text);
            lepingud = lepingud || text == QStringLiteral("Impordin töölepingud...");
            salvestab = lepingud && text.startsWith(QStringLiteral("Salvestan..."));
        }
        bool GetIsCancelled() const override { return katkesta; }
        void StepIt() override { katkesta = katkesta || salvestab; }
        bool lepingud = false, salvestab = false, katkesta = false;
    } katkestaja;
    const Tulemus t = impordi(read, &katkestaja);
    EXPECT_EQ(t.viga, QStringLiteral("Andmeid ei imporditud!"));
    EXPECT_TRUE(katkestaja.teated.contains(QStringLiteral("Impordin töölepingud..."))) << katkestaja.teated.join(u'|').toStdString();
    EXPECT_EQ(arvud(QStringLiteral("Katki")), QStringLiteral("0/0/0/0/0"));

    // Nothing is left in the way of the file's next import.
    EXPECT_EQ(impordi(read).viga, QString());
    EXPECT_EQ(arvud(QStringLiteral("Katki")), QStringLiteral("1/1/1/2/2"));
}

}  // namespace
