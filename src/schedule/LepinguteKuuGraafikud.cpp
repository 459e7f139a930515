#include "schedule/LepinguteKuuGraafikud.h"

#include "domain/BOTooleping.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/DateFormat.h"
#include "opf/IDSet.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/JargmisteKuudeAlgused.h"
#include "schedule/SalvestatudPlaanid.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"

#include <QHash>

#include <algorithm>
#include <chrono>
#include <climits>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <typeinfo>
#include <vector>

namespace {

// The first day of the month number (year * 12 + month - 1).
TDateTime kuuAlgus(int m)
{
    return encodeDate(m / 12, m % 12 + 1, 1);
}

// Month numbers (year * 12 + month - 1) of the contract's period that holds the month, then the month after.
std::pair<int, int> perioodiKuud(IBOTooleping* leping, quint16 aasta, quint16 kuu)
{
    int algus = int(aasta) * 12 + kuu - 1;
    const int pikkus = std::max(1, leping->GetYleHPeriood());
    if (leping->GetYleHPeriood() > 0) {
        int a = 0, k = 0, p = 0;
        decodeDate(PerioodiAlgkuu(leping, aasta, kuu), a, k, p);
        algus = a * 12 + k - 1;
    }
    return {algus, algus + pikkus};
}

// The months algus..lopp with the month asked for last. Months outside a contract's window share its one spare
// slot: asked last, the month the caller goes on to show is the one the contract keeps, and it does not read
// itself again row by row after the set load.
std::vector<int> KuudKysitudViimasena(int algus, int lopp, int kysitud)
{
    std::vector<int> kuud;
    for (int m = algus; m <= lopp; ++m)
        if (m != kysitud)
            kuud.push_back(m);
    kuud.push_back(kysitud);
    return kuud;
}

using Reziimid = QHash<QPair<TBOID, int>, std::pair<TBOID, QDate>>;

// The regimes of the months (year * 12 + month - 1) of the set's contracts off the range of the IDs of the
// items just read, where they lie close (idset::dense): the contract-by-contract read of the items would
// fetch every item of the period once more, page by page out of order, where a range reads each page once.
// The latest date of each contract's month with an item made from a regime, and of that day's items the
// first's regime; other contracts' rows are dropped.
bool reziimidVahemikust(const std::vector<TBOID>& itemid, const std::set<TBOID>& lepingud, TDateTime algus, TDateTime lopp,
                        Reziimid& reziimid)
{
    TBOID low = 0, high = 0;
    if (!idset::dense(itemid, low, high))
        return false;
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    // The server keeps only each month's chosen item: the range's items are hundreds of thousands of rows.
    for (const std::vector<QVariant>& r : opfService().SetRows(
             IBOTooleping::iid(),
             QStringLiteral("SELECT X.Tooleping, X.Kuupaev, X.Graafik FROM (SELECT G.Tooleping, G.Kuupaev, TG.Graafik, ROW_NUMBER() OVER "
                            "(PARTITION BY G.Tooleping, EXTRACT(YEAR FROM G.Kuupaev), EXTRACT(MONTH FROM G.Kuupaev) "
                            "ORDER BY G.Kuupaev DESC, G.UID) AS Jrk FROM TAB_Graafik G JOIN TAB_TyypGrPaev TG ON TG.UID = G.Mustand "
                            "WHERE G.UID BETWEEN %1 AND %2 AND G.Kuupaev BETWEEN ")
                     .arg(low)
                     .arg(high)
                 + fb->DateToStr(algus) + QStringLiteral(" AND ") + fb->DateToStr(lopp) + QStringLiteral(") X WHERE X.Jrk = 1"))) {
        const auto leping = static_cast<TBOID>(r[0].toLongLong());
        if (!lepingud.count(leping))
            continue;
        const QDate kuupaev = r[1].toDate();
        reziimid.insert({leping, kuupaev.year() * 12 + kuupaev.month() - 1}, {static_cast<TBOID>(r[2].toLongLong()), kuupaev});
    }
    return true;
}

// The approved plans and the regimes of the months (year * 12 + month - 1 from esimene to viimane) of the
// set's contracts, in one statement each: a month learns its plan (saved or not) or that it has none, and
// the regime of its latest item made from a regime with that item's date, or that it has none. itemid and
// lepinguIdd: the IDs of the items read for the months and of their contracts.
void seaPlaanidJaReziimid(const QString& lepingud, const std::vector<Ref<IKuuGraafikTooleping>>& kuud, int esimene, int viimane,
                          const std::vector<TBOID>& itemid, const std::set<TBOID>& lepinguIdd)
{
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    auto voti = [](const QVariant& leping, const QVariant& kuu) { return QPair<TBOID, int>(leping.toLongLong(), kuu.toInt()); };
    QHash<QPair<TBOID, int>, bool> plaanid;
    for (const std::vector<QVariant>& r : opfService().SetRows(
             IBOTooleping::iid(),
             QStringLiteral("SELECT R.Tooleping, R.Aasta * 12 + R.Kuu - 1, CASE WHEN EXISTS (SELECT 1 FROM TAB_PlaanGraafik P WHERE "
                            "P.Tooleping = R.Tooleping AND P.Kuupaev >= KuuEsimene(R.Aasta, R.Kuu) AND "
                            "P.Kuupaev < DATEADD(1 MONTH TO KuuEsimene(R.Aasta, R.Kuu))) THEN 1 ELSE 0 END FROM ")
                 + lepingud
                 + QStringLiteral(" C JOIN TAB_TLKuuPlaneering R ON R.Tooleping = C.SetID WHERE R.PlaanKinnitatud = 'T' AND "
                                  "R.Aasta * 12 + R.Kuu - 1 BETWEEN %1 AND %2")
                       .arg(esimene)
                       .arg(viimane)))
        plaanid.insert(voti(r[0], r[1]), r[2].toInt() > 0);
    // The latest date of each contract's month with an item made from a regime, and that item's regime.
    const TDateTime algus = kuuAlgus(esimene);
    const TDateTime lopp = kuuAlgus(viimane + 1) - 1;
    Reziimid reziimid;
    if (!reziimidVahemikust(itemid, lepinguIdd, algus, lopp, reziimid)) {
        for (const std::vector<QVariant>& r : opfService().SetRows(
                 IBOTooleping::iid(),
                 QStringLiteral("SELECT M.Tooleping, EXTRACT(YEAR FROM M.Kuupaev) * 12 + EXTRACT(MONTH FROM M.Kuupaev) - 1, M.Kuupaev, "
                                "TG.Graafik FROM (SELECT G.Tooleping, MAX(G.Kuupaev) AS Kuupaev FROM ")
                     + lepingud
                     + QStringLiteral(" C JOIN TAB_Graafik G ON G.Tooleping = C.SetID WHERE G.Mustand IS NOT NULL AND G.Kuupaev BETWEEN ")
                     + fb->DateToStr(algus) + QStringLiteral(" AND ") + fb->DateToStr(lopp)
                     + QStringLiteral(" GROUP BY G.Tooleping, EXTRACT(YEAR FROM G.Kuupaev), EXTRACT(MONTH FROM G.Kuupaev)) M "
                                      "JOIN TAB_Graafik G ON G.Tooleping = M.Tooleping AND G.Kuupaev = M.Kuupaev "
                                      "JOIN TAB_TyypGrPaev TG ON TG.UID = G.Mustand ORDER BY G.UID")))
            if (!r[3].isNull() && !reziimid.contains(voti(r[0], r[1])))
                reziimid.insert(voti(r[0], r[1]), {r[3].toLongLong(), r[2].toDate()});  // the first of a day's items
    }
    for (const Ref<IKuuGraafikTooleping>& kg : kuud) {
        auto* t = supports<TToolepinguKuuGraafik>(kg.get());
        const auto k = QPair<TBOID, int>(t->Lepingud().front(), int(kg->GetAasta()) * 12 + kg->GetKuu() - 1);
        const auto p = plaanid.constFind(k);
        t->SeaPlaaniOlek(p != plaanid.cend(), p != plaanid.cend() && p.value());
        if (const auto r = reziimid.constFind(k); r != reziimid.cend())
            t->SeaReziim(supports<IBOTyypgraafik>(opfService().GetBO(IBOTyypgraafik::iid(), r->first)), fromQDate(r->second));
        else
            t->SeaReziimita();
    }
}

// The notes of writes (TAB_GrMuutus) dated in ranges, of the transactions numbered from a bound on, by
// contract version, with what the server's running transactions and time were just before them (teadmine: the
// rows read after them show every write of the transactions that had ended); none (kaik false) where there
// are more than a set load should read: the months then compare their rows, as months read otherwise do.
struct MuutusteRead {
    struct Rida {
        qint64 tx;
        TDateTime kuupaev;
    };
    QHash<TBOID, std::vector<Rida>> lepingul;
    KirjutisteTeadmine teadmine;  // null: the server's time was not read
    qint64 luetudAlates = 0;  // the bound the notes were read from
    bool kaik = false;
    bool vanu = false;  // some are older than the database keeps them
};

// At most this many notes a month read, and a thousand beside: beyond it, a burst of writes (an import) is
// cheaper found by the rows than read as notes by every load until the notes go.
constexpr int MuutusiKuuKohta = 8;

// How long the database keeps a note (GrMuutusedKustuta drops older ones).
constexpr qint64 MuutusteHoidSek = 1800;

// How long a month trusts what it knows of the running transactions: longer, and it compares its rows one by
// one again. Notes stay half an hour (GrMuutusedKustuta), so a write whose transaction ran up to twenty
// minutes is still noted when the month asks; one that ran longer is found by the rows.
constexpr qint64 MuutusteUsaldusSek = 600;

// The server's running transactions, taken before a read of rows, with this process's clock then.
struct Jooksvad {
    TRunningTransactions tx = opfService().RunningTransactions(IBOTooleping::iid());
    std::chrono::steady_clock::time_point loetud = std::chrono::steady_clock::now();

