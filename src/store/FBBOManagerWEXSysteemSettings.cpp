/*
 * Keeps settings objects as name/value rows, one row per mapped column, for system options and for
 * each user's preferences, and runs free SQL commands. LoadConfigBO fills the object and stores a
 * snapshot of its values in m_configRead under class name and ID. SaveConfigBO compares the object
 * with that snapshot and sends just the differences, packed into one blob that the block from
 * configRowsBlock unpacks and merges. The snapshot is replaced after commit, so loading before
 * saving is what keeps a save small. The schedule-log switch is not a row but the active state of
 * database triggers.
 */
#include "store/FBBOManagerWEXSysteem.h"

#include "opf/PropCodec.h"
#include "opf/fb/FbStatement.h"
#include "schedule/BOSystemUser.h"

#include <algorithm>

namespace {

// The schedule-log triggers, switched together; the first one's state is the setting.
const char* const scheduleLogTriggers[] = {"Gr_LogChange", "GPT_LogChange", "GTA_LogChange", "GLT_LogChange"};
// The switch's key among the values read (no map column has this name).
const QString ScheduleLogKey = QStringLiteral("*LOGI_GRAAFIK");

bool scheduleLogOn(TBOBase& obj)
{
    return codec::intOf(obj.getProperty(QStringLiteral("Logi_Graafik"))) != 0;
}

}  // namespace

void TFBBOManagerWEXSysteem::registerSettingsActions()
{
    registerAction(QStringLiteral("LoadTBOSysOptions"), &TFBBOManagerWEXSysteem::LoadTBOSysOptions);
    registerAction(QStringLiteral("SaveTBOSysOptions"), &TFBBOManagerWEXSysteem::SaveTBOSysOptions);
    registerAction(QStringLiteral("DeleteTBOSysOptions"), &TFBBOManagerWEXSysteem::DeleteTBOSysOptions);
    registerAction(QStringLiteral("LoadTBOExecuteSQL"), &TFBBOManagerWEXSysteem::LoadTBOExecuteSQL);
    registerAction(QStringLiteral("LoadTBOSysUser"), &TFBBOManagerWEXSysteem::LoadTBOSysUser);
    registerAction(QStringLiteral("SaveTBOSysUser"), &TFBBOManagerWEXSysteem::SaveTBOSysUser);
}

// --- name/value rows

void TFBBOManagerWEXSysteem::LoadConfigBO(TBOBase& bo, const TBOOPFInfo& info, const QString& sql,
                                          const std::function<void(fb::Statement&)>& bind)
{
    const QString className = bo.BOClass().name;
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        fb::Statement& st = action.statement(sql);
        if (bind)
            bind(st);
        st.open();
        while (st.fetch()) {
            const QString name = st.asString(0).trimmed();
            const auto m = std::find_if(info.mapped.begin(), info.mapped.end(), [&](const MappedColumn& c) {
                return c.column.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (m == info.mapped.end())
                continue;
            // The property info stored in the map belongs to info.boClass. An object of another
            // class has to look its property up by name in its own class.
            const PropInfo* p = &bo.BOClass() == info.boClass ? m->info : bo.BOClass().properties.find(m->property);
            if (!p || p->isReadOnly())
                throw EActionError(QStringLiteral("Objekti \"%1\" välja \"%2\" lugemisel tundmatu property!")
                                       .arg(className, m->property));
            const bool isNull = st.isNull(1);
            PropValue v = codec::fromText(*p, isNull ? QString() : st.asString(1), isNull, className);
            // A monostate means the text gave no value to set, so the property keeps what it had.
            if (!std::holds_alternative<std::monostate>(v))
                p->set(bo, resolved(*p, std::move(v)));
        }
        st.close();
    });
    // The snapshot is taken from the object, not from the rows, so it also covers columns that had
    // no row; these are not written until someone changes them. It replaces any earlier snapshot
    // whole, including extra keys added to it.
    m_configRead[{className, bo.id()}] = configValues(bo, info);
}

