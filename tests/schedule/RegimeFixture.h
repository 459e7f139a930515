#pragma once
// Regimes built as the regime editor builds them, over a database fixture: days with the shift of their first
// variant, activities of a variant, and the regime day each date of a composition request gets.

#include "opf/OPFGlobal.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "support/TestHelpers.h"

#include <QList>

#include <functional>

namespace wextest {

// The regime helpers over a database fixture: ItemDb, or TracedItemDb for the tests that count statements.
template <class Db>
class RegimeOn : public Db {
protected:
    // A Monday-to-Friday regime with a day per shift (nil: a free day).
    static Ref<IBOTyypgraafik> reziim(const QString& nimi, const QList<IBOVahetus*>& vahetused)
    {
        Ref<IBOTyypgraafik> g = OPFService->CreateNew<IBOTyypgraafik>();
        g->SetName(nimi);
        g->SetMonday(true);
        g->SetTuesday(true);
        g->SetWednesday(true);
        g->SetThursday(true);
        g->SetFriday(true);
        for (IBOVahetus* v : vahetused)
            lisaPaev(g, v);
        return g;
    }

    static Ref<IBOTyypgraafikuPaev> lisaPaev(IBOTyypgraafik* g, IBOVahetus* v, quint16 nr = 0)
    {
        Ref<IBOTyypgraafikuPaev> p = OPFService->CreateNew<IBOTyypgraafikuPaev>();
        p->SetGraafik(g);
        p->SetPaevaNr(nr);
        p->GetPaevaObj(0)->SetVahetus(v);
        g->GetTyypPaevad()->LisaPaev(p);
        return p;
    }

    static Ref<IBOTyypGPaevaToo> too(IBOTyypgraafikuPaev* p, int variant, TBOID tyyp, int alg, quint16 kestus)
    {
        const Ref<ITegevusteList> list = p->GetPaevaObj(variant)->GetTegevused();
        Ref<IBOTyypGPaevaToo> t = supports<IBOTyypGPaevaToo>(list->LooUusTegevuseObj());
        t->SetTooliik(OPFService->Get<IBOTooLiik>(tyyp));
        t->SetAlgIntervall(alg);
        t->SetKestus(kestus);
        list->LisaTegevus(t);
        return t;
    }

    // The regime day number each date of the request gets; 0 for none.
    static QList<int> paevaNumbrid(IBOGraafikuKoostamine* k)
    {
        QList<int> nr;
        for (int n = 1; n <= k->GetKuuPaevadeArv(); ++n) {
            const Ref<IBOGraafikuKoostamisePaev> p = k->GetPaev(n);
            nr << (p && p->GetTyypPaev() ? int(p->GetTyypPaev()->GetPaevaNr()) : 0);
        }
        return nr;
    }

    static QString viga(const std::function<void()>& f) { return messageOf<EAppError>(f); }
};

}  // namespace wextest
