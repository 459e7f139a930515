#pragma once
// The column specs of the register lists, pick lists and find lists. They start Estonian; the language
// switch puts English headers into all but the extra-pays and standard-imports specs.

#include "domain/TypGrView.h"

#include <QString>

struct TWEXColumnSpecs {
    QString nimi;            // name
    QString nimiKood;        // name and code
    QString vahetused;       // shifts
    QString tooLiigid;       // activity types
    QString tasuliigid;      // pay types
    QString tootajad;        // employees
    QString tootajaLepingud; // contracts of one employee
    QString lepingudTootajaga; // contracts with their employee
    QString reziimid;        // regimes
    QString tyypPaevad;      // typical days
    QString teamid;          // teams
    QString projektid;       // projects
    QString kasutajad;       // system users
    QString rutiinid;        // input routines
    QString lisatasud;       // extra pays
    QString standardImpordid; // standard imports
};

// The run's specs.
const TWEXColumnSpecs& WEXColumns();
// Estonian or English headers (the two Estonian-only specs never change).
void SetWEXColumnsLanguage(TUILanguage language);
