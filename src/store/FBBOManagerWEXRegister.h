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
    // The generic list; a full one also gives every loaded group without a code list its stored links,
    // read for all of them in one statement (batches of SetBatch groups) with their codes in one more.
    void LoadListTBOAnalGrupp(IPersistentBOList* list, TBOOPFInfo& info);
};
