/*
 * Wraps one prepared Firebird statement: it binds values, runs the statement and converts the
 * columns of the current row. The constructor translates the markers, prepares and records the
 * columns; setters only fill slots, and bind writes them into the input buffer when execute or
 * open is called. Each row lands in one output buffer, which the readers decode by column offset,
 * so a reader needs a current row. Engine errors go mostly through fail, which words them for the
 * user and throws. A statement can move to another transaction of the same database and stay
 * prepared.
 */
#include "opf/fb/FbStatement.h"

#include "opf/fb/FbApi.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbNames.h"
#include "opf/fb/FbStatementCache.h"
#include "opf/fb/FbTransaction.h"
#include "opf/fb/Win1252.h"

#include <ibase.h>

#include <cmath>
#include <cstring>

using namespace Firebird;

namespace fb {

using detail::Status;

namespace {
// ISC_DATE counts days from 17 November 1858; TDateTime from 30 December 1899.
constexpr int IscDateOfZero = 15018;
constexpr double IscTimeUnitsPerDay = 864000000.0;  // 1/10000 s
constexpr unsigned CsOctets = 1;
constexpr unsigned CsUnicodeFss = 3;
constexpr unsigned CsUtf8 = 4;

// Gives 1 for zero and for negative n. 10^18 is the largest power that fits, so n must not exceed
// 18.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

void encodeTimestamp(TDateTime value, ISC_TIMESTAMP& ts)
{
    // The database would take some of these and keep a date nothing can read back.
    if (!isDateInRange(value))
        throw Error(dateOutOfRangeMessage());
    const double day = dateOf(value);
    // Day 0 is stored as 15018 and day 1, 31 December 1899, as 15019.
    ts.timestamp_date = static_cast<ISC_DATE>(day) + IscDateOfZero;
    auto units = static_cast<qint64>(std::llround(timeOf(value) * IscTimeUnitsPerDay));
    // Rounding can reach a full day: 0.99999999999 of a day gives 864000000 units, which is no
    // valid time. It is held at 863999999 (23:59:59.9999), so the date does not move.
    if (units >= static_cast<qint64>(IscTimeUnitsPerDay))
        units = static_cast<qint64>(IscTimeUnitsPerDay) - 1;
    ts.timestamp_time = static_cast<ISC_TIME>(units);
}

// In a TDateTime the fraction counts forward from midnight even when the day is negative. Date
// 15017 with time 216000000 is 29 December 1899 06:00: day -1, fraction 0.25, so the result is
// -1.25 and not -0.75.
TDateTime decodeDateTime(ISC_DATE date, ISC_TIME time)
{
    const double day = static_cast<double>(date) - IscDateOfZero;
    const double t = static_cast<double>(time) / IscTimeUnitsPerDay;
    return day >= 0 ? day + t : day - t;
}
}  // namespace

Statement::Statement(Transaction& tr, const QString& sql, Markers markers)
    : m_tr(&tr), m_db(&tr.database()), m_sql(sql), m_shown(shownStatement(sql)), m_markers(markers), m_positional(markers == Markers::Named ? toPositional(sql) : PositionalSql{sql, {}, {}}),
      m_status(std::make_unique<Status>())
{
    // One slot per '?'. In Raw mode there are no names and so no slots.
    m_params.resize(m_positional.names.size());
    prepare();
    // Registered only after prepare succeeded, so the transaction never lists a statement whose
    // constructor threw.
    tr.addStatement(this);
}

// Nothing may throw here, so failures are swallowed. The cursor goes first because it was opened
// from the statement freed below; a successful free also gives up the interface, hence the release
// only on failure.
Statement::~Statement()
{
    releaseCursor();
    if (m_tr)
        m_tr->removeStatement(this);
    Status st;
    if (m_in)
        m_in->release();
    if (m_describedIn)
        m_describedIn->release();
    if (m_out)
        m_out->release();
    if (m_stmt) {
        m_stmt->free(&st);
        if (st.failed())
            m_stmt->release();
    }
}

// The quiet counterpart of close, for the destructor and for leaving a transaction: an error on
// closing is dropped and the cursor is gone in either case.
void Statement::releaseCursor()
{
    m_hasRow = false;
    if (!m_cursor)
        return;
    Status st;
    m_cursor->close(&st);
    if (st.failed())
        m_cursor->release();
    m_cursor = nullptr;
}

// Moves the prepared statement to another transaction without preparing it again, which works only
// within one attachment. The database is compared before anything changes, so a refused move
// leaves the statement where it was. Bound values stay; an open cursor is closed.
void Statement::use(Transaction& tr)
{
    if (m_tr == &tr)
        return;
    if (&tr.database() != m_db)
        throw Error(QStringLiteral("Lause ja transaktsioon on eri andmebaasidest: %1").arg(m_shown));
    leaveTransaction();
    m_tr = &tr;
    tr.addStatement(this);
}

// Afterwards the statement is still prepared but belongs to no transaction; tr() throws until use
// gives it a new one.
void Statement::leaveTransaction()
{
    releaseCursor();
    if (m_tr)
        m_tr->removeStatement(this);
    m_tr = nullptr;
}

QString Statement::plan()
{
    Status st;
    const char* text = m_stmt->getPlan(&st, false);
    if (st.failed())
        fail(st);
    return QString::fromUtf8(text ? text : "").trimmed();
}

// Code that needs the transaction handle asks here, so using a statement whose transaction has
// ended gives an error naming it instead of reading a null pointer.
Transaction& Statement::tr() const
{
    if (!m_tr)
        throw Error(QStringLiteral("Lause transaktsioon on lõppenud: %1").arg(m_shown));
    return *m_tr;
}

// Never returns normally. The status is copied into the error and then cleared, because execute
// and fetch share m_status and the old error would otherwise still be in it at the next call.
void Statement::fail(Status& st)
{
    Error e = detail::errorFromStatus(st.get());
    st.clear();
    // Say which value the WIN1252 columns cannot take instead of the engine's transliteration text.
    if (e.hasCode(isc_transliteration_failed)) {
        // Only the message is replaced; the codes of the engine's error are carried over, so
        // callers that test hasCode see no difference.
        auto check = [&](const QString& text) {
            const char32_t c = firstNonWin1252Char(text);
            if (c != 0)
                e = Error(nonWin1252Message(text, c), e.iscCode(), e.sqlCode(), e.codes());
            return c != 0;
        };
        bool found = false;
        for (const Param& p : m_params)
            if (!found && p.kind == Param::Text)
                found = check(p.text);
        // Literals as shown: a masked password is never named in the message.
        const std::vector<QString> literals = m_shown == m_sql ? m_positional.literals : toPositional(m_shown).literals;
        for (const QString& lit : literals)
            if (!found)
                found = check(lit);
    }
    // Say which value is longer than its column instead of the engine's "string right truncation".
    if (e.hasCode(isc_string_truncation)) {
        // While prepare runs every slot is still null, so room is -1 and m_describedIn, possibly
        // not set yet, is not touched.
        for (int i = 0; i < paramCount(); ++i) {
            const Param& p = m_params[static_cast<size_t>(i)];
            const int room = p.kind == Param::Text ? paramCharLength(i) : -1;
            // Counted in code points, as the column counts characters: an emoji takes two QChars
            // but is one character.
            const int length = static_cast<int>(p.text.toUcs4().size());
            if (room < 0 || length <= room)
                continue;
            e = Error(tooLongMessage(m_positional.names[static_cast<size_t>(i)], room, length), e.iscCode(), e.sqlCode(),
                      e.codes());
            break;
        }
    }
    e.setStatement(m_shown);
    throw e;
}

void Statement::prepare()
{
    // The server reads the text only up to a NUL: refuse it instead of running a cut-off statement.
    if (m_positional.sql.contains(QChar(0))) {
        Error e(QStringLiteral("Lause tekstis on NUL-märk (kood 0), mida andmebaas ei võta (lauses näidatud kui \\0)."));
        e.setStatement(m_shown);
        throw e;
    }
    Status st;
    const QByteArray text = m_positional.sql.toUtf8();
    m_stmt = tr().database().attachment()->prepare(&st, tr().handle(), 0, text.constData(), SQL_DIALECT_V6,
                                                   IStatement::PREPARE_PREFETCH_METADATA);
    if (st.failed()) {
        // Nothing usable came back, so the pointer is cleared before fail throws.
        m_stmt = nullptr;
        fail(st);
    }
    // The calls share one status that is checked once after the last of them.
    m_type = m_stmt->getType(&st);
    m_describedIn = m_stmt->getInputMetadata(&st);
    m_out = m_stmt->getOutputMetadata(&st);
    if (st.failed())
        fail(st);

    const unsigned count = m_out->getCount(&st);
    // One buffer serves every row; the offsets recorded below point into it.
    m_outBuf.assign(m_out->getMessageLength(&st), 0);
    m_columns.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        Column& c = m_columns[i];
        c.alias = QString::fromUtf8(m_out->getAlias(&st, i));
        c.type = m_out->getType(&st, i);
        c.subType = m_out->getSubType(&st, i);
        c.scale = m_out->getScale(&st, i);
        c.charSet = m_out->getCharSet(&st, i);
        c.offset = m_out->getOffset(&st, i);
        c.nullOffset = m_out->getNullOffset(&st, i);
        c.length = m_out->getLength(&st, i);
        // Keys are upper case, which makes the lookup by name ignore case. When two columns share
        // an alias, the name finds the first; the second is reached by index only.
        const QString key = c.alias.toUpper();
        if (!m_columnByName.contains(key))
            m_columnByName.insert(key, static_cast<int>(i));
    }
    if (st.failed())
        fail(st);
}

