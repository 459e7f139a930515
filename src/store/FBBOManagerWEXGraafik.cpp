#include "store/FBBOManagerWEXGraafik.h"

#include "domain/BOTsoon.h"
#include "opf/BOCache.h"
#include "opf/BOList.h"
#include "opf/IDSet.h"
#include "opf/PropCodec.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbStatement.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTegevus.h"
#include "schedule/BOGraafikuJatkamine.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOTyypPaev.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <tuple>
#include <type_traits>

TFBBOManagerWEXGraafik::TFBBOManagerWEXGraafik(IOPFInternalService* dataManager)
    : TFBBOManagerWEX(dataManager, WEXMapper::Graafik)
{
    registerAction(QStringLiteral("SaveTBOGraafikuItm"), &TFBBOManagerWEXGraafik::SaveTBOGraafikuItm);
    registerAction(QStringLiteral("SaveTBOTegevus"), &TFBBOManagerWEXGraafik::SaveTBOTegevus);
    registerAction(QStringLiteral("SaveTBOTyypPaev"), &TFBBOManagerWEXGraafik::SaveTBOTyypPaev);
    registerAction(QStringLiteral("SaveTBOTyypgraafik"), &TFBBOManagerWEXGraafik::SaveTBOTyypgraafik);
    registerAction(QStringLiteral("SaveTBOTsooniTegevus"), &TFBBOManagerWEXGraafik::SaveTBOTsooniTegevus);
    registerAction(QStringLiteral("SaveTBOGraafikuKoostamine"), &TFBBOManagerWEXGraafik::SaveTBOGraafikuKoostamine);
    registerAction(QStringLiteral("SaveTBOGraafikuJatkamine"), &TFBBOManagerWEXGraafik::SaveTBOGraafikuJatkamine);
    registerListAction(QStringLiteral("LoadListTBOGraafikuItm"), &TFBBOManagerWEXGraafik::LoadListTBOGraafikuItm);
    registerListAction(QStringLiteral("LoadListTBOTyypgraafikugaLeping"), &TFBBOManagerWEXGraafik::LoadListTBOTyypgraafikugaLeping);
    // Planned items are read the same way from their own view and tables.
    registerListAction(QStringLiteral("LoadListTBOGrPlaaniItm"), &TFBBOManagerWEXGraafik::LoadListTBOGraafikuItm);
}

TBOID TFBBOManagerWEXGraafik::SaveDetailRow(MapperAction& action, IBOBase* bo, TBOOPFInfo& info,
                                            const QString& ownerParam, TBOID ownerId, Written& written)
{
    TBOBase& obj = boObject(bo);
    const TBOID id = SaveChildRow(action, obj, info, ownerParam, ownerId);
    written.emplace_back(&obj, id);
    return id;
}

TBOID TFBBOManagerWEXGraafik::SaveTegevusBO(MapperAction& action, IBOTegevus* tegevus, const TBOOPFInfo& analInfo,
                                            TBOOPFInfo& tegevusInfo, TBOID itemId, Written& written)
{
    const TBOID id = SaveDetailRow(action, tegevus, tegevusInfo, QStringLiteral("Graafik"), itemId, written);
    // The links are not handed IDs: the activity's own SetID drops its list, which reads them again.
    SaveAnalyytikaLingid(action, tegevus->GetAnalyytika(), analInfo.tableName, QStringLiteral("Tegevus"),
                         QStringLiteral("AnalKood"), id);
    return id;
}

void TFBBOManagerWEXGraafik::SaveTBOGraafikuItm(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* item = supports<IBOGraafikuItm>(bo);
    if (!item)
        throw EBOMngrError(QStringLiteral("Objekt ei ole töögraafiku element! (%1)").arg(obj.BOClass().name));
    // Held until the IDs are handed out: the item's own SetID drops its list.
    const Ref<ITegevusteList> tegevused = item->GetTegevused();
    // Two saves for one worker at a time (or a save beside a composition or continuation) would each pass
    // the overlap check of its own snapshot: the worker's guard row is taken in the same transaction, which
    // fails when another transaction holds it or wrote it after this one began (the save then starts anew
    // and sees the other's items). Planned items are written by the plan's approval, not here.
    if (item->GetBOGUID() == IBOGraafikuItm::iid())
        if (const Ref<IBOTooleping> leping = item->GetTooleping())
            if (const Ref<IBOTooline> tooline = leping->GetTooline())
                LukustaToolised({tooline->GetID()});
    TBOID itemId = 0;
    Written written;
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        itemId = SaveBORow(action, obj, info);
        TBOOPFInfo* tegevusInfo = GetOPFSystem()->GetBOOPFInfo(tegevused->GetBOGUID());
        if (!tegevusInfo)
            throw EActionError(QStringLiteral("Puudub BOOPFInfo GraafikuItm tegevuse objektile!"));
        DeleteRemoved(action, tegevusInfo->tableName, tegevused->GetKustutatudTegevused());
        TBOOPFInfo* analInfo = GetOPFSystem()->GetBOOPFInfo(IBOGrAnalyytika::iid());
        if (!analInfo)
            throw EActionError(QStringLiteral("Puudub BOOPFInfo GrAnalyytika objektile!"));
        for (int i = 0; i < tegevused->GetCount(); ++i) {
            auto* tegevus = supports<IBOTegevus>(tegevused->GetItem(i).get());
            if (!tegevus)
                throw EActionError(QStringLiteral("Puudub BOOPFInfo GraafikuItm tegevuse objektile!"));
            SaveTegevusBO(action, tegevus, *analInfo, *tegevusInfo, itemId, written);
        }
    });
    for (const auto& [saved, id] : written)
        saved->SetID(id);
    obj.SetID(itemId);
}

