#pragma once
// The canned object lists that windows, wizards, data sources, importers and reports share. Each call
// builds a new list, fills its objects in a fixed number of statements and hands it to the caller.

#include "opf/BOList.h"
#include "opf/TDateTime.h"

#include <QHash>

#include <memory>

class IBOAllyksus;
class IBOAmet;
class IBOOsakond;
class IBOTyypgraafik;

// The database procedure's further narrowing of the contracts on a regime; none given: no narrowing.
struct TLepinguteValik {
    IBOBase* allyksus = nullptr;
    IBOBase* osakond = nullptr;
    IBOBase* amet = nullptr;
    IBOBase* team = nullptr;
    IBOBase* projekt = nullptr;
};

class TWEXQuerys {
public:
    // Registers by name. Units and departments are those the logged-in user may see.
    Ref<IBOList> GetAllyksused();
    Ref<IBOList> GetAmetid();
    Ref<IBOList> GetOsakonnad();
    Ref<IBOList> GetLisatasuLiigid();
    Ref<IBOList> GetTasuliigid();
    Ref<IBOList> GetTyypgraafikud();
    Ref<IBOList> GetTyypPaevad();
    // Each regime's number of days by its ID, in one statement (regimes without days are absent).
    QHash<TBOID, int> GetTyypgraafikuPaevadeArv();
    Ref<IBOList> GetVahetusteLiigid();

    // Top-level projects valid on the date, or in some day of the month; by name.
    Ref<IBOList> GetAktiivsedProjektid(TDateTime paev);
    Ref<IBOList> GetAktiivsedProjektid(quint16 aasta, quint16 kuu);
    // Teams with a membership in the month, by name.
    Ref<IBOList> GetAktiivsedTeamid(quint16 aasta, quint16 kuu);
    // Contract versions valid in the month, by surname, first name and start; a unit or position that is
    // absent or unsaved does not narrow the list.
    Ref<IBOList> GetToolepingud(quint16 aasta, quint16 kuu, IBOAllyksus* allyksus = nullptr, IBOAmet* amet = nullptr);
    // Contract versions of the department valid in the month (no department: those without one).
    Ref<IBOList> GetOsakonnaToolepingud(quint16 aasta, quint16 kuu, IBOOsakond* osakond, IBOAmet* amet = nullptr);
    // Contract versions valid in alates..kuni whose employee has no shift in the schedule in that period.
    Ref<IBOList> GetGraafikutaToolepingud(IBOAllyksus* allyksus, IBOAmet* amet, TDateTime alates, TDateTime kuni);
    // User shifts, system shifts or both (of one kind when liik is not 0): user shifts first, each group by
    // start time and name. Neither group: no list.
    Ref<IBOList> GetVahetused(bool kasutaja, bool systeemsed, TBOID liik);

    // The shifts that start at the minute of the day and last as long (user and system shifts), by name.
    Ref<IBOList> GetSamaAjagaVahetused(quint16 algMinut, quint16 kestus);

    // Contracts with a schedule row composed from the regime in alates..kuni.
    Ref<IBOList> GetTyypgraafikuLepingud(IBOTyypgraafik* reziim, TDateTime alates, TDateTime kuni,
                                         const TLepinguteValik& valik = {});

    // The analytics groups that hold every one of the codes (and maybe others), each once, read in one
    // statement with the codes bound; no codes: no list.
    Ref<IBOList> GetKoodidegaAnalGrupid(const QList<TBOID>& koodid);
};

// The run's catalogue: the login makes it (EnsureWEXQuerys), the program frees it at its end.
extern std::unique_ptr<TWEXQuerys> WEXQuerys;
// The catalogue, made first when there is none yet.
TWEXQuerys& EnsureWEXQuerys();
