#pragma once
// The date cells of an .xls workbook (BIFF8 in an OLE2 compound file), read from its records by the program's own
// bounds-checked reader: freexl turns every date cell into a text by counting the days since 1900 one by one, which
// is nearly all of a door log's read. The helper reads a copy whose date formats are masked as General, so that it
// gives the cells' day numbers, and the program makes them moments by the formats read here, as the .xlsx reader
// does.

#include "exchange/sources/SpreadsheetDates.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

namespace sources {

struct XlsDates {
    bool date1904 = false;
    // The sheets in the workbook's order, as the helper names them ("Name$").
    QStringList sheets;
    // By sheet: (row << 16 | column), 0-based, of each number cell a date format shows, and what it shows.
    QList<QHash<quint32, CellMoment>> cells;
    // The file's bytes with each date format's cell formats masked as General.
    QByteArray masked;

    static quint32 key(int row, int column) { return quint32(row) << 16 | quint32(column); }
};

// The workbook's date cells; none when the file is not BIFF8 in a compound file, when anything in it does not read
// as the format says (the helper then reads the file as it is, and names what is wrong), or when no number cell
// has a date format.
std::optional<XlsDates> readXlsDates(const QByteArray& file);

}  // namespace sources
