/*
 * Builds the objects for input routines and their activity templates. A routine makes its template
 * list on the first GetTegevused, and the list loads the stored templates and links each one back
 * to the routine. That link does not hold the routine, and through it a template finds even a
 * routine that has no ID yet. List changes end in DoListChanged, which numbers the templates by
 * position, so ZOrder follows the list and not the other way round. When a routine is applied,
 * NeedsUserInput and Matches tell what to ask and whether a template suits a schedule item.
 */
#include "schedule/BOSisestusRutiin.h"

#include "domain/BORegistrid.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOGrMargistus.h"

namespace {

// The templates of one routine in ZOrder; every change renumbers them 1, 2, 3 ...
class TRutiiniTegevused : public TBaseTegevusteList, public virtual IRutiiniTegevused {
public:
    explicit TRutiiniTegevused(TBOSisestusRutiin* rutiin) : TBaseTegevusteList(IBORutiiniTegevus::iid(), rutiin)
    {
        // A routine with ID 0 has no stored rows, so its list starts empty. The ascending ZOrder
        // matters: positions in the list are taken as the order from here on.
        if (rutiin->id() != 0)
            Load(QStringLiteral("[Rutiin]=%1").arg(rutiin->id()), QStringLiteral("[ZOrder] ASC"));
        for (int i = 0; i < GetCount(); ++i)
            attach(GetItem(i).get(), rutiin);
    }

    Ref<IBOTegevuseKestus> LooUusTegevuseObj() override
    {
        const Ref<IBOTegevuseKestus> uus = TBaseTegevusteList::LooUusTegevuseObj();
        if (auto* t = supports<IBORutiiniTegevus>(uus.get())) {
            attach(t, rutiin());
            // Numbered from the count at this moment: with three templates held, the new one gets
            // 4.
            t->SetZOrder(GetCount() + 1);
        }
        return uus;
    }

    void LisaTegevus(IBOTegevuseKestus* tegevus) override
    {
        TBaseTegevusteList::LisaTegevus(tegevus);
        attach(tegevus, rutiin());
    }

    // Swaps two templates by position. Equal or out-of-range positions change nothing.
    void Exchange(int i, int j) override
    {
        changingOwner();
        if (i == j || i < 0 || j < 0 || i >= GetCount() || j >= GetCount())
            return;
        // Held by reference for the whole swap, because DeleteAt takes them out of the list before
        // they go back in.
        const Ref<IBORutiiniTegevus> a = itemAs<IBORutiiniTegevus>(i), b = itemAs<IBORutiiniTegevus>(j);
        // Each delete is followed at once by an insert at the same place, so the other index stays
        // right. With A B C, i = 0 and j = 2: B C, then C B C, then C B, then C B A.
        DeleteAt(i);
        Insert(i, b);
        DeleteAt(j);
        Insert(j, a);
        const qint32 za = a->GetZOrder();
        a->SetZOrder(b->GetZOrder());
        b->SetZOrder(za);
        // Ends in ResetZOrder, so the numbers that remain are the new positions.
        DoListChanged();
    }

    void MoveInZOrder(IBORutiiniTegevus* tegevus, bool up) override
    {
        // Found by identity, not by ID, so templates not stored yet, which share ID 0, are told
        // apart.
        const int i = tegevus ? identityIndex(tegevus) : -1;
        if (i < 0)
            return;
        const int target = up ? i - 1 : i + 1;
        if (target >= 0 && target < GetCount())
            Exchange(i, target);
    }

    void ResetZOrder() override
    {
        for (int i = 0; i < GetCount(); ++i)
            itemAs<IBORutiiniTegevus>(i)->SetZOrder(i + 1);
    }

protected:
    void DoListChanged() override
    {
        TBaseTegevusteList::DoListChanged();
        ResetZOrder();
    }

private:
    IBOSisestusRutiin* rutiin() const { return supports<IBOSisestusRutiin>(owner()); }

    // Gives the template its non-owning link to the routine; an object of another class is passed
    // over.
    static void attach(IBOBase* tegevus, IBOSisestusRutiin* rutiin)
    {
        if (auto* t = supports<TBORutiiniTegevus>(tegevus))
            t->AttachRutiin(rutiin);
    }
};

}  // namespace

