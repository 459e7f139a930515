/*
 * Imports employment contracts in two stages: AddRecord only keeps the rows, and EndCollectingData
 * finds their employees, loads the contracts of them all together and passes the rows to
 * tootleRida in file order. There a row becomes an invalid row, a new version of a contract, a
 * correction of an existing version or a separate contract, or is dropped. Corrections are made on
 * the contract objects themselves, so m_muudetud remembers the stored ones until they are saved or
 * read back.
 */
#include "exchange/cImpToolepingud.h"

#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "opf/OPFGlobal.h"
#include "opf/uAppUtils.h"
#include "opf/uBOUtils.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/YHPSummad.h"
#include "store/cWEXQuerys.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <unordered_set>

namespace {

// 1 July 2009: from then on a change of the work-hours method from 1 to 4 or from 2 to 5 may fall inside an
// overtime period.
constexpr TDateTime MeetodiVahetusVaba = 39995;

// The differences that make a stored version another contract rather than the one the row repeats.
constexpr TLepinguErinevused TeineLeping =
    leTooline | leAllyksus | leOsakond | leAmet | leKoormus | leYleHPeriood | leNormpaevaH | leNormHLiik | leTooHMeetod;

// The last version of the chain the version belongs to (a chain that loops back on itself ends where it
// meets itself).
Ref<IBOTooleping> viimaneVersioon(IBOTooleping* leping)
{
    Ref<IBOTooleping> v(leping);
    std::unordered_set<TBOID> nahtud{v->GetID()};
    // The set of IDs stops a looping chain: versions 5, 8, 5 end at 8.
    while (const Ref<IBOTooleping> j = v->GetJargmineVersioon()) {
        if (!nahtud.insert(j->GetID()).second)
            break;
        v = j;
    }
    return v;
}

}  // namespace

TImpordiToolepingud::TImpordiToolepingud()
{
    SetFieldNames(QStringLiteral("\"Allüksus\",\"Amet\",\"Koormus\",\"Tööl alates\",\"Tööl kuni\",\"Isikukood\","
                                 "\"Ületundide algsaldo\",\"Ületundide periood\",\"Jaoskond\",\"Normpäeva pikkus\","
                                 "\"Normtundide meetod\",\"Töötundide meetod\",\"Töölepingu number\",\"Tabelinumber\""));
    // Taken once: months locked later in the run are not seen.
    m_avatudKuuAlgus = EsimeseAvatudKuuAlgus();
}

TImpordiToolepingud::~TImpordiToolepingud()
{
    // An exception that left the destructor would end the program.
    try {
        taastaMuudetud();
    } catch (...) {
        // A version that cannot be emptied now reads its row anyway when it is next read.
    }
}

TImportFieldType TImpordiToolepingud::GetFieldType(int index)
{
    static constexpr TImportFieldType tyybid[] = {iftReference, iftReference, iftDecimal, iftDate,    iftDate,
                                                  iftReference, iftInteger,   iftInteger, iftReference, iftInteger,
                                                  iftInteger,   iftText,      iftText,    iftText};
    // The table follows the order of the field names, and an index outside its 14 entries is taken
    // as text.
    return index >= 0 && index < int(std::size(tyybid)) ? tyybid[index] : iftText;
}

int TImpordiToolepingud::IsHeaderElement(const QString& header)
{
    // Three sets of header names are tried in turn and the first match wins. Different spellings
    // lead to one field: "osakond" and "jaoskond" both give 8.
    int i = LeiaVali(header, {{"allüksus", 0}, {"amet", 1}, {"koormus", 2}, {"alates", 3}, {"kuni", 4}, {"isikukood", 5},
                              {"yleh", 6}, {"ylehp", 7}, {"osakond", 8}, {"normph", 9}, {"nhliik", 10}, {"toohliik", 11},
                              {"extid", 12}, {"tabn", 13}});
    if (i < 0)
        i = LeiaVali(header, {{"allyksus", 0}, {"amet", 1}, {"koefitsent", 2}, {"alates", 3}, {"kuni", 4},
                              {"isikukood", 5}, {"yleh", 6}, {"ylehp", 7}, {"jaoskond", 8}, {"normph", 9}, {"nhliik", 10},
                              {"thliik", 11}, {"tlkood", 12}, {"kood", 13}});
    if (i < 0)
        i = LeiaVali(header, {{"alluksus", 0}, {"tööl kuni", 4}, {"tööl alates", 3}});
    return i;
}

