#pragma once
// The register mapper: catalogues, employees and contracts, units, departments, projects, teams, work zones,
// input routines, standard imports.

#include "store/FBBOManagerWEX.h"

class IBOTooleping;

class TFBBOManagerWEXRegister : public TFBBOManagerWEX {
public:
    explicit TFBBOManagerWEXRegister(IOPFInternalService* dataManager);

    // Writes a contract version and its attributes in the caller's action (which ends the transaction) and
    // returns the version's ID; the caller gives the object its ID once the transaction is committed.
    TBOID SalvestaTooleping(MapperAction& action, IBOTooleping* leping);

private:
    // --- analytics groups (FBBOManagerWEXRegisterAnal.cpp)
    void registerAnalActions();
    // The group row, then the rows of its removed codes, then its new codes; one transaction.
    void SaveTBOAnalGrupp(IBOBase* bo, TBOOPFInfo& info);

    // --- contracts and teams (FBBOManagerWEXRegisterLeping.cpp)
    void registerLepingActions();
    // The version through SalvestaTooleping in a transaction of its own.
    void SaveTBOTooleping(IBOBase* bo, TBOOPFInfo& info);
    // The team row, every member in the list, then the removed members; one transaction.
    void SaveTBOTeam(IBOBase* bo, TBOOPFInfo& info);
};
