#pragma once
// An activity of a schedule day: a timed piece of work inside the shift of a schedule item, booked to a unit,
// department, project and pay type. The schedule engine implements it beside the schedule item.

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/cBaseKestusBO.h"

class IBOGraafikuItm;
class ITegevuseAnalyytikad;

class IBOTegevus : public virtual IBOTegevuseKestus {
    WEX_INTERFACE(IBOTegevus, "{21DBC50A-E118-4FC5-BEA1-000000000005}")
public:
    virtual Ref<IBOGraafikuItm> GetGraafik() = 0;
    virtual void SetGraafik(IBOGraafikuItm* value) = 0;
    virtual Ref<IBOProjekt> GetProjekt() = 0;
    virtual void SetProjekt(IBOProjekt* value) = 0;
    virtual Ref<IBOAllyksus> GetAllyksus() = 0;
    virtual void SetAllyksus(IBOAllyksus* value) = 0;
    virtual Ref<IBOOsakond> GetOsakond() = 0;
    virtual void SetOsakond(IBOOsakond* value) = 0;
    virtual Ref<ITegevuseAnalyytikad> GetAnalyytika() = 0;
    // Half-open calendar overlap with [rangeStart, rangeEnd); true when the activity has no placement.
    virtual bool Overlap(TDateTime rangeStart, TDateTime rangeEnd) = 0;
    using IBaseKestusBO::Overlap;
};