// Each name once, in order of first use and in the spelling used there; a bare '?' has no name and
// is left out.
QStringList Statement::paramNames() const
{
    QStringList names;
    for (const QString& n : m_positional.names)
        if (!n.isEmpty() && !names.contains(n, Qt::CaseInsensitive))
            names << n;
    return names;
}

bool Statement::hasParam(const QString& name) const
{
    for (const QString& n : m_positional.names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Statement::Param& Statement::slot(int index)
{
    if (index < 0 || index >= paramCount())
        throw Error(QStringLiteral("Parameetri indeks %1 on väljaspool lubatut (0..%2)").arg(index).arg(paramCount() - 1));
    return m_params[static_cast<size_t>(index)];
}

// A name that occurs several times gets the value in each of its slots. A name the statement lacks
// is an error, so a misspelt parameter cannot silently stay null.
template <typename F>
void Statement::setAll(const QString& name, F&& assign)
{
    // Every binding passes here: no list of slots is made. Names of another length never match (the comparison
    // folds one character to one), and most are told apart by that alone.
    bool found = false;
    for (size_t i = 0; i < m_positional.names.size(); ++i) {
        const QString& n = m_positional.names[i];
        if (n.size() == name.size() && n.compare(name, Qt::CaseInsensitive) == 0) {
            assign(static_cast<int>(i));
            found = true;
        }
    }
    if (!found)
        throw Error(QStringLiteral("Parameetrit \"%1\" ei ole lauses: %2").arg(name, m_shown));
}

// An empty Param is the null value. The setters below start from it too, so no text or bytes of an
// earlier value remain for fail or bind to find.
void Statement::setNull(int index) { slot(index) = Param{}; }
void Statement::setInt(int index, qint64 v) { Param& p = slot(index); p = Param{}; p.kind = Param::Int64; p.i = v; }
void Statement::setDouble(int index, double v) { Param& p = slot(index); p = Param{}; p.kind = Param::Double; p.d = v; }
// Kept twice: the UTF-8 bytes go to the engine, the QString serves paramValue and the error
// messages.
void Statement::setString(int index, const QString& v)
{
    Param& p = slot(index);
    p = Param{};
    p.kind = Param::Text;
    p.bytes = v.toUtf8();
    p.text = v;
}
void Statement::setDateTime(int index, TDateTime v)
{
    Param& p = slot(index);
    p = Param{};
    p.kind = Param::Timestamp;
    p.d = v;
}
// The raw value is in ten-thousandths, so 12.34 is held as 123400 and later sent with scale -4,
// without passing through a double.
void Statement::setCurrency(int index, Currency v)
{
    Param& p = slot(index);
    p = Param{};
    p.kind = Param::Scaled;
    p.i = v.raw;
}
void Statement::setBlob(int index, const QByteArray& v)
{
    Param& p = slot(index);
    p = Param{};
    p.kind = Param::Blob;
    p.bytes = v;
}

// The type held by the variant, not that of the column, picks the setter. A bool is sent as the
// text T or F, and a type not listed is sent as its text.
void Statement::setValue(int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        setNull(index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: setString(index, v.toBool() ? QStringLiteral("T") : QStringLiteral("F")); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: setInt(index, v.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: setDouble(index, v.toDouble()); break;
    case QMetaType::QDate: setDateTime(index, fromQDate(v.toDate())); break;
    case QMetaType::QDateTime: setDateTime(index, fromQDateTime(v.toDateTime())); break;
    case QMetaType::QTime: setDateTime(index, fromQTime(v.toTime())); break;
    case QMetaType::QByteArray: setBlob(index, v.toByteArray()); break;
    default: setString(index, v.toString()); break;
    }
}

void Statement::setNull(const QString& name) { setAll(name, [&](int i) { setNull(i); }); }
void Statement::setInt(const QString& name, qint64 v) { setAll(name, [&](int i) { setInt(i, v); }); }
void Statement::setDouble(const QString& name, double v) { setAll(name, [&](int i) { setDouble(i, v); }); }
void Statement::setString(const QString& name, const QString& v) { setAll(name, [&](int i) { setString(i, v); }); }
void Statement::setDateTime(const QString& name, TDateTime v) { setAll(name, [&](int i) { setDateTime(i, v); }); }
void Statement::setCurrency(const QString& name, Currency v) { setAll(name, [&](int i) { setCurrency(i, v); }); }
void Statement::setBlob(const QString& name, const QByteArray& v) { setAll(name, [&](int i) { setBlob(i, v); }); }
void Statement::setValue(const QString& name, const QVariant& v) { setAll(name, [&](int i) { setValue(i, v); }); }

void Statement::clearParams()
{
    for (Param& p : m_params)
        p = Param{};
}

QString Statement::paramName(int index) const
{
    if (index < 0 || index >= paramCount())
        throw Error(QStringLiteral("Parameetri indeks %1 on väljaspool lubatut (0..%2)").arg(index).arg(paramCount() - 1));
    return m_positional.names[static_cast<size_t>(index)];
}

// Returns what was set, before any conversion by the engine. A currency comes back as a double and
// a timestamp as a QDateTime.
QVariant Statement::paramValue(int index) const
{
    paramName(index);  // range check
    const Param& p = m_params[static_cast<size_t>(index)];
    switch (p.kind) {
    case Param::Null: return {};
    case Param::Int64: return QVariant::fromValue(p.i);
    case Param::Double: return p.d;
    case Param::Scaled: return Currency::fromRaw(p.i).toDouble();
    case Param::Text: return p.text;
    case Param::Timestamp: return toQDateTime(p.d);
    case Param::Blob: return p.bytes;
    }
    return {};
}

// Answers from the description the server gave at prepare, not from m_in, so the result does not
// change with the values bound. A negative scale marks a NUMERIC kept in an integer: NUMERIC(9,2)
// is SQL_LONG with scale -2.
Statement::FieldType Statement::paramType(int index) const
{
    paramName(index);  // range check
    Status st;
    const auto i = static_cast<unsigned>(index);
    const unsigned type = m_describedIn->getType(&st, i);
    const int scale = m_describedIn->getScale(&st, i);
    if (st.failed())
        return FieldType::Unknown;
    switch (type) {
    case SQL_TEXT: return FieldType::Char;
    case SQL_VARYING: return FieldType::Varchar;
    case SQL_SHORT: return scale < 0 ? FieldType::Numeric : FieldType::Smallint;
    case SQL_LONG: return scale < 0 ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64: return scale < 0 ? FieldType::Numeric : FieldType::Int64;
    case SQL_FLOAT: return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Double;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::Timestamp;
    case SQL_BLOB: return FieldType::Blob;
    case SQL_QUAD: return FieldType::Quad;
    case SQL_ARRAY: return FieldType::Array;
    case SQL_BOOLEAN: return FieldType::Boolean;
    default: return FieldType::Unknown;
    }
}

// The same mapping as paramType, taken from the column data recorded at prepare.
Statement::FieldType Statement::columnType(int index) const
{
    const Column& c = col(index);
    switch (c.type) {
    case SQL_TEXT: return FieldType::Char;
    case SQL_VARYING: return FieldType::Varchar;
    case SQL_SHORT: return c.scale < 0 ? FieldType::Numeric : FieldType::Smallint;
    case SQL_LONG: return c.scale < 0 ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64: return c.scale < 0 ? FieldType::Numeric : FieldType::Int64;
    case SQL_FLOAT: return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Double;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::Timestamp;
    case SQL_BLOB: return FieldType::Blob;
    case SQL_QUAD: return FieldType::Quad;
    case SQL_ARRAY: return FieldType::Array;
    case SQL_BOOLEAN: return FieldType::Boolean;
    default: return FieldType::Unknown;
    }
}

// The described length is in bytes: 80 bytes in UTF8 are 80 / 4 = 20 characters. Returns -1 for a
// slot that is not text, and callers read that as no limit known.
int Statement::paramCharLength(int index) const
{
    paramName(index);  // range check
    Status st;
    const auto i = static_cast<unsigned>(index);
    const unsigned type = m_describedIn->getType(&st, i);
    const unsigned length = m_describedIn->getLength(&st, i);
    const unsigned charSet = m_describedIn->getCharSet(&st, i);
    if (st.failed() || (type != SQL_TEXT && type != SQL_VARYING))
        return -1;
    // Bytes per character of the character sets a slot is described in: UTF8, UNICODE_FSS, else one.
    const unsigned width = charSet == CsUtf8 ? 4 : charSet == CsUnicodeFss ? 3 : 1;
    return static_cast<int>(length / width);
}

// Builds the input message from the kinds of the values now set: each slot is sent in the type of
// its value and the engine converts it to the column. m_inShape records kind and capacity per
// slot, which bind compares to decide whether the layout still fits.
void Statement::rebuildInputMetadata()
{
    Status st;
    IMetadataBuilder* b = m_describedIn->getBuilder(&st);
    if (st.failed())
        fail(st);
    m_inShape.clear();
    for (unsigned i = 0; i < m_params.size(); ++i) {
        const Param& p = m_params[i];
        const unsigned describedType = m_describedIn->getType(&st, i);
        unsigned length = m_describedIn->getLength(&st, i);
        switch (p.kind) {
        case Param::Null:
            break;  // keep the described type, only the null flag is set
        case Param::Int64:
        case Param::Scaled:
            b->setType(&st, i, SQL_INT64);
            b->setLength(&st, i, sizeof(ISC_INT64));
            // Scale -4 tells the engine that the integer counts ten-thousandths.
            b->setScale(&st, i, p.kind == Param::Scaled ? -4 : 0);
            length = sizeof(ISC_INT64);
            break;
        case Param::Double:
            b->setType(&st, i, SQL_DOUBLE);
            b->setLength(&st, i, sizeof(double));
            b->setScale(&st, i, 0);
            length = sizeof(double);
            break;
        case Param::Timestamp:
            b->setType(&st, i, SQL_TIMESTAMP);
            b->setLength(&st, i, sizeof(ISC_TIMESTAMP));
            b->setScale(&st, i, 0);
            length = sizeof(ISC_TIMESTAMP);
            break;
        case Param::Text:
            // The slot keeps its blob type: the message holds only the blob's id, so no size is
            // too large for the layout.
            if (describedType == SQL_BLOB) {
                length = ~0u;  // written as a blob of any size
                break;
            }
            // Room for this value and anything up to the described size, so the layout is reused.
            length = std::max<unsigned>({length, static_cast<unsigned>(p.bytes.size()), 1u});
            // Sent as varying even for a CHAR column, so the message carries the real length and
            // the value needs no padding here.
            b->setType(&st, i, SQL_VARYING);
            b->setLength(&st, i, length);
            // A column of plain bytes keeps its own set, so nothing is converted; any other gets
            // UTF8, the encoding setString produced.
            b->setCharSet(&st, i, describedType == SQL_TEXT || describedType == SQL_VARYING
                                      ? m_describedIn->getCharSet(&st, i) == CsOctets ? CsOctets : CsUtf8
                                      : CsUtf8);
            b->setScale(&st, i, 0);
            break;
        case Param::Blob:
            if (describedType == SQL_BLOB) {
                length = ~0u;
                break;
            }
            length = std::max<unsigned>({length, static_cast<unsigned>(p.bytes.size()), 1u});
            b->setType(&st, i, SQL_VARYING);
            b->setLength(&st, i, length);
            // Marked as octets so that the engine does not treat the bytes as characters of some
            // set.
            b->setCharSet(&st, i, CsOctets);
            b->setScale(&st, i, 0);
            break;
        }
        m_inShape.emplace_back(p.kind, length);
    }
    IMessageMetadata* meta = b->getMetadata(&st);
    // Released before the check so that a failure does not leak the builder; the old m_in is let
    // go only once its successor exists.
    b->release();
    if (st.failed())
        fail(st);
    if (m_in)
        m_in->release();
    m_in = meta;
    m_inBuf.assign(m_in->getMessageLength(&st), 0);
    // Offsets must come from the finished metadata, since changing the type or length of one slot
    // can shift those after it.
    m_inOffsets.clear();
    m_inTypes.clear();
    for (unsigned i = 0; i < m_params.size(); ++i) {
        m_inOffsets.emplace_back(m_in->getOffset(&st, i), m_in->getNullOffset(&st, i));
        m_inTypes.push_back(m_in->getType(&st, i));
    }
    if (st.failed())
        fail(st);
}

// Copies the slots into the input buffer and must run before every execution, as setters do not
// touch the buffer. The layout is rebuilt only when it no longer fits.
void Statement::bind()
{
    if (m_params.empty())
        return;
    bool sameShape = m_in && m_inShape.size() == m_params.size();
    for (size_t i = 0; sameShape && i < m_params.size(); ++i) {
        const Param& p = m_params[i];
        const bool textual = p.kind == Param::Text || p.kind == Param::Blob;
        // A slot described as 80 bytes takes texts up to 80 without a rebuild; one of 100 bytes
        // forces a new layout with room for 100. A change of kind, such as null to text, forces
        // one too.
        sameShape = m_inShape[i].first == p.kind && (!textual || static_cast<unsigned>(p.bytes.size()) <= m_inShape[i].second);
    }
    if (!sameShape)
        rebuildInputMetadata();

    for (unsigned i = 0; i < m_params.size(); ++i) {
        const Param& p = m_params[i];
        unsigned char* field = m_inBuf.data() + m_inOffsets[i].first;
        // Firebird reads -1 as null and 0 as a value. The flag is written each time because the
        // buffer is reused.
        auto* nullFlag = reinterpret_cast<short*>(m_inBuf.data() + m_inOffsets[i].second);
        *nullFlag = p.kind == Param::Null ? -1 : 0;
        const unsigned type = m_inTypes[i];
        switch (p.kind) {
        case Param::Null: break;
        case Param::Int64:
        case Param::Scaled: std::memcpy(field, &p.i, sizeof p.i); break;
        case Param::Double: std::memcpy(field, &p.d, sizeof p.d); break;
        case Param::Timestamp: encodeTimestamp(p.d, *reinterpret_cast<ISC_TIMESTAMP*>(field)); break;
        case Param::Text:
        case Param::Blob:
            // The blob is created now, in the current transaction, and its new id is written into
            // the field; every bind makes a new one.
            if (type == SQL_BLOB) {
                writeBlob(p.bytes, field);
            } else {
                // A varying field is a two-byte length followed directly by the bytes.
                const auto len = static_cast<unsigned short>(p.bytes.size());
                std::memcpy(field, &len, sizeof len);
                std::memcpy(field + sizeof len, p.bytes.constData(), len);
            }
            break;
        }
    }
}

// Creates a blob and leaves its id in quad. Empty input writes no segment but still gives a blob,
// which is empty and not null.
void Statement::writeBlob(const QByteArray& bytes, void* quad)
{
    Status st;
    IBlob* blob = tr().database().attachment()->createBlob(&st, tr().handle(), static_cast<ISC_QUAD*>(quad), 0, nullptr);
    if (st.failed())
        fail(st);
    // A segment length must fit in 16 bits, so longer data is split: 70000 bytes go as 32768,
    // 32768 and 4464.
    constexpr qsizetype Segment = 32768;
    for (qsizetype pos = 0; pos < bytes.size() && !st.failed(); pos += Segment) {
        const auto n = static_cast<unsigned>(std::min(Segment, bytes.size() - pos));
        blob->putSegment(&st, n, bytes.constData() + pos);
    }
    if (st.failed()) {
        // A separate status, so that st still holds the error of the write for fail. Cancel
        // discards the half-written blob.
        Status cancel;
        blob->cancel(&cancel);
        if (cancel.failed())
            blob->release();
        fail(st);
    }
    blob->close(&st);
    if (st.failed()) {
        blob->release();
        fail(st);
    }
}

// Reads the whole blob into memory through the current transaction, so a row's blob columns must
// be read before that transaction ends. Errors are raised without the statement text, because fail
// is not const.
QByteArray Statement::readBlob(const void* quad) const
{
    Status st;
    ISC_QUAD id;
    std::memcpy(&id, quad, sizeof id);
    IBlob* blob = tr().database().attachment()->openBlob(&st, tr().handle(), &id, 0, nullptr);
    if (st.failed())
        st.raise();
    QByteArray result;
    char buf[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(&st, sizeof buf, buf, &got);
        // RESULT_SEGMENT means the buffer took only part of a segment and the rest follows in the
        // next call. Any other result ends the loop, and the status then tells the end of the data
        // from an error.
        if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
            result.append(buf, got);
        else
            break;
    }
    if (st.failed()) {
        blob->release();
        st.raise();
    }
    blob->close(&st);
    // An error on closing is not reported, since all the data has been read by then.
    if (st.failed())
        blob->release();
    return result;
}

bool Statement::isSelect() const
{
    return m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd;
}

// A select is opened and its first row fetched, so the caller can read columns at once and calls
// fetch for the second row on. Anything else runs in one call; if it has output columns, their
// single row becomes the current one without a cursor.
void Statement::execute()
{
    if (isSelect()) {
        open();
        fetch();
        return;
    }
    // An open cursor is closed before the slots are written and the statement runs again.
    close();
    bind();
    // A change of the structure may drop or alter what the attachment's kept statements were compiled
    // against: they are prepared again.
    if (m_type == isc_info_sql_stmt_ddl)
        m_db->statements().clear();
    ++m_db->m_statementsRun;
    Status& st = *m_status;
    const bool hasOutput = !m_columns.empty();
    m_stmt->execute(&st, tr().handle(), m_params.empty() ? nullptr : m_in,
                    m_params.empty() ? nullptr : m_inBuf.data(), hasOutput ? m_out : nullptr,
                    hasOutput ? m_outBuf.data() : nullptr);
    if (st.failed())
        fail(st);
    m_hasRow = hasOutput;
}

// Leaves the cursor before the first row: columns cannot be read until fetch returns true.
// m_cursor is set only after success, so it never holds the result of a failed open.
void Statement::open()
{
    close();
    bind();
    ++m_db->m_statementsRun;
    Status st;
    IResultSet* rs = m_stmt->openCursor(&st, tr().handle(), m_params.empty() ? nullptr : m_in,
                                        m_params.empty() ? nullptr : m_inBuf.data(), m_out, 0);
    if (st.failed())
        fail(st);
    m_cursor = rs;
}

// Overwrites the row buffer, so pointers from data() are good only until the next call. Without a
// cursor it returns false and also drops the single row a non-select left.
bool Statement::fetch()
{
    if (!m_cursor) {
        m_hasRow = false;
        return false;
    }
    Status& st = *m_status;
    const int rc = m_cursor->fetchNext(&st, m_outBuf.data());
    if (st.failed())
        fail(st);
    m_hasRow = rc == IStatus::RESULT_OK;
    return m_hasRow;
}

// Unlike releaseCursor it reports a failure. The pointer is cleared before fail throws, so the
// destructor will not release the cursor a second time.
void Statement::close()
{
    m_hasRow = false;
    if (!m_cursor)
        return;
    Status st;
    m_cursor->close(&st);
    if (st.failed()) {
        m_cursor->release();
        m_cursor = nullptr;
        fail(st);
    }
    m_cursor = nullptr;
}

qint64 Statement::rowsAffected()
{
    Status st;
    const ISC_UINT64 n = m_stmt->getAffectedRecords(&st);
    if (st.failed())
        fail(st);
    return static_cast<qint64>(n);
}

QString Statement::columnName(int index) const
{
    return col(index).alias;
}

// Returns -1 for an unknown name; column() is the variant that throws.
int Statement::columnIndex(const QString& name) const
{
    return m_columnByName.value(name.toUpper(), -1);
}

int Statement::column(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Veergu \"%1\" ei ole päringu tulemuses: %2").arg(name, m_shown));
    return i;
}

const Statement::Column& Statement::col(int index) const
{
    if (index < 0 || index >= columnCount())
        throw Error(QStringLiteral("Veeru indeks %1 on väljaspool lubatut (0..%2)").arg(index).arg(columnCount() - 1));
    return m_columns[static_cast<size_t>(index)];
}

// Checks the index but not whether there is a row; the readers call isNull first, which does.
const unsigned char* Statement::data(int index) const
{
    return m_outBuf.data() + col(index).offset;
}

// Throws without a current row, so the readers that start with it never decode the leftovers of an
// earlier row.
bool Statement::isNull(int index) const
{
    const Column& c = col(index);
    if (!m_hasRow)
        throw Error(QStringLiteral("Päringul ei ole aktiivset rida: %1").arg(m_shown));
    return *reinterpret_cast<const short*>(m_outBuf.data() + c.nullOffset) != 0;
}

QVariant Statement::value(int index) const
{
    if (isNull(index))
        return {};
    const Column& c = col(index);
    const unsigned char* p = data(index);
    // An integer with scale 0 stays an integer; 12345 with scale -2 becomes the double 123.45.
    // Where exact decimals matter, asCurrency and asString avoid the double.
    auto scaled = [&](qint64 v) -> QVariant {
        if (c.scale == 0)
            return QVariant::fromValue(v);
        return static_cast<double>(v) / static_cast<double>(pow10(-c.scale));
    };
    switch (c.type) {
    case SQL_SHORT: { qint16 v; std::memcpy(&v, p, sizeof v); return scaled(v); }
    case SQL_LONG: { qint32 v; std::memcpy(&v, p, sizeof v); return scaled(v); }
    case SQL_INT64: { qint64 v; std::memcpy(&v, p, sizeof v); return scaled(v); }
    case SQL_FLOAT: { float v; std::memcpy(&v, p, sizeof v); return static_cast<double>(v); }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: { double v; std::memcpy(&v, p, sizeof v); return v; }
    case SQL_BOOLEAN: return *p != 0;
    case SQL_TYPE_DATE: { ISC_DATE d; std::memcpy(&d, p, sizeof d); return toQDate(decodeDateTime(d, 0)); }
    case SQL_TYPE_TIME: {
        ISC_TIME t; std::memcpy(&t, p, sizeof t);
        // The column counts tenths of a millisecond: 01:00 is 36000000, divided by 10 gives
        // 3600000 ms.
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts; std::memcpy(&ts, p, sizeof ts);
        return toQDateTime(decodeDateTime(ts.timestamp_date, ts.timestamp_time));
    }
    case SQL_TEXT:
    case SQL_VARYING:
        if (c.charSet == CsOctets)
            return asBytes(index);
        return asString(index);
    case SQL_BLOB:
        // Subtype 1 is a text blob; every other subtype is returned as bytes.
        if (c.subType == 1)
            return asString(index);
        return asBytes(index);
    default:
        return asString(index);
    }
}

// Null reads as 0, so a caller that must tell the two apart asks isNull. Text has to be a whole
// number once trimmed: "42 " is read, "4.2" throws.
qint64 Statement::asInt64(int index) const
{
    if (isNull(index))
        return 0;
    const Column& c = col(index);
    const unsigned char* p = data(index);
    qint64 v = 0;
    switch (c.type) {
    case SQL_SHORT: { qint16 x; std::memcpy(&x, p, sizeof x); v = x; break; }
    case SQL_LONG: { qint32 x; std::memcpy(&x, p, sizeof x); v = x; break; }
    case SQL_INT64: std::memcpy(&v, p, sizeof v); break;
    default: {
        const QVariant var = value(index);
        if (var.typeId() == QMetaType::Double)
            return std::llround(var.toDouble());
        bool ok = false;
        const qint64 r = var.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("Veeru \"%1\" väärtus \"%2\" ei ole täisarv").arg(c.alias, var.toString()));
        return r;
    }
    }
    // Rounded, halves away from zero: 250 with scale -2 is 2.5 and gives 3.
    if (c.scale < 0)
        return std::llround(static_cast<double>(v) / static_cast<double>(pow10(-c.scale)));
    return v * pow10(c.scale);
}

