#include "store/WEXDataManager.h"

#include "store/DBCreate.h"
#include "store/DBStructure.h"
#include "opf/BOBaseImp.h"
#include "store/FBBOManagerWEXGraafik.h"
#include "store/FBBOManagerWEXRegister.h"
#include "store/FBBOManagerWEXSysteem.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbScript.h"
#include "opf/fb/FbServices.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>

namespace {

// Whether the GUID is of the program's type scheme (either family), so that its slot may be looked up.
bool isProgramType(const QUuid& type)
{
    const quint8 number = type.data4[7];
    return type == boTypeGuid(false, number) || type == boTypeGuid(true, number);
}

}  // namespace

TWEXDataManager::TWEXDataManager(TOPFFireBirdDBConnection* connection)
    : TBaseDataManager(connection), m_fbConnection(connection)
{
    m_fbConnection->SetSharedRoles({wexdb::ReportReaderRole});
}

void TWEXDataManager::InitializeOPF()
{
    SetFilterBuilder(makeRef<TOPFFireBirdFilterBuilder>().get());
    RegisterBOManager(makeRef<TFBBOManagerWEXRegister>(this).get());
    RegisterBOManager(makeRef<TFBBOManagerWEXGraafik>(this).get());
    RegisterBOManager(makeRef<TFBBOManagerWEXSysteem>(this).get());
}

fb::Database& TWEXDataManager::database()
{
    fb::Database& db = m_fbConnection->GetDataBase();
    db.reconnect();  // information calls connect again after an upgrade disconnected
    return db;
}

bool TWEXDataManager::Login(const QString& user, const QString& password, const QString& role)
{
    return m_fbConnection->Login(user, password, role);
}

void TWEXDataManager::BackupDatabase(const QString& backupFiles)
{
    QStringList files;
    for (const QString& line : backupFiles.split(u'\n'))
        if (!line.trimmed().isEmpty())
            files << line.trimmed();
    // The backup service wants the owner's rights; an embedded engine checks no password, so a backup of a
    // local file runs under the owner's name (only DOROROZO gets the command).
    fb::ConnectParams params = m_fbConnection->connectParams();
    if (!fb::isRemotePath(params.database)) {
        params.user = QStringLiteral("SYSDBA");
        params.role.clear();
    }
    fb::backupDatabase(params, files);
}

void TWEXDataManager::GetDatabaseInfo(QStringList& lines)
{
    const fb::DatabaseInfo i = database().info();
    lines << QStringLiteral("FBVer: ") + i.serverVersion
          << QStringLiteral("DBI: %1 (%2.%3)")
                 .arg(i.implementationVersion, QString::number(i.implementation), QString::number(i.baseLevel))
          << QStringLiteral("DB : %1@%2").arg(i.site, i.fileName)
          << QStringLiteral("ODS: %1.%2").arg(i.odsMajor).arg(i.odsMinor)
          << QStringLiteral("OI: %1").arg(i.oldestTransaction)
          << QStringLiteral("OA: %1").arg(i.oldestActive)
          << QStringLiteral("NT: %1").arg(i.nextTransaction)
          << QStringLiteral("CC: %1").arg(i.attachedUsers.size());
}

QString TWEXDataManager::GetDatabaseProp(TDBPropKind kind)
{
    switch (kind) {
    case dpkServer: return database().info().site;
    case dpkFileName: return database().info().fileName;
    case dpkAttachmentCount: return QString::number(database().attachedUsers().size());
    }
    return {};
}

int TWEXDataManager::GetConnectedUsers(QStringList& names)
{
    const QStringList users = database().attachedUsers();
    names << users;
    return static_cast<int>(users.size());
}

void TWEXDataManager::DoDBUpdateProgress(const QString& comment)
{
    if (comment.startsWith(QStringLiteral("cmd:"))) {
        // A type this program does not register, of whatever family, has nothing cached: an upgrade goes on.
        if (comment.mid(4, 7) == QStringLiteral("refresh")) {
            const QUuid type(comment.mid(11, 38));
            if (isProgramType(type) && GetBOOPFInfo(type))
                RefreshBOCache(type);
        } else if (comment.mid(4).trimmed() == QStringLiteral("structure")) {
            wexdb::reconcileStructure(database(), wexdb::structureScript(), m_progress);
        }
        return;
    }
    if (m_progress)
        m_progress(comment);
}

