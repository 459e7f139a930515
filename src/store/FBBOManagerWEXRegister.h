#pragma once
// The register mapper: catalogues, employees and contracts, units, departments, projects, teams, work zones,
// input routines, standard imports.

#include "store/FBBOManagerWEX.h"

class TFBBOManagerWEXRegister : public TFBBOManagerWEX {
public:
    explicit TFBBOManagerWEXRegister(IOPFInternalService* dataManager);

private:
    // --- analytics groups (FBBOManagerWEXRegisterAnal.cpp)
    void registerAnalActions();
    // The group row, then the rows of its removed codes, then its new codes; one transaction.
    void SaveTBOAnalGrupp(IBOBase* bo, TBOOPFInfo& info);
};
