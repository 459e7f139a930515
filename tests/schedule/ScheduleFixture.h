#pragma once
// A shift with activities as the schedule engine's derived classes make one, over the seed's shift kinds and
// activity types of a fresh WEX database.

#include "schedule/BOTegevus.h"
#include "opf/OPFGlobal.h"
#include "schedule/cBaseTegevuseKestus.h"
#include "schedule/cVahetusTegevustega.h"
#include "support/SettingsDbTest.h"

namespace wextest {

// The texts a check adds to a fresh error list, in order.
inline QStringList findings(const std::function<void(IBOErrorList*)>& check)
{
    Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    check(errors);
    QStringList texts;
    for (int i = 0; i < errors->GetCount(); ++i)
        texts << errors->GetItem(i)->GetMessage();
    return texts;
}

// An activity of the test day: a schedule-day activity, so that analytics can hang on it, with the checks
// of the shared activity base.
class TTestTegevus : public TBOTegevus {
public:
    bool IsValid(IBOErrorList* errors) override { return TBaseTegevuseKestus::IsValid(errors); }

protected:
    QString valjaspoolVahetust(IBOVahetus* v) override { return TBaseTegevuseKestus::valjaspoolVahetust(v); }
};

class TTestTegevusteList : public TBaseTegevusteList {
public:
    explicit TTestTegevusteList(TBOBase* owner) : TBaseTegevusteList(IBOTegevus::iid(), owner) {}
    // The activity type has no mapper here: the list makes its own.
    Ref<IBOTegevuseKestus> LooUusTegevuseObj() override { return Ref<IBOTegevuseKestus>(newBO<TTestTegevus>().get()); }
};

class TTestPaev : public TVahetusTegevustega {
public:
    Ref<ITegevusteList> GetTegevused() override
    {
        if (!tegevusedIfMade())
            setTegevused(makeRef<TTestTegevusteList>(this).get());
        return tegevusedIfMade();
    }
};

class ScheduleDb : public SettingsDbTest {
protected:
    // An unsaved shift of the kind from the start minute for the length.
    static Ref<IBOVahetus> vahetus(TBOID kind, quint16 algMinut, quint16 kestus, const QString& name = QStringLiteral("Test"))
    {
        Ref<IBOVahetus> v = OPFService->CreateNew<IBOVahetus>();
        v->SetName(name);
        v->SetLiik(OPFService->Get<IBOVahetuseLiik>(kind));
        v->SetAlgMinut(algMinut);
        v->SetKestus(kestus);
        return v;
    }

    static Ref<TTestPaev> paev(IBOVahetus* v)
    {
        Ref<TTestPaev> p = newBO<TTestPaev>();
        p->SetVahetus(v);
        return p;
    }

    // A new activity of the seed's type, added to the day when one is given.
    static Ref<TTestTegevus> tegevus(TBOID tyyp, int alg, quint16 kestus, TTestPaev* p = nullptr, IBOTasuliik* tasuliik = nullptr)
    {
        Ref<TTestTegevus> t = newBO<TTestTegevus>();
        t->SetTooliik(OPFService->Get<IBOTooLiik>(tyyp));
        t->SetAlgIntervall(alg);
        t->SetKestus(kestus);
        t->SetTasuliik(tasuliik);
        if (p) {
            t->SetOwner(p);
            p->GetTegevused()->LisaTegevus(t);
        }
        return t;
    }

    static Ref<IBOTasuliik> tasuliik(const QString& name)
    {
        Ref<IBOTasuliik> t = OPFService->CreateNew<IBOTasuliik>();
        t->SetName(name);
        t->Save();
        return t;
    }

    static QStringList placement(TBaseTegevuseKestus* t)
    {
        return findings([t](IBOErrorList* errors) { t->ValidateTegevusteKattuvus(errors); });
    }
};

}  // namespace wextest
