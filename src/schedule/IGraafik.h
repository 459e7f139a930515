#pragma once
// The shared interfaces of the schedule engine (a shift with its activities, the activity list, the analytics
// of a schedule activity) and its free work-minute functions.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/BOAnalyytika.h"
#include "domain/BOVahetus.h"
#include "domain/cBaseKestusBO.h"
#include "opf/BOList.h"

class ITegevusteList;

// A shift together with the timed activities worked inside it: schedule items, planned items, typical days,
// regime-day variants, composition days.
class IVahetusToodega : public virtual IBOBase {
    WEX_INTERFACE(IVahetusToodega, "{09473F7C-A584-4680-875C-6C075C6084EA}")
public:
    virtual Ref<ITegevusteList> GetTegevused() = 0;
    // Nil on a free day.
    virtual Ref<IBOVahetus> GetVahetus() = 0;
    // A shift of a kind that is no working day takes every activity out (into the deleted activities).
    virtual void SetVahetus(IBOVahetus* value) = 0;
    // Nil without a shift.
    virtual Ref<IBOList> LubatudTooliigid() = 0;
    // Day fraction relative to the owner's date (above 1 after midnight); the empty date when none.
    virtual TDateTime GetTooAlgKell() = 0;
};

// The activities of one shift-with-activities; removed ones wait in the deleted activities until the owner's
// save deletes the stored ones.
class ITegevusteList : public virtual IBOList {
    WEX_INTERFACE(ITegevusteList, "{EFE8D07B-77C7-4A46-BB76-50DE584AE7C2}")
public:
    // Of equal starts the one nearest the front; nil for an empty list.
    virtual Ref<IBOTegevuseKestus> GetVaraseimTegevus() = 0;
    // Of equal ends the one nearest the back; nil for an empty list.
    virtual Ref<IBOTegevuseKestus> GetHiliseimTegevus() = 0;
    virtual Ref<IBOList> GetKustutatudTegevused() = 0;
    // A new empty activity of the list's type; not added.
    virtual Ref<IBOTegevuseKestus> LooUusTegevuseObj() = 0;
    virtual void KustutaTegevus(IBOTegevuseKestus* tegevus) = 0;
    virtual void LisaTegevus(IBOTegevuseKestus* tegevus) = 0;
    // An activity of the list was edited: a changed one marks the owner changed.
    virtual void TegevusMuutus(IBOTegevuseKestus* tegevus) = 0;

    // The item at the index as an activity; nil when it is none.
    virtual Ref<IBOTegevuseKestus> GetTegevus(int index) = 0;
};

// The analytics codes of one schedule activity.
class ITegevuseAnalyytikad : public virtual IAnalyytikaList {
    WEX_INTERFACE(ITegevuseAnalyytikad, "{10CE92D6-36B7-4100-BD87-7F00A712C1DE}")
};

// The sum of the lengths of the activities whose type reduces work time exactly when the flag says so;
// activities of type 11 (not working time) and activities without a type are left out.
quint16 SumTegevusteMins(ITegevusteList* tegevused, bool vahendabTootunde);

// The work minutes of a shift with its activities, without a date: 0 without a shift or on a kind that is no
// working day; kinds 1 and 7 the shift less its reducing activities; kind 4 its working activities, or
// without activities the norm day of today's month parameters; kinds 8 and 10 the working activities less
// the reducing ones (never below 0); other kinds 0.
quint16 GetTooajaMinuteid(IVahetusToodega* vahetusToodega);
