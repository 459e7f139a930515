/*
 * Validates and matches extra-pay amounts and builds the month collections that add them up. Sums
 * by kind with one unit or project filter go through ForSelected and the virtual FiltriLiigiga,
 * while sums over an array of filter objects go through ForFiltered and the item's own Matches, so
 * the two paths select by different rules. A month collection is filled in its constructor: by its
 * own query, from rows already read, or from the collections of the contract's versions.
 * LaeKuudeLisatasud fills the months of a whole list of contracts ahead, so that later requests
 * for them need no reading.
 */
#include "schedule/BOLisatasu.h"

#include "domain/IScheduleOwner.h"
#include "opf/DateFormat.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/uBOUtils.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

// Both numbers must stay equal to the last byte of the unit and project type GUIDs:
// KontrolliFiltrit rejects filters by them, and FiltriLiigiga and PaevaSumma choose the reference
// to compare by them.
constexpr quint8 AllyksuseTyyp = 0x04;
constexpr quint8 ProjektiTyyp = 0x14;

// The type number of a mapped business object: the last byte of its type GUID.
quint8 tyybiNumber(IBOBase* bo)
{
    return bo->GetBOGUID().data4[7];
}

// Whether the reference is the object: the same ID, or no reference for an object of ID 0.
bool viitabObjektile(IBOBase* viide, IBOBase* bo)
{
    // In Matches, a filter object of ID 0 therefore picks the items that lack such a reference.
    // FiltriLiigiga differs: there a missing reference matches no filter.
    return viide ? viide->GetID() == bo->GetID() : bo->GetID() == 0;
}

// A new list of the objects, each ID once, in first-seen order.
class TKogutudList {
public:
    explicit TKogutudList(const QUuid& type) : m_list(makeRef<TBaseBOList>(type, true)) {}
    void lisa(IBOBase* bo)
    {
        // Null is skipped, so the collecting loops can pass an item's optional unit or project
        // without a check.
        if (bo && m_list->IndexOf(bo) < 0)
            m_list->Add(bo);
    }
    Ref<IBOList> list() const { return Ref<IBOList>(static_cast<IEditableBOList*>(m_list.get())); }

private:
    Ref<TBaseBOList> m_list;
};

}  // namespace

// --- TBaseLisatasuItem

const BOClassInfo& TBaseLisatasuItem::staticClass()
{
    // The parent's property table is extended, and the factory at the end stays empty;
    // TBOLisatasuItm fills its own with boFactory.
    static const BOClassInfo info{
        QStringLiteral("TBaseLisatasuItem"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::reference("Allyksus", &TBaseLisatasuItem::GetAllyksus, &TBaseLisatasuItem::SetAllyksus),
            prop::reference("Projekt", &TBaseLisatasuItem::GetProjekt, &TBaseLisatasuItem::SetProjekt),
            prop::reference("Lisatasu", &TBaseLisatasuItem::GetLisatasu, &TBaseLisatasuItem::SetLisatasu),
            prop::currency("Summa", &TBaseLisatasuItem::GetSumma, &TBaseLisatasuItem::SetSumma),
            prop::integer("Minuteid", &TBaseLisatasuItem::GetMinuteid, &TBaseLisatasuItem::SetMinuteid),
        }),
        {}};
    return info;
}

void TBaseLisatasuItem::DoSetEmpty()
{
    m_allyksus.reset();
    m_projekt.reset();
    m_lisatasu.reset();
    m_summa = Currency();
    m_minuteid = 0;
}

// The kind's name, a space and the amount with two decimals; without a kind the text starts with
// the space.
QString TBaseLisatasuItem::Description()
{
    const Ref<IBOLisatasu> lisatasu = GetLisatasu();
    const QString summa = GetSumma().twoDecimalText();
    return (lisatasu ? lisatasu->GetName() : QString()) + u' ' + summa;
}

bool TBaseLisatasuItem::IsValid(IBOErrorList* errors)
{
    // m_lisatasu is read directly below, so a stored item has to be loaded first.
    BeforeGetProperty();
    if (!m_lisatasu)
        errors->Add(CreateErrInf(QStringLiteral("Lisatasu"), bekRequired));
    validateSumma(errors);
    // The whole list is counted, so errors a caller had already put there also make the result
    // false.
    return errors->GetCount() == 0;
}