void TImpordiToolepingud::AddRecord(const QStringList& values, int rida)
{
    if (TyhiRida(values))
        return;
    // The identifier the settings choose: a file without personal codes still imports by payroll codes.
    if (Tekst(values, sysOptions().GetIsikukoodiksOnExtID() ? 13 : 5).isEmpty())
        return;
    // Fewer than three filled fields do not make a contract: a personal code and a start date
    // alone are dropped, and with a job title added the row is kept.
    int tekste = 0;
    for (int i = 0; i < 14; ++i)
        if (!Tekst(values, i).isEmpty())
            ++tekste;
    if (tekste < 3)
        return;
    m_read.push_back({rida, values});
}

void TImpordiToolepingud::StartCollectingData()
{
    // The changed versions must be read back before the list is emptied, as nothing else tells
    // which ones they are.
    taastaMuudetud();
    m_muudetud.clear();
    m_read.clear();
    m_kehtivadToolisel.clear();
    m_vigasedVotmega.clear();
    TImporditavStuff::StartCollectingData();
}

void TImpordiToolepingud::EndCollectingData()
{
    std::vector<Ref<IBOTooline>> toolised;
    toolised.reserve(m_read.size());
    // Each row gets one entry, null when no employee was found, so toolised[i] always belongs to
    // read[i].
    for (const TRida& r : m_read)
        toolised.push_back(StrToTooline(Tekst(r.tekstid, 5), Tekst(r.tekstid, 13)));
    // Read anew: a list an employee read before this run may lack what was stored since.
    LaeToolisteToolepingud(toolised, true);
    // Taking the rows out of the member first means that an exception in one row leaves none
    // behind to be worked on twice.
    const std::vector<TRida> read = std::move(m_read);
    m_read.clear();
    for (size_t i = 0; i < read.size(); ++i)
        tootleRida(read[i], toolised[i].get());
    TImporditavStuff::EndCollectingData();
}

// --- lookups

Ref<IBOAmet> TImpordiToolepingud::StrToAmet(const QString& text)
{
    if (text.isEmpty())
        return {};
    // The list is read at the first text that needs it and stays for the importer's life, also
    // over a new run. The keys hold positions in it, so list and keys must be filled together.
    if (!m_ametid) {
        m_ametid = EnsureWEXQuerys().GetAmetid();
        for (int i = 0; i < m_ametid->GetCount(); ++i)
            if (const Ref<IBOAmet> a = m_ametid->itemAs<IBOAmet>(i)) {
                m_ametiNimi.Lisa(SuurteTahtedega(a->GetName()), i);
                m_ametiKood.Lisa(SuurteTahtedega(a->GetExternalID()), i);
            }
    }
    const QString key = SuurteTahtedega(text);
    // As with projects, a name match goes before a code match.
    int i = m_ametiNimi.Viimane(key);
    if (i < 0)
        i = m_ametiKood.Viimane(key);
    return i < 0 ? Ref<IBOAmet>() : m_ametid->itemAs<IBOAmet>(i);
}

Ref<IBOOsakond> TImpordiToolepingud::StrToOsakond(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Kept and searched in the same way as the job titles in StrToAmet.
    if (!m_osakonnad) {
        m_osakonnad = EnsureWEXQuerys().GetOsakonnad();
        for (int i = 0; i < m_osakonnad->GetCount(); ++i)
            if (const Ref<IBOOsakond> o = m_osakonnad->itemAs<IBOOsakond>(i)) {
                m_osakonnaNimi.Lisa(SuurteTahtedega(o->GetName()), i);
                m_osakonnaKood.Lisa(SuurteTahtedega(o->GetExternalID()), i);
            }
    }
    const QString key = SuurteTahtedega(text);
    int i = m_osakonnaNimi.Viimane(key);
    if (i < 0)
        i = m_osakonnaKood.Viimane(key);
    return i < 0 ? Ref<IBOOsakond>() : m_osakonnad->itemAs<IBOOsakond>(i);
}

Ref<IBOTooHMeetod> TImpordiToolepingud::StrToTooHLiik(const QString& text)
{
    // Methods are matched by name alone, with no code to fall back on.
    if (!m_meetodid) {
        m_meetodid = makeRef<TBaseBOList>(IBOTooHMeetod::iid(), false);
        m_meetodid->Load(QString(), QString(), false);
        for (int i = 0; i < m_meetodid->GetCount(); ++i)
            if (const Ref<IBOTooHMeetod> m = m_meetodid->itemAs<IBOTooHMeetod>(i))
                m_meetodiNimi.Lisa(SuurteTahtedega(m->GetName()), i);
    }
    const int i = text.isEmpty() ? -1 : m_meetodiNimi.Viimane(SuurteTahtedega(text));
    return i < 0 ? Ref<IBOTooHMeetod>() : m_meetodid->itemAs<IBOTooHMeetod>(i);
}

