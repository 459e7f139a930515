#pragma once
// The spreadsheet driver on an .xlsx workbook: its sheets are the tables.

#include "exchange/sources/ImportSource.h"

namespace sources {

class XlsxWorkbook;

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
