#include "store/DBCreate.h"

#include "store/WEXDataManager.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbScript.h"

#include <QFile>
#include <QFileInfo>

namespace wexdb {

QString creationScript()
{
    QFile f(QStringLiteral(":/sql/create.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Andmebaasi loomise skript puudub programmist!"));
    return QString::fromUtf8(f.readAll());
}

void createDatabase(const fb::ConnectParams& params, const std::function<void(const QString&)>& progress)
{
    // The server procedures are those every upgrade ends with, so new and upgraded databases agree.
    createDatabase(params, creationScript() + QStringLiteral("\n") + TWEXDataManager::serverScript(QStringLiteral("UCS_GT_11_0")),
                   progress);
}

void createDatabase(const fb::ConnectParams& params, const QString& script,
                    const std::function<void(const QString&)>& progress)
{
    if (!fb::isRemotePath(params.database) && QFileInfo::exists(params.database))
        throw fb::Error(QStringLiteral("Fail \"%1\" on juba olemas: olemasolevat andmebaasi üle ei kirjutata.")
                            .arg(params.database));
    fb::Database db;
    db.create(params);
    try {
        fb::ScriptRunner runner(db);
        if (progress)
            runner.setCommentHandler(progress);
        runner.run(script);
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

}  // namespace wexdb