Currency TImpordiToolepingud::StrToKoormus(const QString& text)
{
    // A text that is not a number gives a load of 0 and does not stop the caller.
    try {
        return Currency::fromDouble(StrToExtended(text, 0));
    } catch (const EAppError&) {
        return Currency();
    }
}

bool TImpordiToolepingud::ToolepingIsInList(IBOList* list, IBOTooleping* leping)
{
    // A null list counts as empty and null entries are passed over.
    for (int i = 0; list && i < list->GetCount(); ++i) {
        TLepinguErinevused bits = 0;
        if (const Ref<IBOTooleping> v = list->itemAs<IBOTooleping>(i); v && !v->IsDifferent(leping, bits))
            return true;
    }
    return false;
}

// Looks among the employee's contracts valid in the row's period for the one that differs least
// from the row. An equal one is returned at once with bits at 0. Otherwise bits tells the caller
// in which fields the chosen one differs, and null means that none is close enough.
Ref<IBOTooleping> TImpordiToolepingud::SarnaneLepingOlemas(IBOTooleping* leping, TLepinguErinevused& bits)
{
    bits = 0;
    const Ref<IBOTooline> tooline = leping->GetTooline();
    if (!tooline)
        return {};
    const Ref<IToolepingud> lepingud = tooline->GetToolepingud();
    Ref<IBOTooleping> parim;
    TLepinguErinevused parimad = 0;
    int vahim = INT_MAX;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IBOTooleping> v = lepingud->GetLeping(i);
        if (!v->LepingKehtib(leping->GetAlates(), leping->GetKuni()))
            continue;
        TLepinguErinevused b = 0;
        if (!v->IsDifferent(leping, b))
            return v;
        if (b & TeineLeping)
            continue;
        // A different number is accepted only when the existing contract has none and can take the
        // row's; two different numbers mean two contracts.
        if ((b & leLepinguNr) && !v->GetLepinguNr().isEmpty())
            continue;
        // Each set bit is one difference: a version with only another end (1) beats one that also
        // lacks the number (2). The strict comparison keeps the first of equals.
        const int arv = std::popcount(b);
        if (arv < vahim) {
            parim = v;
            parimad = b;
            vahim = arv;
        }
    }
    bits = parimad;
    return parim;
}

// --- a row

bool TImpordiToolepingud::Kontrolli(IBOBase* bo, IBOErrorList* errors)
{
    // The errors go to a list of their own first, so that duplicates can be left out: whether a
    // row repeats, continues or corrects a contract is decided later in tootleRida. The result
    // also counts errors the caller's list already held.
    const Ref<TBOErrorList> koik = makeRef<TBOErrorList>();
    bo->IsValid(koik.get());
    for (int i = 0; i < koik->GetCount(); ++i)
        if (const Ref<IBOErrorInfo> viga = koik->GetItem(i); viga->GetErrorKind() != bekDuplicate)
            errors->Add(viga.get());
    return errors->GetCount() == 0;
}

Ref<IBOTooleping> TImpordiToolepingud::uusLeping(const QStringList& v, IBOTooline* tooline)
{
    IBOSysOptions& seaded = sysOptions();
    const Ref<IBOTooleping> n = opfService().CreateNew<IBOTooleping>();
    n->SetAllyksus(StrToAllyksus(Tekst(v, 0)));
    n->SetAmet(StrToAmet(Tekst(v, 1)));
    n->SetKoormus(Summa(v, 2));
    n->SetAlates(Kuupaev(v, 3));
    n->SetKuni(Kuupaev(v, 4));
    n->SetTooline(tooline);
    // Field 6, the opening overtime balance, is not imported.
    const int periood = std::clamp(Taisarv(v, 7, seaded.GetDefaultYleHPer()), 1, 12);
    n->SetYleHPeriood(periood);
    // The first month of the overtime period depends on the contract's start, so without a start
    // date the setting is used as it is.
    n->SetYleHPerAlgKuu(isEmptyDate(n->GetAlates())
                            ? seaded.GetDefaultYHPAlgKuu()
                            : ValiYHPAlgkuu(quint16(periood), seaded.GetDefaultYHPAlgKuu(), n->GetAlates()));
    n->SetOsakond(StrToOsakond(Tekst(v, 8)));
    n->SetNormpaevaH(Taisarv(v, 9, 480));
    // The number is limited before the cast, so 9 becomes 5 and no value outside 0 to 5 gets into
    // the enum.
    n->SetNormHLiik(static_cast<TNormtundideLiik>(std::clamp(Taisarv(v, 10, seaded.GetDefaultNormHLiik()), 0, 5)));
    // Only an empty text takes the default; a name that is not found leaves the contract without a
    // method.
    n->SetTooHMeetod(Tekst(v, 11).isEmpty() ? seaded.GetDefaultTooHLiik() : StrToTooHLiik(Tekst(v, 11)));
    n->SetLepinguNr(Tekst(v, 12));
    return n;
}

