/*
 * Turns filter conditions into a compact byte stream and back, and supplies the texts, value
 * access and comparisons that go with them. WriteFilterTree puts down a version, the number of
 * top-level nodes and the joining operation, then walks the nodes depth first through writeNode,
 * writeItem and writeValue; ReadFilterTree takes the same fields in the same order through
 * readNodes, readItem and readValue. The stream has no field markers, so a change to one side
 * needs the same change on the other. The reader's position is the state shared by the read steps,
 * and errors leave as EFilterStreamError. Enumeration values serve both as bytes in the stream and
 * as indexes into the text tables.
 */
#include "schedule/uFilterTyps.h"

#include "opf/fb/Win1252.h"

#include <QtEndian>

#include <bit>
#include <cstring>

// Indexed by TFilterItemObj, so the order must follow the enumeration. A constant added there
// enlarges the array, and a text forgotten here compiles and shows as an empty string.
const std::array<QString, FilterItemObjCount> FilterItemObjText = {
    QStringLiteral("?"),        QStringLiteral("Töölepingu"),       QStringLiteral("Töötaja"),
    QStringLiteral("Vahetuse"), QStringLiteral("Tegevuse"),         QStringLiteral("komplekstingimus"),
    QStringLiteral("Lisatasu")};

// Indexed by TQFIProperty. The texts are not unique: "liik" stands for fipTooliik, fipVahLiik and
// fipLisatasu, so a property cannot be found back from its text.
const std::array<QString, FilterItemPropCount> FilterItemPropText = {
    QStringLiteral("?"),
    QStringLiteral("liik"),
    QStringLiteral("Tasuliik"),
    QStringLiteral("Analüütika"),
    QStringLiteral("nimi"),
    QStringLiteral("Allüksus"),
    QStringLiteral("Jaoskond"),
    QStringLiteral("Amet"),
    QStringLiteral("liik"),
    QStringLiteral("Projekt"),
    QStringLiteral("Brigaad"),
    QStringLiteral("isik"),
    QStringLiteral("Tööleping"),
    QStringLiteral("kõigil tegevustel"),
    QStringLiteral("vähemalt ühel tegevusel"),
    QStringLiteral("tegevuste arv"),
    QStringLiteral("Kestus"),
    QStringLiteral("tunnus"),
    QStringLiteral("Koormus"),
    QStringLiteral("töötundide meetod"),
    QStringLiteral("normtundide meetod"),
    QStringLiteral("norm(päeva | kuu) pikkus"),
    QStringLiteral("ületundide periood"),
    QStringLiteral("ületundide perioodi algkuu"),
    QStringLiteral("isikukood"),
    QStringLiteral("liik"),
    QStringLiteral("summa"),
    QStringLiteral("töötunnid"),
    QStringLiteral("nädalapäev"),
    QStringLiteral("algus"),
    QStringLiteral("lõpp"),
    QStringLiteral("graafiku plaan"),
    QStringLiteral("uksekaardi number")};

const std::array<QString, FilterItemOpCount> FilterItemOpText = {
    QStringLiteral("?"),        QStringLiteral("on"),
    QStringLiteral("ei ole"),   QStringLiteral("on väiksem kui"),
    QStringLiteral("on suurem kui"), QStringLiteral("on määramata"),
    QStringLiteral("ei ole määramata"), QStringLiteral("algab"),
    QStringLiteral("vähendab töötunde"), QStringLiteral("vähendab normtunde"),
    QStringLiteral("JA"),       QStringLiteral("VÕI")};

