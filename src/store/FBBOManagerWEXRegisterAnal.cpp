#include "store/FBBOManagerWEXRegister.h"

#include "domain/BOAnalyytika.h"
#include "opf/fb/FbStatement.h"

void TFBBOManagerWEXRegister::registerAnalActions()
{
    registerAction(QStringLiteral("SaveTBOAnalGrupp"), &TFBBOManagerWEXRegister::SaveTBOAnalGrupp);
}

void TFBBOManagerWEXRegister::SaveTBOAnalGrupp(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* grupp = supports<IBOAnalGrupp>(bo);
    if (!grupp)
        throw EBOMngrError(QStringLiteral("Objekt ei ole analüütika grupp! (%1)").arg(obj.BOClass().name));
    TBOID id = 0;
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        id = SaveBORow(action, obj, info);

        TBOOPFInfo* itemInfo = GetOPFSystem()->GetBOOPFInfo(IBOAnalGruppListItm::iid());
        if (!itemInfo)
            throw EBOMngrError(QStringLiteral("Puudub BOOPFInfo objektile IBOAnalGruppListItm!"));
        const QString table = itemInfo->tableName;
        const Ref<IAnalyytikaList> koodid = grupp->GetAnalyytikad();

        if (const Ref<IBOList> kustutatud = koodid->GetKustutatudItemid()) {
            fb::Statement& st = action.statement(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE UID=:UID"));
            for (int i = 0; i < kustutatud->GetCount(); ++i) {
                st.setInt(QStringLiteral("UID"), kustutatud->GetItem(i)->GetID());
                st.execute();
            }
            st.close();
        }

        fb::Statement& st = action.statement(QStringLiteral("INSERT INTO ") + table
                                             + QStringLiteral("(UID,Grupp,Kood) VALUES(GEN_ID(GEN_") + table
                                             + QStringLiteral(",1),:Grupp,:Kood)"));
        st.setInt(QStringLiteral("Grupp"), id);
        for (int i = 0; i < koodid->GetCount(); ++i) {
            const TBOState state = koodid->GetItem(i)->GetState();
            if (state != boNew && state != boChanged)
                continue;
            const Ref<IBOAnalyytikakood> kood = koodid->GetKoodid(i);
            if (kood && kood->GetID() != 0)
                st.setInt(QStringLiteral("Kood"), kood->GetID());
            else
                st.setNull(QStringLiteral("Kood"));
            st.execute();
        }
        st.close();
    });
    obj.SetID(id);
}