double Statement::asDouble(int index) const
{
    if (isNull(index))
        return 0;
    const QVariant v = value(index);
    // Dates and times come back as their day number. asDateTime decodes these types itself, so the
    // two methods, which call each other, cannot loop.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime)
        return asDateTime(index);
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw Error(QStringLiteral("Veeru \"%1\" väärtus \"%2\" ei ole arv").arg(col(index).alias, v.toString()));
        return d;
    }
    return v.toDouble();
}

// Integer columns with up to four decimals are converted exactly: 1234 with scale -2 has shift 2
// and gives raw 123400, that is 12.34. With more decimals, or for other types, the value passes
// through a double.
Currency Statement::asCurrency(int index) const
{
    if (isNull(index))
        return {};
    const Column& c = col(index);
    if (c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64) {
        qint64 v = 0;
        const unsigned char* p = data(index);
        if (c.type == SQL_SHORT) { qint16 x; std::memcpy(&x, p, sizeof x); v = x; }
        else if (c.type == SQL_LONG) { qint32 x; std::memcpy(&x, p, sizeof x); v = x; }
        else std::memcpy(&v, p, sizeof v);
        const int shift = 4 + c.scale;  // to four decimals
        if (shift >= 0)
            return Currency::fromRaw(v * pow10(shift));
        return Currency::fromDouble(static_cast<double>(v) / static_cast<double>(pow10(-c.scale)));
    }
    return Currency::fromDouble(asDouble(index));
}