const QStringList& TooAlgusajaTyypCaptions()
{
    // Indexed by the ordinal of TTooAlgusajaTyyp, so a new start type needs its caption at the
    // same place.
    static const QStringList captions = {QStringLiteral("Sisestatakse"), QStringLiteral("peale vahetuse algust"),
                                         QStringLiteral("enne vahetuse lõppu"), QStringLiteral("vahetuse keskel")};
    return captions;
}

// --- TBOSisestusRutiin

const BOClassInfo& TBOSisestusRutiin::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOSisestusRutiin"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            // Shown as its key text ("Ctrl+Alt+3") in lists; stored as the number.
            prop::make("HotKey", PropKind::Integer, QStringLiteral("TShortCut"), &TBOSisestusRutiin::GetHotKey,
                       &TBOSisestusRutiin::SetHotKey),
            prop::reference("Vahetus", &TBOSisestusRutiin::GetVahetus, &TBOSisestusRutiin::SetVahetus),
        }),
        boFactory<TBOSisestusRutiin>()};
    return info;
}

// The list is made once and kept until DoSetEmpty drops it; the next call then loads it anew.
Ref<IRutiiniTegevused> TBOSisestusRutiin::GetTegevused()
{
    if (!m_tegevused) {
        BeforeGetProperty();
        m_tegevused = makeRef<TRutiiniTegevused>(this).get();
    }
    return m_tegevused;
}

bool TBOSisestusRutiin::IsValid(IBOErrorList* errors)
{
    TBORegister::IsValid(errors);
    const quint16 hotKey = GetHotKey();
    // 0 means no shortcut, so many routines may go without one and are not duplicates of each
    // other.
    if (hotKey != 0 && CheckForDublicate(QStringLiteral("[HotKey]=%1").arg(hotKey)))
        errors->Add(CreateErrInf(QStringLiteral("HotKey"), bekDuplicate));
    // Errors already in the list on entry also make the result false.
    return errors->GetCount() == 0;
}

void TBOSisestusRutiin::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_hotKey = 0;
    m_vahetus.reset();
    m_tegevused.reset();
}

void TBOSisestusRutiin::DoRefresh()
{
    // A list nobody asked for is not loaded just to be refreshed.
    if (!m_tegevused)
        return;
    // Counting down keeps the indexes still to come valid should a refreshed template leave the
    // list.
    for (int i = m_tegevused->GetCount() - 1; i >= 0; --i)
        m_tegevused->GetItem(i)->Refresh();
}

// --- TBORutiiniTegevus

const BOClassInfo& TBORutiiniTegevus::staticClass()
{
    // The four ask flags go through the table as the single integer KysiAsBitmap, and the start
    // type as its ordinal.
    static const BOClassInfo info{
        QStringLiteral("TBORutiiniTegevus"), &TBaseTegevuseKestus::staticClass(),
        PropertyTable(&TBaseTegevuseKestus::staticClass().properties, {
            prop::reference("Rutiin", &TBORutiiniTegevus::GetRutiin, &TBORutiiniTegevus::SetRutiin),
            prop::reference("Allyksus", &TBORutiiniTegevus::GetAllyksus, &TBORutiiniTegevus::SetAllyksus),
            prop::reference("Projekt", &TBORutiiniTegevus::GetProjekt, &TBORutiiniTegevus::SetProjekt),
            prop::reference("Osakond", &TBORutiiniTegevus::GetOsakond, &TBORutiiniTegevus::SetOsakond),
            prop::integer("KysiAsBitmap", &TBORutiiniTegevus::GetKysiAsBitmap, &TBORutiiniTegevus::SetKysiAsBitmap),
            prop::integer("ZOrder", &TBORutiiniTegevus::GetZOrder, &TBORutiiniTegevus::SetZOrder),
            prop::stream("Tingimus", &TBORutiiniTegevus::GetTingimus, &TBORutiiniTegevus::SetTingimus),
            prop::integer("AlguseTyypOrd", &TBORutiiniTegevus::GetAlguseTyypOrd, &TBORutiiniTegevus::SetAlguseTyypOrd),
        }),
        boFactory<TBORutiiniTegevus>()};
    return info;
}

QString TBORutiiniTegevus::Description()
{
    const Ref<IBOTooLiik> liik = GetTooliik();
    return liik ? liik->Description() : QString();
}

Ref<IBOSisestusRutiin> TBORutiiniTegevus::GetRutiin()
{
    BeforeGetProperty();
    // The link comes first because a routine not stored yet has ID 0 and could not be found by ID.
    if (m_rutiinLink)
        return m_rutiinLink;
    return m_rutiinId ? opfService().Get<IBOSisestusRutiin>(m_rutiinId) : Ref<IBOSisestusRutiin>();
}

