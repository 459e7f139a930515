// The query compiler of the Firebird mapper: a query list (joins, condition tree, order, parameters) becomes
// one SELECT of keys, run with its parameters bound, and the list is filled with the objects.

#include "opf/OPFBaseFBMngr.h"

#include "opf/DateFormat.h"
#include "opf/PropCodec.h"
#include "opf/cQFilter.h"
#include "opf/fb/FbSqlText.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <optional>

namespace {

// Symbols are glued straight to column and operand, while the word operators bring their own
// blanks, so T.NAME and :p join into "T.NAME STARTING :p". The two NULL tests take no operand;
// CompileQueryNode returns right after them.
QString operatorText(TQFilterTermOperator op)
{
    switch (op) {
    case ftoEq: return QStringLiteral("=");
    case ftoLT: return QStringLiteral("<");
    case ftoGT: return QStringLiteral(">");
    case ftoLTEq: return QStringLiteral("<=");
    case ftoGTEq: return QStringLiteral(">=");
    case ftoNotEq: return QStringLiteral("<>");
    case ftoIsNULL: return QStringLiteral(" IS NULL");
    case ftoNotNULL: return QStringLiteral(" IS NOT NULL");
    case ftoStarting: return QStringLiteral(" STARTING ");
    }
    return {};
}

// Every kind other than jkLeft gives an inner join.
QString joinText(TQueryJoinKind kind)
{
    return kind == jkLeft ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" JOIN ");
}

// Being noreturn, it lets callers check for an empty column and then go on without an else branch.
[[noreturn]] void missingInfo(const QString& propName, const QString& column)
{
    throw EBOError(QStringLiteral("Puudub kompileerimiseks vajalik info! \"%1\" (col: %2)").arg(propName, column));
}

QString unknownKind(const PropInfo& p)
{
    return QStringLiteral("Tundmatu andmetüüp filtri kompileerimisel; %1: %2 (%3)").arg(p.name, p.typeName, propKindName(p.kind));
}

// A variant that was never set and a typed one holding null count alike.
bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

}  // namespace

// Resolves a property to its column by a linear search of the type's mapping. "ID" is matched
// exactly and gives the fixed key column UID; mapped names are matched without regard to case.
// When nothing matches, the result is empty and propInfo keeps whatever the caller put there, so
// callers must test the text before trusting propInfo.
QString TOPFBaseFBBOManager::PropNameToColumnName(const TBOOPFInfo& info, const QString& propName,
                                                  const PropInfo*& propInfo)
{
    if (propName == u"ID") {
        propInfo = info.boClass ? info.boClass->properties.find(QStringLiteral("ID")) : nullptr;
        return QStringLiteral("UID");
    }
    for (const MappedColumn& m : info.mapped) {
        if (m.property.compare(propName, Qt::CaseInsensitive) == 0) {
            propInfo = m.info;
            return m.column;
        }
    }
    return {};
}

namespace {

// Turns an unregistered type into an exception, so callers can use the reference without a null
// check.
TBOOPFInfo& recordOf(IOPFInternalService* dm, const QUuid& type)
{
    TBOOPFInfo* info = dm->GetBOOPFInfo(type);
    if (!info)
        throw EBOMngrError(QStringLiteral("Puudub BO OPF info! (%1)").arg(guidToString(type)));
    return *info;
}

// Qualifier and column of a property: through a join to a named table the join's alias (or the table) and
// the name as written; otherwise the join's alias (or the type's table) and the type's mapped column, whose
// property information goes into propInfo.
std::pair<QString, QString> locateColumn(TOPFBaseFBBOManager& mapper, IQueryJOIN* join, const QUuid& type,
                                         const QString& propName, const PropInfo*& propInfo)
{
    // This way out leaves propInfo untouched and never looks up the type, so a term's own property
    // information survives and the type needs no mapping.
    if (join && !join->GetChildTableName().isEmpty())
        return {join->GetAlias().isEmpty() ? join->GetChildTableName() : join->GetAlias(), propName};
    TBOOPFInfo& record = recordOf(mapper.GetOPFSystem(), type);
    return {join ? join->GetAlias() : record.tableName, mapper.PropNameToColumnName(record, propName, propInfo)};
}

}  // namespace

