#pragma once
// Filter conditions and the filter stream every stored filter uses: saved view filters, schedule markings,
// input-routine conditions and users' contract filters. The stream is little-endian and versioned; texts in
// it are single-byte WIN1252.

#include "opf/BOBase.h"
#include "opf/Currency.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

enum TFilterItemObj : quint8 {
    fioUnknown, fioTooleping, fioTooline, fioVahetus, fioTegevus, fioSubExp, fioLisatasu
};

enum TQFIProperty : quint8 {
    fipUnknown, fipTooliik, fipTasuliik, fipAnalKood, fipVahetus, fipAllyksus, fipOsakond, fipAmet, fipVahLiik,
    fipProjekt, fipTeam, fipTooline, fipTooleping, fipKoikTood, fipLeidubToo, fipToodeArv, fipKestus, fipTLTunnus,
    fipKoormus, fipTooHLiik, fipNormHLiik, fipNormHPaev, fipYleHPer, fipYleHAlgKuu, fipIsikukood, fipLisatasu,
    fipSumma, fipTooH, fipPaevaLiik, fipAlgKell, fipLopKell, fipGrPlaan, fipUkseKaart
};

enum TQFIOperation : quint8 {
    foUnknown, foEqual, foNotEq, foLT, foGT, foNULL, foNotNULL, foStarting, foNegTooH, foNegNormH, foAND, foOR
};

constexpr int FilterItemObjCount = fioLisatasu + 1;
constexpr int FilterItemPropCount = fipUkseKaart + 1;
constexpr int FilterItemOpCount = foOR + 1;

// The texts the descriptions and the condition dialog show, by enumeration value.
extern const std::array<QString, FilterItemObjCount> FilterItemObjText;
extern const std::array<QString, FilterItemPropCount> FilterItemPropText;
extern const std::array<QString, FilterItemOpCount> FilterItemOpText;

// Enumeration names ("fioTooleping", "fipAllyksus", "foEqual") for diagnostics and error texts.
QString FilterItemObjName(TFilterItemObj obj);
QString FilterItemPropName(TQFIProperty prop);
QString FilterItemOpName(TQFIOperation op);

// The value of a condition: Null, integer, real, currency, text, Boolean or an object reference (possibly
// nil). Dates are kept as reals, as the stream gives them back.
using TFilterValue = std::variant<std::monostate, qint32, double, Currency, QString, bool, Ref<IBOBase>>;

bool isNullValue(const TFilterValue& value);
// The stream's type code of a value (1 Null, 3 integer, 5 real, 6 currency, 11 Boolean, 13 object, 256 text).
quint16 filterValueType(const TFilterValue& value);
// The value as integer / text / object; other kinds give 0, the empty text, nil.
qint32 filterValueInt(const TFilterValue& value);
QString filterValueStr(const TFilterValue& value);
Ref<IBOBase> filterValueBO(const TFilterValue& value);
// Values of equal kind and content; objects by type and ID.
bool sameFilterValue(const TFilterValue& a, const TFilterValue& b);

// One condition. A condition on all or some activities (fipKoikTood / fipLeidubToo) owns the activity
// condition in SubItem and carries no value.
struct TFilterItemInfo {
    TFilterItemObj Obj = fioUnknown;
    TQFIProperty Prop = fipUnknown;
    TQFIOperation Op = foUnknown;
    TFilterValue Value;
    QString ParamName;
    QString Description;
    std::unique_ptr<TFilterItemInfo> SubItem;

    TFilterItemInfo() = default;
    TFilterItemInfo(const TFilterItemInfo& other);
    TFilterItemInfo& operator=(const TFilterItemInfo& other);
    TFilterItemInfo(TFilterItemInfo&&) noexcept = default;
    TFilterItemInfo& operator=(TFilterItemInfo&&) noexcept = default;
    ~TFilterItemInfo() = default;

    bool HasSubItem() const { return Prop == fipKoikTood || Prop == fipLeidubToo; }
};

// Equal conditions: object, property, operation, value, parameter name and sub-condition (not Description).
bool sameFilterItem(const TFilterItemInfo& a, const TFilterItemInfo& b);

// The named parameters of a filter.
using TFilterItemInfoArray = std::vector<TFilterItemInfo>;

// A node of a filter: a condition, or a sub-expression (Obj fioSubExp) whose Op joins its children.
struct TFilterNode {
    TFilterItemInfo Item;
    std::vector<TFilterNode> Children;
};

// A whole filter: top-level nodes joined by ListOp (foAND or foOR).
struct TFilterTree {
    TQFIOperation ListOp = foAND;
    std::vector<TFilterNode> Nodes;
};

bool sameFilterTree(const TFilterTree& a, const TFilterTree& b);

