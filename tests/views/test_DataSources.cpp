// The grid data source of units, projects, teams, departments and filters: its columns, what each day cell
// shows and how it is styled, the sums, the employee and date views, and what a reload and a refresh cost.

#include "DataSourceFixture.h"

#include "domain/BOOsakond.h"
#include "domain/BOTeam.h"
#include "domain/BOProjekt.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/WEXDataManager.h"

#include <QSignalSpy>

#include <algorithm>
#include <set>

#include <QDate>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

QStringList& traced = tracedStatements();

class DataSources : public DataSourceDb {
protected:
    // The text, value and background of the day cell of view 0.
    static QString tekst(TDataSourceVahetus* s, int row, int paev)
    {
        return s->data(s->index(row, 21 + paev)).toString();
    }
    static QVariant vaartus(TDataSourceVahetus* s, int row, int column)
    {
        return s->data(s->index(row, column), int(TxcWEXBaseDataSource::Role::Value));
    }
    static QColor taust(TDataSourceVahetus* s, int row, int paev)
    {
        return s->data(s->index(row, 21 + paev), Qt::BackgroundRole).value<QColor>();
    }
    static int reaNumber(TDataSourceVahetus* s, IBOTooleping* l)
    {
        for (int r = 0; r < s->rowCount(); ++r)
            if (idOf(s->GetTooleping(r)) == l->GetID())
                return r;
        return -1;
    }
    // A unit of n contracts from 2008, each with a day shift on the 4th and 5th of March 2024.
    static Ref<IBOAllyksus> yksusLepingutega(int n, IBOVahetus* v, std::vector<Ref<IBOTooleping>>* lepingud = nullptr)
    {
        const QString k = key("DS");
        const Ref<IBOAllyksus> u = allyksus(k);
        for (int i = 0; i < n; ++i) {
            const Ref<IBOTooleping> l = lepingUksuses(u, k + u'-' + QString::number(i));
            salvestatud(l, v, d(2024, 3, 4));
            salvestatud(l, v, d(2024, 3, 5));
            if (lepingud)
                lepingud->push_back(l);
        }
        return u;
    }
};

