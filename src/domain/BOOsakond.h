#pragma once
// Departments: an optional grouping of contract versions and of the work placed in them.

#include "domain/BORegistrid.h"
#include "domain/IScheduleOwner.h"

class IBOOsakond : public virtual IBORegisterExt {
    WEX_INTERFACE(IBOOsakond, "{21DBC50A-E118-4FC5-BEA1-000000000019}")
public:
    // The versions valid in the month that name the department themselves (optionally of one job title).
    virtual Ref<IBOList> GetToolepingud(quint16 aasta, quint16 kuu, IBOAmet* amet) = 0;
    virtual Ref<IBOList> GetVahetusePaev(IBOBase* vahetus, quint16 aasta, quint16 kuu, quint16 paev) = 0;
};

class TBOOsakond : public TBORegisterExt, public virtual IBOOsakond, public TScheduleOwnerMarks {
    WEX_BO_CLASS(TBOOsakond)
public:
    QUuid GetBOGUID() override { return IBOOsakond::iid(); }
    QString BOName() override { return QStringLiteral("Jaoskond"); }

    Ref<IBOList> GetToolepingud(quint16 aasta, quint16 kuu, IBOAmet* amet) override;
    Ref<IBOList> GetVahetusePaev(IBOBase* vahetus, quint16 aasta, quint16 kuu, quint16 paev) override;
    Ref<IObjektiKuuGraafik> GetKuuGraafik(quint16 aasta, quint16 kuu) override;
};
