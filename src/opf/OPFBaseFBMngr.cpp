/*
 * Moves objects between their properties and Firebird rows by a column map, writing the SQL for
 * loads, saves, deletes and lists itself. A mapper builds its records with CreateBOInfo and may
 * register actions by name; GetActionMethod prefers such an action and otherwise gives the general
 * one. Saves, deletes and list loads run inside RunAction, whose MapperAction holds the
 * transaction and the statements and can tell which of them failed. The row version read with an
 * object goes into its next UPDATE, so that a row changed by others is noticed. The last class is
 * an object whose loading runs a command instead of reading a row of its own.
 */
#include "opf/OPFBaseFBMngr.h"

#include "opf/BOCache.h"
#include "opf/PropCodec.h"
#include "opf/BOList.h"
#include "opf/DateFormat.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbNames.h"
#include "opf/fb/FbSqlText.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "opf/uAppUtils.h"

#include <ibase.h>

#include <cxxabi.h>

#include <QLoggingCategory>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

namespace {

// Qt's logging rules can switch this output on or off by the category name.
Q_LOGGING_CATEGORY(lcSql, "wex.opf.sql")

void setValue(TBOBase& bo, const PropInfo& p, const PropValue& value)
{
    // A mapped property needs a setter to be loaded; one that can only be read ends here as soon
    // as its column yields a value.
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

// Reads a map such as "CODE=Code, NOTE=:Note": CODE is written as a literal, while the colon marks
// NOTE as bound, so its value goes as the parameter :Note. The class is kept by address and has to
// outlive the record.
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
        // Empty items are dropped, so a trailing comma in the map does no harm.
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf(u'=');
        MappedColumn m;
        m.column = (eq < 0 ? pair : pair.left(eq)).trimmed();
        // An item without "=" is kept with an empty property, so that RegisterBOOPFInfo refuses
        // the map instead of a column going missing unnoticed.
        m.property = eq < 0 ? QString() : pair.mid(eq + 1).trimmed();
        m.bound = m.property.startsWith(u':');
        if (m.bound)
            m.property.remove(0, 1);
        // A secret goes as a parameter, never as a literal of a statement text that a log could show.
        else if (!m.property.isEmpty() && TOPFBaseFBBOManager::IsSecretName(m.property))
            m.bound = true;
        // Looked up once here to spare a search by name for each row. It is null when the class
        // has no such property; mappedProperty then reports it on first use.
        m.info = boClass.properties.find(m.property);
        info->mapped.push_back(std::move(m));
    }
    return info;
}

// Names are stored in lower case and FindAction lowers its argument too, so the letter case of a
// registration does not matter.
void TOPFBaseBOManager::registerAction(const QString& name, BOActionMethod action)
{
    m_actions.insert(name.toLower(), std::move(action));
}

void TOPFBaseBOManager::registerListAction(const QString& name, BOListActionMethod action)
{
    m_listActions.insert(name.toLower(), std::move(action));
}

// Gives an empty function for an unknown name, which callers have to test before the call.
BOActionMethod TOPFBaseBOManager::FindAction(const QString& name) const
{
    return m_actions.value(name.toLower());
}

BOActionMethod TOPFBaseBOManager::GetActionMethod(const BOClassInfo& boClass, BOAction action)
{
    // Indexed by the value of BOAction, so the order here must follow that of Load, Save and
    // Delete in the enumeration. For the class TBOExecuteSQL the names are LoadTBOExecuteSQL,
    // SaveTBOExecuteSQL and DeleteTBOExecuteSQL.
    static const char16_t* const prefixes[] = {u"Load", u"Save", u"Delete"};
    return FindAction(QString::fromUtf16(prefixes[static_cast<int>(action)]) + boClass.name);
}

void TOPFBaseBOManager::LoadBOList(IPersistentBOList* list, TBOOPFInfo& info)
{
    // The key is put together in lower case, the form in which registerListAction stores its
    // names.
    const BOListActionMethod action = m_listActions.value(QStringLiteral("loadlist") + info.boClass->name.toLower());
    if (action)
        action(list, info);
    else
        GeneralLoadBOList(list, info);
}

// ID 0 means no object, so an empty reference is stored as NULL and not as a number.
QString TOPFBaseBOManager::BOIDToStr(TBOID id)
{
    return id == 0 ? QStringLiteral("NULL") : QString::number(id);
}

QString TOPFBaseBOManager::BOIDToStr(IBOBase* bo)
{
    return BOIDToStr(bo ? bo->GetID() : 0);
}