void TImpordiToolepingud::tootleRida(const TRida& r, IBOTooline* tooline)
{
    // The person as the file names them, with the name when the code found them.
    QString kes = Tekst(r.tekstid, sysOptions().GetIsikukoodiksOnExtID() ? 13 : 5);
    if (tooline)
        kes += QStringLiteral(" ") + tooline->GetTaisNimi();
    AlustaRida(r.rida, kes, r.tekstid);
    const Ref<IBOTooleping> n = uusLeping(r.tekstid, tooline);

    // The steps after this block use the employee without a null test, so a row with no employee
    // must get an error here.
    const QStringList vead = KontrolliRida(n.get());
    if (!vead.isEmpty()) {
        // The invalid rows by their main values: an equal version is found among a handful.
        const QString votmed = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                   .arg(idOf(tooline))
                                   .arg(n->GetAlates())
                                   .arg(n->GetKuni())
                                   .arg(n->GetLepinguNr())
                                   .arg(n->GetKoormus().raw)
                                   .arg(idOf(n->GetAllyksys()))
                                   .arg(idOf(n->GetAmet()));
        std::vector<int>& sama = m_vigasedVotmega[votmed];
        // Rows with the same key may still differ in a field outside it, such as osakond, so each
        // is compared in full.
        for (int i : sama) {
            TLepinguErinevused bits = 0;
            if (!Vigased().itemAs<IBOTooleping>(i)->IsDifferent(n.get(), bits))
                return;
        }
        // The position is noted before the row is added, while the count still equals the index it
        // will get.
        sama.push_back(Vigased().GetCount());
        LisaVigaste(n.get(), vead);
        return;
    }

    // The version the row continues or changes.
    Ref<IBOTooleping> e;
    const QString nr = n->GetLepinguNr();
    // A numbered row looks for its number among the employee's contracts first and then among this
    // run's valid rows. A row without a number skips both and can only match by similarity further
    // down.
    if (!nr.isEmpty()) {
        const Ref<IToolepingud> lepingud = tooline->GetToolepingud();
        for (int i = 0; i < lepingud->GetCount() && !e; ++i) {
            const Ref<IBOTooleping> l = lepingud->GetLeping(i);
            if (l->GetLepinguNr() != nr)
                continue;
            const Ref<IBOTooleping> viimane = viimaneVersioon(l.get());
            // Copied from every contract passed with this number, also one the row does not
            // continue, so that a separate contract keeps it too.
            n->SetParool(viimane->GetParool());
            // The row must start on the day after the version ends, or not before the start of an
            // open-ended one. A version that ends on day 100 takes a row from day 101; one open
            // since day 50 takes a row from day 50 or later.
            if (viimane->GetKuni() == n->GetAlates() - 1
                || (isEmptyDate(viimane->GetKuni()) && n->GetAlates() >= viimane->GetAlates()))
                e = viimane;
        }
        if (!e) {
            const auto it = m_kehtivadToolisel.find(tooline->GetID());
            // Read from the newest back, so the row follows the latest version this run has added.
            if (it != m_kehtivadToolisel.end())
                for (auto k = it->second.rbegin(); k != it->second.rend() && !e; ++k) {
                    const Ref<IBOTooleping> l = Kehtivad().itemAs<IBOTooleping>(*k);
                    if (l->GetLepinguNr() == nr && l->GetAlates() < n->GetAlates())
                        e = l;
                }
        }
    }

    // A change of the overtime period or of the method only on a boundary of the period.
    if (e) {
        TLepinguErinevused bits = 0;
        if (e->IsDifferent(n.get(), bits) && (bits & (leYleHPeriood | leTooHMeetod))) {
            const TBOID vanaMeetod = idOf(e->GetTooHMeetod());
            const TBOID uusMeetod = idOf(n->GetTooHMeetod());
            const bool vaba = (bits & leTooHMeetod) && !(bits & leYleHPeriood) && n->GetAlates() >= MeetodiVahetusVaba
                           && ((vanaMeetod == 1 && uusMeetod == 4) || (vanaMeetod == 2 && uusMeetod == 5));
            if (!vaba) {
                // An open-ended version would end on the day before the row starts, and that day
                // must close an overtime period. If the period ends on 31 March, a row from 1
                // April passes and one from 15 April is dropped.
                if (isEmptyDate(e->GetKuni())) {
                    const TDateTime paev = n->GetAlates() - 1;
                    if (e->GetYHPSummad(paev)->GetLopKuup() != paev)
                        return;
                } else if (e->GetYHPSummad(e->GetKuni())->GetLopKuup() != e->GetKuni()) {
                    // A version that already ended inside a period is not continued, but the row
                    // is not lost: it goes on as one without a predecessor.
                    e.reset();
                }
            }
        }
    }

    if (e) {
        // The version found may not be the end of its chain, so the end is looked up again. An
        // empty value there leaves what was copied before.
        const Ref<IBOTooleping> viimane = viimaneVersioon(e.get());
        if (!viimane->GetParool().isEmpty())
            n->SetParool(viimane->GetParool());
        // Here an open-ended version needs a strictly later start: if it is open since day 50, a
        // row from day 51 becomes a new version and one from day 50 corrects it.
        if (e->GetKuni() == n->GetAlates() - 1 || (isEmptyDate(e->GetKuni()) && n->GetAlates() > e->GetAlates())) {
            // A new version: not over schedule items of locked months.
            if (n->GetAlates() < m_avatudKuuAlgus && e->GetID() != 0
                && e->GetGraafikOlemas(n->GetAlates(), m_avatudKuuAlgus - 1))
                return;
            // With a predecessor set, the search for a similar contract is skipped and the row
            // goes straight to the valid ones.
            n->SetEelmineVersioon(e.get());
        } else {
            // A correction of the version itself.
            TLepinguErinevused bits = 0;
            if (!e->IsDifferent(n.get(), bits))
                return;
            // Only a row with the same first day corrects the version. The end has its own rule in
            // seaLopp and may change even when the start lies in a locked month; the other fields
            // may not.
            if (n->GetAlates() == e->GetAlates()) {
                if (bits & leKuni)
                    seaLopp(e.get(), n.get());
                if (n->GetAlates() >= m_avatudKuuAlgus) {
                    // The row has no tariff or part-time coefficient: the stored ones stay.
                    e->SetKoormus(n->GetKoormus());
                    e->SetNormHLiik(n->GetNormHLiik());
                    e->SetNormpaevaH(n->GetNormpaevaH());
                    e->SetParool(n->GetParool());
                    e->SetAllyksus(n->GetAllyksys().get());
                    e->SetOsakond(n->GetOsakond().get());
                    e->SetAmet(n->GetAmet().get());
                    // Only the first version of a chain takes these three; a later one keeps its
                    // overtime period and method.
                    if (!e->GetEelmineVersioon()) {
                        e->SetYleHPerAlgKuu(n->GetYleHPerAlgKuu());
                        e->SetYleHPeriood(n->GetYleHPeriood());
                        e->SetTooHMeetod(n->GetTooHMeetod().get());
                    }
                }
            }
            // If seaLopp kept the old end and the month is locked, nothing has changed and there
            // is nothing to save.
            if (e->GetState() == boChanged)
                lisaKehtivaks(e.get());
            return;
        }
    }

    if (!n->GetEelmineVersioon()) {
        TLepinguErinevused bits = 0;
        // A row without a predecessor may still describe a contract the employee has, with another
        // end or without its number. That contract is then updated and the new object is not used.
        if (const Ref<IBOTooleping> s = SarnaneLepingOlemas(n.get(), bits)) {
            if (bits & leKuni)
                seaLopp(s.get(), n.get());
            if ((bits & leLepinguNr) && s->GetLepinguNr().isEmpty())
                s->SetLepinguNr(n->GetLepinguNr());
            if (s->GetState() == boChanged)
                lisaKehtivaks(s.get());
            return;
        }
    }
    lisaKehtivaks(n.get());
}

