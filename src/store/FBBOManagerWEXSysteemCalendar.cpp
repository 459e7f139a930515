// Month parameters, the holidays of a year and the holiday date rules with their generated procedures.

#include "store/FBBOManagerWEXSysteem.h"

#include "domain/BOCalcParams.h"
#include "domain/BOPyhad.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbNames.h"
#include "opf/fb/FbStatement.h"

namespace {

// Rule procedures are always named by the program: typed text never reaches the DDL.
QString calcProcName(TBOID id)
{
    return QStringLiteral("Pyha_Calc_%1").arg(id);
}

// The source of a rule's date procedure; empty for a rule of no known kind. Only numbers and the checked
// name are spliced; CREATE OR ALTER, so that a changed rule replaces its procedure.
QString CreateCalPyhaKuupSPSource(IBOPyhaCalcAlgo& rule, const QString& name)
{
    QString body;
    switch (rule.GetLiik()) {
    case calFixDate:
        body = QStringLiteral("Result = CAST(CAST(:Aasta AS CHAR(4))||'-%1-%2' AS DATE);")
                   .arg(rule.GetKuu())
                   .arg(rule.GetPaev());
        break;
    case calXthWDay:
        body = QStringLiteral("EXECUTE PROCEDURE GetXthWeekDayDate(Aasta, %1, %2, %3)RETURNING_VALUES(:Result);")
                   .arg(rule.GetKuu())
                   .arg(rule.GetPaev())
                   .arg(rule.GetParam() - 1);
        break;
    case calEaster:
        body = QStringLiteral("EXECUTE PROCEDURE EasterSunday(Aasta)RETURNING_VALUES(:Result);Result = Result + %1;")
                   .arg(qint64(rule.GetParam()) * rule.GetPaev());
        break;
    case calUnknown:
        return {};
    }
    return QStringLiteral("CREATE OR ALTER PROCEDURE ") + fb::checkedIdentifier(name)
         + QStringLiteral("(Aasta INTEGER)RETURNS(Result DATE)AS BEGIN ") + body + QStringLiteral("SUSPEND;END");
}

}  // namespace

void TFBBOManagerWEXSysteem::registerCalendarActions()
{
    registerAction(QStringLiteral("LoadTCalcParameter"), &TFBBOManagerWEXSysteem::LoadTCalcParameter);
    registerAction(QStringLiteral("LoadTBOSysAastaPyhad"), &TFBBOManagerWEXSysteem::LoadTBOSysAastaPyhad);
    registerAction(QStringLiteral("SaveTBOPyhaCalcAlgo"), &TFBBOManagerWEXSysteem::SaveTBOPyhaCalcAlgo);
    registerAction(QStringLiteral("DeleteTBOPyhaCalcAlgo"), &TFBBOManagerWEXSysteem::DeleteTBOPyhaCalcAlgo);
    registerAction(QStringLiteral("SaveTBOPyha"), &TFBBOManagerWEXSysteem::SaveTBOPyha);
}

void TFBBOManagerWEXSysteem::LoadTCalcParameter(IBOBase* bo, TBOOPFInfo&)
{
    TBOBase& obj = boObject(bo);
    auto* params = supports<ICalcParameter>(bo);
    if (!params)
        throw EBOMngrError(QStringLiteral("Objekt ei ole kuu arvutusparameetrid!"));
    const TBOID id = obj.id();
    const QString sql = QStringLiteral("SELECT Aasta, Kuu, Lukus, NormMin, PyhaLyh FROM GET_KuuCalcParams(%1,%2)")
                            .arg(id / 100)
                            .arg(id % 100);
    TraceStatement(sql);
    // A read that commits also after an error: GET_KuuCalcParams may have written the month's row.
    RunAction(ActionEnd::WritingRead, [&](MapperAction& action) {
        fb::Statement& st = action.statement(sql);
        st.execute();
        if (!st.hasRow())
            throw EFBBOMngrError(QStringLiteral("Ei ole sellise ID-ga objekti! (%1, %2)").arg(obj.BOClass().name).arg(id));
        params->SetLukus(StrToBoolean(st.asString(2).trimmed()));
        params->SetAasta(static_cast<quint16>(st.asInt(0)));
        params->SetKuu(static_cast<quint16>(st.asInt(1)));
        params->SetNormToominutid(static_cast<quint16>(st.asInt(3)));
        params->SetPyhadeLyhendus(static_cast<quint16>(st.asInt(4)));
        st.close();
    });
}

