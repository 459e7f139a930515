/*
 * Copies an object's writable published values and its state, and later writes back those that
 * differ. An object without IBOPersistent leaves the snapshot empty, and Restore then does
 * nothing.
 */
#include "forms/base/BOSnapshot.h"

#include "opf/BOBaseImp.h"

namespace {

bool sameValue(const PropValue& a, const PropValue& b)
{
    if (a.index() != b.index())
        return false;
    // References are compared by identity: two objects with equal contents still count as
    // different.
    if (const auto* ra = std::get_if<Ref<IBOBase>>(&a))
        return ra->get() == std::get<Ref<IBOBase>>(b).get();
    return std::visit(
        [&](const auto& va) -> bool {
            using V = std::decay_t<decltype(va)>;
            if constexpr (std::is_same_v<V, Ref<IBOBase>>)
                return false;  // handled above
            else
                return va == std::get<V>(b);
        },
        a);
}

}  // namespace

TBOSnapshot::TBOSnapshot(IBOBase* bo)
{
    auto* persistent = supports<IBOPersistent>(bo);
    if (!persistent)
        return;
    m_bo = bo;
    TBOBase& object = *persistent->BOObject();
    for (const PropInfo* info : persistent->BOClass().properties.all()) {
        if (info->isReadOnly())
            continue;
        m_values.emplace_back(info, info->get(object));
    }
    m_state = object.state();
}

void TBOSnapshot::Restore()
{
    auto* persistent = supports<IBOPersistent>(m_bo.get());
    if (!persistent)
        return;
    TBOBase& object = *persistent->BOObject();
    // Equal values are skipped, so their setters do not run needlessly.
    for (const auto& [info, value] : m_values)
        if (!sameValue(info->get(object), value))
            info->set(object, value);
    // Comes last, so that a state change caused by the setters above is overwritten too.
    object.SetIDState(object.id(), m_state);
}