    // What the rows read after know, with the server's time read after this.
    KirjutisteTeadmine teadmine(const QDateTime& aeg) const
    {
        return std::make_shared<const KirjutisteMarkmed>(KirjutisteMarkmed{tx.oldestActive, tx.last, tx.active, aeg, loetud});
    }
};

// What a set load's months know when it reads no notes: the running transactions, then the server's time (a
// text of its own, prepared once).
KirjutisteTeadmine loeTeadmine()
{
    const Jooksvad jooksvad;
    const std::vector<std::vector<QVariant>> rows =
        opfService().SetRows(IBOTooleping::iid(), QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE"));
    if (rows.empty() || rows.front().empty() || rows.front()[0].isNull())
        return {};
    return jooksvad.teadmine(rows.front()[0].toDateTime().toUTC());
}

// The notes dated in each range (from, to) of the transactions numbered from alates on; jooksvad taken before.
MuutusteRead loeMuutusedAlates(const std::vector<std::pair<TDateTime, TDateTime>>& vahemikud, size_t kuid, qint64 alates,
                               const Jooksvad& jooksvad)
{
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    MuutusteRead tulemus;
    tulemus.luetudAlates = alates;
    const qint64 piir = qint64(kuid) * MuutusiKuuKohta + 1000;
    QString paevad;
    for (const auto& [algus, kuni] : vahemikud)
        paevad += (paevad.isEmpty() ? QString() : QStringLiteral(" OR ")) + QStringLiteral("L.Kuupaev BETWEEN ") + fb->DateToStr(algus)
                + QStringLiteral(" AND ") + fb->DateToStr(kuni);
    // A note's age comes in seconds: a time of day per row would cost the client a time zone lookup each.
    // The limit and the bound go as parameters: the text stays the same from reload to reload, prepared once.
    const QString sql = QStringLiteral("SELECT FIRST ? M.Tooleping, M.Kuupaev, DATEDIFF(SECOND FROM M.Aeg TO CURRENT_TIMESTAMP), "
                                       "CASE WHEN M.Tooleping IS NULL THEN M.Aeg END, M.Tx FROM (SELECT "
                                       "CAST(NULL AS INTEGER) AS Tooleping, CAST(NULL AS DATE) AS Kuupaev, CURRENT_TIMESTAMP AS Aeg, "
                                       "CAST(NULL AS BIGINT) AS Tx FROM RDB$DATABASE UNION ALL SELECT L.Tooleping, L.Kuupaev, L.Aeg, L.Tx "
                                       "FROM TAB_GrMuutus L WHERE L.Tx >= ? AND (%1)) M")
                            .arg(paevad.isEmpty() ? QStringLiteral("1 = 0") : paevad);
    const std::vector<std::vector<QVariant>> rows =
        opfService().SetRows(IBOTooleping::iid(), sql, {QVariant(piir + 1), QVariant(tulemus.luetudAlates)});
    const bool liiga = qint64(rows.size()) > piir;
    qint64 vanim = 0;
    for (const std::vector<QVariant>& r : rows) {
        if (r[0].isNull()) {
            tulemus.teadmine = jooksvad.teadmine(r[3].toDateTime().toUTC());
            continue;
        }
        if (liiga)
            continue;
        tulemus.lepingul[static_cast<TBOID>(r[0].toLongLong())].push_back({r[4].toLongLong(), fromQDate(r[1].toDate())});
        vanim = std::max(vanim, r[2].toLongLong());
    }
    if (liiga)
        tulemus.lepingul.clear();
    tulemus.kaik = !liiga && tulemus.teadmine != nullptr;
    tulemus.vanu = tulemus.kaik && vanim > MuutusteHoidSek;
    return tulemus;
}

// The notes dated in each range (from, to) of the transactions numbered from alates on, and from the server's
// oldest running one where that is older, off the index on the transaction: a reload reads
// what was written since the last read, not every note kept. Where those are more than a load reads, the notes
// from the server's oldest running transaction only (the months that knew older ones then compare their rows).
MuutusteRead loeMuutused(const std::vector<std::pair<TDateTime, TDateTime>>& vahemikud, size_t kuid,
                         qint64 alates = std::numeric_limits<qint64>::max())
{
    const Jooksvad jooksvad;
    const qint64 jooksev = jooksvad.tx.oldestActive;
    MuutusteRead tulemus = loeMuutusedAlates(vahemikud, kuid, std::min(alates, jooksev), jooksvad);
    if (!tulemus.kaik && tulemus.luetudAlates < jooksev)
        tulemus = loeMuutusedAlates(vahemikud, kuid, jooksev, jooksvad);
    return tulemus;
}

// The days of each run of months held one after another: from the week before the run (the items its first
// month holds from there, and the rows its read left out) to its last day.
std::vector<std::pair<TDateTime, TDateTime>> kuudeVahemikud(const std::set<int>& kuud)
{
    std::vector<std::pair<TDateTime, TDateTime>> vahemikud;
    for (auto k = kuud.begin(); k != kuud.end();) {
        const int algus = *k;
        int lopp = algus;
        while (++k != kuud.end() && *k == lopp + 1)
            lopp = *k;
        vahemikud.emplace_back(kuuAlgus(algus) - 7, kuuAlgus(lopp + 1) - 1);
    }
    return vahemikud;
}

// The days of each run of held months whose notes the months read: a month also shows its next month's first day.
std::vector<std::pair<TDateTime, TDateTime>> markmeteVahemikud(const std::set<int>& kuud)
{
    std::vector<std::pair<TDateTime, TDateTime>> vahemikud = kuudeVahemikud(kuud);
    for (auto& vahemik : vahemikud)
        vahemik.second += 1;
    return vahemikud;
}

// Whether a read that knows teada may take the notes read for all it needs: they reach back to its oldest
// running transaction, and it learnt them lately enough that none it needs has gone.
bool usaldab(const KirjutisteMarkmed* teada, const MuutusteRead& muutused)
{
    if (!teada || !muutused.kaik || teada->alates < muutused.luetudAlates)
        return false;
    const qint64 vanus = teada->aeg.secsTo(muutused.teadmine->aeg);
    return vanus >= 0 && vanus <= MuutusteUsaldusSek;
}

// Whether a note read on the contract versions and the month's days is news to a read that knows teada: the
// days from the week before the month (the items that run into it) to the next month's first day (its last
// day shows that day's items).
bool uusMarge(const KirjutisteMarkmed& teada, const MuutusteRead& muutused, std::span<const TBOID> lepingud, int m)
{
    // Mostly nothing was written: the month's contracts stay untouched.
    if (muutused.lepingul.isEmpty())
        return false;
    const TDateTime algus = kuuAlgus(m) - 7, kuni = kuuAlgus(m + 1);
    for (const TBOID leping : lepingud)
        if (const auto omad = muutused.lepingul.constFind(leping); omad != muutused.lepingul.cend())
            for (const MuutusteRead::Rida& r : *omad)
                if (r.kuupaev >= algus && r.kuupaev <= kuni && teada.uus(r.tx))
                    return true;
    return false;
}

// The notes a reload read before its load, and the months (by number) whose days they cover.
struct ReloadiMarkmed {
    MuutusteRead muutused;
    std::set<int> kuud;

    bool katab(int m) const { return kuud.count(m) > 0; }
};

}  // namespace

namespace {

// The contracts' months that kuudLepingule names (month numbers year * 12 + month - 1, each contract's in the
// order asked), with their items, activities, plans, regimes, stored norms and next months' starts, in a
// fixed number of statements. The caller has read the contracts' rows and extra pays in the same transaction;
// a reload hands the notes it read in it, whose running transactions the months then know.
template <class F>
void laeKuud(IBOList* lepingud, F&& kuudLepingule, const ReloadiMarkmed* reloadist = nullptr)
{
    // The months that have not read their items yet, and the contract versions those items belong to.
    std::vector<Ref<IKuuGraafikTooleping>> kuud;
    std::set<TBOID> ids;
    int esimene = INT_MAX, viimane = INT_MIN;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IBOTooleping> leping = supports<IBOTooleping>(lepingud->GetItem(i));
        if (!leping)
            continue;
        for (const int m : kuudLepingule(leping.get())) {
            const Ref<IKuuGraafikTooleping> kg = leping->GetGraafik(quint16(m / 12), quint16(m % 12 + 1));
            auto* t = supports<TToolepinguKuuGraafik>(kg.get());
            // Plan months and the like read other rows.
            if (!t || typeid(*t) != typeid(TToolepinguKuuGraafik) || t->KuuItemidLoetud() || t->Lepingud().empty())
                continue;
            ids.insert(t->Lepingud().begin(), t->Lepingud().end());
            kuud.push_back(kg);
            esimene = std::min(esimene, m);
            viimane = std::max(viimane, m);
        }
    }
    if (kuud.empty())
        return;
    // The month condition of a single month over the whole range: items dated up to a week before the
    // first month (none spans longer) to the day after the last.
    const TDateTime alates = kuuAlgus(esimene) - 7;
    const TDateTime kuni = kuuAlgus(viimane + 1) + 1;
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    const QString aeg = QStringLiteral("Kuupaev BETWEEN ") + fb->DateToStr(alates) + QStringLiteral(" AND ") + fb->DateToStr(kuni);
    QHash<TBOID, std::vector<Ref<IBOBase>>> lepingu;
    const QString koik = opfService().IDSet(IBOTooleping::iid(), std::vector<TBOID>(ids.begin(), ids.end()));
    // The running transactions before the rows (a reload's read of notes took them): a write of one that ends
    // between the two is taken for news by the next reload.
    const KirjutisteTeadmine teadmine =
        reloadist && reloadist->muutused.teadmine ? reloadist->muutused.teadmine : loeTeadmine();
    // The contracts' rows of the range off the index on contract and date; every item reads its activities.
    Ref<IBOList> items = LoeItemid(
        IBOGraafikuItm::iid(),
        QStringLiteral("(SELECT G.UID, G.Kuupaev, G.Vahetus, G.Tooleping, -1 AS Tegevusi, G.RDB$RECORD_VERSION AS Versioon FROM ")
            + koik + QStringLiteral(" C JOIN TAB_Graafik G ON G.Tooleping = C.SetID WHERE G.") + aeg + QStringLiteral(") G"),
        QStringLiteral("UID"), QString(), QString(), false, true);
    std::vector<TBOID> itemid;
    itemid.reserve(size_t(items->GetCount()));
    for (int k = 0; k < items->GetCount(); ++k) {
        const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(items->GetItem(k));
        itemid.push_back(item->GetID());
        if (const Ref<IBOTooleping> l = item->GetTooleping())
            lepingu[l->GetID()].push_back(items->GetItem(k));
    }
    // The months take their items from here on: the read's list goes before they are made, and so do the IDs
    // once read (a year of a unit's items is hundreds of thousands of them).
    items.reset();
    seaPlaanidJaReziimid(koik, kuud, esimene, viimane, itemid, ids);
    std::vector<TBOID>().swap(itemid);
    // The stored norms of the fixed-month contracts, when there are any among them.
    std::vector<TBOID> fix;
    for (const Ref<IKuuGraafikTooleping>& kg : kuud)
        if (kg->GetTooleping()->GetNormHLiik() == nhlFixKuu)
            fix.push_back(kg->GetTooleping()->GetID());
    std::sort(fix.begin(), fix.end());
    fix.erase(std::unique(fix.begin(), fix.end()), fix.end());
    QHash<QPair<TBOID, int>, qint32> normid;
    if (!fix.empty()) {
        const Ref<IBOList> list = LoeKuuNormid(QStringLiteral("([Tooleping] IN ") + opfService().IDSet(IBOTooleping::iid(), fix)
                                                   + QStringLiteral(")AND"),
                                               esimene, viimane);
        for (int k = 0; k < list->GetCount(); ++k) {
            const Ref<IBOToolepinguKuuNormH> n = list->itemAs<IBOToolepinguKuuNormH>(k);
            if (const Ref<IBOTooleping> l = n->GetTooleping())
                normid.insert({l->GetID(), int(n->GetAasta()) * 12 + n->GetKuu() - 1}, n->GetNormH());
        }
    }
    std::vector<Ref<IBOBase>> omad;
    for (const Ref<IKuuGraafikTooleping>& kg : kuud) {
        auto* t = supports<TToolepinguKuuGraafik>(kg.get());
        const TBOID oma = t->Lepingud().front();
        if (kg->GetTooleping()->GetNormHLiik() == nhlFixKuu)
            t->SeaKuuNormH(normid.value({oma, int(kg->GetAasta()) * 12 + kg->GetKuu() - 1}, -1));
        omad.clear();
        std::vector<TToolepinguKuuGraafik::EelnevRida> eelnevad;
        const TDateTime algus = encodeDate(kg->GetAasta(), kg->GetKuu(), 1);
        for (TBOID id : t->Lepingud()) {
            const auto loetud = lepingu.constFind(id);
            if (loetud == lepingu.cend())
                continue;
            // Every month of the period walks the contract's items: no reference is taken for a look.
            for (const Ref<IBOBase>& bo : *loetud) {
                IBOGraafikuItm* item = supports<IBOGraafikuItm>(bo.get());
                if (t->KuuItem(item))
                    omad.push_back(bo);
                else if (item->GetKuupaev() < algus && item->GetKuupaev() >= algus - 7)
                    if (auto* ti = supports<TBOGraafikuItm>(item))
                        eelnevad.push_back({Ref<IBOGraafikuItm>(item), ti->rowVersion(), ti->TegevusteVersioon()});
            }
        }
        t->SeaKuuItemid(omad);
        t->SeaEelnevadRead(std::move(eelnevad));
        if (teadmine)
            t->SeaMuutused(teadmine);
    }
    SeaJargmisteKuudeAlgused(kuud, lepingu);
    LaeSalvestatudPlaanid(kuud);
}

// The held months of contracts, by month number (year * 12 + month - 1).
struct Kuu {
    TToolepinguKuuGraafik* kuu;
    const std::vector<TBOID>* lepingud;  // the contract versions whose items the month shows (the month's own)
    const std::vector<TToolepinguKuuGraafik::EelnevRida>* eelnevad;  // null: read otherwise
    bool muutus = false;  // a note the month has not seen
};
struct Hoitud {
    TBOTooleping* leping;
    // By month number, a few a contract: a list walked, not a tree (a reload makes one for every contract).
    std::vector<std::pair<int, Kuu>> kuud;
    // Filled only where the rows are compared one by one.
    QHash<TBOID, Ref<IBOGraafikuItm>> itemid;
    QHash<TBOID, const TToolepinguKuuGraafik::EelnevRida*> eelnevad;
    bool muutus = false;

