#include "store/FBBOManagerWEXSysteem.h"

#include "opf/uAppUtils.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

namespace {

// The schedule-log triggers, switched together; the first one's state is the setting.
const char* const scheduleLogTriggers[] = {"Gr_LogChange", "GPT_LogChange", "GTA_LogChange", "GLT_LogChange"};

// A mapped property the object cannot take: reported without the statement.
class EUnknownProperty : public EFBBOMngrError {
public:
    using EFBBOMngrError::EFBBOMngrError;
};

qsizetype nameIndex(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString badValue(const QString& className, const PropInfo& p, const QString& text)
{
    return QStringLiteral("Objekti \"%1\" välja \"%2\" väärtus \"%3\" ei ole tüübi %4 väärtus!")
        .arg(className, p.name, text, p.typeName);
}

// An empty date has no text. Rows written as "0000-00-00" (a date that does not exist) read as empty too,
// so that such a row never stops the settings from loading.
TDateTime readDate(const QString& className, const PropInfo& p, const QString& text)
{
    if (text.isEmpty())
        return EmptyDate;
    try {
        return StrToDateEx(QStringLiteral("yyyy-mm-dd"), text);
    } catch (const EConvertError&) {
        bool digits = false, zeros = true;
        for (const QChar c : text) {
            digits = digits || c.isDigit();
            zeros = zeros && (c == u'0' || !c.isDigit());
        }
        if (digits && zeros)
            return EmptyDate;
        throw EFBBOMngrError(badValue(className, p, text));
    }
}

}  // namespace

void TFBBOManagerWEXSysteem::registerSettingsActions()
{
    registerAction(QStringLiteral("LoadTBOSysOptions"), &TFBBOManagerWEXSysteem::LoadTBOSysOptions);
    registerAction(QStringLiteral("SaveTBOSysOptions"), &TFBBOManagerWEXSysteem::SaveTBOSysOptions);
    registerAction(QStringLiteral("DeleteTBOSysOptions"), &TFBBOManagerWEXSysteem::DeleteTBOSysOptions);
    registerAction(QStringLiteral("LoadTBOExecuteSQL"), &TFBBOManagerWEXSysteem::LoadTBOExecuteSQL);
}

// --- name/value rows

void TFBBOManagerWEXSysteem::LoadConfigBO(TBOBase& bo, const TBOOPFInfo& info, const QString& sql,
                                          const std::function<void(fb::Statement&)>& bind)
{
    const QString className = bo.BOClass().name;
    fb::Transaction tr(database());
    // A load commits also when it fails; the error follows.
    auto commitQuietly = [&tr] {
        try {
            if (tr.isActive())
                tr.commit();
        } catch (const std::exception&) {
        }
    };
    try {
        fb::Statement st(tr, sql);
        if (bind)
            bind(st);
        st.open();
        while (st.fetch()) {
            const qsizetype index = nameIndex(info.columns, st.asString(0).trimmed());
            if (index < 0)
                continue;
            const QString propName = info.properties[index].startsWith(u':') ? info.properties[index].mid(1)
                                                                              : info.properties[index];
            const PropInfo* p = bo.BOClass().properties.find(propName);
            if (!p || p->isReadOnly())
                throw EUnknownProperty(QStringLiteral("Objekti \"%1\" välja \"%2\" lugemisel tundmatu property!")
                                           .arg(className, propName));
            const bool isNull = st.isNull(1);
            const QString raw = isNull ? QString() : st.asString(1);
            const QString text = raw.trimmed();
            switch (p->kind) {
            case PropKind::Integer:
            case PropKind::Int64: {
                if (isNull)
                    break;
                bool ok = false;
                const qint64 v = text.toLongLong(&ok);
                if (!ok)
                    throw EFBBOMngrError(badValue(className, *p, text));
                p->set(bo, PropValue(v));
                break;
            }
            case PropKind::Enumeration: {
                if (p->isBoolean()) {
                    p->set(bo, PropValue(qint64(StrToBoolean(text) ? 1 : 0)));
                    break;
                }
                if (text.isEmpty())
                    break;  // no value keeps the default
                const qsizetype ordinal = nameIndex(p->enumNames, text);
                if (ordinal < 0)
                    throw EFBBOMngrError(badValue(className, *p, text));
                p->set(bo, PropValue(qint64(ordinal)));
                break;
            }
            case PropKind::Float:
                if (QStringLiteral("TDate;TTime;TDateTime").split(u';').contains(p->typeName, Qt::CaseInsensitive)) {
                    p->set(bo, PropValue(readDate(className, *p, text)));
                } else {
                    bool ok = false;
                    const double v = text.toDouble(&ok);
                    if (!ok)
                        throw EFBBOMngrError(badValue(className, *p, text));
                    p->set(bo, PropValue(v));
                }
                break;
            case PropKind::String:
                p->set(bo, PropValue(raw));
                break;
            case PropKind::Set: {
                QString members = text;
                if (members.startsWith(u'[') && members.endsWith(u']'))
                    members = members.mid(1, members.size() - 2);
                qint64 bits = 0;
                for (const QString& member : members.split(u',', Qt::SkipEmptyParts)) {
                    const qsizetype bit = nameIndex(p->enumNames, member.trimmed());
                    if (bit < 0)
                        throw EFBBOMngrError(badValue(className, *p, member.trimmed()));
                    bits |= qint64(1) << bit;
                }
                p->set(bo, PropValue(bits));
                break;
            }
            case PropKind::Interface: {
                if (isNull || text.compare(u"NULL", Qt::CaseInsensitive) == 0) {
                    p->set(bo, PropValue(Ref<IBOBase>()));
                    break;
                }
                bool ok = false;
                const qint64 id = text.toLongLong(&ok);
                if (!ok)
                    throw EFBBOMngrError(badValue(className, *p, text));
                p->set(bo, PropValue(GetOPFSystem()->GetBOPointer(p->refType, static_cast<TBOID>(id))));
                break;
            }
            case PropKind::Stream:
                throw EFBBOMngrError(unknownReadKind(className, *p));
            }
        }
        st.close();
        tr.commit();
    } catch (const EUnknownProperty&) {
        commitQuietly();
        throw;
    } catch (const std::exception& e) {
        commitQuietly();
        HandleError(e, withStatement(exceptionMessage(e), sql));
    }
}

void TFBBOManagerWEXSysteem::SaveConfigBO(fb::Transaction& tr, TBOBase& bo, const TBOOPFInfo& info,
                                          const QString& existsSql, const QString& updateSql,
                                          const QString& insertSql,
                                          const std::function<void(fb::Statement&)>& bind, QString& sql)
{
    sql = existsSql;
    fb::Statement exists(tr, existsSql);
    sql = updateSql;
    fb::Statement update(tr, updateSql);
    sql = insertSql;
    fb::Statement insert(tr, insertSql);
    for (qsizetype i = info.columns.size() - 1; i >= 0; --i) {
        const QString& name = info.columns[i];
        const QString propName = info.properties[i].startsWith(u':') ? info.properties[i].mid(1) : info.properties[i];

        sql = existsSql;
        exists.setString(QStringLiteral("Name"), name);
        if (bind)
            bind(exists);
        exists.execute();
        const bool found = exists.hasRow() && !exists.isNull(0);
        exists.close();

        fb::Statement& st = found ? update : insert;
        sql = found ? updateSql : insertSql;
        st.setString(QStringLiteral("Name"), name);
        // The empty date, an empty text: NULL, which reads back as empty.
        const QString value = GetPropertyValue(bo, propName);
        if (value.isEmpty())
            st.setNull(QStringLiteral("ParVal"));
        else
            st.setString(QStringLiteral("ParVal"), value);
        if (bind)
            bind(st);
        st.execute();
        st.close();
    }
}

// --- system settings

void TFBBOManagerWEXSysteem::LoadTBOSysOptions(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    LoadConfigBO(obj, info, QStringLiteral("SELECT Name,ParVal FROM SYS_ParamSys"));

    const QString sql = QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE(UPPER(RDB$TRIGGER_NAME) = "
                                       "UPPER('%1'))").arg(QLatin1String(scheduleLogTriggers[0]));
    fb::Transaction tr(database());
    bool active = false;
    try {
        fb::Statement st(tr, sql);
        st.execute();
        active = st.hasRow() && !st.isNull(0) && st.asInt(0) == 0;
        st.close();
        tr.commit();
    } catch (const std::exception& e) {
        try {
            if (tr.isActive())
                tr.commit();
        } catch (const std::exception&) {
        }
        HandleError(e, withStatement(exceptionMessage(e), sql));
    }
    obj.setProperty(QStringLiteral("Logi_Graafik"), PropValue(qint64(active ? 1 : 0)));
}

void TFBBOManagerWEXSysteem::SaveTBOSysOptions(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    QString sql;
    try {
        fb::Transaction tr(database());
        SaveConfigBO(tr, obj, info, QStringLiteral("SELECT 1 FROM SYS_ParamSys WHERE(Name=:Name)"),
                     QStringLiteral("UPDATE SYS_ParamSys SET ParVal=:ParVal, CHANGED=CURRENT_TIMESTAMP WHERE(Name=:Name)"),
                     QStringLiteral("INSERT INTO SYS_ParamSys(UID, Name, ParVal, CHANGED) VALUES(GEN_ID(GEN_SYS_ParamSys,1), "
                                    ":Name, :ParVal,CURRENT_TIMESTAMP)"),
                     {}, sql);
        const PropValue logi = obj.getProperty(QStringLiteral("Logi_Graafik"));
        const bool on = std::holds_alternative<qint64>(logi) && std::get<qint64>(logi) != 0;
        for (const char* trigger : scheduleLogTriggers) {
            sql = QStringLiteral("ALTER TRIGGER %1 %2").arg(QLatin1String(trigger), on ? u"ACTIVE" : u"INACTIVE");
            fb::Statement st(tr, sql);
            st.execute();
        }
        tr.commit();
    } catch (const std::exception& e) {
        HandleError(e, withStatement(exceptionMessage(e), sql));
    }
}

void TFBBOManagerWEXSysteem::DeleteTBOSysOptions(IBOBase*, TBOOPFInfo&)
{
    throw EBOMngrError(QStringLiteral("Süsteemi parameetreid ei saa kustutada!"));
}

// --- free SQL

void TFBBOManagerWEXSysteem::LoadTBOExecuteSQL(IBOBase* bo, TBOOPFInfo&)
{
    auto* command = supports<IBOExecuteSQL>(bo);
    if (!command)
        throw EBOMngrError(QStringLiteral("Objekt ei ole SQL käsk!"));
    const QString sql = command->GetCommand();
    try {
        fb::Transaction tr(database());
        // The command is run as written: it is the caller's whole statement, without parameters.
        fb::Statement st(tr, sql, fb::Statement::Markers::Raw);
        if (sql.startsWith(QStringLiteral("SELECT"))) {
            st.open();
            st.fetch();
        } else {
            st.execute();
        }
        if (st.hasRow()) {
            for (int i = st.columnCount() - 1; i >= 0; --i)
                command->SetValues(i, st.value(i));
        } else {
            command->SetValues(0, QVariant());
        }
        st.close();
        tr.commit();
    } catch (const std::exception& e) {
        HandleError(e, withStatement(exceptionMessage(e), sql));
    }
}
