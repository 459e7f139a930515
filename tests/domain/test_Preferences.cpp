#include "domain/BOSysUser.h"

#include "opf/OPFGlobal.h"
#include "schedule/BOSystemUser.h"
#include "support/TestHelpers.h"
#include "support/TracedDataManager.h"

#include <gtest/gtest.h>

#include <functional>

using namespace wextest;

namespace {

TEST(Preferences, NewObjectHasTheEmptyValuesAndTheirStoredForms)
{
    Ref<TBOSysUser> p = newBO<TBOSysUser>();
    EXPECT_EQ(p->GetVisibleDetColSets(), QStringLiteral("1:16255,9"));
    EXPECT_EQ(p->GetPP_GraafikuFont(), QStringLiteral("Arial,10"));
    EXPECT_EQ(p->GetPP_TegDlgTabOrd(), QString());
    EXPECT_EQ(p->GetFindTLColumns(), (TColumnsTootaja{ctkEesnimi, ctkPerenimi, ctkKood, ctkAmet, ctkAllyksus, ctkKoormus,
                                                      ctkAlates, ctkKuni}));
    EXPECT_EQ(p->GetPP_TLKaardiCols(), 3680);
    EXPECT_EQ(p->GetUILanguage(), uilEstonian);
    EXPECT_EQ(p->GetTooajaFormaat(), tsTime);
    EXPECT_EQ(p->GetTooliseNimeFormaat(), QStringLiteral("%0:s %1:s"));
    EXPECT_EQ(p->GetBkgNVColor(), 0x1FFFFFFF);
    EXPECT_EQ(p->GetDayPEColor(), 0xFF0000);
    EXPECT_EQ(p->GetGrPopMVahetused(), vmkMRU);
    EXPECT_EQ(p->GetGrItmSeparator(), QStringLiteral("; "));
    EXPECT_TRUE(p->GetConfirmExitApp());
    EXPECT_FALSE(p->GetTBarSelectMonthBtn());
}

struct StoredFormCase {
    const char* name;
    const char* property;
    const char* text;
    std::function<QString(TBOSysUser&)> read;
    const char* expected;
};

class PreferenceStoredForms : public ::testing::TestWithParam<StoredFormCase> {};

TEST_P(PreferenceStoredForms, ReadInChangesOnlyWhatItCanRead)
{
    Ref<TBOSysUser> p = newBO<TBOSysUser>();
    p->setProperty(QString::fromLatin1(GetParam().property), PropValue(QString::fromUtf8(GetParam().text)));
    EXPECT_EQ(GetParam().read(*p), QString::fromUtf8(GetParam().expected));
}

const auto colSets = [](TBOSysUser& p) {
    return QStringLiteral("%1/%2").arg(p.GetDetTLSumItems().bits()).arg(p.GetDetTPaevItems().bits());
};
const auto font = [](TBOSysUser& p) {
    return QStringLiteral("%1/%2").arg(p.GetGraafikuFont().name()).arg(p.GetGraafikuFont().size());
};
const auto order = [](TBOSysUser& p) {
    QStringList s;
    for (qint32 v : p.GetTegevusDlgTabOrd())
        s << QString::number(v);
    return s.join(u' ');
};

INSTANTIATE_TEST_SUITE_P(
    Texts, PreferenceStoredForms,
    ::testing::Values(StoredFormCase{"ColSets", "VisibleDetColSets", " 1:5,3 ", colSets, "5/3"},
                      StoredFormCase{"ColSetsUnreadablePart", "VisibleDetColSets", "1:5,x", colSets, "5/9"},
                      StoredFormCase{"ColSetsMinusOne", "VisibleDetColSets", "1:-1,3", colSets, "16255/3"},
                      StoredFormCase{"ColSetsOtherVersion", "VisibleDetColSets", "2:5,3", colSets, "16255/9"},
                      StoredFormCase{"ColSetsEmpty", "VisibleDetColSets", "", colSets, "16255/9"},
                      StoredFormCase{"Font", "PP_GraafikuFont", "Tahoma,12", font, "Tahoma/12"},
                      StoredFormCase{"FontSizeTwoDigits", "PP_GraafikuFont", "Tahoma,123", font, "Tahoma/12"},
                      StoredFormCase{"FontSizeNoNumber", "PP_GraafikuFont", "Tahoma,xx", font, "Tahoma/10"},
                      StoredFormCase{"FontShortName", "PP_GraafikuFont", "MS,10", font, "Arial/10"},
                      StoredFormCase{"FontNoComma", "PP_GraafikuFont", "Tahoma", font, "Arial/10"},
                      StoredFormCase{"Order", "PP_TegDlgTabOrd", "3,x,1", order, "3 1"},
                      StoredFormCase{"OrderMinusOne", "PP_TegDlgTabOrd", "-1,4", order, "4"}),
    [](const auto& c) { return std::string(c.param.name); });

// --- in the database

class PreferencesDb : public SqlDbTest {
protected:
    // A stored system user (preference rows need one) and its preferences object.
    static Ref<TBOSysUser> preferencesOfNewUser(const QString& login)
    {
        Ref<ISystemUser> u = OPFService->CreateNew<ISystemUser>();
        u->SetUserName(login);
        u->SetPassWord(QStringLiteral("x"));
        u->SetRoll(OPFService->Get<ISystemRole>(3));
        u->SetLPKAllyksused(lpkAll);
        u->Save();
        Ref<IBOSysUser> p = u->GetSysSetup();
        EXPECT_EQ(p->GetID(), u->GetID());
        return Ref<TBOSysUser>(dynamic_cast<TBOSysUser*>(p.get()));
    }

