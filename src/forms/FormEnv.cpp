#include "forms/FormEnv.h"

#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

namespace {

QString& iniPath()
{
    static QString path;
    return path;
}

// A property of a run-wide object as text; a class without that property logs and gives nothing.
QString propText(IBOBase* bo, const QString& name)
{
    try {
        return bo->AsString(name);
    } catch (const EAppError& e) {
        qWarning() << "window setup: no" << name << "on the logged-in user:" << e.message();
        return {};
    }
}

}  // namespace

QString GetIniFileName()
{
    if (!iniPath().isEmpty())
        return iniPath();
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".ini");
}

void SetIniFileName(const QString& path) { iniPath() = path; }

QString FormUserName() { return CurrentSysUser ? propText(CurrentSysUser.get(), QStringLiteral("UserName")) : QString(); }

bool FormHasUserSetup() { return static_cast<bool>(SysSetup); }

TUILanguage FormUILanguage()
{
    if (!SysSetup)
        return uilEstonian;
    const QString name = propText(SysSetup.get(), QStringLiteral("UILanguage"));
    return name.compare(QLatin1String("uilEnglish"), Qt::CaseInsensitive) == 0 || name == QLatin1String("1")
               ? uilEnglish
               : uilEstonian;
}

TTimeStrKind FormTimeFormat() { return tooajaFormaat(); }

QString FormEmployeeNameFormat()
{
    const QString format = SysSetup ? propText(SysSetup.get(), QStringLiteral("TooliseNimeFormaat")) : QString();
    return format.isEmpty() ? QStringLiteral("%0:s %1:s") : format;
}
