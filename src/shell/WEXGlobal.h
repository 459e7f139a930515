#pragma once
// The program's way in: the parsed command line, the ini file and database names, the login that fills
// the run-wide objects, the logout, and the run's host address and shared texts.

#include "shell/OptionParser.h"

#include "opf/BOBase.h"

#include <QString>
#include <QStringList>

#include <memory>

class ISystemUser;

// Process exit codes. Linux passes on the low 8 bits only, so 2989 reaches the shell as 173.
constexpr int ExitLoginFailed = 2989;

// The parsed command line; made by InitCmdLine.
extern std::unique_ptr<TOptionParser> CmdLineParser;
// Registers the options ini, db, usr, psw and stdimp (no prefix) and parses the arguments (without the
// program path).
void InitCmdLine(const QStringList& args);

// The dotted address of the database host once the main window's lookup has answered ("nil" when it found
// none); empty before.
extern QString DBHostAddress;

// Replaces %NAME% references by the environment's values; a reference to an unset variable stays.
QString ExpandEnvironmentStrings(const QString& text);

// The ini file: option "ini" expanded (a bare name is looked for in the program's folder); without it the
// program's path with ".ini", or $XDG_CONFIG_HOME/wex/wex.ini when the program's folder cannot be written.
QString ComputeIniFileName();
// The connection string: option "db" expanded, else "VOZOVOZ:WEX".
QString GetDatabaseName();
// The database host of the connection string: the text before the ':' of "host:path" (without a port);
// "localhost" for a file path.
QString GetDBServerHostName(const QString& connection);
QString GetDBServerHostName();
// True when a file of exactly that name exists.
bool IsLocalDB(const QString& connection);

// A new connection, data manager and filter builder in the persistence globals.
void InitOPF(const QString& connection);
// Releases the run-wide objects, the data manager and its connection (a new login or the end of the run).
void ReleaseLogin();
// What a user is told who has no one role of the program's (at the login and in the main window).
QString NoRoleMessage();
// Logs in and fills the run-wide objects; depth is 0 for every outside caller. Failures are shown in a box.
// A login the server attaches without a role (none granted, several, one revoked) is refused with
// NoRoleMessage, unless it is one of the built-in logins SYSDBA and DOROROZO.
bool LogintoWEX(const QString& user, const QString& password, const QString& connection, int depth = 0);
// The start-up login: silent with usr and psw (the password from WEX_PASSWORD when psw is absent), else
// the login dialog (but with stdimp, a refusal: a night job cannot answer it). False ends the program with
// exitCode (0 after a cancelled dialog, 2989 after a failed command-line login).
bool LogintoSystem(int& exitCode);
// Shows the login dialog; true unless it was cancelled.
bool ShowLoginDlg();
// Whether the command line asks for a standard import (option stdimp): a run with no window.
bool IsCmdLineImport();
// Every message box's text goes to standard error instead, and every question gets its cautious answer
// (No, or Cancel where offered): a night job has nobody to click.
void SendMessagesToStdErr();
// False without option stdimp. With it, the standard import NAME:FILE (split at the first colon) runs when
// the user has the import right (or is DOROROZO; else 666 and "Kasutajal puudub importimise õigus"), its
// outcome and skipped rows go to standard error, the user is logged out, and exitCode is the run's result
// (TStdImportResult). The helper that reads .xls and Access files waits for a record as long as the ini's
// [Import] SrcReadTimeout says (seconds, 30 by default).
bool ExecCmdAndExit(int& exitCode);
// "EXECUTE PROCEDURE LogInOutUser(2)"; nothing without a connected data manager.
void LogOutUser();
// The one system user of that login name (whatever the case of its letters), or none.
Ref<ISystemUser> GetSystemUserObj(const QString& userName);
// The month and day names and the shared texts of the user's interface language.
void SetLocalNames();

// The caption of the time-format choice of the settings, in the interface language (its two items are
// GUITimeFormatItems of the domain's captions).
QString GUITimeFormatCaption();
