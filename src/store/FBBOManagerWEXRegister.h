#pragma once
// The register mapper: catalogues, employees and contracts, units, departments, projects, teams, work zones,
// input routines, standard imports.

#include "store/FBBOManagerWEX.h"

class IBOStandardImport;
class IBOTooleping;

// The contract save offered to whoever writes many contracts in one transaction (the importers' save).
class IContractStore : public virtual IBOManager {
    WEX_INTERFACE(IContractStore, "{139A2329-6235-45BB-8DD7-3CA297FF6CF0}")
public:
    // Writes a contract version and its attributes in the caller's action (which ends the transaction) and
    // returns the version's ID; the caller gives the object its ID once the transaction is committed.
    virtual TBOID SalvestaTooleping(MapperAction& action, IBOTooleping* leping) = 0;
};

// The file a standard import ran, stored with the rows it imported: the import roles may write that one
// column of a definition and no other.
class IStdImportStore : public virtual IBOManager {
    WEX_INTERFACE(IStdImportStore, "{5B0E3C1D-7A24-4E61-9F3B-2C8D6A4E1F32}")
public:
    // "UPDATE TAB_StdImport SET DataDir=? WHERE UID=?" in the open unit of work (else a transaction of its
    // own); a definition deleted meanwhile is refused.
    virtual void SalvestaDataDir(IBOStandardImport* definitsioon, const QString& dataDir) = 0;
};

class TFBBOManagerWEXRegister : public TFBBOManagerWEX, public virtual IContractStore, public virtual IStdImportStore {
public:
    explicit TFBBOManagerWEXRegister(IOPFInternalService* dataManager);

    TBOID SalvestaTooleping(MapperAction& action, IBOTooleping* leping) override;
    void SalvestaDataDir(IBOStandardImport* definitsioon, const QString& dataDir) override;

private:
    // --- analytics groups (FBBOManagerWEXRegisterAnal.cpp)
    void registerAnalActions();
    // The group row, then the rows of its removed codes, then its new codes; one transaction.
    void SaveTBOAnalGrupp(IBOBase* bo, TBOOPFInfo& info);
    // The generic list; a full one also gives every loaded group without a code list its stored links,
    // read for all of them in one statement (their IDs joined as a set) with their codes in one more.
    void LoadListTBOAnalGrupp(IPersistentBOList* list, TBOOPFInfo& info);

    // --- input routines (FBBOManagerWEXRegisterRutiin.cpp)
    void registerRutiinActions();
    // The routine row, the rows of its removed templates, every stored template's ZOrder moved up by 100,
    // then each template with its condition; one transaction.
    void SaveTBOSisestusRutiin(IBOBase* bo, TBOOPFInfo& info);

    // --- contracts and teams (FBBOManagerWEXRegisterLeping.cpp)
    void registerLepingActions();
    // The version through SalvestaTooleping in a transaction of its own.
    void SaveTBOTooleping(IBOBase* bo, TBOOPFInfo& info);
    // The team row, every member in the list, then the removed members; one transaction.
    void SaveTBOTeam(IBOBase* bo, TBOOPFInfo& info);

    // --- standard imports (FBBOManagerWEXRegisterStdImp.cpp)
    void registerStdImportActions();
    // The definition's row by its UID in a read transaction of its own: the kind by its identifier, the blobs
    // as text, FRCN through StrToBoolean.
    void LoadTBOStandardImport(IBOBase* bo, TBOOPFInfo& info);
};
