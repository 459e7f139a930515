// The save of an import's carrier: every object the importer hands over, in one transaction, a statement per row
// prepared once; cancelled between rows through the carrier's progressor. The objects get their IDs only once
// the transaction is committed.

#include "store/FBBOManagerWEXSysteem.h"

#include "domain/BOImpPuudumine.h"
#include "domain/BOImpUkseLogItm.h"
#include "domain/BOImport.h"
#include "opf/BOCache.h"
#include "opf/PropCodec.h"
#include "opf/fb/FbStatement.h"
#include "store/FBBOManagerWEXRegister.h"

#include <unordered_set>

void TFBBOManagerWEXSysteem::registerImportActions()
{
    registerAction(QStringLiteral("SaveTBOImportBOs"), &TFBBOManagerWEXSysteem::SaveTBOImportBOs);
}

namespace {

// The IDs a save gives its new objects: each carries its ID while the transaction runs, so that a later row
// that refers to it writes the reference; without a commit every object takes back its ID and state.
class TAjutisedID {
public:
    TAjutisedID() = default;
    TAjutisedID(const TAjutisedID&) = delete;
    TAjutisedID& operator=(const TAjutisedID&) = delete;
    ~TAjutisedID()
    {
        if (m_kinnitatud)
            return;
        for (auto it = m_antud.rbegin(); it != m_antud.rend(); ++it)
            it->bo->SetIDState(it->endineID, it->endineOlek);
    }

    void anna(TBOBase& bo, TBOID id)
    {
        m_antud.push_back({Ref<TBOBase>(&bo), bo.id(), bo.state(), id});
        bo.SetIDState(id, bo.state());
    }
    // The transaction is committed: each object holds its ID and reads its row on its next read; the new ones
    // join their type's identity cache.
    void kinnita(IOPFInternalService* dm)
    {
        m_kinnitatud = true;
        for (const TAntud& a : m_antud) {
            const bool uus = a.endineOlek == boNew;
            a.bo->SetID(a.id);
            if (!uus)
                continue;
            if (TBOOPFInfo* info = dm->GetBOOPFInfo(a.bo->GetBOGUID()); info && info->cache)
                info->cache->AddBOToCache(a.bo.get());
        }
    }

private:
    struct TAntud {
        Ref<TBOBase> bo;
        TBOID endineID;
        TBOState endineOlek;
        TBOID id;
    };
    std::vector<TAntud> m_antud;
    bool m_kinnitatud = false;
};

void kasKatkestatud(IProgressor* progressor)
{
    if (progressor && progressor->GetIsCancelled())
        throw EImportKatkestatud();
}

// What the rows changed behind the objects the windows may hold: read again on their next read.
void loeUuesti(const std::vector<Ref<IBOBase>>& objektid)
{
    std::unordered_set<IBOBase*> nahtud;
    for (const Ref<IBOBase>& bo : objektid)
        if (bo && bo->GetID() != 0 && nahtud.insert(bo.get()).second)
            bo->Refresh();
}

}  // namespace

void TFBBOManagerWEXSysteem::SaveTBOImportBOs(IBOBase* bo, TBOOPFInfo&)
{
    auto* kandja = supports<IBOImportBOs>(bo);
    if (!kandja)
        throw EBOMngrError(QStringLiteral("Objekt ei ole andmete importija! (%1)").arg(boObject(bo).BOClass().name));
    const Ref<IImporditavStuff> data = kandja->GetData();
    if (!data)
        throw EBOValidateError(QStringLiteral("\"Data\" ei tohi olla väärtustamata"));
    const Ref<IPersistentBOList> objektid = data->GetImporditavadBOd();
    if (!objektid || objektid->GetCount() == 0)
        return;
    const QUuid tyyp = kandja->GetBOClass();
    if (tyyp == IBOImportPuudumine::iid()) {
        const Ref<IImpordiPuudumine> puudumised = supports<IImpordiPuudumine>(data);
        SaveImportPuudumised(objektid, puudumised && puudumised->GetAinultToopaevadele(), kandja->GetProgressor());
    } else if (tyyp == IBOTooleping::iid()) {
        SaveImportToolepingud(objektid, kandja->GetProgressor());
    } else {
        SaveImportObjektid(objektid, tyyp, kandja->GetProgressor());
    }
}