namespace {

constexpr std::array<const char*, FilterItemObjCount> ObjNames = {
    "fioUnknown", "fioTooleping", "fioTooline", "fioVahetus", "fioTegevus", "fioSubExp", "fioLisatasu"};

// Must keep the enumeration's order as FilterItemPropText does. A new property belongs at the end
// of the enumeration, since stored streams hold the numbers.
constexpr std::array<const char*, FilterItemPropCount> PropNames = {
    "fipUnknown",   "fipTooliik",   "fipTasuliik",  "fipAnalKood",  "fipVahetus",    "fipAllyksus",
    "fipOsakond",   "fipAmet",      "fipVahLiik",   "fipProjekt",   "fipTeam",       "fipTooline",
    "fipTooleping", "fipKoikTood",  "fipLeidubToo", "fipToodeArv",  "fipKestus",     "fipTLTunnus",
    "fipKoormus",   "fipTooHLiik",  "fipNormHLiik", "fipNormHPaev", "fipYleHPer",    "fipYleHAlgKuu",
    "fipIsikukood", "fipLisatasu",  "fipSumma",     "fipTooH",      "fipPaevaLiik",  "fipAlgKell",
    "fipLopKell",   "fipGrPlaan",   "fipUkseKaart"};

constexpr std::array<const char*, FilterItemOpCount> OpNames = {
    "foUnknown", "foEqual",    "foNotEq",    "foLT",       "foGT",  "foNULL",
    "foNotNULL", "foStarting", "foNegTooH",  "foNegNormH", "foAND", "foOR"};

// A value outside the table gives its number as text, for example 40 gives "40", so diagnostics
// can still be built for a value without a name.
template <std::size_t N>
QString enumName(const std::array<const char*, N>& names, int value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? QString::fromLatin1(names[value])
                                                              : QString::number(value);
}

// Stored filters nest one or two levels; the limit keeps a corrupt stream from exhausting the stack.
constexpr int MaxNesting = 32;

// Stream type codes of values.
enum : quint16 {
    // The writer uses vtNull, vtInteger, vtDouble, vtCurrency, vtString, vtBoolean and vtUnknown,
    // as picked in filterValueType. The other codes matter for reading alone, where readValue
    // folds them into the nearest kind.
    vtEmpty = 0, vtNull = 1, vtSmallint = 2, vtInteger = 3, vtSingle = 4, vtDouble = 5, vtCurrency = 6,
    vtDate = 7, vtOleStr = 8, vtBoolean = 11, vtUnknown = 13, vtString = 256
};

// Obj, Prop, Op, a value type and the name's length: the least an item takes.
constexpr qint64 MinItemBytes = 3 + 2 + 4;
// A node adds its 32-bit child count to its item: 9 + 4 = 13 bytes. A condition with a
// sub-condition is longer than the minimum, so the bound holds for it too. Raising this above the
// true least size would refuse good streams.
constexpr qint64 MinNodeBytes = MinItemBytes + 4;

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void corrupt(const QString& what)
{
    throw EFilterStreamError(QStringLiteral("Filtri stream on vigane: %1").arg(what));
}

// Fixes the byte order whatever the machine's own is. The width comes from T, so the argument's
// type decides how many bytes the stream gets.
template <class T>
void appendLittleEndian(QByteArray& data, T value)
{
    char b[sizeof(T)];
    qToLittleEndian(value, b);
    data.append(b, sizeof(T));
}

// Two separately loaded objects count as the same when type and ID agree. Nil equals nil and
// nothing else.
bool sameBO(IBOBase* a, IBOBase* b)
{
    if (!a || !b)
        return a == b;
    return a == b || (a->GetBOGUID() == b->GetBOGUID() && a->GetID() == b->GetID());
}

void writeItem(const TFilterItemInfo& item, TFilterStreamWriter& w, int depth);

void writeValue(const TFilterValue& value, TFilterStreamWriter& w)
{
    // The type code goes first because readValue chooses the width of what follows by it.
    w.WriteUInt16(filterValueType(value));
    std::visit(
        [&w](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Null matches no branch and leaves just its type code. A kind added to TFilterValue
            // without a branch here would also be written without its content, with no compile
            // error. A nil object is stored as ID 0, which readValue turns back into nil without
            // asking the resolver.
            if constexpr (std::is_same_v<T, qint32>)
                w.WriteInt32(v);
            else if constexpr (std::is_same_v<T, double>)
                w.WriteDouble(v);
            else if constexpr (std::is_same_v<T, Currency>)
                w.WriteInt64(v.raw);
            else if constexpr (std::is_same_v<T, QString>)
                w.WriteText(v);
            else if constexpr (std::is_same_v<T, bool>)
                w.WriteUInt16(v ? 1 : 0);
            else if constexpr (std::is_same_v<T, Ref<IBOBase>>)
                w.WriteInt32(v ? v->GetID() : 0);
        },
        value);
}

void writeItem(const TFilterItemInfo& item, TFilterStreamWriter& w, int depth)
{
    // The outermost condition has depth 0, so depth 32 still passes and 33 is refused. readItem
    // counts the same way.
    if (depth > MaxNesting)
        throw EFilterStreamError(QStringLiteral("Filtri tingimused on liiga sügavalt pesastatud."));
    w.WriteByte(item.Obj);
    w.WriteByte(item.Prop);
    w.WriteByte(item.Op);
    // Prop alone tells the reader whether a condition or a value comes next. For fipKoikTood and
    // fipLeidubToo anything left in Value is therefore not stored.
    if (item.HasSubItem()) {
        // Writing on without the sub-condition would make readItem take the following bytes for
        // one.
        if (!item.SubItem)
            throw EFilterStreamError(QStringLiteral("Tegevuste tingimusel puudub alamtingimus: %1")
                                         .arg(_GetFilterItemRawDataStr(&item)));
        writeItem(*item.SubItem, w, depth + 1);
    } else {
        writeValue(item.Value, w);
    }
    w.WriteText(item.ParamName);
}

// Small integers, singles and dates are read in the width of their wider kind: four bytes for
// integers, eight for reals. Written again, they carry the wider kind's code.
TFilterValue readValue(TFilterStreamReader& r, TQFIProperty prop, const TFilterBOResolver& resolve)
{
    switch (r.ReadUInt16()) {
    case vtSmallint:
    case vtInteger:
        return r.ReadInt32();
    case vtSingle:
    case vtDouble:
    case vtDate:
        return r.ReadDouble();
    case vtCurrency:
        return Currency::fromRaw(r.ReadInt64());
    case vtOleStr:
    case vtString: {
        QString text = r.ReadText();
        // An empty text comes back as Null, so it does not compare equal to the empty text that
        // was written.
        if (text.isEmpty())
            return std::monostate{};
        return text;
    }
    case vtBoolean:
        return r.ReadUInt16() != 0;
    case vtUnknown: {
        const TBOID id = r.ReadInt32();
        // The ID's bytes are consumed in either case, so reading continues at the right place.
        // With an empty resolver the reference becomes nil, and writing that value again stores ID
        // 0.
        if (id == 0)
            return Ref<IBOBase>();
        return resolve ? resolve(prop, id) : Ref<IBOBase>();
    }
    // Empty and Null end here; neither has bytes after its code.
    default:
        return std::monostate{};
    }
}

void readItem(TFilterItemInfo& item, TFilterStreamReader& r, const TFilterBOResolver& resolve, int depth)
{
    if (depth > MaxNesting)
        corrupt(QStringLiteral("tingimused on liiga sügavalt pesastatud."));
    // Cleared first so that a reused record keeps no sub-condition, value or description from
    // before. If a later read throws, the record is left partly filled.
    SetFilterItemEmpty(item);
    const quint8 obj = r.ReadByte();
    const quint8 prop = r.ReadByte();
    const quint8 op = r.ReadByte();
    // The raw bytes are checked before the casts, so a condition read here holds only values its
    // enumerations define.
    if (obj >= FilterItemObjCount)
        corrupt(QStringLiteral("tundmatu tingimuse objekt %1.").arg(obj));
    if (prop >= FilterItemPropCount)
        corrupt(QStringLiteral("tundmatu tingimuse omadus %1.").arg(prop));
    if (op >= FilterItemOpCount)
        corrupt(QStringLiteral("tundmatu tingimuse operatsioon %1.").arg(op));
    // Prop must be set before HasSubItem and readValue below, which both depend on it.
    item.Obj = static_cast<TFilterItemObj>(obj);
    item.Prop = static_cast<TQFIProperty>(prop);
    item.Op = static_cast<TQFIOperation>(op);
    if (item.HasSubItem()) {
        item.SubItem = std::make_unique<TFilterItemInfo>();
        readItem(*item.SubItem, r, resolve, depth + 1);
    } else {
        item.Value = readValue(r, item.Prop, resolve);
    }
    item.ParamName = r.ReadText();
}

void writeNode(const TFilterNode& node, TFilterStreamWriter& w, int depth)
{
    if (depth > MaxNesting)
        throw EFilterStreamError(QStringLiteral("Filtri tingimused on liiga sügavalt pesastatud."));
    // The item goes before the child count, as readNodes expects. Nodes are written depth first,
    // each child with its whole subtree before the next sibling.
    SaveFilterItemInfoToStream(node.Item, w);
    w.WriteInt32(static_cast<qint32>(node.Children.size()));
    for (const TFilterNode& child : node.Children)
        writeNode(child, w, depth + 1);
}

// Adds nodes one at a time as their bytes are read, reserving nothing by count. The caller must
// have checked count against the bytes left.
void readNodes(std::vector<TFilterNode>& nodes, qint32 count, TFilterStreamReader& r,
               const TFilterBOResolver& resolve, int depth)
{
    if (depth > MaxNesting)
        corrupt(QStringLiteral("tingimused on liiga sügavalt pesastatud."));
    for (qint32 i = 0; i < count; ++i) {
        // The reference stays valid through the loop body because the recursion grows
        // node.Children, not this vector.
        TFilterNode& node = nodes.emplace_back();
        ReadFilterItemInfo(node.Item, r, resolve);
        const qint32 children = r.ReadCount(MinNodeBytes);
        readNodes(node.Children, children, r, resolve, depth + 1);
    }
}

// Order counts: the same conditions in another sequence make a different filter, even where
// joining them would give the same result.
bool sameNodes(const std::vector<TFilterNode>& a, const std::vector<TFilterNode>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameFilterItem(a[i].Item, b[i].Item) || !sameNodes(a[i].Children, b[i].Children))
            return false;
    return true;
}

}  // namespace

