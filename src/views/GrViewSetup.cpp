/*
 * Keeps what the user chose for one main object kind and turns it into a short text and back.
 * LoadGrViewSetup takes the user's text for the kind, has Create parse it over the defaults and
 * drops chosen objects the current user may not see; StoreGrViewSetup writes the text back to the
 * same setting. Setters that change the view, a cell text or a reference report through DoChanged,
 * whereas parsing and Assign write the fields directly and stay silent. The field tables, the
 * order in SetupAsStr and the switch in SetSetupFromStr describe one format and have to change
 * together.
 */
#include "views/GrViewSetup.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "opf/OPFGlobal.h"
#include "opf/uBOUtils.h"
#include "schedule/BOVaadeFilter.h"

namespace {

// Stops IsDifferent and Assign with an EBOError before a null setup is dereferenced or a field is
// changed.
void assertSource(IGraafikViewSetup* source)
{
    if (!source)
        throw EBOError(QStringLiteral("aSource peab olema <> nil"));
}

// Text fields of a stored setup by their meaning; the index differs between the versions.
enum Vali : quint8 {
    vView,
    // The four cell entries must stay consecutive and in view order, because the reader subtracts
    // vCell0 to get the index into m_cellText.
    vCell0,
    vCell1,
    vCell2,
    vCell3,
    vProjekt,
    vAllyksus,
    vTeam,
    vAmet,
    vTootajaCols,
    vVahetusCols,
    vSummadCols,
    vTooleping,
    vOsakond,
    vFilter,
    vPuudub,
};

// Versions 1 and 2 by index (index 0, the main object kind, is never read).
constexpr Vali Versioon12[] = {vPuudub,  vView,        vCell0,       vCell1,      vCell2,    vProjekt,  vAllyksus, vTeam,
                               vAmet,    vTootajaCols, vVahetusCols, vSummadCols, vTooleping, vOsakond, vFilter};
// Version 3 adds the fourth cell text at index 5, which moves the later fields by one: the project
// is at 5 in the older versions and at 6 here. The order is the one SetupAsStr writes.
constexpr Vali Versioon3[] = {vPuudub, vView,        vCell0,       vCell1,      vCell2,     vCell3,   vProjekt, vAllyksus,
                              vTeam,   vAmet,        vTootajaCols, vVahetusCols, vSummadCols, vTooleping, vOsakond, vFilter};

}  // namespace

TGrViewSetup::TGrViewSetup(TPeaObjektKind peaObjekt) : m_peaObjekt(peaObjekt) {}

Ref<TGrViewSetup> TGrViewSetup::Create(TPeaObjektKind peaObjekt, const QString& text)
{
    Ref<TGrViewSetup> setup(new TGrViewSetup(peaObjekt));
    // No handler can be attached yet and the parser bypasses the setters, so creating a setup
    // fires no event.
    setup->SetSetupFromStr(text);
    return setup;
}

bool TGrViewSetup::CellTextLubatud(TVaadeKind vaade, TCellTextKind kind)
{
    switch (kind) {
    case cckDesc:
    case cckTahis:
    case cckLiik:
    case cckLisatasu:
    // These kinds are allowed only in the two views whose rows or cells are about a contract's
    // shifts, vkVahetus and vkToolepinguPlaan.
    case cckKellad: return vaade == vkVahetus || vaade == vkToolepinguPlaan;
    case cckVahH:
    // Allowed in every existing view; the comparison only turns away numbers beyond the last one.
    case cckCount: return vaade < VaadeKindCount;
    // Allowed everywhere except in vkKuupaev.
    case cckPaevH: return vaade == vkVahetus || vaade == vkTooline || vaade == vkToolepinguPlaan;
    }
    return false;
}

void TGrViewSetup::SetVaateCellText(TVaadeKind vaade, TCellTextKind kind)
{
    // The range test comes first because the next one indexes the array. A kind the view does not
    // allow is ignored without an error, so a caller that needs to know has to ask
    // CellTextLubatud.
    if (vaade >= VaadeKindCount || m_cellText[vaade] == kind || !CellTextLubatud(vaade, kind))
        return;
    m_cellText[vaade] = kind;
    // Fires even if the view is not the current one.
    DoChanged();
}

TCellTextKind TGrViewSetup::GetVaateCellText(TVaadeKind vaade)
{
    // A view outside the range gets cckVahH instead of reading past the array.
    return vaade < VaadeKindCount ? m_cellText[vaade] : cckVahH;
}

void TGrViewSetup::SetCellText(TCellTextKind kind)
{
    // Acts on the current view only; each view keeps its own kind, which comes back when the user
    // returns to it.
    SetVaateCellText(m_vaade, kind);
}

TCellTextKind TGrViewSetup::GetCellText()
{
    return GetVaateCellText(m_vaade);
}

