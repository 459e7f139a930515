// The save of an import's carrier: every object the importer hands over, in one transaction, a statement per row
// prepared once; cancelled between rows through the carrier's progressor. The objects get their IDs only once
// the transaction is committed. An import that writes schedule items (absences, door-log lines, contract versions
// that take over their predecessor's items) writes beside the planners' saves: its transaction reads what they
// have committed, and it takes its workers' guard rows before any row, as their saves do.

#include "store/FBBOManagerWEXSysteem.h"

#include "domain/BOImpPuudumine.h"
#include "domain/BOImpUkseLogItm.h"
#include "domain/BOImport.h"
#include "opf/BOCache.h"
#include "opf/DateFormat.h"
#include "opf/PropCodec.h"
#include "opf/fb/FbStatement.h"
#include "store/FBBOManagerWEXRegister.h"

#include <QHash>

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

// Raised by an import's save when another workstation holds a worker's schedule past the import's wait.
class EImportSamaaegne : public EActionError {
public:
    using EActionError::EActionError;
};

// What an import tells when another workstation holds a worker's schedule longer than the import waits for it:
// whose schedule and which days. Nothing of the import is stored.
[[noreturn]] void teiseKaes(IBOTooline* tooline, TDateTime alates, TDateTime kuni)
{
    const auto paev = [](TDateTime d) { return formatDateTime(QStringLiteral("dd.mm.yyyy"), d); };
    const QString paevad = dateOf(kuni) > dateOf(alates) ? QStringLiteral("kuupäevadel %1–%2").arg(paev(alates), paev(kuni))
                                                         : QStringLiteral("kuupäeval %1").arg(paev(alates));
    throw EImportSamaaegne(QStringLiteral("Töötaja \"%1\" graafikut %2 muudab samal ajal teine tööjaam. Importi ei salvestatud, "
                                          "palun proovi mõne aja pärast uuesti!")
                               .arg(tooline ? tooline->GetTaisNimi() : QString(), paevad));
}

// The workers whose schedules an import writes, each with the days its first row names (for the message).
class TImporditavadToolised {
public:
    void lisa(IBOTooline* tooline, TDateTime alates, TDateTime kuni)
    {
        if (!tooline || tooline->GetID() == 0 || m_esimene.contains(tooline->GetID()))
            return;
        m_esimene.insert(tooline->GetID(), {Ref<IBOTooline>(tooline), alates, kuni});
        m_id.push_back(tooline->GetID());
    }
    const std::vector<TBOID>& id() const { return m_id; }
    [[noreturn]] void teiseKaes(TBOID tooline) const
    {
        const Esimene& e = m_esimene[tooline];
        ::teiseKaes(e.tooline.get(), e.alates, e.kuni);
    }

private:
    struct Esimene {
        Ref<IBOTooline> tooline;
        TDateTime alates = EmptyDate, kuni = EmptyDate;
    };
    QHash<TBOID, Esimene> m_esimene;
    std::vector<TBOID> m_id;
};

// The workers whose contracts carry the cards of door-log lines (any contract with the card: the database picks
// the one valid on the line's day), each named with the day of its first line.
class TKaarteToolised {
public:
    void loe(MapperAction& action, IBOList* read, IOPFInternalService* dm)
    {
        m_dm = dm;
        fb::Statement& st = action.statement(QStringLiteral("SELECT Parool, Tooline FROM TAB_Tooleping WHERE Parool IS NOT NULL"));
        st.open();
        while (st.fetch())
            m_kaardil[kaart(st.asString(0))].push_back(static_cast<TBOID>(st.asInt64(1)));
        st.close();
        for (int i = 0; i < read->GetCount(); ++i)
            if (const Ref<IBOImportUkseLogItem> rida = supports<IBOImportUkseLogItem>(read->GetItem(i))) {
                const auto leitud = m_kaardil.constFind(kaart(rida->GetKaart()));
                if (leitud == m_kaardil.cend())
                    continue;
                for (const TBOID tooline : leitud.value())
                    m_kirjutatavad.lisa(toolineOf(tooline).get(), rida->GetHetk(), rida->GetHetk());
            }
    }
    const TImporditavadToolised& kirjutatavad() const { return m_kirjutatavad; }
    // A line's write met another workstation's: the worker of its card and its day.
    [[noreturn]] void teiseKaes(IBOBase* bo) const
    {
        const Ref<IBOImportUkseLogItem> rida = supports<IBOImportUkseLogItem>(bo);
        const TDateTime paev = rida ? rida->GetHetk() : EmptyDate;
        const auto leitud = rida ? m_kaardil.constFind(kaart(rida->GetKaart())) : m_kaardil.cend();
        const TBOID tooline = leitud != m_kaardil.cend() ? leitud.value().front() : 0;
        ::teiseKaes(toolineOf(tooline).get(), paev, paev);
    }

private:
    // A card compares as the database compares it: trailing blanks aside.
    static QString kaart(QString k)
    {
        while (k.endsWith(u' '))
            k.chop(1);
        return k;
    }
    Ref<IBOTooline> toolineOf(TBOID id) const { return supports<IBOTooline>(m_dm->GetBO(IBOTooline::iid(), id)); }

