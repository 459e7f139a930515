/*
 * Gives the forms their user, language, formats and ini path. User and setup come from globals
 * that may be unset, so there are fallbacks: an empty user name, Estonian and a plain name
 * pattern. A path set through SetIniFileName wins over the derived one.
 */
#include "forms/FormEnv.h"

#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString& iniPath()
{
    static QString path;
    return path;
}

}  // namespace

QString GetIniFileName()
{
    if (!iniPath().isEmpty())
        return iniPath();
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Only the last suffix is replaced: tool.v2.exe gives tool.v2.ini.
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".ini");
}

void SetIniFileName(const QString& path) { iniPath() = path; }

QString FormUserName() { return CurrentSysUser ? CurrentSysUser->GetUserName() : QString(); }

bool FormHasUserSetup() { return static_cast<bool>(SysSetup); }

TUILanguage FormUILanguage() { return SysSetup ? SysSetup->GetUILanguage() : uilEstonian; }

TTimeStrKind FormTimeFormat() { return tooajaFormaat(); }

QString FormEmployeeNameFormat()
{
    const QString format = SysSetup ? SysSetup->GetTooliseNimeFormaat() : QString();
    return format.isEmpty() ? QStringLiteral("%0:s %1:s") : format;
}