TEST_F(DataSources, ColumnsFollowTheViewAndTheMonth)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOAllyksus> u = yksusLepingutega(2, v);
    const Ref<TGrViewSetup> setup = yksuseSetup(u);
    auto s = allikas(2021, 2, setup);  // 28 days, from a Monday
    const auto t = tester(s.get());
    EXPECT_EQ(s->rowCount(), 2);
    EXPECT_EQ(s->columnCount(), 22 + 28 + 11);
    EXPECT_EQ(s->GetColumnBandKind(21), cbkTootaja);
    EXPECT_EQ(s->GetColumnBandKind(22), cbkKuupaev);
    EXPECT_EQ(s->GetColumnKuuPaev(22), 1);
    EXPECT_EQ(s->GetColumnKuuPaev(49), 28);
    EXPECT_EQ(s->GetColumnBandKind(50), cbkSummad);
    EXPECT_EQ(s->GetColumnSummad(50), cskNormH);
    EXPECT_EQ(s->GetColumnSummad(60), cskPuhkeP);
    const auto header = [&](int c, TxcWEXBaseDataSource::Role role) { return s->headerData(c, Qt::Horizontal, int(role)).toInt(); };
    EXPECT_EQ(header(49, TxcWEXBaseDataSource::Role::ColumnTag), 28);
    EXPECT_EQ(header(51, TxcWEXBaseDataSource::Role::ColumnTag), int(cskTooH));
    EXPECT_EQ(header(5, TxcWEXBaseDataSource::Role::BandKind), int(cbkTootaja));
    EXPECT_EQ(s->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Amet"));
    EXPECT_EQ(s->headerData(22, Qt::Horizontal).toString(), QStringLiteral("1 E"));
    EXPECT_EQ(s->headerData(50, Qt::Horizontal).toString(), QStringLiteral("Norm h"));

    // The employee view: ten shift columns, the days, one sum; a row per shift in use.
    setup->SetVaade(vkTooline);
    s->SetViewSetup(2024, 3, setup);
    EXPECT_EQ(s->columnCount(), 10 + 31 + 1);
    EXPECT_EQ(s->rowCount(), 1);
    EXPECT_EQ(s->GetColumnBandKind(9), cbkVahetus);
    EXPECT_EQ(s->GetColumnKuuPaev(10), 1);
    EXPECT_EQ(s->GetColumnBandKind(41), cbkSummad);
    EXPECT_EQ(s->headerData(41, Qt::Horizontal).toString(), QStringLiteral("Summa"));
    EXPECT_EQ(messageOf<EAppError>([&] { s->GetColumnSummad(41); }), QStringLiteral("ei saa arvutada summa veeru liiki"));
    // The date view: the contract columns, then one column per shift.
    setup->SetVaade(vkKuupaev);
    s->SetViewSetup(2024, 3, setup);
    EXPECT_EQ(s->columnCount(), 22 + 1);
    EXPECT_EQ(s->GetColumnBandKind(22), cbkVahetus);
    EXPECT_EQ(s->GetColumnKuuPaev(22), 0);
    EXPECT_EQ(s->headerData(22, Qt::Horizontal, int(TxcWEXBaseDataSource::Role::ColumnTag)).toInt(), v->GetID());
    EXPECT_EQ(s->headerData(22, Qt::Horizontal).toString(), v->GetName());
    setup->SetVaade(vkToolepinguPlaan);
    s->SetViewSetup(2024, 3, setup);
    EXPECT_EQ(s->rowCount(), 0);
    EXPECT_EQ(messageOf<EAppError>([&] { s->GetColumnBandKind(0); }), QStringLiteral("Tundmatu vaate liik"));

    for (const auto& edit : std::vector<std::function<void()>>{[&] { s->AppendRecord(); }, [&] { s->InsertRecord(0); },
                                                                [&] { s->DeleteRecord(0); },
                                                                [&] { s->SetValue(0, 0, 1); }})
        EXPECT_EQ(messageOf<EAppError>(edit), QStringLiteral("Pole ette nähtud!"));
    EXPECT_FALSE(s->flags(s->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(messageOf<EAppError>([] { TxcWEXBaseDataSource::Create<TDataSourceVahetus>(2024, 3, nullptr); }),
              QStringLiteral("aSource peab olema <> nil"));
}

// One contract's March 2024 (from a Friday): each day holds the case of one rule.
class DayCells : public DataSources {
public:
    static void SetUpTestSuite()
    {
        DataSources::SetUpTestSuite();
        u = allyksus(QStringLiteral("Päevad"));
        l = lepingUksuses(u, QStringLiteral("Päevad"));
        paev = vahetus(vhlToopaev, 480, 480);
        const Ref<IBOVahetus> kord1 = vahetus(vhlKordPaevas, 0, 60);
        const Ref<IBOVahetus> kord2 = vahetus(vhlKordPaevas, 60, 60);
        const Ref<IBOVahetus> oo = vahetus(vhlToovahetus, 1320, 480);
        const Ref<IBOVahetus> ohtu = vahetus(vhlToovahetus, 840, 480);
        const Ref<IBOVahetus> hommik = vahetus(vhlToopaev, 480, 240);
        const Ref<IBOVahetus> lounaOhtu = vahetus(vhlToopaev, 780, 240);
        // A system shift beyond the 49 that have styles.
        Ref<IBOVahetus> sys = OPFService->CreateNew<IBOVahetus>();
        sys->SetName(QStringLiteral("Süsteemne 60"));
        sys->SetTahis(QStringLiteral("S6"));
        sys->SetLiik(OPFService->Get<IBOVahetuseLiik>(vhlPuhkus));
        sys->SetSysteemne(true);
        sys->SetAlgMinut(0);
        sys->SetKestus(1440);
        sys->Save();
        suurSysteemne = sys->GetID();

        salvestatud(l, kord1, d(2024, 3, 4));
        // A second kind-10 item of the day, as older data holds them: a save refuses it today.
        exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) "
                            "VALUES (GEN_ID(GEN_TAB_Graafik, 1), '2024-03-04', %1, %2)")
                 .arg(kord2->GetID())
                 .arg(l->GetID()));
        salvestatud(l, paev, d(2024, 3, 4));
        salvestatud(l, oo, d(2024, 3, 5));  // 22:00 to 06:00
        salvestatud(l, OPFService->Get<IBOVahetus>(7), d(2024, 3, 11));  // sick
        salvestatud(l, oo, d(2024, 3, 12));
        salvestatud(l, ohtu, d(2024, 3, 13));
        lisatasu(l, d(2024, 3, 14), 12.3456);
        lisatasu(l, d(2024, 3, 15), 5);
        lisatasu(l, d(2024, 3, 15), -5);
        salvestatud(l, hommik, d(2024, 3, 18), tlkTooluus, 0, 240);  // a downtime over the whole shift
        salvestatud(l, sys, d(2024, 3, 19));
        salvestatud(l, hommik, d(2024, 3, 21));
        salvestatud(l, lounaOhtu, d(2024, 3, 21));
        salvestatud(l, paev, d(2024, 3, 22));
        // A second contract that ended on the 10th.
        lopetanud = leping(tooline(QStringLiteral("Päevad lõpp")), u, amet(QStringLiteral("Päevad lõpp")), d(2008, 1, 1),
                           d(2024, 3, 10));
        lopetanud->Save();
        TxcWEXBaseDataSource::SetcxStyleTLEiKehti(MakeGridStyle(Qt::gray));
        TxcWEXBaseDataSource::SetcxStyleNadalavahetus(MakeGridStyle(Qt::yellow));
    }
    static void TearDownTestSuite()
    {
        u.reset();
        l.reset();
        lopetanud.reset();
        paev.reset();
        DataSources::TearDownTestSuite();
    }

protected:
    // The cells of the contract for the cell text kind.
    std::unique_ptr<TDataSourceVahetus> paevad(TCellTextKind kind)
    {
        m_setup = yksuseSetup(u, vkVahetus, kind);
        auto s = allikas(2024, 3, m_setup);
        m_rida = reaNumber(s.get(), l);
        return s;
    }

    inline static Ref<IBOAllyksus> u;
    inline static Ref<IBOTooleping> l;
    inline static Ref<IBOTooleping> lopetanud;
    inline static Ref<IBOVahetus> paev;
    inline static TBOID suurSysteemne = 0;
    Ref<TGrViewSetup> m_setup;
    int m_rida = -1;
};

