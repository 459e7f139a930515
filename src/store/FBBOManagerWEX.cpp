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
#include <optional>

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

namespace {

// What the engine reports when another transaction holds a row or wrote it meanwhile; two first writes of one
// new key meet as a duplicate.
constexpr qint64 teiseKoodid[] = {isc_update_conflict, isc_deadlock, isc_lock_conflict, isc_lock_timeout, isc_unique_key_violation, isc_no_dup};

// Tries of one row before the writer gives up: each try after the first follows another transaction's commit.
constexpr int Katseid = 10;

// Whether a wait of this length ran out rather than met a commit: the engine tells them apart by the time alone.
bool ootasOtsani(std::chrono::milliseconds ootas)
{
    return ootas >= fb::Transaction::lockWait() - std::chrono::milliseconds(250);
}

// The workers' guard rows in worker order, all in one statement: their keys come as fixed-width digits in a
// blob, read a slice at a time (a blob is reached at an offset by reading what lies before). A row another
// transaction holds or wrote meanwhile stops the block there (what it took before stays taken) and gives the
// worker, the engine's code and how long the row's write waited; any other failure is raised.
constexpr int VotmeLaius = 10;

QString lukudSql()
{
    QStringList koodid;
    for (const qint64 kood : teiseKoodid)
        koodid << QString::number(kood);
    return QStringLiteral(
               "EXECUTE BLOCK (K BLOB SUB_TYPE BINARY = ?)\n"
               "RETURNS (Tooline INTEGER, Kood INTEGER, Ootas BIGINT) AS\n"
               "DECLARE O INTEGER = 1;\n"
               "DECLARE P INTEGER;\n"
               "DECLARE V VARCHAR(32000) CHARACTER SET OCTETS;\n"
               "DECLARE A TIMESTAMP;\n"
               "BEGIN\n"
               "  WHILE (O <= OCTET_LENGTH(K)) DO\n"
               "  BEGIN\n"
               "    V = CAST(SUBSTRING(K FROM O FOR 32000) AS VARCHAR(32000) CHARACTER SET OCTETS);\n"
               "    O = O + 32000;\n"
               "    P = 1;\n"
               "    WHILE (P <= OCTET_LENGTH(V)) DO\n"
               "    BEGIN\n"
               "      Tooline = CAST(SUBSTRING(V FROM P FOR %1) AS INTEGER);\n"
               "      A = CAST('NOW' AS TIMESTAMP);\n"
               "      BEGIN\n"
               "        UPDATE OR INSERT INTO TAB_GraafikuLukk (UID, Changed) VALUES (:Tooline, CURRENT_TIMESTAMP) MATCHING (UID);\n"
               "        WHEN ANY DO\n"
               "        BEGIN\n"
               "          IF (GDSCODE NOT IN (%2)) THEN EXCEPTION;\n"
               "          Kood = GDSCODE;\n"
               "          Ootas = DATEDIFF(MILLISECOND FROM A TO CAST('NOW' AS TIMESTAMP));\n"
               "          SUSPEND;\n"
               "          EXIT;\n"
               "        END\n"
               "      END\n"
               "      P = P + %1;\n"
               "    END\n"
               "  END\n"
               "END")
        .arg(VotmeLaius)
        .arg(koodid.join(QStringLiteral(", ")));
}

}  // namespace

bool TFBBOManagerWEX::TeineKirjutab(const fb::Error& e)
{
    for (const qint64 kood : teiseKoodid)
        if (e.hasCode(kood))
            return true;
    return false;
}

void TFBBOManagerWEX::KirjutaTeisteKorval(MapperAction& action, const std::function<void()>& kirjuta,
                                          const std::function<void()>& kinni)
{
    const bool uusimat = action.tr().kind() == fb::Transaction::Kind::WriteCommitted;
    for (int katse = 1;; ++katse) {
        const auto algus = std::chrono::steady_clock::now();
        try {
            kirjuta();
            return;
        } catch (const fb::Error& e) {
            if (!TeineKirjutab(e))
                throw;
            const bool otsani = ootasOtsani(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - algus));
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
    static const QString sql = lukudSql();
    fb::Statement& lukud = action.statement(sql);
    const bool uusimat = action.tr().kind() == fb::Transaction::Kind::WriteCommitted;
    // A row met again goes on from the worker it stopped at, counted as that worker's next try.
    TBOID jai = 0;
    int katse = 0;
    auto algus = toolised.cbegin();
    while (algus != toolised.cend()) {
        QByteArray votmed;
        votmed.reserve(qsizetype(toolised.cend() - algus) * VotmeLaius);
        for (auto i = algus; i != toolised.cend(); ++i)
            votmed += QByteArray::number(qint64(*i)).rightJustified(VotmeLaius, '0');
        lukud.setBlob(0, votmed);
        std::optional<TBOID> peatus;
        qint64 kood = 0, ootas = 0;
        lukud.open();
        while (lukud.fetch()) {
            peatus = static_cast<TBOID>(lukud.asInt64(0));
            kood = lukud.asInt64(1);
            ootas = lukud.asInt64(2);
        }
        lukud.close();
        if (!peatus)
            return;
        katse = *peatus == jai ? katse + 1 : 1;
        jai = *peatus;
        if (!uusimat || ootasOtsani(std::chrono::milliseconds(ootas)) || katse == Katseid) {
            kinni(jai);
            throw fb::Error(QStringLiteral("Töötaja %1 graafikut muudab samal ajal teine tööjaam.").arg(jai), kood, 0, {kood});
        }
        algus = std::lower_bound(algus, toolised.cend(), jai);
    }
}
