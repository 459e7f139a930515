#pragma once
// The text driver: a folder of text files, each a table ("tana.txt", also spelt "tana#txt"), read as the
// file's section of schema.ini in that folder describes it (Format, ColNameHeader, ColN, CharacterSet,
// DateTimeFormat, DecimalSymbol); a file without a section is CSV with a header line and text columns.

#include "exchange/sources/ImportSource.h"

namespace sources {

class TextSource : public ImportSource {
public:
    // database: the folder, or a file in it.
    TextSource(const QString& database, const SourceOptions& options);

    QStringList tableNames() override;
    SourceTable readTable(const QString& name) override;

protected:
    QString findTable(const QString& name) override;

private:
    QString m_folder;
};

}  // namespace sources
