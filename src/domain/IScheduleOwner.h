#pragma once
// The owners of month schedules: contracts, units, departments, teams and projects hand out the schedule
// of a month. The month schedules themselves are built by the schedule engine.

#include "opf/BOBase.h"
#include "opf/BOList.h"
#include "opf/TDateTime.h"

#include <QHash>
#include <QList>

#include <functional>

class IBOVahetus;

// What every month schedule answers: its year and month.
class IBaseKuuGraafik : public virtual RefCounted {
    WEX_INTERFACE(IBaseKuuGraafik, "{64F2D9E9-133B-49EA-82F5-EF8F717518FB}")
public:
    virtual quint16 GetAasta() = 0;
    virtual quint16 GetKuu() = 0;
};

// The month schedule of an owner: the schedule items of one month that belong to it, by month, day and
// shift, with work-minute sums over them. Lists handed out are the schedule's cached lists: callers read
// them and do not change them. A filter object is a business object or nil.
class IObjektiKuuGraafik : public virtual IBaseKuuGraafik {
    WEX_INTERFACE(IObjektiKuuGraafik, "{EB5E9F4B-1415-4F6D-9F92-45B75964B08E}")
public:
    virtual Ref<IBOBase> GetGrObject() = 0;
    virtual quint16 GetPaevi() = 0;
    // Every item of the month, by start.
    virtual Ref<IBOList> GetGraafik() = 0;
    // The items dated on that day of the month; day 0 gives the month's items dated before its first day.
    virtual Ref<IBOList> GetGraafik(quint16 paev) = 0;
    virtual Ref<IBOList> GetGraafik(IBOVahetus* vahetus) = 0;
    // Nil when the shift has no item that day.
    virtual Ref<IBOList> GetGraafik(IBOVahetus* vahetus, quint16 paev) = 0;
    // The items that touch the day (a new list); nil outside 1..GetPaevi.
    virtual Ref<IBOList> GetPaevaGrItemid(quint16 paev) = 0;
    virtual Ref<IBOList> GetJargmiseKuuEsimesePaevaGraafik() = 0;
    virtual qint32 GetKuuGrItemeid(IBOVahetus* vahetus, IBOBase* filter) = 0;
    virtual qint32 GetKuuTootunnid(IBOVahetus* vahetus, bool kuuPiires, IBOBase* filter) = 0;
    virtual qint32 GetPaevaTootunnid(quint16 paev, bool puutuvad, IBOBase* filter) = 0;
    virtual qint32 GetPaevaTootunnidEx(quint16 paev, bool paevaAlgusest, bool paevaLopuni, IBOBase* filter) = 0;
    virtual qint32 GetVahetusePaevaTootunnid(IBOVahetus* vahetus, quint16 paev, bool ylePaeva, IBOBase* filter) = 0;
    virtual Ref<IBOList> GetVahetusedKasutusel() = 0;
    virtual Ref<IBOList> GetVahetusedKasutusel(quint16 paevi, const QList<TBOID>& liigid) = 0;
    // The items of that day changed: drops what the schedule cached for it (GetPaevi + 1: the whole month;
    // GetPaevi + 2: the next month's first day, whose work the last day shows).
    virtual void GraafikMuutus(quint16 paev) = 0;
};

class IScheduleOwner : public virtual RefCounted {
    WEX_INTERFACE(IScheduleOwner, "{0D5B7F3A-8C21-4E6B-A9D4-2F1E6B8C7A32}")
public:
    virtual Ref<IObjektiKuuGraafik> GetKuuGraafik(quint16 aasta, quint16 kuu) = 0;
    // A schedule item of that day changed (saved or deleted): the owner marks the day.
    virtual void GraafikMuutus(quint16 aasta, quint16 kuu, quint16 paev) = 0;
    // The same for a date.
    void GraafikMuutus(TDateTime kuupaev);
    // The days of the month marked changed (bit d for day d) and not yet taken.
    virtual quint64 GetMuutunudPaevad(quint16 aasta, quint16 kuu) = 0;
    // Takes the marks of the month: the month schedule that recomputes them calls it.
    virtual quint64 VotaMuutunudPaevad(quint16 aasta, quint16 kuu) = 0;
};

// The change marks every schedule owner keeps for the months whose items changed, and the one month
// schedule an organisational owner keeps: a change of a day reaches it, and a change of a month's last day
// reaches the next month's schedule as a change of its day 1.
class TScheduleOwnerMarks : public virtual IScheduleOwner {
public:
    using IScheduleOwner::GraafikMuutus;
    void GraafikMuutus(quint16 aasta, quint16 kuu, quint16 paev) override;
    quint64 GetMuutunudPaevad(quint16 aasta, quint16 kuu) override;
    quint64 VotaMuutunudPaevad(quint16 aasta, quint16 kuu) override;

protected:
    // The kept schedule when it is of that month, otherwise a new one from the factory, kept instead.
    Ref<IObjektiKuuGraafik> hoitudKuuGraafik(quint16 aasta, quint16 kuu,
                                             const std::function<Ref<IObjektiKuuGraafik>()>& looUus);

private:
    QHash<int, quint64> m_muutused;  // key aasta * 12 + kuu
    Ref<IObjektiKuuGraafik> m_kuuGraafik;
};

// The first and the last day of a month an owner is asked for.
TDateTime kuuAlgus(quint16 aasta, quint16 kuu);
TDateTime kuuLopp(quint16 aasta, quint16 kuu);
// Whether the period alates..kuni shares a day with algus..lopp. An empty end leaves its period open; an
// empty start is the earliest date anyway.
bool perioodidKattuvad(TDateTime alates, TDateTime kuni, TDateTime algus, TDateTime lopp);
