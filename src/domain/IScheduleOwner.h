#pragma once
// The owners of month schedules: contracts, units, departments, teams and projects hand out the schedule
// of a month. The month schedules themselves are built by the schedule engine.

#include "opf/BOBase.h"
#include "opf/TDateTime.h"

// The month schedule of an owner: the items of one month that belong to it.
class IObjektiKuuGraafik : public virtual RefCounted {
    WEX_INTERFACE(IObjektiKuuGraafik, "{6C0E2A51-3B8F-4F0D-9E1B-7A4D2C9F5E11}")
};

class IScheduleOwner : public virtual RefCounted {
    WEX_INTERFACE(IScheduleOwner, "{0D5B7F3A-8C21-4E6B-A9D4-2F1E6B8C7A32}")
public:
    virtual Ref<IObjektiKuuGraafik> GetKuuGraafik(quint16 aasta, quint16 kuu) = 0;
};

// The first and the last day of a month an owner is asked for.
TDateTime kuuAlgus(quint16 aasta, quint16 kuu);
TDateTime kuuLopp(quint16 aasta, quint16 kuu);

// The refusal of the operations that need a month schedule while the schedule engine has none to give.
[[noreturn]] void kuuGraafikPuudub(const QString& operation);
