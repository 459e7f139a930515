#pragma once
// .xlsx workbooks (Office Open XML) read from their zip with libzip, the sheets and shared strings with expat
// (QXmlStreamReader where expat declines, and for the smaller parts): the sheets of
// workbook.xml as tables "Sheet1$" (each row at its sheet row number), shared and inline strings, Booleans, and
// dates by the cell's number format (built-in 14-22 and 45-47, and custom formats with d, m, y, h or s outside
// quotes and brackets). A part with a document type (DOCTYPE) is refused; the shared strings count against the
// cells' budget.

#include "exchange/sources/SourceTable.h"

#include <QByteArray>

#include <functional>

namespace sources {

// The workbook in a file's bytes; file names the errors.
class XlsxWorkbook {
public:
    // qtReaderOnly: the parts' XML through Qt's reader alone, which the faster reader must agree with;
    // cancelled (when set) is asked as the shared strings and the rows are read.
    XlsxWorkbook(const QByteArray& bytes, const QString& file, bool qtReaderOnly = false,
                 std::function<bool()> cancelled = {});
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // "Name$" for each sheet, in the workbook's order.
    QStringList sheetNames() const;
    // The sheet as a table: names from its first row when firstRowNames, else F1..Fn.
    SourceTable readSheet(const QString& tableName, bool firstRowNames) const;

    struct Data;

private:
    Data* d;
};

}  // namespace sources
