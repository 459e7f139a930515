#pragma once
// What the windows ask of the program's main window: the month schedule's year and month, its unit and
// project, and a reload of its data. Until the shell installs its main window the defaults answer:
// today's month, no unit, department, team or project, nothing to reload.

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOTeam.h"

class TMainWndServices {
public:
    virtual ~TMainWndServices() = default;

    virtual int GetAasta();
    virtual int GetKuu();
    // The unit selected in the month schedule, or none.
    virtual Ref<IBOAllyksus> GetCurrentAllyksus() { return {}; }
    // The project shown when the month schedule shows a project, else none.
    virtual Ref<IBOProjekt> GetCurrentProjekt() { return {}; }
    // The department and the team selected in the month schedule, or none.
    virtual Ref<IBOOsakond> GetCurrentOsakond() { return {}; }
    virtual Ref<IBOTeam> GetCurrentTeam() { return {}; }
    // Reloads the month schedule's data.
    virtual void RefreshGraafik() {}
};

// The installed main window, or the defaults.
TMainWndServices& MainWnd();
// Installs the main window (none: the defaults again); the caller keeps it alive while it is installed.
void SetMainWnd(TMainWndServices* services);
