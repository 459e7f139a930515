#include "shell/WEXGlobal.h"

#include "shell/DBUpgrade.h"
#include "shell/FWEXLogin.h"
#include "shell/lngEN.h"

#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BORegistrid.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/TypGrView.h"
#include "domain/cEVDateServ.h"
#include "exchange/uImpDataCmn.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MsgDlg.h"
#include "forms/base/QtLanguage.h"
#include "forms/pickers/WEXColumns.h"
#include "opf/AppError.h"
#include "opf/IniFile.h"
#include "opf/OPFBaseDM.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "opf/Progressor.h"
#include "opf/StopRequest.h"
#include "opf/cBOList.h"
#include "opf/uAppUtils.h"
#include "reports/RepPackage.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "store/WEXDataManager.h"
#include "store/cWEXQuerys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

std::unique_ptr<TOptionParser> CmdLineParser;
QString DBHostAddress;

namespace {

const QString OptIni = QStringLiteral("ini");
const QString OptDb = QStringLiteral("db");
const QString OptUsr = QStringLiteral("usr");
const QString OptPsw = QStringLiteral("psw");
const QString OptStdImp = QStringLiteral("stdimp");

Q_LOGGING_CATEGORY(lcLogin, "wex.login")

QString option(const QString& name) { return CmdLineParser ? CmdLineParser->StringValue(name) : QString(); }

bool hasOption(const QString& name) { return CmdLineParser && CmdLineParser->IsPresent(name); }

// A login hint chosen by the text of the failure; the last matching pattern wins.
QString loginHint(const QString& error)
{
    const QString host = GetDBServerHostName();
    const struct {
        const char* pattern;
        QString hint;
    } hints[] = {
        {"*name and password are not defined*",
         QStringLiteral("Palun kontrolli kasutajanime ja parooli.\nNB! Suur- ja väiketähed on olulised, kontrolli ega "
                        "[CapsLock] pole vales olekus!")},
        {"*was not found in the hosts file or Domain Name Services*",
         QStringLiteral("Palun kontrolli kas host \"%1\" on defineeritud!").arg(host)},
        {"*target machine actively refused it*",
         QStringLiteral("Palun kontrolli kas andmebaasiserver töötab, kas vajalikud pordid (vaikimisi 3050) on avatud ja "
                        "kas FireBird service on aktiivne!")},
        {"*failed to establish a connection*",
         QStringLiteral("Ühenduse loomine serveriga ebaõnnestus - palun kontrolli, kas hostile \"%1\" vastav IP aadress "
                        "on õige, kas FireBird servce töötab ja vajalik port (vaikimisi 3050) on avatud!")
             .arg(host)},
    };
    QString chosen;
    for (const auto& h : hints) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                                        QString::fromLatin1(h.pattern), QRegularExpression::UnanchoredWildcardConversion),
                                    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        if (re.match(error).hasMatch())
            chosen = h.hint;
    }
    return chosen;
}

void executeSql(const QString& sql)
{
    Ref<IBOExecuteSQL> q = OPFService->CreateNew<IBOExecuteSQL>();
    q->SetCommand(sql);
    q->Execute();
}

// Whether the session may read what the program keeps: it was attached with a role, or it is one of the
// built-in logins, which hold their rights themselves.
bool sessionHasRights(const QString& user)
{
    auto* internal = supports<IOPFInternalService>(OPFService.get());
    IDBConnection* connection = internal ? internal->GetDBConnection() : nullptr;
    if (!connection)
        return false;
    if (!connection->GetRoleName().isEmpty())
        return true;
    return user.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0 || CurrentUserIsDOROROZO();
}

QString programPath()
{
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QDir::current().filePath(QStringLiteral("wex")) : path;
}

