#include "store/FBBOManagerWEXRegister.h"

#include "domain/BOAnalyytika.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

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
    QString sql;
    TBOID id = obj.id();
    try {
        fb::Transaction tr(database());
        sql = GetGeneralSaveSQL(obj, info, id);
        {
            fb::Statement st(tr, sql);
            SetBOParams(st, obj);
            st.execute();
            st.close();
        }

        sql.clear();
        TBOOPFInfo* itemInfo = GetOPFSystem()->GetBOOPFInfo(IBOAnalGruppListItm::iid());
        if (!itemInfo)
            throw EBOMngrError(QStringLiteral("Puudub BOOPFInfo objektile IBOAnalGruppListItm!"));
        const QString table = itemInfo->tableName;
        const Ref<IAnalyytikaList> koodid = grupp->GetAnalyytikad();

        if (const Ref<IBOList> kustutatud = koodid->GetKustutatudItemid()) {
            sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE UID=:UID");
            fb::Statement st(tr, sql);
            for (int i = 0; i < kustutatud->GetCount(); ++i) {
                st.setInt(QStringLiteral("UID"), kustutatud->GetItem(i)->GetID());
                st.execute();
            }
            st.close();
        }

        sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral("(UID,Grupp,Kood) VALUES(GEN_ID(GEN_") + table
            + QStringLiteral(",1),:Grupp,:Kood)");
        fb::Statement st(tr, sql);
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
        tr.commit();
    } catch (const std::exception& e) {
        HandleError(e, withStatement(exceptionMessage(e), sql));
    }
    obj.SetID(id);
}