void TFBBOManagerWEXGraafik::SaveTBOTegevus(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* tegevus = supports<IBOTegevus>(bo);
    if (!tegevus)
        throw EBOMngrError(QStringLiteral("Objekt ei ole vahetuse tegevus! (%1)").arg(obj.BOClass().name));
    const Ref<IBOGraafikuItm> item = tegevus->GetGraafik();
    Written written;
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        TBOOPFInfo* analInfo = GetOPFSystem()->GetBOOPFInfo(IBOGrAnalyytika::iid());
        if (!analInfo)
            throw EActionError(QStringLiteral("Puudub BOOPFInfo GrAnalyytika objektile!"));
        SaveTegevusBO(action, tegevus, *analInfo, info, item ? item->GetID() : 0, written);
    }, ActionReport::Description);
    for (const auto& [saved, id] : written)
        saved->SetID(id);
}

namespace {

// Whether the source joins outside parentheses: a derived table's own joins are its business.
bool joinsOutside(const QString& source)
{
    int depth = 0;
    QString outside;
    for (QChar c : source) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0)
            outside += c;
    }
    return outside.contains(QStringLiteral("JOIN"), Qt::CaseInsensitive);
}

}  // namespace

void TFBBOManagerWEXGraafik::LoadListTBOGraafikuItm(IPersistentBOList* list, TBOOPFInfo& info)
{
    QString source, keyColumn;
    ListSource(list, info, source, keyColumn);
    const bool full = !joinsOutside(source);
    // The views count an item's activities; read off the items' own table (no joins, for sets of many
    // items) every item has its activities read, those without any get an empty list then.
    // The item views carry the row's version as Versioon.
    const bool tabel = source.compare(info.tableName, Qt::CaseInsensitive) == 0;
    const QString tegevusi = tabel ? QStringLiteral(",-1,") + RowVersionColumn() : QStringLiteral(",Tegevusi,Versioon");
    // Then the version of the item's activities' summary row (NULL without one, -1 not known): the activity
    // trigger rewrites that row on every write to them. A key other than the items' UID may name a column
    // of the summary too, so those items leave it unknown, as do plan items (nothing reloads them).
    const QString kokku = info.typeGuid == IBOGraafikuItm::iid() && keyColumn.compare(QStringLiteral("UID"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral(",(SELECT ") + RowVersionColumn(QStringLiteral("K"))
                                  + QStringLiteral(" FROM TAB_GrItmKokku K WHERE K.Graafik = UID)")
                            : QStringLiteral(",CAST(-1 AS BIGINT)");
    QString sql = list->GetDistinct() ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    sql += full ? keyColumn + u',' + info.columnList(u",") + tegevusi + kokku : keyColumn;
    QString from = QStringLiteral(" FROM ") + source;
    if (!list->GetFilter().isEmpty())
        from += QStringLiteral(" WHERE ") + TranslatePropsToColNames(list->GetFilter(), info.mapped);
    sql += from;
    if (!list->GetOrderBy().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + TranslatePropsToColNames(list->GetOrderBy(), info.mapped);

    std::vector<Ref<TBOGraafikuItm>> tegevustega;
    int ridu = 0;
    // A row's item, filled from the row unless it holds its data already; the item when it reads its
    // activities now.
    auto itemRida = [&](fb::Statement& st) -> TBOGraafikuItm* {
        ++ridu;
        const auto id = static_cast<TBOID>(st.asInt64(0));
        if (!full) {
            if (Ref<IBOBase> bo = GetOPFSystem()->GetBO(info.typeGuid, id))
                list->Add(bo);
            return nullptr;
        }
        const Ref<TBOBase> obj = info.objectOf(id);
        auto* item = supports<TBOGraafikuItm>(obj.get());
        TBOGraafikuItm* lugeda = nullptr;
        // A cached item that is loaded keeps what it holds, unless another workstation wrote its row or its
        // activities (their summary's version, where both are known) since it was read: then it is read again
        // from this row. Unsaved changes are kept.
        if (item && obj->state() == boData) {
            const qint64 tood = st.isNull(6) ? 0 : st.asInt64(6);
            if ((obj->rowVersion() != 0 && obj->rowVersion() != st.asInt64(5))
                || (tood != -1 && item->TegevusteVersioon() != -1 && item->TegevusteVersioon() != tood))
                obj->Refresh();
        }
        if (item && obj->state() == boID) {
            auto ref = [&](const QUuid& type, int col) -> Ref<IBOBase> {
                return st.isNull(col) ? Ref<IBOBase>() : GetOPFSystem()->GetBOPointer(type, static_cast<TBOID>(st.asInt64(col)));
            };
            item->LoadFromRow(id, supports<IBOTooleping>(ref(IBOTooleping::iid(), 3)),
                              supports<IBOVahetus>(ref(IBOVahetus::iid(), 2)), st.asDateTime(1),
                              static_cast<int>(st.asInt64(4)));
            obj->setRowVersion(st.asInt64(5));
            item->SeaTegevusteVersioon(st.isNull(6) ? 0 : st.asInt64(6));
            if (item->TegevusedLugemata()) {
                tegevustega.emplace_back(item);
                lugeda = item;
            }
        }
        list->Add(obj.get());
        return lugeda;
    };
    // A set's derived table of schedule items (the set loads of months): the items and their activities in
    // one statement. Its rows repeat an item for each of its activities and links, one after another.
    const bool yhesLauses = full && source.startsWith(u'(') && source.endsWith(QStringLiteral(") G"))
                         && keyColumn.compare(QStringLiteral("UID"), Qt::CaseInsensitive) == 0
                         && info.typeGuid == IBOGraafikuItm::iid() && list->GetFilter().isEmpty()
                         && list->GetOrderBy().isEmpty() && !list->GetDistinct();
    if (yhesLauses) {
        TBOID viimane = 0;  // IDs are positive
        TBOGraafikuItm* lugeda = nullptr;
        LoadItemidTegevustega(source, tegevustega, [&](fb::Statement& st) {
            const auto id = static_cast<TBOID>(st.asInt64(0));
            if (id != viimane) {
                viimane = id;
                lugeda = itemRida(st);
            }
            return lugeda;
        });
        return;
    }
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        TraceStatement(sql);
        fb::Statement& st = action.statement(sql);
        st.open();
        while (st.fetch())
            itemRida(st);
        st.close();
    });
    // Most of the items of a table or a derived table (a set's join) need their activities: those are read
    // under the items' own condition (the list's statement once more, joined). A view works out its rows
    // (moments, sums): evaluating it again costs more than writing the items' IDs as a set, which is the
    // way for the others too.
    const bool tingimusega = full && (tabel || source.startsWith(u'(')) && 2 * tegevustega.size() >= static_cast<size_t>(ridu);
    // A source of several rows an item (the activity view) gives each item once.
    const QString valik = list->GetDistinct() ? QStringLiteral("(SELECT DISTINCT ") : QStringLiteral("(SELECT ");
    LoadTegevused(tegevustega, tingimusega ? valik + keyColumn + QStringLiteral(" AS UID") + from + u')' : QString());
}

void TFBBOManagerWEXGraafik::LoadTegevused(const std::vector<Ref<TBOGraafikuItm>>& items, const QString& itemCondition)
{
    if (!items.empty())
        readTegevused(items, itemCondition, QString(), {});
}

void TFBBOManagerWEXGraafik::LoadItemidTegevustega(const QString& source, std::vector<Ref<TBOGraafikuItm>>& items,
                                                   const std::function<TBOGraafikuItm*(fb::Statement&)>& itemRow)
{
    readTegevused(items, QString(), source, itemRow);
}

void TFBBOManagerWEXGraafik::readTegevused(const std::vector<Ref<TBOGraafikuItm>>& items, const QString& itemCondition,
                                           const QString& source, const std::function<TBOGraafikuItm*(fb::Statement&)>& itemRow)
{
    const bool koosItemitega = bool(itemRow);
    const QUuid tyyp = koosItemitega ? IBOTegevus::iid() : items.front()->TegevusteTyyp();
    TBOOPFInfo* info = GetOPFSystem()->GetBOOPFInfo(tyyp);
    if (!info)
        return;
    // The items by ID, sorted: a set's hash of them would cost twice the room.
    std::vector<std::pair<TBOID, TBOGraafikuItm*>> omanikud;
    omanikud.reserve(items.size());
    info->reserve(static_cast<qsizetype>(items.size()));  // about one activity an item
    for (const Ref<TBOGraafikuItm>& item : items)
        omanikud.emplace_back(item->id(), item.get());
    std::sort(omanikud.begin(), omanikud.end());
    // Each row with the key of its item's own order: by start, then by ID; koht is the activity's place in
    // koik. A set's activities are hundreds of thousands: the rows keep no reference of their own, and both
    // grow by blocks (read with the items, their number is not known before): a vector doubling to hold them
    // would for a moment hold them twice over, beside every object of the set.
    struct Rida {
        TBOID graafik;
        TBOID id;
        int algus;
        quint32 koht;
    };
    std::deque<Rida> read;
    std::deque<Ref<IBOBase>> koik;
    QSet<TBOID> nahtud;
    // The activities come with their columns and fill their objects straight from the row, as the items do:
    // a month's activities cost one read, and the objects they refer to one statement a type.
    SetReferences refs;
    auto viide = [&](fb::Statement& st, int col, auto liik) {
        using T = typename decltype(liik)::type;
        if (st.isNull(col))
            return Ref<T>();
        const Ref<IBOBase> bo = GetOPFSystem()->GetBOPointer(T::iid(), static_cast<TBOID>(st.asInt64(col)));
        refs.add(bo.get());
        return Ref<T>(supports<T>(bo.get()));
    };
    // Under the items' condition the activities' analytics links come in the same statement, one row a link
    // (an activity without any has one row of NULLs): the condition is worked out once, not once more for
    // the links. Read by the items' IDs, the links are a read of their own (LoadAnalyytika).
    TBOOPFInfo* analInfo = GetOPFSystem()->GetBOOPFInfo(IBOGrAnalyytika::iid());
    const bool koosLinkidega = (koosItemitega || !itemCondition.isEmpty()) && tyyp == IBOTegevus::iid() && analInfo
                            && CanSetLoad(*analInfo);
    // In the items' own statement the activity's columns follow the item's six and its summary's version.
    const int v0 = koosItemitega ? 7 : 0;
    const int linkVeerg = v0 + 9;  // the link's UID after the activity's columns
    std::vector<int> linkiVeerud;
    if (koosLinkidega) {
        linkiVeerud = setColumns(*analInfo);
        for (int& c : linkiVeerud)
            c += linkVeerg;
    }
    const int linkiVersioon = linkVeerg + static_cast<int>(linkiVeerud.size()) + 1;
    QHash<TBOID, std::vector<Ref<IBOBase>>> lingid;
    QSet<TBOID> nahtudLingid;
    // An item's activities come one after another: the item is looked up once a run, not once a row.
    TBOID viimaneGraafik = -1;  // IDs are positive
    TBOID viimaneTegevus = -1;
    TBOGraafikuItm* omanik = nullptr;
    auto rida = [&](fb::Statement& st) {
        if (koosItemitega) {
            omanik = itemRow(st);
            if (!omanik || st.isNull(v0))
                return;
        }
        const auto id = static_cast<TBOID>(st.asInt64(v0));
        const auto graafik = static_cast<TBOID>(st.asInt64(v0 + 1));
        // The condition's other items are loaded already; a source of several rows an item repeats them.
        if (!koosItemitega && graafik != viimaneGraafik) {
            viimaneGraafik = graafik;
            const auto it = std::lower_bound(omanikud.begin(), omanikud.end(), std::pair<TBOID, TBOGraafikuItm*>(graafik, nullptr));
            omanik = it != omanikud.end() && it->first == graafik ? it->second : nullptr;
        }
        if (!omanik)
            return;
        // In the items' own statement an activity's rows (one a link) come one after another, each item's
        // once: a new activity is one unlike the row's before, where other sources may repeat an activity.
        const bool uus = koosItemitega ? id != viimaneTegevus : !nahtud.contains(id);
        viimaneTegevus = id;
        if (uus) {
            if (!koosItemitega)
                nahtud.insert(id);
            const Ref<TBOBase> obj = info->objectOf(id);
            auto* t = supports<TBOTegevus>(obj.get());
            if (t && obj->state() == boID)
                t->LoadFromRow(id, omanik, viide(st, v0 + 4, std::type_identity<IBOTooLiik>{}).get(),
                               viide(st, v0 + 5, std::type_identity<IBOAllyksus>{}).get(),
                               viide(st, v0 + 6, std::type_identity<IBOOsakond>{}).get(),
                               viide(st, v0 + 7, std::type_identity<IBOProjekt>{}).get(),
                               viide(st, v0 + 8, std::type_identity<IBOTasuliik>{}).get(),
                               st.isNull(v0 + 2) ? 0 : static_cast<int>(st.asInt64(v0 + 2)),
                               st.isNull(v0 + 3) ? 0 : static_cast<quint16>(st.asInt64(v0 + 3)));
            read.push_back({graafik, id, t ? t->GetAlgIntervall() : 0, quint32(koik.size())});
            koik.emplace_back(obj.get());
        }
        if (!koosLinkidega || st.isNull(linkVeerg))
            return;
        const auto linkId = static_cast<TBOID>(st.asInt64(linkVeerg));
        // There a link is a row of its own; read under the items' condition a source may repeat it.
        if (!koosItemitega) {
            if (nahtudLingid.contains(linkId))
                return;
            nahtudLingid.insert(linkId);
        }
        const Ref<TBOBase> link = analInfo->objectOf(linkId);
        FillFromRow(*link, *analInfo, st, linkiVeerud, refs, linkiVersioon);
        lingid[id].emplace_back(link.get());
    };
    const QString veerud = QStringLiteral("T.UID, T.Graafik, T.AlgMin, T.Kestus, T.Tegevus, T.Allyksus, T.Osakond, T.Projekt, T.Tasuliik");
    if (koosItemitega) {
        // The derived table's items once, each with its activities and their links: the set's condition is
        // worked out once for all three.
        QString sql = QStringLiteral("SELECT G.UID, G.Kuupaev, G.Vahetus, G.Tooleping, G.Tegevusi, G.Versioon, ")
                    + RowVersionColumn(QStringLiteral("K")) + u',' + veerud;
        QString from = QStringLiteral(" FROM ") + source + QStringLiteral(" LEFT JOIN TAB_GrItmKokku K ON K.Graafik = G.UID LEFT JOIN ")
                     + info->tableName + QStringLiteral(" T ON T.Graafik = G.UID");
        if (koosLinkidega) {
            sql += QStringLiteral(", A.UID,") + analInfo->columnList(u",", QStringLiteral("A.")) + u','
                 + RowVersionColumn(QStringLiteral("A"));
            from += QStringLiteral(" LEFT JOIN ") + analInfo->tableName + QStringLiteral(" A ON A.Tegevus = T.UID");
        }
        ForEachRow(sql + from, rida);
    } else if (itemCondition.isEmpty()) {
        std::vector<TBOID> ids;
        ids.reserve(items.size());
        for (const Ref<TBOGraafikuItm>& item : items)
            ids.push_back(item->id());
        ForEachRowOfIDs(veerud, info->tableName + QStringLiteral(" T"), QStringLiteral("Graafik"), ids, rida);
    } else if (koosLinkidega) {
        // Items whose IDs lie close (drawn one after another) have their activities in one range of the
        // index, read for less than the condition's join to each item; the rows of other items are dropped.
        std::vector<TBOID> ids;
        ids.reserve(items.size());
        for (const Ref<TBOGraafikuItm>& item : items)
            ids.push_back(item->id());
        TBOID low = 0, high = 0;
        const bool tihe = idset::dense(ids, low, high);
        const QString tegevused = tihe
                                    ? info->tableName + QStringLiteral(" T")
                                    : itemCondition + QStringLiteral(" G JOIN ") + info->tableName + QStringLiteral(" T ON T.Graafik = G.UID");
        QString sql = QStringLiteral("SELECT ") + veerud + QStringLiteral(", A.UID,") + analInfo->columnList(u",", QStringLiteral("A.")) + u','
                    + RowVersionColumn(QStringLiteral("A")) + QStringLiteral(" FROM ") + tegevused + QStringLiteral(" LEFT JOIN ")
                    + analInfo->tableName + QStringLiteral(" A ON A.Tegevus = T.UID");
        if (tihe)
            sql += QStringLiteral(" WHERE T.Graafik BETWEEN %1 AND %2").arg(low).arg(high);
        ForEachRow(sql, rida);
    } else {
        ForEachRow(QStringLiteral("SELECT ") + veerud + QStringLiteral(" FROM ") + itemCondition + QStringLiteral(" G JOIN ")
                       + info->tableName + QStringLiteral(" T ON T.Graafik = G.UID"),
                   rida);
    }
    FetchReferences(refs);
    if (koosLinkidega) {
        for (const Ref<IBOBase>& bo : koik)
            if (auto* t = supports<TBOTegevus>(bo.get()); t && t->AnalyytikaLugemata())
                t->SetLoetudAnalyytika(lingid.value(t->id()));
    } else if (tyyp == IBOTegevus::iid()) {
        LoadAnalyytika(koik);
    }
    std::sort(read.begin(), read.end(), [](const Rida& a, const Rida& b) {
        return std::tie(a.graafik, a.algus, a.id) < std::tie(b.graafik, b.algus, b.id);
    });
    // Each item's rows are a run of the sorted rows.
    struct ItemiJargi {
        bool operator()(const Rida& r, TBOID id) const { return r.graafik < id; }
        bool operator()(TBOID id, const Rida& r) const { return id < r.graafik; }
    };
    std::vector<Ref<IBOBase>> tood;
    for (const Ref<TBOGraafikuItm>& item : items) {
        const auto [algus, lopp] = std::equal_range(read.begin(), read.end(), item->id(), ItemiJargi{});
        tood.clear();
        for (auto r = algus; r != lopp; ++r)
            tood.push_back(koik[r->koht]);
        item->SetLoetudTegevused(tood);
    }
}

void TFBBOManagerWEXGraafik::LoadAnalyytika(const std::deque<Ref<IBOBase>>& tegevused)
{
    std::vector<TBOID> ids;
    for (const Ref<IBOBase>& bo : tegevused)
        if (auto* t = supports<TBOTegevus>(bo.get()); t && t->AnalyytikaLugemata())
            ids.push_back(t->id());
    TBOOPFInfo* info = GetOPFSystem()->GetBOOPFInfo(IBOGrAnalyytika::iid());
    if (ids.empty() || !info || !CanSetLoad(*info))
        return;
    const QSet<TBOID> lugemata(ids.begin(), ids.end());
    QHash<TBOID, std::vector<Ref<IBOBase>>> lingid;
    // The links fill their objects from the rows; the codes they name come after, one statement.
    const std::vector<int> columns = setColumns(*info);
    const int tegevusVeerg = static_cast<int>(columns.size()) + 1;
    const int versioon = tegevusVeerg + 1;
    SetReferences refs;
    QSet<TBOID> nahtud;
    ForEachRowOfIDs(QStringLiteral("A.UID,") + info->columnList(u",", QStringLiteral("A.")) + QStringLiteral(",A.Tegevus,")
                        + RowVersionColumn(QStringLiteral("A")),
                    info->tableName + QStringLiteral(" A"), QStringLiteral("Tegevus"), ids, [&](fb::Statement& st) {
                        const auto tegevus = static_cast<TBOID>(st.asInt64(tegevusVeerg));
                        const auto id = static_cast<TBOID>(st.asInt64(0));
                        if (!lugemata.contains(tegevus) || nahtud.contains(id))
                            return;
                        nahtud.insert(id);
                        const Ref<TBOBase> link = info->objectOf(id);
                        FillFromRow(*link, *info, st, columns, refs, versioon);
                        lingid[tegevus].emplace_back(link.get());
                    });
    FetchReferences(refs);
    for (const Ref<IBOBase>& bo : tegevused)
        if (auto* t = supports<TBOTegevus>(bo.get()); t && t->AnalyytikaLugemata())
            t->SetLoetudAnalyytika(lingid.value(t->id()));
}

void TFBBOManagerWEXGraafik::SaveTBOTyypPaev(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* paev = supports<IBOTyypPaev>(bo);
    if (!paev)
        throw EBOMngrError(QStringLiteral("Objekt ei ole tüüppäev! (%1)").arg(obj.BOClass().name));
    // Held until the IDs are handed out: the day's own SetID drops its lists.
    const Ref<ITegevusteList> tegevused = paev->GetTegevused();
    const Ref<ITyyppaevaLisatasud> lisatasud = paev->GetLisatasud();
    TBOID paevId = 0;
    Written written;
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        paevId = SaveBORow(action, obj, info);
        TBOOPFInfo* tegevusInfo = GetOPFSystem()->GetBOOPFInfo(IBOTyypPaevaTegevus::iid());
        TBOOPFInfo* analInfo = GetOPFSystem()->GetBOOPFInfo(IBOTyypPTooAnalyytika::iid());
        TBOOPFInfo* lisatasuInfo = GetOPFSystem()->GetBOOPFInfo(IBOTyyppaevaLisatasu::iid());
        if (!tegevusInfo || !analInfo || !lisatasuInfo)
            throw EActionError(QStringLiteral("Puudub BOOPFInfo tüüppäeva objektidele!"));
        DeleteRemoved(action, tegevusInfo->tableName, tegevused->GetKustutatudTegevused());
        DeleteRemoved(action, lisatasuInfo->tableName, lisatasud->GetDeletedItems());
        for (int i = 0; i < tegevused->GetCount(); ++i) {
            auto* tegevus = supports<IBOTyypPaevaTegevus>(tegevused->GetItem(i).get());
            if (!tegevus)
                throw EActionError(QStringLiteral("Tüüppäeva nimekirjas on võõras tegevus!"));
            const TBOID id = SaveDetailRow(action, tegevus, *tegevusInfo, QStringLiteral("Owner"), paevId, written);
            SaveAnalyytikaLingid(action, tegevus->GetAnalyytika(), analInfo->tableName, QStringLiteral("TyypPToo"),
                                 QStringLiteral("AnalKood"), id);
        }
        for (int i = 0; i < lisatasud->GetCount(); ++i)
            SaveDetailRow(action, lisatasud->GetItem(i), *lisatasuInfo, QStringLiteral("TyypPaev"), paevId, written);
    });
    for (const auto& [saved, id] : written)
        saved->SetID(id);
    obj.SetID(paevId);
}

