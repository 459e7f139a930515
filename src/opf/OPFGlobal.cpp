/*
 * Holds the process-wide service references and hands out the data manager, throwing while none is
 * set.
 */
#include "opf/OPFGlobal.h"

Ref<IOPF> OPFService;
Ref<IOPFFilterBuilder> OPFFilterBuilder;
Ref<IUserRightsService> OPFUserRights;
Ref<RefCounted> OPFRightsSubject;

IOPF& opfService()
{
    if (!OPFService)
        throw EBOMngrError(QStringLiteral("Andmehaldur puudub (OPFService ei ole määratud)!"));
    return *OPFService;
}