TEST_F(DayCells, CountsLeaveRepeatedShiftsOutAndHoursShowWhatTheDayHolds)
{
    auto count = paevad(cckCount);
    ASSERT_GE(m_rida, 0);
    EXPECT_EQ(vaartus(count.get(), m_rida, 21 + 4).toInt(), 1);  // two kind-10 shifts and one ordinary
    EXPECT_EQ(tekst(count.get(), m_rida, 2), QString());          // nothing for none

    auto tunnid = paevad(cckVahH);
    EXPECT_EQ(vaartus(tunnid.get(), m_rida, 21 + 22).toInt(), 480);
    EXPECT_EQ(tekst(tunnid.get(), m_rida, 22), QStringLiteral("08:00"));
    // Without work the cell shows the symbols: the sick day's, and the shift all in downtime in the
    // downtime shift's colour.
    EXPECT_EQ(tekst(tunnid.get(), m_rida, 11), QStringLiteral("H"));
    EXPECT_EQ(vaartus(tunnid.get(), m_rida, 21 + 18).toInt(), 0);
    EXPECT_EQ(tekst(tunnid.get(), m_rida, 18),
              l->GetGraafik(2024, 3)->GetGraafik(18)->itemAs<IBOGraafikuItm>(0)->GetVahetus()->GetTahis());
    const TCellInfo* seisak = tunnid->GetCellInfoVahetus(m_rida, 21 + 18);
    ASSERT_TRUE(seisak);
    EXPECT_EQ(seisak->style, TxcWEXBaseDataSource::GetVahetuseStyle(downtimeShift()));

    // The day's own hours: the night shift's part inside the calendar day.
    auto paevaH = paevad(cckPaevH);
    EXPECT_EQ(vaartus(paevaH.get(), m_rida, 21 + 5).toInt(), 120);
    EXPECT_EQ(vaartus(paevaH.get(), m_rida, 21 + 6).toInt(), 360);
}

TEST_F(DayCells, TextsJoinTheShiftsFromTheLastWithTheUsersSeparator)
{
    const Ref<IBOList> paev21 = l->GetGraafik(2024, 3)->GetGraafik(21);
    ASSERT_EQ(paev21->GetCount(), 2);
    const Ref<IBOVahetus> esimene = paev21->itemAs<IBOGraafikuItm>(0)->GetVahetus();
    const Ref<IBOVahetus> teine = paev21->itemAs<IBOGraafikuItm>(1)->GetVahetus();
    auto desc = paevad(cckDesc);
    EXPECT_EQ(tekst(desc.get(), m_rida, 21), teine->Description() + QStringLiteral("; ") + esimene->Description());
    EXPECT_EQ(tekst(desc.get(), m_rida, 11), QStringLiteral("Haigus"));
    auto tahis = paevad(cckTahis);
    EXPECT_EQ(tekst(tahis.get(), m_rida, 21), teine->GetTahis() + QStringLiteral("; ") + esimene->GetTahis());
    auto liik = paevad(cckLiik);
    EXPECT_EQ(tekst(liik.get(), m_rida, 21), QStringLiteral("T; T"));
    EXPECT_EQ(tekst(liik.get(), m_rida, 11), QStringLiteral("H"));
}

TEST_F(DayCells, ClockTimesShowWorkRunningOverMidnightOnBothDays)
{
    auto kellad = paevad(cckKellad);
    EXPECT_EQ(tekst(kellad.get(), m_rida, 5), QStringLiteral("22."));
    EXPECT_EQ(tekst(kellad.get(), m_rida, 6), QStringLiteral(".6"));
    EXPECT_EQ(tekst(kellad.get(), m_rida, 13), QStringLiteral(".6; 14..22"));
    EXPECT_EQ(tekst(kellad.get(), m_rida, 11), QStringLiteral("H"));
    EXPECT_EQ(tekst(kellad.get(), m_rida, 22), QStringLiteral("8..16"));

    // With the end on the start's day: the times of each item as they are.
    SysSetup->SetVahLoppAlgusePaeval(true);
    auto paevas = paevad(cckKellad);
    EXPECT_EQ(tekst(paevas.get(), m_rida, 5), QStringLiteral("22..6"));
    EXPECT_EQ(tekst(paevas.get(), m_rida, 6), QString());
    SysSetup->SetVahLoppAlgusePaeval(false);
}

TEST_F(DayCells, ExtraPayCellsCountThousandthsAndShowTheDayOtherwise)
{
    auto tasud = paevad(cckLisatasu);
    EXPECT_EQ(tasud->GetCellInfoVahetus(m_rida, 21 + 14)->number, 12345);
    EXPECT_DOUBLE_EQ(vaartus(tasud.get(), m_rida, 21 + 14).toDouble(), 12.345);
    EXPECT_EQ(tekst(tasud.get(), m_rida, 15), QStringLiteral("0"));
    EXPECT_EQ(tekst(tasud.get(), m_rida, 16), QString());
    // A sick day without extra pays shows its symbol in its colour.
    EXPECT_EQ(tekst(tasud.get(), m_rida, 11), QStringLiteral("H"));
    EXPECT_EQ(tasud->GetCellInfoVahetus(m_rida, 21 + 11)->style,
              TxcWEXBaseDataSource::GetVahetuseStyle(OPFService->Get<IBOVahetus>(7)));
}