void TWEXDataManager::ExecuteScript(const QString& script)
{
    fb::ScriptRunner runner(database());
    runner.setCommentHandler([this](const QString& c) { DoDBUpdateProgress(c); });
    runner.run(script);
}

void TWEXDataManager::UpgradeDatabase(const QString& script, ProgressCallback progress)
{
    fb::Database& db = database();
    if (db.attachedUsers().size() > 1) {
        db.detach();
        const qsizetype count = database().attachedUsers().size();
        throw EBOError(QStringLiteral("Andmebaasi uuendamiseks peab omama eksklusiivset ligipääsu!\r\nHetkel on "
                                      "andmebaasis %1 kasutajat. Palun sulge kõik programmid mis andmebaasi kasutavad "
                                      "ja proovi uuesti.").arg(count));
    }
    m_progress = std::move(progress);
    const auto report = [this](const QString& text) {
        if (m_progress)
            m_progress(text);
    };
    report(QStringLiteral("Alustan andmebaasi uuendamist..."));
    const std::vector<UpgradeStep> steps = upgradeSteps(script);
    const bool structure = std::any_of(steps.begin(), steps.end(), [](const UpgradeStep& s) { return s.version != 0; });
    if (!structure) {
        ExecuteScript(script);
        Sys_UpgradeDatabase();
        db.detach();
        report(QStringLiteral("Uuendus edukalt lõpetatud!"));
        return;
    }
    report(QStringLiteral("Andmebaasi varukoopia: %1").arg(backupBeforeUpgrade()));
    const fb::ConnectParams own = db.params();
    if (db.isEmbedded()) {
        fb::ConnectParams owner = own;
        owner.user = QStringLiteral("SYSDBA");
        owner.role.clear();
        db.detach();
        db.attach(owner);
    }
    // The connection goes back to its own login, closed, whatever happens.
    struct Restore {
        fb::Database& db;
        const fb::ConnectParams& own;
        ~Restore()
        {
            try {
                db.detach();
                if (db.params().user != own.user) {
                    db.attach(own);
                    db.detach();
                }
            } catch (const std::exception&) {
                // The next login attaches anew.
            }
        }
    } restore{db, own};
    for (size_t i = 0; i < steps.size(); ++i) {
        ExecuteScript(steps[i].script);
        if (i + 1 == steps.size()) {
            // Whatever version an earlier build stored, the structure ends as the creation script makes it:
            // before the last version is stored, so that a run killed before it is done repeats it.
            report(QStringLiteral("Andmebaasi struktuuri võrdlemine"));
            wexdb::reconcileStructure(database(), wexdb::structureScript(), m_progress);
            Sys_UpgradeDatabase();
        }
        if (steps[i].version != 0) {
            ExecuteScript(wexdb::versionStoreText(steps[i].version));
            report(QStringLiteral("Andmebaasi struktuuri versioon on nüüd %1").arg(steps[i].version));
        }
    }
    report(QStringLiteral("Uuendus edukalt lõpetatud!"));
}

std::vector<TWEXDataManager::UpgradeStep> TWEXDataManager::upgradeSteps(const QString& stream)
{
    // The version texts as the stream's builder wrote them, the version in place of 0.
    static const QRegularExpression versionText([] {
        const QString text = wexdb::versionStoreText(0);
        const qsizetype zero = text.indexOf(QStringLiteral("='0'")) + 2;
        return QRegularExpression::escape(text.left(zero)) + QStringLiteral("(\\d+)")
               + QRegularExpression::escape(text.mid(zero + 1));
    }());
    std::vector<UpgradeStep> steps;
    qsizetype from = 0;
    for (auto it = versionText.globalMatch(stream); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        steps.push_back({stream.mid(from, m.capturedStart() - from), m.captured(1).toInt()});
        from = m.capturedEnd();
    }
    const QString rest = stream.mid(from);
    if (steps.empty() || !rest.trimmed().isEmpty())
        steps.push_back({rest, 0});
    return steps;
}