    Kuu* kuu(int m)
    {
        const auto k = std::find_if(kuud.begin(), kuud.end(), [m](const auto& p) { return p.first == m; });
        return k == kuud.end() ? nullptr : &k->second;
    }
    const Kuu* kuu(int m) const { return const_cast<Hoitud*>(this)->kuu(m); }
};

// The item loaded and without the planner's changes: a reference reads itself when asked.
TBOGraafikuItm* laetud(IBOGraafikuItm* item)
{
    auto* t = supports<TBOGraafikuItm>(item);
    return t && t->state() == boData ? t : nullptr;
}

// The contracts' rows one by one: an item whose row or activities were written since it was read (a row
// version is the number of the transaction that wrote it, and the activity trigger rewrites the item's
// summary row on every write to its activities), an item gone, an item new in a held month, and a row of
// the week before a held month that its read left out, new or written since (it may reach into the month
// now). Those items go to muutunud and their contracts are marked. One statement over the months' rows.
void vordleRidu(std::vector<Hoitud>& hoitud, std::vector<Ref<IBOGraafikuItm>>& muutunud)
{
    QHash<TBOID, std::vector<size_t>> versioonist;  // a version's items belong to these contracts' months
    std::set<TBOID> ids;
    std::set<int> koikKuud;
    for (size_t i = 0; i < hoitud.size(); ++i)
        for (const auto& [m, k] : hoitud[i].kuud) {
            koikKuud.insert(m);
            for (TBOID id : *k.lepingud) {
                ids.insert(id);
                std::vector<size_t>& omad = versioonist[id];
                if (std::find(omad.begin(), omad.end(), i) == omad.end())
                    omad.push_back(i);
            }
        }
    // The rows of each run of held months, and the summaries' rows of the same contracts and days beside them.
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    const QString koik = opfService().IDSet(IBOTooleping::iid(), std::vector<TBOID>(ids.begin(), ids.end()));
    QString sql;
    for (const auto& [alates, kuni] : kuudeVahemikud(koikKuud)) {
        if (!sql.isEmpty())
            sql += QStringLiteral(" UNION ALL ");
        const QString paevad =
            QStringLiteral(".Kuupaev BETWEEN ") + fb->DateToStr(alates) + QStringLiteral(" AND ") + fb->DateToStr(kuni);
        sql += QStringLiteral("SELECT 0, G.UID, G.Tooleping, G.Kuupaev, G.RDB$RECORD_VERSION FROM ") + koik
             + QStringLiteral(" C JOIN TAB_Graafik G ON G.Tooleping = C.SetID WHERE G") + paevad
             + QStringLiteral(" UNION ALL SELECT 1, K.Graafik, K.Tooleping, K.Kuupaev, K.RDB$RECORD_VERSION FROM ") + koik
             + QStringLiteral(" C JOIN TAB_GrItmKokku K ON K.Tooleping = C.SetID WHERE K") + paevad;
    }
    std::vector<std::set<TBOID>> nahtud(hoitud.size());
    // Whether the activities the item holds may differ from the database's: a summary found with another
    // version than the one read. Without the version read (an item saved here, or read alone) only an item
    // that holds none and whose summary is not found is sure.
    auto tegevusedMuutunud = [](TBOGraafikuItm* t, std::optional<qint64> tegevusteVersioon) {
        if (t->TegevusedLugemata())
            return false;
        if (t->TegevusteVersioon() != -1)
            return tegevusteVersioon && *tegevusteVersioon != t->TegevusteVersioon();
        const Ref<ITegevusteList> tood = t->GetTegevused();
        return tegevusteVersioon || (tood && tood->GetCount() > 0);
    };
    // The summaries' rows first: an item's row finds its summary's version among them. A summary is found
    // where its item was when its activities were last written; one not found has not been written since
    // the item was read (its item's own row tells a move), or has no place yet (written before summaries
    // kept one).
    const std::vector<std::vector<QVariant>> read = opfService().SetRows(IBOTooleping::iid(), sql);
    QHash<TBOID, qint64> kokkuvotted;
    for (const std::vector<QVariant>& r : read)
        if (r[0].toInt() == 1)
            kokkuvotted.insert(static_cast<TBOID>(r[1].toLongLong()), r[4].toLongLong());
    for (const std::vector<QVariant>& r : read) {
        if (r[0].toInt() != 0)
            continue;
        const auto id = static_cast<TBOID>(r[1].toLongLong());
        const auto leping = static_cast<TBOID>(r[2].toLongLong());
        const auto omad = versioonist.constFind(leping);
        if (omad == versioonist.cend())
            continue;
        const QDate kuupaev = r[3].toDate();
        const int m = kuupaev.year() * 12 + kuupaev.month() - 1;
        const qint64 versioon = r[4].toLongLong();
        const auto kokkuvote = kokkuvotted.constFind(id);
        const std::optional<qint64> tegevusteVersioon =
            kokkuvote == kokkuvotted.cend() ? std::nullopt : std::optional<qint64>(kokkuvote.value());
        auto naitab = [&](const Hoitud& h, int kuu) {
            const Kuu* k = h.kuu(kuu);
            return k && std::find(k->lepingud->begin(), k->lepingud->end(), leping) != k->lepingud->end() ? k : nullptr;
        };
        for (const size_t i : *omad) {
            Hoitud& h = hoitud[i];
            nahtud[i].insert(id);
            if (const auto item = h.itemid.constFind(id); item != h.itemid.cend()) {
                TBOGraafikuItm* t = laetud(item.value().get());
                if (t && (t->rowVersion() != versioon || tegevusedMuutunud(t, tegevusteVersioon))) {
                    h.muutus = true;
                    muutunud.push_back(item.value());
                }
                continue;
            }
            if (naitab(h, m)) {
                h.muutus = true;  // new in a held month
                continue;
            }
            // A row of the week before a held month whose month is not held: the month's read saw it end
            // before the month, or it is new. (The run of months read may start earlier for other contracts.)
            const Kuu* jargmine = naitab(h, m + 1);
            if (!jargmine || !jargmine->eelnevad || fromQDate(kuupaev) < kuuAlgus(m + 1) - 7)
                continue;
            const auto eelnev = h.eelnevad.constFind(id);
            if (eelnev == h.eelnevad.cend()) {
                h.muutus = true;
                continue;
            }
            const TToolepinguKuuGraafik::EelnevRida& e = *eelnev.value();
            if (e.versioon != versioon || (tegevusteVersioon && e.tegevusteVersioon != *tegevusteVersioon)) {
                h.muutus = true;
                if (laetud(e.item.get()))
                    muutunud.push_back(e.item);
            }
        }
    }
    // Items held that the rows no longer hold: deleted, or moved to another contract or out of the months.
    for (size_t i = 0; i < hoitud.size(); ++i)
        for (auto it = hoitud[i].itemid.cbegin(); it != hoitud[i].itemid.cend(); ++it)
            if (!nahtud[i].count(it.key())) {
                hoitud[i].muutus = true;
                if (laetud(it.value().get()))
                    muutunud.push_back(it.value());
            }
}

// What another workstation changed in the months the contracts hold. A month read by a set load knows the
// server's running transactions before its rows: a note of writes on its contracts and days (TAB_GrMuutus) of
// a transaction that was running then or began after marks the month, whose loaded items are dropped to
// references and which is forgotten, so the load that follows reads it again with the others' changed months
// and the rest keep theirs. The months of a contract where one month knows nothing, or knows it from longer
// ago than it trusts, compare their rows one by one (vordleRidu) and learn anew; a change found so forgets all
// the contract's months. An item with the planner's own unsaved changes stays as it is. The notes read (from
// as far back as the months and the month aasta/kuu's extra pays need, over their days and the month's) go to
// loetud, for the extra pays and the load. Whether anything was found.
bool unustaMuutunud(IBOList* lepingud, quint16 aasta, quint16 kuu, bool& vanadMarkmed, ReloadiMarkmed& loetud)
{
    std::vector<Hoitud> hoitud;
    hoitud.reserve(size_t(lepingud->GetCount()));
    std::set<int> koikKuud;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        auto* tl = supports<TBOTooleping>(lepingud->GetItem(i).get());
        if (!tl)
            continue;
        Hoitud h{tl};
        const std::vector<Ref<IKuuGraafikTooleping>>& hoitavad = tl->HoitudGraafikud();
        h.kuud.reserve(hoitavad.size());
        for (const Ref<IKuuGraafikTooleping>& kg : hoitavad) {
            auto* t = supports<TToolepinguKuuGraafik>(kg.get());
            if (!t || typeid(*t) != typeid(TToolepinguKuuGraafik) || !t->KuuItemidLoetud() || t->Lepingud().empty())
                continue;
            const int m = int(kg->GetAasta()) * 12 + kg->GetKuu() - 1;
            const Kuu hoitav{t, &t->Lepingud(), t->EelnevadRead()};
            if (Kuu* sama = h.kuu(m))
                *sama = hoitav;
            else
                h.kuud.emplace_back(m, hoitav);
            koikKuud.insert(m);
        }
        if (!h.kuud.empty())
            hoitud.push_back(std::move(h));
    }
    if (hoitud.empty())
        return false;
    // The notes of every run of held months, before any row is compared: those written since the months that
    // may still trust theirs last read them (by this process's clock, with a minute to spare for the server's).
    size_t kuid = 0;
    qint64 alates = std::numeric_limits<qint64>::max();
    const auto nyyd = std::chrono::steady_clock::now();
    auto arvesta = [&](const KirjutisteMarkmed* teada) {
        if (teada && nyyd - teada->loetud <= std::chrono::seconds(MuutusteUsaldusSek + 60))
            alates = std::min(alates, teada->alates);
    };
    for (const Hoitud& h : hoitud) {
        for (const auto& [m, k] : h.kuud) {
            ++kuid;
            arvesta(k.kuu->TeadaMuutused());
        }
        if (auto* tasud = supports<TLepingureaKuuLisatasud>(h.leping->HoitudKuuLisatasud(aasta, kuu).get()))
            arvesta(tasud->Markmed());
    }
    // The month asked for too: its extra pays check the notes of its days.
    loetud.kuud = koikKuud;
    loetud.kuud.insert(int(aasta) * 12 + kuu - 1);
    loetud.muutused = loeMuutused(markmeteVahemikud(loetud.kuud), kuid, alates);
    const MuutusteRead& muutused = loetud.muutused;
    vanadMarkmed = muutused.vanu;
    std::vector<Hoitud> ridaHaaval;
    std::vector<Hoitud> markmetega;
    for (Hoitud& h : hoitud) {
        bool koikUsaldavad = true;
        for (auto& [m, k] : h.kuud) {
            const KirjutisteMarkmed* teada = k.kuu->TeadaMuutused();
            if (!usaldab(teada, muutused)) {
                koikUsaldavad = false;
                continue;
            }
            if (uusMarge(*teada, muutused, *k.lepingud, m))
                k.muutus = h.muutus = true;
        }
        (koikUsaldavad ? markmetega : ridaHaaval).push_back(std::move(h));
    }
    std::vector<Ref<IBOGraafikuItm>> muutunud;
    if (!ridaHaaval.empty()) {
        // The items the rows are compared with.
        for (Hoitud& h : ridaHaaval)
            for (const auto& [m, k] : h.kuud) {
                const Ref<IBOList> items = k.kuu->GetGraafik();
                for (int i = 0; i < items->GetCount(); ++i)
                    if (const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(items->GetItem(i)))
                        h.itemid.insert(item->GetID(), item);
                if (k.eelnevad)
                    for (const TToolepinguKuuGraafik::EelnevRida& r : *k.eelnevad)
                        h.eelnevad.insert(r.item->GetID(), &r);
            }
        vordleRidu(ridaHaaval, muutunud);
        // What the rows found unchanged shows every write of the transactions that had ended before the notes.
        for (const Hoitud& h : ridaHaaval)
            if (!h.muutus && muutused.teadmine)
                for (const auto& [m, k] : h.kuud)
                    k.kuu->SeaMuutused(muutused.teadmine);
    }
    // A month the notes found unchanged knows the running transactions of this read: the next reads only what
    // is written after.
    for (const Hoitud& h : markmetega)
        for (const auto& [m, k] : h.kuud)
            if (!k.muutus)
                k.kuu->SeaMuutused(muutused.teadmine);
    // A note tells the day, not the item: every loaded item of its month reads itself again (the load
    // that follows reads the month's rows, the week before it and the next month's first day).
    for (const Hoitud& h : markmetega)
        for (const auto& [m, k] : h.kuud)
            if (k.muutus) {
                const Ref<IBOList> items = k.kuu->GetGraafik();
                for (int i = 0; i < items->GetCount(); ++i)
                    if (Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(items->GetItem(i)); item && laetud(item.get()))
                        muutunud.push_back(std::move(item));
                if (k.eelnevad)
                    for (const TToolepinguKuuGraafik::EelnevRida& e : *k.eelnevad)
                        if (laetud(e.item.get()))
                            muutunud.push_back(e.item);
            }
    for (const Ref<IBOGraafikuItm>& item : muutunud)
        item->Refresh();
    bool midagi = false;
    for (Hoitud& h : ridaHaaval)
        if (h.muutus) {
            h.leping->UnustaGraafikud();
            midagi = true;
        }
    for (Hoitud& h : markmetega)
        for (const auto& [m, k] : h.kuud)
            if (k.muutus) {
                h.leping->UnustaKuu(quint16(m / 12), quint16(m % 12 + 1));
                midagi = true;
            }
    return midagi;
}

