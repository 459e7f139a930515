/*
 * Loads and saves report definitions: a report's row with its category, roles and items. The save
 * actions write their rows through SaveReportObject, which takes its statement from
 * GetRepObjSaveSQL, so a first insert uses the ID the object itself supplies. Saving a report
 * writes category, report row, roles and items in that order inside one write action, because the
 * report row names its category and the rows below it name the report. The category therefore
 * needs its ID early and is put back on failure; the other objects get theirs after the action has
 * succeeded.
 */
#include "store/FBBOManagerWEXSysteem.h"

#include "domain/BOSysReport.h"
#include "opf/fb/FbStatement.h"

void TFBBOManagerWEXSysteem::registerReportActions()
{
    registerAction(QStringLiteral("LoadTBOSysReport"), &TFBBOManagerWEXSysteem::LoadTBOSysReport);
    registerAction(QStringLiteral("SaveTBOSysReport"), &TFBBOManagerWEXSysteem::SaveTBOSysReport);
    registerAction(QStringLiteral("SaveTBOSysRepCategory"), &TFBBOManagerWEXSysteem::SaveTBOSysRepCategory);
    registerAction(QStringLiteral("SaveTBOSysRepItem"), &TFBBOManagerWEXSysteem::SaveTBOSysRepItem);
}

// An object that is already stored goes to GetGeneralSaveSQL. One that is new, has ID 0 or comes
// with forceInsert gets an INSERT built here, and its ID is handed back through id. An ID of 0
// from the object is refused.
QString TFBBOManagerWEXSysteem::GetRepObjSaveSQL(TBOBase& bo, TBOOPFInfo& info, TBOID& id, fb::Transaction& tr,
                                                 bool forceInsert)
{
    auto* report = supports<IBaseReportObject>(&bo);
    if (!report)
        throw EBOMngrError(QStringLiteral("Objekt ei ole aruande objekt!"));
    if (!forceInsert && bo.state() != boNew && bo.id() != 0)
        return GetGeneralSaveSQL(bo, info, id, tr);
    // A first save keeps the ID the package chose.
    id = report->GetSysID();
    if (id == 0)
        throw EBOMngrError(QStringLiteral("Vigane aruande kirjeldus:  aruande ID."));
    QStringList lines;
    GetBOFieldValues(bo, info, lines);
    QString columns = QStringLiteral("UID");
    QString values = BOIDToStr(id);
    for (const QString& line : lines) {
        // Each line is column=value and is cut at the first equals sign, so the value may hold
        // more of them: Name='a=b' gives column Name and value 'a=b'.
        const qsizetype eq = line.indexOf(u'=');
        columns += QStringLiteral(", ") + line.left(eq);
        values += QStringLiteral(", ") + line.mid(eq + 1);
    }
    return QStringLiteral("INSERT INTO ") + info.tableName + QStringLiteral(" (") + columns + QStringLiteral(") VALUES(")
         + values + u')';
}

// Works inside the caller's action and returns the ID instead of setting it on the object, so the
// caller can wait until the whole write has succeeded.
TBOID TFBBOManagerWEXSysteem::SaveReportObject(MapperAction& action, TBOBase& bo, TBOOPFInfo& info, bool forceInsert)
{
    TBOID id = 0;
    const QString sql = GetRepObjSaveSQL(bo, info, id, action.tr(), forceInsert);
    TraceStatement(sql);
    fb::Statement& st = action.statement(sql);
    SetBOParams(st, bo, info);  // the streams, as blobs
    st.execute();
    // This is the condition under which the general save was chosen, so inserts skip the check.
    // The object's state and ID must not change between building the SQL and this test.
    if (!forceInsert && bo.state() != boNew && bo.id() != 0)
        CheckRowWritten(action, st, bo, info);
    st.close();
    return id;
}

void TFBBOManagerWEXSysteem::SaveTBOSysRepCategory(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    TBOID id = 0;
    RunAction(ActionEnd::Write, [&](MapperAction& action) { id = SaveReportObject(action, obj, info); });
    // Not reached when RunAction throws, so a failed write leaves the object's ID as it was.
    obj.SetID(id);
}

void TFBBOManagerWEXSysteem::SaveTBOSysRepItem(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    TBOID id = 0;
    RunAction(ActionEnd::Write, [&](MapperAction& action) { id = SaveReportObject(action, obj, info); });
    obj.SetID(id);
}

