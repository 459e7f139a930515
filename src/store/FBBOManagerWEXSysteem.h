#pragma once
// The system mapper: settings and preferences (name/value rows), users and roles, month parameters,
// holidays with their generated date procedures, reports, filters, import results, free SQL.

#include "domain/BOSysUserIntf.h"
#include "opf/Progressor.h"
#include "store/FBBOManagerWEX.h"

#include <QHash>

#include <map>

class TFBBOManagerWEXSysteem : public TFBBOManagerWEX {
public:
    explicit TFBBOManagerWEXSysteem(IOPFInternalService* dataManager);

private:
    // --- settings rows, schedule-log triggers, free SQL (FBBOManagerWEXSysteemSettings.cpp)
    void registerSettingsActions();
    // The rows of SYS_ParamSys, then Logi_Graafik from the state of the trigger Gr_LogChange.
    void LoadTBOSysOptions(IBOBase* bo, TBOOPFInfo& info);
    // Every setting changed since it was read as a row (updated or inserted), then the four schedule-log
    // triggers switched when that setting changed; the ID stays.
    void SaveTBOSysOptions(IBOBase* bo, TBOOPFInfo& info);
    // Refused: the settings are rows of names, and the generic delete would remove the row that happens to
    // have UID 1.
    void DeleteTBOSysOptions(IBOBase* bo, TBOOPFInfo& info);
    // A user's preference rows (none for the database administrator, ID 1).
    void LoadTBOSysUser(IBOBase* bo, TBOOPFInfo& info);
    // Every preference changed since it was read as a row of the user (updated or inserted); nothing for
    // ID 1; the ID stays.
    void SaveTBOSysUser(IBOBase* bo, TBOOPFInfo& info);
    // Runs the object's command and keeps the values of the first result row.
    void LoadTBOExecuteSQL(IBOBase* bo, TBOOPFInfo& info);
    // Name/value rows (columns Name, ParVal) read by the statement into the properties the record maps the
    // names to; names outside the map are skipped. bind sets the statement's parameters, if any. What the
    // object then holds is kept as read (configRead).
    void LoadConfigBO(TBOBase& bo, const TBOOPFInfo& info, const QString& sql,
                      const std::function<void(fb::Statement&)>& bind = {});
    // Every map entry whose value differs from the one read, from the last to the first, written as a
    // name/value row by one statement in the action: blockSql, made by configRowsBlock, takes the rows as its
    // first parameter (the property's parameter text, NULL for an empty text); bind sets the further ones (the
    // user of a preference row) by position. An object never read writes every entry; nothing changed, no
    // statement. Several workstations share these rows: writing only what this one changed keeps what the
    // others saved since.
    void SaveConfigBO(MapperAction& action, TBOBase& bo, const TBOOPFInfo& info, const QString& blockSql,
                      const std::function<void(fb::Statement&)>& bind = {});
    // The EXECUTE BLOCK that runs merge (which writes one row from :N, the name, and :V, the value) for
    // every row it is given; params declares its further input parameters (", U INTEGER = ?").
    static QString configRowsBlock(const QString& params, const QString& merge);
    // The parameter texts of a name/value object as read, or as last saved, by map column (and the
    // pseudo-key of the schedule-log switch); none for an object never read.
    using ConfigValues = QHash<QString, QString>;
    ConfigValues* configRead(TBOBase& bo);
    // The values a save wrote become the object's values as read when its transaction commits.
    void rememberSaved(MapperAction& action, TBOBase& bo, ConfigValues saved);
    // The object's parameter text of every map entry.
    ConfigValues configValues(TBOBase& bo, const TBOOPFInfo& info);
    std::map<std::pair<QString, TBOID>, ConfigValues> m_configRead;

