// Set loads of the Firebird mapper: many objects of one type filled from one statement that joins their IDs
// as a set instead of one SELECT each, and the objects their rows refer to fetched one statement a type.

#include "opf/OPFBaseFBMngr.h"

#include "opf/IDSet.h"
#include "opf/PropCodec.h"
#include "opf/fb/FbDatabase.h"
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

int TOPFBaseFBBOManager::FillIDSet(MapperAction& action, std::vector<TBOID> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const QByteArray text = idset::text(ids);
    // An action of its own has its transaction to itself; in a shared one each set takes a number of its own,
    // and a set the transaction holds already is joined again (a reload asks the unit's contracts twice).
    const bool joined = action.joined();
    if (const int held = joined ? action.tr().heldIDSet(text) : 0)
        return held;
    const int set = joined ? database().nextSharedNumber() : 1;
    TraceStatement(QStringLiteral("EXECUTE PROCEDURE TeeIDHulk(:Hulk, :IDs)"));
    idset::fill(action.tr(), set, text);
    if (joined)
        action.tr().keepIDSet(text, set);
    return set;
}

QString TOPFBaseFBBOManager::IDSet(const std::vector<TBOID>& ids)
{
    if (!database().sharedTransaction())
        throw EBOError(QStringLiteral("Objektide hulk on võimalik ainult ühise transaktsiooni sees!"));
    int set = 0;
    RunAction(ActionEnd::Read, [&](MapperAction& action) { set = FillIDSet(action, ids); });
    return idset::rows(set);
}

std::vector<std::vector<QVariant>> TOPFBaseFBBOManager::SetRows(const QString& sql, const std::vector<QVariant>& parameters)
{
    if (!database().sharedTransaction())
        throw EBOError(QStringLiteral("Objektide hulka on võimalik lugeda ainult ühise transaktsiooni sees!"));
    std::vector<std::vector<QVariant>> rows;
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        TraceStatement(sql);
        fb::Statement& st = action.statement(sql);
        for (size_t i = 0; i < parameters.size(); ++i)
            st.setValue(int(i), parameters[i]);
        st.open();
        while (st.fetch()) {
            std::vector<QVariant>& row = rows.emplace_back(size_t(st.columnCount()));
            for (int i = 0; i < st.columnCount(); ++i)
                row[size_t(i)] = st.value(i);
        }
        st.close();
    });
    return rows;
}

TRunningTransactions TOPFBaseFBBOManager::RunningTransactions()
{
    fb::Database::Running running = database().runningTransactions();
    return {running.oldestActive, running.last, std::move(running.active)};
}

fb::Statement& TOPFBaseFBBOManager::openRowsOfIDs(MapperAction& action, const QString& columns, const QString& table,
                                                  const QString& column, const std::vector<TBOID>& ids)
{
    std::vector<TBOID> unique = ids;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    // The IDs are the statement's parameter, joined as the rows of a procedure: one statement, nothing
    // written.
    const QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + idset::rowsOf(QStringLiteral("IDs"))
                      + QStringLiteral(" S JOIN ") + table + QStringLiteral(" ON ") + table.section(u' ', -1) + u'.' + column
                      + QStringLiteral(" = S.SetID");
    fb::Statement& st = action.statement(sql);
    st.setBlob(QStringLiteral("IDs"), idset::text(unique));
    TraceStatement(sql);
    st.open();
    return st;
}

fb::Statement& TOPFBaseFBBOManager::openRows(MapperAction& action, const QString& sql)
{
    fb::Statement& st = action.statement(sql);
    TraceStatement(sql);
    st.open();
    return st;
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
    ForEachRowOfIDs(info.tableName + QStringLiteral(".UID,") + info.columnList(u",") + u',' + RowVersionColumn(info.tableName),
                    info.tableName, QStringLiteral("UID"), ids, [&](fb::Statement& st) {
                        if (TBOBase* obj = pending.value(static_cast<TBOID>(st.asInt64(0))))
                            FillFromRow(*obj, info, st, columns, refs, version);
                    });
    // An ID without a row stays a reference: its own load reports the missing row when it is read.
    if (references)
        FetchReferences(refs);
}