// Gives the bare letter; the Firebird mapper has its own form with the quotes that a statement
// needs.
QString TOPFBaseBOManager::BooleanToStr(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

QString TOPFBaseBOManager::DateToStr(TDateTime d)
{
    return isEmptyDate(d) ? QStringLiteral("NULL") : sqlDateLiteral(d);
}

QString TOPFBaseBOManager::DateTimeToStr(TDateTime d)
{
    return isEmptyDate(d) ? QStringLiteral("NULL") : sqlDateLiteral(d, true);
}

// Only hours and minutes are written, seconds are lost. Unlike the dates there is no test for an
// empty value, since zero is a valid time.
QString TOPFBaseBOManager::TTimeToStr(TDateTime t)
{
    return fb::quoteLiteral(formatDateTime(QStringLiteral("hh:nn"), t));
}

QString TOPFBaseBOManager::DoubleToStr(double x)
{
    // "nan" or "inf" in a statement would be read as a column name.
    if (!std::isfinite(x))
        throw EBOMngrError(notANumberMessage(QStringLiteral("SQL-i arvväärtus")));
    return codec::floatText(x);
}

// An empty text is stored as NULL, so the database does not tell the two apart.
QString TOPFBaseBOManager::StringToStr(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("NULL") : fb::quoteLiteral(s);
}

bool TOPFBaseBOManager::StrToBoolean(const QString& s)
{
    return codec::strToBoolean(s);
}

// Replaces property names in brackets by their columns. With CODE mapped to Code and the alias
// bot, "[code] = '[Code]'" becomes "bot.CODE = '[Code]'": the name is found in either letter case,
// the literal stays.
QString TOPFBaseBOManager::TranslatePropsToColNames(const QString& text, const std::vector<MappedColumn>& mapped,
                                                    const QString& alias)
{
    // Literals, quoted names and comments reach the server as written: "[Name]" in a value is text.
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // skipOpaque gives back the position it got when nothing starts there that has to be
        // passed over whole.
        const qsizetype skipped = fb::skipOpaque(text, i);
        if (skipped != i) {
            result += QStringView(text).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        // A bracket that is never closed gives -1 and is copied like other text.
        const qsizetype close = text[i] == u'[' ? text.indexOf(u']', i + 1) : -1;
        if (close > 0) {
            const QStringView name = QStringView(text).mid(i + 1, close - i - 1);
            const auto hit = std::find_if(mapped.begin(), mapped.end(), [&](const MappedColumn& m) {
                return name.compare(m.property, Qt::CaseInsensitive) == 0;
            });
            if (hit != mapped.end()) {
                result += prefix + hit->column;
                i = close + 1;
                continue;
            }
        }
        // For an unknown name only the "[" is copied, and the scan goes on right after it, so the
        // text reaches the server unchanged.
        result += text[i];
        ++i;
    }
    return result;
}

// The stored property belongs to the registered class. An object of another class, a derived one
// for instance, is served from its own property table by name.
const PropInfo& TOPFBaseBOManager::mappedProperty(TBOBase& bo, const TBOOPFInfo& info, size_t index)
{
    const MappedColumn& m = info.mapped[index];
    if (&bo.BOClass() == info.boClass && m.info)
        return *m.info;
    const PropInfo* p = bo.BOClass().properties.find(m.property);
    if (!p)
        throw EBOMngrError(QStringLiteral("Objektil \"%1\" ei ole välja \"%2\"! (%3.%4)")
                               .arg(bo.BOClass().name, m.property, info.tableName, m.column));
    return *p;
}

// Turns the ID read from a reference column into the object with that ID. GetBOPointer reads no
// row, so filling an object does not load the ones it points to.
PropValue TOPFBaseBOManager::resolved(const PropInfo& p, PropValue value)
{
    if (p.valueKind == ValueKind::Reference && std::holds_alternative<qint64>(value))
        return PropValue(GetOPFSystem()->GetBOPointer(p.refType, static_cast<TBOID>(std::get<qint64>(value))));
    return value;
}

// Gives one "column=value" text for each mapped column, such as "CODE='A'" or, for a bound one,
// "NOTE=:Note". The loop runs backwards, so the lines come in the reverse order of the map;
// GetGeneralSaveSQL takes name and value from the same line and does not depend on the order.
void TOPFBaseBOManager::GetBOFieldValues(TBOBase& bo, const TBOOPFInfo& info, QStringList& lines)
{
    lines.clear();
    for (size_t i = info.mapped.size(); i-- > 0;) {
        const MappedColumn& m = info.mapped[i];
        if (m.bound) {
            lines << m.column + QStringLiteral("=:") + m.property;
            continue;
        }
        const PropInfo& p = mappedProperty(bo, info, i);
        const std::optional<QString> literal = codec::toLiteral(*this, p, p.get(bo));
        // A value that has no literal form stops the save, as leaving the column out would lose
        // the value silently.
        if (!literal)
            throw EBOMngrError(codec::unknownWriteKind(bo.BOClass().name, p));
        lines << m.column + u'=' + *literal;
    }
}

QString TOPFBaseBOManager::GetPropertyValue(TBOBase& bo, const QString& propName)
{
    const PropInfo* p = bo.BOClass().properties.find(propName);
    if (!p)
        throw EBOMngrError(QStringLiteral("Tundmatu property \"%1\"").arg(propName));
    const std::optional<QString> text = codec::toParamText(*p, p->get(bo));
    if (!text)
        throw EBOMngrError(codec::unknownWriteKind(bo.BOClass().name, *p));
    return *text;
}

// The program's own errors carry their text as a QString; what() is read as UTF-8 only for the
// others.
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

// Hands the message back unchanged, so that the call can stand inside the argument of HandleError.
// The statement goes to the log only.
QString TOPFBaseBOManager::loggedStatement(const QString& message, const QString& statement)
{
    if (!statement.isEmpty())
        qCWarning(lcSql).noquote() << message << "\nSQL:" << fb::loggedStatementText(statement);
    return message;
}

void TOPFBaseBOManager::logEngineText(const QString& text) { qCWarning(lcSql).noquote() << text; }

QString TOPFBaseBOManager::exceptionClassName(const std::exception& e)
{
    // The argument is a reference to a polymorphic class, so typeid gives the class that was
    // really thrown.
    const char* mangled = typeid(e).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && plain ? plain : mangled);
    // The demangled name is allocated with malloc and belongs to the caller; free accepts the null
    // left by a failure.
    std::free(plain);
    return name;
}

