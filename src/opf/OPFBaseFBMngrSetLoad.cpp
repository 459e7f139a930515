// Set loads of the Firebird mapper: many objects of one type filled from one statement (or a few "UID IN"
// batches) instead of one SELECT each, and the objects their rows refer to fetched one batch a type.

#include "opf/OPFBaseFBMngr.h"

#include "opf/PropCodec.h"
#include "opf/fb/FbStatement.h"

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
                                      SetReferences& refs)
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

void TOPFBaseFBBOManager::ForEachRowOfIDs(const QString& head, const std::vector<TBOID>& ids,
                                          const std::function<void(fb::Statement&)>& row)
{
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        for (size_t from = 0; from < ids.size(); from += SetBatch) {
            QString sql = head;
            const size_t to = std::min(ids.size(), from + SetBatch);
            for (size_t i = from; i < to; ++i) {
                if (i > from)
                    sql += u',';
                sql += QString::number(ids[i]);
            }
            sql += u')';
            TraceStatement(sql);
            fb::Statement& st = action.statement(sql);
            st.open();
            while (st.fetch())
                row(st);
            st.close();
        }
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
    SetReferences refs;
    ForEachRowOfIDs(QStringLiteral("SELECT UID,") + info.columnList(u",") + QStringLiteral(" FROM ") + info.tableName
                        + QStringLiteral(" WHERE UID IN ("),
                    ids, [&](fb::Statement& st) {
                        if (TBOBase* obj = pending.value(static_cast<TBOID>(st.asInt64(0))))
                            FillFromRow(*obj, info, st, columns, refs);
                    });
    // An ID without a row stays a reference: its own load reports the missing row when it is read.
    if (references)
        FetchReferences(refs);
}
