#pragma once
// What an object held before a dialog wrote the user's input into it: its published values and its state.
// A collect dialog copies the controls into its object on OK even when the host then refuses them; a
// cancel afterwards puts the values from before the dialog back, so that an object that is not stored
// (an activity of an unsaved item, a member of an unsaved team) does not keep what was given up.

#include "opf/BOBase.h"
#include "opf/BOProperty.h"

#include <utility>
#include <vector>

class TBOSnapshot {
public:
    // Takes the object's values now (none: nothing to take or restore).
    explicit TBOSnapshot(IBOBase* bo);

    // Writes back every value that differs from the one taken, then the state (a stored object that was
    // unchanged is unchanged again).
    void Restore();

private:
    Ref<IBOBase> m_bo;
    std::vector<std::pair<const PropInfo*, PropValue>> m_values;
    TBOState m_state = boUnknown;
};