void TFBBOManagerWEXGraafik::SaveTBOTyypgraafik(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* graafik = supports<TBOTyypgraafik>(&obj);
    if (!graafik)
        throw EBOMngrError(QStringLiteral("Objekt ei ole reziim! (%1)").arg(obj.BOClass().name));
    // Held until the IDs are handed out.
    const Ref<ITyypgraafikuPaevad> paevad = graafik->GetTyypPaevad();
    const int variante = graafik->GetSoltubPaevatyybist() ? TyypPaevaVariante : 1;
    TBOID graafikId = 0;
    Written written;
    std::vector<Ref<ITegevusteList>> hoitud;
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        graafikId = SaveBORow(action, obj, info);
        TBOOPFInfo* paevInfo = GetOPFSystem()->GetBOOPFInfo(IBOTyypgraafikuPaev::iid());
        TBOOPFInfo* tooInfo = GetOPFSystem()->GetBOOPFInfo(IBOTyypGPaevaToo::iid());
        if (!paevInfo || !tooInfo)
            throw EActionError(QStringLiteral("Puudub BOOPFInfo reziimi objektidele!"));
        // A removed day takes its activities with it (cascade).
        DeleteRemoved(action, paevInfo->tableName, paevad->GetKustutatudPaevad());
        // A day number is unique in its regime at every row written: the regime's stored days step aside (negative)
        // before the days are written with their new numbers. A day that another workstation added keeps its number.
        std::vector<TBOID> paevaIdd;
        for (int i = 0; i < paevad->GetCount(); ++i)
            if (const TBOID id = paevad->GetItem(i)->GetID())
                paevaIdd.push_back(id);
        if (!paevaIdd.empty()) {
            const int hulk = FillIDSet(action, paevaIdd);
            fb::Statement& korvale = action.statement(QStringLiteral("UPDATE ") + paevInfo->tableName
                                                      + QStringLiteral(" SET Paev = -Paev WHERE Graafik = :Graafik AND Paev > 0 AND UID IN ")
                                                      + idset::rows(hulk));
            korvale.setInt(QStringLiteral("Graafik"), graafikId);
            korvale.execute();
        }
        fb::Statement* kasutamata = nullptr;
        for (int i = 0; i < paevad->GetCount(); ++i) {
            auto* paev = supports<TBOTyypgraafikuPaev>(paevad->GetItem(i).get());
            if (!paev)
                throw EActionError(QStringLiteral("Reziimi nimekirjas on võõras päev!"));
            const bool salvestatud = paev->GetID() != 0;
            TBOID paevId = 0;
            try {
                paevId = SaveDetailRow(action, paev, *paevInfo, QStringLiteral("Graafik"), graafikId, written);
            } catch (const fb::Error& e) {
                // Only a day another workstation wrote into the regime meanwhile can hold the number.
                if (e.message().contains(QStringLiteral("UQ_TGP_PAEV"), Qt::CaseInsensitive))
                    throw EActionError(QStringLiteral("Reziimis on juba päev numbriga %1: reziimi on vahepeal muudetud, "
                                                      "palun loe see uuesti!").arg(paev->GetPaevaNr()));
                throw;
            }
            for (int v = 0; v < TyypPaevaVariante; ++v) {
                const Ref<TTyypPaevaPaev> variant = paev->variant(v);
                // Variants the regime does not use keep no activities: their stored rows go by the variant's
                // code, without reading them (a list made before still holds its objects, now unstored).
                if (v >= variante || !variant->GetVahetus()) {
                    if (!salvestatud)
                        continue;
                    if (!kasutamata)
                        kasutamata = &action.statement(QStringLiteral("DELETE FROM ") + tooInfo->tableName
                                                       + QStringLiteral(" WHERE GrPaev=:GrPaev AND VahPaev=:VahPaev"));
                    kasutamata->setInt(QStringLiteral("GrPaev"), paevId);
                    kasutamata->setString(QStringLiteral("VahPaev"), QString(QLatin1Char(VariandiKood(v))));
                    kasutamata->execute();
                    continue;
                }
                const Ref<ITegevusteList> tood = variant->GetTegevused();
                hoitud.push_back(tood);
                DeleteRemoved(action, tooInfo->tableName, tood->GetKustutatudTegevused());
                for (int k = 0; k < tood->GetCount(); ++k)
                    SaveDetailRow(action, tood->GetItem(k), *tooInfo, QStringLiteral("GraafikuPaev"), paevId, written);
            }
        }
    });
    for (const auto& [saved, id] : written)
        saved->SetID(id);
    obj.SetID(graafikId);
}

