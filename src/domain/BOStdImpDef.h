#pragma once
// A standard import: a stored recipe for a recurring import (which kind of objects, which driver reads the
// source, the query that selects its rows, the text driver's settings), run from its wizard or the command line.

#include "domain/BOImport.h"
#include "opf/BOBaseImp.h"
#include "opf/BOField.h"

// The result of a run, also the exit code of a command-line run.
enum TStdImportResult : int {
    sirOk = 0,
    sirNoDefinition = 1,  // not exactly one definition bears the name
    sirNoFile = 2,
    sirMissingFields = 3,  // some importer field has no source column: nothing read or stored
    sirFailed = 666,  // any error while opening, reading or storing
};

class IBOStandardImport : public virtual IBORegister {
    WEX_INTERFACE(IBOStandardImport, "{21DBC50A-E118-4FC5-BEA1-000000000032}")
public:
    // The source's database type; its first letters choose how the source is opened.
    virtual QString GetDriver() = 0;
    virtual void SetDriver(const QString& value) = 0;
    // The query that selects the rows; "{file_name}" stands for the run's file.
    virtual QString GetSQL() = 0;
    virtual void SetSQL(const QString& value) = 0;
    // Spreadsheets: whether the first row names the columns.
    virtual bool GetFirstRowAsNames() = 0;
    virtual void SetFirstRowAsNames(bool value) = 0;
    virtual TImpordiLiik GetObjekt() = 0;
    virtual void SetObjekt(TImpordiLiik value) = 0;
    // The file last imported, or the ODBC data source.
    virtual QString GetDataDir() = 0;
    // The text driver's settings, lines of key=value, for the file's section of schema.ini.
    virtual QString GetSchema() = 0;
    virtual void SetDataDir(const QString& value) = 0;
    virtual void SetSchema(const QString& value) = 0;
    // The display name of Objekt.
    virtual QString GetImpObjNimi() = 0;
};

class TBOStandardImport : public TBORegister, public virtual IBOStandardImport {
    WEX_BO_CLASS(TBOStandardImport)
public:
    QUuid GetBOGUID() override { return IBOStandardImport::iid(); }
    QString BOName() override { return QStringLiteral("Standard import"); }
    // Text setters trim; every setter marks the object changed only on a difference.
    WEX_FIELD(QString, Driver, m_driver, SetStrProp)
    WEX_FIELD(QString, SQL, m_sql, SetStrProp)
    WEX_FIELD(bool, FirstRowAsNames, m_firstRowAsNames, SetProp)
    WEX_FIELD(TImpordiLiik, Objekt, m_objekt, SetProp)
    WEX_FIELD(QString, DataDir, m_dataDir, SetStrProp)
    WEX_FIELD(QString, Schema, m_schema, SetStrProp)
    QString GetImpObjNimi() override;
    // The register's rules, then Driver, SQL and Objekt required.
    bool IsValid(IBOErrorList* errors) override;

protected:
    void DoSetEmpty() override;

private:
    QString m_driver;
    QString m_sql;
    bool m_firstRowAsNames = false;
    TImpordiLiik m_objekt = ilUnknown;
    QString m_dataDir;
    QString m_schema;
};