QString FilterItemObjName(TFilterItemObj obj)
{
    return enumName(ObjNames, obj);
}

QString FilterItemPropName(TQFIProperty prop)
{
    return enumName(PropNames, prop);
}

QString FilterItemOpName(TQFIOperation op)
{
    return enumName(OpNames, op);
}

// --- values

bool isNullValue(const TFilterValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

quint16 filterValueType(const TFilterValue& value)
{
    // Indexed by the variant's alternative, so the order must match TFilterValue: a Boolean is
    // alternative 5 and gives 11. A new alternative needs its code here and a branch in writeValue
    // and readValue.
    static constexpr std::array<quint16, 7> Codes = {vtNull,     vtInteger, vtDouble, vtCurrency,
                                                     vtString,   vtBoolean, vtUnknown};
    return Codes[value.index()];
}

// Does not convert: a real 5.0 gives 0, just as a stored integer 0 does. Callers that must tell
// these apart have to check the kind first.
qint32 filterValueInt(const TFilterValue& value)
{
    if (const auto* i = std::get_if<qint32>(&value))
        return *i;
    return 0;
}

QString filterValueStr(const TFilterValue& value)
{
    if (const auto* s = std::get_if<QString>(&value))
        return *s;
    return {};
}

// Nil may mean a nil reference or a value of another kind.
Ref<IBOBase> filterValueBO(const TFilterValue& value)
{
    if (const auto* bo = std::get_if<Ref<IBOBase>>(&value))
        return *bo;
    return {};
}

// Kinds are compared first, so integer 1 and real 1.0 differ, and the std::get calls below cannot
// throw. Comparing reals by bits also makes 0.0 and -0.0 differ.
bool sameFilterValue(const TFilterValue& a, const TFilterValue& b)
{
    if (a.index() != b.index())
        return false;
    if (const auto* d = std::get_if<double>(&a))  // bit for bit, so that a NaN read back equals itself
        return std::bit_cast<quint64>(*d) == std::bit_cast<quint64>(std::get<double>(b));
    if (const auto* bo = std::get_if<Ref<IBOBase>>(&a))
        return sameBO(bo->get(), std::get<Ref<IBOBase>>(b).get());
    return a == b;
}

// --- conditions

TFilterItemInfo::TFilterItemInfo(const TFilterItemInfo& other)
    : Obj(other.Obj), Prop(other.Prop), Op(other.Op), Value(other.Value), ParamName(other.ParamName),
      Description(other.Description),
      SubItem(other.SubItem ? std::make_unique<TFilterItemInfo>(*other.SubItem) : nullptr)
{
}

// Copies into a temporary and moves that in. If copying throws, the target is unchanged, and
// assigning a condition from its own SubItem works because the copy exists before the old SubItem
// is released.
TFilterItemInfo& TFilterItemInfo::operator=(const TFilterItemInfo& other)
{
    if (this != &other)
        *this = TFilterItemInfo(other);
    return *this;
}

bool sameFilterItem(const TFilterItemInfo& a, const TFilterItemInfo& b)
{
    if (a.Obj != b.Obj || a.Prop != b.Prop || a.Op != b.Op || a.ParamName != b.ParamName ||
        !sameFilterValue(a.Value, b.Value))
        return false;
    if (!a.SubItem || !b.SubItem)
        return !a.SubItem && !b.SubItem;
    return sameFilterItem(*a.SubItem, *b.SubItem);
}

// ListOp counts even when there are fewer than two nodes to join, so two empty filters with
// different operations are not equal.
bool sameFilterTree(const TFilterTree& a, const TFilterTree& b)
{
    return a.ListOp == b.ListOp && sameNodes(a.Nodes, b.Nodes);
}

void SetFilterItemEmpty(TFilterItemInfo& item)
{
    item.SubItem.reset();  // a sub-condition's own sub-condition goes with it
    item.Value = std::monostate{};
    item.Obj = fioUnknown;
    item.Prop = fipUnknown;
    item.Op = foUnknown;
    item.ParamName.clear();
    item.Description.clear();
}

// Recurses until there is no sub-condition, so the text ends in "SubExp(nil)" at the innermost
// level. A cleared condition gives "fioUnknown fipUnknown foUnknown Value{0001} SubExp(nil)". The
// braces hold the type code in hexadecimal, 0100 for a text, and not the value itself.
QString _GetFilterItemRawDataStr(const TFilterItemInfo* item)
{
    if (!item)
        return QStringLiteral("nil");
    QString text = FilterItemObjName(item->Obj) + u' ' + FilterItemPropName(item->Prop) + u' ' +
                   FilterItemOpName(item->Op);
    if (!item->ParamName.isEmpty())
        text = item->ParamName + QStringLiteral(": ") + text;
    text += QStringLiteral(" Value{") +
            QString::number(filterValueType(item->Value), 16).toUpper().rightJustified(4, u'0') + u'}';
    text += QStringLiteral(" SubExp(") + _GetFilterItemRawDataStr(item->SubItem.get()) + u')';
    return text;
}

// --- reader

const char* TFilterStreamReader::take(qint64 n)
{
    // Checked before the position moves, so a refused read leaves it where it was. n must not be
    // negative, which this test would let through; ReadText ensures that by ReadCount. The pointer
    // returned leads into the reader's own data and is meant for immediate use.
    if (n > BytesLeft())
        throw EFilterStreamError(QStringLiteral("Filtri stream on katkenud: kohal %1 oodati %2 baiti, alles on %3.")
                                     .arg(m_pos)
                                     .arg(n)
                                     .arg(BytesLeft()));
    const char* p = m_data.constData() + m_pos;
    m_pos += n;
    return p;
}

quint8 TFilterStreamReader::ReadByte()
{
    return static_cast<quint8>(*take(1));
}

quint16 TFilterStreamReader::ReadUInt16()
{
    return qFromLittleEndian<quint16>(take(2));
}

qint32 TFilterStreamReader::ReadInt32()
{
    return qFromLittleEndian<qint32>(take(4));
}

qint64 TFilterStreamReader::ReadInt64()
{
    return qFromLittleEndian<qint64>(take(8));
}

double TFilterStreamReader::ReadDouble()
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(take(8)));
}