void TFBBOManagerWEXGraafik::SaveTBOGraafikuKoostamine(IBOBase* bo, TBOOPFInfo&)
{
    auto* koostamine = supports<IBOGraafikuKoostamine>(bo);
    if (!koostamine)
        throw EBOMngrError(QStringLiteral("Objekt ei ole töögraafiku koostamine!"));
    TBOOPFInfo* itemInfo = GetOPFSystem()->GetBOOPFInfo(IBOGraafikuItm::iid());
    if (!itemInfo)
        throw EBOMngrError(QStringLiteral("Puudub BOOPFInfo GraafikuItm objektile!"));
    const Ref<IBOList> toolised = koostamine->GetToolised();
    const int paevi = koostamine->GetKuuPaevadeArv();
    // With no contracts the days still report their share.
    const int lepinguid = std::max(toolised->GetCount(), 1);
    const qint64 kokku = qint64(lepinguid) * paevi;
    // Two compositions for one worker at a time would both pass the overlap check that ran before: the guard
    // rows of the workers are taken first, and the check runs again once they are held.
    LukustaToolised(toolised.get());
    if (auto* taielik = supports<TBOGraafikuKoostamine>(bo))
        taielik->validateToolisteKattuvus();
    IProgressor* progressor = koostamine->GetProgressor();
    if (progressor)
        progressor->Setup(paevi);
    RunStoppable([&](MapperAction& action, const std::function<void()>& peata) {
        auto signal = [&](IBOTooleping* leping, IBOGraafikuKoostamisePaev* paev, int protsent) {
            bool stop = false;
            koostamine->SignalItemSaved(leping, paev, protsent, stop);
            if (stop || (progressor && progressor->GetIsCancelled()))
                peata();
        };
        fb::Statement& rida = action.statement(QStringLiteral(
            "INSERT INTO TAB_Graafik(UID,Kuupaev,Vahetus,Tooleping,Mustand) VALUES(:UID,:Kuupaev,:Vahetus,:Tooleping,:Mustand)"));
        fb::Statement& too = action.statement(QStringLiteral(
            "INSERT INTO TAB_GrPaevaTood(UID,Graafik,Tegevus,AlgMin,Kestus,Tasuliik) "
            "VALUES(GEN_ID(GEN_TAB_GrPaevaTood,1),:Graafik,:Tegevus,:AlgMin,:Kestus,:Tasuliik)"));
        for (int n = 1; n <= paevi; ++n) {
            const qint64 alus = qint64(n) * lepinguid * 100;
            const Ref<IBOGraafikuKoostamisePaev> paev = koostamine->GetPaev(n);
            const Ref<IBOVahetus> vahetus = paev ? paev->GetVahetus() : Ref<IBOVahetus>();
            if (!vahetus) {
                signal(nullptr, paev.get(), int(alus / kokku));
            } else {
                const TDateTime kuupaev = paev->GetKuupaev();
                const Ref<IBOTyypgraafikuPaev> mustand = paev->GetTyypPaev();
                // Working activities first, then those that lower the work time.
                std::vector<Ref<IBOTegevuseKestus>> tood;
                const Ref<ITegevusteList> list = paev->GetTegevused();
                for (bool vahendab : {false, true})
                    for (int k = 0; k < list->GetCount(); ++k)
                        if (VahendabTootunde(list->GetTegevus(k)) == vahendab)
                            tood.push_back(list->GetTegevus(k));
                for (int k = toolised->GetCount() - 1; k >= 0; --k) {
                    const Ref<IBOTooleping> leping = toolised->itemAs<IBOTooleping>(k);
                    if (leping->GetAlates() > kuupaev || (!isEmptyDate(leping->GetKuni()) && leping->GetKuni() < kuupaev))
                        continue;
                    const TBOID uid = CreateNewBOID(*itemInfo, action.tr());
                    rida.setInt(QStringLiteral("UID"), uid);
                    rida.setDateTime(QStringLiteral("Kuupaev"), kuupaev);
                    rida.setInt(QStringLiteral("Vahetus"), vahetus->GetID());
                    rida.setInt(QStringLiteral("Tooleping"), leping->GetID());
                    codec::bindRef(rida, QStringLiteral("Mustand"), mustand.get());
                    rida.execute();
                    for (const Ref<IBOTegevuseKestus>& t : tood) {
                        too.setInt(QStringLiteral("Graafik"), uid);
                        too.setInt(QStringLiteral("Tegevus"), TooliigiID(t));
                        too.setInt(QStringLiteral("AlgMin"), t->GetAlgIntervall());
                        too.setInt(QStringLiteral("Kestus"), t->GetKestus());
                        codec::bindRef(too, QStringLiteral("Tasuliik"), t->GetTasuliik().get());
                        too.execute();
                    }
                    signal(leping, paev.get(), int((alus - qint64(k) * 100) / kokku));
                }
            }
            if (progressor)
                progressor->StepIt();
        }
    });
}

