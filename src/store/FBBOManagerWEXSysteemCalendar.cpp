// Month parameters, the holidays of a year and the holiday date rules with their generated procedures.

#include "store/FBBOManagerWEXSysteem.h"

#include "domain/BOCalcParams.h"
#include "domain/BOPyhad.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbNames.h"
#include "opf/fb/FbStatement.h"

namespace {

// Rule procedures are always named by the program: typed text never reaches the DDL.
QString calcProcName(TBOID id)
{
    return QStringLiteral("Pyha_Calc_%1").arg(id);
}

// The source of a rule's date procedure; empty for a rule of no known kind. The date itself comes from the
// database's PyhaKuupaev, which the month locks read too, so that both see one date (or none) for a year.
// Only numbers and the checked name are spliced; CREATE OR ALTER, so that a changed rule replaces its procedure.
QString CreateCalPyhaKuupSPSource(IBOPyhaCalcAlgo& rule, const QString& name)
{
    QLatin1String liik;
    switch (rule.GetLiik()) {
    case calFixDate:
        liik = QLatin1String("calFixDate");
        break;
    case calXthWDay:
        liik = QLatin1String("calXthWDay");
        break;
    case calEaster:
        liik = QLatin1String("calEaster");
        break;
    case calUnknown:
        return {};
    }
    return QStringLiteral("CREATE OR ALTER PROCEDURE %1(Aasta INTEGER)RETURNS(Result DATE)AS BEGIN "
                          "SELECT Kuupaev FROM PyhaKuupaev(:Aasta, NULL, NULL, '%2', %3, %4, %5) INTO :Result;SUSPEND;END")
        .arg(fb::checkedIdentifier(name), liik)
        .arg(rule.GetKuu())
        .arg(rule.GetPaev())
        .arg(rule.GetParam());
}

// isc_except: the status of an EXCEPTION raised in PSQL.
constexpr qint64 iscExcept = 335544517;

// The name of the database exception that refused a statement, as the server reports it on the line after
// "exception <number>"; empty for any other error. The raise's own text (which may quote a holiday's name)
// comes only after that line, so it never decides.
QString raisedException(const EAppError& e)
{
    bool raised = false;
    QString engineText = e.message();
    if (auto* f = dynamic_cast<const fb::Error*>(&e)) {
        raised = f->iscCode() == iscExcept;
    } else if (auto* m = dynamic_cast<const EBOMngrError*>(&e)) {
        raised = m->code() == (iscExcept & 0xFFFF);  // the mapper keeps the code's number in its facility
        engineText = m->engineText();
    }
    const QStringList lines = engineText.split(u'\n');
    if (!raised || lines.size() < 2 || !lines[0].startsWith(QLatin1String("exception ")) || !lines[1].startsWith(u'-'))
        return {};
    return lines[1].mid(1).trimmed();
}

// The database's refusals of a holiday change (its rules on past years and locked months) in the words of the
// holiday register; lukus is the text for a locked month. Any other error passes as raised.
void pyhaKeeld(const EAppError& e, const QString& lukus)
{
    const QString exception = raisedException(e);
    if (exception == QLatin1String("EXP_PYHA"))
        throw EBOMngrError(QStringLiteral("Püha andmeid (va nimi ja lõppaasta) ei saa tagantjärgi muuta. Kui püha andmed on "
                                          "valed, siis tuleb see kustutada ja sisestada uus, korrektsete andmetega püha."));
    if (exception == QLatin1String("EXP_KUULUKUS"))
        throw EBOMngrError(lukus);
}

}  // namespace

