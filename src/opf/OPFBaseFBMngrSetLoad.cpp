// Set loads of the Firebird mapper: many objects of one type filled from one statement (or a few "UID IN"
// batches) instead of one SELECT each, and the objects their rows refer to fetched one batch a type.

#include "opf/OPFBaseFBMngr.h"

#include "opf/PropCodec.h"
#include "opf/fb/FbStatement.h"

#include <QSet>

#include <tuple>

#include <algorithm>

void SetReferences::add(IBOBase* bo)
{
    if (bo && bo->GetState() == boID && bo->GetID() != 0 && !seen.contains(bo)) {
        seen.insert(bo);
        objects.emplace_back(bo);
    }
}

std::vector<int> TOPFBaseFBBOManager::setColumns(const TBOOPFInfo& info)
{
    std::vector<int> columns(info.mapped.size());
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = static_cast<int>(i) + 1;
    return columns;
}

bool TOPFBaseFBBOManager::CanSetLoad(const TBOOPFInfo& info) const
{
    if (!info.boClass || FindAction(QStringLiteral("Load") + info.boClass->name))
        return false;
    return std::all_of(info.mapped.begin(), info.mapped.end(), [](const MappedColumn& m) { return m.info != nullptr; });
}

void TOPFBaseFBBOManager::FillFromRow(TBOBase& obj, TBOOPFInfo& info, fb::Statement& st, const std::vector<int>& columns,
                                      SetReferences& refs, int versionColumn)
{
    const TBOID id = obj.id();
    switch (obj.state()) {
    case boID:
        // Filled as by a load, so the object does not read its row again on first use.
        obj.SetIDState(id, boLoading);
        try {
            PopulateBO(obj, info, st, columns, &refs);
        } catch (...) {
            obj.SetID(id);
            throw;
        }
        if (versionColumn >= 0)
            obj.setRowVersion(st.asInt64(versionColumn));
        obj.SetIDState(id, boData);
        break;
    case boNew:
        PopulateBO(obj, info, st, columns, &refs);
        break;
    default:
        // boData is current already; boChanged keeps its unsaved edits; boLoading is being filled.
        break;
    }
}

void TOPFBaseFBBOManager::FetchReferences(SetReferences& refs)
{
    if (refs.objects.empty())
        return;
    try {
        GetOPFSystem()->PrefetchBOs(refs.objects, false);
    } catch (const std::exception&) {
        // The set itself is loaded; a reference that could not be filled stays a reference, and its own
        // load raises the same error when it is read, as it did before set loads.
    }
}

QStringList TOPFBaseFBBOManager::IDConditions(const QString& column, std::vector<TBOID> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Runs of consecutive IDs (keys drawn one after another) as ranges, the engine reads them off the index
    // for next to nothing; the rest as IN lists, whose every member costs the engine time of its own.
    constexpr size_t MinRun = 4;
    QStringList conditions;
    QStringList ranges;
    QString members;
    int terms = 0;
    auto flush = [&] {
        QStringList parts = ranges;
        if (!members.isEmpty())
            parts << column + QStringLiteral(" IN (") + members + u')';
        if (!parts.isEmpty())
            conditions << parts.join(QStringLiteral(" OR "));
        ranges.clear();
        members.clear();
        terms = 0;
    };
    for (size_t i = 0; i < ids.size();) {
        size_t j = i + 1;
        while (j < ids.size() && ids[j] == ids[j - 1] + 1)
            ++j;
        if (j - i >= MinRun) {
            if (terms == SetBatch)
                flush();
            ranges << QStringLiteral("%1 BETWEEN %2 AND %3").arg(column).arg(ids[i]).arg(ids[j - 1]);
            ++terms;
        } else {
            for (size_t k = i; k < j; ++k) {
                if (terms == SetBatch)
                    flush();
                if (!members.isEmpty())
                    members += u',';
                members += QString::number(ids[k]);
                ++terms;
            }
        }
        i = j;
    }
    flush();
    return conditions;
}

namespace {

// Runs of consecutive IDs above which a dense set is read as one range.
constexpr int DenseRuns = 64;

// The lowest and highest ID and the number of runs of consecutive IDs.
std::tuple<qint64, qint64, int> idSpan(std::vector<TBOID> ids)
{
    if (ids.empty())
        return {0, 0, 0};
    std::sort(ids.begin(), ids.end());
    int runs = 1;
    for (size_t i = 1; i < ids.size(); ++i)
        if (ids[i] != ids[i - 1] && ids[i] != ids[i - 1] + 1)
            ++runs;
    return {ids.front(), ids.back(), runs};
}

}  // namespace

void TOPFBaseFBBOManager::ForEachRowOfIDs(const QString& head, const QString& column, const std::vector<TBOID>& ids,
                                          const std::function<void(fb::Statement&)>& row)
{
    // Many scattered runs make the engine test every term of the condition on every row it reads: a dense
    // set (a month of items, their activities) is read as one range and the rows of other IDs are dropped,
    // which needs the column among the statement's columns.
    const auto [low, high, runs] = idSpan(ids);
    const bool dense = runs > DenseRuns && high - low < 4 * static_cast<qint64>(ids.size());
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        auto read = [&](const QString& condition, const QSet<TBOID>* wanted) {
            const QString sql = head + condition;
            fb::Statement& st = action.statement(sql);
            const int key = wanted ? st.columnIndex(column) : -1;
            if (wanted && key < 0)
                return false;
            TraceStatement(sql);
            st.open();
            while (st.fetch())
                if (!wanted || wanted->contains(static_cast<TBOID>(st.asInt64(key))))
                    row(st);
            st.close();
            return true;
        };
        if (dense) {
            const QSet<TBOID> wanted(ids.begin(), ids.end());
            if (read(QStringLiteral("%1 BETWEEN %2 AND %3").arg(column).arg(low).arg(high), &wanted))
                return;
            qWarning("ForEachRowOfIDs: %s is not among the columns of \"%s\"; read by exact IDs", qPrintable(column),
                     qPrintable(head));
        }
        for (const QString& condition : IDConditions(column, ids))
            read(condition, nullptr);
    });
}

void TOPFBaseFBBOManager::LoadBOSet(const std::vector<Ref<IBOBase>>& objects, TBOOPFInfo& info, bool references)
{
    if (!CanSetLoad(info))
        return;
    // One object an ID; only references need their rows.
    QHash<TBOID, TBOBase*> pending;
    std::vector<TBOID> ids;
    for (const Ref<IBOBase>& bo : objects) {
        auto* p = supports<IBOPersistent>(bo.get());
        TBOBase* obj = p ? p->BOObject() : nullptr;
        if (!obj || obj->state() != boID || obj->id() == 0 || pending.contains(obj->id()))
            continue;
        pending.insert(obj->id(), obj);
        ids.push_back(obj->id());
    }
    if (ids.empty())
        return;

    const std::vector<int> columns = setColumns(info);
    const int version = static_cast<int>(columns.size()) + 1;
    SetReferences refs;
    ForEachRowOfIDs(QStringLiteral("SELECT UID,") + info.columnList(u",") + u',' + RowVersionColumn() + QStringLiteral(" FROM ")
                        + info.tableName + QStringLiteral(" WHERE "),
                    QStringLiteral("UID"), ids, [&](fb::Statement& st) {
                        if (TBOBase* obj = pending.value(static_cast<TBOID>(st.asInt64(0))))
                            FillFromRow(*obj, info, st, columns, refs, version);
                    });
    // An ID without a row stays a reference: its own load reports the missing row when it is read.
    if (references)
        FetchReferences(refs);
}