QString TOPFBaseFBBOManager::CompileQueryOrderBy(IQueryOrderBy* item)
{
    QString text;
    for (Ref<IQueryOrderBy> it(item); it; it = it->GetNextItem()) {
        Ref<IQueryJOIN> join = it->GetJoin();
        const PropInfo* pi = nullptr;
        // Under a join the property belongs to the joined type, so the join's child class is used
        // in place of the item's own.
        const auto [qualifier, column] =
            locateColumn(*this, join.get(), join ? join->GetChildBOClass() : it->GetBOClass(), it->GetPropName(), pi);
        if (column.isEmpty())
            missingInfo(it->GetPropName(), column);
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += qualifier + u'.' + column + (it->GetIsAscending() ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    return text;
}

// Goes through the join tree depth first, writing each join before the joins under it, because a
// child's ON clause refers to the alias its master introduced. One typed child with alias a gives
// " JOIN CHILD a ON(T.UID = a.OWNER)", leading blank included, so the pieces can simply be
// appended to one another.
QString TOPFBaseFBBOManager::CompileQueryJoins(IQueryJOINs* node)
{
    QString text;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        Ref<IQueryJOIN> j = node->GetChild(i);
        Ref<IQueryJOIN> master = j->GetMaster();

        // Left side: the master join's alias, or the master type's table.
        QString leftColumn;
        QString leftQualifier;
        if (j->GetMasterBOClass() == QueryNoBOType()) {
            // Under a join to a named table the key is a column of that table ("ID" its key).
            leftColumn = j->GetMasterKey() == u"ID" ? QStringLiteral("UID") : j->GetMasterKey();
        } else {
            TBOOPFInfo& masterRecord = recordOf(GetOPFSystem(), j->GetMasterBOClass());
            const PropInfo* pi = nullptr;
            leftColumn = PropNameToColumnName(masterRecord, j->GetMasterKey(), pi);
            leftQualifier = masterRecord.tableName;
        }
        // A master join overrides the table name set above: the columns must be reached through
        // the name that join has in this statement, since the same table may occur in it more than
        // once.
        if (master)
            leftQualifier = master->GetAlias().isEmpty() ? master->GetChildTableName() : master->GetAlias();
        // The qualifier stays empty when there is neither a master type nor a master join, or when
        // a typed master join has no alias; both end here and not as broken SQL.
        if (leftColumn.isEmpty() || leftQualifier.isEmpty())
            missingInfo(j->GetMasterKey(), leftColumn);

        QString source;
        QString right;
        if (!j->GetChildTableName().isEmpty()) {
            // The child key goes as written: callers append further conditions to it.
            const QString qualifier = j->GetAlias().isEmpty() ? j->GetChildTableName() : j->GetAlias();
            // Without an alias the table goes in alone and its own name serves as the qualifier.
            source = j->GetAlias().isEmpty() ? j->GetChildTableName() : j->GetChildTableName() + u' ' + j->GetAlias();
            right = qualifier + u'.' + j->GetChildKey();
        } else {
            TBOOPFInfo& childRecord = recordOf(GetOPFSystem(), j->GetChildBOClass());
            const PropInfo* pi = nullptr;
            const QString column = PropNameToColumnName(childRecord, j->GetChildKey(), pi);
            if (column.isEmpty())
                missingInfo(j->GetChildKey(), column);
            // A join to a type is addressed by its alias alone, here as in locateColumn; there is
            // no fallback to the table name.
            source = childRecord.tableName + u' ' + j->GetAlias();
            right = j->GetAlias() + u'.' + column;
        }
        text += joinText(j->GetJoinKind()) + source + QStringLiteral(" ON(") + leftQualifier + u'.' + leftColumn
              + QStringLiteral(" = ") + right + u')';
        text += CompileQueryJoins(j.get());
    }
    return text;
}

// Compiles one node of the condition tree and recurses into its operands. Terms written as ":name"
// are appended to params, which later supplies their values; a term whose parameter name is in
// literals has its value written into the text instead. Wrong or missing interfaces on a node give
// empty text.
QString TOPFBaseFBBOManager::CompileQueryNode(IQFilterNode* node, TQFParameters& params, const QStringList& literals)
{
    if (!node)
        return {};
    switch (node->GetNodeKind()) {
    case fnkTerm: {
        auto* term = supports<IQFilterTerm>(node);
        if (!term)
            return {};
        // Through a join to a type the term names the joined type itself; a joined table keeps the term's
        // own property information.
        Ref<IQueryJOIN> join = term->GetJoin();
        // Starts from the term's own information; locateColumn replaces it when the column comes
        // from a type's mapping.
        const PropInfo* pi = term->GetPropInfo();
        const auto [qualifier, column] = locateColumn(*this, join.get(), term->GetBOClass(), term->GetPropName(), pi);
        // Stored back in the term because bindTerm later picks the binding by this property, long
        // after the compile is over.
        if (!column.isEmpty())
            term->SetPropInfo(pi);
        // The property information is needed as much as the column: without it the value could not
        // be turned into a literal of the right kind.
        if (column.isEmpty() || !pi)
            missingInfo(term->GetPropName(), column);
        const TQFilterTermOperator op = term->GetOperation();
        QString text = qualifier + u'.' + column + operatorText(op);
        if (op == ftoIsNULL || op == ftoNotNULL)
            return text;
        // A named term becomes a parameter unless its name is listed in literals. Unnamed terms
        // and listed ones fall through to the literal below, so Name = 'x' with parameter p gives
        // "T.NAME=:p" at first and the written value when p is listed.
        if (!term->GetParamName().isEmpty() && !literals.contains(term->GetParamName(), Qt::CaseInsensitive)) {
            params.emplace_back(term);
            return text + u':' + term->GetParamName();
        }
        // The value is first converted to the property's kind and then written out; an empty
        // result means the kind has no literal form, which is an error.
        const std::optional<QString> literal =
            codec::toLiteral(*this, *pi, codec::fromVariant(*pi, term->GetValue()), codec::LiteralUse::Filter);
        if (!literal)
            throw EBOMngrError(unknownKind(*pi));
        return text + *literal;
    }
    case fnkNOT: {
        Ref<IQFilterNode> operand;
        if (auto* u = supports<IQFilterUnaryNode>(node))
            operand = u->GetExpression();
        return QStringLiteral("NOT(") + CompileQueryNode(operand.get(), params, literals) + u')';
    }
    // Hand-written SQL supplies its own text, but the terms embedded in it come back through this
    // callback, so they follow the same column, parameter and literal rules as ordinary ones.
    case fnkSQL: {
        auto* sql = supports<IQFilterSQL>(node);
        if (!sql)
            return {};
        return sql->GetSQL(params, [this, &literals](IQFilterTerm* p, TQFParameters& ps) {
            return CompileQueryNode(p, ps, literals);
        });
    }
    // Only the placeholder is written, with no column or operator, for places where the
    // surrounding text supplies the comparison.
    case fnkValue: {
        auto* term = supports<IQFilterTerm>(node);
        if (!term)
            return {};
        params.emplace_back(term);
        return u':' + term->GetParamName();
    }
    case fnkAND:
    case fnkOR: {
        auto* list = supports<IQFilterNodeList>(node);
        if (!list || list->GetCount() == 0)
            return {};
        // The glue closes one operand and opens the next, so three items give "(a)AND(b)AND(c)"
        // and a single one "(a)". The brackets keep an OR nested in an AND from being regrouped by
        // operator precedence.
        const QString glue = node->GetNodeKind() == fnkAND ? QStringLiteral(")AND(") : QStringLiteral(")OR(");
        QString text = u'(' + CompileQueryNode(list->GetItem(0).get(), params, literals);
        for (int i = 1; i < list->GetCount(); ++i)
            text += glue + CompileQueryNode(list->GetItem(i).get(), params, literals);
        return text + u')';
    }
    }
    return {};
}

// Builds the statement from the inside out: joins, WHERE and ORDER BY first, then the key and
// table are put in front. The outcome goes to sql and filter only, but compiling also updates the
// property information of the terms in the list's tree.
void TOPFBaseFBBOManager::CompileQueryFilterFB(IQueryBOList* list, QString& sql, Ref<IQueryFilter>& filter,
                                               const QStringList& literals)
{
    TQFParameters params;
    QString text;
    if (Ref<IQueryJOINs> joins = list->GetJoins())
        text = CompileQueryJoins(joins.get());
    Ref<IQFilterNode> root;
    if (Ref<IQueryFilter> f = list->GetFilter())
        root = f->GetFilterRoot();
    if (root)
        text += QStringLiteral(" WHERE ") + CompileQueryNode(root.get(), params, literals);
    if (Ref<IQueryOrderBy> order = list->GetOrderBy())
        text += QStringLiteral(" ORDER BY ") + CompileQueryOrderBy(order.get());

    // The key may belong to another type than the objects being listed, so its table comes from
    // the ID field's class and not from the list's type.
    TBOOPFInfo& record = recordOf(GetOPFSystem(), list->GetIDFieldClass());
    const PropInfo* pi = nullptr;
    const QString key = PropNameToColumnName(record, list->GetIDField(), pi);
    if (key.isEmpty())
        missingInfo(list->GetIDField(), key);
    // QuerySetSQL recognises a compiled statement by exactly this beginning, "SELECT T.UID FROM T"
    // or the DISTINCT form. A change of spacing or order here has to be made there too, or lists
    // fall back to loading keys only.
    text = record.tableName + u'.' + key + QStringLiteral(" FROM ") + record.tableName + text;
    sql = (list->GetDistinct() ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ")) + text;
    // The new filter carries the collected terms, which LoadQueryList looks up by parameter name
    // when it binds.
    filter = Ref<IQueryFilter>(new TQueryFilter(supports<TQueryBOList>(list), params, root.get()));
}

namespace {

// The names of the bound texts that do not fit the characters their slots hold (trailing blanks, which the
// engine drops, not counted).
QStringList textsLongerThanTheirSlots(const fb::Statement& st)
{
    QStringList names;
    for (int i = 0; i < st.paramCount(); ++i) {
        const int room = st.paramCharLength(i);
        const QVariant v = st.paramValue(i);
        // Slots with a negative length, nameless slots and values that are not text are passed
        // over; only a named text can be recompiled as a literal.
        if (room < 0 || st.paramName(i).isEmpty() || v.metaType() != QMetaType::fromType<QString>())
            continue;
        QString text = v.toString();
        while (text.endsWith(u' '))
            text.chop(1);
        // Counted in code points, because a QString's size counts a character outside the basic
        // plane twice. With room for 5, "abcde" followed by two blanks fits, while "abcdef" is
        // reported, once even if the name is used in several slots.
        if (text.toUcs4().size() > room && !names.contains(st.paramName(i), Qt::CaseInsensitive))
            names << st.paramName(i);
    }
    return names;
}

// A parameter by the kind of its term's property; a term without property information by its value's own type.
void bindTerm(fb::Statement& st, const QString& name, IQFilterTerm& term)
{
    const QVariant v = term.GetValue();
    const PropInfo* p = term.GetPropInfo();
    // Null is settled first, so the conversions below deal with real values only.
    if (isNullValue(v)) {
        st.setNull(name);
    } else if (p) {
        if (!codec::bindParam(st, name, *p, codec::fromVariant(*p, v)))
            throw EBOMngrError(unknownKind(*p));
    } else if (v.metaType() == QMetaType::fromType<Ref<IBOBase>>()) {
        const Ref<IBOBase> bo = VariantBO(v);
        // An object is compared by its key; an empty reference or an ID of 0 is bound as NULL.
        bo && bo->GetID() ? st.setInt(name, bo->GetID()) : st.setNull(name);
    } else {
        st.setValue(name, v);
    }
}

}  // namespace

// Widens a key query into one that also reads the objects' columns and row version, leaving the
// joins, conditions and order as they were. The key stays column 0, the mapped columns follow and
// the row version comes last, the order LoadQueryList reads them in. Empty text means the
// statement does not have the compiled form, and the caller then runs the key query.
QString TOPFBaseFBBOManager::QuerySetSQL(IQueryBOList* list, const TBOOPFInfo& info, const QString& sql)
{
    const TBOOPFInfo& keyRecord = recordOf(GetOPFSystem(), list->GetIDFieldClass());
    const PropInfo* pi = nullptr;
    const QString table = keyRecord.tableName;
    const QString key = table + u'.' + PropNameToColumnName(keyRecord, list->GetIDField(), pi);
    const QString select = list->GetDistinct() ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    const QString head = select + key + QStringLiteral(" FROM ") + table;
    if (!sql.startsWith(head))
        return {};
    // The columns hang on the key, so DISTINCT keeps the same rows.
    const QString rest = sql.mid(head.size());
    // The addresses are compared because both records come from the same registry. When the key is
    // the listed type's own UID, the table is already in FROM and its columns are read without
    // another join.
    if (&keyRecord == &info && key == table + QStringLiteral(".UID"))
        return select + key + QStringLiteral(", ") + info.columnList(u", ", table + u'.') + QStringLiteral(", ")
             + RowVersionColumn(table) + QStringLiteral(" FROM ") + table + rest;
    // Otherwise the key points at the listed type, whose table is joined as "bot": "FROM A JOIN B
    // bot ON(bot.UID = A.OWNER)". It must stand before the rest, which may hold a WHERE. Being an
    // inner join, it drops keys that have no row in that table.
    return select + key + QStringLiteral(", ") + info.columnList(u", ", QStringLiteral("bot.")) + QStringLiteral(", ")
         + RowVersionColumn(QStringLiteral("bot")) + QStringLiteral(" FROM ") + table + QStringLiteral(" JOIN ")
         + info.tableName + QStringLiteral(" bot ON(bot.UID = ") + key + u')' + rest;
}

// Compiles the list if it has no SQL yet, prepares and binds the statement, recompiles once if a
// text is too long for its slot, and then fills the list row by row. Prepare and run errors go
// through HandleError together with the statement's text.
void TOPFBaseFBBOManager::LoadQueryList(IQueryBOList* list, TBOOPFInfo& info)
{
    if (!list)
        throw EBOMngrError(QStringLiteral("Päringuloend peab olema määratud!"));
    const QUuid type = list->GetBOGUID();
    if (list->GetSQLString().isEmpty())
        list->CompileQueryFilter(
            [this](IQueryBOList* l, QString& sql, Ref<IQueryFilter>& filter) { CompileQueryFilterFB(l, sql, filter); });
    // A list without the lazy flag is filled from the same statement with its type's columns.
    const bool setLoad = !list->GetLazyLoad() && CanSetLoad(info);
    bool full = false;
    QString sql;
    // Read after the compile, which produces a filter of its own with the collected parameters.
    Ref<IQueryFilter> filter = list->GetFilter();

    // Declared before the lease so that on an exception the statement is given back first and the
    // transaction ends after it.
    fb::JoinedTransaction tr(database(), fb::Transaction::Kind::Read);
    std::optional<fb::StatementCache::Lease> lease;
    fb::Statement* st = nullptr;
    QStringList hidden;  // parameters that carry a password or a personal code, whatever their names
    // May run twice, so it sets full, sql, the lease and the hidden names afresh each time.
    // Dropping the old lease also invalidates st, hence the reset to null before the next
    // statement is taken.
    const auto prepare = [&](const QString& keySql) {
        const QString setSql = setLoad ? QuerySetSQL(list, info, keySql) : QString();
        full = !setSql.isEmpty();
        sql = full ? setSql : keySql;
        lease.reset();
        st = nullptr;
        try {
            lease.emplace(database().statements().take(tr.get(), sql));
            st = &**lease;
        } catch (const std::exception& e) {
            HandleError(e, loggedStatement(exceptionMessage(e), sql));
        }
        hidden.clear();
        // The names come from the prepared statement, so each placeholder must have its term in
        // the filter; one without stops the load before anything is run.
        for (const QString& name : st->paramNames()) {
            Ref<IQFilterTerm> term = filter ? filter->GetParameter(name) : Ref<IQFilterTerm>();
            if (!term)
                throw EBOError(QStringLiteral("Tundmatu filtri parameeter \"%1\".").arg(name));
            const PropInfo* p = term->GetPropInfo();
            // The property decides as well as the parameter's name: a parameter called p1 on a
            // property named Password is still masked in the log.
            if (IsSecretName(term->GetPropName()) || (p && IsSecretName(p->name)))
                hidden << name;
            bindTerm(*st, name, *term);
        }
    };
    prepare(list->GetSQLString());
    // A text longer than its column would be refused by the engine ("string right truncation") where the
    // column types the parameter; as a literal it is compared as typed, so that it equals nothing stored.
    if (const QStringList tooLong = textsLongerThanTheirSlots(*st); !tooLong.isEmpty()) {
        // The recompiled text and filter stay local, so the list keeps its parameterised SQL.
        // Binding still uses the original filter, whose terms cover the parameters that remain.
        QString keySql;
        Ref<IQueryFilter> unused;
        CompileQueryFilterFB(list, keySql, unused, tooLong);
        prepare(keySql);
    }

    TraceStatement(sql);
    SetReferences refs;
    try {
        st->open();
        // A lazy list holds references that read their rows on first use.
        const std::vector<int> columns = full ? setColumns(info) : std::vector<int>{};
        // Column 0 is the key, so with three mapped columns they sit at 1 to 3 and the row version
        // at 4.
        const int version = static_cast<int>(columns.size()) + 1;
        while (st->fetch()) {
            const auto id = static_cast<TBOID>(st->asInt64(0));
            // An ID of 0 stands for no object, so the row adds nothing to the list.
            if (id == 0)
                continue;
            if (!full) {
                list->Add(GetOPFSystem()->GetBO(type, id));
                continue;
            }
            const Ref<TBOBase> obj = info.objectOf(id);
            FillFromRow(*obj, info, *st, columns, refs, version);
            list->Add(obj.get());
        }
        st->close();
    } catch (const std::exception& e) {
        HandleError(e, loggedStatement(exceptionMessage(e), GetSQLDescription(st, hidden)));
    }
    // The statement goes back to the cache before its transaction is committed, and the collected
    // references are handled only after both, when this query no longer holds either.
    lease.reset();
    tr.commit();
    FetchReferences(refs);
}

// The name is trimmed and lower-cased, then searched for the listed fragments, so "UserPassword"
// matches. "pwd" counts only as the whole name.
bool TOPFBaseFBBOManager::IsSecretName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    return n.contains(u"parool") || n.contains(u"password") || n.contains(u"passwd") || n.contains(u"salasõna")
        || n == u"pwd" || n.contains(u"isikukood");
}

// Gives the SQL followed by one "name = value" line for each parameter, for error logs. A null
// statement gives a fixed text, so error handling can call it before a statement exists.
QString TOPFBaseFBBOManager::GetSQLDescription(const fb::Statement* statement, const QStringList& hiddenParams)
{
    using FieldType = fb::Statement::FieldType;
    if (!statement)
        return QStringLiteral("Query object is unassigned");
    QString text = statement->sql();
    QStringList seen;
    for (int i = 0; i < statement->paramCount(); ++i) {
        const QString name = statement->paramName(i);
        // A name used twice is one parameter; a bare '?' is one of its own.
        if (!name.isEmpty()) {
            if (seen.contains(name, Qt::CaseInsensitive))
                continue;
            seen << name;
        }
        QString value;
        const QVariant v = statement->paramValue(i);
        const FieldType type = statement->paramType(i);
        // Tested before everything else, so that not even a secret's being NULL shows in the log.
        if (IsSecretName(name) || hiddenParams.contains(name, Qt::CaseInsensitive))
            value = QStringLiteral("***");
        else if (isNullValue(v))
            value = QStringLiteral("NULL");
        else if (type == FieldType::Blob)
            value = QStringLiteral("uftBlob");
        else if (type == FieldType::Quad)
            value = QStringLiteral("uftQuad");
        else if (type == FieldType::Array)
            value = QStringLiteral("uftArray");
        else {
            switch (v.typeId()) {
            case QMetaType::LongLong:
                value = QString::number(v.toLongLong());
                break;
            case QMetaType::Double:
                // Fifteen significant digits are what a double holds reliably; 0.1 prints as 0.1
                // and not with the binary remainder in its tail.
                value = QString::number(v.toDouble(), 'g', 15);
                break;
            case QMetaType::QString:
                value = fb::shortValue(v.toString());
                break;
            case QMetaType::QDateTime: {
                const TDateTime d = fromQDateTime(v.toDateTime());
                // The slot's type decides what is shown: a date slot only the date, a time slot
                // only the time, any other both.
                value = type == FieldType::Date   ? formatDateTime(QStringLiteral("dd.mm.yyyy"), d)
                      : type == FieldType::Time   ? formatDateTime(QStringLiteral("hh:nn"), d)
                                                  : formatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), d);
                break;
            }
            case QMetaType::QByteArray:
                value = QStringLiteral("uftBlob");
                break;
            default:
                value = QStringLiteral("uftUnKnown");
                break;
            }
        }
        text += QStringLiteral("\r\n") + (name.isEmpty() ? QStringLiteral("?") : name) + QStringLiteral(" = ") + value;
    }
    return text;
}
