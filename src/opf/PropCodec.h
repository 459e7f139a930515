#pragma once
// The value codec: a published property's value as text, display text, SQL literal, statement parameter,
// and back from a column or a text row, each chosen by the property's value kind. Mappers, the query
// compiler, settings rows and AsString/PropAsText all convert through it.

#include "opf/BOProperty.h"

#include <QVariant>

#include <optional>

namespace fb {
class Statement;
}

class TOPFBaseBOManager;

namespace codec {

// Typed views of a value; a value of another type reads as zero, empty or nil.
qint64 intOf(const PropValue& v);
double floatOf(const PropValue& v);
QString textOf(const PropValue& v);
Ref<IBOBase> refOf(const PropValue& v);
// The ID a reference value stands for: the object's, or one given as a number; 0 for none.
TBOID idOf(const PropValue& v);

// True exactly for "T", "TRUE", "t" and "true".
bool strToBoolean(const QString& s);
// A float with "." as the decimal point whatever the platform writes.
QString floatText(double x);

// The value as AsString gives it ("yyyy-mm-dd" for a date, "Jah"/"Ei", a reference's description);
// nothing for a kind that has no text.
std::optional<QString> toText(const PropInfo& p, const PropValue& v);
// The same as PropAsText shows it: dates in the given picture, else "dd.mm.yyyy" or "dd.mm.yyyy hh:nn".
std::optional<QString> toDisplayText(const PropInfo& p, const PropValue& v, const QString& format);
// The text a parameter or a settings row carries ("yyyy-mm-dd", "F"/"T", an ID or "NULL", the value's
// name); the empty date gives an empty text. Nothing for a set or a stream.
std::optional<QString> toParamText(const PropInfo& p, const PropValue& v);

// A row keeps a date-time whole; a filter condition compares a date-time by its date only.
enum class LiteralUse { Row, Filter };
// The value spliced into SQL through the mapper's literal forms; nothing for a set or a stream.
std::optional<QString> toLiteral(TOPFBaseBOManager& mapper, const PropInfo& p, const PropValue& v,
                                 LiteralUse use = LiteralUse::Row);
// Binds the value as the named parameter by its kind: NULL for an empty text, the empty date or no
// reference; Booleans as "T"/"F", enumerations by name, streams as blobs. False for a set.
bool bindParam(fb::Statement& st, const QString& name, const PropInfo& p, const PropValue& v);
// Binds a referenced object as the named parameter: its ID, or NULL for none or an unsaved one.
void bindRef(fb::Statement& st, const QString& name, IBOBase* bo);

// A filter term's value as a value of the property: dates from QDate/QDateTime/QTime or day numbers,
// Booleans also from texts, enumerations from an ordinal or kept as the name given, references from an
// object or an ID.
PropValue fromVariant(const PropInfo& p, const QVariant& v);

// The ordinal of an enumeration's value name, the bits of a set's member names ("[a,b]" or "a,b"),
// compared without regard to case; EFBBOMngrError "Objekti ... väärtus ... ei ole tüübi ... väärtus!" otherwise.
qint64 enumFromText(const PropInfo& p, const QString& text, const QString& className);
qint64 setFromText(const PropInfo& p, const QString& text, const QString& className);

// A result column as the property's value; no value (monostate: keep the property) for a NULL enumeration
// or reference. A reference comes as its ID.
PropValue fromColumn(const PropInfo& p, const fb::Statement& st, int column, const QString& className);
// A settings row's text (isNull: the row holds NULL) as the property's value, the same way; NULL or "NULL"
// gives a nil reference. EFBBOMngrError for a text the kind cannot read.
PropValue fromText(const PropInfo& p, const QString& text, bool isNull, const QString& className);

// "Objekti \"<class>\" välja \"<property>\" salvestamisel tundmatu andmetüüp!..." and its reading form.
QString unknownWriteKind(const QString& className, const PropInfo& p);
QString unknownReadKind(const QString& className, const PropInfo& p);

}  // namespace codec