QString Statement::asString(int index) const
{
    if (isNull(index))
        return {};
    const Column& c = col(index);
    const unsigned char* p = data(index);
    switch (c.type) {
    case SQL_TEXT: {
        // A UTF8 connection describes CHAR(n) with four bytes a character and pads the bytes with blanks:
        // the value itself is n characters.
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(p), c.length);
        return c.charSet == CsUtf8 ? text.left(c.length / 4) : text;
    }
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, sizeof len);
        return QString::fromUtf8(reinterpret_cast<const char*>(p + sizeof len), len);
    }
    case SQL_BLOB:
        return QString::fromUtf8(readBlob(p));
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.scale < 0) {
            const qint64 v = c.type == SQL_INT64 ? *reinterpret_cast<const qint64*>(p)
                           : c.type == SQL_LONG  ? *reinterpret_cast<const qint32*>(p)
                                                 : *reinterpret_cast<const qint16*>(p);
            // Whole part and fraction are printed separately, so no digit is lost to a double. For
            // -5 with scale -2 the whole part is 0 and has lost its sign, so the minus is added by
            // hand: "-", "0", "05" make -0.05.
            const qint64 div = pow10(-c.scale);
            const QString frac = QString::number(std::abs(v % div)).rightJustified(-c.scale, u'0');
            return QStringLiteral("%1%2.%3").arg(v < 0 && v / div == 0 ? QStringLiteral("-") : QString()).arg(v / div).arg(frac);
        }
        return QString::number(asInt64(index));
    case SQL_TYPE_DATE:
        return value(index).toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case SQL_TYPE_TIME:
        return value(index).toTime().toString(QStringLiteral("HH:mm:ss"));
    case SQL_TIMESTAMP:
        return value(index).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case SQL_BOOLEAN:
        return *p ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return value(index).toString();
    }
}