// Does not return: it ends by throwing, and RunAction relies on that.
void TOPFBaseBOManager::HandleError(const std::exception& e, const QString& message)
{
    // The user reads the message; what failed in the program goes to the log.
    qCWarning(lcSql).noquote() << message << QStringLiteral("(Class: %1)").arg(exceptionClassName(e));
    throw EBOMngrError(message);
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
    // A missing data manager ends in the same error as a connection of another kind, so a
    // constructed mapper has a database.
    auto* connection = dataManager ? supports<IFireBirdDBConnection>(dataManager->GetDBConnection()) : nullptr;
    if (!connection)
        throw EBOMngrError(QStringLiteral("Firebirdi kaardistaja vajab Firebirdi andmebaasiühendust!"));
    // Only a pointer into the connection is kept, so the connection has to live longer than the
    // use of this mapper.
    m_db = &connection->GetDataBase();
}

TOPFBaseFBBOManager::~TOPFBaseFBBOManager() = default;

// The general actions capture this mapper, so a function given out here must not be called after
// the mapper is gone. The record that stores the Load action keeps the mapper beside it.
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

// Each table needs a generator named GEN_ plus the table name. A generator is not bound to the
// transaction, so a number drawn for a save that fails is lost and leaves a gap. The traced text
// is for the log; generatorValue does the draw.
TBOID TOPFBaseFBBOManager::CreateNewBOID(TBOOPFInfo& info, fb::Transaction& tr)
{
    const QString generator = QStringLiteral("GEN_") + info.tableName;
    TraceStatement(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator));
    return static_cast<TBOID>(fb::generatorValue(tr, generator));
}

