#pragma once
// The schedule clipboard: one schedule item, or the month schedule of one contract, copied as byte records
// (WEXcbRecords.h) under the MIME types "application/x-wex-graafiku-element" and "application/x-wex-graafik";
// a single item also as plain text for other programs. Reading gives new unsaved objects: registers, pay
// types, work kinds and shifts are the stored ones when the ID, name, code and figures still match, else new
// unsaved copies of what was copied. A record that cannot be read raises EWEXcbError before any object is
// made.

#include "opf/BOBase.h"
#include "views/WEXcbRecords.h"

class IBOGraafikuItm;
class IBOList;
class IBOTasuliik;
class IBOTegevus;
class IBOTooLiik;
class IBOVahetus;
class IBOVahetuseLiik;
class IEditableBOList;

// The clipboard formats.
inline constexpr const char* ClipFmtGraafikuElement = "application/x-wex-graafiku-element";
inline constexpr const char* ClipFmtGraafik = "application/x-wex-graafik";

// Writers append the object's record at the stream's end; nil writes an empty reference.
void SaveRegisterExtToStream(TWEXcbStream& s, IBORegisterExt* bo);
void SaveTasuliikToStream(TWEXcbStream& s, IBOTasuliik* bo);
void SaveTooLiikToStream(TWEXcbStream& s, IBOTooLiik* bo);
void SaveTegevusToStream(TWEXcbStream& s, IBOTegevus* bo);
void SaveVahetuseLiikToStream(TWEXcbStream& s, IBOVahetuseLiik* bo);
void SaveVahetusToStream(TWEXcbStream& s, IBOVahetus* bo);
void SaveGrItemToStream(TWEXcbStream& s, IBOGraafikuItm* item);
void SaveGraafikToStream(TWEXcbStream& s, IBOList* items);

// Readers take the record at the stream's position.
Ref<IBORegisterExt> LoadRegisterExtFromStream(TWEXcbStream& s, const QUuid& type);
Ref<IBOTasuliik> LoadTasuliikFromStream(TWEXcbStream& s);
Ref<IBOTooLiik> LoadTooliikFromStream(TWEXcbStream& s);
Ref<IBOTegevus> LoadTegevusFromStream(TWEXcbStream& s);
Ref<IBOVahetuseLiik> LoadVahetuseLiikFromStream(TWEXcbStream& s);
Ref<IBOVahetus> LoadVahetusFromStream(TWEXcbStream& s);
Ref<IBOGraafikuItm> LoadGrItemFromStream(TWEXcbStream& s);
// Adds the month record's items to the list, all or none.
void LoadGraafikFromStream(TWEXcbStream& s, IEditableBOList* list);

// The records as objects: registers, pay types, work kinds and shifts matched against the stored ones.
Ref<IBOGraafikuItm> GrItemFromRecord(const TCbGrItem& record);
TCbGrItem GrItemRecord(IBOGraafikuItm* item);

// The item record, or the month record of a list of items.
QByteArray CreateClipboardData(IBOGraafikuItm* item);
QByteArray CreateClipboardData(IBOList* items);
// The text form: the date, the employee with position and workload, the shift's times and name, one line
// per activity; lines joined by "\r\n". Empty for no item.
QString GrItmToClipboardText(IBOGraafikuItm* item);

// Puts the item (record and text form) or the month (record) on the clipboard; nothing for nil.
void PlaceGrItmToClipboard(IBOGraafikuItm* item);
void PlaceGraafikToClipboard(IBOList* items);
// Whether the clipboard holds an item or a month.
bool ClipboardHasGrItem();
bool ClipboardHasGraafik();
// A new unsaved item from the clipboard; nil when it holds none.
Ref<IBOGraafikuItm> CreateGrItemFromClipboard();
Ref<IBOGraafikuItm> GetValidatedGrItemFromClipboard();
// Adds the clipboard's month items to the list.
void GetGraafikFromClipboard(IEditableBOList* list);
