// The data source of one contract: calendar week rows of day records, and the plan view's rows and bands.

#include "DataSourceFixture.h"

#include "store/WEXDataManager.h"
#include "support/AsWorkstation.h"
#include "support/TracedDataManager.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Loads one contract's month into the data source and reads it back by row and column, first as a
// calendar of week rows and then as a plan view with one row a day. The view setup chooses the
// contract, the view and the cell text; after a change to it, SetViewSetup is called again before
// the cells are checked. Items are stored through the DataSourceDb helpers, and later changes are
// seen after RefreshData or a month switch. One test saves through a second data manager to stand
// for another workstation.
class DataSourceTootaja : public DataSourceDb {
protected:
    // Leaving out the view gives the calendar. A null contract is allowed and leaves the records
    // empty.
    static Ref<TGrViewSetup> lepinguSetup(IBOTooleping* l, TVaadeKind vaade = vkVahetus)
    {
        Ref<TGrViewSetup> s = TGrViewSetup::Create(pokTooleping);
        s->SetTooleping(l);
        s->SetVaade(vaade);
        return s;
    }
};

TEST_F(DataSourceTootaja, WeekRowsRunFromTheMondayOnOrBeforeTheFirst)
{
    const Ref<TGrViewSetup> setup = lepinguSetup(nullptr);
    auto s = allikas<TDataSourceTootaja>(2020, 3, setup);  // 31 days from a Sunday
    const auto t = tester(s.get());
    // The 1st is a Sunday, so six days of February come before it: 6 + 31 = 37 days need six rows
    // of seven.
    EXPECT_EQ(s->rowCount(), 6);
    EXPECT_EQ(s->columnCount(), 7);
    EXPECT_EQ(s->GetNadalaAlgus(), d(2020, 2, 24));
    EXPECT_EQ(s->GetCellDate(0, 6), d(2020, 3, 1));
    // Row 5, column 1 is 5 * 7 + 1 = 36 days after 24 February, which is 31 March in a leap year.
    EXPECT_EQ(s->GetCellDate(5, 1), d(2020, 3, 31));
    // The columns start with Monday, but the day numbers count from Sunday as 0, so column 6 gives
    // 0.
    EXPECT_EQ(s->GetColumnVahetus(0), 1);  // Monday
    EXPECT_EQ(s->GetColumnVahetus(6), 0);  // Sunday
    EXPECT_EQ(s->GetColumnBandKind(3), cbkKuupaev);
    EXPECT_EQ(s->headerData(6, Qt::Horizontal).toString(), QStringLiteral("P"));
    s->SetCurrentMonth(2021, 2);  // 28 days from a Monday
    // The one case without days of another month: 28 days from a Monday fill four rows exactly.
    EXPECT_EQ(s->rowCount(), 4);
    EXPECT_EQ(s->GetNadalaAlgus(), d(2021, 2, 1));
    s->SetCurrentMonth(2024, 6);  // 30 days from a Saturday
    // Five days of May and 30 of June are 35, exactly five rows.
    EXPECT_EQ(s->rowCount(), 5);
    EXPECT_EQ(s->GetNadalaAlgus(), d(2024, 5, 27));

    // Without a contract the records stay empty and the plan view has only dates.
    const TDataSourceTootaja::TCellRecord* kirje = s->GetCellData(0, 0);
    // The record itself exists even without a contract; a caller must look at its date or items,
    // not just at the pointer.
    ASSERT_TRUE(kirje);
    EXPECT_TRUE(isEmptyDate(kirje->kuupaev));
    EXPECT_FALSE(kirje->items);
    setup->SetVaade(vkToolepinguPlaan);
    s->SetViewSetup(2024, 6, setup);
    EXPECT_EQ(s->rowCount(), 30);
    EXPECT_EQ(s->columnCount(), 21);
    // The Value role gives the date as a number, while the display text is the letter of the
    // weekday and the day: 1 June 2024 is a Saturday, "L 1".
    EXPECT_EQ(s->data(s->index(0, TDataSourceTootaja::KuupaevaVeerg), int(TxcWEXBaseDataSource::Role::Value)).toDouble(),
              d(2024, 6, 1));
    EXPECT_EQ(s->data(s->index(0, TDataSourceTootaja::KuupaevaVeerg)).toString(), QStringLiteral("L 1"));
    for (int c = 0; c < s->columnCount(); ++c)
        EXPECT_EQ(s->data(s->index(0, c), int(TxcWEXBaseDataSource::Role::Value)).isValid(),
                  c == TDataSourceTootaja::KuupaevaVeerg)
            << c;
    // A view this source does not serve gives no rows and no band, not an error.
    setup->SetVaade(vkTooline);
    s->SetViewSetup(2024, 6, setup);
    EXPECT_EQ(s->rowCount(), 0);
    EXPECT_EQ(s->GetColumnBandKind(0), cbkNone);
}

