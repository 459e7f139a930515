/*
 * Reads a standard import definition from its row and writes back its data directory alone. The
 * load is registered as a mapper action and fills the object through its setters, column by
 * column; the directory update is called directly and touches one column, so the rest of the row
 * stays as stored. It does not set the directory on the object passed in.
 */
#include "store/FBBOManagerWEXRegister.h"

#include "domain/BOStdImpDef.h"
#include "opf/PropCodec.h"
#include "opf/fb/FbStatement.h"

void TFBBOManagerWEXRegister::registerStdImportActions()
{
    registerAction(QStringLiteral("LoadTBOStandardImport"), &TFBBOManagerWEXRegister::LoadTBOStandardImport);
}

void TFBBOManagerWEXRegister::LoadTBOStandardImport(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* def = supports<IBOStandardImport>(bo);
    if (!def)
        throw EBOMngrError(QStringLiteral("Objekt ei ole standardimport! (%1)").arg(obj.BOClass().name));
    // The row version is selected after the mapped columns, and the read below finds it by that
    // position: with 7 mapped columns they take indexes 0 to 6 and the version is 7.
    const QString sql = QStringLiteral("SELECT ") + info.columnList(u",") + u',' + RowVersionColumn() + QStringLiteral(" FROM ")
                      + info.tableName + QStringLiteral(" WHERE UID=") + BOIDToStr(obj.id());
    TraceStatement(sql);
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        fb::Statement& st = action.statement(sql);
        st.open();
        // Thrown before the first setter, so a missing row leaves the object's properties as they
        // were.
        if (!st.fetch())
            throw EFBBOMngrError(QStringLiteral("Ei ole sellise ID-ga objekti! (%1, %2)").arg(obj.BOClass().name).arg(obj.id()));
        const auto text = [&st](const char* column) {
            const int i = st.columnIndex(QLatin1String(column));
            return st.isNull(i) ? QString() : st.asString(i);
        };
        def->SetName(text("Nimi"));
        def->SetDriver(text("Driver"));
        def->SetDataDir(text("DataDir"));
        // Stored by the kind's identifier ("ilTooleping"); a CHAR column pads it.
        const QString liik = text("ImpObj").trimmed();
        const PropInfo* objekt = obj.BOClass().properties.find(QStringLiteral("Objekt"));
        // A blank ImpObj, or a class without the Objekt property, gives ilUnknown; other text is
        // decoded by that property's own enum.
        def->SetObjekt(liik.isEmpty() || !objekt ? ilUnknown
                                                 : TImpordiLiik(codec::enumFromText(*objekt, liik, obj.BOClass().name)));
        def->SetSQL(text("SQL"));
        def->SetSchema(text("Schema_ini"));
        def->SetFirstRowAsNames(StrToBoolean(text("FRCN").trimmed()));
        obj.setRowVersion(st.asInt64(static_cast<int>(info.mapped.size())));
        st.close();
    });
}

void TFBBOManagerWEXRegister::SalvestaDataDir(IBOStandardImport* definitsioon, const QString& dataDir)
{
    if (!definitsioon)
        throw EBOMngrError(QStringLiteral("Standardimport puudub!"));
    TBOBase& obj = boObject(definitsioon);
    static const QString sql = QStringLiteral("UPDATE TAB_StdImport SET DataDir=:DataDir WHERE UID=:UID");
    TraceStatement(sql);
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        fb::Statement& st = action.statement(sql);
        if (dataDir.isEmpty())
            st.setNull(QStringLiteral("DataDir"));
        else
            st.setString(QStringLiteral("DataDir"), dataDir);
        st.setInt(QStringLiteral("UID"), obj.id());
        st.execute();
        // Thrown inside the action: when no row has this UID, the save fails instead of passing
        // silently.
        if (st.rowsAffected() != 1)
            throw EActionError(ChangedMeanwhileMessage(obj));
    });
}