QString TFilterStreamReader::ReadText()
{
    // The length counts bytes, one per character in WIN1252, and is checked before the byte array
    // is made, so a corrupt length cannot cause a huge allocation.
    const qint32 length = ReadCount(1);
    return fb::fromWin1252(QByteArray(take(length), length));
}

// With 30 bytes left and minBytes 13, a count of 2 needs 26 and passes, while 3 needs 39 and is
// refused. The product is taken in 64 bits, so a large count cannot overflow into an acceptable
// one.
qint32 TFilterStreamReader::ReadCount(qint64 minBytes)
{
    // Kept so that the error names where the count itself stands, not the position after it.
    const qint64 at = m_pos;
    const qint32 count = ReadInt32();
    if (count < 0 || count * minBytes > BytesLeft())
        corrupt(QStringLiteral("kohal %1 olev pikkus %2 ei mahu allesjäänud %3 baiti.")
                    .arg(at)
                    .arg(count)
                    .arg(BytesLeft()));
    return count;
}

void TFilterStreamReader::ReadVersion()
{
    const qint32 version = ReadInt32();
    if (version != FilterStreamVersion)
        throw EFilterStreamError(QStringLiteral("Tundmatu streami formaat: %1").arg(version));
}

// --- writer

void TFilterStreamWriter::WriteByte(quint8 value)
{
    m_data.append(static_cast<char>(value));
}

