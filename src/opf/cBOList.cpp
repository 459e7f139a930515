/*
 * Keeps ordered lists of reference-counted business objects and the rules for changing them. A
 * load empties the list, stores its texts and hands the list to the data service, and Refresh
 * repeats that with the stored texts. A child list adds an owner: AddItem and DeleteItem check
 * that it still exists, change the items and then mark it changed. The plain Add, Insert and
 * DeleteAt take no notice of the owner.
 */
#include "opf/cBOList.h"

#include "opf/BOBaseImp.h"
#include "opf/OPFGlobal.h"

#include <algorithm>

TBaseBOList::TBaseBOList(const QUuid& type, bool lazyLoad)
    : m_type(type), m_lazy(lazyLoad)
{
}

Ref<IBOBase> TBaseBOList::GetItem(int index)
{
    if (index < 0 || index >= GetCount())
        return {};
    return m_items[static_cast<size_t>(index)];
}

int TBaseBOList::IndexOf(IBOBase* bo)
{
    if (!bo)
        return -1;
    return IndexOf(bo->GetID());
}

int TBaseBOList::IndexOf(TBOID id)
{
    // Searches from the end, so the last of several equal IDs wins: for IDs 5, 7, 5 the answer for
    // 5 is 2.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (m_items[static_cast<size_t>(i)]->GetID() == id)
            return i;
    return -1;
}

IOPFFilterBuilder* TBaseBOList::GetFilterBuilder()
{
    return OPFService ? OPFService->GetFilterBuilder() : nullptr;
}

void TBaseBOList::GetDescriptions(QStringList& strings)
{
    for (const auto& bo : m_items)
        strings << bo->Description();
}

bool TBaseBOList::Refresh()
{
    // The getters return copies, so Load can overwrite the stored texts while it still uses its
    // arguments. A list that was never loaded passes empty texts.
    return Load(GetFilter(), GetOrderBy(), GetDistinct());
}

bool TBaseBOList::RefreshOrdered(const QString& orderBy)
{
    return Load(GetFilter(), orderBy, GetDistinct());
}

bool TBaseBOList::Delete(IBOBase* bo)
{
    // The object is found by its ID, not its address. A null or absent object gives index -1,
    // which DeleteAt answers with false.
    return DeleteAt(IndexOf(bo));
}

bool TBaseBOList::DeleteAt(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

bool TBaseBOList::Load(const QString& filter, const QString& orderBy, bool distinct)
{
    m_items.clear();
    // The service receives only the list, so the texts must be stored before the call.
    KeepLoadTexts(filter, orderBy, distinct);
    opfService().LoadBOList(this);
    return !m_items.empty();
}

void TBaseBOList::KeepLoadTexts(const QString& filter, const QString& orderBy, bool distinct)
{
    if (!m_texts)
        m_texts = std::make_unique<LoadTexts>();
    m_texts->filter = filter.trimmed();
    m_texts->orderBy = orderBy.trimmed();
    m_texts->distinct = distinct;
}

void TBaseBOList::Add(IBOBase* bo)
{
    if (!bo)
        throw EBOError(QStringLiteral("BO peab olema määratud!"));
    m_items.emplace_back(bo);
}

void TBaseBOList::Insert(int index, IBOBase* bo)
{
    if (!bo)
        throw EBOError(QStringLiteral("BO peab olema määratud!"));
    // Negative indexes are raised to 0 before the cast, which would turn -1 into a huge number and
    // append. With three items, index -1 inserts at 0 and index 9 at 3.
    const auto at = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, m_items.size());
    m_items.emplace(m_items.begin() + static_cast<std::ptrdiff_t>(at), bo);
}

// --- TExQueryBOList

TExQueryBOList::TExQueryBOList(const QUuid& type, const QString& dbTable, const QString& idField)
    : TBaseBOList(type, true), m_table(dbTable), m_idField(idField)
{
}

// --- TBaseChildList

// --- TOwnedList

TOwnedList::TOwnedList(TBOBase* owner) : m_owner(owner), m_hadOwner(owner != nullptr) {}

TBOBase* TOwnedList::changingOwner() const
{
    // m_hadOwner separates a list whose owner is gone, which throws, from one created without an
    // owner, which may change freely and gets nullptr.
    if (!m_owner.get() && m_hadOwner)
        throw EBOError(QStringLiteral("Nimekirja omanik on juba vabastatud, nimekirja ei saa enam muuta!"));
    return m_owner.get();
}

void TOwnedList::markOwnerChanged() const
{
    if (TBOBase* owner = changingOwner())
        owner->AfterSetPropertyFromList();
}

// --- TBaseChildList

TBaseChildList::TBaseChildList(const QUuid& type, TBOBase* owner)
    : TBaseBOList(type, true), TOwnedList(owner)
{
}

Ref<IBOList> TBaseChildList::GetDeletedItems()
{
    if (!m_deleted)
        m_deleted = makeRef<TBaseBOList>(GetBOGUID(), true);
    return Ref<IBOList>(static_cast<IEditableBOList*>(m_deleted.get()));
}

void TBaseChildList::DoListChanged()
{
    markOwnerChanged();
}

void TBaseChildList::AddItem(IBOBase* bo)
{
    // Called only for its exception, so that nothing has changed when the owner turns out to be
    // gone.
    changingOwner();
    // Compares addresses, so a different object with an equal ID is accepted.
    for (int i = 0; i < GetCount(); ++i)
        if (GetItem(i).get() == bo)
            throw EBOError::CreateBOErr(bo, QStringLiteral("See objekt on juba nimekirjas!"));
    Add(bo);
    DoListChanged();
}

void TBaseChildList::DeleteItem(IBOBase* bo)
{
    changingOwner();
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (GetItem(i).get() == bo) {
            // Called to make sure m_deleted exists. The object joins that list before it leaves
            // this one, so a reference is held throughout the move.
            GetDeletedItems();
            m_deleted->Add(bo);
            DeleteAt(i);
            DoListChanged();
            return;
        }
    }
    throw EBOError::CreateBOErr(bo, QStringLiteral("Antud objekt ei ole selles nimekirjas!"));
}

void TBaseChildList::UpdateItem(IBOBase* bo)
{
    // A null object gives -1 here and so does not reach GetState below.
    if (IndexOf(bo) < 0)
        throw EBOError::CreateBOErr(bo, QStringLiteral("Antud objekt ei ole selles nimekirjas!"));
    if (bo->GetState() == boData)
        return;
    DoListChanged();
}
