#include "opf/OwnerLink.h"

#include "opf/BOBaseImp.h"

#include <algorithm>

void TOwnerLink::set(TBOBase* owner)
{
    if (owner == m_owner)
        return;
    if (m_owner)
        std::erase(m_owner->m_ownerLinks, this);
    m_owner = owner;
    if (m_owner)
        m_owner->m_ownerLinks.push_back(this);
}

TBOBase* ownerObjectOf(IBOBase* bo)
{
    if (!bo)
        return nullptr;
    auto* persistent = supports<IBOPersistent>(bo);
    if (!persistent)
        throw EBOError(QStringLiteral("Omanik ei ole äriobjekt!"));
    return persistent->BOObject();
}
