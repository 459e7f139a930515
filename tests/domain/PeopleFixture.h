#pragma once
// A logged-in run for employees, contracts and their owners: the settings published, a system user who
// may see personal codes, and helpers that store the references a contract needs.

#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOSystemUser.h"
#include "support/SettingsDbTest.h"

namespace wextest {

class PeopleDbTest : public SettingsDbTest {
public:
    static void SetUpTestSuite()
    {
        SettingsDbTest::SetUpTestSuite();
        CurrentSysUser = newBO<TSystemUser>().get();
    }
    static void TearDownTestSuite()
    {
        CurrentSysUser.reset();
        SettingsDbTest::TearDownTestSuite();
    }

protected:
    static TDateTime d(int y, int m, int day) { return encodeDate(y, m, day); }

    // A stored employee; names and codes carry the key so that tests do not meet each other's rows.
    static Ref<IBOTooline> tooline(const QString& key)
    {
        Ref<IBOTooline> t = OPFService->CreateNew<IBOTooline>();
        t->SetEesnimi(QStringLiteral("Eha"));
        t->SetPerenimi(QStringLiteral("Tamm ") + key);
        t->SetIsikukood(QStringLiteral("4") + key);
        t->Save();
        return t;
    }

    static Ref<IBOAllyksus> allyksus(const QString& key, TDateTime alates = EmptyDate, TDateTime kuni = EmptyDate)
    {
        Ref<IBOAllyksus> a = OPFService->CreateNew<IBOAllyksus>();
        a->SetName(QStringLiteral("Üksus ") + key);
        a->SetAlates(alates);
        a->SetKuni(kuni);
        a->Save();
        return a;
    }

    static Ref<IBOAmet> amet(const QString& key)
    {
        Ref<IBOAmet> a = OPFService->CreateNew<IBOAmet>();
        a->SetName(QStringLiteral("Amet ") + key);
        a->Save();
        return a;
    }

    // A contract version that passes every rule: full time, 8-hour days, one-month overtime periods
    // starting in its own month, method 4.
    static Ref<IBOTooleping> leping(IBOTooline* t, IBOAllyksus* a, IBOAmet* am, TDateTime alates, TDateTime kuni = EmptyDate)
    {
        Ref<IBOTooleping> l = OPFService->CreateNew<IBOTooleping>();
        l->SetTooline(t);
        l->SetAllyksus(a);
        l->SetAmet(am);
        l->SetTooHMeetod(OPFService->Get<IBOTooHMeetod>(4));
        l->SetKoormus(Currency::fromInt(1));
        l->SetNormpaevaH(480);
        l->SetYleHPeriood(1);
        int y = 0, m = 0, day = 0;
        decodeDate(alates, y, m, day);
        l->SetYleHPerAlgKuu(quint16(m));
        l->SetAlates(alates);
        l->SetKuni(kuni);
        return l;
    }
};

}  // namespace wextest