// Empties a condition: Null value, no sub-condition, enumerations 0, texts cleared.
void SetFilterItemEmpty(TFilterItemInfo& item);

// Diagnostic text of a condition: "nil", or the enumeration names, value type and sub-condition.
QString _GetFilterItemRawDataStr(const TFilterItemInfo* item);

// --- the stream

// A corrupt, truncated or foreign filter stream, or a value the stream cannot hold.
class EFilterStreamError : public EAppError {
public:
    explicit EFilterStreamError(const QString& message) : EAppError(message) {}
};

constexpr qint32 FilterStreamVersion = 1;

// Reads a stream from its start; every read checks the bytes left, so a short or corrupt stream ends in
// EFilterStreamError and never in a read past the end or an allocation sized by a corrupt count.
class TFilterStreamReader {
public:
    explicit TFilterStreamReader(const QByteArray& data) : m_data(data) {}

    qint64 Position() const { return m_pos; }
    qint64 BytesLeft() const { return m_data.size() - m_pos; }
    bool AtEnd() const { return BytesLeft() == 0; }

    quint8 ReadByte();
    quint16 ReadUInt16();
    qint32 ReadInt32();
    qint64 ReadInt64();
    double ReadDouble();
    // A 32-bit length followed by that many WIN1252 bytes.
    QString ReadText();
    // A count that is not negative and, each counted thing taking at least minBytes, fits the bytes left.
    qint32 ReadCount(qint64 minBytes);
    // The stream's leading version word; another version than ours is refused.
    void ReadVersion();

private:
    const char* take(qint64 n);

    QByteArray m_data;
    qint64 m_pos = 0;
};

class TFilterStreamWriter {
public:
    const QByteArray& Data() const { return m_data; }

    void WriteByte(quint8 value);
    void WriteUInt16(quint16 value);
    void WriteInt32(qint32 value);
    void WriteInt64(qint64 value);
    void WriteDouble(double value);
    // Refuses text that WIN1252 cannot hold, naming it.
    void WriteText(const QString& text);

private:
    QByteArray m_data;
};

// Gives the object of a property's type with a stored ID (never called for ID 0).
using TFilterBOResolver = std::function<Ref<IBOBase>(TQFIProperty prop, TBOID id)>;

void SaveFilterItemInfoToStream(const TFilterItemInfo& item, TFilterStreamWriter& stream);
// Reads one condition into a cleared record without its description.
void ReadFilterItemInfo(TFilterItemInfo& item, TFilterStreamReader& stream, const TFilterBOResolver& resolve);

// The operation that joins a list: foAND or foOR; "Operatsioon pead olema OR või AND!" for any other.
TQFIOperation CheckFilterListOp(int op);

QByteArray WriteFilterTree(const TFilterTree& tree);
// The whole filter without descriptions; "Tundmatu streami formaat: " + the version for another version,
// CheckFilterListOp's error for a list operation byte beyond the operations, a clear error for anything
// corrupt and for bytes after the end.
TFilterTree ReadFilterTree(const QByteArray& stream, const TFilterBOResolver& resolve);

// --- with the data manager and the run's settings (uFilterTypsText.cpp)

// The business-object type of a property's value; EFilterStreamError "Tundmatu GUID: " + the name otherwise.
QUuid GetPropBOGUID(TQFIProperty prop);
// Objects through the data manager (GetBO of the property's type).
Ref<IBOBase> ResolveFilterBO(TQFIProperty prop, TBOID id);

// Reads one condition with objects from the data manager and sets its Description.
void LoadFilterItemInfoFromStream(TFilterItemInfo& item, TFilterStreamReader& stream);
// The whole filter with objects from the data manager and every Description set.
TFilterTree ReadFilterStream(const QByteArray& stream);

QString GetFilterItemDescription(const TFilterItemInfo& item);
// The activity phrase of a contract condition on activities.
QString GetTLOnTooHFIDesc(const TFilterItemInfo* subItem);
// The value of a condition as text and the quote to put around it.
void GetFilterItemDataVal(const TFilterItemInfo& item, QString& quote, QString& value);
// Descriptions joined as a filter reads: one alone, more as "(A)JA(B)" for foAND, else "(A)VÕI(B)".
QString JoinFilterDescriptions(const QStringList& descriptions, TQFIOperation listOp);
// The description of a flat filter: "(A)JA(B)", "(A)VÕI(B)", one item unbracketed, nothing for none.
QString GetFilterDescription(const QByteArray& stream);

// Asks the user for the values of named parameters. The window side installs the dialog; without one,
// or with no parameters, nothing is asked and the answer is false.
using TFilterParamAsker = std::function<bool(TFilterItemInfoArray& parameters)>;
void SetFilterParamAsker(TFilterParamAsker asker);
bool AskFilterParamValues(TFilterItemInfoArray& parameters);
