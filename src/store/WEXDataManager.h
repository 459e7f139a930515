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

    // A structure upgrade (a stream of steps, each its script followed by versionStoreText of the version it
    // brings) backs the database up first (beside its file, as the server sees it), runs the steps in order
    // and records each step's version only when the step is in whole; the server script runs after the last
    // step's script, before its version. A step's script must be re-runnable (it is run again whole when the
    // upgrade was stopped inside it). Any other script runs as it is, then the server script. A local
    // database's structure is changed in its owner's name (the embedded engine checks no login), so that the
    // rights become the script's also on objects DOROROZO does not own.

    // Runs a script in a transaction of its own (a COMMIT WORK in it starts the next); its comments go to the
    // progress callback, except "cmd:" comments:
    // "cmd:refresh{GUID}" refreshes that type's cached objects, "cmd:structure" brings the database to the
    // structure of the program's version (wexdb::reconcileStructure), any other "cmd:" is ignored.
    void ExecuteScript(const QString& script);

    // The server script for an on-disk structure version, inflated ("UCS_GT_11_0" or "UCS_LT_11_1").
    static QString serverScriptName(int odsMajor, int odsMinor);
    static QString serverScript(const QString& name);

protected:
    void InitializeOPF() override;

private:
    // One step of a structure upgrade: its script and the version it brings (0: a script of no step).
    struct UpgradeStep {
        QString script;
        int version = 0;
    };
    static std::vector<UpgradeStep> upgradeSteps(const QString& stream);
    // The backup of the database before a structure upgrade: its file name, as the engine sees it.
    QString backupBeforeUpgrade();
    void Sys_UpgradeDatabase();
    // Whether the login may empty the stored sources (the database's owner, SYSDBA or an administrator).
    bool maySetSources();
    void DoDBUpdateProgress(const QString& comment);
    fb::Database& database();

    TOPFFireBirdDBConnection* m_fbConnection;  // owned through the base's connection reference
    ProgressCallback m_progress;
};