void TImpordiToolepingud::seaLopp(IBOTooleping* v, IBOTooleping* n)
{
    const TDateTime uus = n->GetKuni();
    const TDateTime vana = v->GetKuni();
    // A later end or no end at all cuts nothing off, so it is set without looking at the schedule.
    if (isEmptyDate(uus) || (!isEmptyDate(vana) && uus > vana)) {
        v->SetKuni(uus);
        return;
    }
    // An earlier end, or an end to an open-ended version: not over schedule items.
    if (v->GetID() == 0 || !v->GetGraafikOlemas(uus + 1, vana))
        v->SetKuni(uus);
}

bool TImpordiToolepingud::kehtivateHulgas(IBOTooleping* leping)
{
    // Only the rows of the same employee are compared, which keeps the search short in a large
    // file.
    const auto it = m_kehtivadToolisel.find(idOf(leping->GetTooline()));
    if (it == m_kehtivadToolisel.end())
        return false;
    for (int i : it->second) {
        TLepinguErinevused bits = 0;
        if (!Kehtivad().itemAs<IBOTooleping>(i)->IsDifferent(leping, bits))
            return true;
    }
    return false;
}

void TImpordiToolepingud::lisaKehtivaks(IBOTooleping* leping)
{
    // Remembered before the test for repeats, so that a correction can be undone even when the
    // version is not listed again.
    if (leping->GetID() != 0)
        jataMeelde(leping);
    if (kehtivateHulgas(leping))
        return;
    // The position must be noted before the list grows, as with the invalid rows.
    m_kehtivadToolisel[idOf(leping->GetTooline())].push_back(Kehtivad().GetCount());
    LisaKehtivate(leping);
}