// Builds the UPDATE or the INSERT and gives the row's ID back in id. An object with ID 7, version
// 120 and code A gives "UPDATE T SET Changed=CURRENT_TIMESTAMP, CODE='A' WHERE UID = 7 AND
// RDB$RECORD_VERSION IN (120, CURRENT_TRANSACTION)". A version of 0 leaves the last condition out.
QString TOPFBaseFBBOManager::GetGeneralSaveSQL(TBOBase& bo, TBOOPFInfo& info, TBOID& id, fb::Transaction& tr)
{
    QStringList lines;
    GetBOFieldValues(bo, info, lines);
    id = bo.id();
    // An object without an ID is inserted whatever its state says, since there is no row to
    // update.
    if (bo.state() != boNew && id != 0) {
        QString sql = QStringLiteral("UPDATE ") + info.tableName + QStringLiteral(" SET Changed=CURRENT_TIMESTAMP");
        for (const QString& line : lines)
            sql += QStringLiteral(", ") + line;
        sql += QStringLiteral(" WHERE UID = ") + BOIDToStr(id);
        // Only the row as it was read, or as this transaction wrote it already (a second save in one work).
        if (bo.rowVersion() != 0)
            sql += QStringLiteral(" AND %1 IN (%2, CURRENT_TRANSACTION)").arg(RowVersionColumn()).arg(bo.rowVersion());
        return sql;
    }
    // Draws a number at each call, so building the text twice for one new object would give two
    // IDs.
    id = CreateNewBOID(info, tr);
    QString columns = QStringLiteral("UID");
    QString values = BOIDToStr(id);
    for (const QString& line : lines) {
        // Split at the first "=", because a value may hold more of them: "NOTE='a=b'" gives NOTE
        // and 'a=b'.
        const qsizetype eq = line.indexOf(u'=');
        columns += QStringLiteral(", ") + line.left(eq);
        values += QStringLiteral(", ") + line.mid(eq + 1);
    }
    return QStringLiteral("INSERT INTO ") + info.tableName + QStringLiteral(" (") + columns + QStringLiteral(") VALUES(")
         + values + u')';
}

// The parameter bears the property's name, the same that GetBOFieldValues wrote after the colon.
void TOPFBaseFBBOManager::SetBOParams(fb::Statement& st, TBOBase& bo, const TBOOPFInfo& info)
{
    for (size_t i = 0; i < info.mapped.size(); ++i) {
        if (!info.mapped[i].bound)
            continue;
        const PropInfo& p = mappedProperty(bo, info, i);
        if (!codec::bindParam(st, info.mapped[i].property, p, p.get(bo)))
            throw EBOMngrError(codec::unknownWriteKind(bo.BOClass().name, p));
    }
}

// Writes the row but leaves the object's ID alone: the caller sets it with SetID when the whole
// action has succeeded. beforeWrite receives the ID that the row will have, a freshly drawn one
// for a new object. It runs after the statement text is built, so a property it changes still
// reaches the row when it is bound, but not when it is a literal.
TBOID TOPFBaseFBBOManager::SaveBORow(MapperAction& action, TBOBase& bo, TBOOPFInfo& info,
                                     const std::function<void(TBOID)>& beforeWrite,
                                     const std::function<void(fb::Statement&)>& bind)
{
    TBOID id = bo.id();
    const QString sql = GetGeneralSaveSQL(bo, info, id, action.tr());
    if (beforeWrite)
        beforeWrite(id);
    // Checked before the statement runs, so that the error can name the property, its room and the
    // length.
    checkTextRoom(bo, info);
    TraceStatement(sql);
    fb::Statement& st = action.statement(sql);
    SetBOParams(st, bo, info);
    if (bind)
        bind(st);
    try {
        st.execute();
    } catch (const fb::Error& e) {
        // Another transaction wrote the row after this one began (or while it waited for the row).
        if (bo.state() != boNew && e.hasCode(isc_update_conflict))
            throw EBOMngrError(ChangedMeanwhileMessage(bo));
        throw;
    }
    // Has to come before the close, as it reads the number of rows from the statement.
    CheckRowWritten(action, st, bo, info);
    st.close();
    return id;
}

