/*
 * Loads and saves analytics groups with their code links. A list load first runs the generic load,
 * then may fetch the links of its groups in one joined statement and hand each group its share, so
 * that opening a group needs no query of its own. A save writes the group row first, because the
 * links need its ID, and gives the object that ID after the transaction.
 */
#include "store/FBBOManagerWEXRegister.h"

#include "domain/BOAnalyytika.h"
#include "opf/fb/FbStatement.h"

void TFBBOManagerWEXRegister::registerAnalActions()
{
    registerAction(QStringLiteral("SaveTBOAnalGrupp"), &TFBBOManagerWEXRegister::SaveTBOAnalGrupp);
    registerListAction(QStringLiteral("LoadListTBOAnalGrupp"), &TFBBOManagerWEXRegister::LoadListTBOAnalGrupp);
}

void TFBBOManagerWEXRegister::LoadListTBOAnalGrupp(IPersistentBOList* list, TBOOPFInfo& info)
{
    GeneralLoadBOList(list, info);
    TBOOPFInfo* itemInfo = GetOPFSystem()->GetBOOPFInfo(IBOAnalGruppListItm::iid());
    if (list->GetLazyLoad() || !itemInfo || !CanSetLoad(*itemInfo))
        return;
    // Loaded groups whose list is not made yet; a changed group builds its own when it is opened.
    std::vector<TBOAnalGrupp*> groups;
    std::vector<TBOID> ids;
    QHash<TBOID, std::vector<Ref<IBOBase>>> links;
    for (int i = 0; i < list->GetCount(); ++i) {
        auto* grupp = supports<TBOAnalGrupp>(&boObject(list->GetItem(i)));
        // The map doubles as a duplicate check: a group listed twice is collected once, and one
        // with no links keeps its empty entry and still gets a list.
        if (!grupp || grupp->state() != boData || grupp->HasAnalyytikad() || links.contains(grupp->id()))
            continue;
        groups.push_back(grupp);
        ids.push_back(grupp->id());
        links.insert(grupp->id(), {});
    }
    if (ids.empty())
        return;
    const std::vector<int> columns = setColumns(*itemInfo);
    // Column 0 is L.UID and the mapped columns follow, so with four of them L.Grupp is column 5.
    // It must stay last in the SELECT.
    const int groupColumn = static_cast<int>(columns.size()) + 1;
    SetReferences refs;
    // The links of the groups under the list's own condition: the groups with a list already made skip theirs.
    QString source, keyColumn;
    ListSource(list, info, source, keyColumn);
    // DISTINCT keeps a group that the source repeats from multiplying its links: listed twice with
    // three links, it would otherwise give six rows.
    QString groupsSql = QStringLiteral("(SELECT DISTINCT ") + keyColumn + QStringLiteral(" AS Grupp FROM ") + source;
    if (!list->GetFilter().isEmpty())
        groupsSql += QStringLiteral(" WHERE ") + TranslatePropsToColNames(list->GetFilter(), info.mapped);
    ForEachRow(QStringLiteral("SELECT L.UID,") + itemInfo->columnList(u",", QStringLiteral("L.")) + QStringLiteral(",L.Grupp FROM ")
                   + groupsSql + QStringLiteral(") S JOIN ") + itemInfo->tableName + QStringLiteral(" L ON L.Grupp = S.Grupp"),
               [&](fb::Statement& st) {
                   const auto grupp = static_cast<TBOID>(st.asInt64(groupColumn));
                   if (!links.contains(grupp))
                       return;
                   const Ref<TBOBase> link = itemInfo->objectOf(static_cast<TBOID>(st.asInt64(0)));
                   FillFromRow(*link, *itemInfo, st, columns, refs);
                   links[grupp].emplace_back(link.get());
               });
    // References gathered while the rows were read are resolved here together, before the groups
    // receive their links.
    FetchReferences(refs);
    for (TBOAnalGrupp* grupp : groups)
        grupp->SetStoredAnalyytikad(links.value(grupp->id()));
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
        SaveAnalyytikaLingid(action, grupp->GetAnalyytikad(), itemInfo->tableName, QStringLiteral("Grupp"),
                             QStringLiteral("Kood"), id);
    });
    // Reached only when the action did not throw, so a failed save leaves the object's ID as it
    // was.
    obj.SetID(id);
}
