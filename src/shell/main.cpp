// wex: the working-time planner. Logs in (from the command line or the login dialog) and runs the main
// window until it closes.
//   wex [ini=FILE] [db=DATABASE] [usr=NAME] [psw=PASSWORD] [stdimp=NAME:FILE]
// The password may also come from WEX_PASSWORD, which the process list does not show.
// Exit codes: 0 ordinary end; 2989 (seen as 173: the system keeps 8 bits) a failed command-line login; with
// stdimp the standard import's result (1 no such definition, 2 no file, 3 a field without a column, 666 (seen
// as 154) a failed run or no import right). stdimp needs no display and writes its messages to standard error.
// SIGTERM or SIGINT: a running import rolls back; stdimp ends with 666, the window program with 128 and the
// signal's number (143, 130), within a few seconds.

#include "shell/FMain.h"
#include "shell/MainMenuLaunchers.h"
#include "shell/WEXGlobal.h"

#include "domain/BOStdImpDef.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MsgDlg.h"
#include "forms/base/QtLanguage.h"
#include "forms/base/WexStyle.h"
#include "opf/StopRequest.h"
#include "store/cWEXQuerys.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <csignal>

int main(int argc, char** argv)
{
    // A write past a file-size limit fails and is reported with the file's name, instead of ending the
    // program with a half-written hidden file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // A standard import from the command line runs with no display: a night job has none.
    {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        InitCmdLine(args);
        if (IsCmdLineImport() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Before the database client is loaded: it leaves handlers that are already there in place.
    const int stopExitCode = IsCmdLineImport() ? int(sirFailed) : -1;
    stoprequest::Install(stopExitCode);
    // Qt's own file and colour dialogs, which speak the program's language (the desktop's do not).
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("WEX"));
    InstallWexStyle();
    // Estonian from the first box on (the login's); the login switches to the user's language.
    SetQtLanguage(uilEstonian);
    InitCmdLine(QApplication::arguments().mid(1));
    SetIniFileName(ComputeIniFileName());
    // The login's failure and every message of the run go to standard error.
    if (IsCmdLineImport())
        SendMessagesToStdErr();
    // Help pages lie beside the program: help/<context>.html, else the contents.
    SetHelpHandler([](int context) {
        const QDir help(QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("help")));
        QString page = help.filePath(QStringLiteral("%1.html").arg(context));
        if (!QFileInfo::exists(page))
            page = help.filePath(QStringLiteral("index.html"));
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    });

    // The window program leaves its loop on a stop signal; a running job has seen it as a cancel first.
    QSocketNotifier stopNotifier(stoprequest::NotifyFd(), QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app,
                     [] { QApplication::exit(128 + stoprequest::Signal()); });

    int exitCode = 0;
    if (!LogintoSystem(exitCode))
        return stoprequest::Requested() && !IsCmdLineImport() ? 128 + stoprequest::Signal() : exitCode;
    // The signals stay ours after the attach.
    stoprequest::Install(stopExitCode);
    if (ExecCmdAndExit(exitCode))
        return exitCode;

    // The wizards and the windows of the menu.
    InstallMainMenuWizards();

    int rc = 0;
    {
        auto* wnd = new TFWEXMainWnd;
        wnd->show();
        // A check run (scripts/run --check) leaves a picture of the main window and ends.
        const QString shot = qEnvironmentVariable("WEX_CHECK_SHOT");
        if (!shot.isEmpty())
            QTimer::singleShot(1500, wnd, [wnd, shot] {
                const bool saved = wnd->grab().save(shot);
                QApplication::exit(saved ? 0 : 1);
            });
        rc = QApplication::exec();
        delete wnd;
    }
    WEXQuerys.reset();
    return rc;
}
