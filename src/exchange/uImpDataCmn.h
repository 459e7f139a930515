#pragma once
// The import kinds: the importer of each kind and the list the import windows offer.

#include "domain/BOImport.h"
#include "exchange/sources/SourceTable.h"

#include <QStringList>

#include <vector>

class IProgressor;

// A new importer of the kind (1 to 14); none for any other value.
Ref<IImporditavStuff> CreateImporter(int liik);

// One line of the kinds' list: the display name and the kind it stands for.
struct TImpordiLiigiRida {
    QString nimi;
    TImpordiLiik liik;
};
// Appends the display names of kinds 1 to 14 in kind order, each with its kind; returns the list's new count.
int GetImportItems(std::vector<TImpordiLiigiRida>& items);

// The source column that feeds each importer field, by field index; -1 while unmapped.
using TDBFieldsArray = QList<int>;

// Maps the table's columns to the importer's fields by their names (IsHeaderElement): of two columns naming one
// field the first wins. True when every field has a column.
bool SetupDBFields(const sources::SourceTable& table, IImporditavStuff* importer, TDBFieldsArray& fields);

// A source value as the importers read it: NULL "", a date "yyyy-mm-dd", a time "hh:nn", a date-time
// "yyyy-mm-dd hh:nn", a Boolean "True" or "False", anything else its text trimmed at both ends.
QString SourceValueText(const QVariant& value, sources::ColumnKind kind);

// Feeds every row of the table to the importer (a text per field from the field's column; an unmapped field
// gets ""). With a progressor, a cancel stops at once and each row steps it. EndCollectingData runs in every
// case; the rows collected before a cancel stay in the importer's lists.
void CollectDataToImporter(IImporditavStuff* importer, const sources::SourceTable& table,
                           const TDBFieldsArray& fields, IProgressor* progressor);

// The query with every "{file_name}" (in any case of letters) replaced by the file's name without its folder.
// A name with a quote, a bracket, a semicolon or a control character could change the query and is refused
// ("Faili nimi \"{name}\" ei sobi päringusse.") when the query uses the placeholder.
QString QueryForFile(const QString& sql, const QString& filePath);