// Gives null when no snapshot exists for this class and ID; the savers then treat every value as
// changed.
TFBBOManagerWEXSysteem::ConfigValues* TFBBOManagerWEXSysteem::configRead(TBOBase& bo)
{
    const auto found = m_configRead.find({bo.BOClass().name, bo.id()});
    return found == m_configRead.end() ? nullptr : &found->second;
}

// The callback holds its own copies of the key and the values, so later edits to the object do not
// reach the snapshot. The values have to be collected before this call.
void TFBBOManagerWEXSysteem::rememberSaved(MapperAction& action, TBOBase& bo, ConfigValues saved)
{
    // Taken as read only once the rows are in: a save the unit of work rolls back still has its changes to
    // write.
    action.tr().afterCommit([this, key = std::make_pair(bo.BOClass().name, bo.id()), saved = std::move(saved)] {
        m_configRead[key] = saved;
    });
}

// Uses the same text conversion as SaveConfigBO, so equal values compare equal there. Keys are
// upper-cased column names, and lookups must upper-case theirs too. A property with no text form
// is left out.
TFBBOManagerWEXSysteem::ConfigValues TFBBOManagerWEXSysteem::configValues(TBOBase& bo, const TBOOPFInfo& info)
{
    ConfigValues values;
    for (size_t i = 0; i < info.mapped.size(); ++i) {
        const PropInfo& p = mappedProperty(bo, info, i);
        if (const std::optional<QString> value = codec::toParamText(p, p.get(bo)))
            values.insert(info.mapped[i].column.toUpper(), *value);
    }
    return values;
}

// The first argument adds block parameters after R, the second is the statement run for each row
// with N and V set. Name Lang with value et arrives as 4,2;Langet: the comma gives NL 4, the
// semicolon gives VL 2, N is taken from byte 5, V from byte 9, and P ends at 11, past the length
// of 10. Because lengths decide the cuts, names and values may contain commas and semicolons. N
// holds 40 characters, at most 160 bytes in UTF-8, and V holds 8000, at most 32000 bytes.
QString TFBBOManagerWEXSysteem::configRowsBlock(const QString& params, const QString& merge)
{
    // The rows come as one binary text of "<name bytes>,<value bytes>;<name><value>" (UTF-8, no value:
    // NULL), taken apart by byte positions, which a binary blob reaches without decoding what lies before.
    return QStringLiteral("EXECUTE BLOCK (R BLOB SUB_TYPE BINARY = ?%1) AS\n"
                          "DECLARE P INTEGER = 1;\n"
                          "DECLARE E INTEGER;\n"
                          "DECLARE K INTEGER;\n"
                          "DECLARE NL INTEGER;\n"
                          "DECLARE VL INTEGER;\n"
                          "DECLARE N VARCHAR(40) CHARACTER SET UTF8;\n"
                          "DECLARE V VARCHAR(8000) CHARACTER SET UTF8;\n"
                          "BEGIN\n"
                          "  E = OCTET_LENGTH(R);\n"
                          "  WHILE (P <= E) DO\n"
                          "  BEGIN\n"
                          "    K = POSITION(_OCTETS ',', R, P);\n"
                          "    NL = CAST(CAST(SUBSTRING(R FROM P FOR K - P) AS VARCHAR(10) CHARACTER SET OCTETS) AS INTEGER);\n"
                          "    P = K + 1;\n"
                          "    K = POSITION(_OCTETS ';', R, P);\n"
                          "    VL = CAST(CAST(SUBSTRING(R FROM P FOR K - P) AS VARCHAR(10) CHARACTER SET OCTETS) AS INTEGER);\n"
                          "    P = K + 1;\n"
                          "    N = CAST(SUBSTRING(R FROM P FOR NL) AS VARCHAR(160) CHARACTER SET OCTETS);\n"
                          "    P = P + NL;\n"
                          "    V = NULL;\n"
                          "    IF (VL > 0) THEN\n"
                          "      V = CAST(SUBSTRING(R FROM P FOR VL) AS VARCHAR(32000) CHARACTER SET OCTETS);\n"
                          "    P = P + VL;\n"
                          "    %2;\n"
                          "  END\n"
                          "END")
        .arg(params, merge);
}