void TFBBOManagerWEXSysteem::SaveImportPuudumised(IBOList* objektid, bool ainultToopaevadele, IProgressor* progressor)
{
    static const QString sql =
        QStringLiteral("EXECUTE PROCEDURE PaneToolinePuuduma(:Tooline, :Puudumine, :Alates, :Paevi, :Viis)");
    std::vector<Ref<IBOBase>> toolised;
    QString rida;
    MapperAction action(database(), fb::Transaction::Kind::Write);
    try {
        fb::Statement& st = action.prepared(sql);
        for (int i = 0; i < objektid->GetCount(); ++i) {
            kasKatkestatud(progressor);
            const Ref<IBOImportPuudumine> p = objektid->itemAs<IBOImportPuudumine>(i);
            if (!p)
                throw EBOMngrError(QStringLiteral("Objekt ei ole imporditud puudumine!"));
            int viis = -1;
            if (p->GetAction() == ipoLisa)
                viis = ainultToopaevadele ? 1 : 2;
            else if (p->GetAction() == ipoKustuta)
                viis = 0;
            const Ref<IBOTooline> tooline = p->GetTooline();
            const Ref<IBOVahetus> puudumine = p->GetPuudumine();
            // The row as the failure's message names it.
            rida = QStringLiteral("EXECUTE PROCEDURE PaneToolinePuuduma(%1, %2, %3, %4, %5)")
                       .arg(BOIDToStr(tooline.get()), BOIDToStr(puudumine.get()), DateToStr(p->GetAlates()))
                       .arg(p->GetPaevi())
                       .arg(viis);
            codec::bindRef(st, QStringLiteral("Tooline"), tooline.get());
            codec::bindRef(st, QStringLiteral("Puudumine"), puudumine.get());
            if (isEmptyDate(p->GetAlates()))
                st.setNull(QStringLiteral("Alates"));
            else
                st.setDateTime(QStringLiteral("Alates"), p->GetAlates());
            st.setInt(QStringLiteral("Paevi"), p->GetPaevi());
            st.setInt(QStringLiteral("Viis"), viis);
            TraceStatement(sql);
            st.execute();
            toolised.push_back(Ref<IBOBase>(tooline.get()));
            if (progressor)
                progressor->StepIt();
        }
        kasKatkestatud(progressor);
        rida.clear();
        if (!action.joined())
            action.tr().commit();
    } catch (const EImportKatkestatud&) {
        throw;
    } catch (const std::exception& e) {
        HandleError(e, loggedStatement(exceptionMessage(e), rida));
    }
    // The schedules changed: the employees' versions read their months again.
    loeUuesti(toolised);
}