TEST_F(DayCells, StylesComeFromSystemShiftsValidityAndWeekends)
{
    auto s = paevad(cckVahH);
    const Ref<IBOVahetus> haigus = OPFService->Get<IBOVahetus>(7);
    EXPECT_EQ(taust(s.get(), m_rida, 11), WinColorToQColor(haigus->GetLiik()->GetVarvus()));
    EXPECT_EQ(s->GetCellInfoVahetus(m_rida, 21 + 19)->style, nullptr) << "system shift " << suurSysteemne;
    EXPECT_EQ(taust(s.get(), m_rida, 2), QColor(Qt::yellow));  // an empty Saturday
    EXPECT_EQ(taust(s.get(), m_rida, 7), QColor());           // an empty Thursday
    const int lopp = reaNumber(s.get(), lopetanud);
    ASSERT_GE(lopp, 0);
    EXPECT_EQ(taust(s.get(), lopp, 8), QColor());
    EXPECT_EQ(taust(s.get(), lopp, 20), QColor(Qt::gray));  // after the contract ended
    EXPECT_EQ(taust(s.get(), lopp, 23), QColor(Qt::gray));  // a Saturday, but not valid first

    // Only the system shifts 1 to 49 have styles, made once.
    EXPECT_EQ(TxcWEXBaseDataSource::GetVahetuseStyle(haigus), TxcWEXBaseDataSource::GetVahetuseStyle(haigus));
    EXPECT_EQ(TxcWEXBaseDataSource::GetVahetuseStyle(OPFService->Get<IBOVahetus>(suurSysteemne)), nullptr);
    EXPECT_EQ(TxcWEXBaseDataSource::GetVahetuseStyle(nullptr), nullptr);
}

// Sundays are weekend days too: an empty one has the weekend's background, one after the contract ended the
// grey of days outside it; the contract's last day, a Sunday, is still its own.
TEST_F(DayCells, SundaysAreWeekendsAndDaysAfterTheContractAreGrey)
{
    auto s = paevad(cckVahH);
    ASSERT_EQ(QDate(2024, 3, 17).dayOfWeek(), Qt::Sunday);
    EXPECT_EQ(tekst(s.get(), m_rida, 17), QString());
    EXPECT_EQ(taust(s.get(), m_rida, 17), QColor(Qt::yellow));
    EXPECT_EQ(taust(s.get(), m_rida, 24), QColor(Qt::yellow));
    const int lopp = reaNumber(s.get(), lopetanud);
    ASSERT_GE(lopp, 0);
    EXPECT_EQ(taust(s.get(), lopp, 10), QColor(Qt::yellow));  // its last day
    EXPECT_EQ(taust(s.get(), lopp, 17), QColor(Qt::gray));
    EXPECT_EQ(taust(s.get(), lopp, 11), QColor(Qt::gray));
    EXPECT_EQ(taust(s.get(), lopp, 9), QColor(Qt::yellow));  // a Saturday it was valid on
}

// A shift ending at midnight belongs to its day alone: its clock text, its hours, nothing on the next day.
TEST_F(DayCells, AShiftEndingAtMidnightStaysOnItsDay)
{
    const Ref<IBOTooleping> kesk = lepingUksuses(u, key("Kesköö"));
    salvestatud(kesk, vahetus(vhlToopaev, 16 * 60, 480), d(2024, 3, 26));
    const auto cells = [&](TCellTextKind kind) {
        m_setup = yksuseSetup(u, vkVahetus, kind);
        return allikas(2024, 3, m_setup);
    };
    auto kellad = cells(cckKellad);
    const int rida = reaNumber(kellad.get(), kesk);
    ASSERT_GE(rida, 0);
    EXPECT_EQ(tekst(kellad.get(), rida, 26), QStringLiteral("16..0"));
    EXPECT_EQ(tekst(kellad.get(), rida, 27), QString());
    auto paevaH = cells(cckPaevH);
    EXPECT_EQ(vaartus(paevaH.get(), rida, 21 + 26).toInt(), 480);
    EXPECT_EQ(tekst(paevaH.get(), rida, 27), QString());
    auto tunnid = cells(cckVahH);
    EXPECT_EQ(tekst(tunnid.get(), rida, 26), QStringLiteral("08:00"));
    EXPECT_EQ(tekst(tunnid.get(), rida, 27), QString());
}

TEST_F(DayCells, SumsAreTheContractMonths)
{
    auto s = paevad(cckVahH);
    const Ref<IKuuGraafikTooleping> kg = l->GetGraafik(2024, 3);
    const int esimene = 22 + 31;
    EXPECT_EQ(vaartus(s.get(), m_rida, esimene + cskNormH).toInt(), kg->GetKuuNormtooaeg());
    EXPECT_EQ(vaartus(s.get(), m_rida, esimene + cskTooH).toInt(), kg->GetTootunnid()->GetKokku());
    EXPECT_GT(vaartus(s.get(), m_rida, esimene + cskTooH).toInt(), 0);
    EXPECT_EQ(vaartus(s.get(), m_rida, esimene + cskYleH).toInt(), kg->GetKuuYletunnid()->GetSaldo());
    EXPECT_EQ(vaartus(s.get(), m_rida, esimene + cskOoH).toInt(), kg->GetTootunnid()->GetOised());
    EXPECT_EQ(vaartus(s.get(), m_rida, esimene + cskHaigeP).toInt(), 1);
    EXPECT_EQ(s->data(s->index(m_rida, esimene + cskHaigeP)).toString(), QStringLiteral("1"));
    EXPECT_EQ(s->data(s->index(m_rida, esimene + cskNormH)).toString(),
              TxcWEXBaseDataSource::MakeMinsToTimeStr(kg->GetKuuNormtooaeg()));
    EXPECT_EQ(s->data(s->index(m_rida, 0)).toString(), TFBaseDataWnd::TooliseNimi(l));
    EXPECT_EQ(s->data(s->index(m_rida, ctkAmet)).toString(), l->GetAmet()->GetName());
    EXPECT_EQ(s->data(s->index(m_rida, ctkAlates)).toString(), QStringLiteral("01.01.2008"));
    EXPECT_DOUBLE_EQ(vaartus(s.get(), m_rida, ctkKoormus).toDouble(), 1.0);
}