// The month's extra pays of the list's versions, read again where the notes the reload read before show a write
// on a version's days that is news to its extra pays, or cannot tell; the others stay. Every version's extra
// pays then know the running transactions of that read.
void loeLisatasudUuesti(IBOList* lepingud, quint16 aasta, quint16 kuu, const ReloadiMarkmed& markmed)
{
    const int m = int(aasta) * 12 + kuu - 1;
    const bool katab = markmed.katab(m);
    const Ref<TBaseBOList> lugeda = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    std::vector<TBOTooleping*> loetakse;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        auto* tl = supports<TBOTooleping>(lepingud->GetItem(i).get());
        if (!tl || tl->GetID() == 0)
            continue;
        const TBOID oma = tl->GetID();
        auto* tasud = supports<TLepingureaKuuLisatasud>(tl->HoitudKuuLisatasud(aasta, kuu).get());
        if (katab && tasud && usaldab(tasud->Markmed(), markmed.muutused) && !uusMarge(*tasud->Markmed(), markmed.muutused, {&oma, 1}, m)) {
            tasud->SeaMarkmed(markmed.muutused.teadmine);
            continue;
        }
        lugeda->Add(lepingud->GetItem(i));
        loetakse.push_back(tl);
    }
    if (loetakse.empty())
        return;
    LaeKuuLisatasud(static_cast<IEditableBOList*>(lugeda.get()), aasta, kuu);
    if (markmed.muutused.teadmine)
        for (TBOTooleping* tl : loetakse)
            if (auto* tasud = supports<TLepingureaKuuLisatasud>(tl->HoitudKuuLisatasud(aasta, kuu).get()))
                tasud->SeaMarkmed(markmed.muutused.teadmine);
}

