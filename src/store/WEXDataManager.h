#pragma once
// The program's data manager: the application mappers and the database services (login, scripts with
// progress and cache-refresh comments, the structure upgrade, backup and database information).

#include "opf/OPFBaseDM.h"

class TWEXDataManager : public TBaseDataManager {
public:
    explicit TWEXDataManager(TOPFFireBirdDBConnection* connection);

    bool Login(const QString& user, const QString& password, const QString& role) override;
    void BackupDatabase(const QString& backupFiles) override;
    void GetDatabaseInfo(QStringList& lines) override;
    QString GetDatabaseProp(TDBPropKind kind) override;
    int GetConnectedUsers(QStringList& names) override;
    void UpgradeDatabase(const QString& script, ProgressCallback progress) override;

    // Runs a script in a transaction of its own (a COMMIT WORK in it starts the next); its comments go to the
    // progress callback, except "cmd:" comments:
    // "cmd:refresh{GUID}" refreshes that type's cached objects, any other "cmd:" is ignored.
    void ExecuteScript(const QString& script);

    // The server script for an on-disk structure version, inflated ("UCS_GT_11_0" or "UCS_LT_11_1").
    static QString serverScriptName(int odsMajor, int odsMinor);
    static QString serverScript(const QString& name);

protected:
    void InitializeOPF() override;

private:
    void Sys_UpgradeDatabase();
    // Whether the login may empty the stored sources (the database's owner, SYSDBA or an administrator).
    bool maySetSources();
    void DoDBUpdateProgress(const QString& comment);
    fb::Database& database();

    TOPFFireBirdDBConnection* m_fbConnection;  // owned through the base's connection reference
    ProgressCallback m_progress;
};