TEST_F(DataSourceTootaja, CalendarRecordsHoldTheDaysItemsMinutesAndExtraPays)
{
    const QString k = key("DT");
    const Ref<IBOTooleping> l = lepingUksuses(allyksus(k), k);
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 1320, 480);
    salvestatud(l, paev, d(2024, 4, 29));  // the Monday before May 2024 (from a Wednesday)
    // 22:00 to 06:00, so two hours fall on 2 May and six on 3 May.
    salvestatud(l, oo, d(2024, 5, 2));
    lisatasu(l, d(2024, 5, 2), 7.5);

    const Ref<TGrViewSetup> setup = lepinguSetup(l);
    auto s = allikas<TDataSourceTootaja>(2024, 5, setup);
    const auto t = tester(s.get());
    // Monday 29 April to Friday 31 May is 33 days, which takes five rows. 2 May is then row 0,
    // column 3.
    ASSERT_EQ(s->rowCount(), 5);
    const TDataSourceTootaja::TCellRecord* esmaspaev = s->GetCellData(0, 0);
    EXPECT_EQ(esmaspaev->kuupaev, d(2024, 4, 29));
    ASSERT_TRUE(esmaspaev->items);
    EXPECT_EQ(esmaspaev->items->GetCount(), 1);
    EXPECT_EQ(esmaspaev->minutid, 480);
    const TDataSourceTootaja::TCellRecord* neljapaev = s->GetCellData(0, 3);
    EXPECT_EQ(neljapaev->kuupaev, d(2024, 5, 2));
    // With the default cell text the whole shift counts on the day it starts, also the part after
    // midnight.
    EXPECT_EQ(neljapaev->minutid, 480);
    EXPECT_EQ(neljapaev->lisatasud, Currency::fromDouble(7.5));
    EXPECT_EQ(s->data(s->index(0, 3)).toString(), QStringLiteral("2"));
    // The day's own hours count what falls inside the calendar day.
    setup->SetCellText(cckPaevH);
    s->SetViewSetup(2024, 5, setup);
    // From 22:00 to midnight is 120 minutes on 2 May; the other 360 belong to 3 May, which has no
    // item of its own.
    EXPECT_EQ(s->GetCellData(0, 3)->minutid, 120);
    EXPECT_EQ(s->GetCellData(0, 4)->minutid, 360);

    // A new item shows after a refresh.
    salvestatud(l, paev, d(2024, 5, 6));
    s->RefreshData(nullptr);
    EXPECT_EQ(s->GetCellData(1, 0)->minutid, 480);
    EXPECT_EQ(s->GetGridCellDataList(1, 0)->GetCount(), 1);
    // In the calendar the day's items come from GetGridCellDataList; GetCellDataList gives null
    // for the same cell.
    EXPECT_FALSE(s->GetCellDataList(1, 0));
}