void TFilterStreamWriter::WriteUInt16(quint16 value)
{
    appendLittleEndian(m_data, value);
}

void TFilterStreamWriter::WriteInt32(qint32 value)
{
    appendLittleEndian(m_data, value);
}

void TFilterStreamWriter::WriteInt64(qint64 value)
{
    appendLittleEndian(m_data, value);
}

void TFilterStreamWriter::WriteDouble(double value)
{
    appendLittleEndian(m_data, std::bit_cast<quint64>(value));
}

void TFilterStreamWriter::WriteText(const QString& text)
{
    // Tested before the length is written, so a refused text leaves none of its bytes in the
    // stream.
    if (const char32_t c = fb::firstNonWin1252Char(text))
        throw EFilterStreamError(fb::nonWin1252Message(text, c));
    const QByteArray bytes = fb::toWin1252(text);
    // The length is that of the encoded bytes, which is what ReadText counts.
    WriteInt32(static_cast<qint32>(bytes.size()));
    m_data.append(bytes);
}

// --- items and trees

void SaveFilterItemInfoToStream(const TFilterItemInfo& item, TFilterStreamWriter& stream)
{
    // Sub-condition depth starts at 0 for each condition, apart from the depth of the node that
    // holds it. ReadFilterItemInfo does the same.
    writeItem(item, stream, 0);
}