    IOPFInternalService* m_dm = nullptr;
    QHash<QString, std::vector<TBOID>> m_kaardil;
    TImporditavadToolised m_kirjutatavad;
};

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
    MapperAction action(database(), fb::Transaction::Kind::WriteCommitted);
    try {
        std::vector<Ref<IBOImportPuudumine>> read;
        TImporditavadToolised kirjutatavad;
        for (int i = 0; i < objektid->GetCount(); ++i) {
            Ref<IBOImportPuudumine> p = objektid->itemAs<IBOImportPuudumine>(i);
            if (!p)
                throw EBOMngrError(QStringLiteral("Objekt ei ole imporditud puudumine!"));
            kirjutatavad.lisa(p->GetTooline().get(), p->GetAlates(), p->GetKuni());
            read.push_back(std::move(p));
        }
        VotaToolisteLukud(action, kirjutatavad.id(), [&](TBOID tooline) { kirjutatavad.teiseKaes(tooline); });
        fb::Statement& st = action.prepared(sql);
        for (const Ref<IBOImportPuudumine>& p : read) {
            kasKatkestatud(progressor);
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
            KirjutaTeisteKorval(action, [&] { st.execute(); }, [&] { teiseKaes(tooline.get(), p->GetAlates(), p->GetKuni()); });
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
    } catch (const EImportSamaaegne&) {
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
    MapperAction action(database(), fb::Transaction::Kind::WriteCommitted);
    TAjutisedID idd;
    try {
        // A version that continues a stored one takes over its items from its first day.
        TImporditavadToolised kirjutatavad;
        for (int i = 0; i < arv; ++i)
            if (const Ref<IBOTooleping> l = objektid->itemAs<IBOTooleping>(i))
                if (const Ref<IBOTooleping> eelmine = l->GetEelmineVersioon(); eelmine && eelmine->GetID() != 0)
                    kirjutatavad.lisa(l->GetTooline().get(), l->GetAlates(), l->GetAlates());
        VotaToolisteLukud(action, kirjutatavad.id(), [&](TBOID tooline) { kirjutatavad.teiseKaes(tooline); });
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
            TBOID id = 0;
            KirjutaTeisteKorval(action, [&] { id = hoidla->SalvestaTooleping(action, praegune.get()); },
                                [&] { teiseKaes(praegune->GetTooline().get(), praegune->GetAlates(), praegune->GetAlates()); });
            idd.anna(obj, id);
            if (progressor)
                progressor->StepIt();
        }
        kasKatkestatud(progressor);
        praegune.reset();
        if (!action.joined())
            action.tr().commit();
    } catch (const EImportKatkestatud&) {
        throw;
    } catch (const EImportSamaaegne&) {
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
    // The database books a door-log line's stay in the zone as a schedule item of the card's contract.
    MapperAction action(database(), uksed ? fb::Transaction::Kind::WriteCommitted : fb::Transaction::Kind::Write);
    TAjutisedID idd;
    fb::Statement* st = nullptr;
    try {
        TKaarteToolised kaardid;
        if (uksed) {
            kaardid.loe(action, objektid, GetOPFSystem());
            VotaToolisteLukud(action, kaardid.kirjutatavad().id(), [&](TBOID tooline) { kaardid.kirjutatavad().teiseKaes(tooline); });
        }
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
            if (uksed)
                KirjutaTeisteKorval(action, [&] { st->execute(); }, [&] { kaardid.teiseKaes(objektid->GetItem(i).get()); });
            else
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
    } catch (const EImportSamaaegne&) {
        throw;
    } catch (const std::exception& e) {
        HandleError(e, exceptionMessage(e) + QStringLiteral("\r\n\r\n") + GetSQLDescription(action.failing(e)));
    }
    idd.kinnita(GetOPFSystem());
}