void TBORutiiniTegevus::SetRutiin(IBOSisestusRutiin* value)
{
    BeforeSetProperty();
    const TBOID id = value ? value->GetID() : 0;
    // For a stored routine the ID decides. If a linked routine was saved meanwhile and got ID 7,
    // setting it records 7 and keeps the link; a link to a different routine is dropped.
    if (id != 0) {
        if (id == m_rutiinId)
            return;
        if (m_rutiinLink && m_rutiinLink->GetID() != id)
            m_rutiinLink = nullptr;
    } else {
        // Null and an unsaved routine both have ID 0, so here the pointers are compared. Null
        // clears both the ID and the link.
        if (m_rutiinId == 0 && m_rutiinLink.get() == value)
            return;
        m_rutiinLink = value;
    }
    m_rutiinId = id;
    AfterSetProperty();
}

QByteArray TBORutiiniTegevus::GetTingimus()
{
    BeforeGetProperty();
    return m_tingimus;
}

void TBORutiiniTegevus::SetTingimus(const QByteArray& value)
{
    BeforeSetProperty();
    m_tingimus = value;
    AfterSetProperty();
}

bool TBORutiiniTegevus::GetKysiTooliik()
{
    // The reference as it is: asking whether a type is set does not load the type.
    return !GetTooliik();
}

// A length of 0 counts as not given. A template that starts at the shift's beginning, has a length
// and a type and no ask flag set runs without questions.
bool TBORutiiniTegevus::NeedsUserInput()
{
    return GetAlguseTyyp() == tatKysi || GetKestus() == 0 || GetKysiTooliik() || GetKysiAllyksus() ||
           GetKysiProjekt() || GetKysiOsakond() || GetKysiTasuliik();
}

bool TBORutiiniTegevus::Matches(IBOGraafikuItm* item)
{
    const QByteArray tingimus = GetTingimus();
    // Without a condition the item is not looked at, so even null gives true.
    if (tingimus.isEmpty())
        return true;
    // Compiled anew for each question, as the routine run asks few.
    const Ref<TBOGrMargistus> margistus = newBO<TBOGrMargistus>();
    margistus->SetQuery(tingimus);
    return margistus->Matches(item);
}

int TBORutiiniTegevus::GetKysiAsBitmap()
{
    // Unit and department together give 1 + 4 = 5.
    return (m_kysiAllyksus ? 1 : 0) | (m_kysiProjekt ? 2 : 0) | (m_kysiOsakond ? 4 : 0) | (m_kysiTasuliik ? 8 : 0);
}

void TBORutiiniTegevus::SetKysiAsBitmap(int value)
{
    // The reverse of GetKysiAsBitmap: 10 is 2 + 8 and sets project and pay type. Higher bits are
    // ignored.
    m_kysiAllyksus = value & 1;
    m_kysiProjekt = value & 2;
    m_kysiOsakond = value & 4;
    m_kysiTasuliik = value & 8;
}

void TBORutiiniTegevus::SetAlguseTyypOrd(int value)
{
    if (value >= tatKysi && value <= tatVahKeskel)
        m_alguseTyyp = static_cast<TTooAlgusajaTyyp>(value);
}

// Throws for every value, so code that handles activities in general must not set a clock on a
// template.
void TBORutiiniTegevus::SetAlgKell(TDateTime)
{
    throw EBOError(QStringLiteral("TBORutiiniTegevus.SetAlgKell is not implemented"));
}

// The inherited checks are not run; the result depends only on what the caller's list already
// holds.
bool TBORutiiniTegevus::IsValid(IBOErrorList* errors)
{
    return errors->GetCount() == 0;
}

void TBORutiiniTegevus::DoSetEmpty()
{
    TBaseTegevuseKestus::DoSetEmpty();
    m_rutiinId = 0;
    m_rutiinLink = nullptr;
    m_alguseTyyp = tatKysi;
    m_allyksus.reset();
    m_projekt.reset();
    m_osakond.reset();
    m_tingimus.clear();
    // -1 marks a template without a place; a list numbers its own from 1.
    m_zOrder = -1;
    m_kysiAllyksus = m_kysiOsakond = m_kysiProjekt = m_kysiTasuliik = false;
}