void TGrViewSetup::SetVaade(TVaadeKind value)
{
    if (m_vaade == value)
        return;
    m_vaade = value;
    DoChanged();
}

template <class I>
void TGrViewSetup::setRef(Ref<I>& field, I* value)
{
    // Compares by object and not by pointer, so another instance of the same object is not taken
    // over: the field keeps the instance it had and no event fires.
    if (IsSameBO(field.get(), value))
        return;
    field = value;
    // Fired after the assignment, so a handler that reads the setup sees the new value.
    DoChanged();
}

void TGrViewSetup::SetAllyksus(IBOAllyksus* value)
{
    setRef(m_allyksus, value);
}

void TGrViewSetup::SetOsakond(IBOOsakond* value)
{
    setRef(m_osakond, value);
}

void TGrViewSetup::SetProjekt(IBOProjekt* value)
{
    setRef(m_projekt, value);
}

void TGrViewSetup::SetTeam(IBOTeam* value)
{
    setRef(m_team, value);
}

void TGrViewSetup::SetFilter(IBOFilter* value)
{
    setRef(m_filter, value);
}

void TGrViewSetup::SetAmet(IBOAmet* value)
{
    setRef(m_amet, value);
}

void TGrViewSetup::SetTooleping(IBOTooleping* value)
{
    setRef(m_tooleping, value);
}

bool TGrViewSetup::ColumnIsVisible(TColumnBandKind band, quint8 column)
{
    switch (band) {
    // The range test guards the shift, which is undefined for a count as large as the type. With
    // bits 5 (columns 0 and 2), column 2 gives 5 >> 2 = 1, visible, and column 1 gives 2 & 1 = 0,
    // hidden.
    case cbkTootaja: return column < 32 && (m_tootajaCols.bits() >> column & 1u) != 0;
    case cbkVahetus: return column < 16 && (m_vahetusCols.bits() >> column & 1u) != 0;
    case cbkSummad: return column < 16 && (m_summadCols.bits() >> column & 1u) != 0;
    default: return false;
    }
}

void TGrViewSetup::SetColumnIsVisible(TColumnBandKind band, quint8 column, bool visible)
{
    // Works on a copy of the set and returns it, so one piece of code serves the 32-bit and the
    // 16-bit sets. A column beyond the width returns the set unchanged.
    const auto muuda = [&](auto set, int laius) {
        using Set = decltype(set);
        using Bits = decltype(set.bits());
        if (column >= laius)
            return set;
        const Bits bit = Bits(Bits(1) << column);
        // Hiding column 2 in bits 5 makes bit 4 and leaves 5 & ~4 = 1. The casts bring the result
        // back to the set's own width, as 16-bit operands are widened to int by the operators.
        return Set::fromBits(visible ? Bits(set.bits() | bit) : Bits(set.bits() & Bits(~bit)));
    };
    switch (band) {
    case cbkTootaja: m_tootajaCols = muuda(m_tootajaCols, 32); break;
    case cbkVahetus: m_vahetusCols = muuda(m_vahetusCols, 16); break;
    case cbkSummad: m_summadCols = muuda(m_summadCols, 16); break;
    default: break;
    }
}

bool TGrViewSetup::IsDifferent(IGraafikViewSetup* other)
{
    assertSource(other);
    // The views are compared before the cell texts, so when GetCellText is reached both setups
    // answer for the same view.
    return m_peaObjekt != other->GetPeaObjekt() || m_vaade != other->GetVaade() || GetCellText() != other->GetCellText()
           || OnErinevadVaartused(m_allyksus.get(), other->GetAllyksus().get())
           || OnErinevadVaartused(m_osakond.get(), other->GetOsakond().get())
           || OnErinevadVaartused(m_projekt.get(), other->GetProjekt().get())
           || OnErinevadVaartused(m_team.get(), other->GetTeam().get())
           || OnErinevadVaartused(m_amet.get(), other->GetAmet().get())
           || OnErinevadVaartused(m_tooleping.get(), other->GetTooleping().get())
           || OnErinevadVaartused(m_filter.get(), other->GetFilter().get());
}

void TGrViewSetup::Assign(IGraafikViewSetup* source)
{
    assertSource(source);
    m_peaObjekt = source->GetPeaObjekt();
    m_vaade = source->GetVaade();
    // Copies the kind of each view, not just the current one, so that a later change of view in
    // the copy finds the same text.
    for (int v = 0; v < VaadeKindCount; ++v)
        m_cellText[v] = source->GetVaateCellText(static_cast<TVaadeKind>(v));
    m_allyksus = source->GetAllyksus();
    m_osakond = source->GetOsakond();
    m_projekt = source->GetProjekt();
    m_team = source->GetTeam();
    m_amet = source->GetAmet();
    m_filter = source->GetFilter();
    m_tooleping = source->GetTooleping();
}

