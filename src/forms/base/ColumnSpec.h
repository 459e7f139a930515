#pragma once
// The column spec of every list: items of caption, property path, width and an optional fourth field
// that makes the column take the free width, e.g. "\"Nimi,Name,100,1\",\"Tab_nr,ExternID,80\"".
// Both levels split by comma-text rules: commas, blanks and control characters outside double quotes
// separate, a doubled quote inside quotes is one quote; an underscore of a caption shows as a blank.

#include "opf/AppError.h"
#include "opf/CommaText.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TColumnDef {
    QString caption;
    QString propPath;
    int width = 100;
    bool autoSize = false;

    bool operator==(const TColumnDef&) const = default;
};

// A spec item with fewer than three fields: a fault of the program's column constants.
class EColumnSpecError : public EAppError {
public:
    using EAppError::EAppError;
};

// Joins strings as a comma text, quoting those that hold separators or quotes.
QString JoinCommaText(const QStringList& items);

// One item's fields as a column; EColumnSpecError naming the column spec and the item when it has too few fields.
TColumnDef ParseColumnItem(const QString& item, const QString& spec, int index);
// Every item of the column spec in order (stops at the first malformed item with EColumnSpecError).
std::vector<TColumnDef> ParseColumnSpec(const QString& spec);
// The index of the column that takes the free width (the last item with four fields), -1 when none.
int AutoSizeColumn(const std::vector<TColumnDef>& columns);
