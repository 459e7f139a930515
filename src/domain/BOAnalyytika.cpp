/*
 * Keeps the analytics codes attached to an owner as link items, each pointing at one owner and one
 * code. The list finds, adds and removes links by code, and moves a removed link that already has
 * an ID into a second list instead of dropping it. A group gets its list from whichever comes
 * first: GetAnalyytikad, which loads it, or SetStoredAnalyytikad, which is handed links already
 * read. Whether the list exists and whether it was opened are separate states, and group
 * validation looks at both.
 */
#include "domain/BOAnalyytika.h"

#include "opf/OPFGlobal.h"
#include "opf/uBOUtils.h"

// --- type information

const BOClassInfo& TBOAnalListItm::staticClass()
{
    // The last field is empty, so this base type registers no factory; the two types below pass
    // boFactory. Asking TBOBase::staticClass() for the parent table inside the initialiser makes
    // sure it is built before this one extends it.
    static const BOClassInfo info{
        QStringLiteral("TBOAnalListItm"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::reference("Owner", &TBOAnalListItm::GetOwner, &TBOAnalListItm::SetOwner),
            prop::reference("AnalKood", &TBOAnalListItm::GetAnalKood, &TBOAnalListItm::SetAnalKood),
        }),
        {}};
    return info;
}

const BOClassInfo& TBOAnalGruppListItm::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TBOAnalGruppListItm"), &TBOAnalListItm::staticClass(),
                                  PropertyTable(&TBOAnalListItm::staticClass().properties, {}),
                                  boFactory<TBOAnalGruppListItm>()};
    return info;
}

const BOClassInfo& TBOAnalGrupp::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TBOAnalGrupp"), &TBORegister::staticClass(),
                                  PropertyTable(&TBORegister::staticClass().properties, {}),
                                  boFactory<TBOAnalGrupp>()};
    return info;
}

// --- TBOAnalListItm

Ref<IBOAnalyytikakood> TBOAnalListItm::GetAnalKood()
{
    BeforeGetProperty();
    return m_analKood;
}

void TBOAnalListItm::SetAnalKood(IBOAnalyytikakood* value)
{
    BeforeSetProperty();
    // The comparison goes by type and ID, so another instance of the same stored code counts as no
    // change: the held instance stays and AfterSetProperty is not reached.
    if (IsSameBO(value, m_analKood.get()))
        return;
    m_analKood = value;
    AfterSetProperty();
}

Ref<IBOBase> TBOAnalListItm::GetOwner()
{
    BeforeGetProperty();
    return m_owner;
}

void TBOAnalListItm::SetOwner(IBOBase* value)
{
    BeforeSetProperty();
    if (IsSameBO(value, m_owner.get()))
        return;
    m_owner = value;
    AfterSetProperty();
}

QString TBOAnalListItm::Description()
{
    const Ref<IBOAnalyytikakood> kood = GetAnalKood();
    return kood ? kood->Description() : QString();
}