void TFBBOManagerWEXGraafik::LukustaToolised(IBOList* lepingud)
{
    std::vector<TBOID> toolised;
    for (int i = 0; i < lepingud->GetCount(); ++i)
        if (const Ref<IBOTooleping> leping = lepingud->itemAs<IBOTooleping>(i))
            if (const Ref<IBOTooline> tooline = leping->GetTooline())
                toolised.push_back(tooline->GetID());
    LukustaToolised(std::move(toolised));
}

void TFBBOManagerWEXGraafik::LukustaToolised(std::vector<TBOID> toolised)
{
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        // Written by a transaction that committed after this one began, or waited for until it did: this
        // transaction cannot see that writer's items.
        VotaToolisteLukud(action, std::move(toolised), [](TBOID) {
            throw EGraafikuSamaaegne(QStringLiteral("Töötaja graafikut salvestab samal ajal teine tööjaam, palun proovi uuesti!"));
        });
    });
}

void TFBBOManagerWEXGraafik::RunStoppable(const std::function<void(MapperAction&, const std::function<void()>&)>& body)
{
    bool peatatud = false;
    const QString teade = QStringLiteral("Töögraafiku koostamine katkestati!");
    try {
        RunAction(ActionEnd::Write, [&](MapperAction& action) {
            body(action, [&] {
                peatatud = true;
                throw EActionError(teade);
            });
        });
    } catch (const EAppError&) {
        if (!peatatud)
            throw;
    }
    // Outside the action: the caller's transaction (when it shares one) must roll back too.
    if (peatatud)
        throw EGraafikuKoostamineKatkestatud(teade);
}