// The administrator's start (which also brings the structure up to date) registers again the program's own
// reports that the database holds at an older version: a database made with an older program would keep the
// old definitions until someone registered the packages by hand. A failure is told and the login goes on.
void TakeUpNewerProgramReports()
{
    try {
        RegisterNewerPackages(TZipArchive::FromBytes(ProgramReportPackages(), QStringLiteral("WEXAruanded.zip")));
    } catch (const std::exception& e) {
        ShowWarningMsg(QStringLiteral("Programmi aruandeid ei õnnestunud uuendada: ") + ReportErrorText(e));
    }
}

}  // namespace

void InitCmdLine(const QStringList& args)
{
    CmdLineParser = std::make_unique<TOptionParser>(args);
    CmdLineParser->SetLongOptionPrefix(QString());
    const std::pair<QString, const char*> options[] = {
        {OptIni, "konfiguratsiooni fail"}, {OptDb, "andmebaas"},   {OptUsr, "kasutajanimi"},
        {OptPsw, "parool"},                {OptStdImp, "käivits standard import"},
    };
    for (const auto& [name, description] : options)
        CmdLineParser->AddOption(std::make_unique<TStringOption>(QChar(), name, QString::fromUtf8(description)));
    CmdLineParser->ParseOptions();
}

QString ExpandEnvironmentStrings(const QString& text)
{
    static const QRegularExpression ref(QStringLiteral("%([^%]+)%"));
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString out;
    qsizetype from = 0;
    for (auto it = ref.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        out += env.contains(m.captured(1)) ? env.value(m.captured(1)) : m.captured(0);
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

QString ComputeIniFileName()
{
    const QFileInfo program(programPath());
    if (hasOption(OptIni)) {
        const QString value = ExpandEnvironmentStrings(option(OptIni));
        if (!value.contains(u'/'))
            return program.dir().filePath(value);
        return value;
    }
    if (QFileInfo(program.absolutePath()).isWritable())
        return program.dir().filePath(program.completeBaseName() + QStringLiteral(".ini"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("wex/wex.ini"));
}

QString GetDatabaseName()
{
    return hasOption(OptDb) ? ExpandEnvironmentStrings(option(OptDb)) : QStringLiteral("VOZOVOZ:WEX");
}

QString GetDBServerHostName(const QString& connection)
{
    const QString localhost = QStringLiteral("localhost");
    if (connection.startsWith(u'/'))
        return localhost;
    const qsizetype colon = connection.indexOf(u':');
    // A colon among the first two characters is a drive letter, not a host.
    if (colon < 2)
        return localhost;
    QString host = connection.left(colon);
    const qsizetype slash = host.indexOf(u'/');
    if (slash >= 0)
        host = host.left(slash);  // host/port
    return host.isEmpty() ? localhost : host;
}

QString GetDBServerHostName() { return GetDBServerHostName(GetDatabaseName()); }

bool IsLocalDB(const QString& connection) { return !connection.isEmpty() && QFileInfo(connection).isFile(); }

void ReleaseLogin()
{
    // The objects of the data manager must not outlive it through the run-wide references.
    releaseWellKnownRecords();
    CurrentSysUser.reset();
    SysSetup.reset();
    SysOptions.reset();
    WorkTimeCalendar.reset();
    if (auto* old = dynamic_cast<TBaseDataManager*>(OPFService.get()))
        old->clearCaches();
    OPFFilterBuilder.reset();
    OPFUserRights.reset();
    OPFService.reset();
}

void InitOPF(const QString& connection)
{
    ReleaseLogin();
    Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(
        new TOPFFireBirdDBConnection(connection, QStringLiteral("WIN1252"), IsLocalDB(connection)));
    OPFService = dm.get();
    OPFUserRights = makeRef<TOPFUserRightsServiceNOP>().get();
    OPFFilterBuilder = dm->GetFilterBuilder();
}

Ref<ISystemUser> GetSystemUserObj(const QString& userName)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(ISystemUser::iid(), false);
    list->Load(list->GetFilterBuilder()->EqualStrings(QStringLiteral("[UserName]"), userName, false), QString());
    if (list->GetCount() != 1)
        return {};
    return list->itemAs<ISystemUser>(0);
}

QString NoRoleMessage() { return QStringLiteral("Kasutajele ei ole määratud rolli!"); }

bool LogintoWEX(const QString& user, const QString& password, const QString& connection, int depth)
{
    InitOPF(connection);
    try {
        if (!OPFService->Login(user, password, QString())) {
            ShowErrorMsg(QStringLiteral("Programmi käivitamine ebaõnnestus, palun kontrolli kasutajanime ja parooli."));
            return false;
        }
    } catch (const std::exception& e) {
        // The hint is read from the engine's words, which go to the log; the user reads the refusal in Estonian.
        const QString error = QString::fromUtf8(e.what());
        qCWarning(lcLogin).noquote() << error;
        QString text = QStringLiteral("Andmebaasi sisenemine ebaõnnestus.");
        const QString hint = loginHint(error);
        if (!hint.isEmpty())
            text += QStringLiteral("\n\n") + hint;
        text += QStringLiteral("\n\n") + ErrorUserText(e);
        ShowErrorMsg(text);
        return false;
    }
    // A login the server gives no one role (none granted, several, or one revoked since) could read nothing
    // the program keeps: said as it is, not as the first statement refused.
    if (!sessionHasRights(user)) {
        ShowErrorMsg(NoRoleMessage());
        return false;
    }

    bool result = false;
    try {
        WorkDayKind = OPFService->Get<IBOVahetuseLiik>(1);
        WorkShiftKind = OPFService->Get<IBOVahetuseLiik>(7);
        DowntimeShift = OPFService->Get<IBOVahetus>(14);
        DefaultActivityKind = OPFService->Get<IBOTooLiik>(8);
        LatenessActivityKind = OPFService->Get<IBOTooLiik>(6);

        CurrentSysUser = GetSystemUserObj(user);
        if (CurrentSysUser)
            SysSetup = CurrentSysUser->GetSysSetup();
        SysOptions = OPFService->Get<IBOSysOptions>(1);
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
        EnsureWEXQuerys();
        if (depth > 1)
            return true;

        switch (UpdateDBVersion()) {
        case 0:
            result = static_cast<bool>(CurrentSysUser);
            if (!result)
                ShowErrorMsg(QStringLiteral("Kasutajale \"%1\" ei ole programmi kasutajat loodud. Palun pöördu "
                                            "administraatori poole.")
                                 .arg(user));
            break;
        case 1:
            result = LogintoWEX(user, password, connection, depth + 1);
            break;
        default:
            result = false;
        }
        if (result) {
            LukustaVanaKuu();
            if (depth == 0) {
                executeSql(QStringLiteral("EXECUTE PROCEDURE LogInOutUser(1)"));
                // Where no one reloads a month, old notes of schedule writes still go.
                KustutaVanadMuutused();
            }
            if (depth == 0 && CurrentUserIsDOROROZO())
                TakeUpNewerProgramReports();
        }
    } catch (const std::exception& e) {
        qCWarning(lcLogin).noquote() << e.what();
        ShowErrorMsg(ErrorUserText(e));
        result = false;
    }
    SetLocalNames();
    return result;
}

bool LogintoSystem(int& exitCode)
{
    exitCode = 0;
    // The password may come from the environment, which the process list does not show. It is taken out of
    // the environment once read: every program started later (the remote-support client, the help viewer)
    // would inherit it.
    const bool inEnvironment = qEnvironmentVariableIsSet("WEX_PASSWORD");
    const QString fromEnvironment = QString::fromLocal8Bit(qgetenv("WEX_PASSWORD"));
    qunsetenv("WEX_PASSWORD");
    const bool haveUser = hasOption(OptUsr);
    const bool havePassword = hasOption(OptPsw) || inEnvironment;
    if (haveUser && havePassword) {
        const QString password = hasOption(OptPsw) ? option(OptPsw) : fromEnvironment;
        if (LogintoWEX(option(OptUsr), password, GetDatabaseName(), 0))
            return true;
        exitCode = ExitLoginFailed;
        return false;
    }
    // A night job has nobody to type into the login dialog.
    if (IsCmdLineImport()) {
        ShowErrorMsg(QStringLiteral("Standardimpordiks on vaja kasutajat ja parooli (usr ning psw või WEX_PASSWORD)."));
        exitCode = ExitLoginFailed;
        return false;
    }
    return ShowLoginDlg();
}

bool ShowLoginDlg()
{
    TFWEXLoginWnd dlg;
    return dlg.exec() == QDialog::Accepted;
}

bool IsCmdLineImport()
{
    return hasOption(OptStdImp);
}

void PrintToStdErr(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void SendMessagesToStdErr()
{
    SetMsgHandler([](QWidget*, const TMsgRequest& request) {
        PrintToStdErr(request.text);
        // Nobody answers a night job's questions: the cautious answer.
        return request.question ? (request.withCancel ? TMsgAnswer::Cancel : TMsgAnswer::No) : TMsgAnswer::Ok;
    });
}

namespace {

Q_LOGGING_CATEGORY(lcCmdImport, "wex.stdimport.cmdline")

// The command-line run's progress: on a terminal one line written over as the run goes (nothing when standard
// error is a file or a pipe: a night job's log gets the result, not a line per row); every step and every
// thousandth row as trace notes, which the logging rules turn on ("wex.stdimport.cmdline.debug=true").
class TCmdLineProgressor : public IProgressor {
public:
    explicit TCmdLineProgressor(bool terminal) : m_terminal(terminal) {}
    ~TCmdLineProgressor() override
    {
        if (m_shown)
            std::fputs("\r\033[K", stderr);
    }
    // SIGTERM or SIGINT: the run rolls back and the program ends with its failure code.
    bool GetIsCancelled() const override { return stoprequest::Requested(); }
    void SetInfoMsg(const QString& text) override
    {
        qCDebug(lcCmdImport).noquote() << text;
        // The store's per-row texts ("Salvestan... [ 5 / 1000 ]") carry their own count: the step is the text
        // before it.
        const QString step = text.section(QStringLiteral(" ["), 0, 0);
        if (step != m_text) {
            m_text = step;
            show(true);
        }
    }
    void Setup(int max) override
    {
        m_max = max;
        m_position = 0;
        show(true);
    }
    void StepIt() override { JumpIt(1); }
    void JumpIt(int n) override
    {
        for (int i = 0; i < n; ++i)
            if (++m_position % 1000 == 0)
                qCDebug(lcCmdImport).noquote() << QStringLiteral("%1 / %2").arg(m_position).arg(m_max);
        show(false);
    }

private:
    void show(bool always)
    {
        if (!m_terminal)
            return;
        const int percent = m_max > 0 ? int(qint64(std::min(m_position, m_max)) * 100 / m_max) : -1;
        if (!always && percent == m_percent)
            return;
        m_percent = percent;
        const QString line = percent >= 0 ? QStringLiteral("%1 %2%").arg(m_text).arg(percent) : m_text;
        std::fprintf(stderr, "\r\033[K%s", line.toLocal8Bit().constData());
        std::fflush(stderr);
        m_shown = true;
    }

    bool m_terminal;
    bool m_shown = false;
    QString m_text;
    int m_max = 0;
    int m_position = 0;
    int m_percent = -1;
};

int StdImpHelperTimeoutMs()
{
    const int seconds = TIniFile(GetIniFileName()).ReadInteger(QStringLiteral("Import"), QStringLiteral("SrcReadTimeout"), 30);
    return (seconds > 0 ? seconds : 30) * 1000;
}

}  // namespace

bool ExecCmdAndExit(int& exitCode)
{
    if (!hasOption(OptStdImp))
        return false;
    const QString value = option(OptStdImp);
    const qsizetype colon = value.indexOf(u':');
    const QString name = colon < 0 ? value : value.left(colon);
    const QString file = colon < 0 ? QString() : value.mid(colon + 1);
    const bool mayImport = (CurrentSysUser && CurrentSysUser->GetImport()) || CurrentUserIsDOROROZO();
    if (!mayImport) {
        PrintToStdErr(QStringLiteral("Kasutajal puudub importimise õigus"));
        exitCode = sirFailed;
    } else {
        // The program's trace notes stay off unless the logging rules (QT_LOGGING_RULES, which wins over this)
        // ask for them: standard error carries the result and the skipped rows.
        QLoggingCategory::setFilterRules(QStringLiteral("wex.*.debug=false"));
        TStdImportRun run;
        run.noProgressMs = StdImpHelperTimeoutMs();
        const bool terminal = isatty(fileno(stderr)) != 0;
        // A stop signal the run cannot honour within the grace (a library busy in one call) still names itself.
        const QString line = terminal ? QStringLiteral("\r\033[K") : QString();
        stoprequest::SetForcedEndText(
            (line + QStringLiteral("Standardimport \"%1\" katkestati signaaliga {signal} (%2): töö ei peatunud "
                                   "%3 sekundiga; andmeid ei salvestatud.\n")
                        .arg(name)
                        .arg(int(sirFailed))
                        .arg(stoprequest::GraceSeconds))
                .toLocal8Bit()
                .constData());
        {
            TCmdLineProgressor progress(terminal);
            run.progressor = &progress;
            run.sourceRead = [&run](int) {
                for (const QString& warning : run.warnings)
                    PrintToStdErr(QStringLiteral("Hoiatus: ") + warning);
            };
            exitCode = ExecuteStandardImport({QStringLiteral("Name=") + name, QStringLiteral("File=") + file}, run);
            run.progressor = nullptr;
        }
        if (exitCode == sirOk) {
            PrintToStdErr(QStringLiteral("Standardimport \"%1\": loeti %2 rida, salvestati %3 rida.")
                              .arg(name)
                              .arg(run.read)
                              .arg(run.stored));
            if (const QString miks = EiImporditudPohjus(run); !miks.isEmpty())
                PrintToStdErr(miks);
        } else if (stoprequest::Requested())
            PrintToStdErr(QStringLiteral("Standardimport \"%1\" katkestati signaaliga %2 (%3): andmeid ei salvestatud.")
                              .arg(name, QString::fromLatin1(stoprequest::SignalName(stoprequest::Signal())))
                              .arg(exitCode));
        else
            PrintToStdErr(QStringLiteral("Standardimport \"%1\" ebaõnnestus (%2): %3").arg(name).arg(exitCode).arg(run.message));
        stoprequest::SetForcedEndText(QStringLiteral("Standardimport \"%1\" on lõppenud; programm lõpetati signaaliga {signal}.\n")
                                          .arg(name)
                                          .toLocal8Bit()
                                          .constData());
        if (run.skipped.Arv() > 0 || run.skipped.Markusega() > 0)
            PrintToStdErr(run.skipped.Tekst().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    LogOutUser();
    return true;
}

void LogOutUser()
{
    if (!OPFService)
        return;
    executeSql(QStringLiteral("EXECUTE PROCEDURE LogInOutUser(2)"));
}

void SetLocalNames()
{
    const TUILanguage language = SysSetup ? SysSetup->GetUILanguage() : uilEstonian;
    // Numbers follow the system's regional format; names are always the program's own.
    SetDecimalSeparator(QLocale::system().decimalPoint().front());
    // Both ways: a login after one in the other language of the same run gets its own texts back.
    if (language == uilEnglish)
        SetSysNamesLocale_EN();
    else
        SetSysNamesLocale_EE();
    SetGUIConstantsLanguage(language);
    SetQtLanguage(language);
}

QString GUITimeFormatCaption()
{
    return FormUILanguage() == uilEnglish ? QStringLiteral("Time format") : QStringLiteral("Aja formaat");
}