void TFBBOManagerWEXSysteem::registerCalendarActions()
{
    registerAction(QStringLiteral("LoadTCalcParameter"), &TFBBOManagerWEXSysteem::LoadTCalcParameter);
    registerAction(QStringLiteral("SaveTCalcParameter"), &TFBBOManagerWEXSysteem::SaveTCalcParameter);
    registerAction(QStringLiteral("LoadTBOSysAastaPyhad"), &TFBBOManagerWEXSysteem::LoadTBOSysAastaPyhad);
    registerAction(QStringLiteral("SaveTBOPyhaCalcAlgo"), &TFBBOManagerWEXSysteem::SaveTBOPyhaCalcAlgo);
    registerAction(QStringLiteral("DeleteTBOPyhaCalcAlgo"), &TFBBOManagerWEXSysteem::DeleteTBOPyhaCalcAlgo);
    registerAction(QStringLiteral("SaveTBOPyha"), &TFBBOManagerWEXSysteem::SaveTBOPyha);
    registerAction(QStringLiteral("DeleteTBOPyha"), &TFBBOManagerWEXSysteem::DeleteTBOPyha);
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
    // GET_KuuCalcParams only reads: a month without a row is worked out, not stored.
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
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

void TFBBOManagerWEXSysteem::SaveTCalcParameter(IBOBase* bo, TBOOPFInfo&)
{
    TBOBase& obj = boObject(bo);
    auto* params = supports<ICalcParameter>(bo);
    if (!params)
        throw EBOMngrError(QStringLiteral("Objekt ei ole kuu arvutusparameetrid!"));
    // The key is the month itself, never a generator value. A stored object keeps its month.
    const quint16 aasta = params->GetAasta();
    const quint16 kuu = params->GetKuu();
    const TBOID id = TBOID(aasta) * 100 + kuu;
    if (obj.id() != 0 && obj.id() != id)
        throw EBOError(QStringLiteral("Kuu arvutusparameetrite aastat ja kuud ei saa muuta! (%1 -> %2)").arg(obj.id()).arg(id));
    // Only the day length and the shortening are written: locks move through the database's lock procedures,
    // and a month that gets its row here keeps the lock it reads with.
    const QString update = QStringLiteral("UPDATE TAB_KuuCalcParams SET NormMin = :NormMin, PyhaLyh = :PyhaLyh WHERE UID = :ID");
    const QString insert = QStringLiteral("INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) "
                                          "SELECT :ID, Aasta, Kuu, Lukus, :NormMin, :PyhaLyh FROM GET_KuuCalcParams(:Aasta, :Kuu)");
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        auto bind = [&](fb::Statement& st) {
            st.setInt(QStringLiteral("ID"), id);
            st.setInt(QStringLiteral("NormMin"), params->GetNormToominutid());
            st.setInt(QStringLiteral("PyhaLyh"), params->GetPyhadeLyhendus());
        };
        TraceStatement(update);
        fb::Statement& st = action.statement(update);
        bind(st);
        st.execute();
        const bool olemas = st.rowsAffected() > 0;
        st.close();
        if (olemas)
            return;
        TraceStatement(insert);
        fb::Statement& ins = action.statement(insert);
        bind(ins);
        ins.setInt(QStringLiteral("Aasta"), aasta);
        ins.setInt(QStringLiteral("Kuu"), kuu);
        ins.execute();
        ins.close();
    });
    obj.SetID(id);
}

void TFBBOManagerWEXSysteem::LoadTBOSysAastaPyhad(IBOBase* bo, TBOOPFInfo&)
{
    TBOBase& obj = boObject(bo);
    auto* aasta = supports<TBOSysAastaPyhad>(&obj);
    if (!aasta)
        throw EBOMngrError(QStringLiteral("Objekt ei ole kalendriaasta pühad!"));
    const QString sql = QStringLiteral("SELECT UID,Kuupaev FROM KalendriaastaPyhad(%1)ORDER BY Kuupaev").arg(obj.id());
    TraceStatement(sql);
    std::vector<std::pair<TBOID, TDateTime>> read;
    RunAction(ActionEnd::Read, [&](MapperAction& action) {
        fb::Statement& st = action.statement(sql);
        st.open();
        while (st.fetch())
            read.emplace_back(static_cast<TBOID>(st.asInt64(0)), st.asDateTime(1));
        st.close();
    });
    // The year's holidays and their kinds in one batch, not one row each as the calendar reads them.
    TBOIDArray ids;
    for (const auto& [id, kuupaev] : read)
        ids.push_back(id);
    GetOPFSystem()->PrefetchIDs(IBOPyha::iid(), ids);
    for (const auto& [id, kuupaev] : read)
        aasta->AddPyha(id, kuupaev);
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
    const bool uus = obj.state() == boNew || id == 0;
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
    } catch (const EAppError& e) {
        // Rolled back: the holiday must not point at a rule row that was never written.
        pyha->SetCalcAlgoID(oldRuleID);
        pyhaKeeld(e, uus ? QStringLiteral("Püha ei saa lisada antud algaastaga kuna see mõjutaks kuud mille andmed on lukus.")
                         : QStringLiteral("Püha andmeid ei saa muuta kuna see mõjutaks kuud mille andmed on lukus."));
        throw;
    } catch (...) {
        pyha->SetCalcAlgoID(oldRuleID);
        throw;
    }
    if (ruleID != 0)
        boObject(rule).SetID(ruleID);
    obj.SetID(id);
}

void TFBBOManagerWEXSysteem::DeleteTBOPyha(IBOBase* bo, TBOOPFInfo& info)
{
    try {
        GeneralDeleteBO(bo, info);
    } catch (const EAppError& e) {
        pyhaKeeld(e, QStringLiteral("Antud püha ei saa kustutada kuna see mõjutaks kuud mille andmed on lukus."));
        throw;
    }
}
