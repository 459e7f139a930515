/*
 * Manages employees and their employment contracts, where a contract is a chain of dated versions.
 * A version stores only its predecessor; the successor is found by searching the employee's
 * version list, and walks along the chain remember the IDs they have seen so that looped data
 * cannot hold them forever. Month schedules and period sums are delegated to a helper object that
 * is created on demand and dropped on refresh. Ending a contract removes its later schedule items
 * and sets the end date in one unit of work, then marks the affected days of the unit and
 * department.
 */
#include "domain/BOTooleping.h"

#include "domain/BOCalcParams.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "opf/DateFormat.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/cYHPSummad.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <utility>

// --- type information

const BOClassInfo& TBOTooline::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTooline"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::string("Eesnimi", &TBOTooline::GetEesnimi, &TBOTooline::SetEesnimi),
            prop::string("Perenimi", &TBOTooline::GetPerenimi, &TBOTooline::SetPerenimi),
            // The stored code: the mapper and filters read and write it whatever the user may see.
            prop::string("Isikukood", &TBOTooline::GetOPFIsikukood, &TBOTooline::SetOPFIsikukood),
            prop::string("ExternID", &TBOTooline::GetExternID, &TBOTooline::SetExternID),
        }),
        boFactory<TBOTooline>()};
    return info;
}

const BOClassInfo& TBOTooleping::staticClass()
{
    // JargmineVersioon, LepingAlates and LepingKuni have no setter because they are worked out
    // from the version chain. To change them, change the versions' own dates or their
    // EelmineVersioon.
    static const BOClassInfo info{
        QStringLiteral("TBOTooleping"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::reference("Tooline", &TBOTooleping::GetTooline, &TBOTooleping::SetTooline),
            prop::reference("EelmineVersioon", &TBOTooleping::GetEelmineVersioon, &TBOTooleping::SetEelmineVersioon),
            prop::reference<TBOTooleping, IBOTooleping>("JargmineVersioon", &TBOTooleping::GetJargmineVersioon),
            prop::date<TBOTooleping>("LepingAlates", &TBOTooleping::GetLepingAlates),
            prop::date<TBOTooleping>("LepingKuni", &TBOTooleping::GetLepingKuni),
            prop::date("Alates", &TBOTooleping::GetAlates, &TBOTooleping::SetAlates),
            prop::date("Kuni", &TBOTooleping::GetKuni, &TBOTooleping::SetKuni),
            prop::reference("Allyksus", &TBOTooleping::GetAllyksys, &TBOTooleping::SetAllyksus),
            prop::reference("Osakond", &TBOTooleping::GetOsakond, &TBOTooleping::SetOsakond),
            prop::reference("Projekt", &TBOTooleping::GetProjekt, &TBOTooleping::SetProjekt),
            prop::reference("Amet", &TBOTooleping::GetAmet, &TBOTooleping::SetAmet),
            prop::reference("TooHMeetod", &TBOTooleping::GetTooHMeetod, &TBOTooleping::SetTooHMeetod),
            prop::currency("Koormus", &TBOTooleping::GetKoormus, &TBOTooleping::SetKoormus),
            prop::integer("NormpaevaH", &TBOTooleping::GetNormpaevaH, &TBOTooleping::SetNormpaevaH),
            prop::enumeration("NormHLiik", QStringLiteral("TNormtundideLiik"), NormtundideLiikNimed(),
                              &TBOTooleping::GetNormHLiik, &TBOTooleping::SetNormHLiik),
            prop::currency("Tariif", &TBOTooleping::GetTariif, &TBOTooleping::SetTariif),
            prop::currency("OsalKoef", &TBOTooleping::GetOsalKoef, &TBOTooleping::SetOsalKoef),
            prop::integer("YleHPeriood", &TBOTooleping::GetYleHPeriood, &TBOTooleping::SetYleHPeriood),
            prop::word("YleHPerAlgKuu", &TBOTooleping::GetYleHPerAlgKuu, &TBOTooleping::SetYleHPerAlgKuu),
            prop::string("Parool", &TBOTooleping::GetParool, &TBOTooleping::SetParool),
            prop::string("LepinguNr", &TBOTooleping::GetLepinguNr, &TBOTooleping::SetLepinguNr),
            prop::integer("OPFNHLiik", &TBOTooleping::GetOPFNHLiik, &TBOTooleping::SetOPFNHLiik),
        }),
        boFactory<TBOTooleping>()};
    return info;
}

namespace {

// Both set with the same ID.
bool samaID(IBOBase* a, IBOBase* b)
{
    return a && b && a->GetID() == b->GetID();
}

}  // namespace

// --- TBOTooline

void TBOTooline::DoSetEmpty()
{
    m_eesnimi.clear();
    m_perenimi.clear();
    m_isikukood.clear();
    m_externID.clear();
    m_toolepingud.reset();
}

void TBOTooline::DoRefresh()
{
    // The versions are refreshed while the list still reaches them, then the list is dropped, so
    // the next GetToolepingud reads which versions exist now.
    if (m_toolepingud) {
        for (int i = m_toolepingud->GetCount() - 1; i >= 0; --i)
            m_toolepingud->GetLeping(i)->Refresh();
        m_toolepingud.reset();
    }
}

QString TBOTooline::GetIsikukood()
{
    // A user without the right to see the code gets an empty string, and the object is not even
    // loaded for it. Code that needs the stored value has to use GetOPFIsikukood.
    if (!naebIsikukoodi())
        return {};
    BeforeGetProperty();
    return m_isikukood;
}

void TBOTooline::SetIsikukood(const QString& value)
{
    // The change is dropped silently for a user who may not see the code. Such a user's form shows
    // an empty code, and writing it back must not erase the stored one.
    if (naebIsikukoodi())
        SetStrProp(m_isikukood, value);
}