QString TGrViewSetup::SetupAsStr()
{
    // The position is the meaning: each value must stand at the index that Versioon3 gives it. The
    // main object kind at index 0 is written but not read back, because Create gets it as an
    // argument.
    const QList<qint64> values{m_peaObjekt,
                               m_vaade,
                               m_cellText[0],
                               m_cellText[1],
                               m_cellText[2],
                               m_cellText[3],
                               idOf(m_projekt.get()),
                               idOf(m_allyksus.get()),
                               idOf(m_team.get()),
                               idOf(m_amet.get()),
                               qint32(m_tootajaCols.bits()),
                               m_vahetusCols.bits(),
                               m_summadCols.bits(),
                               idOf(m_tooleping.get()),
                               idOf(m_osakond.get()),
                               idOf(m_filter.get())};
    QStringList items;
    for (const qint64 v : values)
        items << QString::number(v);
    // The two characters before the list are what the reader cuts off with mid(2).
    return QStringLiteral("3:") + items.join(u',');
}

void TGrViewSetup::SetSetupFromStr(const QString& text)
{
    // Blanks and control characters at both ends go; the first character is the version, the second a
    // separator whatever it is.
    qsizetype algus = 0, lopp = text.size();
    while (algus < lopp && text[algus].unicode() <= 32)
        ++algus;
    while (lopp > algus && text[lopp - 1].unicode() <= 32)
        --lopp;
    const QString t = text.mid(algus, lopp - algus);
    if (t.isEmpty())
        return;
    const QChar versioon = t[0];
    // An unknown version leaves every default in place, since its field order cannot be told.
    if (versioon != u'1' && versioon != u'2' && versioon != u'3')
        return;
    const bool v3 = versioon == u'3';
    const Vali* valjad = v3 ? Versioon3 : Versioon12;
    const int valjadeArv = v3 ? int(std::size(Versioon3)) : int(std::size(Versioon12));

    // Version 3 names only objects that still exist; the older ones take the ID as it stands.
    const auto objekt = [v3](const QUuid& tyyp, qint64 id) -> Ref<IBOBase> {
        // The number is read as 64 bits, so it is checked against the range of TBOID before the
        // cast could cut it to another object's ID.
        if (id <= 0 || id > std::numeric_limits<TBOID>::max())
            return {};
        return v3 ? LoadBOByID(tyyp, TBOID(id)) : opfService().GetBO(tyyp, TBOID(id));
    };

    const QStringList items = t.mid(2).split(u',');
    // Starts at 1 to pass over the main object kind. A shorter text leaves the remaining fields at
    // their defaults, and surplus items are ignored. A text of the version alone splits into one
    // empty item, so the loop does not run.
    for (int i = 1; i < items.size() && i < valjadeArv; ++i) {
        bool ok = false;
        const qint64 v = items[i].toLongLong(&ok);
        // One unreadable item costs only its own field; the others keep their positions.
        if (!ok || v == -1)
            continue;
        switch (valjad[i]) {
        // A view or cell text kind outside its values keeps the default: the cell text kinds are indexed by
        // the view.
        case vView:
            if (v >= 0 && v < VaadeKindCount)
                m_vaade = static_cast<TVaadeKind>(v);
            break;
        case vCell0:
        case vCell1:
        case vCell2:
        case vCell3:
            // vCell2 gives index 2, the view vkKuupaev. The older versions have no vCell3, so
            // there the plan view keeps its default kind.
            if (v >= 0 && v < CellTextKindCount)
                m_cellText[valjad[i] - vCell0] = static_cast<TCellTextKind>(v);
            break;
        case vProjekt:
            // If the object is not found or is of another type, the reference becomes null and the
            // setup has nothing chosen there.
            if (v > 0)
                m_projekt = supports<IBOProjekt>(objekt(IBOProjekt::iid(), v));
            break;
        case vAllyksus:
            if (v > 0)
                m_allyksus = supports<IBOAllyksus>(objekt(IBOAllyksus::iid(), v));
            break;
        case vTeam:
            if (v > 0)
                m_team = supports<IBOTeam>(objekt(IBOTeam::iid(), v));
            break;
        case vAmet:
            if (v > 0)
                m_amet = supports<IBOAmet>(objekt(IBOAmet::iid(), v));
            break;
        case vTooleping:
            if (v > 0)
                m_tooleping = supports<IBOTooleping>(objekt(IBOTooleping::iid(), v));
            break;
        case vOsakond:
            if (v > 0)
                m_osakond = supports<IBOOsakond>(objekt(IBOOsakond::iid(), v));
            break;
        case vFilter:
            if (v > 0)
                m_filter = supports<IBOFilter>(objekt(IBOFilter::iid(), v));
            break;
        // The sets keep their bits as written: a signed 32-bit contract set, 16-bit shift and sum sets.
        case vTootajaCols: m_tootajaCols = TColumnsTootaja::fromBits(quint32(v)); break;
        case vVahetusCols: m_vahetusCols = TColumnsVahetus::fromBits(quint16(v)); break;
        // The cast keeps the low 16 bits, so a stored 65537 would be read as 1, the first column
        // alone.
        case vSummadCols: m_summadCols = TColumnsSummad::fromBits(quint16(v)); break;
        // Only index 0 has this entry and the loop starts at 1; the case completes the switch.
        case vPuudub: break;
        }
    }
}