// The column lengths are read from the system tables once for each table and then kept, so a
// column widened while the mapper lives is not noticed.
std::vector<IBOTextRoom::TooLong> TOPFBaseFBBOManager::TooLongTexts(TBOBase& bo, const TBOOPFInfo& info)
{
    // Names written without quotes are stored in upper case in the system tables, where the
    // comparison is exact.
    const QString table = info.tableName.toUpper();
    auto room = m_textRoom.find(table);
    if (room == m_textRoom.end()) {
        QHash<QString, int> columns;
        fb::JoinedTransaction tr(database(), fb::Transaction::Kind::Read);
        fb::Statement st(tr.get(), QStringLiteral("SELECT TRIM(r.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS r "
                                                  "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                                  "WHERE r.RDB$RELATION_NAME = :T AND f.RDB$CHARACTER_LENGTH IS NOT NULL"));
        st.setString(QStringLiteral("T"), table);
        st.open();
        while (st.fetch())
            columns.insert(st.asString(0).toUpper(), st.asInt(1));
        st.close();
        tr.commit();
        room = m_textRoom.insert(table, columns);
    }
    std::vector<TooLong> found;
    for (size_t i = 0; i < info.mapped.size(); ++i) {
        const PropInfo& p = mappedProperty(bo, info, i);
        if (p.valueKind != ValueKind::String)
            continue;
        const auto column = room->constFind(info.mapped[i].column.toUpper());
        // Only columns with a character length were read; for the others there is no limit to
        // compare with.
        if (column == room->constEnd())
            continue;
        const QString text = codec::textOf(p.get(bo));
        // A text has no more characters than UTF-16 units: only one with more units than the room is counted.
        if (text.size() <= *column)
            continue;
        // A character outside the basic plane takes two UTF-16 units: "ab" with one emoji has 4
        // units but 3 characters and fits a column of 3.
        const int length = static_cast<int>(text.toUcs4().size());
        if (length > *column)
            found.push_back({p.name, *column, length});
    }
    return found;
}

// Reports the first text that is too long. EActionError passes through RunAction with its wording
// unchanged.
void TOPFBaseFBBOManager::checkTextRoom(TBOBase& bo, const TBOOPFInfo& info)
{
    const std::vector<TooLong> found = TooLongTexts(bo, info);
    if (!found.empty())
        throw EActionError(fb::tooLongMessage(found.front().property, found.front().room, found.front().length));
}

// Runs body in a transaction and turns its errors into messages for the user. A joined transaction
// belongs to an outer work and is neither committed nor rolled back here, so there a return
// without error does not yet mean that the data is committed.
void TOPFBaseFBBOManager::RunAction(ActionEnd end, const std::function<void(MapperAction&)>& body, ActionReport report)
{
    using Kind = fb::Transaction::Kind;
    MapperAction action(database(), end == ActionEnd::Read ? Kind::Read : Kind::Write);
    // Ends the transaction of a failed read that is the action's own. For a failed write it does
    // nothing, so that no half-done work is committed.
    auto endFailed = [&] {
        if (end == ActionEnd::Write || action.joined())
            return;
        try {
            action.tr().commit();
        } catch (const std::exception&) {
            // The action's own error is the one to report; a transaction that cannot commit is rolled back.
            if (action.tr().isActive())
                action.tr().rollback();
        }
    };
    try {
        body(action);
        if (!action.joined())
            action.tr().commit();
    } catch (const EActionError&) {
        endFailed();
        throw;
    } catch (const std::exception& e) {
        endFailed();
        const QString message = exceptionMessage(e);
        if (report == ActionReport::Description) {
            // Without the statement object the description falls back to its text.
            const fb::Statement* st = action.failing(e);
            const QString sql = action.failingSql(e);
            // HandleError throws, so the call below it is reached only for the other kind of
            // report. The description is used when the statement is known or when there is no text
            // at all; a text without a statement is logged as it is.
            HandleError(e, loggedStatement(message, st || sql.isEmpty() ? GetSQLDescription(st) : sql));
        }
        HandleError(e, loggedStatement(message, action.failingSql(e)));
    }
}

// Finds the position of each mapped column by name. A result that lacks one is refused, since the
// property would otherwise keep an old value unnoticed.
std::vector<int> TOPFBaseFBBOManager::columnIndexes(const TBOOPFInfo& info, const fb::Statement& st)
{
    std::vector<int> result;
    result.reserve(info.mapped.size());
    for (const MappedColumn& m : info.mapped) {
        const int i = st.columnIndex(m.column);
        if (i < 0)
            throw EFBBOMngrError(QStringLiteral("Veergu \"%1\" ei ole päringu tulemuses: %2").arg(m.column, st.sql()));
        result.push_back(i);
    }
    return result;
}

void TOPFBaseFBBOManager::PopulateBO(TBOBase& bo, TBOOPFInfo& info, fb::Statement& st)
{
    PopulateBO(bo, info, st, columnIndexes(info, st));
}

void TOPFBaseFBBOManager::PopulateBO(TBOBase& bo, TBOOPFInfo& info, fb::Statement& st, const std::vector<int>& columns,
                                     SetReferences* refs)
{
    // columns[i] is the position of mapped[i], so the vector must follow the order of the map and
    // may not be longer.
    for (size_t i = 0; i < columns.size(); ++i) {
        const PropInfo& p = mappedProperty(bo, info, i);
        PropValue v = codec::fromColumn(p, st, columns[i], bo.BOClass().name);
        // A column that yields no value leaves the property as it was.
        if (std::holds_alternative<std::monostate>(v))
            continue;
        v = resolved(p, std::move(v));
        // The referenced objects are only collected here, so that a list can fetch them together
        // after its own rows instead of one by one.
        if (refs && p.valueKind == ValueKind::Reference)
            refs->add(codec::refOf(v).get());
        setValue(bo, p, v);
    }
}

// Fills one object from its row in a read transaction. It does not pass through RunAction, so
// errors go up as they were thrown.
void TOPFBaseFBBOManager::GeneralLoadBO(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    // The map's columns come first and the row version last: with 3 columns they stand at 0 to 2
    // and the version at 3.
    const QString sql = QStringLiteral("SELECT ") + info.columnList(u",") + u',' + RowVersionColumn() + QStringLiteral(" FROM ")
                      + info.tableName + QStringLiteral(" WHERE UID=:OID");
    TraceStatement(sql);
    fb::JoinedTransaction tr(database(), fb::Transaction::Kind::Read);
    // Prepared once per attachment; a load that starts while another of its type fills gets its own.
    fb::StatementCache::Lease st = database().statements().take(tr.get(), sql);
    st->setInt(QStringLiteral("OID"), obj.id());
    st->execute();
    if (!st->hasRow())
        throw EFBBOMngrError(QStringLiteral("Ei ole sellise ID-ga objekti! (%1, %2)").arg(obj.BOClass().name).arg(obj.id()));
    // The select list was written in the order of the map, so the positions are simply counted and
    // no name is searched.
    std::vector<int> columns(info.mapped.size());
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = static_cast<int>(i);
    PopulateBO(obj, info, *st, columns);
    // Kept for the next save, whose UPDATE matches the row only while it still has this version.
    obj.setRowVersion(st->asInt64(static_cast<int>(columns.size())));
    st->close();
    tr.commit();
}

void TOPFBaseFBBOManager::GeneralSaveBO(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    TBOID id = 0;
    RunAction(ActionEnd::Write, [&](MapperAction& action) { id = SaveBORow(action, obj, info); });
    // Reached only when RunAction came back without an error, so an object whose save failed keeps
    // the ID it had.
    obj.SetID(id);
}

// Firebird gives here the number of the transaction that wrote the row, which is why a save can
// compare it with CURRENT_TRANSACTION too.
QString TOPFBaseFBBOManager::RowVersionColumn(const QString& qualifier)
{
    return qualifier.isEmpty() ? QStringLiteral("RDB$RECORD_VERSION") : qualifier + QStringLiteral(".RDB$RECORD_VERSION");
}

QString TOPFBaseFBBOManager::ChangedMeanwhileMessage(TBOBase& bo)
{
    return QStringLiteral("Kirjet on vahepeal muudetud, palun loe see uuesti! (%1, %2)").arg(bo.BOClass().name).arg(bo.id());
}

void TOPFBaseFBBOManager::CheckRowWritten(MapperAction& action, fb::Statement& st, TBOBase& bo, const TBOOPFInfo& info)
{
    // An UPDATE of a row that another workstation deleted, or wrote since it was read, touches nothing and
    // raises nothing.
    if (bo.state() == boNew || st.rowsAffected() != 0)
        return;
    // Without a row version the UPDATE asked for the ID alone, so no row touched can only mean
    // that the row is gone. With a version it may also have been rewritten: read as 120 and now
    // 135, it is still found by its ID, and the message says changed instead of deleted.
    bool exists = false;
    if (bo.rowVersion() != 0) {
        // Not one of the action's statements: a failure names the UPDATE.
        fb::Statement row(action.tr(), QStringLiteral("SELECT 1 FROM ") + info.tableName + QStringLiteral(" WHERE UID = ")
                                           + BOIDToStr(bo.id()));
        row.execute();
        exists = row.hasRow();
        row.close();
    }
    if (exists)
        throw EBOMngrError(ChangedMeanwhileMessage(bo));
    throw EBOMngrError(QStringLiteral("Kirjet ei saa salvestada, sest see on vahepeal kustutatud! (%1, %2)")
                           .arg(bo.BOClass().name)
                           .arg(bo.id()));
}

// Deletes by ID alone, without the row version, and a row that is already gone raises no error.
// With ID 0 the condition becomes "UID = NULL", which matches no row. Taking the object out of the
// cache is left to the data manager.
void TOPFBaseFBBOManager::GeneralDeleteBO(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    const QString sql = QStringLiteral("DELETE FROM ") + info.tableName + QStringLiteral(" WHERE UID = ") + BOIDToStr(obj.id());
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        TraceStatement(sql);
        action.run(sql);
    });
}