void TFBBOManagerWEXSysteem::SaveConfigBO(MapperAction& action, TBOBase& bo, const TBOOPFInfo& info,
                                          const QString& blockSql, const std::function<void(fb::Statement&)>& bind)
{
    const ConfigValues* read = configRead(bo);
    // Every changed row in one statement: a window that closes writes dozens of them.
    QByteArray rows;
    // Counts down from the last column to index 0; testing before the decrement keeps the unsigned
    // index from wrapping, and an empty map makes no pass.
    for (size_t i = info.mapped.size(); i-- > 0;) {
        const QString& name = info.mapped[i].column;
        // The empty date, an empty text: NULL, which reads back as empty.
        const PropInfo& p = mappedProperty(bo, info, i);
        const std::optional<QString> value = codec::toParamText(p, p.get(bo));
        // A property that cannot be turned into text stops the save before any row is sent, rather
        // than being silently left out.
        if (!value)
            throw EBOMngrError(codec::unknownWriteKind(bo.BOClass().name, p));
        // What this workstation did not change stays as the others may have saved it since.
        if (read) {
            // A column missing from the snapshot counts as changed and is written.
            const auto was = read->find(name.toUpper());
            if (was != read->end() && *was == *value)
                continue;
        }
        // The lengths must be those of the UTF-8 bytes, since the block cuts by bytes: a value of
        // one letter ä has length 2, not 1.
        const QByteArray n = name.toUtf8();
        const QByteArray v = value->toUtf8();
        rows += QByteArray::number(n.size()) + ',' + QByteArray::number(v.size()) + ';' + n + v;
    }
    // With nothing changed no statement is run at all.
    if (rows.isEmpty())
        return;
    TraceStatement(blockSql);
    fb::Statement& block = action.statement(blockSql);
    // The blob is always parameter 0; bind may fill just the ones after it.
    block.setBlob(0, rows);
    if (bind)
        bind(block);
    block.execute();
    block.close();
}

// --- system settings

void TFBBOManagerWEXSysteem::LoadTBOSysOptions(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    LoadConfigBO(obj, info, QStringLiteral("SELECT Name,ParVal FROM SYS_ParamSys"));

    // Only the first trigger is asked, as the save switches all of them together. The system table
    // stores an inactive flag, so 0 means on; a missing trigger or a null flag reads as off.
    const QString sql = QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE(UPPER(RDB$TRIGGER_NAME) = "
                                       "UPPER('%1'))").arg(QLatin1String(scheduleLogTriggers[0]));
    bool active = false;
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        fb::Statement& st = action.statement(sql);
        st.execute();
        active = st.hasRow() && !st.isNull(0) && st.asInt(0) == 0;
        st.close();
    });
    obj.setProperty(QStringLiteral("Logi_Graafik"), PropValue(qint64(active ? 1 : 0)));
    // Has to come after LoadConfigBO, which replaces the snapshot. With the switch recorded here,
    // a save can tell whether it was moved.
    if (ConfigValues* read = configRead(obj))
        read->insert(ScheduleLogKey, QString::number(active ? 1 : 0));
}

void TFBBOManagerWEXSysteem::SaveTBOSysOptions(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    const bool on = scheduleLogOn(obj);
    const ConfigValues* read = configRead(obj);
    // Without a snapshot, or without the switch in it, the triggers are set anyway. Otherwise they
    // are altered only on a real change, for example from 0 to 1, so an ordinary save of options
    // runs no DDL.
    const bool switchLog = !read || read->value(ScheduleLogKey) != QString::number(on ? 1 : 0);
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        static const QString block = configRowsBlock(
            QString(), QStringLiteral("MERGE INTO SYS_ParamSys S USING RDB$DATABASE ON S.Name = :N "
                                      "WHEN MATCHED THEN UPDATE SET ParVal = :V, CHANGED = CURRENT_TIMESTAMP "
                                      "WHEN NOT MATCHED THEN INSERT (UID, Name, ParVal, CHANGED) "
                                      "VALUES (GEN_ID(GEN_SYS_ParamSys, 1), :N, :V, CURRENT_TIMESTAMP)"));
        SaveConfigBO(action, obj, info, block);
        if (switchLog)
            for (const char* trigger : scheduleLogTriggers)
                action.run(QStringLiteral("ALTER TRIGGER %1 %2").arg(QLatin1String(trigger), on ? u"ACTIVE" : u"INACTIVE"));
        ConfigValues saved = configValues(obj, info);
        // configValues covers mapped columns only, so the switch is added by hand. Left out, the
        // next save would find no earlier value and alter the triggers again.
        saved.insert(ScheduleLogKey, QString::number(on ? 1 : 0));
        rememberSaved(action, obj, std::move(saved));
    });
}

