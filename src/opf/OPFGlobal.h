#pragma once
// Process-wide persistence globals, set by the program at start-up and cleared at its end.

#include "opf/OPFFilterBuilder.h"
#include "opf/OPFIntf.h"

extern Ref<IOPF> OPFService;
// The data manager for a call; EBOMngrError "Andmehaldur puudub ..." while none is set.
IOPF& opfService();
extern Ref<IOPFFilterBuilder> OPFFilterBuilder;
extern Ref<IUserRightsService> OPFUserRights;
extern Ref<RefCounted> OPFRightsSubject;  // never assigned: always nil
