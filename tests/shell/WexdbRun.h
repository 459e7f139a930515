#pragma once
// Runs the wexdb program of this build and checks what a create leaves in its folder.

#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace wextest {

struct WexdbResult {
    int exitCode = -1;
    QString out;
    QString err;
};

inline WexdbResult runWexdb(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(WEXDB_PATH), args);
    WexdbResult r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "wexdb did not finish";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The structure version a finished database carries; fb::Error when the file is no database.
inline QString structureVersion(const QString& path)
{
    fb::ConnectParams params;
    params.database = path;
    fb::Database db;
    db.attach(params);
    fb::Transaction tr(db);
    fb::Statement st(tr, QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DBVersioon'"));
    st.execute();
    return st.asString(0).trimmed();
}

// The names in the folder, sorted.
inline QStringList folderEntries(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace wextest