void TBaseLisatasuItem::validateSumma(IBOErrorList* errors)
{
    // Month, unit and payroll sums add up every amount: one amount may be no larger than a million of them
    // can sum to.
    const Currency summa = GetSumma();
    // The limits themselves are allowed: 99,999,999.99 and -99,999,999.99 pass, 100,000,000.00 is
    // an error.
    if (summa > MaxSumma || summa < Currency() - MaxSumma)
        errors->Add(CreateErrInf(QStringLiteral("Lisatasu summa: ")
                                     + valueOutOfRangeMessage(summa.twoDecimalText(), (Currency() - MaxSumma).twoDecimalText(),
                                                              MaxSumma.twoDecimalText()),
                                 bekMessage));
}

void TBaseLisatasuItem::Assign(IBOBase* source)
{
    auto* item = supports<IBaseLisatasuItem>(source);
    if (!item) {
        // A source that is no extra-pay amount has none of the fields copied below, so the base
        // class handles it.
        TBOBase::Assign(source);
        return;
    }
    // A stored reference loads first, so that the copy is not overwritten by its own row.
    BeforeGetProperty();
    m_allyksus = item->GetAllyksus();
    m_projekt = item->GetProjekt();
    m_lisatasu = item->GetLisatasu();
    m_summa = item->GetSumma();
    m_minuteid = item->GetMinuteid();
}

bool TBaseLisatasuItem::Matches(IBOBase* bo)
{
    // Null matches nothing here, while a null filter in FiltriLiigiga lets the item through. A
    // null entry in the filter array of ForFiltered therefore selects no items.
    if (!bo)
        return false;
    if (supports<IBOLisatasu>(bo))
        return viitabObjektile(GetLisatasu(), bo);
    if (supports<IBOAllyksus>(bo))
        return viitabObjektile(GetAllyksus(), bo);
    if (supports<IBOProjekt>(bo))
        return viitabObjektile(GetProjekt(), bo);
    return false;
}

// --- TBOLisatasuItm

const BOClassInfo& TBOLisatasuItm::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOLisatasuItm"), &TBaseLisatasuItem::staticClass(),
        PropertyTable(&TBaseLisatasuItem::staticClass().properties, {
            prop::reference("Tooleping", &TBOLisatasuItm::GetTooleping, &TBOLisatasuItm::SetTooleping),
            prop::date("Kuupaev", &TBOLisatasuItm::GetKuupaev, &TBOLisatasuItm::SetKuupaev),
        }),
        boFactory<TBOLisatasuItm>()};
    return info;
}

void TBOLisatasuItm::DoSetEmpty()
{
    TBaseLisatasuItem::DoSetEmpty();
    m_tooleping.reset();
    m_kuupaev = EmptyDate;
}

// Does not call the base version but repeats its check of the kind and calls validateSumma itself;
// calling the base as well would report a missing kind and a bad amount twice. A check added to
// the base has to be added here too.
bool TBOLisatasuItm::IsValid(IBOErrorList* errors)
{
    BeforeGetProperty();
    if (!m_tooleping) {
        errors->Add(CreateErrInf(QStringLiteral("Tooleping"), bekRequired));
    } else if (!isEmptyDate(m_kuupaev)) {
        // Both contract checks need a date. A missing date is reported further down, and these are
        // then left out. They do not exclude each other, so one item can get both errors.
        if (!m_tooleping->LepingKehtib(m_kuupaev))
            errors->Add(CreateErrInf(QStringLiteral("Tööleping ei kehti antud kuupäeval"), bekMessage));
        if (m_tooleping->GetNormHLiik() == nhlArmees)
            errors->Add(CreateErrInf(QStringLiteral("Väeteenistuses olijatele ei saa lisatasu maksta!"), bekMessage));
    }
    if (!GetLisatasu())
        errors->Add(CreateErrInf(QStringLiteral("Lisatasu"), bekRequired));
    if (isEmptyDate(m_kuupaev)) {
        errors->Add(CreateErrInf(QStringLiteral("Kuupaev"), bekRequired));
    } else if (const Ref<IBOProjekt> projekt = GetProjekt(); projekt && !projekt->OnAktiivne(m_kuupaev)) {
        errors->Add(CreateErrInf(QStringLiteral("Projekt ei ole antud kuupäeval (")
                                     + formatDateTime(QStringLiteral("dd.mm.yyyy"), m_kuupaev) + QStringLiteral(") aktiivne!"),
                                 bekMessage));
    }
    validateSumma(errors);
    return errors->GetCount() == 0;
}

