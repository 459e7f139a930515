/*
 * Stores a schedule entry routine with its templates in one write action: the routine's row, the
 * deletion of removed templates, then a row for each remaining one. The IDs are collected while
 * the action runs and handed to the objects only after it ends, so a save that throws leaves them
 * with the IDs they had.
 */
#include "store/FBBOManagerWEXRegister.h"

#include "opf/fb/FbStatement.h"
#include "schedule/BOSisestusRutiin.h"

#include <utility>
#include <vector>

void TFBBOManagerWEXRegister::registerRutiinActions()
{
    registerAction(QStringLiteral("SaveTBOSisestusRutiin"), &TFBBOManagerWEXRegister::SaveTBOSisestusRutiin);
}

void TFBBOManagerWEXRegister::SaveTBOSisestusRutiin(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* rutiin = supports<IBOSisestusRutiin>(bo);
    if (!rutiin)
        throw EBOMngrError(QStringLiteral("Objekt ei ole sisestusrutiin! (%1)").arg(obj.BOClass().name));
    TBOID rutiinId = 0;
    // Borrowed pointers, to be used only while tegevused holds the list.
    std::vector<std::pair<TBOBase*, TBOID>> salvestatud;
    // Held until the IDs are handed out: the routine's own SetID drops its template list.
    const Ref<IRutiiniTegevused> tegevused = rutiin->GetTegevused();
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        // The routine's row comes first: its ID selects the rows to shift and becomes each
        // template's Rutiin.
        rutiinId = SaveBORow(action, obj, info);

        TBOOPFInfo* tooInfo = GetOPFSystem()->GetBOOPFInfo(IBORutiiniTegevus::iid());
        if (!tooInfo)
            throw EBOMngrError(QStringLiteral("Puudub BOOPFInfo objektile IBORutiiniTegevus!"));
        // Removed templates go before the shift, so that only rows that stay are moved.
        DeleteRemoved(action, tooInfo->tableName, tegevused->GetKustutatudTegevused());

        // Every stored template steps aside first, so that two may swap places without meeting.
        fb::Statement& shift = action.statement(
            QStringLiteral("UPDATE TAB_SisestusRutiiniToo SET ZOrder = ZOrder + 100 WHERE Rutiin = %1").arg(rutiinId));
        // A template stored at ZOrder 3 stands at 103 from here, leaving 3 free for whichever
        // template is saved there below.
        shift.execute();
        shift.close();

        for (int i = tegevused->GetCount() - 1; i >= 0; --i) {
            TBOBase& too = boObject(tegevused->GetItem(i).get());
            // An empty condition is stored as none.
            const QByteArray tingimus = supports<IBORutiiniTegevus>(&too)->GetTingimus();
            const TBOID tooId = SaveChildRow(action, too, *tooInfo, QStringLiteral("Rutiin"), rutiinId,
                                             [&tingimus](fb::Statement& st) {
                                                 if (tingimus.isEmpty())
                                                     st.setNull(QStringLiteral("Tingimus"));
                                                 else
                                                     st.setBlob(QStringLiteral("Tingimus"), tingimus);
                                             });
            salvestatud.emplace_back(&too, tooId);
        }
    });
    for (const auto& [too, id] : salvestatud)
        too->SetID(id);
    obj.SetID(rutiinId);
}
