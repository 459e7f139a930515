/*
 * Checks the program's users against a real Firebird database, where a user is a row, a set of
 * role grants to the login and rows for the units and departments it may see. Saving has to keep
 * these together: the tests save, change or delete through the object and then ask the tables and
 * the grants directly. A failed save must leave none of them behind. Rules that need no saving,
 * such as required fields and rights that depend on the role, are checked on the object alone. One
 * test attaches as the login itself to see what the database shows it.
 */
#include "schedule/BOSystemUser.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace wextest;

namespace {

// What IsValid finds: the property of a required-field finding, the text of a message.
QStringList findings(ISystemUser* user)
{
    Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    user->IsValid(errors);
    QStringList texts;
    for (int i = 0; i < errors->GetCount(); ++i)
        texts << errors->GetItem(i)->GetPropName();
    return texts;
}

// Keeps the items in the order given, so a test can hand over units out of name order and see them
// come back sorted.
Ref<TBaseBOList> listOf(const QUuid& type, std::initializer_list<IBOBase*> items)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(type, true);
    for (IBOBase* bo : items)
        list->Add(bo);
    return list;
}

// The helpers for units and departments save what they make, because a user's access rows refer to
// them by ID.
class SystemUsers : public SqlDbTest {
protected:
    // Roles are taken by ID from the stored ones. The tests below tie 1 to WEX_ADMIN, 3 to
    // WEX_PLANEERIJA, 4 to WEX_ARVESTAJA and 5 to WEX_SISESTAJA.
    static Ref<ISystemRole> role(TBOID id) { return OPFService->Get<ISystemRole>(id); }

    static Ref<IBOAllyksus> unit(const QString& name)
    {
        Ref<IBOAllyksus> a = OPFService->CreateNew<IBOAllyksus>();
        a->SetName(name);
        a->Save();
        return a;
    }

    static Ref<IBOOsakond> department(const QString& name)
    {
        Ref<IBOOsakond> o = OPFService->CreateNew<IBOOsakond>();
        o->SetName(name);
        o->Save();
        return o;
    }

    // A new user with a password, a role and access to every unit and department.
    static Ref<ISystemUser> newUser(const QString& login, TBOID roleID = 3)
    {
        // The user is complete but not saved: each test changes what it is about and saves when it
        // needs to. Access to everything needs no lists, so validation has nothing to find until a
        // test narrows it.
        Ref<ISystemUser> u = OPFService->CreateNew<ISystemUser>();
        u->SetUserName(login);
        u->SetPassWord(QStringLiteral("Salasõna1"));
        u->SetEesnimi(QStringLiteral("Mari"));
        u->SetPerenimi(QStringLiteral("Maasikas"));
        u->SetRoll(role(roleID));
        u->SetLPKAllyksused(lpkAll);
        u->SetLPKOsakonnad(lpkAll);
        return u;
    }

    // The same stored user read anew from its row.
    static Ref<ISystemUser> reread(ISystemUser* user)
    {
        // The ID is taken before Refresh, so the lookup after it does not depend on what Refresh
        // leaves in the object.
        const TBOID id = user->GetID();
        user->Refresh();
        return OPFService->Get<ISystemUser>(id);
    }

    // The login's roles: its own and the report readers' (WEX_ARUANNE), which every login holds beside it.
    static QStringList grantedRoles(const QString& login)
    {
        // Privilege 'M' in Firebird's table marks membership in a role. System names are padded
        // with blanks there, hence TRIM, and the order is fixed so that lists can be compared. The
        // login is compared as given: it has to be passed in capitals, as the grants store it,
        // even when the user was saved in small letters.
        return column(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = '%1' "
                                     "AND RDB$PRIVILEGE = 'M' ORDER BY 1").arg(login));
    }
};

// --- rules of the object

struct ValidationCase {
    // A case starts from the complete user of newUser and breaks it in one way, so the expected
    // findings come from that change alone. The name becomes part of the test's name and may hold
    // only letters, digits and underscores.
    const char* name;
    std::function<void(ISystemUser*)> change;
    QStringList found;
};