void TFBBOManagerWEXSysteem::LoadTBOSysReport(IBOBase* bo, TBOOPFInfo& info)
{
    GeneralLoadBO(bo, info);
    auto* report = supports<IBOSysReport>(bo);
    if (!report || bo->GetID() == 0)
        return;
    TBOIDArray roles;
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        fb::Statement& st = action.statement(QStringLiteral("SELECT Roll FROM TAB_REP_Roles WHERE Report = :Report ORDER BY UID"));
        st.setInt(QStringLiteral("Report"), bo->GetID());
        st.open();
        while (st.fetch())
            roles.push_back(st.asInt(0));
        st.close();
    });
    // Read as loaded: no change mark.
    TBOBase& obj = boObject(bo);
    // The state is taken before SetRoles and put back after it, so filling in the roles does not
    // make a freshly read report look edited.
    const TBOState state = obj.state();
    report->SetRoles(roles);
    obj.SetIDState(obj.id(), state);
}

void TFBBOManagerWEXSysteem::SaveTBOSysReport(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* report = supports<IBOSysReport>(bo);
    if (!report)
        throw EBOMngrError(QStringLiteral("Objekt ei ole aruanne!"));
    TBOOPFInfo* itemInfo = GetOPFSystem()->GetBOOPFInfo(IBOSysRepItem::iid());
    const Ref<IBOList> items = report->GetItems();
    // A new or renamed category goes with its report.
    const Ref<IBOSysRepCategory> category = report->GetCategory();
    TBOBase* categoryObj = category ? &boObject(category.get()) : nullptr;
    // A stored, unedited category needs no write and is dropped here. One with ID 0 is kept
    // whatever its state, since the report's row needs an ID to refer to.
    if (categoryObj && categoryObj->state() != boNew && categoryObj->state() != boChanged && categoryObj->id() != 0)
        categoryObj = nullptr;
    TBOID categoryID = 0;
    std::vector<std::pair<TBOBase*, TBOID>> written;
    TBOID id = 0;
    // Category, row, roles and items in one transaction: a failure anywhere leaves the stored definition as
    // it was.
    const TBOID categoryOldID = categoryObj ? categoryObj->id() : 0;
    const TBOState categoryOldState = categoryObj ? categoryObj->state() : boNew;
    try {
        RunAction(ActionEnd::Write, [&](MapperAction& action) {
            if (categoryObj) {
                categoryID = SaveReportObject(action, *categoryObj, *GetOPFSystem()->GetBOOPFInfo(IBOSysRepCategory::iid()));
                // The report's row names its category by this ID; the category keeps its values until the end.
                categoryObj->SetIDState(categoryID, categoryObj->state());
            }
            id = SaveReportObject(action, obj, info);
            const QString key = BOIDToStr(id);
            // Roles and items are replaced as a whole, so entries taken out of the lists vanish
            // from the tables too. For a new report the deletes simply match nothing.
            action.run(QStringLiteral("DELETE FROM TAB_REP_Item WHERE(Report=") + key + u')');
            action.run(QStringLiteral("DELETE FROM TAB_REP_Roles WHERE(Report=") + key + u')');
            fb::Statement& role =
                action.statement(QStringLiteral("INSERT INTO TAB_REP_Roles (Report, Roll)VALUES(") + key + QStringLiteral(",:Roll)"));
            for (const TBOID roll : report->GetRoles()) {
                role.setInt(QStringLiteral("Roll"), roll);
                role.execute();
            }
            role.close();
            // The items' rows were all deleted above: each is written anew with its own ID.
            for (int i = 0; i < items->GetCount(); ++i) {
                TBOBase& item = boObject(items->GetItem(i).get());
                // An item loaded earlier has an ID and is not new, so without the forced insert it
                // would get an update for a row that no longer exists.
                written.emplace_back(&item, SaveReportObject(action, item, *itemInfo, true));
            }
        });
    } catch (...) {
        // The category already carries its new ID at this point although its row was not kept, so
        // the old ID and state come back before the error goes on.
        if (categoryObj)
            categoryObj->SetIDState(categoryOldID, categoryOldState);
        throw;
    }
    if (categoryObj)
        categoryObj->SetID(categoryID);
    obj.SetID(id);
    for (const auto& [item, itemId] : written)
        item->SetID(itemId);
}