// "Värskenda" and a month switch show what another workstation saved, in the month and on the days of the
// month before that the calendar shows; the redraw after the planner's own change reads nothing.
TEST_F(DataSourceTootaja, ARefreshOfEverythingAndAMonthSwitchShowWhatAnotherWorkstationSaved)
{
    const QString k = key("DW");
    const Ref<IBOTooleping> l = lepingUksuses(allyksus(k), k);
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> ohtu = vahetus(vhlToopaev, 840, 480);
    const TBOID muudetav = salvestatud(l, paev, d(2024, 5, 6))->GetID();
    salvestatud(l, paev, d(2024, 4, 29));
    auto s = allikas<TDataSourceTootaja>(2024, 5, lepinguSetup(l));
    const auto t = tester(s.get());
    // The shifts of a calendar cell's items; row 0 runs from Monday 29 April.
    auto vahetused = [&](int r, int c) {
        std::vector<TBOID> ids;
        const Ref<IBOList> items = s->GetGridCellDataList(r, c);
        for (int i = 0; items && i < items->GetCount(); ++i)
            ids.push_back(idOf(items->itemAs<IBOGraafikuItm>(i)->GetVahetus()));
        return ids;
    };
    using Vahetused = std::vector<TBOID>;
    EXPECT_EQ(vahetused(1, 0), Vahetused{paev->GetID()});
    EXPECT_EQ(vahetused(0, 0), Vahetused{paev->GetID()});
    EXPECT_EQ(vahetused(1, 1), Vahetused{});
    EXPECT_EQ(vahetused(0, 1), Vahetused{});

    // A second manager on the same database file, with its own login. Only IDs pass between the
    // two, and each fetches its own objects by them, so what this source has loaded is not touched
    // by the other's changes.
    const Ref<TWEXDataManager> teine = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(database().path()));
    ASSERT_TRUE(teine->Login(QStringLiteral("SYSDBA"), QString(), QString()));
    TBOID lisatud = 0;
    asWorkstation(teine.get(), [&] {
        const Ref<IBOTooleping> leping = OPFService->Get<IBOTooleping>(l->GetID());
        const Ref<IBOGraafikuItm> i = OPFService->Get<IBOGraafikuItm>(muudetav);
        i->SetVahetus(OPFService->Get<IBOVahetus>(ohtu->GetID()));
        i->Save();
        lisatud = salvestatud(leping, OPFService->Get<IBOVahetus>(paev->GetID()), d(2024, 5, 7))->GetID();
        // 30 April is outside May but visible in row 0, so a refresh must also read the days shown
        // before the 1st.
        salvestatud(leping, OPFService->Get<IBOVahetus>(ohtu->GetID()), d(2024, 4, 30));
    });

    // Cleared so that the list holds only what the next refresh sends.
    tracedStatements().clear();
    // Naming the contract only redraws from what is already loaded, so no statement is sent; null
    // reads everything again.
    s->RefreshData(l.get());
    EXPECT_EQ(tracedStatements(), QStringList{});
    s->RefreshData(nullptr);
    // 6 May has the changed shift, 7 May and 30 April the added items, and 29 April, which nobody
    // touched, stays as it was.
    EXPECT_EQ(vahetused(1, 0), Vahetused{ohtu->GetID()});
    EXPECT_EQ(vahetused(1, 1), Vahetused{paev->GetID()});
    EXPECT_EQ(vahetused(0, 1), Vahetused{ohtu->GetID()});
    EXPECT_EQ(vahetused(0, 0), Vahetused{paev->GetID()});

    // The other deletes the added item: June and back shows the day empty.
    asWorkstation(teine.get(), [&] { OPFService->Get<IBOGraafikuItm>(lisatud)->Delete(); });
    // Going to another month and back must read May again, with no call of RefreshData in between.
    s->SetCurrentMonth(2024, 6);
    s->SetCurrentMonth(2024, 5);
    EXPECT_EQ(vahetused(1, 1), Vahetused{});
    EXPECT_EQ(vahetused(1, 0), Vahetused{ohtu->GetID()});
    teine->clearCaches();
}