QString TWEXDataManager::backupBeforeUpgrade()
{
    QString version;
    {
        fb::Transaction tr(database());
        fb::Statement st(tr, QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DBVersioon'"));
        st.execute();
        version = st.hasRow() && !st.isNull(0) ? st.asString(0).trimmed() : QStringLiteral("0");
        st.close();
        tr.rollback();
    }
    // Beside the database file as the engine sees it (on a server, the server's path): a new name every time,
    // so that a second try never writes over the copy taken before the first.
    const QString file = database().info().fileName;
    const qsizetype slash = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    QString base = file.mid(slash + 1);
    if (base.contains(u'.'))
        base = base.left(base.lastIndexOf(u'.'));
    const QString backup = file.left(slash + 1) + QStringLiteral("%1-%2-%3.fbk")
                                                     .arg(base, version,
                                                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    try {
        BackupDatabase(backup);
    } catch (const std::exception& e) {
        throw EBOError(QStringLiteral("Andmebaasist ei õnnestunud enne uuendamist varukoopiat teha, uuendust ei alustatud!"
                                      "\r\n\r\n%1").arg(QString::fromUtf8(e.what())));
    }
    return backup;
}

QString TWEXDataManager::serverScriptName(int odsMajor, int odsMinor)
{
    return odsMajor > 11 || (odsMajor == 11 && odsMinor > 0) ? QStringLiteral("UCS_GT_11_0") : QStringLiteral("UCS_LT_11_1");
}

QString TWEXDataManager::serverScript(const QString& name)
{
    QFile f(QStringLiteral(":/sql/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw EBOError(QStringLiteral("Serveri skript %1 puudub programmist!").arg(name));
    const QByteArray packed = f.readAll();

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw EBOError(QStringLiteral("Serveri skripti %1 lahtipakkimine ebaõnnestus!").arg(name));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    zs.avail_in = static_cast<uInt>(packed.size());
    QByteArray text;
    char block[1024];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(block);
        zs.avail_out = sizeof block;
        rc = inflate(&zs, Z_NO_FLUSH);
        text.append(block, static_cast<qsizetype>(sizeof block - zs.avail_out));
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw EBOError(QStringLiteral("Serveri skripti %1 lahtipakkimine ebaõnnestus!").arg(name));
    return QString::fromUtf8(text);
}

void TWEXDataManager::Sys_UpgradeDatabase()
{
    const fb::DatabaseInfo info = database().info();
    QString script = QStringLiteral("\r\n") + serverScript(serverScriptName(info.odsMajor, info.odsMinor));
    // The stored source of every user procedure and trigger is removed after the server script. Firebird 3
    // lets only the database's owner (or an administrator) change a system table, and only to empty a
    // source that is there; it refuses the whole statement when a row's source is empty already (every
    // upgrade after the first): such rows are left out. For anyone else (DOROROZO on a database SYSDBA
    // made) the sources stay, as in a database just made.
    if (maySetSources())
        script += QStringLiteral("\r\nUPDATE RDB$PROCEDURES SET RDB$PROCEDURE_SOURCE = NULL WHERE(RDB$SYSTEM_FLAG = 0)"
                                 "AND(RDB$PROCEDURE_SOURCE IS NOT NULL);"
                                 "UPDATE RDB$TRIGGERS SET RDB$TRIGGER_SOURCE = NULL WHERE((RDB$SYSTEM_FLAG IS NULL)"
                                 "OR(RDB$SYSTEM_FLAG = 0))AND(RDB$TRIGGER_SOURCE IS NOT NULL);COMMIT WORK;");
    ExecuteScript(script);
}

bool TWEXDataManager::maySetSources()
{
    fb::Transaction tr(database());
    fb::Statement st(tr, QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE(CURRENT_USER = 'SYSDBA')OR(CURRENT_ROLE = "
                                        "'RDB$ADMIN')OR(CURRENT_USER = (SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS "
                                        "WHERE RDB$RELATION_NAME = 'RDB$DATABASE'))"));
    st.execute();
    const bool may = st.hasRow();
    tr.rollback();
    return may;
}