    // --- month parameters and holidays (FBBOManagerWEXSysteemCalendar.cpp)
    void registerCalendarActions();
    void LoadTCalcParameter(IBOBase* bo, TBOOPFInfo& info);
    void SaveTCalcParameter(IBOBase* bo, TBOOPFInfo& info);
    void LoadTBOSysAastaPyhad(IBOBase* bo, TBOOPFInfo& info);
    void SaveTBOPyhaCalcAlgo(IBOBase* bo, TBOOPFInfo& info);
    void DeleteTBOPyhaCalcAlgo(IBOBase* bo, TBOOPFInfo& info);
    void SaveTBOPyha(IBOBase* bo, TBOOPFInfo& info);
    void DeleteTBOPyha(IBOBase* bo, TBOOPFInfo& info);
    // Writes a date rule's row and (for a computed rule) its procedure in the action; returns the rule's
    // ID. The procedure is always "Pyha_Calc_<ID>".
    TBOID writeCalcAlgo(MapperAction& action, IBOBase* rule);

    // --- report definitions (FBBOManagerWEXSysteemReports.cpp)
    void registerReportActions();
    // The generic load, then the report's roles.
    void LoadTBOSysReport(IBOBase* bo, TBOOPFInfo& info);
    // Row, roles and items in one transaction.
    void SaveTBOSysReport(IBOBase* bo, TBOOPFInfo& info);
    void SaveTBOSysRepCategory(IBOBase* bo, TBOOPFInfo& info);
    void SaveTBOSysRepItem(IBOBase* bo, TBOOPFInfo& info);
    // The generic UPDATE of a stored report object; an INSERT of its preset ID (GetSysID) for a new one, or
    // always with forceInsert.
    QString GetRepObjSaveSQL(TBOBase& bo, TBOOPFInfo& info, TBOID& id, fb::Transaction& tr, bool forceInsert);
    // Writes the object's row in the action, its streams bound as blobs; returns its ID.
    TBOID SaveReportObject(MapperAction& action, TBOBase& bo, TBOOPFInfo& info, bool forceInsert = false);

    // --- system users (FBBOManagerWEXSysteemUsers.cpp)
    void registerUserActions();
    // The server login (created, or changed when a password is given), the role granted and every other
    // role revoked, the user's row and its access rows, in one transaction.
    void SaveTSystemUser(IBOBase* bo, TBOOPFInfo& info);
    // Every role revoked, the row deleted and the server login dropped, in one transaction.
    void DeleteTSystemUser(IBOBase* bo, TBOOPFInfo& info);
    // A saved view filter's row with its condition stream; owner 0 is stored as none.
    void SaveTBOFilter(IBOBase* bo, TBOOPFInfo& info);
    // The roles granted to the login.
    QStringList grantedRoles(MapperAction& action, const QString& userName);
    // Whether the server has the login.
    bool loginExists(MapperAction& action, const QString& userName);
    // A change of a server login; none on the embedded engine, which has no logins.
    void runLoginChange(const std::function<void()>& change);
    // The user's access rows of one kind ("Allyksus", "Osakond"): replaced by the list's items for a
    // listed access class, removed for the others.
    void SaveUsrStruYksused(MapperAction& action, IBOList* list, const QString& name, TBOID userID,
                            TLigipaasuKlass access);

    // --- import carriers (FBBOManagerWEXSysteemImport.cpp)
    void registerImportActions();
    // The importer's objects to store, in one transaction of their kind's: absences through the schedule
    // procedure, contract versions through the contract store, any other type by one INSERT a row; nothing for
    // none. A cancel of the carrier's progressor between rows raises EImportKatkestatud and stores nothing; the
    // objects get their IDs after the commit.
    void SaveTBOImportBOs(IBOBase* bo, TBOOPFInfo& info);
    // PaneToolinePuuduma for each absence: mode 1 (scheduled working days) or 2 (every day) to add, 0 to remove.
    void SaveImportPuudumised(IBOList* objektid, bool ainultToopaevadele, IProgressor* progressor);
    // SalvestaTooleping for each version, with "Salvestan... [ n / count ]" and a step each.
    void SaveImportToolepingud(IBOList* objektid, IProgressor* progressor);
    // One INSERT of the type's columns, prepared once; after door-log lines the lines older than 90 days go.
    void SaveImportObjektid(IBOList* objektid, const QUuid& tyyp, IProgressor* progressor);
};
