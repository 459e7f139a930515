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

// A line of a validation's summary that a killed writer may leave. A killed process leaves the pages it had
// allocated unused (orphan-page warnings); where an index page was being split, index pages that miss a node or point to a
// sibling that is not yet theirs (index-page warnings); and where a data page was written before its pointer
// page, pointer-page bits (full, swept, secondary, large, empty) that do not yet tell the data page's state
// (pointer-page warnings: the only finding the engine counts under that name; it reads the data page itself
// and sets the bits again when it next changes the page). The engine reads past all three, and a validation
// reports them as warnings, not errors, each time until the database is mended or swept. Anything else (an
// error of any kind, a warning on data, blob, record, transaction or inventory pages) fails.
inline bool mayFollowAKill(const QString& summaryLine)
{
    const QString line = summaryLine.simplified();
    return line == QStringLiteral("Summary of validation errors") || line.startsWith(QStringLiteral("Number of database page warnings"))
        || line.startsWith(QStringLiteral("Number of index page warnings"))
        || line.startsWith(QStringLiteral("Number of pointer page warnings"));
}

// The killed database's validation finds nothing a kill may not leave.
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
    for (const QString& line : QString::fromLocal8Bit(gfix.readAllStandardOutput() + gfix.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(mayFollowAKill(line)) << line.toStdString();
}

// A sweep of the database ends within the time, and says nothing (one that does not end is killed: it
// ignores SIGTERM).
inline ::testing::AssertionResult sweepsWithin(const QString& path, int seconds)
{
    // The run's own lock folder: an attachment this process still held would be refused, not overlooked.
    QProcess gfix;
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-sweep"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    if (!gfix.waitForStarted())
        return ::testing::AssertionFailure() << "gfix did not start";
    if (!gfix.waitForFinished(seconds * 1000)) {
        gfix.kill();
        gfix.waitForFinished();
        return ::testing::AssertionFailure() << "the sweep did not end in " << seconds << " s";
    }
    const QString out = QString::fromLocal8Bit(gfix.readAllStandardOutput() + gfix.readAllStandardError()).trimmed();
    if (gfix.exitCode() != 0 || !out.isEmpty())
        return ::testing::AssertionFailure() << "the sweep failed (" << gfix.exitCode() << "): " << out.toStdString();
    return ::testing::AssertionSuccess();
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
