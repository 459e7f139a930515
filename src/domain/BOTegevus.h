#pragma once
// An activity of a schedule day: only its type so far. Its operations come with the activity class, whose
// unit then completes this declaration.

#include "domain/cBaseKestusBO.h"

class IBOTegevus : public virtual IBOTegevuseKestus {
    WEX_INTERFACE(IBOTegevus, "{21DBC50A-E118-4FC5-BEA1-000000000005}")
};