// An extended list may replace the table, the key column or both; whichever it leaves empty keeps
// the type's own.
void TOPFBaseFBBOManager::ListSource(IPersistentBOList* list, const TBOOPFInfo& info, QString& source, QString& keyColumn)
{
    source = info.tableName;
    keyColumn = QStringLiteral("UID");
    if (auto* ex = supports<IExQueryBOList>(list)) {
        if (!ex->GetDBTable().isEmpty())
            source = ex->GetDBTable();
        if (!ex->GetIDField().isEmpty())
            keyColumn = ex->GetIDField();
    }
}

// Loads a list in one of two ways. A lazy list selects only the key and adds objects that know
// just their ID; a full one selects the mapped columns and the row version too and fills the
// objects from the same rows.
void TOPFBaseFBBOManager::GeneralLoadBOList(IPersistentBOList* list, TBOOPFInfo& info)
{
    QString source, keyColumn;
    ListSource(list, info, source, keyColumn);
    const bool lazy = list->GetLazyLoad();
    // The key is the first column in each form of the statement, because the loop below reads the
    // ID from position 0.
    QString columns = keyColumn;
    QString alias;  // of the type's table, when the source shares its column names
    if (!lazy) {
        // Rows from another source name the objects only by a key, so the type's table is joined
        // to supply the mapped columns. The alias keeps equal column names of the two apart, in
        // the select list as well as in the translated filter and order.
        if (source != info.tableName) {
            source = QStringLiteral("%1 oqt JOIN %2 bot ON(bot.UID = oqt.%3)").arg(source, info.tableName, keyColumn);
            alias = QStringLiteral("bot");
            columns = QStringLiteral("bot.UID, ") + info.columnList(u", ", QStringLiteral("bot.")) + QStringLiteral(", ")
                    + RowVersionColumn(alias);
        } else {
            columns = keyColumn + u',' + info.columnList(u",") + u',' + RowVersionColumn();
        }
    }
    QString sql = (list->GetDistinct() ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ")) + columns
                + QStringLiteral(" FROM ") + source;
    if (!list->GetFilter().isEmpty())
        sql += QStringLiteral(" WHERE ") + TranslatePropsToColNames(list->GetFilter(), info.mapped, alias);
    if (!list->GetOrderBy().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + TranslatePropsToColNames(list->GetOrderBy(), info.mapped, alias);

    // Declared outside the action, as the references are fetched after the list's rows are read
    // and its statement is closed.
    SetReferences refs;
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        TraceStatement(sql);
        fb::Statement& st = action.statement(sql);
        st.open();
        const std::vector<int> indexes = lazy ? std::vector<int>{} : setColumns(info);
        // The ID stands at 0 and the mapped columns after it, so with 3 of them the version is at
        // 4.
        const int version = static_cast<int>(indexes.size()) + 1;
        while (st.fetch()) {
            const auto id = static_cast<TBOID>(st.asInt64(0));
            if (lazy) {
                // A row without an ID names no object: there is nothing to list for it.
                if (Ref<IBOBase> bo = GetOPFSystem()->GetBO(info.typeGuid, id))
                    list->Add(bo);
                continue;
            }
            // Goes through the cache, so an object that is already in memory is shared with the
            // list and not made twice.
            const Ref<TBOBase> obj = info.objectOf(id);
            FillFromRow(*obj, info, st, indexes, refs, version);
            list->Add(obj.get());
        }
        st.close();
    });
    FetchReferences(refs);
}