// A unit's list names its contracts: their rows in one read, not one each as their periods are asked.
void loeLepingud(IBOList* lepingud)
{
    std::vector<Ref<IBOBase>> read;
    for (int i = 0; i < lepingud->GetCount(); ++i)
        read.push_back(lepingud->GetItem(i));
    opfService().PrefetchBOs(read);
}

// When this process last dropped the old notes.
std::optional<std::chrono::steady_clock::time_point> vanadKustutatud;

}  // namespace

void KustutaVanadMuutused()
{
    vanadKustutatud = std::chrono::steady_clock::now();
    try {
        const Ref<IBOExecuteSQL> q = opfService().CreateNew<IBOExecuteSQL>();
        q->SetCommand(QStringLiteral("EXECUTE PROCEDURE GrMuutusedKustuta"));
        q->Execute();
    } catch (const std::exception&) {
    }
}

void LaeLepinguteVersioonid(IBOList* lepingud, bool koik)
{
    if (!lepingud)
        return;
    std::vector<Ref<IBOTooline>> toolised;
    std::vector<Ref<IBOBase>> read;
    for (int i = 0; i < lepingud->GetCount(); ++i)
        if (const Ref<IBOTooleping> leping = supports<IBOTooleping>(lepingud->GetItem(i)))
            if (koik || !isEmptyDate(leping->GetKuni()) || leping->GetEelmineVersioon())
                if (Ref<IBOTooline> tooline = leping->GetTooline()) {
                    read.push_back(Ref<IBOBase>(tooline.get()));
                    toolised.push_back(std::move(tooline));
                }
    // An employee whose row is read after it was handed its versions starts empty again.
    opfService().PrefetchBOs(read, false);
    LaeToolisteToolepingud(toolised);
}

