#pragma once
// Units of stored contracts with schedule items on a data manager that traces its statements, for the grid
// data sources; the user's preferences are those of a new user.

#include "schedule/TracedItemFixture.h"

#include "domain/BOSysUser.h"
#include "schedule/BOLisatasu.h"
#include "forms/base/FBaseData.h"
#include "opf/uBOUtils.h"
#include "views/DataSourceTootaja.h"
#include "views/xcWEXDataSource.h"

#include <QAbstractItemModelTester>

#include <memory>

namespace wextest {

class DataSourceDb : public TracedItemDb {
public:
    static void SetUpTestSuite()
    {
        TracedItemDb::SetUpTestSuite();
        SysSetup = newBO<TBOSysUser>().get();
        // The planner sees every unit: the rights' cut is tested on its own.
        CurrentSysUser->SetLPKAllyksused(lpkAll);
    }
    static void TearDownTestSuite()
    {
        SysSetup.reset();
        TxcWEXBaseDataSource::SetcxStyleTLEiKehti({});
        TxcWEXBaseDataSource::SetcxStyleNadalavahetus({});
        TracedItemDb::TearDownTestSuite();
    }

protected:
    static QString key(const char* prefix)
    {
        static int n = 0;
        return QString::fromLatin1(prefix) + QString::number(++n);
    }

    static Ref<TGrViewSetup> yksuseSetup(IBOAllyksus* yksus, TVaadeKind vaade = vkVahetus, TCellTextKind cell = cckVahH)
    {
        Ref<TGrViewSetup> s = TGrViewSetup::Create(pokAllyksus);
        s->SetAllyksus(yksus);
        s->SetVaade(vaade);
        s->SetCellText(cell);
        return s;
    }

    template <class T = TDataSourceVahetus>
    static std::unique_ptr<T> allikas(quint16 aasta, quint16 kuu, IGraafikViewSetup* setup)
    {
        return TxcWEXBaseDataSource::Create<T>(aasta, kuu, setup);
    }

    // A stored item of the contract on the shift, with an activity of the kind over the minutes when given.
    static Ref<IBOGraafikuItm> salvestatud(IBOTooleping* l, IBOVahetus* v, TDateTime kuupaev, TBOID tooliik = 0,
                                           int alg = 0, quint16 kestus = 0)
    {
        Ref<IBOGraafikuItm> i = item(l, v, kuupaev);
        if (tooliik)
            tegevus(i, tooliik, alg, kestus);
        i->Save();
        return i;
    }

    // A stored extra pay of a new kind for the contract on the day.
    static void lisatasu(IBOTooleping* l, TDateTime kuupaev, double summa)
    {
        Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
        liik->SetName(key("Lisatasu "));
        liik->Save();
        Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
        t->SetTooleping(l);
        t->SetKuupaev(kuupaev);
        t->SetLisatasu(liik);
        t->SetSumma(Currency::fromDouble(summa));
        t->Save();
    }

    // Every cell's text and background of the view, for the tests that count what a grid costs.
    static void loeVeerud(TDataSourceVahetus* s)
    {
        for (int r = 0; r < s->rowCount(); ++r)
            for (int c = 0; c < s->columnCount(); ++c) {
                s->data(s->index(r, c));
                s->data(s->index(r, c), Qt::BackgroundRole);
            }
    }

    // Every cell's text and background, as a grid shows them.
    static void loeKoik(QAbstractItemModel* m)
    {
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                m->data(m->index(r, c));
                m->data(m->index(r, c), Qt::BackgroundRole);
            }
    }
};

// Fails the test at the first rule of item models the source breaks.
inline std::unique_ptr<QAbstractItemModelTester> tester(QAbstractItemModel* m)
{
    return std::make_unique<QAbstractItemModelTester>(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
}

}  // namespace wextest