// --- MapperAction

MapperAction::MapperAction(fb::Database& db, fb::Transaction::Kind kind)
    : m_tr(db, kind)
{
}

// The statements go before their transaction.
MapperAction::~MapperAction()
{
    // The plain pointers go first and then the leases and statements they point to.
    m_statements.clear();
    m_leases.clear();
    m_raw.clear();
}

// Takes over the statement. The vector holds pointers to statements, so the returned reference
// stays valid when later ones are added. m_statements notes the order of use, by which failing
// finds the last one.
fb::Statement& MapperAction::keep(std::unique_ptr<fb::Statement> st)
{
    m_raw.push_back(std::move(st));
    m_statements.push_back(m_raw.back().get());
    return *m_raw.back();
}

// Prepared once per attachment and kept for the next run of its text (a reload, a save's checks).
fb::Statement& MapperAction::statement(const QString& sql, fb::Statement::Markers markers)
{
    m_leases.push_back(m_tr.get().database().statements().take(m_tr.get(), sql, markers));
    m_statements.push_back(&*m_leases.back());
    return *m_leases.back();
}

// For a text that runs many times in one action: the first call takes the statement, later ones
// give the same object. Its earlier result must therefore be finished with before the next run.
fb::Statement& MapperAction::prepared(const QString& sql)
{
    if (fb::Statement* st = m_prepared.value(sql))
        return *st;
    fb::Statement& st = statement(sql);
    m_prepared.insert(sql, &st);
    return st;
}