void LaeLepinguteKuuGraafikud(IBOList* lepingud, quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    if (!lepingud)
        return;
    // One read-only transaction for the whole set: the contracts are a set of IDs in it that every read joins.
    const std::unique_ptr<IOPFWork> lugemine = opfService().BeginRead();
    loeLepingud(lepingud);
    LaeKuuLisatasud(lepingud, aasta, kuu);
    laeKuud(lepingud, [&](IBOTooleping* leping) {
        const auto [algus, lopp] = perioodiKuud(leping, aasta, kuu);
        return KuudKysitudViimasena(algus, lopp, int(aasta) * 12 + kuu - 1);
    });
}

bool LaeLepinguteKuuGraafikudUuesti(IBOList* lepingud, quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    if (!lepingud)
        return false;
    const std::unique_ptr<IOPFWork> lugemine = opfService().BeginRead();
    loeLepingud(lepingud);
    const auto kuud = [&](IBOTooleping* leping) {
        const auto [algus, lopp] = perioodiKuud(leping, aasta, kuu);
        return KuudKysitudViimasena(algus, lopp, int(aasta) * 12 + kuu - 1);
    };
    // Every month the contracts hold is checked, not only the month shown: the overtime period's other months
    // feed its sums, and a month shown before is shown again from what it holds.
    bool vanadMarkmed = false;
    ReloadiMarkmed markmed;
    const bool muutus = unustaMuutunud(lepingud, aasta, kuu, vanadMarkmed, markmed);
    // Without held months no notes were read: the running transactions before the rows, taken here and not by
    // the months' read, let the extra pays read now know them too, and the next reload trust them as it trusts
    // the months.
    if (!markmed.muutused.teadmine)
        markmed.muutused.teadmine = loeTeadmine();
    loeLisatasudUuesti(lepingud, aasta, kuu, markmed);
    laeKuud(lepingud, kuud, &markmed);
    lugemine->commit();
    // The notes it met older than they are kept go now, outside the read; and every half hour, since a reload
    // reads only the new ones.
    if (vanadMarkmed || !vanadKustutatud
        || std::chrono::steady_clock::now() - *vanadKustutatud > std::chrono::seconds(MuutusteHoidSek))
        KustutaVanadMuutused();
    return muutus;
}

