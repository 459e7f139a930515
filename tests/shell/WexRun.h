#pragma once
// Runs the wex program of this build as a night job runs it: no display, no standard input, the password from
// the environment.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace wextest {

struct WexRun {
    int exitCode = -1;  // as the shell sees it: the low 8 bits
    QString err;
};

// The environment of a job without a display: no X or Wayland display and no platform chosen for Qt.
inline QProcessEnvironment jobEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("WEX_PASSWORD"), QStringLiteral("x"));
    return env;
}

inline void startWex(QProcess& p, const QStringList& args, const QProcessEnvironment& env = jobEnvironment())
{
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(WEX_PATH), args);
}

inline WexRun runWex(const QStringList& args, const QProcessEnvironment& env = jobEnvironment())
{
    QProcess p;
    startWex(p, args, env);
    WexRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "wex did not finish: " << args.join(u' ').toStdString();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

}  // namespace wextest
