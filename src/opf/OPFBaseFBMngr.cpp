#include "opf/OPFBaseFBMngr.h"

#include "opf/BOCache.h"
#include "opf/BOList.h"
#include "opf/DateFormat.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbNames.h"
#include "opf/fb/FbSqlText.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "opf/uAppUtils.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

QString propertyName(const QString& mapped)
{
    return mapped.startsWith(u':') ? mapped.mid(1) : mapped;
}

// Blanks and control characters off both ends, as the column texts are read.
qint64 intOf(const PropValue& v)
{
    return std::holds_alternative<qint64>(v) ? std::get<qint64>(v) : 0;
}

double floatOf(const PropValue& v)
{
    return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0;
}

QString textOf(const PropValue& v)
{
    return std::holds_alternative<QString>(v) ? std::get<QString>(v) : QString();
}

IBOBase* refOf(const PropValue& v)
{
    return std::holds_alternative<Ref<IBOBase>>(v) ? std::get<Ref<IBOBase>>(v).get() : nullptr;
}

// Position of a value name, compared without regard to case; -1 when absent.
qsizetype nameIndex(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isTypeName(const PropInfo& p, const char16_t* name)
{
    return p.typeName.compare(QStringView(name), Qt::CaseInsensitive) == 0;
}

void setValue(TBOBase& bo, const PropInfo& p, const PropValue& value)
{
    if (!p.set)
        throw EFBBOMngrError(QStringLiteral("Property \"%1\" on ainult loetav").arg(p.name));
    p.set(bo, value);
}

}  // namespace

// --- TOPFBaseBOManager

TOPFBaseBOManager::TOPFBaseBOManager(IOPFInternalService* dataManager)
    : m_dataManager(dataManager)
{
}

std::unique_ptr<TBOOPFInfo> TOPFBaseBOManager::CreateBOInfo(const BOClassInfo& boClass, const QString& tableName,
                                                            const QString& columnMap)
{
    auto info = std::make_unique<TBOOPFInfo>();
    info->mapper = this;
    info->boClass = &boClass;
    info->tableName = tableName;
    info->cache = std::make_unique<TRBTBOCache>();
    for (const QString& item : columnMap.split(u',')) {
        const QString pair = item.trimmed();
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf(u'=');
        const QString column = (eq < 0 ? pair : pair.left(eq)).trimmed();
        const QString property = eq < 0 ? QString() : pair.mid(eq + 1).trimmed();
        info->columns << column;
        info->columnProps.push_back(boClass.properties.find(propertyName(property)));
        info->properties << property;
    }
    return info;
}

void TOPFBaseBOManager::registerAction(const QString& name, BOActionMethod action)
{
    m_actions.insert(name.toLower(), std::move(action));
}

void TOPFBaseBOManager::registerListAction(const QString& name, BOListActionMethod action)
{
    m_listActions.insert(name.toLower(), std::move(action));
}

BOActionMethod TOPFBaseBOManager::FindAction(const QString& name) const
{
    return m_actions.value(name.toLower());
}

BOActionMethod TOPFBaseBOManager::GetActionMethod(const BOClassInfo& boClass, BOAction action)
{
    static const char16_t* const prefixes[] = {u"Load", u"Save", u"Delete"};
    return FindAction(QString::fromUtf16(prefixes[static_cast<int>(action)]) + boClass.name);
}

void TOPFBaseBOManager::LoadBOList(IPersistentBOList* list, TBOOPFInfo& info)
{
    const BOListActionMethod action = m_listActions.value(QStringLiteral("loadlist") + info.boClass->name.toLower());
    if (action)
        action(list, info);
    else
        GeneralLoadBOList(list, info);
}

QString TOPFBaseBOManager::BOIDToStr(TBOID id)
{
    return id == 0 ? QStringLiteral("NULL") : QString::number(id);
}

QString TOPFBaseBOManager::BOIDToStr(IBOBase* bo)
{
    return BOIDToStr(bo ? bo->GetID() : 0);
}