void TFBBOManagerWEXGraafik::SaveTBOGraafikuJatkamine(IBOBase* bo, TBOOPFInfo&)
{
    auto* jatkamine = supports<IBOGraafikuJatkamine>(bo);
    if (!jatkamine)
        throw EBOMngrError(QStringLiteral("Objekt ei ole tüüpgraafiku jätkamine!"));
    IProgressor* progressor = jatkamine->GetProgressor();
    auto filtrid = [&](fb::Statement& st) {
        st.setDateTime(QStringLiteral("Alates"), jatkamine->GetAlates());
        st.setDateTime(QStringLiteral("Kuni"), jatkamine->GetKuni());
        codec::bindRef(st, QStringLiteral("Allyksus"), jatkamine->GetAllyksus().get());
        codec::bindRef(st, QStringLiteral("Osakond"), jatkamine->GetOsakond().get());
        codec::bindRef(st, QStringLiteral("Amet"), jatkamine->GetAmet().get());
        codec::bindRef(st, QStringLiteral("Team"), jatkamine->GetTeam().get());
    };
    const TPyhadeLyhendused lyhendused = jatkamine->GetPyhadeLyhendused();
    // The workers of the contracts the continuation may write, guarded as a composition guards its own.
    std::vector<TBOID> toolised;
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        fb::Statement& st = action.statement(QStringLiteral(
            "SELECT DISTINCT l.Tooline FROM ListToolepingud(:Alates, :Kuni, :Allyksus, :Osakond, :Amet, :Team, NULL) p "
            "JOIN TAB_Tooleping l ON l.UID = p.ToolepID"));
        filtrid(st);
        st.open();
        while (st.fetch())
            toolised.push_back(static_cast<TBOID>(st.asInt64(0)));
        st.close();
    });
    LukustaToolised(std::move(toolised));
    RunStoppable([&](MapperAction& action, const std::function<void()>& peata) {
        if (progressor)
            progressor->SetInfoMsg(QStringLiteral("Töölepingute loendamine..."));
        fb::Statement& loend = action.statement(
            QStringLiteral("SELECT COUNT(ToolepID) FROM ListToolepingud(:Alates, :Kuni, :Allyksus, :Osakond, :Amet, :Team, NULL)"));
        filtrid(loend);
        loend.open();
        const int kokku = loend.fetch() ? loend.asInt(0) : 0;
        loend.close();
        if (progressor) {
            progressor->Setup(kokku);
            progressor->SetInfoMsg(QStringLiteral("Graafikute genereerimine (%1)").arg(kokku));
            if (progressor->GetIsCancelled())
                peata();
        }
        fb::Statement& lisa = action.statement(QStringLiteral("EXECUTE PROCEDURE LisaGraafikusseTegevus(:Lep,:Too,:Kuup,0,:Kestus,5)"));
        fb::Statement& jatka = action.statement(QStringLiteral(
            "SELECT Tooleping, TehtiGr FROM JatkaTyypgraafikuid(:Reziim, :Allyksus, :Osakond, :Amet, :Team, NULL, :Alates, :Kuni, :ExGrAct)"));
        codec::bindRef(jatka, QStringLiteral("Reziim"), jatkamine->GetReziim().get());
        filtrid(jatka);
        jatka.setInt(QStringLiteral("ExGrAct"), GrOverwriteModeCode(jatkamine->GetOverwriteMode()));
        jatka.open();
        while (jatka.fetch()) {
            Ref<IBOTooleping> leping;
            if (jatka.asInt(1) != 0) {
                leping = supports<IBOTooleping>(GetOPFSystem()->GetBO(IBOTooleping::iid(), static_cast<TBOID>(jatka.asInt64(0))));
                for (const TPyhadeLyhendus& l : lyhendused) {
                    lisa.setInt(QStringLiteral("Lep"), leping->GetID());
                    lisa.setInt(QStringLiteral("Too"), l.Liik);
                    lisa.setDateTime(QStringLiteral("Kuup"), l.Kuupaev);
                    lisa.setInt(QStringLiteral("Kestus"), l.Minuteid);
                    lisa.execute();
                }
                jatkamine->LisaTooline(leping);
            }
            if (progressor) {
                const Ref<IBOTooline> tooline = leping ? leping->GetTooline() : Ref<IBOTooline>();
                progressor->SetInfoMsg(tooline ? tooline->GetTaisNimi() : QString());
                progressor->StepIt();
                if (progressor->GetIsCancelled())
                    peata();
            }
        }
        jatka.close();
    });
}