void TFBBOManagerWEXSysteem::LoadTBOSysAastaPyhad(IBOBase* bo, TBOOPFInfo&)
{
    TBOBase& obj = boObject(bo);
    auto* aasta = dynamic_cast<TBOSysAastaPyhad*>(&obj);
    if (!aasta)
        throw EBOMngrError(QStringLiteral("Objekt ei ole kalendriaasta pühad!"));
    const QString sql = QStringLiteral("SELECT UID,Kuupaev FROM KalendriaastaPyhad(%1)ORDER BY Kuupaev").arg(obj.id());
    TraceStatement(sql);
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        fb::Statement& st = action.statement(sql);
        st.open();
        while (st.fetch())
            aasta->AddPyha(static_cast<TBOID>(st.asInt64(0)), st.asDateTime(1));
        st.close();
    });
}

TBOID TFBBOManagerWEXSysteem::writeCalcAlgo(MapperAction& action, IBOBase* bo)
{
    TBOBase& obj = boObject(bo);
    auto* rule = supports<IBOPyhaCalcAlgo>(bo);
    TBOOPFInfo* info = GetOPFSystem()->GetBOOPFInfo(IBOPyhaCalcAlgo::iid());
    if (!rule || !info)
        throw EBOMngrError(QStringLiteral("Objekt ei ole püha kuupäeva leidmise algoritm!"));
    // The row's key names the procedure, so the procedure is written between drawing the key and the row.
    return SaveBORow(action, obj, *info, [&](TBOID id) {
        const QString name = calcProcName(id);
        rule->SetName(name);
        const QString source = CreateCalPyhaKuupSPSource(*rule, name);
        if (source.isEmpty())
            return;
        TraceStatement(source);
        action.runRaw(source);
        action.runRaw(QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO PUBLIC").arg(name));
    });
}

void TFBBOManagerWEXSysteem::SaveTBOPyhaCalcAlgo(IBOBase* bo, TBOOPFInfo&)
{
    TBOBase& obj = boObject(bo);
    TBOID id = 0;
    RunAction(ActionEnd::Write, [&](MapperAction& action) { id = writeCalcAlgo(action, bo); });
    obj.SetID(id);
}

void TFBBOManagerWEXSysteem::DeleteTBOPyhaCalcAlgo(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    // The rule's own generated name, never the name in its row: every role may edit that row, and a name
    // put there must not make an administrator's delete drop another procedure.
    const QString name = calcProcName(obj.id());
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        action.run(QStringLiteral("DELETE FROM %1 WHERE UID = %2").arg(info.tableName, BOIDToStr(obj.id())));
        // A rule whose procedure was never written (a fixed date) is still deletable.
        fb::Statement& exists = action.statement(
            QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = UPPER(:Nimi)"));
        exists.setString(QStringLiteral("Nimi"), name);
        exists.execute();
        const bool found = exists.hasRow();
        exists.close();
        if (found)
            action.runRaw(QStringLiteral("DROP PROCEDURE ") + fb::checkedIdentifier(name));
    });
}

void TFBBOManagerWEXSysteem::SaveTBOPyha(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* pyha = supports<IBOPyha>(bo);
    if (!pyha)
        throw EBOMngrError(QStringLiteral("Objekt ei ole püha!"));
    TBOID id = obj.id();
    Ref<IBOPyhaCalcAlgo> rule;
    TBOID ruleID = 0;
    const TBOID oldRuleID = pyha->GetCalcAlgoID();
    try {
        RunAction(ActionEnd::Write, [&](MapperAction& action) {
            rule = pyha->GetCalcAlgo();
            if (rule) {
                const TCalcAlgoLiik liik = rule->GetLiik();  // loads a stored rule first
                const bool muudetud = rule->GetState() != boData;
                if ((liik == calXthWDay || liik == calEaster) && muudetud) {
                    ruleID = writeCalcAlgo(action, rule);
                    pyha->SetCalcAlgoID(ruleID);
                } else if (liik == calFixDate && muudetud) {
                    // A fixed date lives in the holiday's own month and day; an earlier computed rule must not
                    // go on giving the date.
                    pyha->SetKuu(rule->GetKuu());
                    pyha->SetPaev(static_cast<quint16>(rule->GetPaev()));
                    pyha->SetCalcAlgoID(0);
                }
            }
            id = SaveBORow(action, obj, info);
        });
    } catch (...) {
        // Rolled back: the holiday must not point at a rule row that was never written.
        pyha->SetCalcAlgoID(oldRuleID);
        throw;
    }
    if (ruleID != 0)
        boObject(rule).SetID(ruleID);
    obj.SetID(id);
}
