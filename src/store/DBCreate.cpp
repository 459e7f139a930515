#include "store/DBCreate.h"

#include "store/WEXDataManager.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbScript.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <fcntl.h>
#include <unistd.h>

namespace wexdb {

QString creationScript()
{
    QFile f(QStringLiteral(":/sql/create.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Andmebaasi loomise skript puudub programmist!"));
    return QString::fromUtf8(f.readAll());
}

// The server procedures are those every upgrade ends with, so new and upgraded databases agree. The
// upgrades run as DOROROZO, who owns none of the objects: the rights the server script grants its procedure
// are DOROROZO's to pass on.
QString structureScript()
{
    return creationScript() + QStringLiteral("\n") + TWEXDataManager::serverScript(QStringLiteral("UCS_GT_11_0"))
         + QStringLiteral("\nGRANT SELECT ON SYS_ParamSys TO USER DOROROZO WITH GRANT OPTION;\n"
                          "GRANT SELECT ON SYS_WEX_Users TO USER DOROROZO WITH GRANT OPTION;\n"
                          "GRANT INSERT ON SYS_Logi_Loginout TO USER DOROROZO WITH GRANT OPTION;\n"
                          "GRANT USAGE ON GENERATOR GEN_SYS_Logi_Loginout TO USER DOROROZO WITH GRANT OPTION;\n"
                          "GRANT USAGE ON EXCEPTION EXP_UM TO USER DOROROZO WITH GRANT OPTION;\n"
                          "GRANT EXECUTE ON PROCEDURE LogInOutUser TO USER DOROROZO WITH GRANT OPTION;\n"
                          "COMMIT WORK;\n");
}

QString versionStoreText(int version)
{
    return QStringLiteral("\nUPDATE SYS_ParamSys SET ParVal='%1', CHANGED=CURRENT_TIMESTAMP WHERE(Name = 'DBVersioon');"
                          "COMMIT WORK;\n")
        .arg(version);
}

namespace {

void create(const fb::ConnectParams& params, const QString& script, const std::function<void(const QString&)>& progress,
            const DatabaseFill& fill);

}  // namespace

void createDatabase(const fb::ConnectParams& params, const std::function<void(const QString&)>& progress)
{
    create(params, structureScript(), progress, {});
}

void createDatabase(const fb::ConnectParams& params, const std::function<void(const QString&)>& progress,
                    const DatabaseFill& fill)
{
    create(params, structureScript(), progress, fill);
}

void createDatabase(const fb::ConnectParams& params, const QString& script,
                    const std::function<void(const QString&)>& progress)
{
    create(params, script, progress, {});
}

namespace {

// Creates the database under the name in params, runs the script and the fill; a failure drops what was made.
void buildDatabase(const fb::ConnectParams& params, const QString& script,
                   const std::function<void(const QString&)>& progress, const DatabaseFill& fill)
{
    fb::Database db;
    db.create(params);
    try {
        fb::ScriptRunner runner(db);
        if (progress)
            runner.setCommentHandler(progress);
        runner.run(script);
        if (fill)
            fill(params);
        db.detach();
    } catch (...) {
        try {
            db.drop();
        } catch (const fb::Error&) {
            // The first error is the one worth reporting.
        }
        throw;
    }
}

// Writes the file's data and its folder entry to the disk, so that a finished database survives a crash.
void syncToDisk(const QString& path)
{
    for (const QString& p : {path, QFileInfo(path).absolutePath()}) {
        const int fd = ::open(QFile::encodeName(p).constData(), O_RDONLY);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

void create(const fb::ConnectParams& params, const QString& script, const std::function<void(const QString&)>& progress,
            const DatabaseFill& fill)
{
    if (fb::isRemotePath(params.database)) {
        buildDatabase(params, script, progress, fill);
        return;
    }
    // A local file is made under a name of its own beside the target and renamed when complete: a run
    // that is killed leaves no target, only the part file, which the next run replaces. The lock keeps two
    // runs from sharing the part file; a killed run's lock is stale and taken over.
    const QString target = params.database;
    const QString part = target + QStringLiteral(".creating");
    QLockFile lock(part + QStringLiteral(".lock"));
    if (!lock.tryLock(0))
        throw fb::Error(QStringLiteral("Andmebaasi \"%1\" luuakse juba teises protsessis.").arg(target));
    if (QFileInfo::exists(target))
        throw fb::Error(QStringLiteral("Fail \"%1\" on juba olemas: olemasolevat andmebaasi üle ei kirjutata.").arg(target));
    if (QFileInfo::exists(part) && !QFile::remove(part))
        throw fb::Error(QStringLiteral("Pooleli jäänud loomise faili \"%1\" ei saa kustutada.").arg(part));

    fb::ConnectParams partParams = params;
    partParams.database = part;
    buildDatabase(partParams, script, progress, fill);
    syncToDisk(part);
    if (QFileInfo::exists(target) || !QFile::rename(part, target)) {
        QFile::remove(part);
        throw fb::Error(QStringLiteral("Loodud andmebaasi ei saa nimetada failiks \"%1\".").arg(target));
    }
    syncToDisk(target);
}

}  // namespace

}  // namespace wexdb
