#pragma once
// dBase III, IV and 5 tables: a folder of .dbf files, each a table named by its file (with or without the
// extension). Our own reader, since a library that trusts the header's record count reads past the file; every
// count and length of the header is checked against the file's size before a row is read.

#include "exchange/sources/ImportSource.h"

#include <QByteArray>

namespace sources {

// The table in a .dbf file's bytes; memo holds the .dbt beside it (empty: memo fields read as empty texts).
// Deleted records are left out; file names the errors.
SourceTable parseDbf(const QByteArray& dbf, const QByteArray& memo, const QString& file);

class DbfSource : public ImportSource {
public:
    // database: the folder, or a table in it.
    DbfSource(const QString& database, const SourceOptions& options);

    QStringList tableNames() override;
    SourceTable readTable(const QString& name) override;

protected:
    QString findTable(const QString& name) override;

private:
    QString m_folder;
};

}  // namespace sources