TEST_F(DataSources, TheEmployeeAndDateViewsCountTheShiftsOfTheUnit)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    std::vector<Ref<IBOTooleping>> lepingud;
    const Ref<IBOAllyksus> u = yksusLepingutega(2, v, &lepingud);
    // The second contract of another position.
    lepingud[1]->SetAmet(amet(key("Teine")));
    lepingud[1]->Save();

    const Ref<TGrViewSetup> setup = yksuseSetup(u, vkTooline, cckCount);
    auto s = allikas(2024, 3, setup);
    const auto t = tester(s.get());
    ASSERT_EQ(s->rowCount(), 1);
    EXPECT_EQ(idOf(s->GetVahetus(0)), v->GetID());
    EXPECT_EQ(s->data(s->index(0, cvkNimi)).toString(), v->GetName());
    EXPECT_EQ(s->data(s->index(0, cvkAlgKell)).toString(), QStringLiteral("08:00"));
    EXPECT_EQ(s->data(s->index(0, cvkLopKell)).toString(), QStringLiteral("16:00"));
    EXPECT_EQ(s->data(s->index(0, cvkLiik)).toString(), QStringLiteral("Tööpäev"));
    EXPECT_EQ(s->data(s->index(0, 9 + 4), int(TxcWEXBaseDataSource::Role::Value)).toInt(), 2);
    EXPECT_EQ(s->data(s->index(0, 9 + 6)).toString(), QString());
    EXPECT_EQ(s->data(s->index(0, 10 + 31), int(TxcWEXBaseDataSource::Role::Value)).toInt(), 4);
    setup->SetCellText(cckVahH);
    s->SetViewSetup(2024, 3, setup);
    EXPECT_EQ(s->data(s->index(0, 9 + 4), int(TxcWEXBaseDataSource::Role::Value)).toInt(), 960);
    EXPECT_EQ(s->data(s->index(0, 10 + 31)).toString(), TxcWEXBaseDataSource::MakeMinsToTimeStr(4 * 480));
    // A chosen position counts only its contracts.
    setup->SetCellText(cckCount);
    setup->SetAmet(lepingud[0]->GetAmet());
    s->SetViewSetup(2024, 3, setup);
    EXPECT_EQ(s->data(s->index(0, 9 + 4), int(TxcWEXBaseDataSource::Role::Value)).toInt(), 1);

    setup->SetAmet(nullptr);
    setup->SetVaade(vkKuupaev);
    s->SetViewSetup(2024, 3, setup);
    ASSERT_EQ(s->rowCount(), 2);
    EXPECT_EQ(s->data(s->index(0, 22), int(TxcWEXBaseDataSource::Role::Value)).toInt(), 2);
    EXPECT_EQ(s->GetCellDataList(0, 0)->GetCount(), 2);
    setup->SetCellText(cckVahH);
    s->SetViewSetup(2024, 3, setup);
    EXPECT_EQ(s->data(s->index(1, 22)).toString(), TxcWEXBaseDataSource::MakeMinsToTimeStr(960));
}

// The kinds of main object choose their contracts; switching them under the model tester.
TEST_F(DataSources, EveryMainObjectKindListsItsContracts)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    std::vector<Ref<IBOTooleping>> lepingud;
    const Ref<IBOAllyksus> u = yksusLepingutega(3, v, &lepingud);
    const Ref<IBOOsakond> osak = osakond(key("DSO"));
    lepingud[0]->SetOsakond(osak);
    lepingud[0]->Save();
    const Ref<IBOProjekt> p = projekt(key("DSP"), d(2020, 1, 1));
    lepingud[1]->SetProjekt(p);
    lepingud[1]->Save();

    const Ref<TGrViewSetup> setup = yksuseSetup(u);
    auto s = allikas(2024, 3, setup);
    const auto t = tester(s.get());
    EXPECT_EQ(s->rowCount(), 3);

    const Ref<TGrViewSetup> dept = TGrViewSetup::Create(pokOsakond);
    dept->SetOsakond(osak);
    s->SetViewSetup(2024, 3, dept);
    ASSERT_EQ(s->rowCount(), 1);
    EXPECT_EQ(idOf(s->GetTooleping(0)), lepingud[0]->GetID());
    EXPECT_EQ(s->GetObjektiKuuGraafik()->GetGrObject()->GetID(), osak->GetID());
    // Without a department: the contracts without one, over a department schedule without an owner.
    dept->SetOsakond(nullptr);
    s->SetViewSetup(2024, 3, dept);
    for (int r = 0; r < s->rowCount(); ++r)
        EXPECT_FALSE(s->GetTooleping(r)->GetOsakond());
    EXPECT_GE(s->rowCount(), 2);
    ASSERT_TRUE(s->GetObjektiKuuGraafik());
    EXPECT_FALSE(s->GetObjektiKuuGraafik()->GetGrObject());

    const Ref<TGrViewSetup> proj = TGrViewSetup::Create(pokProjekt);
    proj->SetProjekt(p);
    s->SetViewSetup(2024, 3, proj);
    ASSERT_EQ(s->rowCount(), 1);
    EXPECT_EQ(idOf(s->GetTooleping(0)), lepingud[1]->GetID());

    // Without a unit there are no rows, and the employee view lists every user shift.
    const Ref<TGrViewSetup> tyhi = TGrViewSetup::Create(pokAllyksus);
    s->SetViewSetup(2024, 3, tyhi);
    EXPECT_EQ(s->rowCount(), 0);
    tyhi->SetVaade(vkTooline);
    s->SetViewSetup(2024, 3, tyhi);
    EXPECT_GE(s->rowCount(), 1);
    EXPECT_TRUE(s->GetObjektiKuuGraafik());
    s->SetViewSetup(2024, 4, setup);
    EXPECT_EQ(s->rowCount(), 3);
    EXPECT_EQ(s->columnCount(), 22 + 30 + 11);
}

