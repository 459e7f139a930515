#pragma once
// dBase III, IV and 5 tables: a folder of .dbf files, each a table named by its file (with or without the
// extension).

#include "exchange/sources/ImportSource.h"

namespace sources {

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