void TGrViewSetup::DoChanged()
{
    // The handler runs inside the setter, before it returns. A setup without a handler changes
    // silently.
    if (m_onChange)
        m_onChange(this);
}

Ref<TGrViewSetup> LoadGrViewSetup(IBOSysUser* kasutaja, TPeaObjektKind peaObjekt)
{
    QString text;
    // Without a user the text stays empty, and Create then returns the defaults.
    if (kasutaja) {
        switch (peaObjekt) {
        case pokAllyksus: text = kasutaja->GetViewYksus(); break;
        case pokProjekt: text = kasutaja->GetViewProjekt(); break;
        case pokTeam: text = kasutaja->GetViewTeam(); break;
        case pokTooleping: text = kasutaja->GetViewTooline(); break;
        case pokOsakond: text = kasutaja->GetViewOsakond(); break;
        case pokFilter: text = kasutaja->GetViewFilter(); break;
        }
    }
    const Ref<TGrViewSetup> setup = TGrViewSetup::Create(peaObjekt, text);
    // Refused here rather than shown: the user's role writes the user's own preference rows.
    if (ISystemUser* k = CurrentSysUser.get()) {
        if (const Ref<IBOAllyksus> u = setup->GetAllyksus(); u && !k->VoibNahaAllyksust(u.get()))
            setup->SetAllyksus(nullptr);
        if (const Ref<IBOOsakond> o = setup->GetOsakond(); o && !k->VoibNahaOsakonda(o.get()))
            setup->SetOsakond(nullptr);
        if (const Ref<IBOFilter> f = setup->GetFilter(); f && !k->VoibNahaFiltrit(f.get()))
            setup->SetFilter(nullptr);
        // This check knows no month; whether the contract may be seen in a certain month is
        // decided by KasutajaNaebPeaObjekti.
        if (const Ref<IBOTooleping> l = setup->GetTooleping(); l && !k->LubabToolepingut(l.get()))
            setup->SetTooleping(nullptr);
    }
    return setup;
}

bool KasutajaNaebPeaObjekti(IGraafikViewSetup* setup, quint16 aasta, quint16 kuu)
{
    ISystemUser* k = CurrentSysUser.get();
    // With no current user or no setup there is nothing to restrict, so the answer is yes.
    if (!k || !setup)
        return true;
    switch (setup->GetPeaObjekt()) {
    case pokAllyksus: {
        const Ref<IBOAllyksus> u = setup->GetAllyksus();
        // Nothing chosen counts as visible, and the caller has to cope with the null object; the
        // filter and the contract follow the same rule.
        return !u || k->VoibNahaAllyksust(u.get());
    }
    // Unlike the other kinds, a missing department is passed on as null and the user object
    // decides.
    case pokOsakond: return k->VoibNahaOsakonda(setup->GetOsakond().get());
    case pokFilter: {
        const Ref<IBOFilter> f = setup->GetFilter();
        return !f || k->VoibNahaFiltrit(f.get());
    }
    case pokTooleping: {
        const Ref<IBOTooleping> l = setup->GetTooleping();
        return !l || k->VoibNahaToolepingut(l.get(), aasta, kuu);
    }
    case pokProjekt:
    // Projects and teams have no visibility rule here.
    case pokTeam: return true;
    }
    // Reached only by a value outside the enum.
    return true;
}

void StoreGrViewSetup(IBOSysUser* kasutaja, IGraafikViewSetup* setup)
{
    if (!kasutaja || !setup)
        return;
    const QString text = setup->SetupAsStr();
    // The setting is picked by the setup's own kind. This is what ties a text to its kind, because
    // the reader ignores the kind inside the text.
    switch (setup->GetPeaObjekt()) {
    case pokAllyksus: kasutaja->SetViewYksus(text); break;
    case pokProjekt: kasutaja->SetViewProjekt(text); break;
    case pokTeam: kasutaja->SetViewTeam(text); break;
    case pokTooleping: kasutaja->SetViewTooline(text); break;
    case pokOsakond: kasutaja->SetViewOsakond(text); break;
    case pokFilter: kasutaja->SetViewFilter(text); break;
    }
}