QString TOPFBaseBOManager::BooleanToStr(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

QString TOPFBaseBOManager::DateToStr(TDateTime d)
{
    return isEmptyDate(d) ? QStringLiteral("NULL") : fb::quoteLiteral(formatDateTime(QStringLiteral("yyyy-mm-dd"), d));
}

QString TOPFBaseBOManager::DateTimeToStr(TDateTime d)
{
    return isEmptyDate(d) ? QStringLiteral("NULL")
                          : fb::quoteLiteral(formatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), d));
}

QString TOPFBaseBOManager::TTimeToStr(TDateTime t)
{
    return fb::quoteLiteral(formatDateTime(QStringLiteral("hh:nn"), t));
}

QString TOPFBaseBOManager::DoubleToStr(double x)
{
    QString s = QString::number(x, 'g', 15);
    const qsizetype comma = s.indexOf(u',');
    if (comma >= 0)
        s[comma] = u'.';
    return s;
}

QString TOPFBaseBOManager::StringToStr(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("NULL") : fb::quoteLiteral(s);
}

bool TOPFBaseBOManager::StrToBoolean(const QString& s)
{
    return QStringLiteral(";T;TRUE;t;true;").contains(u';' + s + u';');
}

QString TOPFBaseBOManager::TranslatePropsToColNames(const QString& text, const QStringList& properties,
                                                    const QStringList& columns)
{
    QString result = text;
    for (qsizetype i = 0; i < properties.size() && i < columns.size(); ++i)
        result.replace(u'[' + propertyName(properties[i]) + u']', columns[i], Qt::CaseInsensitive);
    return result;
}

const PropInfo& TOPFBaseBOManager::mappedProperty(TBOBase& bo, const TBOOPFInfo& info, int index)
{
    if (&bo.BOClass() == info.boClass && info.columnProps[static_cast<size_t>(index)])
        return *info.columnProps[static_cast<size_t>(index)];
    const QString name = propertyName(info.properties[index]);
    const PropInfo* p = bo.BOClass().properties.find(name);
    if (!p)
        throw EBOMngrError(QStringLiteral("Objektil \"%1\" ei ole välja \"%2\"! (%3.%4)")
                               .arg(bo.BOClass().name, name, info.tableName, info.columns.value(index)));
    return *p;
}

QString TOPFBaseBOManager::unknownWriteKind(const QString& className, const PropInfo& p)
{
    return QStringLiteral("Objekti \"%1\" välja \"%2\" salvestamisel tundmatu andmetüüp!\r\n\r\n%2: %3 (%4)")
        .arg(className, p.name, p.typeName, propKindName(p.kind));
}

QString TOPFBaseBOManager::unknownReadKind(const QString& className, const PropInfo& p)
{
    return QStringLiteral("Objekti \"%1\" välja \"%2\" lugemisel tundmatu andmetüüp!\r\n(%2: %3 [%4])")
        .arg(className, p.name, p.typeName, propKindName(p.kind));
}

void TOPFBaseBOManager::GetBOFieldValues(TBOBase& bo, const TBOOPFInfo& info, QStringList& lines)
{
    lines.clear();
    const QString className = bo.BOClass().name;
    for (int i = static_cast<int>(info.properties.size()) - 1; i >= 0; --i) {
        const QString& column = info.columns[i];
        if (info.properties[i].startsWith(u':')) {
            lines << column + u'=' + info.properties[i];
            continue;
        }
        const PropInfo& p = mappedProperty(bo, info, i);
        const PropValue v = p.get(bo);
        QString literal;
        switch (p.kind) {
        case PropKind::Integer:
        case PropKind::Int64:
            literal = QString::number(intOf(v));
            break;
        case PropKind::Float:
            if (isTypeName(p, u"TDate"))
                literal = DateToStr(floatOf(v));
            else if (isTypeName(p, u"TDateTime"))
                literal = DateTimeToStr(floatOf(v));
            else if (isTypeName(p, u"TTime"))
                literal = TTimeToStr(floatOf(v));
            else
                literal = DoubleToStr(floatOf(v));
            break;
        case PropKind::String:
            literal = StringToStr(textOf(v));
            break;
        case PropKind::Interface: {
            IBOBase* ref = refOf(v);
            literal = ref ? BOIDToStr(ref->GetID()) : QStringLiteral("NULL");
            break;
        }
        case PropKind::Enumeration:
            literal = p.isBoolean() ? BooleanToStr(intOf(v) != 0)
                                    : fb::quoteLiteral(p.enumNames.value(static_cast<int>(intOf(v))));
            break;
        case PropKind::Set:
        case PropKind::Stream:
            throw EBOMngrError(unknownWriteKind(className, p));
        }
        lines << column + u'=' + literal;
    }
}