void TFBBOManagerWEXSysteem::SaveImportToolepingud(IBOList* objektid, IProgressor* progressor)
{
    TBOOPFInfo* info = GetOPFSystem()->GetBOOPFInfo(IBOTooleping::iid());
    auto* hoidla = info ? supports<IContractStore>(info->mapper.get()) : nullptr;
    if (!hoidla)
        throw EBOMngrError(QStringLiteral("Töölepingute salvestajat ei ole!"));
    const int arv = objektid->GetCount();
    std::vector<Ref<IBOBase>> muutunud;
    Ref<IBOTooleping> praegune;
    MapperAction action(database(), fb::Transaction::Kind::Write);
    TAjutisedID idd;
    try {
        for (int i = 0; i < arv; ++i) {
            kasKatkestatud(progressor);
            praegune = objektid->itemAs<IBOTooleping>(i);
            if (!praegune)
                throw EBOMngrError(QStringLiteral("Objekt ei ole tööleping!"));
            if (progressor)
                progressor->SetInfoMsg(QStringLiteral("Salvestan... [ %1 / %2 ]").arg(i + 1).arg(arv));
            TBOBase& obj = boObject(praegune.get());
            // The previous version ends where the new one starts, the employee has one version more.
            muutunud.push_back(Ref<IBOBase>(praegune->GetEelmineVersioon().get()));
            muutunud.push_back(Ref<IBOBase>(praegune->GetTooline().get()));
            TraceStatement(QStringLiteral("EXECUTE PROCEDURE AddOrUpdateTooleping(...)"));
            idd.anna(obj, hoidla->SalvestaTooleping(action, praegune.get()));
            if (progressor)
                progressor->StepIt();
        }
        kasKatkestatud(progressor);
        praegune.reset();
        if (!action.joined())
            action.tr().commit();
    } catch (const EImportKatkestatud&) {
        throw;
    } catch (const std::exception& e) {
        // The contract the row was for tells the user which one failed; the statement goes to the log.
        QString text = loggedStatement(exceptionMessage(e), action.failingSql(e));
        if (praegune) {
            const Ref<IBOTooleping> eelmine = praegune->GetEelmineVersioon();
            text += QStringLiteral("\r\n") + praegune->Description() + QStringLiteral("\r\nPrevVer: ")
                  + (eelmine && eelmine->GetID() != 0 ? QString::number(eelmine->GetID()) : QStringLiteral("NULL"));
        }
        HandleError(e, text);
    }
    idd.kinnita(GetOPFSystem());
    loeUuesti(muutunud);
}

void TFBBOManagerWEXSysteem::SaveImportObjektid(IBOList* objektid, const QUuid& tyyp, IProgressor* progressor)
{
    TBOOPFInfo* info = GetOPFSystem()->GetBOOPFInfo(tyyp);
    if (!info)
        throw EBOMngrError(QStringLiteral("Puudub BO OPF info! (%1)").arg(guidToString(tyyp)));
    // One statement for every row: the key drawn in it, the mapped columns as its parameters.
    QString columns = QStringLiteral("UID");
    QString values = QStringLiteral("GEN_ID(GEN_%1, 1)").arg(info->tableName);
    QStringList parameters;
    for (size_t i = 0; i < info->mapped.size(); ++i) {
        parameters << QStringLiteral("P%1").arg(i);
        columns += QStringLiteral(", ") + info->mapped[i].column;
        values += QStringLiteral(", :") + parameters.last();
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING UID").arg(info->tableName, columns, values);
    const bool uksed = tyyp == IBOImportUkseLogItem::iid();
    MapperAction action(database(), fb::Transaction::Kind::Write);
    TAjutisedID idd;
    fb::Statement* st = nullptr;
    try {
        st = &action.prepared(sql);
        for (int i = 0; i < objektid->GetCount(); ++i) {
            kasKatkestatud(progressor);
            TBOBase& obj = boObject(objektid->GetItem(i).get());
            for (size_t c = 0; c < info->mapped.size(); ++c) {
                const PropInfo& p = mappedProperty(obj, *info, c);
                if (!codec::bindParam(*st, parameters[qsizetype(c)], p, p.get(obj)))
                    throw EBOMngrError(codec::unknownWriteKind(obj.BOClass().name, p));
            }
            TraceStatement(sql);
            st->execute();
            idd.anna(obj, static_cast<TBOID>(st->asInt64(0)));
            if (progressor)
                progressor->StepIt();
        }
        if (uksed) {
            // The log keeps 90 days.
            const QString vanad = QStringLiteral("DELETE FROM TAB_TsooniLog WHERE(Changed < CURRENT_DATE - 90)");
            TraceStatement(vanad);
            action.run(vanad);
        }
        kasKatkestatud(progressor);
        if (!action.joined())
            action.tr().commit();
    } catch (const EImportKatkestatud&) {
        throw;
    } catch (const std::exception& e) {
        HandleError(e, exceptionMessage(e) + QStringLiteral("\r\n\r\n") + GetSQLDescription(action.failing(e)));
    }
    idd.kinnita(GetOPFSystem());
}
