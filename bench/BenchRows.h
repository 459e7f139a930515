#pragma once
// A benchmark's rows, each in a process of its own: the program runs itself with WEX_BENCH_ROW=<row> (its output
// goes where this one's goes), so that a row's peak memory is its own and not what the rows before it left
// resident. In such a process (row given) only that row runs.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace wexbench {

// True in a row's own process.
inline bool inRowProcess()
{
    return qEnvironmentVariableIsSet("WEX_BENCH_ROW");
}

// The row's body in a process of its own; the extra variables go into its environment.
inline void runRow(const QString& id, const std::function<void()>& body, const QProcessEnvironment& extra = {})
{
    const QString only = qEnvironmentVariable("WEX_BENCH_ROW");
    if (!only.isEmpty()) {
        if (only == id)
            body();
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WEX_BENCH_ROW"), id);
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    std::fflush(stdout);
    child.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    child.waitForFinished(-1);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error(qPrintable(QStringLiteral("row %1 failed (exit code %2)").arg(id).arg(child.exitCode())));
}

}  // namespace wexbench
