#include "opf/OPFGlobal.h"

Ref<IOPF> OPFService;
Ref<IOPFFilterBuilder> OPFFilterBuilder;
Ref<IUserRightsService> OPFUserRights;
Ref<RefCounted> OPFRightsSubject;