TEST_F(DataSourceTootaja, ThePlanViewSumsTheDaysItemsAndTakesTheEarliestTimes)
{
    const QString k = key("DP");
    const Ref<IBOTooleping> l = lepingUksuses(allyksus(k), k);
    const Ref<IBOVahetus> hommik = vahetus(vhlToopaev, 480, 240);
    const Ref<IBOVahetus> louna = vahetus(vhlToopaev, 780, 240);
    // Two items on one day: 08:00 to 12:00 and 13:00 to 17:00. Both go into the single row of 7
    // May, which is row 6.
    salvestatud(l, hommik, d(2024, 5, 7));
    salvestatud(l, louna, d(2024, 5, 7));

    const Ref<TGrViewSetup> setup = lepinguSetup(l, vkToolepinguPlaan);
    auto s = allikas<TDataSourceTootaja>(2024, 5, setup);
    const auto t = tester(s.get());
    ASSERT_EQ(s->rowCount(), 31);
    const auto graafik = [&](TColumnVahetusKind kind) {
        // The shift columns stand in the reverse order of the enum: kind 0 is in the last column
        // of the band and the highest kind in the first.
        return TDataSourceTootaja::GraafikuVeerud + ColumnVahetusCount - 1 - int(kind);
    };
    const auto value = [&](int column) { return s->data(s->index(6, column), int(TxcWEXBaseDataSource::Role::Value)); };
    EXPECT_EQ(s->GetColumnBandKind(graafik(cvkAlgKell)), cbkVahetus);
    EXPECT_EQ(s->GetColumnVahetus(graafik(cvkAlgKell)), int(cvkAlgKell));
    EXPECT_EQ(s->GetColumnBandKind(0), cbkPlaan);
    EXPECT_EQ(value(graafik(cvkAlgKell)).toInt(), 480);
    // The ends are 720 and 1020, and the smaller one is shown. Start and end together therefore do
    // not span the day, while the length is the sum 240 + 240.
    EXPECT_EQ(value(graafik(cvkLopKell)).toInt(), 720);  // the earliest end
    EXPECT_EQ(value(graafik(cvkKestus)).toInt(), 480);
    EXPECT_EQ(value(graafik(cvkTooH)).toInt(), 480);
    EXPECT_EQ(value(graafik(cvkNimi)).toString(), hommik->GetName() + QStringLiteral("; ") + louna->GetName());
    // The kinds are joined for each item without dropping repeats, so two shifts of one kind name
    // it twice.
    EXPECT_EQ(value(graafik(cvkLiik)).toString(), QStringLiteral("Tööpäev; Tööpäev"));
    EXPECT_EQ(s->data(s->index(6, graafik(cvkAlgKell))).toString(), QStringLiteral("08:00"));
    // No night minutes show as an empty text, not as 00:00.
    EXPECT_EQ(s->data(s->index(6, graafik(cvkOoH))).toString(), QString());
    // No approved plan: the plan band shows nothing.
    for (int c = 0; c < TDataSourceTootaja::KuupaevaVeerg; ++c)
        EXPECT_FALSE(value(c).isValid()) << c;
    EXPECT_EQ(s->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Vahetus"));
    EXPECT_EQ(s->headerData(TDataSourceTootaja::KuupaevaVeerg, Qt::Horizontal).toString(), QStringLiteral("Kuupäev"));
}

// The plan view's evening and night columns by the contract's work-hours method (day 06-18, evening 18-22,
// night 22-06, in a month before July 2009, when evening hours were still counted apart): a shift from 18:00
// to 02:00 and one from 19:00 to 02:00, each counted on its own day.
TEST_F(DataSourceTootaja, ThePlanViewsEveningAndNightColumnsFollowTheMethod)
{
    const QString k = key("ON");
    const Ref<IBOTooleping> l = lepingUksuses(allyksus(k), k, 1);
    // 18:00 to 02:00 gives four evening hours up to 22:00 and four night hours after it. The shift
    // from 19:00 has the same night but only three evening hours.
    salvestatud(l, vahetus(vhlToovahetus, 18 * 60, 480), d(2009, 5, 7));
    salvestatud(l, vahetus(vhlToovahetus, 19 * 60, 420), d(2009, 5, 9));
    auto s = allikas<TDataSourceTootaja>(2009, 5, lepinguSetup(l, vkToolepinguPlaan));
    const auto graafik = [&](TColumnVahetusKind kind) {
        return TDataSourceTootaja::GraafikuVeerud + ColumnVahetusCount - 1 - int(kind);
    };
    const auto value = [&](int row, TColumnVahetusKind kind) {
        // An empty value also turns into 0 here, so the texts are compared as well.
        return s->data(s->index(row, graafik(kind)), int(TxcWEXBaseDataSource::Role::Value)).toInt();
    };
    const struct {
        int row;
        int too, paev, ohtu, oo;
        const char* ohtuText;
        const char* ooText;
    } cases[] = {
        {6, 480, 0, 240, 240, "04:00", "04:00"},
        {8, 420, 0, 180, 240, "03:00", "04:00"},
        {7, 0, 0, 0, 0, "", ""},  // the morning after: nothing of the night before
    };
    for (const auto& c : cases) {
        // Row 6 is 7 May, so a failure names the day of the month.
        SCOPED_TRACE(c.row + 1);
        EXPECT_EQ(value(c.row, cvkTooH), c.too);
        EXPECT_EQ(value(c.row, cvkPaH), c.paev);
        EXPECT_EQ(value(c.row, cvkOhH), c.ohtu);
        EXPECT_EQ(value(c.row, cvkOoH), c.oo);
        EXPECT_EQ(s->data(s->index(c.row, graafik(cvkOhH))).toString(), QString::fromLatin1(c.ohtuText));
        EXPECT_EQ(s->data(s->index(c.row, graafik(cvkOoH))).toString(), QString::fromLatin1(c.ooText));
    }
    EXPECT_EQ(s->headerData(graafik(cvkOhH), Qt::Horizontal).toString(), QStringLiteral("Õh h"));
    EXPECT_EQ(s->headerData(graafik(cvkOoH), Qt::Horizontal).toString(), QStringLiteral("Öö h"));
}

TEST_F(DataSourceTootaja, CellStylesComeFromTheDaysItemsAndTheContract)
{
    const QString k = key("DS");
    // The contract ends on 15 May, which leaves the second half of the month outside it.
    const Ref<IBOTooleping> l = leping(tooline(k), allyksus(k), amet(k), d(2008, 1, 1), d(2024, 5, 15));
    l->Save();
    salvestatud(l, OPFService->Get<IBOVahetus>(7), d(2024, 5, 8));
    // The style for days when the contract is not in force is set on the class, not on one source,
    // and is given a colour that can be recognised below.
    TxcWEXBaseDataSource::SetcxStyleTLEiKehti(MakeGridStyle(Qt::gray));
    auto s = allikas<TDataSourceTootaja>(2024, 5, lepinguSetup(l));
    const auto style = [&](int row, int column) { return s->data(s->index(row, column), Qt::BackgroundRole).value<QColor>(); };
    // The colour comes from the kind of the day's shift. 9 May has no item and lies within the
    // contract, so it has no colour; 16 May is the first day after the end and gets the grey.
    EXPECT_EQ(style(1, 2), WinColorToQColor(OPFService->Get<IBOVahetuseLiik>(vhlHaigus)->GetVarvus()));  // 8 May
    EXPECT_EQ(style(1, 3), QColor());                                                                    // 9 May
    EXPECT_EQ(style(2, 3), QColor(Qt::gray));                                                            // 16 May
}

}  // namespace
