#pragma once
// Schedule items of stored contracts: an employee with a contract in a unit and department, stored shifts of
// each kind, and items with activities built as the schedule windows build them.

#include "domain/BOAnalyytika.h"
#include "domain/PeopleFixture.h"
#include "domain/cEVDateServ.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTegevus.h"

namespace wextest {

class ItemDb : public PeopleDbTest {
public:
    static void SetUpTestSuite()
    {
        PeopleDbTest::SetUpTestSuite();
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    }
    static void TearDownTestSuite()
    {
        WorkTimeCalendar.reset();
        PeopleDbTest::TearDownTestSuite();
    }

protected:
    // A stored shift of the kind; names carry a counter so that tests do not meet each other's rows.
    static Ref<IBOVahetus> vahetus(TBOID kind, quint16 algMinut, quint16 kestus)
    {
        static int n = 0;
        Ref<IBOVahetus> v = OPFService->CreateNew<IBOVahetus>();
        v->SetName(QStringLiteral("Vahetus %1-%2").arg(kind).arg(++n));
        v->SetTahis(QStringLiteral("X%1").arg(n));
        v->SetLiik(OPFService->Get<IBOVahetuseLiik>(kind));
        v->SetAlgMinut(algMinut);
        v->SetKestus(kestus);
        v->Save();
        return OPFService->Get<IBOVahetus>(v->GetID());
    }

    static Ref<IBOOsakond> osakond(const QString& key)
    {
        Ref<IBOOsakond> o = OPFService->CreateNew<IBOOsakond>();
        o->SetName(QStringLiteral("Jaoskond ") + key);
        o->Save();
        return o;
    }

    static Ref<IBOProjekt> projekt(const QString& key, TDateTime alates)
    {
        Ref<IBOProjekt> p = OPFService->CreateNew<IBOProjekt>();
        p->SetName(QStringLiteral("Projekt ") + key);
        p->SetAlates(alates);
        p->Save();
        return p;
    }

    static Ref<IBOAnalyytikakood> kood(const QString& key)
    {
        Ref<IBOAnalyytikakood> k = OPFService->CreateNew<IBOAnalyytikakood>();
        k->SetName(QStringLiteral("Kood ") + key);
        k->Save();
        return k;
    }

    // A stored contract from 1 January 2010 of a new employee in a new unit (and department when asked).
    static Ref<IBOTooleping> isik(const QString& key, IBOOsakond* osak = nullptr, double koormus = 1)
    {
        Ref<IBOTooleping> l = leping(tooline(key), allyksus(key), amet(key), d(2010, 1, 1));
        l->SetOsakond(osak);
        l->SetKoormus(Currency::fromDouble(koormus));
        l->Save();
        return OPFService->Get<IBOTooleping>(l->GetID());
    }

    static Ref<IBOGraafikuItm> item(IBOTooleping* l, IBOVahetus* v, TDateTime kuupaev)
    {
        Ref<IBOGraafikuItm> i = OPFService->CreateNew<IBOGraafikuItm>();
        i->SetTooleping(l);
        i->SetVahetus(v);
        i->SetKuupaev(kuupaev);
        return i;
    }

    // A new activity of the seed's type added to the item.
    static Ref<IBOTegevus> tegevus(IBOGraafikuItm* i, TBOID tyyp, int alg, quint16 kestus)
    {
        const Ref<ITegevusteList> list = i->GetTegevused();
        Ref<IBOTegevus> t = supports<IBOTegevus>(list->LooUusTegevuseObj());
        t->SetGraafik(i);
        t->SetTooliik(OPFService->Get<IBOTooLiik>(tyyp));
        t->SetAlgIntervall(alg);
        t->SetKestus(kestus);
        list->LisaTegevus(t);
        return t;
    }

    // An activity row written straight into the database after the item's save, as an older program or a
    // database tool may have left one (the item's own save refuses activities that overlap): the item reads
    // its activities anew.
    static void lisaTegevusRida(IBOGraafikuItm* i, TBOID tyyp, int alg, int kestus)
    {
        exec(QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, Graafik, Tegevus, AlgMin, Kestus) "
                            "VALUES (GEN_ID(GEN_TAB_GrPaevaTood, 1), %1, %2, %3, %4)")
                 .arg(i->GetID())
                 .arg(tyyp)
                 .arg(alg)
                 .arg(kestus));
        i->Refresh();
    }

    // Start and length of each activity, in list order.
    static QList<QPair<int, int>> spans(IBOGraafikuItm* i)
    {
        QList<QPair<int, int>> result;
        const Ref<ITegevusteList> list = i->GetTegevused();
        for (int k = 0; k < list->GetCount(); ++k)
            result << qMakePair(list->GetTegevus(k)->GetAlgIntervall(), int(list->GetTegevus(k)->GetKestus()));
        return result;
    }

    static QStringList errorsOf(IBOBase* bo)
    {
        Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
        bo->IsValid(errors);
        QStringList texts;
        for (int k = 0; k < errors->GetCount(); ++k)
            texts << errors->GetItem(k)->GetMessage();
        return texts;
    }

    static TDateTime at(int y, int m, int day, int h, int min = 0) { return d(y, m, day) + (h * 60 + min) / 1440.0; }
};

}  // namespace wextest
