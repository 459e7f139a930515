#pragma once
// What a test finds in a database whose writer was killed with SIGKILL: the validation, and single values read
// on an attachment of its own.

#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wextest {

// The killed database's validation finds no error. A killed process leaves the pages it had allocated unused
// (orphan-page warnings) and, where an index page was being split, index pages that miss a node or point to
// a sibling that is not yet theirs (index-page warnings); the engine reads past both, and a validation reports
// them as warnings, not errors, each time until the database is mended or swept.
inline void validatesAfterKill(const QString& path)
{
    QTemporaryDir lock;
    QProcess gfix;
    QProcessEnvironment gfixEnv = QProcessEnvironment::systemEnvironment();
    gfixEnv.insert(QStringLiteral("FIREBIRD_LOCK"), lock.path());
    gfix.setProcessEnvironment(gfixEnv);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    EXPECT_TRUE(gfix.waitForFinished(120000));
    EXPECT_EQ(gfix.exitCode(), 0);
    for (QString line : QString::fromLocal8Bit(gfix.readAllStandardOutput() + gfix.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts)) {
        line = line.simplified();
        EXPECT_TRUE(line == QStringLiteral("Summary of validation errors") || line.startsWith(QStringLiteral("Number of database page warnings"))
                    || line.startsWith(QStringLiteral("Number of index page warnings")))
            << line.toStdString();
    }
}

// The first column of the query's first row, as text.
inline QString readAfterKill(const QString& path, const QString& sql)
{
    fb::ConnectParams params;
    params.database = path;
    fb::Database db;
    db.attach(params);
    QString value;
    {
        fb::Transaction tr(db);
        fb::Statement st(tr, sql);
        st.execute();
        value = st.value(0).toString();
    }
    db.detach();
    return value;
}

}  // namespace wextest
