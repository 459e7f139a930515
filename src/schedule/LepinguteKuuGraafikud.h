#pragma once
// The months of many contracts read together: a grid of a unit's contracts with their sum columns and period
// balances asks every contract for the months of its overtime period, and month by month each month would read
// its own items. This reads the items of all those months, with their activities and analytics, in a fixed
// number of statements and hands each contract month its share, months without items included. A contract
// month opened on its own still reads itself.

#include <QtGlobal>

class IBOList;

// The contract versions of the list's employees, read as LaeToolisteToolepingud reads them after the employees'
// own rows: a fixed number of statements whatever the list's size. With koik false only of the employees whose
// contract ends or follows an earlier version (the chains the month's sums walk); with it, of every one (for
// each version's whole contract period). Call it before the months' load.
void LaeLepinguteVersioonid(IBOList* lepingud, bool koik);

// The contracts' months of the overtime period that holds the month (the month alone for a contract without
// a period) and the month after it, whose first day holds the items running past the period; with the month's
// extra pays of every contract, and whether a month has an approved plan or items made from a regime.
void LaeLepinguteKuuGraafikud(IBOList* lepingud, quint16 aasta, quint16 kuu);

// The same load asked to reload: what the contracts hold is checked against the database's notes of writes
// (and, for months whose notes are unknown or old, against their rows) in a fixed number of statements. The
// months that show a day another workstation wrote, added or deleted items on since they were read (all the
// contract's months, where its rows were compared) read again with the load; the others keep theirs. So do the
// month's extra pays of a contract: read again only where its days have notes they have not seen. Items with
// unsaved changes stay as the planner left them. Whether anything had changed.
bool LaeLepinguteKuuGraafikudUuesti(IBOList* lepingud, quint16 aasta, quint16 kuu);

// Drops the notes of schedule writes (table TAB_GrMuutus) older than the database keeps them: at login, after
// a reload that met one, and at a reload half an hour after this process last dropped them. Where it cannot
// (another workstation is at it, or the login may not), the next time does.
void KustutaVanadMuutused();

// The range form of the reload: the months the contracts hold checked as above, then the range form of the load.
// What a report or an export of several months runs, so that it prints what the database holds.
bool LaeLepinguteKuuGraafikudUuesti(IBOList* lepingud, quint16 algAasta, quint16 algKuu, quint16 loppAasta, quint16 loppKuu);

// The range form: the contracts' months of every overtime period the months from the first to the last touch
// (the range's months alone for a contract without a period) and the month after the last of them, with
// every month of the range's extra pays, plans and regimes, in the statements of one month. Each contract
// keeps all those months (and the range's extra pays) until it is refreshed, so the range's figures read nothing more.
void LaeLepinguteKuuGraafikud(IBOList* lepingud, quint16 algAasta, quint16 algKuu, quint16 loppAasta, quint16 loppKuu);