class SystemUserValidation : public SystemUsers, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(SystemUserValidation, FindsWhatIsMissing)
{
    Ref<ISystemUser> u = newUser(QStringLiteral("VALIDEERI"));
    GetParam().change(u.get());
    EXPECT_EQ(findings(u.get()), GetParam().found);
}

// Findings are compared in order. A role that was never saved counts as missing, since it has no
// stored role behind it. Units and departments differ: lpkListEx without a list is a finding for
// units but passes for departments, while lpkList needs items in both. When both are lpkNone there
// is one message for the pair instead of two property names.
INSTANTIATE_TEST_SUITE_P(
    Rules, SystemUserValidation,
    ::testing::Values(
        ValidationCase{"Complete", [](ISystemUser*) {}, {}},
        ValidationCase{"Empty",
                       [](ISystemUser* u) {
                           u->SetUserName(QString());
                           u->SetPassWord(QString());
                           u->SetRoll(nullptr);
                           u->SetLPKAllyksused(lpkNone);
                           u->SetLPKOsakonnad(lpkNone);
                       },
                       {"UserName", "Password", "Roll", "Allüksused või osakonnad peavad olema määratud"}},
        ValidationCase{"UnsavedRole", [](ISystemUser* u) { u->SetRoll(OPFService->CreateNew<ISystemRole>()); }, {"Roll"}},
        ValidationCase{"ListedUnitsWithoutList", [](ISystemUser* u) { u->SetLPKAllyksused(lpkListEx); }, {"Allyksused"}},
        ValidationCase{"ListedUnitsEmptyList",
                       [](ISystemUser* u) {
                           // A list that is set but empty is no better than none: the finding is
                           // the same.
                           u->SetLPKAllyksused(lpkList);
                           u->SetAllyksused(listOf(IBOAllyksus::iid(), {}));
                       },
                       {"Allyksused"}},
        ValidationCase{"DepartmentsListExMayBeEmpty", [](ISystemUser* u) { u->SetLPKOsakonnad(lpkListEx); }, {}},
        ValidationCase{"DepartmentsListNeedsItems", [](ISystemUser* u) { u->SetLPKOsakonnad(lpkList); }, {"Osakonnad"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(SystemUsers, AccessorRules)
{
    Ref<TSystemUser> u = newBO<TSystemUser>();
    u->SetEesnimi(QStringLiteral("  Mari "));
    u->SetPerenimi(QStringLiteral("Maasikas"));
    u->SetUserName(QStringLiteral("MARI"));
    // The blanks around the first name are gone from the description, so it shows single spaces
    // only.
    EXPECT_EQ(u->Description(), QStringLiteral("Mari Maasikas (MARI)"));

    // Extra pays are assigned only by a user who sees them.
    u->SetLisatasuMaaramine(true);
    u->SetLisatasuNagemine(false);
    EXPECT_FALSE(u->GetLisatasuMaaramine());
    // The right to assign is not set again here. The earlier true was kept, and the getter reports
    // it only together with the right to see.
    u->SetLisatasuNagemine(true);
    EXPECT_TRUE(u->GetLisatasuMaaramine());

    // The access classes as ordinals take 0..3 only.
    u->SetLPKAYksOrd(2);
    // 7 and -1 are ignored without an error: the units stay at 2, which is lpkListEx, and the
    // departments at lpkNone, where a new user starts.
    u->SetLPKAYksOrd(7);
    u->SetLPKOsakOrd(-1);
    EXPECT_EQ(u->GetLPKAllyksused(), lpkListEx);
    EXPECT_EQ(u->GetLPKOsakonnad(), lpkNone);

    // Only a user of role 5 (or without a role) can be denied schedule changes.
    u->SetRoll(role(3));
    // The setter does not throw for role 3; the denial simply has no effect.
    u->SetGrMuutmine(false);
    EXPECT_TRUE(u->GetGrMuutmine());
    u->SetRoll(role(5));
    u->SetGrMuutmine(false);
    EXPECT_FALSE(u->GetGrMuutmine());
    // The viewer (role 2) writes no schedule in the database: it never has the right, whatever is asked or
    // was stored.
    u->SetRoll(role(5));
    u->SetGrMuutmine(true);
    // The right was given under role 5 just before, so this shows that a change of role alone
    // takes it away, with no call to the setter.
    u->SetRoll(role(2));
    EXPECT_FALSE(u->GetGrMuutmine());
    u->SetGrMuutmine(true);
    EXPECT_FALSE(u->GetGrMuutmine());
}

TEST_F(SystemUsers, RoleIsFoundThroughTheDatabaseGrantsAndNamesAreQuoted)
{
    // The role is granted straight in the database and no user row is saved, so the only way the
    // object can find it is through the grants.
    exec(QStringLiteral("GRANT WEX_ARVESTAJA TO KAHTLANE"));
    Ref<TSystemUser> u = newBO<TSystemUser>();
    // Given in small letters while the grant stands in capitals: the search must not depend on how
    // the name was typed.
    u->SetUserName(QStringLiteral("kahtlane"));
    ASSERT_TRUE(u->GetRoll());
    EXPECT_EQ(u->GetRoll()->GetID(), 4);

    // Two roles: none, and the next call asks again.
    exec(QStringLiteral("GRANT WEX_VAATLEJA TO KAHTLANE"));
    Ref<TSystemUser> kaks = newBO<TSystemUser>();
    kaks->SetUserName(QStringLiteral("KAHTLANE"));
    EXPECT_FALSE(kaks->GetRoll());
    exec(QStringLiteral("REVOKE WEX_VAATLEJA FROM KAHTLANE"));
    // The same object that found no role a moment ago finds one now, so the empty answer was not
    // remembered.
    EXPECT_TRUE(kaks->GetRoll());

    // A name that is no identifier is only compared, never run.
    Ref<TSystemUser> halb = newBO<TSystemUser>();
    // The name holds a quote and a condition. Taken as a plain value it matches no login, so the
    // answer is no role and the query does not fail.
    halb->SetUserName(QStringLiteral("x') OR (1=1"));
    EXPECT_FALSE(halb->GetRoll());
    // Takes back the last grant, so that the name is left without roles.
    exec(QStringLiteral("REVOKE WEX_ARVESTAJA FROM KAHTLANE"));
}

// --- saving and deleting

TEST_F(SystemUsers, SaveWritesRowGrantAndAccessRowsAndReadsBack)
{
    // B is made first and also stands first in the list given to the user, so neither the order of
    // IDs nor the order of adding can pass for the order by name checked below.
    Ref<IBOAllyksus> b = unit(QStringLiteral("Kasutaja B-üksus"));
    Ref<IBOAllyksus> a = unit(QStringLiteral("Kasutaja A-üksus"));
    Ref<IBOOsakond> o = department(QStringLiteral("Kasutaja osakond"));
    Ref<ISystemUser> u = newUser(QStringLiteral("planeerija1"));
    u->SetLPKAllyksused(lpkList);
    u->SetAllyksused(listOf(IBOAllyksus::iid(), {b.get(), a.get()}));
    u->SetLPKOsakonnad(lpkListEx);
    u->SetOsakonnad(listOf(IBOOsakond::iid(), {o.get()}));
    u->SetExport(true);
    // The bytes only have to come back from the row unchanged; the test compares them whole and
    // reads nothing out of them.
    const QByteArray filtriVoog = QByteArray::fromHex("01 00 00 00 01 00 00 00 0a 01 05 01 0d 00 2a 00 00 00 00 00 00 00 00 00 00 00");
    dynamic_cast<TSystemUser*>(u.get())->SetTLFDef(filtriVoog);
    u->Save();
    const TBOID id = u->GetID();
    ASSERT_GT(id, 19);

    // The login is saved in small letters and the grants stand in capitals, while the row, checked
    // next, keeps the name as typed.
    EXPECT_EQ(grantedRoles(QStringLiteral("PLANEERIJA1")), (QStringList{"WEX_ARUANNE", "WEX_PLANEERIJA"}));
    // The access classes are stored as ordinals: 1 for lpkList, 2 for lpkListEx.
    EXPECT_EQ(rows(QStringLiteral("SELECT UserName, FirstName, LastName, AYksLPK, OsakLPK, Export FROM SYS_WEX_Users "
                                  "WHERE UID = %1").arg(id)),
              QStringList{"planeerija1|Mari|Maasikas|1|2|T"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_UsrR_Allyksus WHERE UserID = %1").arg(id)), "2");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_UsrR_Osakond WHERE UserID = %1").arg(id)), "1");

    // From here the values come from the row and not from the object that was saved; otherwise the
    // checks would only repeat what was set above.
    Ref<ISystemUser> r = reread(u);
    EXPECT_EQ(r->GetUserName(), QStringLiteral("planeerija1"));
    EXPECT_EQ(r->GetLPKAllyksused(), lpkList);
    EXPECT_EQ(r->GetLPKOsakonnad(), lpkListEx);
    EXPECT_TRUE(r->GetExport());
    EXPECT_EQ(r->GetTLFilter()->GetQuery(), filtriVoog);
    ASSERT_TRUE(r->GetRoll());
    EXPECT_EQ(r->GetRoll()->GetID(), 3);
    Ref<IBOList> visible = r->GetAllyksused();
    ASSERT_EQ(visible->GetCount(), 2);
    EXPECT_EQ(visible->GetItem(0)->GetID(), a->GetID());  // by name
    EXPECT_EQ(visible->GetItem(1)->GetID(), b->GetID());
    EXPECT_EQ(r->GetOsakonnad()->GetCount(), 1);

    // A stored login keeps its name; changing other fields keeps the access rows as stored.
    r->SetUserName(QStringLiteral("keegi_teine"));
    r->SetPerenimi(QStringLiteral("Mustikas"));
    // The unit list was not set again before this save, and the two access rows must still be
    // there after it. The new name is dropped without an error while the surname is written.
    r->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserName || ' ' || LastName FROM SYS_WEX_Users WHERE UID = %1").arg(id)),
              "planeerija1 Mustikas");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_UsrR_Allyksus WHERE UserID = %1").arg(id)), "2");

    // Another role: the old one is revoked with any other granted meanwhile, the new one granted; access to
    // all units removes the unit rows.
    exec(QStringLiteral("GRANT WEX_ADMIN TO PLANEERIJA1"));
    // The admin role was granted past the object, which knows nothing of it. The save must
    // therefore revoke what the database holds and not just the role it remembers, or the login
    // would keep admin rights.
    Ref<ISystemUser> s = reread(r);
    s->SetRoll(role(5));
    s->SetLPKAllyksused(lpkAll);
    s->Save();
    EXPECT_EQ(grantedRoles(QStringLiteral("PLANEERIJA1")), (QStringList{"WEX_ARUANNE", "WEX_SISESTAJA"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_UsrR_Allyksus WHERE UserID = %1").arg(id)), "0");
    // Only the units were opened to all, so the department row stays.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_UsrR_Osakond WHERE UserID = %1").arg(id)), "1");
}

TEST_F(SystemUsers, FailedSaveLeavesNoRowNoGrantNoAccessRows)
{
    Ref<IBOAllyksus> a = unit(QStringLiteral("Kasutaja tagasi-üksus"));
    Ref<IBOAllyksus> gone = unit(QStringLiteral("Kasutaja kadunud üksus"));
    // The row is deleted behind the object's back, so the unit still has an ID but the access row
    // for it cannot be written. The other unit in the list is good, so the failure comes in the
    // middle of the work and not at validation.
    exec(QStringLiteral("DELETE FROM TAB_Allyksus WHERE UID = %1").arg(gone->GetID()));
    Ref<ISystemUser> u = newUser(QStringLiteral("TAGASI1"));
    u->SetLPKAllyksused(lpkList);
    u->SetAllyksused(listOf(IBOAllyksus::iid(), {a.get(), gone.get()}));
    EXPECT_THROW(u->Save(), EBOMngrError);
    // The ID is back at 0, so the object counts as new again. With a leftover ID the second save
    // below would try to update a row that does not exist.
    EXPECT_EQ(u->GetID(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users WHERE UserName = 'TAGASI1'")), "0");
    EXPECT_EQ(grantedRoles(QStringLiteral("TAGASI1")), QStringList());
    // Asked by unit, since there is no user ID to ask by: the good unit's access row must be gone
    // too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_UsrR_Allyksus WHERE Allyksus = %1").arg(a->GetID())), "0");

    // Mended, the same object saves.
    u->SetAllyksused(listOf(IBOAllyksus::iid(), {a.get()}));
    // Nothing but the list was changed, so the failed save has left the object fit for another
    // try.
    u->Save();
    EXPECT_EQ(grantedRoles(QStringLiteral("TAGASI1")), (QStringList{"WEX_ARUANNE", "WEX_PLANEERIJA"}));
}

TEST_F(SystemUsers, NamesThatAreNoIdentifiersAreRefusedBeforeAnythingRuns)
{
    // One name has spaces, one a letter outside ASCII, one starts with a digit. The name goes into
    // the text of GRANT, which cannot take it as a parameter, so it is refused before any
    // statement runs.
    for (const QString& login : {QStringLiteral("x TO PUBLIC"), QStringLiteral("Jüri"), QStringLiteral("1abc")}) {
        Ref<ISystemUser> u = newUser(login);
        const QString msg = messageOf<EBOMngrError>([&] { u->Save(); });
        EXPECT_TRUE(msg.startsWith(QStringLiteral("Kasutajanimi \"%1\" ei sobi").arg(login))) << msg.toStdString();
    }
    // A role whose database name GRANT cannot take is refused when saved, and when a row holds one anyway.
    Ref<ISystemRole> bad = OPFService->CreateNew<ISystemRole>();
    bad->SetName(QStringLiteral("Halb roll"));
    bad->SetSysName(QStringLiteral("WEX_ADMIN TO PUBLIC"));
    EXPECT_TRUE(messageOf<EBOValidateError>([&] { bad->Save(); }).contains(QStringLiteral("Rolli süsteemne nimi")));
    // Written straight into the table to get past the role's own validation, which has just
    // refused the same name. Saving a user must check the name again, because a stored role may
    // not have gone through that check.
    exec(QStringLiteral("INSERT INTO SYS_Rollid (UID, Name, SysName) VALUES (90, 'Halb roll', 'WEX_ADMIN TO PUBLIC')"));
    Ref<ISystemUser> u = newUser(QStringLiteral("HALVA_ROLLIGA"));
    u->SetRoll(role(90));
    EXPECT_TRUE(messageOf<EBOMngrError>([&] { u->Save(); }).startsWith(QStringLiteral("Rolli süsteemne nimi")));
    // The refusal comes before the user's row is written, not after.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users WHERE UserName = 'HALVA_ROLLIGA'")), "0");
}

TEST_F(SystemUsers, DeleteRevokesAndRemovesRowsButNotTheBuiltInUsers)
{
    Ref<ISystemUser> u = newUser(QStringLiteral("KUSTUTA1"));
    u->SetLPKOsakonnad(lpkList);
    u->SetOsakonnad(listOf(IBOOsakond::iid(), {department(QStringLiteral("Kustutaja osakond")).get()}));
    u->Save();
    // Kept for the queries below, which look for leftovers by ID once the user is deleted.
    const TBOID id = u->GetID();
    // A second role granted past the object: deleting has to revoke it as well, together with the
    // report readers' role.
    exec(QStringLiteral("GRANT WEX_ADMIN TO KUSTUTA1"));
    u->Delete();
    EXPECT_EQ(grantedRoles(QStringLiteral("KUSTUTA1")), QStringList());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users WHERE UID = %1").arg(id)), "0");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_UsrR_Osakond WHERE UserID = %1").arg(id)), "0");

    for (TBOID builtIn : {1, 2}) {
        Ref<ISystemUser> b = OPFService->Get<ISystemUser>(builtIn);
        // Users 1 and 2 are refused with a message, and the count after the loop shows that both
        // rows are still there.
        EXPECT_EQ(messageOf<EBOMngrError>([&] { b->Delete(); }),
                  QStringLiteral("Süsteemi sisseehitatud kasutajat ei saa kustutada!"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users WHERE UID IN (1, 2)")), "2");
}

TEST_F(SystemUsers, BuiltInAdministratorSavesWithAllAccessAndRights)
{
    // Takes every access and right away in the row, so that whatever stands there after the save
    // was put there by the save.
    exec(QStringLiteral("UPDATE SYS_WEX_Users SET AYksLPK = 0, OsakLPK = 1, Export = 'F', Import = 'F', "
                        "GrPlanKinnit = 'F', Lisatasud = 'F', LTasuNaeb = 'F', GrMuut = 'F', IK = 'F' WHERE UID = 2"));
    Ref<ISystemUser> u = OPFService->Get<ISystemUser>(2);
    // The user may already be in memory from before the update; Refresh makes the object take the
    // changed row into account.
    u->Refresh();
    u->SetRoll(role(1));
    u->SetEesnimi(QStringLiteral("Süsteemi"));
    u->SetPerenimi(QStringLiteral("haldur"));
    u->Save();
    // None of the access or rights was set on the object, yet both access classes come back as 3
    // and five rights as T. GrMuut and IK stay F.
    EXPECT_EQ(rows(QStringLiteral("SELECT AYksLPK, OsakLPK, Export, Import, GrPlanKinnit, Lisatasud, LTasuNaeb, GrMuut, IK "
                                  "FROM SYS_WEX_Users WHERE UID = 2")),
              QStringList{"3|3|T|T|T|T|T|F|F"});
    EXPECT_EQ(grantedRoles(QStringLiteral("DOROROZO")), (QStringList{"WEX_ADMIN", "WEX_ARUANNE"}));
}

TEST_F(SystemUsers, InputRoutinesForEveryRoleButTheViewers)
{
    // Makes sure there is at least one routine, so that the viewer's 0 means denied and not merely
    // an empty table. The planner is compared with the count in the table, whatever else is stored
    // there.
    exec(QStringLiteral("INSERT INTO TAB_SisestusRutiin (UID, Nimi) VALUES (GEN_ID(GEN_TAB_SisestusRutiin, 1), 'Kasutaja rutiin')"));
    const int stored = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_SisestusRutiin")).toInt();
    Ref<ISystemUser> planner = newUser(QStringLiteral("RUTIIN3"), 3);
    EXPECT_EQ(planner->GetRutiinid()->GetCount(), stored);
    Ref<ISystemUser> viewer = newUser(QStringLiteral("RUTIIN2"), 2);
    EXPECT_EQ(viewer->GetRutiinid()->GetCount(), 0);
}

TEST_F(SystemUsers, VisibleUnitsViewFollowsTheLoggedInUsersAccess)
{
    Ref<IBOAllyksus> a = unit(QStringLiteral("Vaate A"));
    unit(QStringLiteral("Vaate B"));
    Ref<ISystemUser> u = newUser(QStringLiteral("vaataja1"));
    u->SetLPKAllyksused(lpkList);
    u->SetAllyksused(listOf(IBOAllyksus::iid(), {a.get()}));
    u->Save();

    // The embedded engine takes the login's name as given: each attachment is that user.
    const auto seen = [&](const QString& login) {
        fb::ConnectParams p = database().params();
        p.user = login;
        p.role = QStringLiteral("WEX_PLANEERIJA");
        fb::Database other;
        other.attach(p);
        return wextest::column(other, QStringLiteral("SELECT Nimi FROM VIEW_Usr_Allyksus WHERE Nimi STARTING 'Vaate' "
                                                     "ORDER BY Nimi"));
    };
    EXPECT_EQ(seen(QStringLiteral("VAATAJA1")), QStringList{"Vaate A"});
    // The administrator's login sees both units, which proves that the second one exists and was
    // hidden from the user by the view.
    EXPECT_EQ(seen(QStringLiteral("SYSDBA")), (QStringList{"Vaate A", "Vaate B"}));
    // The class is set to 0, none, straight in the row while the unit's access row stays. The view
    // must go by the class first, so the listed unit disappears too.
    exec(QStringLiteral("UPDATE SYS_WEX_Users SET AYksLPK = 0 WHERE UID = %1").arg(u->GetID()));
    EXPECT_EQ(seen(QStringLiteral("VAATAJA1")), QStringList());
}

}  // namespace
