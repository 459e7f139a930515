#pragma once
// What a contract version keeps of its schedules: the month schedules of a window over its overtime periods,
// the overtime-period sums, and the change notification that reaches them. The schedule engine implements it
// (it knows the month schedule classes); the contract holds one until it is refreshed or emptied.

#include "domain/IScheduleOwner.h"

#include <vector>

class IBOTooleping;
class IKuuGraafikTooleping;
class IYHPSummad;

class IToolepinguGraafikud : public virtual RefCounted {
public:
    // One schedule object per month of the window, shared by every caller; a month outside the window
    // takes the one spare slot.
    virtual Ref<IKuuGraafikTooleping> GetGraafik(quint16 aasta, quint16 kuu) = 0;
    virtual Ref<IObjektiKuuGraafik> GetObjektiGraafik(quint16 aasta, quint16 kuu) = 0;
    // The month schedules made so far, the window's and the spare's, in no particular order; a slot not
    // made yet is empty. A reference, not a copy: a reload walks every contract's months on each switch.
    virtual const std::vector<Ref<IKuuGraafikTooleping>>& TehtudKuud() const = 0;
    // Widens the window to hold the months from the first to the last (a set load over a range of months
    // reads them all; the spare alone would hold one of them).
    virtual void HoiaKuud(quint16 algAasta, quint16 algKuu, quint16 loppAasta, quint16 loppKuu) = 0;
    // Tells only the schedules already made; a month's last day also reaches the next month's day 1.
    virtual void GraafikMuutus(quint16 aasta, quint16 kuu, quint16 paev) = 0;
    virtual Ref<IYHPSummad> GetYHPSummad(TDateTime kuupaev) = 0;
    virtual void ResetYHPSummad(TDateTime kuupaev) = 0;
    virtual qint32 GetPaeviHaige(quint16 aasta, quint16 kuu) = 0;
    virtual qint32 GetPaeviPuhkusel(quint16 aasta, quint16 kuu) = 0;
    virtual qint32 GetPaeviTool(quint16 aasta, quint16 kuu) = 0;
    // Deletes every item of the month, each through its own delete.
    virtual void KustutaKuuGraafik(quint16 aasta, quint16 kuu) = 0;
    // Lets go of every month schedule and period sum (each period first drops what it holds).
    virtual void Tyhjenda() = 0;
    // Lets go of one month's schedule and the sums of the period that holds it; the next ask makes it anew.
    virtual void UnustaKuu(quint16 aasta, quint16 kuu) = 0;
};

// The contract version's schedules, made by the schedule engine.
Ref<IToolepinguGraafikud> LooToolepinguGraafikud(IBOTooleping* tooleping);
// Stores the norm of one month of the version (the month norm object of the schedule engine).
void SalvestaKuuNormtunnid(IBOTooleping* tooleping, quint16 aasta, quint16 kuu, qint32 minutid);
