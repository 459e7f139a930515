#pragma once
// A second workstation in one test process: the program reaches its data manager through OPFService, so the
// steps run with the other manager put in its place, and the own one back afterwards, also on a throw.

#include "opf/OPFGlobal.h"
#include "store/WEXDataManager.h"

#include <functional>

namespace wextest {

inline void asWorkstation(TWEXDataManager* dm, const std::function<void()>& steps)
{
    const Ref<IOPF> own = OPFService;
    const Ref<IOPFFilterBuilder> ownFilters = OPFFilterBuilder;
    OPFService = dm;
    OPFFilterBuilder = dm->GetFilterBuilder();
    try {
        steps();
    } catch (...) {
        OPFService = own;
        OPFFilterBuilder = ownFilters;
        throw;
    }
    OPFService = own;
    OPFFilterBuilder = ownFilters;
}

}  // namespace wextest