bool TBOLisatasuItm::Matches(IBOBase* bo)
{
    if (supports<IBOTooleping>(bo))
        return viitabObjektile(GetTooleping(), bo);
    return TBaseLisatasuItem::Matches(bo);
}

// --- TBaseLisatasudeList

void TBaseLisatasudeList::KontrolliFiltrit(IBOBase* filterBO)
{
    // No filter passes. Raising here keeps an unsupported object from being compared as if it were
    // a project in FiltriLiigiga.
    if (filterBO && tyybiNumber(filterBO) != AllyksuseTyyp && tyybiNumber(filterBO) != ProjektiTyyp)
        throw EBOError(QStringLiteral("Tundmatu filtri liik: ") + filterBO->BOName());
}

bool TBaseLisatasudeList::FiltriLiigiga(IBaseLisatasuItem* item, IBOBase* filterBO)
{
    if (!filterBO)
        return true;
    // Whatever is not a unit is taken for a project, which is why KontrolliFiltrit has to run
    // first.
    const Ref<IBOBase> viide = tyybiNumber(filterBO) == AllyksuseTyyp ? Ref<IBOBase>(item->GetAllyksus().get())
                                                                       : Ref<IBOBase>(item->GetProjekt().get());
    return viide && viide->GetID() == filterBO->GetID();
}

template <class F>
void TBaseLisatasudeList::ForSelected(IBOLisatasu* lisatasu, IBOBase* filterBO, F&& add)
{
    // Checked before the loop, so an unsupported filter raises even when the collection is empty.
    KontrolliFiltrit(filterBO);
    for (int i = 0; i < GetCount(); ++i) {
        const Ref<IBaseLisatasuItem> item = GetBaseItem(i);
        if (lisatasu && idOf(item->GetLisatasu()) != lisatasu->GetID())
            continue;
        // A virtual call: in the month collections the override also counts an item without a unit
        // for its contract's unit.
        if (FiltriLiigiga(item, filterBO))
            add(item.get());
    }
}

Currency TBaseLisatasudeList::LisatasuSumma(IBOLisatasu* lisatasu, IBOBase* filterBO)
{
    Currency summa;
    ForSelected(lisatasu, filterBO, [&](IBaseLisatasuItem* item) { summa += item->GetSumma(); });
    return summa;
}

void TBaseLisatasudeList::LisatasuSummad(IBOLisatasu* lisatasu, IBOBase* filterBO, TLisatasuSummad& summad)
{
    // Cleared before the selection, so the caller's old contents never add to the result; if the
    // filter then raises, the caller is left with zeros.
    summad = TLisatasuSummad();
    ForSelected(lisatasu, filterBO, [&](IBaseLisatasuItem* item) {
        summad.Summa += item->GetSumma();
        summad.Minuteid += item->GetMinuteid();
    });
}

Currency TBaseLisatasudeList::GetSumma()
{
    // Passes through the one-argument overload to the virtual two-argument LisatasuSumma, so an
    // override of that one also changes this total.
    return LisatasuSumma(nullptr);
}

Currency TBaseLisatasudeList::LisatasuSumma(IBOLisatasu* lisatasu)
{
    return LisatasuSumma(lisatasu, nullptr);
}

Ref<IBOList> TBaseLisatasudeList::GetAllyksused()
{
    TKogutudList allyksused(IBOAllyksus::iid());
    for (int i = 0; i < GetCount(); ++i) {
        const Ref<IBaseLisatasuItem> item = GetBaseItem(i);
        Ref<IBOAllyksus> allyksus = item->GetAllyksus();
        // The contract's unit stands in only when the item has none of its own. With neither, the
        // unit stays null and lisa skips it.
        if (auto* lepinguTasu = supports<IBOLisatasuItm>(item.get()); !allyksus && lepinguTasu && lepinguTasu->GetTooleping())
            allyksus = lepinguTasu->GetTooleping()->GetAllyksys();
        allyksused.lisa(allyksus);
    }
    return allyksused.list();
}

Ref<IBOList> TBaseLisatasudeList::GetProjektid()
{
    TKogutudList projektid(IBOProjekt::iid());
    for (int i = 0; i < GetCount(); ++i)
        projektid.lisa(GetBaseItem(i)->GetProjekt());
    return projektid.list();
}