// The shifts in use are the rows of the shifts view and the columns of the dates view; the default view does
// not show them, so opening or switching its month does not read them.
TEST_F(DataSources, OnlyTheViewsThatShowTheShiftsInUseReadThem)
{
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> ohtu = vahetus(vhlToopaev, 960, 480);
    const Ref<IBOAllyksus> u = yksusLepingutega(2, paev);
    salvestatud(lepingUksuses(u, key("DSV")), ohtu, d(2024, 4, 2));
    const auto loebVahetusi = [] {
        return std::any_of(traced.begin(), traced.end(),
                           [](const QString& sql) { return sql.contains(QStringLiteral("KasutatudVahetused")); });
    };
    const Ref<TGrViewSetup> setup = yksuseSetup(u);
    traced.clear();
    auto s = allikas(2024, 3, setup);
    loeKoik(s.get());
    s->SetViewSetup(2024, 4, setup);
    loeKoik(s.get());
    EXPECT_FALSE(loebVahetusi()) << traced.join(u'\n').toStdString();

    // The dates view of April: a column for the evening shift, the only one in use.
    setup->SetVaade(vkKuupaev);
    s->SetViewSetup(2024, 4, setup);
    ASSERT_EQ(s->columnCount(), 22 + 1);
    EXPECT_TRUE(loebVahetusi());
    EXPECT_EQ(idOf(s->GetColumnVahetusObj(22)), ohtu->GetID());
    // The shifts view of March: a row for the day shift.
    setup->SetVaade(vkTooline);
    s->SetViewSetup(2024, 3, setup);
    ASSERT_EQ(s->rowCount(), 1);
    EXPECT_EQ(idOf(s->GetVahetus(0)), paev->GetID());
    // Back in the default view, another month reads them no more.
    setup->SetVaade(vkVahetus);
    s->SetViewSetup(2024, 4, setup);
    traced.clear();
    s->SetViewSetup(2024, 3, setup);
    loeKoik(s.get());
    EXPECT_FALSE(loebVahetusi()) << traced.join(u'\n').toStdString();
    EXPECT_EQ(s->GetVahetused()->GetCount(), 1);
}

TEST_F(DataSources, ASetupChangeReloadsOnlyWhenTheRowsChange)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOAllyksus> u = yksusLepingutega(2, v);
    const Ref<TGrViewSetup> setup = yksuseSetup(u);
    auto s = allikas(2024, 3, setup);
    loeKoik(s.get());
    QSignalSpy resets(s.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(s.get(), &QAbstractItemModel::dataChanged);

    // The same setup again: nothing.
    traced.clear();
    s->SetViewSetup(2024, 3, setup);
    EXPECT_EQ(resets.count(), 0);
    // Another cell text kind: the cells start anew in their places.
    setup->SetCellText(cckCount);
    s->SetViewSetup(2024, 3, setup);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex(), s->index(1, s->columnCount() - 1));
    EXPECT_EQ(s->data(s->index(0, 21 + 4)).toString(), QStringLiteral("1"));
    // Another view: new rows and columns, from the lists already read.
    setup->SetVaade(vkTooline);
    s->SetViewSetup(2024, 3, setup);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_TRUE(traced.isEmpty()) << traced.join(u'\n').toStdString();
    EXPECT_EQ(s->rowCount(), 1);
    // Another position reloads the contracts.
    setup->SetVaade(vkVahetus);
    setup->SetAmet(amet(key("DSA")));
    traced.clear();
    s->SetViewSetup(2024, 3, setup);
    EXPECT_FALSE(traced.isEmpty());
    EXPECT_EQ(s->rowCount(), 0);
}