// Makes a new statement at each call, outside the attachment's statement cache, and keeps it until
// the action ends.
fb::Statement& MapperAction::rawStatement(const QString& sql)
{
    return keep(std::make_unique<fb::Statement>(m_tr.get(), sql, fb::Statement::Markers::Raw));
}

void MapperAction::run(const QString& sql)
{
    statement(sql).execute();
}

void MapperAction::runRaw(const QString& sql)
{
    rawStatement(sql).execute();
}

const fb::Statement* MapperAction::failing(const std::exception& e) const
{
    if (auto* f = dynamic_cast<const fb::Error*>(&e); f && !f->statement().isEmpty()) {
        // Searched from the newest backwards, since the same text may have been used more than
        // once and the last use is the likely one to have failed.
        for (auto it = m_statements.rbegin(); it != m_statements.rend(); ++it)
            if ((*it)->sql() == f->statement())
                return *it;
        return nullptr;  // a statement made outside the action (a key draw)
    }
    // An error that names no statement is put down to the last one used, or to none when the
    // action had not come that far.
    return m_statements.empty() ? nullptr : m_statements.back();
}

// The text carried by the error comes first, so a failed key draw is still logged although failing
// knows no statement for it.
QString MapperAction::failingSql(const std::exception& e) const
{
    if (auto* f = dynamic_cast<const fb::Error*>(&e); f && !f->statement().isEmpty())
        return f->statement();
    const fb::Statement* st = failing(e);
    return st ? st->sql() : QString();
}

void TOPFBaseFBBOManager::HandleError(const std::exception& e, const QString& message)
{
    auto* f = dynamic_cast<const fb::Error*>(&e);
    // The base method throws, so the lines below can rely on an engine error.
    if (!f)
        TOPFBaseBOManager::HandleError(e, message);
    qCWarning(lcSql).noquote() << message
                               << QStringLiteral("(Class: %1 ErrorCode: %2; SQLCode: %3)")
                                      .arg(exceptionClassName(e), QString::number(f->errorCode()), QString::number(f->sqlCode()));
    // The user reads the engine's refusal in Estonian, with what the caller added after the engine's text (the
    // record that failed); the log above keeps the engine's words.
    QString text = message;
    // Only the leading engine text is exchanged: "X (7)" with the engine text "X" becomes the
    // translation followed by " (7)". A message that begins otherwise is shown as it is.
    if (const QString engine = f->message(); text.startsWith(engine))
        text = fb::userMessage(*f) + text.mid(engine.size());
    // The engine's code and its own words travel with the exception, so that callers can still
    // tell the cause after the translation.
    throw EBOMngrError(text, 2, f->errorCode(), f->message());
}

// --- TBOExecuteSQL

const BOClassInfo& TBOExecuteSQL::staticClass()
{
    // A static inside the function is made at the first call, so the base class's table exists
    // before this one refers to it. Value has only a getter and therefore cannot be the target of
    // a mapped column.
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

// Emptying comes before the assignment because DoSetEmpty clears the command too. It also drops
// the master, so the master has to be set after the command.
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

// Does not empty the object, unlike SetCommand, so the command and the values stay.
void TBOExecuteSQL::SetMasterBO(IBOBase* bo)
{
    m_master = bo;
}

// Valid indexes run from 0 to ValueCount - 1; both accessors check here before they touch the
// array.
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
    // Only a load in progress may store values, so what GetValues gives comes from running the
    // command and not from a caller.
    if (state() != boLoading)
        throw EBOError(QStringLiteral("Keelatud operatsioon!"));
    checkIndex(index);
    m_values[static_cast<size_t>(index)] = value;
}

// Running the command is a load of this object, the one state in which SetValues accepts results.
void TBOExecuteSQL::Execute()
{
    Load(1);
}

// Collects both errors instead of stopping at the first. The result counts the whole list, so
// errors that were in it before the call make the object invalid too; the caller should pass an
// empty list.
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

// Clears the inputs along with the results, so a used object needs its command and master again
// before the next run.
void TBOExecuteSQL::DoSetEmpty()
{
    m_master.reset();
    m_command.clear();
    m_values.fill(QVariant());
}
