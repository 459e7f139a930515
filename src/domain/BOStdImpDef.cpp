/*
 * Publishes the import definition's fields under fixed names, adds its required-field checks and
 * resets it to empty. The property table extends the register's own, and both validation and reset
 * run the register's part first. A definition that was just emptied fails validation until a
 * driver, a query and a kind of object are set.
 */
#include "domain/BOStdImpDef.h"

#include "opf/OPFGlobal.h"

const BOClassInfo& TBOStandardImport::staticClass()
{
    // Built on the first call; asking the parent's staticClass() here guarantees that the parent
    // table exists before it is extended.
    static const BOClassInfo info{
        QStringLiteral("TBOStandardImport"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::enumeration("Objekt", QStringLiteral("TImpordiLiik"), ImpordiLiigiNimed(), &TBOStandardImport::GetObjekt,
                              &TBOStandardImport::SetObjekt),
            prop::string("Driver", &TBOStandardImport::GetDriver, &TBOStandardImport::SetDriver),
            prop::string("SQL", &TBOStandardImport::GetSQL, &TBOStandardImport::SetSQL),
            prop::string("Schema", &TBOStandardImport::GetSchema, &TBOStandardImport::SetSchema),
            prop::string("DataDir", &TBOStandardImport::GetDataDir, &TBOStandardImport::SetDataDir),
            prop::boolean("FirstRowAsNames", &TBOStandardImport::GetFirstRowAsNames, &TBOStandardImport::SetFirstRowAsNames),
            prop::string("ObjektiNimi", &TBOStandardImport::GetImpObjNimi),
        }),
        boFactory<TBOStandardImport>()};
    return info;
}

QString TBOStandardImport::GetImpObjNimi()
{
    // Derived from Objekt at each call, which is why the published ObjektiNimi has no setter.
    return ImpordiLiigiKuvanimi(GetObjekt());
}

bool TBOStandardImport::IsValid(IBOErrorList* errors)
{
    TBORegister::IsValid(errors);
    if (GetDriver().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Driver"), bekRequired));
    if (GetSQL().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("SQL"), bekRequired));
    if (GetObjekt() == ilUnknown)
        errors->Add(CreateErrInf(QStringLiteral("Objekt"), bekRequired));
    // Counts the whole list, so errors the caller had already put in also make the result false.
    return errors->GetCount() == 0;
}

void TBOStandardImport::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_driver.clear();
    m_sql.clear();
    m_firstRowAsNames = false;
    m_objekt = ilUnknown;
    m_dataDir.clear();
    m_schema.clear();
}