Ref<IBOList> TBaseLisatasudeList::GetTasuliigid()
{
    TKogutudList liigid(IBOLisatasu::iid());
    for (int i = 0; i < GetCount(); ++i)
        liigid.lisa(GetBaseItem(i)->GetLisatasu());
    return liigid.list();
}

// --- TBaseLepinguKuuLisatasud

TBaseLepinguKuuLisatasud::TBaseLepinguKuuLisatasud(IBOTooleping* tooleping, quint16 aasta, quint16 kuu)
    : m_items(makeRef<TBaseBOList>(IBOLisatasuItm::iid(), false)), m_tooleping(tooleping), m_aasta(aasta), m_kuu(kuu)
{
    // The base constructor runs before the derived ones, so the year and month are checked before
    // month bounds are computed or rows are read.
    checkYearMonth(aasta, kuu);
}

bool TBaseLepinguKuuLisatasud::FiltriLiigiga(IBaseLisatasuItem* item, IBOBase* filterBO)
{
    // Only a unit filter on an item without a unit needs the contract. For example, under a
    // contract of unit 5, an item charged to unit 7 counts for 7 and not for 5, and an item
    // without a unit counts for 5.
    if (!filterBO || tyybiNumber(filterBO) != AllyksuseTyyp || item->GetAllyksus())
        return TBaseLisatasudeList::FiltriLiigiga(item, filterBO);
    auto* lepinguTasu = supports<IBOLisatasuItm>(item);
    const Ref<IBOTooleping> leping = lepinguTasu ? lepinguTasu->GetTooleping() : Ref<IBOTooleping>();
    const Ref<IBOAllyksus> lepinguYksus = leping ? leping->GetAllyksys() : Ref<IBOAllyksus>();
    return lepinguYksus && lepinguYksus->GetID() == filterBO->GetID();
}

TDateArray TBaseLepinguKuuLisatasud::GetKuupaevad()
{
    TDateArray kuupaevad;
    for (int i = 0; i < GetCount(); ++i) {
        const TDateTime kuupaev = GetItem(i)->GetKuupaev();
        // Several extra pays on one day give one date; the dates keep the order of the items.
        if (!kuupaevad.contains(kuupaev))
            kuupaevad.append(kuupaev);
    }
    return kuupaevad;
}

template <class F>
void TBaseLepinguKuuLisatasud::ForFiltered(const TIBOArray& filtrid, TDateTime kuupaev, F&& add)
{
    for (int i = 0; i < GetCount(); ++i) {
        const Ref<IBOLisatasuItm> item = GetItem(i);
        // The dates are compared for exact equality, so a time part in the argument would count as
        // a difference.
        if (!isEmptyDate(kuupaev) && item->GetKuupaev() != kuupaev)
            continue;
        // All filters must match, so an empty array selects every item of the date, and two
        // different units together select none. A unit is compared with the item's own unit
        // through Matches, without falling back to the contract's.
        bool sobib = true;
        for (const Ref<IBOBase>& filter : filtrid) {
            if (!item->Matches(filter)) {
                sobib = false;
                break;
            }
        }
        if (sobib)
            add(item.get());
    }
}

Currency TBaseLepinguKuuLisatasud::GetFiltriSumma(const TIBOArray& filtrid, TDateTime kuupaev)
{
    Currency summa;
    ForFiltered(filtrid, kuupaev, [&](IBOLisatasuItm* item) { summa += item->GetSumma(); });
    return summa;
}

void TBaseLepinguKuuLisatasud::GetFiltriSummad(const TIBOArray& filtrid, TDateTime kuupaev, TLisatasuSummad& summad)
{
    summad = TLisatasuSummad();
    ForFiltered(filtrid, kuupaev, [&](IBOLisatasuItm* item) {
        summad.Summa += item->GetSumma();
        summad.Minuteid += item->GetMinuteid();
    });
}

Ref<IBOList> TBaseLepinguKuuLisatasud::GetPaevaLisatasud(int paev)
{
    // "Vigane kuupäev (30.2.2008)" for a day the month does not have.
    const TDateTime kuupaev = encodeDate(m_aasta, m_kuu, paev);
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOLisatasuItm::iid(), true);
    for (int i = 0; i < GetCount(); ++i)
        if (const Ref<IBOLisatasuItm> item = GetItem(i); item->GetKuupaev() == kuupaev)
            list->Add(item);
    return Ref<IBOList>(static_cast<IEditableBOList*>(list.get()));
}

