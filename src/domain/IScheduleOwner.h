#pragma once
// The owners of month schedules: contracts, units, departments, teams and projects hand out the schedule
// of a month. The month schedules themselves are built by the schedule engine.

#include "opf/BOBase.h"
#include "opf/BOList.h"
#include "opf/TDateTime.h"

#include <QHash>

// The month schedule of an owner: the items of one month that belong to it.
class IObjektiKuuGraafik : public virtual RefCounted {
    WEX_INTERFACE(IObjektiKuuGraafik, "{6C0E2A51-3B8F-4F0D-9E1B-7A4D2C9F5E11}")
public:
    // The items dated on that day of the month; day 0 gives the month's items dated before its first day.
    virtual Ref<IBOList> GetGraafik(quint16 paev) = 0;
};

class IScheduleOwner : public virtual RefCounted {
    WEX_INTERFACE(IScheduleOwner, "{0D5B7F3A-8C21-4E6B-A9D4-2F1E6B8C7A32}")
public:
    virtual Ref<IObjektiKuuGraafik> GetKuuGraafik(quint16 aasta, quint16 kuu) = 0;
    // A schedule item of that day changed (saved or deleted): the owner marks the day.
    virtual void GraafikMuutus(quint16 aasta, quint16 kuu, quint16 paev) = 0;
    // The days of the month marked changed (bit d for day d) and not yet taken.
    virtual quint64 GetMuutunudPaevad(quint16 aasta, quint16 kuu) = 0;
    // Takes the marks of the month: the month schedule that recomputes them calls it.
    virtual quint64 VotaMuutunudPaevad(quint16 aasta, quint16 kuu) = 0;
};

// The change marks every schedule owner keeps for the months whose items changed.
class TScheduleOwnerMarks : public virtual IScheduleOwner {
public:
    void GraafikMuutus(quint16 aasta, quint16 kuu, quint16 paev) override;
    quint64 GetMuutunudPaevad(quint16 aasta, quint16 kuu) override;
    quint64 VotaMuutunudPaevad(quint16 aasta, quint16 kuu) override;

private:
    QHash<int, quint64> m_muutused;  // key aasta * 12 + kuu
};

// The first and the last day of a month an owner is asked for.
TDateTime kuuAlgus(quint16 aasta, quint16 kuu);
TDateTime kuuLopp(quint16 aasta, quint16 kuu);

// The refusal of the operations that need a month schedule while the schedule engine has none to give.
[[noreturn]] void kuuGraafikPuudub(const QString& operation);
