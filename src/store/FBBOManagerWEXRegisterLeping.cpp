/*
 * Writes contract versions with their attributes, and teams with their members. A contract goes
 * through a stored procedure that returns the version's ID, under which the attributes are then
 * removed and added. SalvestaTooleping works inside its caller's action, while SaveTBOTooleping
 * wraps it in one of its own. Both saves assign object IDs only after their action has ended, so
 * an exception inside it leaves the objects with their old IDs.
 */
#include "store/FBBOManagerWEXRegister.h"

#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "opf/PropCodec.h"
#include "opf/fb/FbStatement.h"

#include <utility>
#include <vector>

void TFBBOManagerWEXRegister::registerLepingActions()
{
    registerAction(QStringLiteral("SaveTBOTooleping"), &TFBBOManagerWEXRegister::SaveTBOTooleping);
    registerAction(QStringLiteral("SaveTBOTeam"), &TFBBOManagerWEXRegister::SaveTBOTeam);
}

namespace {

// Binds an empty text as NULL, so that the database does not receive an empty string for a missing
// value.
void setText(fb::Statement& st, const QString& name, const QString& value)
{
    if (value.isEmpty())
        st.setNull(name);
    else
        st.setString(name, value);
}

}  // namespace

TBOID TFBBOManagerWEXRegister::SalvestaTooleping(MapperAction& action, IBOTooleping* leping)
{
    // Prepared once for an action that saves many versions (an import); executed, not selected, so that a version
    // costs one call instead of a cursor's open, fetch and close.
    fb::Statement& st = action.prepared(QStringLiteral(
        "EXECUTE PROCEDURE AddOrUpdateTooleping(:UID, :PrevTLep, :Tooline, :Allyksus, :Amet, :Osakond, :Projekt, "
        ":TooHLiik, :NormHLiik, :NormPH, :ExtID, :Koormus, :Tariif, :YHPeriood, :YHPAlgKuu, :Parool, :Alates, :Kuni)"));
    st.setInt(QStringLiteral("UID"), leping->GetID());
    codec::bindRef(st, QStringLiteral("PrevTLep"), leping->GetEelmineVersioon().get());
    codec::bindRef(st, QStringLiteral("Tooline"), leping->GetTooline().get());
    codec::bindRef(st, QStringLiteral("Allyksus"), leping->GetAllyksys().get());
    codec::bindRef(st, QStringLiteral("Amet"), leping->GetAmet().get());
    codec::bindRef(st, QStringLiteral("TooHLiik"), leping->GetTooHMeetod().get());
    codec::bindRef(st, QStringLiteral("Osakond"), leping->GetOsakond().get());
    codec::bindRef(st, QStringLiteral("Projekt"), leping->GetProjekt().get());
    st.setInt(QStringLiteral("NormHLiik"), leping->GetNormHLiik());
    st.setInt(QStringLiteral("NormPH"), leping->GetNormpaevaH());
    st.setInt(QStringLiteral("YHPeriood"), leping->GetYleHPeriood());
    st.setInt(QStringLiteral("YHPAlgKuu"), leping->GetYleHPerAlgKuu());
    setText(st, QStringLiteral("ExtID"), leping->GetLepinguNr());
    setText(st, QStringLiteral("Parool"), leping->GetParool());
    st.setCurrency(QStringLiteral("Koormus"), leping->GetKoormus());
    st.setCurrency(QStringLiteral("Tariif"), leping->GetTariif());
    st.setDateTime(QStringLiteral("Alates"), leping->GetAlates());
    // An open-ended contract has an empty end date, which goes to the procedure as NULL and not as
    // a date value.
    if (isEmptyDate(leping->GetKuni()))
        st.setNull(QStringLiteral("Kuni"));
    else
        st.setDateTime(QStringLiteral("Kuni"), leping->GetKuni());
    st.execute();
    // A missing or zero ID must stop here, since the attribute rows below would otherwise be
    // written under contract 0. The exception leaves through the caller's action.
    if (st.isNull(0) || st.asInt64(0) == 0)
        throw EBOMngrError(QStringLiteral("AddOrUpdateTooleping ei andnud töölepingu ID-d!"));
    const TBOID id = st.asInt64(0);

    const Ref<ITunnusteList> tunnused = leping->GetTunnused();
    // Removals run before additions, so an attribute that was removed and then put back is deleted
    // first and passed to the adding procedure afterwards. Both use the ID the procedure returned,
    // not the object's own, which is still the old one at this point.
    if (const Ref<IBOList> kustutatud = tunnused->GetKustutatudItemid(); kustutatud && kustutatud->GetCount() > 0) {
        fb::Statement& del =
            action.prepared(QStringLiteral("DELETE FROM TAB_TLTunnused WHERE(Tooleping=:Tooleping)AND(Tunnus=:Tunnus)"));
        for (int i = 0; i < kustutatud->GetCount(); ++i) {
            del.setInt(QStringLiteral("Tooleping"), id);
            del.setInt(QStringLiteral("Tunnus"), kustutatud->GetItem(i)->GetID());
            del.execute();
        }
        del.close();
    }
    // Every attribute in the list is passed on, not just the new ones, so the procedure also
    // receives those already stored for this version.
    if (tunnused->GetCount() > 0) {
        fb::Statement& add = action.prepared(QStringLiteral("EXECUTE PROCEDURE LisaToolepinguleTunnus(:Tooleping, :Tunnus)"));
        for (int i = 0; i < tunnused->GetCount(); ++i) {
            add.setInt(QStringLiteral("Tooleping"), id);
            add.setInt(QStringLiteral("Tunnus"), tunnused->GetTunnus(i)->GetID());
            add.execute();
        }
        add.close();
    }
    return id;
}