QString TOPFBaseBOManager::GetPropertyValue(TBOBase& bo, const QString& propName)
{
    const PropInfo* p = bo.BOClass().properties.find(propName);
    if (!p)
        throw EBOMngrError(QStringLiteral("Tundmatu property \"%1\"").arg(propName));
    const PropValue v = p->get(bo);
    switch (p->kind) {
    case PropKind::Integer:
    case PropKind::Int64:
        return QString::number(intOf(v));
    case PropKind::Float:
        // The empty date has no text: bound as a parameter it becomes NULL, as in a literal, and reads back empty.
        if (isTypeName(*p, u"TDate"))
            return isEmptyDate(floatOf(v)) ? QString() : formatDateTime(QStringLiteral("yyyy-mm-dd"), floatOf(v));
        if (isTypeName(*p, u"TDateTime"))
            return isEmptyDate(floatOf(v)) ? QString() : formatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), floatOf(v));
        if (isTypeName(*p, u"TTime"))
            return formatDateTime(QStringLiteral("hh:nn"), floatOf(v));
        return DoubleToStr(floatOf(v));
    case PropKind::String:
        return textOf(v);
    case PropKind::Interface: {
        IBOBase* ref = refOf(v);
        return ref ? BOIDToStr(ref->GetID()) : QStringLiteral("NULL");
    }
    case PropKind::Enumeration:
        if (p->isBoolean())
            return intOf(v) != 0 ? QStringLiteral("T") : QStringLiteral("F");
        return p->enumNames.value(static_cast<int>(intOf(v)));
    case PropKind::Set:
    case PropKind::Stream:
        break;
    }
    throw EBOMngrError(unknownWriteKind(bo.BOClass().name, *p));
}

QString TOPFBaseBOManager::exceptionMessage(const std::exception& e)
{
    if (auto* f = dynamic_cast<const fb::Error*>(&e))
        return f->message();
    if (auto* m = dynamic_cast<const EBOMngrError*>(&e))
        return m->message();
    if (auto* b = dynamic_cast<const EBOError*>(&e))
        return b->message();
    return QString::fromUtf8(e.what());
}

QString TOPFBaseBOManager::withStatement(const QString& message, const QString& sql)
{
    if (sql.isEmpty())
        return message;
    return QStringLiteral("%1\r\n\r\nSQL: \"%2\"").arg(message, fb::shownStatement(sql));
}

QString TOPFBaseBOManager::exceptionClassName(const std::exception& e)
{
    const char* mangled = typeid(e).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && plain ? plain : mangled);
    std::free(plain);
    return name;
}

void TOPFBaseBOManager::HandleError(const std::exception& e, const QString& message)
{
    throw EBOMngrError(QStringLiteral("%1 (Class: %2)").arg(message, exceptionClassName(e)));
}

TBOBase& TOPFBaseBOManager::boObject(IBOBase* bo)
{
    auto* p = supports<IBOPersistent>(bo);
    if (!p)
        throw EBOMngrError(QStringLiteral("Objekt ei ole salvestatav äriobjekt!"));
    return *p->BOObject();
}

