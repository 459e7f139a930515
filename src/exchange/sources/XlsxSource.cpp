/*
 * Unpacks the workbook's names, strings and styles once, on construction, so faults in those throw
 * there; each sheet's cells are parsed only when its table is read.
 */
#include "exchange/sources/XlsxSource.h"

#include "exchange/ImportTextFile.h"
#include "exchange/sources/XlsxWorkbook.h"

namespace sources {

XlsxSource::XlsxSource(const QString& path, const SourceOptions& options)
    : ImportSource(path, options),
      m_book(std::make_unique<XlsxWorkbook>(importtext::readBytes(path), path, false, options.cancelled))
{
}

// Defined here because unique_ptr's deleter needs the complete XlsxWorkbook, which the header only
// forward-declares.
XlsxSource::~XlsxSource() = default;

QStringList XlsxSource::tableNames()
{
    return m_book->sheetNames();
}

SourceTable XlsxSource::readTable(const QString& name)
{
    checkCancelled();
    return m_book->readSheet(name, firstRowNames(m_options.parameters));
}

}  // namespace sources
