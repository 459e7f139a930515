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
#include "forms/base/FormEnv.h"
#include "forms/base/MsgDlg.h"
#include "forms/base/QtLanguage.h"
#include "forms/pickers/WEXColumns.h"
#include "opf/AppError.h"
#include "opf/OPFBaseDM.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/uAppUtils.h"
#include "store/WEXDataManager.h"
#include "store/cWEXQuerys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

std::unique_ptr<TOptionParser> CmdLineParser;
QString DBHostAddress;

namespace {

const QString OptIni = QStringLiteral("ini");
const QString OptDb = QStringLiteral("db");
const QString OptUsr = QStringLiteral("usr");
const QString OptPsw = QStringLiteral("psw");
const QString OptStdImp = QStringLiteral("stdimp");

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

QString programPath()
{
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QDir::current().filePath(QStringLiteral("wex")) : path;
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

bool LogintoWEX(const QString& user, const QString& password, const QString& connection, int depth)
{
    InitOPF(connection);
    try {
        if (!OPFService->Login(user, password, QString())) {
            ShowErrorMsg(QStringLiteral("Programmi käivitamine ebaõnnestus, palun kontrolli kasutajanime ja parooli."));
            return false;
        }
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        QString text = QStringLiteral("Andmebaasi sisenemine ebaõnnestus.");
        const QString hint = loginHint(error);
        if (!hint.isEmpty())
            text += QStringLiteral("\n\n") + hint;
        text += QStringLiteral("\n\n") + error;
        ShowErrorMsg(text);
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
            if (depth == 0)
                executeSql(QStringLiteral("EXECUTE PROCEDURE LogInOutUser(1)"));
        }
    } catch (const std::exception& e) {
        ShowErrorMsg(QString::fromUtf8(e.what()));
        result = false;
    }
    SetLocalNames();
    return result;
}

bool LogintoSystem(int& exitCode)
{
    exitCode = 0;
    // The password may come from the environment, which the process list does not show.
    const bool haveUser = hasOption(OptUsr);
    const bool havePassword = hasOption(OptPsw) || qEnvironmentVariableIsSet("WEX_PASSWORD");
    if (haveUser && havePassword) {
        const QString password =
            hasOption(OptPsw) ? option(OptPsw) : QString::fromLocal8Bit(qgetenv("WEX_PASSWORD"));
        if (LogintoWEX(option(OptUsr), password, GetDatabaseName(), 0))
            return true;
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

bool ExecCmdAndExit(int& exitCode)
{
    if (!hasOption(OptStdImp))
        return false;
    const QString value = option(OptStdImp);
    const qsizetype colon = value.indexOf(u':');
    const QString name = colon < 0 ? value : value.left(colon);
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("Standard importi \"%1\" ei saa käivitada: andmete import puudub sellest programmi "
                                "versioonist.")
                     .arg(name)
                     .toLocal8Bit()
                     .constData());
    LogOutUser();
    exitCode = ExitStdImpUnavailable;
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