// --- TOPFBaseFBBOManager

TOPFBaseFBBOManager::TOPFBaseFBBOManager(IOPFInternalService* dataManager)
    : TOPFBaseBOManager(dataManager)
{
    auto* connection = dataManager ? supports<IFireBirdDBConnection>(dataManager->GetDBConnection()) : nullptr;
    if (!connection)
        throw EBOMngrError(QStringLiteral("Firebirdi kaardistaja vajab Firebirdi andmebaasiühendust!"));
    m_db = &connection->GetDataBase();
    m_keyTransaction = std::make_unique<fb::Transaction>(*m_db, false);
}

TOPFBaseFBBOManager::~TOPFBaseFBBOManager() = default;

BOActionMethod TOPFBaseFBBOManager::GetActionMethod(const BOClassInfo& boClass, BOAction action)
{
    if (BOActionMethod named = TOPFBaseBOManager::GetActionMethod(boClass, action))
        return named;
    switch (action) {
    case BOAction::Load:
        return [this](IBOBase* bo, TBOOPFInfo& info) { GeneralLoadBO(bo, info); };
    case BOAction::Save:
        return [this](IBOBase* bo, TBOOPFInfo& info) { GeneralSaveBO(bo, info); };
    case BOAction::Delete:
        return [this](IBOBase* bo, TBOOPFInfo& info) { GeneralDeleteBO(bo, info); };
    }
    return {};
}

QString TOPFBaseFBBOManager::BooleanToStr(bool value)
{
    return value ? QStringLiteral("'T'") : QStringLiteral("'F'");
}

TBOID TOPFBaseFBBOManager::CreateNewBOID(TBOOPFInfo& info)
{
    const QString generator = QStringLiteral("GEN_") + info.tableName;
    TraceStatement(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator));
    fb::Transaction& tr = *m_keyTransaction;
    tr.start();
    qint64 id = 0;
    try {
        id = fb::generatorValue(tr, generator);
    } catch (...) {
        try {
            tr.commit();
        } catch (const fb::Error&) {
            tr.rollback();
        }
        throw;
    }
    tr.commit();
    return static_cast<TBOID>(id);
}

QString TOPFBaseFBBOManager::GetGeneralSaveSQL(TBOBase& bo, TBOOPFInfo& info, TBOID& id)
{
    QStringList lines;
    GetBOFieldValues(bo, info, lines);
    id = bo.id();
    if (bo.state() != boNew && id != 0) {
        QString sql = QStringLiteral("UPDATE ") + info.tableName + QStringLiteral(" SET Changed=CURRENT_TIMESTAMP");
        for (const QString& line : lines)
            sql += QStringLiteral(", ") + line;
        return sql + QStringLiteral(" WHERE UID = ") + BOIDToStr(id);
    }
    id = CreateNewBOID(info);
    QString columns = QStringLiteral("UID");
    QString values = BOIDToStr(id);
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        columns += QStringLiteral(", ") + line.left(eq);
        values += QStringLiteral(", ") + line.mid(eq + 1);
    }
    return QStringLiteral("INSERT INTO ") + info.tableName + QStringLiteral(" (") + columns + QStringLiteral(") VALUES(")
         + values + u')';
}

void TOPFBaseFBBOManager::SetBOParams(fb::Statement& st, TBOBase& bo)
{
    for (const QString& name : st.paramNames()) {
        const PropInfo* p = bo.BOClass().properties.find(name);
        if (!p)
            throw EBOMngrError(QStringLiteral("Tundmatu property \"%1\"").arg(name));
        if (p->kind == PropKind::Stream) {
            const PropValue v = p->get(bo);
            st.setBlob(name, std::holds_alternative<QByteArray>(v) ? std::get<QByteArray>(v) : QByteArray());
            continue;
        }
        if (p->kind == PropKind::Interface) {
            // A missing reference is SQL NULL, never the text "NULL".
            IBOBase* ref = refOf(p->get(bo));
            if (!ref || ref->GetID() == 0)
                st.setNull(name);
            else
                st.setInt(name, ref->GetID());
            continue;
        }
        const QString text = GetPropertyValue(bo, name);
        if (text.isEmpty())
            st.setNull(name);
        else
            st.setString(name, text);
    }
}

