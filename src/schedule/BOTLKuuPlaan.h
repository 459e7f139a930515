#pragma once
// The planned items and activities of an approved month plan: the same objects as the actual schedule under
// their own types and tables, so that the work-time arithmetic applies to the plan unchanged.

#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTegevus.h"

class IBOGrPlaaniToo : public virtual IBOTegevus {
    WEX_INTERFACE(IBOGrPlaaniToo, "{21DBC50A-E118-4FC5-BEA1-00000000002E}")
};

class IBOGrPlaaniAnalyytika : public virtual IBOGrAnalyytika {
    WEX_INTERFACE(IBOGrPlaaniAnalyytika, "{21DBC50A-E118-4FC5-BEA1-00000000002F}")
};

class TBOGrPlaaniItm : public TBOGraafikuItm, public virtual IBOGrPlaaniItm {
    WEX_BO_CLASS(TBOGrPlaaniItm)
public:
    QUuid GetBOGUID() override { return IBOGrPlaaniItm::iid(); }
    QUuid TegevusteTyyp() const override { return IBOGrPlaaniToo::iid(); }

protected:
    // The planned activities, read by the item from the plan's activity table.
    Ref<ITegevusteList> makeTegevused(bool load) override;

};

class TBOGrPlaaniToo : public TBOTegevus, public virtual IBOGrPlaaniToo {
    WEX_BO_CLASS(TBOGrPlaaniToo)
public:
    QUuid GetBOGUID() override { return IBOGrPlaaniToo::iid(); }
    // The activity's item when it is a planned one; nil otherwise.
    Ref<IBOGrPlaaniItm> GetGraafikPlaaniItm();
    void SetGraafikPlaaniItm(IBOGrPlaaniItm* value);

protected:
    Ref<ITegevuseAnalyytikad> makeAnalyytika() override;
};

class TBOGrPlaaniAnalyytika : public TBOGrAnalyytika, public virtual IBOGrPlaaniAnalyytika {
    WEX_BO_CLASS(TBOGrPlaaniAnalyytika)
public:
    QUuid GetBOGUID() override { return IBOGrPlaaniAnalyytika::iid(); }
    Ref<IBOGrPlaaniToo> GetPlaaniTegevus();
};

class TGrPlaaniAnalyytikaList : public TBaseAnalyytikaList, public virtual ITegevuseAnalyytikad {
public:
    // A stored planned activity's codes are loaded at once.
    explicit TGrPlaaniAnalyytikaList(TBOBase* tegevus);
};