// --- corrected stored versions

void TImpordiToolepingud::jataMeelde(IBOTooleping* leping)
{
    // The object itself is compared, so a version corrected by several rows has one entry.
    for (const TMuudatus& m : m_muudetud)
        if (m.versioon.get() == leping)
            return;
    TMuudatus m;
    m.versioon = leping;
    m_muudetud.push_back(std::move(m));
}

void TImpordiToolepingud::taastaMuudetud()
{
    // Refresh drops the unsaved corrections; a version in any other state has none to drop.
    for (const TMuudatus& m : m_muudetud)
        if (m.versioon->GetState() == boChanged)
            m.versioon->Refresh();
}

void TImpordiToolepingud::EnneSalvestamist()
{
    // Meant to run before each save. At the first try the corrected values are copied. After a
    // failed save PealeSalvestamist has read the versions back, so they are no longer changed and
    // the next try writes the copies into them again. The copy needs every field tootleRida can
    // correct, or that correction would be lost at the second try.
    for (TMuudatus& m : m_muudetud) {
        IBOTooleping* v = m.versioon.get();
        if (v->GetState() == boChanged) {
            // Marks that the copy holds real values; without it, a version that was never changed
            // would be overwritten with blanks.
            m.meeles = true;
            m.kuni = v->GetKuni();
            m.lepinguNr = v->GetLepinguNr();
            m.parool = v->GetParool();
            m.koormus = v->GetKoormus();
            m.normHLiik = v->GetNormHLiik();
            m.normpaevaH = v->GetNormpaevaH();
            m.yleHPeriood = v->GetYleHPeriood();
            m.yleHPerAlgKuu = v->GetYleHPerAlgKuu();
            m.allyksus = v->GetAllyksys();
            m.osakond = v->GetOsakond();
            m.amet = v->GetAmet();
            m.tooHMeetod = v->GetTooHMeetod();
        } else if (m.meeles) {
            // A failed save put it back to its row: the import's corrections once more.
            v->SetKuni(m.kuni);
            v->SetLepinguNr(m.lepinguNr);
            v->SetParool(m.parool);
            v->SetKoormus(m.koormus);
            v->SetNormHLiik(m.normHLiik);
            v->SetNormpaevaH(m.normpaevaH);
            v->SetYleHPeriood(m.yleHPeriood);
            v->SetYleHPerAlgKuu(m.yleHPerAlgKuu);
            v->SetAllyksus(m.allyksus.get());
            v->SetOsakond(m.osakond.get());
            v->SetAmet(m.amet.get());
            v->SetTooHMeetod(m.tooHMeetod.get());
        }
    }
}

void TImpordiToolepingud::PealeSalvestamist(bool salvestatud)
{
    // After a failed save the entries stay, as their copies are needed for the next try; after a
    // successful one they have served their purpose.
    taastaMuudetud();
    if (salvestatud)
        m_muudetud.clear();
}