std::vector<int> TOPFBaseFBBOManager::columnIndexes(const TBOOPFInfo& info, const fb::Statement& st)
{
    std::vector<int> result;
    result.reserve(static_cast<size_t>(info.columns.size()));
    for (const QString& column : info.columns) {
        const int i = st.columnIndex(column);
        if (i < 0)
            throw EFBBOMngrError(QStringLiteral("Veergu \"%1\" ei ole päringu tulemuses: %2").arg(column, st.sql()));
        result.push_back(i);
    }
    return result;
}

void TOPFBaseFBBOManager::PopulateBO(TBOBase& bo, TBOOPFInfo& info, fb::Statement& st)
{
    PopulateBO(bo, info, st, columnIndexes(info, st));
}

void TOPFBaseFBBOManager::PopulateBO(TBOBase& bo, TBOOPFInfo& info, fb::Statement& st, const std::vector<int>& columns)
{
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const PropInfo& p = mappedProperty(bo, info, i);
        const int c = columns[static_cast<size_t>(i)];
        switch (p.kind) {
        case PropKind::Integer:
        case PropKind::Int64:
            setValue(bo, p, PropValue(st.asInt64(c)));
            break;
        case PropKind::Enumeration: {
            const QString text = TrimControls(st.asString(c));
            if (p.isBoolean()) {
                setValue(bo, p, PropValue(qint64(StrToBoolean(text) ? 1 : 0)));
                break;
            }
            if (text.isEmpty())
                break;  // NULL keeps the default value
            const qsizetype ordinal = nameIndex(p.enumNames, text);
            if (ordinal < 0)
                throw EFBBOMngrError(QStringLiteral("Objekti \"%1\" välja \"%2\" väärtus \"%3\" ei ole tüübi %4 väärtus!")
                                         .arg(bo.BOClass().name, p.name, text, p.typeName));
            setValue(bo, p, PropValue(qint64(ordinal)));
            break;
        }
        case PropKind::Float:
            if (QStringLiteral("TDate;TTime;TDateTime").contains(p.typeName, Qt::CaseInsensitive))
                setValue(bo, p, PropValue(st.asDateTime(c)));
            else
                setValue(bo, p, PropValue(st.asDouble(c)));
            break;
        case PropKind::String:
            setValue(bo, p, PropValue(TrimControls(st.asString(c))));
            break;
        case PropKind::Set: {
            QString text = TrimControls(st.asString(c));
            if (text.startsWith(u'[') && text.endsWith(u']'))
                text = text.mid(1, text.size() - 2);
            qint64 bits = 0;
            for (const QString& member : text.split(u',', Qt::SkipEmptyParts)) {
                const qsizetype bit = nameIndex(p.enumNames, member.trimmed());
                if (bit < 0)
                    throw EFBBOMngrError(QStringLiteral("Objekti \"%1\" välja \"%2\" väärtus \"%3\" ei ole tüübi %4 väärtus!")
                                             .arg(bo.BOClass().name, p.name, member.trimmed(), p.typeName));
                bits |= qint64(1) << bit;
            }
            setValue(bo, p, PropValue(bits));
            break;
        }
        case PropKind::Interface:
            if (!st.isNull(c))
                setValue(bo, p, PropValue(GetOPFSystem()->GetBOPointer(p.refType, static_cast<TBOID>(st.asInt64(c)))));
            break;
        case PropKind::Stream:
            setValue(bo, p, PropValue(st.asBytes(c)));
            break;
        }
    }
}