Currency TBaseLepinguKuuLisatasud::PaevaSumma(IBOBase* filterBO, TDateTime kuupaev)
{
    // A filter object of ID 0 counts as no filter. Take a day with 10.00 on project 3 and 5.00
    // without a project: project 3 gives 10.00, no filter gives 15.00, and a stored unit gives 0
    // instead of the error KontrolliFiltrit raises.
    const bool filtriga = filterBO && filterBO->GetID() != 0;
    if (filtriga && tyybiNumber(filterBO) != ProjektiTyyp)
        return Currency();
    Currency summa;
    for (int i = 0; i < GetCount(); ++i) {
        const Ref<IBOLisatasuItm> item = GetItem(i);
        if (item->GetKuupaev() != kuupaev)
            continue;
        if (!filtriga || idOf(item->GetProjekt()) == filterBO->GetID())
            summa += item->GetSumma();
    }
    return summa;
}

// --- the two month collections

QString TLepingureaKuuLisatasud::KuuFilter(IBOTooleping* tooleping, quint16 aasta, quint16 kuu)
{
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    // The parts come in their own parentheses, so AND needs no spaces around it. BETWEEN includes
    // both ends, so the first and last day of the month belong to the result.
    return fb->SameBO(QStringLiteral("[Tooleping]"), tooleping) + QStringLiteral("AND")
         + fb->Between(QStringLiteral("[Kuupaev]"), fb->DateToStr(kuuAlgus(aasta, kuu)),
                       fb->DateToStr(kuuLopp(aasta, kuu)));
}

TLepingureaKuuLisatasud::TLepingureaKuuLisatasud(IBOTooleping* tooleping, quint16 aasta, quint16 kuu)
    : TBaseLepinguKuuLisatasud(tooleping, aasta, kuu)
{
    // Not lazy: the rows come with their columns in one statement, what they refer to in one more a type.
    m_items->Load(KuuFilter(tooleping, aasta, kuu), QStringLiteral("[Kuupaev] ASC"), false);
}

TLepingureaKuuLisatasud::TLepingureaKuuLisatasud(IBOTooleping* tooleping, quint16 aasta, quint16 kuu,
                                                 const std::vector<Ref<IBOBase>>& items)
    : TBaseLepinguKuuLisatasud(tooleping, aasta, kuu)
{
    // Taken as given: the caller has to pass rows of this version and month, in date order, as
    // LaeKuudeLisatasud does.
    for (const Ref<IBOBase>& item : items)
        m_items->Add(item);
}

void LaeKuuLisatasud(IBOList* lepingud, quint16 aasta, quint16 kuu)
{
    LaeKuudeLisatasud(lepingud, aasta, kuu, aasta, kuu);
}