void ReadFilterItemInfo(TFilterItemInfo& item, TFilterStreamReader& stream, const TFilterBOResolver& resolve)
{
    readItem(item, stream, resolve, 0);
}

// Takes an int so that a raw byte can be checked before it is cast to the enumeration.
TQFIOperation CheckFilterListOp(int op)
{
    if (op != foAND && op != foOR)
        throw EFilterStreamError(QStringLiteral("Operatsioon pead olema OR või AND!"));
    return static_cast<TQFIOperation>(op);
}

// The node count comes before the joining operation. An empty filter takes 4 + 4 + 1 = 9 bytes. If
// a node cannot be written the exception discards the partial stream.
QByteArray WriteFilterTree(const TFilterTree& tree)
{
    TFilterStreamWriter w;
    w.WriteInt32(FilterStreamVersion);
    w.WriteInt32(static_cast<qint32>(tree.Nodes.size()));
    w.WriteByte(tree.ListOp);
    for (const TFilterNode& node : tree.Nodes)
        writeNode(node, w, 0);
    return w.Data();
}

// An empty byte array is not an empty filter: reading the version fails on it.
TFilterTree ReadFilterTree(const QByteArray& stream, const TFilterBOResolver& resolve)
{
    TFilterStreamReader r(stream);
    r.ReadVersion();
    const qint32 count = r.ReadCount(MinNodeBytes);
    TFilterTree tree;
    const quint8 op = r.ReadByte();
    // Only the dialogs write lists, and only joined by AND or OR; the other operations read here and are
    // refused by whoever joins terms with them.
    if (op >= FilterItemOpCount)
        CheckFilterListOp(op);
    // Reached with 0 to 11 only, since CheckFilterListOp throws for the larger bytes passed to it
    // above.
    tree.ListOp = static_cast<TQFIOperation>(op);
    readNodes(tree.Nodes, count, r, resolve, 0);
    // Bytes left over mean that some field was read in the wrong width or that foreign data
    // follows, so the tree is not returned.
    if (!r.AtEnd())
        corrupt(QStringLiteral("pärast filtri lõppu on veel %1 baiti.").arg(r.BytesLeft()));
    return tree;
}
