#pragma once
// Schedule items of contracts in units on a data manager whose mappers record their statements, for the
// tests that count what a month costs.

#include "ItemFixture.h"

#include "domain/BOTooHMeetod.h"
#include "opf/BOCache.h"
#include "support/TracedDataManager.h"

#include <initializer_list>

namespace wextest {

class TracedItemDb : public ItemDb {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        s_dm = publishTracedDataManager(database().path());
    }
    static void TearDownTestSuite()
    {
        s_dm->clearCaches();
        ItemDb::TearDownTestSuite();
        s_dm.reset();
    }

protected:
    // A stored contract from 2008 in the unit, with the work-hours method and workload.
    static Ref<IBOTooleping> lepingUksuses(IBOAllyksus* yksus, const QString& key, TBOID meetod = 1, double koormus = 1)
    {
        Ref<IBOTooleping> l = leping(tooline(key), yksus, amet(key), d(2008, 1, 1));
        l->SetTooHMeetod(OPFService->Get<IBOTooHMeetod>(meetod));
        l->SetKoormus(Currency::fromDouble(koormus));
        l->Save();
        return OPFService->Get<IBOTooleping>(l->GetID());
    }

    // Ends the contract the day before the date and goes on with a new version of it in the unit from then.
    static Ref<IBOTooleping> uusVersioon(IBOTooleping* l, IBOAllyksus* yksus, TDateTime alates)
    {
        l->SetKuni(alates - 1);
        l->Save();
        Ref<IBOTooleping> uus = leping(l->GetTooline(), yksus, l->GetAmet(), alates);
        uus->SetTooHMeetod(l->GetTooHMeetod());
        uus->SetEelmineVersioon(l);
        uus->Save();
        return uus;
    }

    // Makes every object of the types new to the program, as when a planner opens a month: their identity
    // caches start empty. Objects held from before are cut off; ask for them again by ID.
    static void unustaTyybid(std::initializer_list<QUuid> types)
    {
        for (const QUuid& type : types)
            if (TBOOPFInfo* info = s_dm->GetBOOPFInfo(type))
                info->cache = std::make_unique<TRBTBOCache>();
    }

    // The IDs of a list's objects in list order, joined by commas: what two reads of a list are compared by.
    static QString idTekst(IBOList* list)
    {
        QStringList v;
        for (int i = 0; list && i < list->GetCount(); ++i)
            v << QString::number(list->GetItem(i)->GetID());
        return v.join(u',');
    }

    inline static Ref<TTracedDataManager> s_dm;
};

}  // namespace wextest