void TOPFBaseFBBOManager::GeneralLoadBO(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    const QString sql = QStringLiteral("SELECT ") + info.columns.join(u',') + QStringLiteral(" FROM ") + info.tableName
                      + QStringLiteral(" WHERE UID=:OID");
    TraceStatement(sql);
    fb::Transaction tr(database());
    fb::Statement st(tr, sql);
    st.setInt(QStringLiteral("OID"), obj.id());
    st.execute();
    if (!st.hasRow())
        throw EFBBOMngrError(QStringLiteral("Ei ole sellise ID-ga objekti! (%1, %2)").arg(obj.BOClass().name).arg(obj.id()));
    std::vector<int> columns(static_cast<size_t>(info.columns.size()));
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = static_cast<int>(i);
    PopulateBO(obj, info, st, columns);
    st.close();
    tr.commit();
}

void TOPFBaseFBBOManager::GeneralSaveBO(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    QString sql;
    TBOID id = obj.id();
    try {
        sql = GetGeneralSaveSQL(obj, info, id);
        TraceStatement(sql);
        fb::Transaction tr(database());
        fb::Statement st(tr, sql);
        SetBOParams(st, obj);
        st.execute();
        st.close();
        tr.commit();
    } catch (const std::exception& e) {
        HandleError(e, withStatement(exceptionMessage(e), sql));
    }
    obj.SetID(id);
}

void TOPFBaseFBBOManager::GeneralDeleteBO(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    const QString sql = QStringLiteral("DELETE FROM ") + info.tableName + QStringLiteral(" WHERE UID = ") + BOIDToStr(obj.id());
    try {
        TraceStatement(sql);
        fb::Transaction tr(database());
        fb::Statement st(tr, sql);
        st.execute();
        tr.commit();
    } catch (const std::exception& e) {
        HandleError(e, withStatement(exceptionMessage(e), sql));
    }
}

void TOPFBaseFBBOManager::GeneralLoadBOList(IPersistentBOList* list, TBOOPFInfo& info)
{
    QString source = info.tableName;
    QString keyColumn = QStringLiteral("UID");
    if (auto* ex = supports<IExQueryBOList>(list)) {
        if (!ex->GetDBTable().isEmpty())
            source = ex->GetDBTable();
        if (!ex->GetIDField().isEmpty())
            keyColumn = ex->GetIDField();
    }
    const bool lazy = list->GetLazyLoad();
    QString columns = keyColumn;
    if (!lazy) {
        if (source != info.tableName) {
            source = QStringLiteral("%1 oqt JOIN %2 bot ON(bot.UID = oqt.%3)").arg(source, info.tableName, keyColumn);
            columns = QStringLiteral("bot.UID");
            for (const QString& c : info.columns)
                columns += QStringLiteral(", bot.") + c;
        } else {
            columns = keyColumn + u',' + info.columns.join(u',');
        }
    }
    QString sql = (list->GetDistinct() ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ")) + columns
                + QStringLiteral(" FROM ") + source;
    if (!list->GetFilter().isEmpty())
        sql += QStringLiteral(" WHERE ") + TranslatePropsToColNames(list->GetFilter(), info.properties, info.columns);
    if (!list->GetOrderBy().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + TranslatePropsToColNames(list->GetOrderBy(), info.properties, info.columns);

    try {
        TraceStatement(sql);
        fb::Transaction tr(database());
        fb::Statement st(tr, sql);
        st.open();
        std::vector<int> indexes;
        if (!lazy) {
            indexes.resize(static_cast<size_t>(info.columns.size()));
            for (size_t i = 0; i < indexes.size(); ++i)
                indexes[i] = static_cast<int>(i) + 1;
        }
        while (st.fetch()) {
            const auto id = static_cast<TBOID>(st.asInt64(0));
            if (lazy) {
                // A row without an ID names no object: there is nothing to list for it.
                if (Ref<IBOBase> bo = GetOPFSystem()->GetBO(info.typeGuid, id))
                    list->Add(bo);
                continue;
            }
            Ref<IBOBase> bo = GetOPFSystem()->GetBOPointer(info.typeGuid, id);
            TBOBase& obj = boObject(bo);
            const TBOState state = obj.state();
            if (state == boID) {
                // Filled as by a load, so the object does not read its row again on first use.
                obj.SetIDState(id, boLoading);
                try {
                    PopulateBO(obj, info, st, indexes);
                } catch (...) {
                    obj.SetID(id);
                    throw;
                }
                obj.SetIDState(id, boData);
            } else if (state == boNew) {
                PopulateBO(obj, info, st, indexes);
            }
            // boData is current already; boChanged keeps its unsaved edits; boLoading is being filled.
            list->Add(bo);
        }
        st.close();
        tr.commit();
    } catch (const std::exception& e) {
        HandleError(e, withStatement(exceptionMessage(e), sql));
    }
}

void TOPFBaseFBBOManager::HandleError(const std::exception& e, const QString& message)
{
    auto* f = dynamic_cast<const fb::Error*>(&e);
    if (!f)
        TOPFBaseBOManager::HandleError(e, message);
    QString text = QStringLiteral("%1\r\n(Class: %2 ErrorCode: %3; SQLCode: %4)")
                       .arg(message, exceptionClassName(e), QString::number(f->errorCode()), QString::number(f->sqlCode()));
    if (f->errorCode() == 32)
        text = QStringLiteral("Kasutajal ei ole õigust antud operatsiooni teostada!\r\n\r\n") + text;
    else if (f->errorCode() == 146)
        text = QStringLiteral("Ei saa andmeid kustutada, kuna need on teiste andmete kirjeldamisel kasutusel!\r\n\r\n") + text;
    throw EBOMngrError(text, 2, f->errorCode());
}

// --- TBOExecuteSQL

const BOClassInfo& TBOExecuteSQL::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOExecuteSQL"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::string("Command", &TBOExecuteSQL::GetCommand, &TBOExecuteSQL::SetCommand),
            prop::reference("MasterBO", &TBOExecuteSQL::GetMasterBO, &TBOExecuteSQL::SetMasterBO),
            prop::make("Value", PropKind::String, QStringLiteral("Variant"), &TBOExecuteSQL::GetValueText),
        }),
        boFactory<TBOExecuteSQL>()};
    return info;
}