Ref<IToolepingud> TBOTooline::GetToolepingud()
{
    // Read once and then shared: later calls give the same list until a refresh or emptying drops
    // it, or LaeToolisteToolepingud puts in a new one.
    if (!m_toolepingud)
        m_toolepingud = TToolepingud::create(this).get();
    return m_toolepingud;
}

QString TBOTooline::PropAsText(const QString& propName, const QString& format)
{
    // The property table publishes the stored code, so the general path would show it to
    // everybody. This branch sends the text through the visibility check, in whatever case the
    // name is written.
    if (propName.compare(QStringLiteral("Isikukood"), Qt::CaseInsensitive) == 0)
        return GetIsikukood();
    return TBOBase::PropAsText(propName, format);
}

bool TBOTooline::GetOnVaba(TDateTime alates, TDateTime kuni)
{
    // An item is in the way if it starts inside the asked period, or if the period starts inside
    // the item. Ends are exclusive: with a shift from 8 to 16, asking for 16 to 20 or 6 to 8 finds
    // nothing, while 7 to 9 finds the shift. Items with VahLiik 10 do not count as occupying the
    // employee.
    const QString f = sqlDateLiteral(alates, true);
    const QString t = sqlDateLiteral(kuni, true);
    const QString filter = GetFilterBuilder()->SameBO(QStringLiteral("Tooline"), this) + QStringLiteral("AND")
                         + QStringLiteral("(((") + f + QStringLiteral(" <= AlgHetk)AND(") + t
                         + QStringLiteral(" > AlgHetk))OR((") + f + QStringLiteral(" >= AlgHetk)AND(") + f
                         + QStringLiteral(" < LopHetk)))") + QStringLiteral("AND(VahLiik <> 10)");
    Ref<TExQueryBOList> list =
        makeRef<TExQueryBOList>(IBOGraafikuItm::iid(), QStringLiteral("VIEW_Graafik_Calc"), QStringLiteral("UID"));
    list->Load(filter, QString(), true);
    return list->GetCount() == 0;
}

QString TBOTooline::GetTaisNimi()
{
    return GetEesnimi() + u' ' + GetPerenimi();
}

QString TBOTooline::Description()
{
    // Uses the checked getter, so a user who may not see the code gets the name followed by a
    // space.
    return GetTaisNimi() + u' ' + GetIsikukood();
}

bool TBOTooline::IsValid(IBOErrorList* errors)
{
    // Without regard to case, in the form the codes' indexes hold them: a save reads one index entry, not
    // every employee.
    return KontrolliAndmed(errors, [this](const QString& property, const QString& value) {
        return CheckForDublicate(GetFilterBuilder()->EqualNames(u'[' + property + u']', value));
    });
}