void LaeKuudeLisatasud(IBOList* lepingud, quint16 algAasta, quint16 algKuu, quint16 loppAasta, quint16 loppKuu)
{
    checkYearMonth(algAasta, algKuu);
    checkYearMonth(loppAasta, loppKuu);
    // Months are numbered without gaps so that a range can cross a year end. March 2024 is 2024 *
    // 12 + 3 - 1 = 24290, and back again 24290 / 12 = 2024 and 24290 % 12 + 1 = 3. The minus one
    // keeps December in its own year.
    const int esimene = algAasta * 12 + algKuu - 1;
    const int viimane = loppAasta * 12 + loppKuu - 1;
    std::vector<Ref<IBOTooleping>> versioonid;
    std::vector<TBOID> ids;
    std::unordered_set<TBOID> nahtud;
    for (int i = 0; lepingud && i < lepingud->GetCount(); ++i)
        if (const Ref<IBOTooleping> v = lepingud->itemAs<IBOTooleping>(i); v && v->GetID() != 0 && nahtud.insert(v->GetID()).second) {
            versioonid.push_back(v);
            ids.push_back(v->GetID());
        }
    // Also leaves when the last month is before the first; past this point the ID set is not empty
    // and there is at least one month to hand out.
    if (versioonid.empty() || viimane < esimene)
        return;

    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    // The contracts as a set of IDs joined to their extra pays off the index on contract and date. Matched as
    // "IN (the set)" the engine read every extra pay of the months in the organisation and tested each against
    // the set: under several workstations the statement that kept the server busiest.
    const std::unique_ptr<IOPFWork> lugemine = opfService().BeginRead();
    // Contract version ID, then month number, then that month's rows.
    std::unordered_map<TBOID, std::map<int, std::vector<Ref<IBOBase>>>> lepinguTasud;
    const Ref<TExQueryBOList> tasud = makeRef<TExQueryBOList>(
        IBOLisatasuItm::iid(),
        QStringLiteral("(SELECT L.UID FROM ") + opfService().IDSet(IBOTooleping::iid(), ids)
            + QStringLiteral(" C JOIN TAB_GrLisatasu L ON L.Tooleping = C.SetID WHERE L.Kuupaev BETWEEN ")
            + fb->DateToStr(kuuAlgus(algAasta, algKuu)) + QStringLiteral(" AND ") + fb->DateToStr(kuuLopp(loppAasta, loppKuu))
            + u')',
        QStringLiteral("UID"));
    tasud->SetLazyLoad(false);
    // Sorted by date over all contracts; since the rows are appended in this order, each month's
    // vector below is in date order too.
    tasud->Load(QString(), QStringLiteral("[Kuupaev] ASC"), false);
    for (int i = 0; i < tasud->GetCount(); ++i)
        if (const Ref<IBOLisatasuItm> t = tasud->itemAs<IBOLisatasuItm>(i)) {
            int a = 0, k = 0, p = 0;
            decodeDate(t->GetKuupaev(), a, k, p);
            lepinguTasud[idOf(t->GetTooleping())][a * 12 + k - 1].push_back(Ref<IBOBase>(t.get()));
        }
    for (IBOTooleping* v : versioonid)
        if (auto* leping = supports<TBOTooleping>(v)) {
            // For a version without extra pays the index operator adds an empty map, so the loop
            // below still runs.
            const auto& oma = lepinguTasud[v->GetID()];
            std::vector<Ref<ILepinguKuuLisatasud>> kuud;
            kuud.reserve(size_t(viimane - esimene + 1));
            for (int m = esimene; m <= viimane; ++m) {
                const auto it = oma.find(m);
                // A month without rows gets an empty collection, so it too counts as read. January
                // to March with rows in February alone gives three collections, in month order.
                kuud.push_back(makeRef<TLepingureaKuuLisatasud>(v, quint16(m / 12), quint16(m % 12 + 1),
                                                                 it == oma.end() ? std::vector<Ref<IBOBase>>{} : it->second)
                                   .get());
            }
            leping->SetKuuLisatasud(std::move(kuud));
        }
}

TToolepinguKuuLisatasud::TToolepinguKuuLisatasud(IBOTooleping* tooleping, quint16 aasta, quint16 kuu)
    : TBaseLepinguKuuLisatasud(tooleping, aasta, kuu)
{
    const TDateTime first = kuuAlgus(aasta, kuu);
    const TDateTime last = kuuLopp(aasta, kuu);
    // A chain that loops back on itself in the data is walked once round.
    std::unordered_set<TBOID> tagasi;
    Ref<IBOTooleping> versioon(tooleping);
    // Goes back to the version in force on the first day, or to the oldest one. With versions from
    // 1 January, 11 March and 21 March, asking for March with the last one goes back to the
    // January version, and the second loop then collects all three in order.
    while (versioon && versioon->GetAlates() > first && tagasi.insert(versioon->GetID()).second) {
        Ref<IBOTooleping> eelmine = versioon->GetEelmineVersioon();
        if (!eelmine)
            break;
        versioon = eelmine;
    }
    // A set of its own, because the forward walk has to visit again the versions passed on the way
    // back.
    std::unordered_set<TBOID> edasi;
    while (versioon && edasi.insert(versioon->GetID()).second) {
        // The contract passed in may have ended before the month began; such a version adds
        // nothing, and the walk goes on to the next.
        if (!versioon->LepingKehtib(first, last)) {
            versioon = versioon->GetJargmineVersioon();
            continue;
        }
        // Uses the version's own month collection, which LaeKuudeLisatasud may already have
        // filled.
        const Ref<ILepinguKuuLisatasud> oma = versioon->GetKuuLisatasud(aasta, kuu);
        for (int i = 0; i < oma->GetCount(); ++i)
            m_items->Add(oma->GetItem(i));
        const TDateTime kuni = versioon->GetKuni();
        // A version without an end date, or one that lasts to the month's last day or beyond,
        // leaves no days of the month for a later version.
        if (isEmptyDate(kuni) || kuni >= last)
            break;
        versioon = versioon->GetJargmineVersioon();
    }
}
