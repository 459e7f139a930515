/*
 * Threads each link into a list headed in its owner, m_ownerLinks, and moves it when the owner
 * changes.
 */
#include "opf/OwnerLink.h"

#include "opf/BOBaseImp.h"

void TOwnerLink::set(TBOBase* owner)
{
    if (owner == m_owner)
        return;
    if (m_owner) {
        // Walking by the address of each pointer lets the head and a later link be unhooked by the
        // same assignment.
        TOwnerLink** at = &m_owner->m_ownerLinks;
        while (*at && *at != this)
            at = &(*at)->m_next;
        if (*at)
            *at = m_next;
        m_next = nullptr;
    }
    m_owner = owner;
    if (m_owner) {
        m_next = m_owner->m_ownerLinks;
        m_owner->m_ownerLinks = this;
    }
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
