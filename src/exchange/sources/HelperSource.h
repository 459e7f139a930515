#pragma once
// .xls workbooks (freexl) and Access databases (libmdb) are read by the helper program wex-srcread, because
// these libraries can crash or loop on a damaged file: the helper runs with memory and CPU limits, is ended on a
// cancel and when no record has come for the no-progress time, and whatever goes wrong reads as one message
// naming the file.

#include "exchange/sources/ImportSource.h"
#include "exchange/sources/XlsDates.h"

#include <QTemporaryFile>

#include <memory>
#include <optional>

namespace sources {

class HelperSource : public ImportSource {
public:
    enum class Format { Xls, Access };

    HelperSource(Format format, const QString& path, const SourceOptions& options);

    QStringList tableNames() override;
    SourceTable readTable(const QString& name) override;

    // The helper program that will be started.
    static QString helperProgram(const SourceOptions& options);

private:
    // Runs the helper on the file with the arguments and collects what it streams, each value as the helper
    // sent it.
    SourceTable run(const QString& file, const QStringList& arguments, QStringList* tables);
    // The workbook's copy with its date formats masked (XlsDates), made at the first call; empty when the
    // workbook has no date cells the program reads, so that the helper reads the file itself.
    QString maskedXls();
    // The table of the sheet read from the masked copy, its day numbers made moments by the formats the program
    // read; none when there is no copy or the sheet is not one the program read.
    std::optional<SourceTable> readXlsMasked(const QString& name, const QStringList& arguments);

    Format m_format;
    QStringList m_tables;
    bool m_listed = false;
    bool m_datesRead = false;
    std::optional<XlsDates> m_dates;
    std::unique_ptr<QTemporaryFile> m_masked;
};

}  // namespace sources
