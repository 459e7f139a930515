#pragma once
// .xls workbooks (freexl) and Access databases (libmdb) are read by the helper program wex-srcread, because
// these libraries can crash or loop on a damaged file: the helper runs with memory and CPU limits, is ended on a
// cancel and when no record has come for the no-progress time, and whatever goes wrong reads as one message
// naming the file.

#include "exchange/sources/ImportSource.h"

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
    // Runs the helper with the arguments and collects what it streams.
    SourceTable run(const QStringList& arguments, QStringList* tables);

    Format m_format;
    QStringList m_tables;
    bool m_listed = false;
};

}  // namespace sources
