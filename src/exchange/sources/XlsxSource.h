#pragma once
// .xlsx workbooks (Office Open XML), read from their zip with libzip and QXmlStreamReader: the sheets of
// workbook.xml as tables "Sheet1$", shared and inline strings, Booleans, and dates by the cell's number format.

#include "exchange/sources/ImportSource.h"

#include <QByteArray>

namespace sources {

// The workbook in a file's bytes; file names the errors.
class XlsxWorkbook {
public:
    XlsxWorkbook(const QByteArray& bytes, const QString& file);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // "Name$" for each sheet, in the workbook's order.
    QStringList sheetNames() const;
    // The sheet as a table: names from its first row when firstRowNames, else F1..Fn.
    SourceTable readSheet(const QString& tableName, bool firstRowNames) const;

private:
    struct Data;
    Data* d;
};

class XlsxSource : public ImportSource {
public:
    XlsxSource(const QString& path, const SourceOptions& options);
    ~XlsxSource() override;

    QStringList tableNames() override;
    SourceTable readTable(const QString& name) override;

private:
    std::unique_ptr<XlsxWorkbook> m_book;
};

}  // namespace sources