void LaeLepinguteKuuGraafikud(IBOList* lepingud, quint16 algAasta, quint16 algKuu, quint16 loppAasta, quint16 loppKuu)
{
    checkYearMonth(algAasta, algKuu);
    checkYearMonth(loppAasta, loppKuu);
    if (!lepingud || loppAasta * 12 + loppKuu < algAasta * 12 + algKuu)
        return;
    const std::unique_ptr<IOPFWork> lugemine = opfService().BeginRead();
    loeLepingud(lepingud);
    LaeKuudeLisatasud(lepingud, algAasta, algKuu, loppAasta, loppKuu);
    laeKuud(lepingud, [&](IBOTooleping* leping) {
        const int algus = perioodiKuud(leping, algAasta, algKuu).first;
        const int lopp = perioodiKuud(leping, loppAasta, loppKuu).second;
        // The contract keeps every month read, or they would share its spare slot and read themselves again.
        if (auto* t = supports<TBOTooleping>(leping))
            t->HoiaKuud(quint16(algus / 12), quint16(algus % 12 + 1), quint16(lopp / 12), quint16(lopp % 12 + 1));
        std::vector<int> kuud;
        for (int m = algus; m <= lopp; ++m)
            kuud.push_back(m);
        return kuud;
    });
}

bool LaeLepinguteKuuGraafikudUuesti(IBOList* lepingud, quint16 algAasta, quint16 algKuu, quint16 loppAasta, quint16 loppKuu)
{
    // The check covers every month the contracts hold, whichever month it is asked for.
    const bool muutus = LaeLepinguteKuuGraafikudUuesti(lepingud, algAasta, algKuu);
    LaeLepinguteKuuGraafikud(lepingud, algAasta, algKuu, loppAasta, loppKuu);
    return muutus;
}