// Refuses in every case, before any statement is run.
void TFBBOManagerWEXSysteem::DeleteTBOSysOptions(IBOBase*, TBOOPFInfo&)
{
    throw EBOMngrError(QStringLiteral("Süsteemi parameetreid ei saa kustutada!"));
}

// --- user preferences

void TFBBOManagerWEXSysteem::LoadTBOSysUser(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    // The database administrator's preferences stay at their empty values.
    if (obj.id() == TSystemUser::SysdbaID)
        return;
    const TBOID userID = obj.id();
    // The snapshot is stored under the object's ID, so each user's preferences are compared with
    // that user's own last read values.
    LoadConfigBO(obj, info, QStringLiteral("SELECT Name,ParVal FROM SYS_ParamUsr WHERE UserID=:UsrID"),
                 [userID](fb::Statement& st) { st.setInt(QStringLiteral("UsrID"), userID); });
}

void TFBBOManagerWEXSysteem::SaveTBOSysUser(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    // Matches the load, which reads nothing for this user: no rows are written and no snapshot is
    // kept.
    if (obj.id() == TSystemUser::SysdbaID)
        return;
    const TBOID userID = obj.id();
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        // The extra parameter U puts the user into the merge condition, so the same name can have
        // one row per user. The text is built once and reused for all users, which is why the user
        // ID is bound and not written into it.
        static const QString block = configRowsBlock(
            QStringLiteral(", U INTEGER = ?"),
            QStringLiteral("MERGE INTO SYS_ParamUsr S USING RDB$DATABASE ON S.UserID = :U AND S.Name = :N "
                           "WHEN MATCHED THEN UPDATE SET ParVal = :V, CHANGED = CURRENT_TIMESTAMP "
                           "WHEN NOT MATCHED THEN INSERT (UID, UserID, Name, ParVal, CHANGED) "
                           "VALUES (GEN_ID(GEN_SYS_ParamUsr, 1), :U, :N, :V, CURRENT_TIMESTAMP)"));
        // Index 1 is U, the second question mark in the block's header; index 0 is the blob.
        SaveConfigBO(action, obj, info, block, [userID](fb::Statement& st) { st.setInt(1, userID); });
        rememberSaved(action, obj, configValues(obj, info));
    });
}

// --- free SQL

void TFBBOManagerWEXSysteem::LoadTBOExecuteSQL(IBOBase* bo, TBOOPFInfo&)
{
    auto* command = supports<IBOExecuteSQL>(bo);
    if (!command)
        throw EBOMngrError(QStringLiteral("Objekt ei ole SQL käsk!"));
    const QString sql = command->GetCommand();
    TraceStatement(sql);
    // The command may write: it commits only when it succeeds.
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        // The command is run as written: it is the caller's whole statement, without parameters. Kept prepared
        // like the mapper's own: the checks of a save run the same commands every time.
        fb::Statement& st = action.statement(sql, fb::Statement::Markers::Raw);
        // The comparison is case-sensitive and looks at the very first characters. Any other text
        // is executed instead of opened, and may still leave a row to pass on.
        if (sql.startsWith(QStringLiteral("SELECT"))) {
            st.open();
            st.fetch();
        } else {
            st.execute();
        }
        if (st.hasRow()) {
            // One row at most reaches the command object, its columns handed over from last to
            // first. Further rows of a SELECT are not fetched.
            for (int i = st.columnCount() - 1; i >= 0; --i)
                command->SetValues(i, st.value(i));
        } else {
            // Without a row, an empty value goes into position 0, so the caller finds a null
            // there.
            command->SetValues(0, QVariant());
        }
        st.close();
    });
}
