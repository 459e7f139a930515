#pragma once
// The analytics codes of one schedule activity: the link between the activity and a code, and the activity's
// list of links.

#include "domain/BOAnalyytika.h"
#include "domain/BOTegevus.h"
#include "schedule/IGraafik.h"

class IBOGrAnalyytika : public virtual IBOAnalListItm {
    WEX_INTERFACE(IBOGrAnalyytika, "{21DBC50A-E118-4FC5-BEA1-00000000001E}")
public:
    virtual Ref<IBOTegevus> GetTegevus() = 0;
    virtual void SetTegevus(IBOTegevus* value) = 0;
};

// The link's owner is the activity.
class TBOGrAnalyytika : public TBOAnalListItm, public virtual IBOGrAnalyytika {
    WEX_BO_CLASS(TBOGrAnalyytika)
public:
    QUuid GetBOGUID() override { return IBOGrAnalyytika::iid(); }
    QString BOName() override { return QStringLiteral("Töö analüütika"); }
    Ref<IBOTegevus> GetTegevus() override;
    void SetTegevus(IBOTegevus* value) override;
};

class TGrAnalyytikaList : public TBaseAnalyytikaList, public virtual ITegevuseAnalyytikad {
public:
    // A stored activity's links are loaded at once; a new activity starts with none.
    explicit TGrAnalyytikaList(TBOBase* tegevus);
    // The stored links of the activity as a set load of many activities read them.
    TGrAnalyytikaList(TBOBase* tegevus, const std::vector<Ref<IBOBase>>& links);

private:
    static QString filterOf(TBOID tegevus) { return QStringLiteral("Tegevus = %1").arg(tegevus); }
};