void TFBBOManagerWEXRegister::SaveTBOTooleping(IBOBase* bo, TBOOPFInfo&)
{
    TBOBase& obj = boObject(bo);
    auto* leping = supports<IBOTooleping>(bo);
    if (!leping)
        throw EBOMngrError(QStringLiteral("Objekt ei ole tööleping! (%1)").arg(obj.BOClass().name));
    TBOID id = 0;
    // The failure's text names the statement with its parameters; the password shows as "***".
    RunAction(ActionEnd::Write, [&](MapperAction& action) { id = SalvestaTooleping(action, leping); },
              ActionReport::Description);
    obj.SetID(id);
}

void TFBBOManagerWEXRegister::SaveTBOTeam(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* team = supports<IBOTeam>(bo);
    if (!team)
        throw EBOMngrError(QStringLiteral("Objekt ei ole brigaad! (%1)").arg(obj.BOClass().name));
    TBOID teamId = 0;
    // Pairs each member with its new ID until the action has ended. The pointers do not own the
    // members; the list held below keeps them alive.
    std::vector<std::pair<TBOBase*, TBOID>> salvestatud;
    // Held until the IDs are handed out: the team's own SetID drops its member list.
    const Ref<ITeamMembers> members = team->GetTeamMembers();
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        // The team row comes first because each member row is written with its ID in the Team
        // column.
        teamId = SaveBORow(action, obj, info);

        TBOOPFInfo* memberInfo = GetOPFSystem()->GetBOOPFInfo(IBOTeamMember::iid());
        if (!memberInfo)
            throw EBOMngrError(QStringLiteral("Puudub BOOPFInfo objektile IBOTeamMember!"));
        // Members are written from last to first: a list of three is saved in the order 2, 1, 0.
        // An empty list skips the loop, and the removed members are still deleted below.
        for (int i = members->GetCount() - 1; i >= 0; --i) {
            TBOBase& member = boObject(members->GetItem(i).get());
            salvestatud.emplace_back(&member, SaveChildRow(action, member, *memberInfo, QStringLiteral("Team"), teamId));
        }

        DeleteRemoved(action, memberInfo->tableName, members->GetDeletedMembers());
    });
    // Members get their IDs before the team does, while the pairs still point into the list the
    // team holds.
    for (const auto& [member, id] : salvestatud)
        member->SetID(id);
    obj.SetID(teamId);
}