bool TBOTooline::KontrolliAndmed(IBOErrorList* errors, const std::function<bool(const QString&, const QString&)>& kordub)
{
    // The fields are read directly from here on, so the object has to be loaded first. Direct
    // reading also checks the real code when the current user may not see it; GetIsikukood would
    // give an empty text and a false "required" error.
    BeforeGetProperty();
    // A name or a code of blanks names nobody.
    if (m_eesnimi.trimmed().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Eesnimi"), bekRequired));
    if (m_perenimi.trimmed().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Perenimi"), bekRequired));
    if (m_isikukood.trimmed().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Isikukood"), bekRequired));
    // Just one of the two codes has to be unique, depending on the system option. With the option
    // off it is Isikukood and ExternID may stay empty; with it on ExternID is both required and
    // unique, while Isikukood is still required but may repeat.
    if (!sysOptions().GetIsikukoodiksOnExtID()) {
        if (kordub(QStringLiteral("Isikukood"), m_isikukood))
            errors->Add(CreateErrInf(QStringLiteral("Isikukood"), bekDuplicate));
    } else if (!m_externID.isEmpty()) {
        if (kordub(QStringLiteral("ExternID"), m_externID))
            errors->Add(CreateErrInf(QStringLiteral("ExternID"), bekDuplicate));
    } else {
        errors->Add(CreateErrInf(QStringLiteral("ExternID"), bekRequired));
    }
    return errors->GetCount() == 0;
}

// --- TBOTooleping: fields

void TBOTooleping::DoSetEmpty()
{
    m_tooline.reset();
    m_amet.reset();
    m_koormus = Currency();
    m_tariif = Currency();
    m_osalKoef = Currency();
    m_alates = EmptyDate;
    m_kuni = EmptyDate;
    m_allyksus.reset();
    m_osakond.reset();
    m_projekt.reset();
    m_tooHMeetod.reset();
    // A period of 0 stands for "not filled in", and IsValid asks for it.
    m_yleHPeriood = 0;
    m_yleHPerAlgKuu = 1;
    // -1 marks the norm as not entered, because 0 is a valid norm for some kinds, such as
    // nhlFixKuu.
    m_normpaevaH = -1;
    m_normHLiik = nhlGraafik;
    m_parool.clear();
    m_lepinguNr.clear();
    m_tunnused.reset();
    m_eelmineVersioon.reset();
    m_kuuLisatasud.clear();
    m_lisatasudVaru.reset();
    unustaGraafikud();
}

TBOTooleping::~TBOTooleping() = default;

void TBOTooleping::DoRefresh()
{
    // Months kept so far may rest on old values, so they all go, and the next question builds them
    // again. The predecessor is refreshed through the held reference before that reference is
    // dropped.
    m_kuuLisatasud.clear();
    m_lisatasudVaru.reset();
    unustaGraafikud();
    if (m_eelmineVersioon) {
        m_eelmineVersioon->Refresh();
        m_eelmineVersioon.reset();
    }
}

Ref<IBOAllyksus> TBOTooleping::GetAllyksys()
{
    BeforeGetProperty();
    return m_allyksus;
}

Ref<IBOTooline> TBOTooleping::GetTooline()
{
    BeforeGetProperty();
    return m_tooline;
}

void TBOTooleping::SetTooline(IBOTooline* value)
{
    const TBOState state = GetState();
    // Compared by ID, so another object for the same employee may be set at any time. Setting no
    // employee counts as a change, even if there was none before. A real change is accepted only
    // while the version is new or being loaded.
    const bool muutub = !m_tooline || !value || m_tooline->GetID() != value->GetID();
    if (state != boNew && state != boLoading && muutub)
        throw EBOError::CreateBOErr(this, QStringLiteral("Töölepingu töölist ei saa tagantjärgi muuta!"));
    m_tooline = value;
}

Ref<ITunnusteList> TBOTooleping::GetTunnused()
{
    // Loaded first, so that a change of the list marks a loaded object changed.
    BeforeGetProperty();
    if (!m_tunnused)
        m_tunnused = TTLTunnusteList::create(this).get();
    return m_tunnused;
}

QString TBOTooleping::Description()
{
    QString text;
    // A part that is not set is left out together with its comma; the workload and the start date
    // are always written, the end date only when there is one.
    if (const Ref<IBOTooline> tooline = GetTooline())
        text += tooline->GetTaisNimi() + QStringLiteral(", ");
    if (const Ref<IBOAllyksus> allyksus = GetAllyksys())
        text += allyksus->GetName() + QStringLiteral(", ");
    if (const Ref<IBOAmet> amet = GetAmet())
        text += amet->GetName() + QStringLiteral(", ");
    text += QStringLiteral("Koormus: ")
          + GetKoormus().twoDecimalText();
    text += QStringLiteral(" (leping kehtib alates ") + formatDateTime(QStringLiteral("dd.mm.yyyy"), GetAlates());
    if (!isEmptyDate(GetKuni()))
        text += QStringLiteral(" kuni ") + formatDateTime(QStringLiteral("dd.mm.yyyy"), GetKuni());
    return text + u')';
}

QString TBOTooleping::PropAsText(const QString& propName, const QString& format)
{
    // These three are stored as plain numbers, so their text comes from the function that formats
    // table columns. Other properties take the general path.
    if (propName.compare(QStringLiteral("NormpaevaH"), Qt::CaseInsensitive) == 0)
        return GetTLColValue(this, ctkNormPH, tooajaFormaat());
    if (propName.compare(QStringLiteral("YleHPerAlgKuu"), Qt::CaseInsensitive) == 0)
        return GetTLColValue(this, ctkYleHPerAlgKuu, tooajaFormaat());
    if (propName.compare(QStringLiteral("NormHLiik"), Qt::CaseInsensitive) == 0)
        return GetTLColValue(this, ctkNormHLiik, tooajaFormaat());
    return TBOBase::PropAsText(propName, format);
}

void TBOTooleping::Clone(IBOBase* source)
{
    auto* other = supports<TBOTooleping>(source);
    if (!other) {
        TBOBase::Clone(source);
        return;
    }
    // Both sides are loaded before the fields are copied directly. If this object were loaded only
    // afterwards, its stored values would overwrite the copies.
    other->BeforeGetProperty();
    BeforeGetProperty();
    m_koormus = other->m_koormus;
    m_tariif = other->m_tariif;
    m_osalKoef = other->m_osalKoef;
    m_alates = other->m_alates;
    m_kuni = other->m_kuni;
    m_normHLiik = other->m_normHLiik;
    m_normpaevaH = other->m_normpaevaH;
    m_yleHPeriood = other->m_yleHPeriood;
    m_yleHPerAlgKuu = other->m_yleHPerAlgKuu;
    m_lepinguNr = other->m_lepinguNr;
    m_parool = other->m_parool;
    m_allyksus = other->m_allyksus;
    m_osakond = other->m_osakond;
    m_amet = other->m_amet;
    m_tooline = other->m_tooline;
    m_projekt = other->m_projekt;
    // The predecessor is not copied, so a caller who clones a version to continue the contract has
    // to set EelmineVersioon itself. The kept month schedules and monthly pay additions stay with
    // the source as well.
    m_tooHMeetod = other->m_tooHMeetod;
    const Ref<ITunnusteList> tunnused = other->GetTunnused();
    // The list is replaced only when the source has entries; an empty source list leaves this
    // object's own list as it was.
    if (tunnused->GetCount() > 0) {
        m_tunnused = TTLTunnusteList::create(this).get();
        for (int i = 0; i < tunnused->GetCount(); ++i)
            m_tunnused->LisaTunnus(tunnused->GetTunnus(i));
    }
}

// --- TBOTooleping: month schedules and period sums

IToolepinguGraafikud& TBOTooleping::graafikud()
{
    // Created on first need, so a version whose schedules nobody asks for carries no helper.
    // Methods that only drop or update kept data test m_graafikud themselves instead of calling
    // this.
    if (!m_graafikud)
        m_graafikud = LooToolepinguGraafikud(this);
    return *m_graafikud;
}

void TBOTooleping::unustaGraafikud()
{
    // The member is emptied before Tyhjenda runs, so a call coming back into this version
    // meanwhile does not meet the helper being cleared. The local reference keeps the helper alive
    // until the clearing is done.
    if (const Ref<IToolepinguGraafikud> g = std::exchange(m_graafikud, {}))
        g->Tyhjenda();
}

const std::vector<Ref<IKuuGraafikTooleping>>& TBOTooleping::HoitudGraafikud() const
{
    // A reference is returned, so the empty answer needs a vector that outlives the call. Asking
    // does not create the helper.
    static const std::vector<Ref<IKuuGraafikTooleping>> none;
    return m_graafikud ? m_graafikud->TehtudKuud() : none;
}

Ref<IObjektiKuuGraafik> TBOTooleping::GetKuuGraafik(quint16 aasta, quint16 kuu)
{
    return graafikud().GetObjektiGraafik(aasta, kuu);
}

Ref<IKuuGraafikTooleping> TBOTooleping::GetGraafik(quint16 aasta, quint16 kuu)
{
    return graafikud().GetGraafik(aasta, kuu);
}

void TBOTooleping::GraafikMuutus(quint16 aasta, quint16 kuu, quint16 paev)
{
    TScheduleOwnerMarks::GraafikMuutus(aasta, kuu, paev);
    // Without a helper there is no kept month to correct; a month built later reads the changed
    // data anyway.
    if (m_graafikud)
        m_graafikud->GraafikMuutus(aasta, kuu, paev);
}

qint32 TBOTooleping::GetPaeviHaige(quint16 aasta, quint16 kuu)
{
    return graafikud().GetPaeviHaige(aasta, kuu);
}

qint32 TBOTooleping::GetPaeviPuhkusel(quint16 aasta, quint16 kuu)
{
    return graafikud().GetPaeviPuhkusel(aasta, kuu);
}

qint32 TBOTooleping::GetPaeviTool(quint16 aasta, quint16 kuu)
{
    return graafikud().GetPaeviTool(aasta, kuu);
}

qint32 TBOTooleping::GetPaeviVahetuses(quint16 aasta, quint16 kuu, IBOVahetus* vahetus)
{
    return GetKuuGraafik(aasta, kuu)->GetKuuGrItemeid(vahetus, nullptr);
}

qint32 TBOTooleping::GetPaevaTootunnid(quint8 paevaLiik, IBOBase* filter, TDateTime kuupaev)
{
    int aasta = 0, kuu = 0, paev = 0;
    decodeDate(kuupaev, aasta, kuu, paev);
    // Kinds 0 and 2 pass true to the month schedule, all other kinds false.
    return GetKuuGraafik(quint16(aasta), quint16(kuu))
        ->GetPaevaTootunnid(quint16(paev), paevaLiik == 0 || paevaLiik == 2, filter);
}

Ref<IYHPSummad> TBOTooleping::GetYHPSummad(TDateTime kuupaev)
{
    return graafikud().GetYHPSummad(kuupaev);
}

void TBOTooleping::ResetYHPSummad(TDateTime kuupaev)
{
    // Nothing kept means nothing to reset, so no helper is created for it.
    if (m_graafikud)
        m_graafikud->ResetYHPSummad(kuupaev);
}

void TBOTooleping::KustutaKuuGraafik(quint16 aasta, quint16 kuu)
{
    graafikud().KustutaKuuGraafik(aasta, kuu);
}

// --- ending a contract

namespace {

// The version's items after the day. Only numbers and formatted dates go into the text.
QString itemidPeale(IBOTooleping* leping, TDateTime kuupaev)
{
    // The shared end of the count and the delete, so that both work on the same rows. The day
    // itself is not included: with 15 March, items from 16 March on are meant.
    return QStringLiteral("FROM TAB_Graafik WHERE(Tooleping=%1)AND(Kuupaev > %2)")
        .arg(leping->GetID())
        .arg(sqlDateLiteral(kuupaev));
}

Ref<IBOExecuteSQL> kask(const QString& sql)
{
    // The executed query is returned so that a caller can read its result columns; a delete
    // ignores it.
    Ref<IBOExecuteSQL> q = opfService().CreateNew<IBOExecuteSQL>();
    q->SetCommand(sql);
    q->Execute();
    return q;
}

}  // namespace

int GraafikuItemeidPeale(IBOTooleping* leping, TDateTime kuupaev)
{
    // The time of day is cut off, so the count agrees with LopetaTooleping, which rounds down in
    // the same way.
    return kask(QStringLiteral("SELECT COUNT(UID) ") + itemidPeale(leping, std::floor(kuupaev)))->GetValue().toInt();
}

QString LepinguLopuViga(IBOTooleping* leping, TDateTime kuupaev)
{
    // Ending on the start day is allowed and leaves a version of one day. An empty text means no
    // objection, so a form can ask this before it calls LopetaTooleping, which repeats the check.
    if (std::floor(kuupaev) < leping->GetAlates())
        return QStringLiteral("Töölepingu lõppkuupäev ei saa olla varasem kui alguskuupäev!");
    return {};
}

void LopetaTooleping(IBOTooleping* leping, TDateTime kuupaev)
{
    // From here on only the whole day is used: for the check, for the rows to delete and for the
    // stored end.
    kuupaev = std::floor(kuupaev);
    if (const QString viga = LepinguLopuViga(leping, kuupaev); !viga.isEmpty())
        throw EBOValidateError(viga);
    // Stays empty when no later items exist; the test after the save relies on that to skip the
    // marking.
    TDateTime esimene = EmptyDate, viimane = EmptyDate;
    try {
        // The deleted items, the check of the locked months and the new end: all or nothing.
        const std::unique_ptr<IOPFWork> work = opfService().BeginWork();
        const Ref<IBOExecuteSQL> q = kask(QStringLiteral("SELECT COUNT(UID), MIN(Kuupaev), MAX(Kuupaev) ")
                                          + itemidPeale(leping, kuupaev));
        if (q->GetValue().toInt() > 0) {
            // Columns 1 and 2 are the first and last day to be deleted. They are read only when
            // the count is above 0, since MIN and MAX over no rows are null.
            esimene = fromQDate(q->GetValues(1).toDate());
            viimane = fromQDate(q->GetValues(2).toDate());
            const TDateTime avatud = sysOptions().GetKuuCalcParameetrid(kuupaev)->GetAvatudKuu();
            // Deleting is refused when the earliest item lies before the open month. With an end
            // on 15 March and items from 16 March, an open month starting 1 April throws, one
            // starting 1 March lets the delete go on. An empty date means no month is locked.
            if (!isEmptyDate(avatud) && esimene < avatud)
                throw EBOValidateError(KuudLukusTeade(avatud));
            kask(QStringLiteral("DELETE ") + itemidPeale(leping, kuupaev));
        }
        leping->SetKuni(kuupaev);
        leping->Save();
        work->commit();
    } catch (...) {
        // The version shows its stored end again.
        leping->Refresh();
        throw;
    }
    // The owners are fetched and held before the refresh, so they stay available for the marking
    // whatever the version lets go of.
    const std::vector<Ref<IBOBase>> omanikud{Ref<IBOBase>(leping->GetAllyksys()), Ref<IBOBase>(leping->GetOsakond())};
    leping->Refresh();
    if (isEmptyDate(esimene))
        return;
    // Marks each day from the first to the last deleted item, including days between them that had
    // none. This happens after the commit, so a failed ending marks nothing.
    for (TDateTime paev = esimene; paev <= viimane; paev += 1)
        for (const Ref<IBOBase>& omanik : omanikud)
            if (auto* owner = supports<IScheduleOwner>(omanik.get()))
                owner->GraafikMuutus(paev);
}

bool TBOTooleping::GetGraafikOlemas(TDateTime alates, TDateTime kuni)
{
    // Only numbers and formatted dates go into the text.
    QString sql = QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS(SELECT 1 FROM TAB_Graafik WHERE(Tooleping = ")
                + QString::number(GetID()) + u')';
    if (!isEmptyDate(alates))
        sql += QStringLiteral("AND(Kuupaev >= ") + sqlDateLiteral(alates) + u')';
    if (!isEmptyDate(kuni))
        sql += QStringLiteral("AND(Kuupaev <= ") + sqlDateLiteral(kuni) + u')';
    sql += u')';
    Ref<IBOExecuteSQL> q = opfService().CreateNew<IBOExecuteSQL>();
    q->SetCommand(sql);
    q->Execute();
    // No row shows as a null value, which means no schedule item in the period.
    return !q->GetValue().isNull();
}

void TBOTooleping::SetKuuNormtunnid(quint16 aasta, quint16 kuu, qint32 minutid)
{
    // Other kinds of norm do not take a figure per month, so the call is refused before anything
    // is written.
    if (GetNormHLiik() != nhlFixKuu)
        throw EBOError(QStringLiteral("Normtunde saab määrata vaid fix kuuga lepingule!"));
    SalvestaKuuNormtunnid(this, aasta, kuu, minutid);
    // Schedules kept so far were built with the old norm; the refresh drops them.
    Refresh();
}

// --- TBOTooleping: validation

bool TBOTooleping::IsValid(IBOErrorList* errors)
{
    BeforeGetProperty();
    if (idOf(m_tooline) == 0)
        errors->Add(CreateErrInf(QStringLiteral("Tooline"), bekRequired));
    if (idOf(m_tooHMeetod) == 0)
        errors->Add(CreateErrInf(QStringLiteral("TooHMeetod"), bekRequired));
    // The workload has to be above 0 and at most 1.
    if (m_koormus <= Currency())
        errors->Add(CreateErrInf(QStringLiteral("Koormus"), bekRequired));
    if (m_koormus > Currency::fromInt(1))
        errors->Add(CreateErrInf(QStringLiteral("Koormus ei saa olla suurem kui \"1\""), bekMessage));
    if (m_tariif < Currency())
        errors->Add(CreateErrInf(QStringLiteral("Tariif ei saa olla negatiivne!"), bekMessage));

    // The unit of this value depends on the kind of norm. For nhlFixKuu it is the length of a
    // month and must stay below 12000 minutes, which is 200 hours. For nhlTooH and nhlPlanTH any
    // value from 0 up passes. For the other kinds it is the length of a day, 60 to 480 minutes.
    if (m_normpaevaH < 0)
        errors->Add(CreateErrInf(QStringLiteral("NormpaevaH"), bekRequired));
    else if (m_normHLiik == nhlFixKuu) {
        if (m_normpaevaH >= 12000)
            errors->Add(CreateErrInf(QStringLiteral("Normkuu pikkus peab olema vahemikus 0 kuni 200 tundi!"), bekMessage));
    } else if (m_normHLiik != nhlTooH && m_normHLiik != nhlPlanTH && (m_normpaevaH < 60 || m_normpaevaH > 480)) {
        errors->Add(CreateErrInf(QStringLiteral("Normpäeva pikkus peab olema vahemikus 1 kuni 8 tundi!"), bekMessage));
    }

    if (m_yleHPeriood == 0)
        errors->Add(CreateErrInf(QStringLiteral("YleHPeriood"), bekRequired));
    if (m_yleHPeriood < 1 || m_yleHPeriood > 12)
        errors->Add(CreateErrInf(QStringLiteral("Ületundide periood peab olema vahemikus 1 kuni 12"), bekMessage));
    if (m_yleHPerAlgKuu == 0 || m_yleHPerAlgKuu > 12) {
        errors->Add(CreateErrInf(QStringLiteral("Ületundide algkuu peab olema vahemikus 1 kuni 12"), bekMessage));
    } else if (!isEmptyDate(m_alates)) {
        int aasta = 0, kuu = 0, paev = 0;
        decodeDate(m_alates, aasta, kuu, paev);
        const int p = m_yleHPeriood;
        // The period's start month must lie fewer than p months from the month the version starts
        // in. A version from May with a period of 4 allows February to August, as 5 - 4 + 1 = 2
        // and 5 + 4 - 1 = 8. The range does not run over the turn of the year: from November with
        // a period of 4 it is August to December. A period of 1 leaves only the start month
        // itself.
        if (std::abs(int(m_yleHPerAlgKuu) - kuu) >= p) {
            if (p == 1)
                errors->Add(CreateErrInf(QStringLiteral("Ületundide perioodi algkuu peab olema ") + LongMonthName(kuu),
                                         bekMessage));
            else
                errors->Add(CreateErrInf(QStringLiteral("Ületundide perioodi algkuu peab jääma vahemikku ")
                                             + LongMonthName(std::max(1, kuu - p + 1)) + QStringLiteral(" .. ")
                                             + LongMonthName(std::min(12, kuu + p - 1)),
                                         bekMessage));
        }
    }

    if (isEmptyDate(m_alates))
        errors->Add(CreateErrInf(QStringLiteral("Alates"), bekRequired));
    else if (!isEmptyDate(m_kuni) && m_alates > m_kuni)
        errors->Add(CreateErrInf(QStringLiteral("Lõppkuupäev peab olema hilisem kui alguskuupäev!"), bekMessage));

    if (idOf(m_allyksus) == 0) {
        errors->Add(CreateErrInf(QStringLiteral("Allyksus"), bekRequired));
    } else {
        const TDateTime ayAlates = m_allyksus->GetAlates();
        const TDateTime ayKuni = m_allyksus->GetKuni();
        // The version has to lie wholly within the time the unit is in use; an empty date of the
        // unit sets no limit on that side. If the unit ends on 31 December, a version without an
        // end is refused, while one ending on 30 November passes.
        const bool algusSees = isEmptyDate(ayAlates) || ayAlates <= m_alates;
        const bool loppSees = isEmptyDate(ayKuni)
                           || (ayKuni >= m_alates && !isEmptyDate(m_kuni) && ayKuni >= m_kuni);
        if (!algusSees || !loppSees)
            errors->Add(CreateErrInf(QStringLiteral("Töölepingu kehtivus on väljaspool allüksuse kasutuseloleku aega!"),
                                     bekMessage));
    }
    if (idOf(m_amet) == 0)
        errors->Add(CreateErrInf(QStringLiteral("Amet"), bekRequired));

    // Duplicates are looked for only when everything else is in order, which also guarantees that
    // m_tooline is set here.
    if (errors->GetCount() == 0) {
        const Ref<IToolepingud> lepingud = m_tooline->GetToolepingud();
        for (int i = 0; i < lepingud->GetCount(); ++i) {
            const Ref<IBOTooleping> v = lepingud->GetLeping(i);
            TLepinguErinevused bits = 0;
            v->IsDifferent(this, bits);
            // A difference in the password alone does not make a separate version, so that bit is
            // masked out. The ID test leaves out the version itself, for which IsDifferent reports
            // no differences.
            if (v->GetID() != GetID() && (bits & ~TLepinguErinevused(leParool)) == 0)
                errors->Add(CreateErrInf(QStringLiteral("ID"), bekDuplicate));
        }
    }
    return errors->GetCount() == 0;
}

bool TBOTooleping::IsDifferent(IBOTooleping* other, TLepinguErinevused& bits)
{
    // bits is always set anew. With no other version the result is true although bits stays 0, so
    // test the result and not only the bits. Two objects with the same stored ID count as equal
    // without a comparison, even if one of them has unsaved edits.
    bits = 0;
    if (!other)
        return true;
    if (GetID() != 0 && other->GetID() == GetID())
        return false;
    // Both missing, or different: the unit, job title and employee have to be there to be the same.
    auto required = [&](IBOBase* a, IBOBase* b, TLepinguErinevus bit) {
        if (!samaID(a, b))
            bits |= bit;
    };
    auto differs = [&](bool different, TLepinguErinevus bit) {
        if (different)
            bits |= bit;
    };
    required(GetTooline().get(), other->GetTooline().get(), leTooline);
    required(GetAllyksys().get(), other->GetAllyksys().get(), leAllyksus);
    required(GetAmet().get(), other->GetAmet().get(), leAmet);
    // Both missing counts as the same.
    differs(OnErinevadVaartused(GetOsakond().get(), other->GetOsakond().get()), leOsakond);
    differs(GetAlates() != other->GetAlates(), leAlates);
    differs(GetKuni() != other->GetKuni(), leKuni);
    differs(GetKoormus() != other->GetKoormus(), leKoormus);
    differs(GetTariif() != other->GetTariif(), leTariif);
    differs(GetOsalKoef() != other->GetOsalKoef(), leOsalKoef);
    differs(GetYleHPeriood() != other->GetYleHPeriood(), leYleHPeriood);
    differs(GetYleHPerAlgKuu() != other->GetYleHPerAlgKuu(), leYleHPerAlgKuu);
    differs(GetNormpaevaH() != other->GetNormpaevaH(), leNormpaevaH);
    differs(GetNormHLiik() != other->GetNormHLiik(), leNormHLiik);
    differs(GetParool() != other->GetParool(), leParool);
    differs(GetLepinguNr() != other->GetLepinguNr(), leLepinguNr);
    differs(OnErinevadVaartused(GetProjekt().get(), other->GetProjekt().get()), leProjekt);
    differs(OnErinevadVaartused(GetTooHMeetod().get(), other->GetTooHMeetod().get()), leTooHMeetod);
    return bits != 0;
}

// --- TBOTooleping: the version chain

Ref<IBOTooleping> TBOTooleping::GetJargmineVersioon()
{
    // The link is stored only backwards, so the successor is the version in the employee's list
    // that names this one as its predecessor. A version not saved yet has no ID to be named by and
    // so has no successor. Each call searches the list again.
    const Ref<IBOTooline> tooline = GetTooline();
    if (!tooline || GetID() == 0)
        return {};
    const Ref<IToolepingud> lepingud = tooline->GetToolepingud();
    for (int i = lepingud->GetCount() - 1; i >= 0; --i) {
        const Ref<IBOTooleping> v = lepingud->GetLeping(i);
        const Ref<IBOTooleping> eelmine = v->GetEelmineVersioon();
        if (eelmine && eelmine->GetID() == GetID())
            return v;
    }
    return {};
}

Ref<ILepinguKuuLisatasud> TBOTooleping::GetKuuLisatasud(quint16 aasta, quint16 kuu)
{
    if (Ref<ILepinguKuuLisatasud> k = HoitudKuuLisatasud(aasta, kuu))
        return k;
    // Outside the set only one month is kept, the one asked for last. Asking for May, June and May
    // again creates three objects, so edits made through the first May object are not seen in the
    // third.
    if (!m_lisatasudVaru || m_lisatasudVaru->GetAasta() != aasta || m_lisatasudVaru->GetKuu() != kuu)
        m_lisatasudVaru = makeRef<TLepingureaKuuLisatasud>(this, aasta, kuu).get();
    return m_lisatasudVaru;
}

Ref<ILepinguKuuLisatasud> TBOTooleping::HoitudKuuLisatasud(quint16 aasta, quint16 kuu) const
{
    // Looks only in the months given by SetKuuLisatasud and creates nothing, so an empty result
    // means the month is not in the set.
    for (const Ref<ILepinguKuuLisatasud>& k : m_kuuLisatasud)
        if (k->GetAasta() == aasta && k->GetKuu() == kuu)
            return k;
    return {};
}

void TBOTooleping::SetKuuLisatasud(std::vector<Ref<ILepinguKuuLisatasud>> kuud)
{
    m_kuuLisatasud = std::move(kuud);
    // One object a month: edits made through the spare would not reach the set's month.
    if (m_lisatasudVaru)
        for (const Ref<ILepinguKuuLisatasud>& k : m_kuuLisatasud)
            if (k->GetAasta() == m_lisatasudVaru->GetAasta() && k->GetKuu() == m_lisatasudVaru->GetKuu())
                m_lisatasudVaru.reset();
}

int TBOTooleping::VersioonideArv()
{
    // A chain that loops back on itself in the data is counted once round.
    std::unordered_set<TBOID> nahtud{GetID()};
    // Starts at 1 for this version, then adds those after it and those before it. Asked of the
    // middle one of three versions, it gives 1 + 1 + 1 = 3.
    int arv = 1;
    for (Ref<IBOTooleping> v = GetJargmineVersioon(); v && nahtud.insert(v->GetID()).second; v = v->GetJargmineVersioon())
        ++arv;
    for (Ref<IBOTooleping> v = GetEelmineVersioon(); v && nahtud.insert(v->GetID()).second; v = v->GetEelmineVersioon())
        ++arv;
    return arv;
}

TDateTime TBOTooleping::GetLepingAlates()
{
    // Each step back overwrites the date, so the first version's start remains. Without a
    // predecessor it is this version's own start.
    TDateTime alates = GetAlates();
    std::unordered_set<TBOID> nahtud{GetID()};
    for (Ref<IBOTooleping> v = GetEelmineVersioon(); v && nahtud.insert(v->GetID()).second; v = v->GetEelmineVersioon())
        alates = v->GetAlates();
    return alates;
}

TDateTime TBOTooleping::GetLepingKuni()
{
    // The last version decides, even when its end is empty: a contract whose newest version is
    // open has no end, whatever the earlier versions say.
    TDateTime kuni = GetKuni();
    std::unordered_set<TBOID> nahtud{GetID()};
    for (Ref<IBOTooleping> v = GetJargmineVersioon(); v && nahtud.insert(v->GetID()).second; v = v->GetJargmineVersioon())
        kuni = v->GetKuni();
    return kuni;
}

Ref<IBOTooleping> TBOTooleping::GetKehtivLeping(TDateTime kuupaev)
{
    if (LepingKehtib(kuupaev))
        return Ref<IBOTooleping>(this);
    // One direction only: backwards while the date lies before a version's start, else forwards; a date in a
    // gap between two versions ends the walk with none.
    std::unordered_set<TBOID> nahtud{GetID()};
    // Suppose the versions run from January to March and from May on, and 10 April is asked of the
    // second. The walk goes back to the first, which is not valid then but starts before 10 April,
    // so it stops with no result. Versions further back are older still and are not read.
    if (kuupaev < GetAlates()) {
        for (Ref<IBOTooleping> v = GetEelmineVersioon(); v && nahtud.insert(v->GetID()).second; v = v->GetEelmineVersioon()) {
            if (v->LepingKehtib(kuupaev))
                return v;
            if (kuupaev >= v->GetAlates())
                break;
        }
    } else {
        for (Ref<IBOTooleping> v = GetJargmineVersioon(); v && nahtud.insert(v->GetID()).second; v = v->GetJargmineVersioon()) {
            if (v->LepingKehtib(kuupaev))
                return v;
            if (kuupaev < v->GetAlates())
                break;
        }
    }
    return {};
}

bool TBOTooleping::GetOnSamaLepinguMuudatused(IBOTooleping* other)
{
    if (!other || idOf(other->GetTooline()) != idOf(GetTooline()))
        return false;
    // Climbs from the other version to the newest one of its chain, then goes back down looking
    // for this ID, so it does not matter which of the two is older.
    std::unordered_set<TBOID> nahtud;
    Ref<IBOTooleping> v(other);
    while (nahtud.insert(v->GetID()).second) {
        const Ref<IBOTooleping> next = v->GetJargmineVersioon();
        if (!next)
            break;
        v = next;
    }
    // The IDs gathered on the way up would stop the way down at its first step, so the set starts
    // empty again.
    nahtud.clear();
    for (; v && nahtud.insert(v->GetID()).second; v = v->GetEelmineVersioon())
        if (v->GetID() == GetID())
            return true;
    return false;
}

// --- TBOTooleping: validity

bool TBOTooleping::LepingKehtib(TDateTime kuupaev)
{
    const TDateTime alates = GetAlates();
    const TDateTime kuni = GetKuni();
    // The first and last day both count, and an empty end leaves the version open. An empty date
    // is valid for no version. Pass whole days, since a time later on the last day lies past the
    // end.
    return !isEmptyDate(kuupaev) && alates <= kuupaev && (isEmptyDate(kuni) || kuupaev <= kuni);
}

bool TBOTooleping::LepingKehtib(quint16 aasta, quint16 kuu)
{
    // A version counts for the month if it is valid in part of it; the whole month need not be
    // covered.
    return LepingKehtib(kuuAlgus(aasta, kuu), kuuLopp(aasta, kuu));
}

bool TBOTooleping::LepingKehtib(TDateTime alates, TDateTime kuni)
{
    return perioodidKattuvad(GetAlates(), GetKuni(), alates, kuni);
}

// --- TToolepingud

// Not lazy: the version chain walks read every version of the employee, so they come in one statement.
TToolepingud::TToolepingud() : TBaseBOList(IBOTooleping::iid(), false) {}

Ref<TToolepingud> TToolepingud::create(IBOTooline* tooline)
{
    Ref<TToolepingud> list(new TToolepingud());
    // Open versions come first, then those with the latest end. An employee with ID 0 gets an
    // empty list without a query.
    if (tooline && tooline->GetID() != 0)
        list->Load(list->GetFilterBuilder()->SameBO(QStringLiteral("[Tooline]"), tooline),
                   QStringLiteral("[Kuni] DESC NULLS FIRST,[Alates]"), false);
    return list;
}

Ref<TToolepingud> TToolepingud::create(IBOTooline* tooline, const std::vector<Ref<IBOBase>>& versioonid)
{
    Ref<TToolepingud> list(new TToolepingud());
    // The versions are taken in the order given, without sorting or checking, so the caller has to
    // pass this employee's versions in the order of the loading create.
    for (const Ref<IBOBase>& v : versioonid)
        list->Add(v.get());
    // The list did not run a query itself, so it is given the texts the loading create would have
    // used. Change the filter or the order in both places, and in LaeToolisteToolepingud,
    // together.
    list->KeepLoadTexts(list->GetFilterBuilder()->SameBO(QStringLiteral("[Tooline]"), tooline),
                        QStringLiteral("[Kuni] DESC NULLS FIRST,[Alates]"), false);
    return list;
}

void LaeToolisteToolepingud(const std::vector<Ref<IBOTooline>>& toolised, bool uuesti)
{
    std::vector<TBOTooline*> lugemata;
    std::vector<TBOID> ids;
    std::unordered_set<TBOID> nahtud;
    for (const Ref<IBOTooline>& t : toolised) {
        auto* tooline = supports<TBOTooline>(t.get());
        // Takes stored employees whose list is not read yet, or all stored ones when uuesti is
        // set. If two objects share an ID, only the first gets its list here; the other reads its
        // own when asked.
        if (tooline && tooline->GetID() != 0 && (uuesti || !tooline->OnToolepingudLoetud()) && nahtud.insert(tooline->GetID()).second) {
            lugemata.push_back(tooline);
            ids.push_back(tooline->GetID());
        }
    }
    // Nothing to read, so no query with an empty ID set is made.
    if (lugemata.empty())
        return;
    // The employees as a set of IDs that the versions are joined to, in the order each one's own list reads.
    const std::unique_ptr<IOPFWork> lugemine = opfService().BeginRead();
    const Ref<TBaseBOList> koik = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    koik->Load(QStringLiteral("([Tooline] IN ") + opfService().IDSet(IBOTooline::iid(), ids) + u')',
               QStringLiteral("[Kuni] DESC NULLS FIRST,[Alates]"), false);
    // Grouped by employee in the order the rows came, so each group keeps the order of the common
    // query.
    std::unordered_map<TBOID, std::vector<Ref<IBOBase>>> versioonid;
    for (int i = 0; i < koik->GetCount(); ++i)
        if (const Ref<IBOTooleping> v = koik->itemAs<IBOTooleping>(i))
            versioonid[idOf(v->GetTooline())].push_back(Ref<IBOBase>(v.get()));
    // An employee without versions has no group, and the index operator makes an empty one. That
    // employee still gets an empty list and so needs no query of its own later.
    for (TBOTooline* tooline : lugemata)
        tooline->SetLoetudToolepingud(TToolepingud::create(tooline, versioonid[tooline->GetID()]).get());
}

Ref<IBOTooleping> TToolepingud::GetLeping(int index)
{
    return supports<IBOTooleping>(GetItem(index));
}

Ref<IBOList> TToolepingud::GetKehtivadLepingud(quint16 aasta, quint16 kuu)
{
    // The result is a new list holding the same version objects; with no valid version it is
    // empty, not null. The versions keep the order of this list.
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    for (int i = 0; i < GetCount(); ++i)
        if (const Ref<IBOTooleping> v = GetLeping(i); v->LepingKehtib(aasta, kuu))
            list->Add(v.get());
    return Ref<IBOList>(list.get());
}

Ref<IBOList> TToolepingud::GetViimasedVersioonid()
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    // A version without a successor is the newest of its contract, so each chain gives one entry
    // and an employee with two separate contracts gives two. Each test searches the employee's
    // versions again, so the work grows with the square of their number.
    for (int i = 0; i < GetCount(); ++i)
        if (const Ref<IBOTooleping> v = GetLeping(i); !v->GetJargmineVersioon())
            list->Add(v.get());
    return Ref<IBOList>(list.get());
}
