// The persons file of the demo generator's 1,000 people, written from the demo's units, departments, job titles,
// employees and contracts, imported into a new database: the same numbers of each and the same values in a
// sample of contracts; importing the file again adds nothing.

#include "ImportFixture.h"

#include "exchange/ImpKelmoFail.h"
#include "exchange/KelmoFailLugeja.h"
#include "shell/DemoBuild.h"
#include "store/WEXDataManager.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

constexpr int People = 1000;

// Ends the demo's build once its people and their contracts are stored: the file needs nothing of the later steps.
class TPeopleOnly : public IProgressor {
public:
    bool GetIsCancelled() const override { return m_cancelled; }
    void SetInfoMsg(const QString& text) override { m_cancelled = m_cancelled || text == QStringLiteral("Lepingute muudatused"); }
    void Setup(int) override {}
    void StepIt() override {}
    void JumpIt(int) override {}

private:
    bool m_cancelled = false;
};

// What a contract is in the file and in a database: its person, unit, job title, department and terms.
const char* const ContractRows =
    "SELECT T.Eesnimi, T.Perenimi, T.ExtID, T.Isikukood, A.ExtID, A.Nimi, M.ExtID, M.Nimi, L.Koormus, L.Alates, L.Kuni, "
    "O.ExtID, O.Nimi, L.ExtID FROM TAB_Tooleping L JOIN TAB_Tootaja T ON T.UID = L.Tooline "
    "JOIN TAB_Allyksus A ON A.UID = L.Allyksus LEFT JOIN TAB_Amet M ON M.UID = L.Amet "
    "LEFT JOIN TAB_Osakond O ON O.UID = L.Osakond ORDER BY T.Isikukood, L.Alates";
const char* const Counts =
    "SELECT (SELECT COUNT(*) FROM TAB_Allyksus) || '/' || (SELECT COUNT(*) FROM TAB_Osakond) || '/' || "
    "(SELECT COUNT(*) FROM TAB_Amet) || '/' || (SELECT COUNT(*) FROM TAB_Tootaja) || '/' || "
    "(SELECT COUNT(*) FROM TAB_Tooleping) FROM RDB$DATABASE";

class PersonnelFileDemo : public ImportDb {
public:
    static void SetUpTestSuite()
    {
        s_demo = new TestDatabase(TestDatabase::Content::Wex);
        {
            Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(s_demo->path()));
            ASSERT_TRUE(dm->Login(QStringLiteral("SYSDBA"), QString(), QString()));
            demo::TDemoValikud valikud;
            valikud.suurus = People;
            valikud.aasta = DemoTestYear;
            valikud.kuu = DemoTestMonth;
            TPeopleOnly peopleOnly;
            try {
                demo::LooDemo(*dm, valikud, &peopleOnly);
            } catch (const EBOError&) {
                // The cancel after the contracts.
            }
            dm->clearCaches();
        }
        ImportDb::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        ImportDb::TearDownTestSuite();
        delete s_demo;
        s_demo = nullptr;
    }

protected:
    // The demo's contracts as the personnel product writes them: the 20 columns, the header first.
    static QStringList personsFile()
    {
        QStringList lines{kelmofail::IsikuteVeerud().join(u',')};
        const QStringList order{"eesnimi", "perenimi", "kood", "isikukood", "yksuse_id", "allyksus", "amet_id", "amet",
                                "koormus", "alates", "kuni", "jaosk_id", "jaoskond", "tlkood"};
        for (const QString& row : wextest::rows(s_demo->db(), QString::fromLatin1(ContractRows))) {
            const QStringList v = row.split(u'|');
            QHash<QString, QString> byName;
            for (int i = 0; i < order.size(); ++i)
                byName[order[i]] = v.value(i) == QLatin1String("<NULL>") ? QString() : v.value(i);
            QStringList line;
            for (const QString& column : kelmofail::IsikuteVeerud()) {
                QString text = byName.value(column);
                if (text.contains(u',') || text.contains(u'"'))
                    text = u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
                line << text;
            }
            lines << line.join(u',');
        }
        return lines;
    }

    static inline TestDatabase* s_demo = nullptr;
};

}  // namespace

TEST_F(PersonnelFileDemo, TheDemosPeopleImportIntoANewDatabaseOnceAndAsTheyAre)
{
    const QStringList lines = personsFile();
    ASSERT_GE(lines.size(), People + 1);
    const QString demoCounts = wextest::scalar(s_demo->db(), QString::fromLatin1(Counts));
    ASSERT_EQ(demoCounts.section(u'/', 3, 3), QString::number(People));

    TVahelejaetud skipped;
    kelmofail::TIsikuteImport run;
    kelmofail::ImpordiIsikud(lines, run, skipped);
    EXPECT_EQ(skipped.Arv(), 0) << skipped.Tekst().toStdString();
    // The units, departments and job titles the file names: the demo's that hold a contract.
    const QString used = wextest::scalar(
        s_demo->db(), QStringLiteral("SELECT (SELECT COUNT(DISTINCT Allyksus) FROM TAB_Tooleping) || '/' || "
                                     "(SELECT COUNT(DISTINCT Osakond) FROM TAB_Tooleping) || '/' || "
                                     "(SELECT COUNT(DISTINCT Amet) FROM TAB_Tooleping) || '/' || "
                                     "(SELECT COUNT(*) FROM TAB_Tootaja) || '/' || (SELECT COUNT(*) FROM TAB_Tooleping) "
                                     "FROM RDB$DATABASE"));
    EXPECT_EQ(scalar(QString::fromLatin1(Counts)), used);

    // A sample of every 37th contract, value by value.
    const QStringList want = wextest::rows(s_demo->db(), QString::fromLatin1(ContractRows));
    const QStringList got = rows(QString::fromLatin1(ContractRows));
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < want.size(); i += 37)
        EXPECT_EQ(got[i], want[i]) << i;

    // The same file again: every row is there already.
    TVahelejaetud again;
    kelmofail::ImpordiIsikud(lines, run, again);
    EXPECT_EQ(scalar(QString::fromLatin1(Counts)), used);
}