// Units of 1, 10 and 200 contracts read as a planner opens them: every statement is counted. In the units
// of 10 and 200 the third employee has a second contract.
// The whole contract's period runs from the first version's start to the last version's end, whichever version
// a row shows; the versions of every employee of the month come in one statement with the first such cell, and
// the rows read after it (scrolling) read none.
TEST_F(DataSources, TheWholeContractsPeriodReadsEveryEmployeesVersionsOnce)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const QString k = key("TL");
    const Ref<IBOAllyksus> u = allyksus(k);
    // An employee of three versions (2008-2009, 2010-2024, 2025-mid 2026) and one of a single open version.
    const Ref<IBOTooleping> esimene = lepingUksuses(u, k + QStringLiteral("-a"));
    esimene->SetKuni(d(2009, 12, 31));
    esimene->Save();
    Ref<IBOTooleping> teine = leping(esimene->GetTooline(), u, esimene->GetAmet(), d(2010, 1, 1), d(2024, 12, 31));
    teine->SetEelmineVersioon(esimene.get());
    teine->Save();
    Ref<IBOTooleping> kolmas = leping(esimene->GetTooline(), u, esimene->GetAmet(), d(2025, 1, 1), d(2026, 6, 30));
    kolmas->SetEelmineVersioon(teine.get());
    kolmas->Save();
    salvestatud(teine, v, d(2024, 3, 4));
    const Ref<IBOTooleping> ainus = lepingUksuses(u, k + QStringLiteral("-b"));
    salvestatud(ainus, v, d(2024, 3, 5));
    for (int i = 0; i < 5; ++i)
        salvestatud(lepingUksuses(u, k + QStringLiteral("-c%1").arg(i)), v, d(2024, 3, 6));
    const TBOID teiseID = teine->GetID(), ainsaID = ainus->GetID();

    unustaTyybid({IBOTooleping::iid(), IBOTooline::iid()});
    auto s = allikas(2024, 3, yksuseSetup(OPFService->Get<IBOAllyksus>(u->GetID())));
    ASSERT_EQ(s->rowCount(), 7);
    const auto rida = [&](TBOID id) {
        for (int r = 0; r < s->rowCount(); ++r)
            if (idOf(s->GetTooleping(r)) == id)
                return r;
        return -1;
    };
    traced.clear();
    EXPECT_EQ(vaartus(s.get(), rida(teiseID), ctkTLAlates).toDouble(), d(2008, 1, 1));
    // The employees as a set, and their versions joined to it.
    EXPECT_EQ(traced.size(), 2) << traced.join(u'\n').toStdString();
    traced.clear();
    EXPECT_EQ(vaartus(s.get(), rida(teiseID), ctkTLKuni).toDouble(), d(2026, 6, 30));
    EXPECT_EQ(vaartus(s.get(), rida(teiseID), ctkAlates).toDouble(), d(2010, 1, 1));
    EXPECT_EQ(vaartus(s.get(), rida(ainsaID), ctkTLAlates).toDouble(), d(2008, 1, 1));
    EXPECT_EQ(vaartus(s.get(), rida(ainsaID), ctkTLKuni).toDouble(), EmptyDate);
    for (int r = 0; r < s->rowCount(); ++r) {
        vaartus(s.get(), r, ctkTLAlates);
        vaartus(s.get(), r, ctkTLKuni);
    }
    for (int r = 0; r < s->rowCount(); ++r) {
        s->data(s->index(r, ctkTLAlates));
        s->data(s->index(r, ctkTLKuni));
    }
    EXPECT_TRUE(traced.isEmpty()) << traced.join(u'\n').toStdString();
    EXPECT_EQ(s->data(s->index(rida(teiseID), ctkTLKuni)).toString(), QStringLiteral("30.06.2026"));
}

class SetLoads : public DataSources {
public:
    static void SetUpTestSuite()
    {
        DataSources::SetUpTestSuite();
        v = vahetus(vhlToopaev, 480, 480);
        yksused[0] = yksusLepingutega(1, v)->GetID();
        for (int i : {1, 2}) {
            std::vector<Ref<IBOTooleping>> lepingud;
            const Ref<IBOAllyksus> u = yksusLepingutega(i == 1 ? 10 : 200, v, &lepingud);
            yksused[i] = u->GetID();
            const Ref<IBOTooleping> teine = leping(lepingud[2]->GetTooline(), u, lepingud[2]->GetAmet(), d(2010, 1, 1));
            teine->SetTooHMeetod(OPFService->Get<IBOTooHMeetod>(1));
            teine->Save();
            muudetav[i] = lepingud[2]->GetID();
            teised[i] = teine->GetID();
        }
    }
    static void TearDownTestSuite()
    {
        v.reset();
        DataSources::TearDownTestSuite();
    }

protected:
    // Everything new to the program, then the unit's grid: every contract column (the whole contract's period
    // too, which walks the employee's versions), every day and every sum.
    static std::unique_ptr<TDataSourceVahetus> loetud(int yksus)
    {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                      IBOVahetus::iid(), IBOVahetuseLiik::iid(), IBOTooHMeetod::iid(), IBOAmet::iid(), IBOLisatasuItm::iid()});
        v = OPFService->Get<IBOVahetus>(vahetuseID);
        traced.clear();
        auto s = allikas(2024, 3, yksuseSetup(OPFService->Get<IBOAllyksus>(yksused[yksus])));
        EXPECT_GT(s->rowCount(), 0);
        loeVeerud(s.get());
        return s;
    }

    inline static Ref<IBOVahetus> v;
    inline static TBOID vahetuseID = 0;
    inline static TBOID yksused[3] = {};
    inline static TBOID muudetav[3] = {};
    inline static TBOID teised[3] = {};
};

TEST_F(SetLoads, AReloadReadsTheMonthOfTenAndOfTwoHundredContractsInTheSameStatements)
{
    vahetuseID = v->GetID();
    loetud(0);  // the run's own lookups, once a run
    loetud(1);
    const QStringList kymme = traced;
    loetud(2);
    EXPECT_EQ(kymme.size(), traced.size()) << kymme.join(u'\n').toStdString() << "\n--- 200:\n"
                                           << traced.join(u'\n').toStdString();
}

