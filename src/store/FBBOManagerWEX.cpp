#include "store/FBBOManagerWEX.h"

#include "domain/BOAnalyytika.h"
#include "opf/BOCache.h"
#include "opf/BOList.h"
#include "opf/PropCodec.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbStatement.h"

#include <ibase.h>

#include <algorithm>
#include <chrono>

TFBBOManagerWEX::TFBBOManagerWEX(IOPFInternalService* dataManager, WEXMapper which)
    : TOPFBaseFBBOManager(dataManager), m_which(which)
{
}

void TFBBOManagerWEX::RegisterSupportedBOs(IBOTypeMap* typeMap)
{
    for (const SchemaEntry& entry : wexSchemaMap()) {
        if (entry.mapper != m_which)
            continue;
        const BOClassInfo* cls = classBinding(entry);
        if (!cls)
            continue;
        std::unique_ptr<TBOOPFInfo> info =
            CreateBOInfo(*cls, QString::fromLatin1(entry.table), QString::fromLatin1(entry.columnMap));
        switch (entry.cache) {
        case CacheKind::Tree: break;
        case CacheKind::ShiftKinds: info->cache = std::make_unique<TArrBOCache>(14); break;
        case CacheKind::None: info->cache = std::make_unique<TNOPBOCache>(); break;
        }
        typeMap->RegisterBOOPFInfo(entry.type(), std::move(info));
    }
}

void TFBBOManagerWEX::DeleteRemoved(MapperAction& action, const QString& table, IBOList* removed)
{
    if (!removed || removed->GetCount() == 0)
        return;
    fb::Statement& del = action.statement(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE UID=:UID"));
    for (int i = removed->GetCount() - 1; i >= 0; --i) {
        const TBOID id = removed->GetItem(i)->GetID();
        if (id == 0)
            continue;
        del.setInt(QStringLiteral("UID"), id);
        del.execute();
    }
    del.close();
}

void TFBBOManagerWEX::SaveAnalyytikaLingid(MapperAction& action, IAnalyytikaList* list, const QString& table,
                                           const QString& ownerColumn, const QString& codeColumn, TBOID ownerId)
{
    DeleteRemoved(action, table, list->GetKustutatudItemid());
    if (list->GetCount() == 0)
        return;
    fb::Statement& ins = action.statement(
        QStringLiteral("INSERT INTO %1(UID,%2,%3)VALUES(GEN_ID(GEN_%1,1),:Owner,:Kood)").arg(table, ownerColumn, codeColumn));
    for (int i = 0; i < list->GetCount(); ++i) {
        const TBOState state = list->GetItem(i)->GetState();
        if (state != boNew && state != boChanged)
            continue;
        ins.setInt(QStringLiteral("Owner"), ownerId);
        codec::bindRef(ins, QStringLiteral("Kood"), list->GetKoodid(i).get());
        ins.execute();
    }
    ins.close();
}

TBOID TFBBOManagerWEX::SaveChildRow(MapperAction& action, TBOBase& child, TBOOPFInfo& info, const QString& ownerParam,
                                    TBOID ownerId, const std::function<void(fb::Statement&)>& bind)
{
    return SaveBORow(action, child, info, {}, [&](fb::Statement& st) {
        st.setInt(ownerParam, ownerId);
        if (bind)
            bind(st);
    });
}

bool TFBBOManagerWEX::TeineKirjutab(const fb::Error& e)
{
    // Two first writes of one new key meet as a duplicate.
    for (const qint64 kood : {isc_update_conflict, isc_deadlock, isc_lock_conflict, isc_lock_timeout, isc_unique_key_violation, isc_no_dup})
        if (e.hasCode(kood))
            return true;
    return false;
}

void TFBBOManagerWEX::KirjutaTeisteKorval(MapperAction& action, const std::function<void()>& kirjuta,
                                          const std::function<void()>& kinni)
{
    // Each try after the first follows another transaction's commit on the row.
    constexpr int Katseid = 10;
    const bool uusimat = action.tr().kind() == fb::Transaction::Kind::WriteCommitted;
    for (int katse = 1;; ++katse) {
        const auto algus = std::chrono::steady_clock::now();
        try {
            kirjuta();
            return;
        } catch (const fb::Error& e) {
            if (!TeineKirjutab(e))
                throw;
            // The engine tells a wait that ran out from one that met a commit by the time alone.
            const bool otsani = std::chrono::steady_clock::now() - algus >= fb::Transaction::lockWait() - std::chrono::milliseconds(250);
            if (!uusimat || otsani || katse == Katseid) {
                kinni();
                throw;
            }
        }
    }
}

void TFBBOManagerWEX::VotaToolisteLukud(MapperAction& action, std::vector<TBOID> toolised, const std::function<void(TBOID)>& kinni)
{
    // Always in the same order: two writers never wait for each other's second worker.
    std::sort(toolised.begin(), toolised.end());
    toolised.erase(std::unique(toolised.begin(), toolised.end()), toolised.end());
    if (toolised.empty())
        return;
    fb::Statement& lukk = action.statement(QStringLiteral(
        "UPDATE OR INSERT INTO TAB_GraafikuLukk (UID, Changed) VALUES (:Tooline, CURRENT_TIMESTAMP) MATCHING (UID)"));
    for (const TBOID tooline : toolised) {
        lukk.setInt(QStringLiteral("Tooline"), tooline);
        KirjutaTeisteKorval(action, [&] { lukk.execute(); }, [&] { kinni(tooline); });
    }
}
