#pragma once
// An ODBC data source through unixODBC: the database is the data source name, connected read-only; tables by
// SQLTables, and a SELECT goes to the driver as it is.

#include "exchange/sources/ImportSource.h"

namespace sources {

struct DataSourceName {
    QString name;
    QString description;
};

// The data sources unixODBC knows (user and system), for the definition editor's chooser.
QList<DataSourceName> odbcDataSources();

class OdbcSource : public ImportSource {
public:
    OdbcSource(const QString& dsn, const SourceOptions& options);
    ~OdbcSource() override;

    QStringList tableNames() override;
    SourceTable readTable(const QString& name) override;
    SourceTable query(const QString& sql) override;

private:
    struct Handles;
    std::unique_ptr<Handles> m;
};

}  // namespace sources