TEST_F(SetLoads, ARefreshReadsOnlyTheChangedContractAndTellsItsEmployeesRows)
{
    vahetuseID = v->GetID();
    loetud(0);
    qsizetype lauseid[3] = {};
    for (int i : {1, 2}) {
        auto s = loetud(i);
        const auto t = tester(s.get());
        QSignalSpy changed(s.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(s.get(), &QAbstractItemModel::modelReset);
        const Ref<IBOTooleping> l = OPFService->Get<IBOTooleping>(muudetav[i]);
        const int rida = reaNumber(s.get(), l);
        const int teineRida = reaNumber(s.get(), OPFService->Get<IBOTooleping>(teised[i]));
        ASSERT_GE(teineRida, 0);
        EXPECT_EQ(s->data(s->index(rida, 21 + 6)).toString(), QString());

        salvestatud(l, v, d(2024, 3, 6));
        traced.clear();
        s->RefreshData(l);
        loeVeerud(s.get());
        lauseid[i] = traced.size();
        EXPECT_EQ(resets.count(), 0);
        std::set<int> rows;
        for (const QList<QVariant>& signal : changed) {
            const QModelIndex from = signal[0].toModelIndex(), to = signal[1].toModelIndex();
            for (int r = from.row(); r <= to.row(); ++r)
                rows.insert(r);
            EXPECT_EQ(from.column(), 0);
            EXPECT_EQ(to.column(), s->columnCount() - 1);
        }
        EXPECT_EQ(rows, (std::set<int>{rida, teineRida}));
        EXPECT_EQ(s->data(s->index(rida, 21 + 6)).toString(), QStringLiteral("08:00"));
        // What was read names the changed contract, not the others.
        for (const QString& sql : traced)
            EXPECT_FALSE(sql.contains(QStringLiteral("Tooleping BETWEEN"))) << sql.toStdString();
    }
    EXPECT_GT(lauseid[1], 0);
    EXPECT_EQ(lauseid[1], lauseid[2]) << traced.join(u'\n').toStdString();
}

}  // namespace

namespace {

// Every cell's text of the grid, row by row.
QStringList kogu(TDataSourceVahetus* s)
{
    QStringList read;
    for (int r = 0; r < s->rowCount(); ++r) {
        QStringList rida;
        for (int c = 0; c < s->columnCount(); ++c)
            rida << s->data(s->index(r, c)).toString();
        read << rida.join(u'|');
    }
    return read;
}

TEST_F(SetLoads, ARefreshOfEverythingShowsWhatAnotherWorkstationSavedInTheStatementsOfOneMonthLoad)
{
    vahetuseID = v->GetID();
    loetud(0);
    const Ref<TWEXDataManager> teine = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(database().path()));
    ASSERT_TRUE(teine->Login(QStringLiteral("SYSDBA"), QString(), QString()));
    OPFService->Get<IBOTooLiik>(tlkTooluus)->GetName();  // the activity kind the other adds: the run's own lookup
    qsizetype lauseid[3] = {};
    QStringList laused[3];
    for (int i : {1, 2}) {
        auto s = loetud(i);
        const QStringList enne = kogu(s.get());
        // The other workstation: an item added, an item's shift changed, an item deleted, an activity added.
        const Ref<IOPF> oma = OPFService;
        const Ref<IOPFFilterBuilder> omaFiltrid = OPFFilterBuilder;
        OPFService = teine.get();
        OPFFilterBuilder = teine->GetFilterBuilder();
        const Ref<IBOVahetus> ohtu = vahetus(vhlToopaev, 840, 480);
        const std::vector<TBOID> lepingud = [&] {
            std::vector<TBOID> ids;
            for (int r = 0; r < s->rowCount() && ids.size() < 3; ++r)
                ids.push_back(s->GetTooleping(r)->GetID());
            return ids;
        }();
        const auto itemOf = [&](TBOID leping, int paev) {
            return OPFService->Get<IBOTooleping>(leping)->GetGraafik(2024, 3)->GetGraafik(quint16(paev))->itemAs<IBOGraafikuItm>(0);
        };
        salvestatud(OPFService->Get<IBOTooleping>(lepingud[0]), ohtu, d(2024, 3, 12));
        const Ref<IBOGraafikuItm> muuda = itemOf(lepingud[1], 4);
        muuda->SetVahetus(ohtu);
        muuda->Save();
        itemOf(lepingud[2], 5)->Delete();
        const Ref<IBOGraafikuItm> tooga = itemOf(lepingud[0], 4);
        tegevus(tooga, tlkTooluus, 60, 90);
        tooga->Save();
        teine->clearCaches();
        OPFService = oma;
        OPFFilterBuilder = omaFiltrid;

        // The main window's refresh and the month window's refresh of everything.
        traced.clear();
        s->RefreshData(nullptr);
        const QStringList parast = kogu(s.get());
        lauseid[i] = traced.size();
        laused[i] = traced;
        EXPECT_NE(parast, enne);
        const auto uus = loetud(i);
        EXPECT_EQ(parast, kogu(uus.get()));
    }
    EXPECT_GT(lauseid[1], 0);
    EXPECT_EQ(lauseid[1], lauseid[2]) << laused[1].join(u'\n').toStdString() << "\n--- 200:\n" << laused[2].join(u'\n').toStdString();
}

}  // namespace