    static QString row(TBOID user, const QString& name)
    {
        return scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamUsr WHERE UserID = %1 AND Name = '%2'").arg(user).arg(name));
    }
};

// A save writes the preferences changed since they were read (another session of the same user may have
// saved others meanwhile), each row in place.
TEST_F(PreferencesDb, SaveWritesTheChangedRowsAndReadsBackInPlace)
{
    Ref<TBOSysUser> p = preferencesOfNewUser(QStringLiteral("EELISTUS1"));
    const TBOID id = p->GetID();
    // A user without rows reads the empty values.
    EXPECT_EQ(p->GetVisibleDetColSets(), QStringLiteral("1:16255,9"));
    EXPECT_EQ(p->GetPP_GraafikuFont(), QStringLiteral("Arial,10"));
    exec(QStringLiteral("INSERT INTO SYS_ParamUsr (UID, UserID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamUsr, 1), %1, "
                        "'VanaVoti', 'jääb')").arg(id));
    p->SetDetTLSumItems(TLepinguSummaItms{lsiPaevaH, lsiOoH});
    p->SetDetTPaevItems(TColumnsVahetus{cvkNimi, cvkAlgKell});
    p->SetTegevusDlgTabOrd({4, 2, 7});
    p->SetVK_Prefix(QStringLiteral(" . "));
    p->SetTooajaFormaat(tsMinutes);
    p->SetNegNumColor(0x123456);
    p->Save();
    EXPECT_EQ(row(id, QStringLiteral("VisibleDetColSets")), "1:5,3");
    EXPECT_EQ(row(id, QStringLiteral("FontGraafik")), "");  // not changed: no row
    EXPECT_EQ(row(id, QStringLiteral("TegevusDlgTabOrder")), "4,2,7");
    EXPECT_EQ(row(id, QStringLiteral("TooajaFormaat")), "tsMinutes");
    EXPECT_EQ(row(id, QStringLiteral("VanaVoti")), "jääb");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_ParamUsr WHERE UserID = %1").arg(id)), "6");

    // A change of the font itself marks the loaded preferences changed; the row is updated in place.
    p->Refresh();
    EXPECT_EQ(p->GetDetTLSumItems(), (TLepinguSummaItms{lsiPaevaH, lsiOoH}));
    EXPECT_EQ(p->GetVK_Prefix(), QStringLiteral(" . "));
    EXPECT_EQ(p->GetNegNumColor(), 0x123456);
    EXPECT_EQ(p->GetTegevusDlgTabOrd(), (TIntegerArray{4, 2, 7}));
    EXPECT_EQ(p->GetState(), boData);
    // Another session of the user saves a preference meanwhile: this one's next save leaves it.
    exec(QStringLiteral("UPDATE SYS_ParamUsr SET ParVal = '|' WHERE UserID = %1 AND Name = 'VK_Prefix'").arg(id));
    p->GetGraafikuFont().setName(QStringLiteral("Tahoma"));
    EXPECT_EQ(p->GetState(), boChanged);
    p->Save();
    EXPECT_EQ(row(id, QStringLiteral("FontGraafik")), "Tahoma,10");
    EXPECT_EQ(row(id, QStringLiteral("VK_Prefix")), "|");
    const QString uid = scalar(QStringLiteral("SELECT UID FROM SYS_ParamUsr WHERE UserID = %1 AND Name = 'FontGraafik'").arg(id));
    p->GetGraafikuFont().setName(QStringLiteral("Verdana"));
    p->Save();
    EXPECT_EQ(row(id, QStringLiteral("FontGraafik")), "Verdana,10");
    EXPECT_EQ(scalar(QStringLiteral("SELECT UID FROM SYS_ParamUsr WHERE UserID = %1 AND Name = 'FontGraafik'").arg(id)), uid);
}

TEST_F(PreferencesDb, SettersMarkAsTheirRulesSay)
{
    Ref<TBOSysUser> p = preferencesOfNewUser(QStringLiteral("EELISTUS2"));
    p->GetTooajaFormaat();  // loads
    ASSERT_EQ(p->GetState(), boData);
    p->SetVisibleDetColSets(QStringLiteral("1:1,1"));
    p->SetPP_FindTLCols(1);
    EXPECT_EQ(p->GetState(), boData);  // stored forms read in without a mark
    p->SetConfirmExitApp(true);
    EXPECT_EQ(p->GetState(), boData);  // equal value
    p->SetDetTLSumItems(p->GetDetTLSumItems());
    EXPECT_EQ(p->GetState(), boChanged);  // always marked
}

TEST_F(PreferencesDb, DatabaseAdministratorKeepsTheEmptyValues)
{
    Ref<TBOSysUser> p(dynamic_cast<TBOSysUser*>(OPFService->Get<IBOSysUser>(1).get()));
    p->SetTooajaFormaat(tsFloat);
    p->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_ParamUsr WHERE UserID = 1")), "0");
    p->Refresh();
    EXPECT_EQ(p->GetTooajaFormaat(), tsTime);
}

// The preferences' saves on a data manager that records the statements it runs.
class PreferencesSave : public PreferencesDb {
public:
    static void SetUpTestSuite()
    {
        PreferencesDb::SetUpTestSuite();
        s_traced = publishTracedDataManager(database().path());
    }
    static void TearDownTestSuite()
    {
        s_traced->clearCaches();
        PreferencesDb::TearDownTestSuite();
        s_traced.reset();
    }

protected:
    static QStringList storedRows(TBOID user)
    {
        return rows(QStringLiteral("SELECT UID, Name, COALESCE(ParVal, '<NULL>') FROM SYS_ParamUsr WHERE UserID = %1 ORDER BY UID")
                        .arg(user));
    }
    static inline Ref<TTracedDataManager> s_traced;
};

// However many preferences changed, a save writes them with one statement, and every text reads back as it
// was: the separators and digits of the form the rows travel in, line breaks, quotes, Estonian letters and the
// euro, spaces around, a text as long as the column; an emptied text is stored as no value and reads back empty.
TEST_F(PreferencesSave, ManyChangedRowsAreOneStatementAndReadBackTheSame)
{
    Ref<TBOSysUser> p = preferencesOfNewUser(QStringLiteral("EELISTUS3"));
    const TBOID id = p->GetID();
    const struct {
        const char* property;
        QString text;
    } texts[] = {
        {"ViewFilter", QStringLiteral("12,3;4")},
        {"ViewProjekt", QStringLiteral(";,;")},
        {"ViewTeam", QStringLiteral("1,")},
        {"ViewYksus", QStringLiteral("Õie ääres šžŠŽ € ü")},
        {"ViewOsakond", QStringLiteral("0")},
        {"ViewTooline", QString(8000, u'ä')},
        {"CurrentView", QStringLiteral("Päevavaade")},
        {"FldOtsiTooline", QStringLiteral("Kood")},
        // These keep what is typed around them as it is.
        {"VK_Eraldaja", QStringLiteral("  tühikud ümber  ")},
        {"VK_Prefix", QStringLiteral("'\"--")},
        {"VK_Sufix", QStringLiteral("rida 1\nrida 2\r\n")},
        {"GrItmSeparator", QStringLiteral("€")},
        {"TooliseNimeFormaat", QStringLiteral("%1:s, %0:s")},
    };
    for (const auto& t : texts)
        p->setProperty(QString::fromLatin1(t.property), PropValue(t.text));
    p->SetTooajaFormaat(tsMinutes);
    p->SetNegNumColor(0x123456);
    tracedStatements().clear();
    p->Save();
    EXPECT_EQ(tracedStatements().size(), 1) << tracedStatements().join(u'\n').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_ParamUsr WHERE UserID = %1").arg(id)), QString::number(std::size(texts) + 2));

    const auto readBack = [&] {
        p->Refresh();
        for (const auto& t : texts)
            EXPECT_EQ(std::get<QString>(p->getProperty(QString::fromLatin1(t.property))), t.text) << t.property;
        EXPECT_EQ(p->GetTooajaFormaat(), tsMinutes);
        EXPECT_EQ(p->GetNegNumColor(), 0x123456);
    };
    readBack();

    // Saved again unchanged: no statement. An emptied text and one change: one statement, the rows in place.
    tracedStatements().clear();
    p->Save();
    EXPECT_TRUE(tracedStatements().isEmpty()) << tracedStatements().join(u'\n').toStdString();
    const QStringList before = storedRows(id);
    ASSERT_FALSE(before.join(u'\n').contains(QStringLiteral("<NULL>")));
    p->SetCurrentView(QString());
    p->SetGrItmSeparator(QStringLiteral(" | "));
    tracedStatements().clear();
    p->Save();
    EXPECT_EQ(tracedStatements().size(), 1);
    QStringList after = storedRows(id);
    EXPECT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size() && i < after.size(); ++i)
        EXPECT_EQ(after[i].section(u'|', 0, 0), before[i].section(u'|', 0, 0));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_ParamUsr WHERE UserID = %1 AND ParVal IS NULL").arg(id)),
              QStringLiteral("1"));
    p->Refresh();
    EXPECT_EQ(p->GetCurrentView(), QString());
    EXPECT_EQ(p->GetGrItmSeparator(), QStringLiteral(" | "));
}

// A text the database's character set cannot hold fails the save's one statement: no row of it is written,
// the rows saved before stay, and the edits stay in the object.
TEST_F(PreferencesSave, ARowTheDatabaseRefusesWritesNoneOfTheSave)
{
    Ref<TBOSysUser> p = preferencesOfNewUser(QStringLiteral("EELISTUS4"));
    const TBOID id = p->GetID();
    p->SetVK_Prefix(QStringLiteral("enne"));
    p->Save();
    const QStringList before = storedRows(id);
    p->SetVK_Prefix(QStringLiteral("pärast"));
    p->SetViewYksus(QStringLiteral("Őrség"));  // Hungarian Ő: no WIN1252 letter
    p->SetTooajaFormaat(tsFloat);
    EXPECT_THROW(p->Save(), EBOMngrError);
    EXPECT_EQ(storedRows(id), before);
    EXPECT_EQ(p->GetState(), boChanged);
    EXPECT_EQ(p->GetVK_Prefix(), QStringLiteral("pärast"));
}

}  // namespace