void TFBBOManagerWEXGraafik::LoadListTBOTyypgraafikugaLeping(IPersistentBOList* list, TBOOPFInfo&)
{
    auto* lahe = supports<ITyypgraafikugaLepinguteList>(list);
    if (!lahe)
        throw EBOMngrError(QStringLiteral("Nimekiri ei anna reziimi ja kuupäeva!"));
    const Ref<IBOTyypgraafik> reziim = lahe->GetReziim();
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        fb::Statement& st = action.statement(
            QStringLiteral("SELECT Leping, Graafik, LastDay, LastDate FROM GetTyypgraafikugaLepingud(:Reziim, :Kuupaev)"));
        codec::bindRef(st, QStringLiteral("Reziim"), reziim.get());
        st.setDateTime(QStringLiteral("Kuupaev"), lahe->GetKuupaev());
        st.open();
        while (st.fetch()) {
            const Ref<TBOTyypgraafikugaLeping> rida = newBO<TBOTyypgraafikugaLeping>();
            rida->SetTooleping(supports<IBOTooleping>(GetOPFSystem()->GetBO(IBOTooleping::iid(), static_cast<TBOID>(st.asInt64(0)))));
            rida->SetTyypGraafik(supports<IBOTyypgraafik>(GetOPFSystem()->GetBO(IBOTyypgraafik::iid(), static_cast<TBOID>(st.asInt64(1)))));
            rida->SetGrPaevaNr(st.asInt(2));
            rida->SetGrKuupaev(st.asDateTime(3));
            list->Add(rida.get());
        }
        st.close();
    });
}

void TFBBOManagerWEXGraafik::SaveTBOTsooniTegevus(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* tegevus = supports<IBOTsooniTegevus>(bo);
    if (!tegevus)
        throw EBOMngrError(QStringLiteral("Objekt ei ole töötsooni tegevus! (%1)").arg(obj.BOClass().name));
    // Held until the ID is handed out.
    const Ref<IAnalyytikaList> analyytika = tegevus->GetAnalyytika();
    TBOID id = 0;
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        id = SaveBORow(action, obj, info);
        TBOOPFInfo* analInfo = GetOPFSystem()->GetBOOPFInfo(IBOTsooniTegevusAnalListItm::iid());
        if (!analInfo)
            throw EActionError(QStringLiteral("Puudub BOOPFInfo tsooni tegevuse analüütikale!"));
        SaveAnalyytikaLingid(action, analyytika, analInfo->tableName, QStringLiteral("Tegevus"),
                             QStringLiteral("AnalKood"), id);
    });
    obj.SetID(id);
}