// Null gives EmptyDate. A time column gives only the fraction of a day, 06:00 being 0.25, and a
// numeric column is taken as a day number.
TDateTime Statement::asDateTime(int index) const
{
    if (isNull(index))
        return EmptyDate;
    const Column& c = col(index);
    const unsigned char* p = data(index);
    switch (c.type) {
    case SQL_TYPE_DATE: { ISC_DATE d; std::memcpy(&d, p, sizeof d); return decodeDateTime(d, 0); }
    case SQL_TYPE_TIME: { ISC_TIME t; std::memcpy(&t, p, sizeof t); return static_cast<double>(t) / IscTimeUnitsPerDay; }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts; std::memcpy(&ts, p, sizeof ts);
        return decodeDateTime(ts.timestamp_date, ts.timestamp_time);
    }
    case SQL_TEXT:
    case SQL_VARYING: {
        const QString s = asString(index).trimmed();
        // Text is read as an ISO date with time; if that is not valid it is tried as a date alone,
        // at midnight.
        QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
        if (!dt.isValid())
            throw Error(QStringLiteral("Veeru \"%1\" väärtus \"%2\" ei ole kuupäev").arg(c.alias, s));
        return fromQDateTime(dt);
    }
    default:
        return asDouble(index);
    }
}

QByteArray Statement::asBytes(int index) const
{
    if (isNull(index))
        return {};
    const Column& c = col(index);
    const unsigned char* p = data(index);
    switch (c.type) {
    // All bytes of the field are returned, padding included, unlike asString, which cuts a UTF8
    // value to its characters.
    case SQL_TEXT: return QByteArray(reinterpret_cast<const char*>(p), c.length);
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, sizeof len);
        return QByteArray(reinterpret_cast<const char*>(p + sizeof len), len);
    }
    case SQL_BLOB: return readBlob(p);
    default: return asString(index).toUtf8();
    }
}

}  // namespace fb

namespace fb {
// Adds step to the generator and returns the new value; step 0 only reads it. Generators stand
// outside transactions, so a rollback does not take the step back. The name and step are part of
// the statement text, so each pair has its own text in the cache, and an invalid name throws
// before anything is prepared.
qint64 generatorValue(Transaction& tr, const QString& generator, int step)
{
    const QString sql = QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(checkedIdentifier(generator)).arg(step);
    StatementCache::Lease st = tr.database().statements().take(tr, sql);
    st->execute();
    const qint64 value = st->asInt64(0);
    // The cached statement outlives this call, so its cursor is closed here instead of staying
    // open in the transaction.
    st->close();
    return value;
}
}  // namespace fb