QString TBOExecuteSQL::GetCommand()
{
    BeforeGetProperty();
    return m_command;
}

void TBOExecuteSQL::SetCommand(const QString& text)
{
    SetEmpty();
    m_command = text.trimmed();
}

Ref<IBOBase> TBOExecuteSQL::GetMasterBO()
{
    BeforeGetProperty();
    return m_master;
}

void TBOExecuteSQL::SetMasterBO(IBOBase* bo)
{
    m_master = bo;
}

void TBOExecuteSQL::checkIndex(int index)
{
    if (index < 0 || index >= ValueCount)
        throw EBOError(QStringLiteral("Vigane indeks! %1").arg(index));
}

QVariant TBOExecuteSQL::GetValues(int index)
{
    checkIndex(index);
    BeforeGetProperty();
    return m_values[static_cast<size_t>(index)];
}

void TBOExecuteSQL::SetValues(int index, const QVariant& value)
{
    if (state() != boLoading)
        throw EBOError(QStringLiteral("Keelatud operatsioon!"));
    checkIndex(index);
    m_values[static_cast<size_t>(index)] = value;
}

void TBOExecuteSQL::Execute()
{
    Load(1);
}

bool TBOExecuteSQL::IsValid(IBOErrorList* errors)
{
    if (!GetMasterBO())
        errors->Add(CreateErrInf(QStringLiteral("MasterBO"), bekRequired));
    if (GetCommand().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Command"), bekRequired));
    return errors->GetCount() == 0;
}

void TBOExecuteSQL::DoValidate()
{
    ValidateWithErrorList();
}

void TBOExecuteSQL::DoSetEmpty()
{
    m_master.reset();
    m_command.clear();
    m_values.fill(QVariant());
}