// Both checks run before returning, so one call reports both gaps. An owner or code with ID 0
// counts as missing, which means a new owner needs its ID before its links can pass. The result
// covers the whole list passed in: entries already there also make it false.
bool TBOAnalListItm::IsValid(IBOErrorList* errors)
{
    const Ref<IBOBase> owner = GetOwner();
    if (!owner || owner->GetID() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Owner"), bekRequired));
    const Ref<IBOAnalyytikakood> kood = GetAnalKood();
    if (!kood || kood->GetID() == 0)
        errors->Add(CreateErrInf(QStringLiteral("AnalKood"), bekRequired));
    return errors->GetCount() == 0;
}

void TBOAnalListItm::DoValidate()
{
    // A fresh list, so the verdict rests on this link's own errors alone; their texts travel in
    // the exception.
    Ref<IBOErrorList> errors = makeRef<TBOErrorList>();
    if (!IsValid(errors))
        throw EBOValidateError(errors->GetMessagesAsText());
}

void TBOAnalListItm::DoSetEmpty()
{
    // The fields are cleared directly rather than through the setters, so emptying does not go
    // through AfterSetProperty.
    m_owner.reset();
    m_analKood.reset();
}

// --- TBaseAnalyytikaList

TBaseAnalyytikaList::TBaseAnalyytikaList(TBOBase* owner, const QUuid& itemType)
    : TBaseBOList(itemType, true), TOwnedList(owner)
{
}

int TBaseAnalyytikaList::GetKoodiItmIdx(IBOAnalyytikakood* kood)
{
    if (!kood)
        return -1;
    // Searches from the end, so if a code stood at both 1 and 4 the answer would be 4.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (IsSameBO(GetKoodid(i).get(), kood))
            return i;
    return -1;
}

Ref<IBOAnalyytikakood> TBaseAnalyytikaList::GetKoodid(int index)
{
    const Ref<IBOAnalListItm> item = itemAs<IBOAnalListItm>(index);
    return item ? item->GetAnalKood() : Ref<IBOAnalyytikakood>();
}

Ref<IBOList> TBaseAnalyytikaList::GetKustutatudItemid()
{
    if (!m_kustutatud)
        return {};
    return Ref<IBOList>(static_cast<IEditableBOList*>(m_kustutatud.get()));
}

bool TBaseAnalyytikaList::OnNimekirjas(IBOAnalyytikakood* kood)
{
    return GetKoodiItmIdx(kood) != -1;
}

void TBaseAnalyytikaList::KustutaKood(IBOAnalyytikakood* kood)
{
    const int index = GetKoodiItmIdx(kood);
    if (index < 0)
        return;
    changingOwner();
    const Ref<IBOBase> item = GetItem(index);
    // A non-zero ID means the link has a stored row, so the item is kept in m_kustutatud for the
    // owner's save. This must be settled before DeleteAt takes the item out of the list.
    if (item->GetID() != 0) {
        if (!m_kustutatud)
            m_kustutatud = makeRef<TBaseBOList>(GetBOGUID(), true);
        m_kustutatud->Add(item);
        markOwnerChanged();
    } else if (auto* link = supports<TBOAnalListItm>(item.get())) {
        // An unsaved link leaves for good; whoever still holds it must not reach the owner through it.
        link->DetachOwner();
    }
    DeleteAt(index);
}

void TBaseAnalyytikaList::LisaKood(IBOAnalyytikakood* kood)
{
    TBOBase* const listOwner = changingOwner();
    // Checked before a link is created, so a refused code adds nothing to the list.
    if (OnNimekirjas(kood))
        throw EBOError::CreateBOErr(kood, QStringLiteral("See kood on juba nimekirjas!"));
    // The list's own type GUID decides which link class is made, so this method serves every owner
    // kind; a GUID whose class is not a link type ends in the error below.
    const Ref<IBOAnalListItm> item = supports<IBOAnalListItm>(opfService().CreateNewBO(GetBOGUID()));
    if (!item)
        throw EBOError(QStringLiteral("Analüütika nimekirja liige ei ole analüütika seos! (%1)").arg(guidToString(GetBOGUID())));
    // Owner and code are set before Add, so the list does not receive a half-filled link.
    item->SetOwner(listOwner);
    item->SetAnalKood(kood);
    Add(item);
    markOwnerChanged();
}

void TBaseAnalyytikaList::LisaKoodid(IAnalyytikaList* koodid)
{
    if (!koodid)
        return;
    for (int i = 0; i < koodid->GetCount(); ++i) {
        const Ref<IBOAnalyytikakood> kood = koodid->GetKoodid(i);
        // Tested for each code against the growing list, so repeats in the source are skipped
        // instead of raising LisaKood's error: adding A, B, A to a list holding B appends A once.
        if (!OnNimekirjas(kood))
            LisaKood(kood);
    }
}

// --- TAnalGruppAnalyytikaList

TAnalGruppAnalyytikaList::TAnalGruppAnalyytikaList(TBOBase* grupp)
    : TBaseAnalyytikaList(grupp, IBOAnalGruppListItm::iid())
{
    // A group without an ID cannot have rows yet, so its list starts empty and no query runs.
    if (grupp->id() == 0)
        return;
    Load(filterOf(grupp->id()), QString(), false);
    // Every user of the list reads its codes: the links and their codes in a fixed number of statements.
    opfService().PrefetchList(this);
}

TAnalGruppAnalyytikaList::TAnalGruppAnalyytikaList(TBOBase* grupp, const std::vector<Ref<IBOBase>>& links)
    : TBaseAnalyytikaList(grupp, IBOAnalGruppListItm::iid())
{
    // Gives the same filter, order and flag as the loading constructor gives to Load, but the
    // items come from the links passed in, so nothing is loaded here.
    KeepLoadTexts(filterOf(grupp->id()), QString(), false);
    for (const Ref<IBOBase>& link : links)
        Add(link);
}

// --- TBOAnalGrupp

Ref<IAnalyytikaList> TBOAnalGrupp::GetAnalyytikad()
{
    BeforeGetProperty();
    if (!m_analyytikad)
        m_analyytikad = makeRef<TAnalGruppAnalyytikaList>(this);
    // Set on every call, also when the list came from SetStoredAnalyytikad, since IsValid reports
    // the codes as missing until this has happened.
    m_opened = true;
    return Ref<IAnalyytikaList>(m_analyytikad.get());
}

void TBOAnalGrupp::SetStoredAnalyytikad(const std::vector<Ref<IBOBase>>& links)
{
    if (!m_analyytikad)
        m_analyytikad = makeRef<TAnalGruppAnalyytikaList>(this, links);
}

bool TBOAnalGrupp::IsValid(IBOErrorList* errors)
{
    // The base result can be ignored: its errors land in the same list, and the count at the end
    // takes them in.
    TBORegister::IsValid(errors);
    if (!m_opened || !m_analyytikad || m_analyytikad->GetCount() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Analyytikad"), bekRequired));
    return errors->GetCount() == 0;
}

void TBOAnalGrupp::DoRefresh()
{
    if (!m_analyytikad)
        return;
    for (int i = m_analyytikad->GetCount() - 1; i >= 0; --i)
        m_analyytikad->GetItem(i)->Refresh();
}

void TBOAnalGrupp::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    // List and flag go together, so the next GetAnalyytikad builds a new list from the ID the
    // group has by then.
    m_analyytikad.reset();
    m_opened = false;
}

Ref<IAnalyytikaList> TBaseAnalyytikaList::ofOwner(TBOBase* owner, const QUuid& itemType, const QString& ownerColumn)
{
    const Ref<TBaseAnalyytikaList> list = makeRef<TBaseAnalyytikaList>(owner, itemType);
    // ownerColumn goes into the filter text as it stands, so it must be a column name: "Grupp"
    // with owner 7 gives "Grupp = 7". A null or new owner gets an empty list without a query.
    if (owner && owner->id() != 0)
        list->Load(QStringLiteral("%1 = %2").arg(ownerColumn).arg(owner->id()), QString(), false);
    return Ref<IAnalyytikaList>(list.get());
}
