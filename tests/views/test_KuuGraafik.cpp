// The month schedule window on the demo organisation: its state string, the banded grid of each view, the
// week bands, the empty-grid texts, widths in the form setup, the footer, grouping, the popups it chooses,
// the calendar and the plan of one contract, with a picture of each.

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "forms/base/FormEnv.h"
#include "opf/IniFile.h"
#include "opf/DateFormat.h"
#include "opf/OPFBaseDM.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTyypGr.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "views/DataSourceTootaja.h"
#include "views/uWEXcb.h"
#include "views/xcWEXDataSource.h"
#include "views/widgets/BandedHeaderView.h"
#include "views/widgets/FGDSPanels.h"
#include "views/widgets/FKuuGraafik.h"
#include "views/widgets/GridTreeView.h"
#include "views/widgets/GroupingProxyModel.h"
#include "views/widgets/KuuGraafikOps.h"

#include "FormsTestSupport.h"
#include "schedule/FilterFixture.h"
#include "support/TestDatabase.h"
#include "support/TracedDataManager.h"
#include "support/WindowShots.h"

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <functional>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

QStringList captions(const std::vector<TGridBand>& bands)
{
    QStringList list;
    for (const TGridBand& b : bands)
        list << b.caption;
    return list;
}

QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

class KuuGraafik : public DemoWindowsTest {
protected:
    void SetUp() override
    {
        user = std::make_unique<LoggedInUser>(QStringLiteral("planeerija"));
        CurrentSysUser->SetGrMuutmine(true);
        sysSetup().SetCurrentView(QString());
        for (int k = 0; k < PeaObjektKindCount; ++k)
            StoreGrViewSetup(&sysSetup(), TGrViewSetup::Create(TPeaObjektKind(k)).get());
        // The demo's latest month has schedules and is open; its first is locked.
        const QDate last = QDate::fromString(scalar(QStringLiteral("SELECT MAX(Kuupaev) FROM TAB_Graafik")), Qt::ISODate);
        const QDate first = QDate::fromString(scalar(QStringLiteral("SELECT MIN(Kuupaev) FROM TAB_Graafik")), Qt::ISODate);
        ASSERT_TRUE(last.isValid() && first.isValid());
        aasta = quint16(last.year());
        kuu = quint16(last.month());
        lukusAasta = quint16(first.year());
        lukusKuu = quint16(first.month());
    }
    void TearDown() override
    {
        window.reset();
        user.reset();
    }

    static Ref<IBOAllyksus> yksus(const QString& nimi)
    {
        const QString id = scalar(QStringLiteral("SELECT UID FROM TAB_Allyksus WHERE Nimi = '%1'").arg(nimi));
        return id.isEmpty() ? Ref<IBOAllyksus>() : OPFService->Get<IBOAllyksus>(id.toInt());
    }

    TFKuuGraafikWnd* open(int width = 1400, int height = 700)
    {
        window = std::make_unique<TFKuuGraafikWnd>();
        window->resize(width, height);
        window->show();
        pumpEvents();
        return window.get();
    }

    // Ladu's month in the window.
    TFKuuGraafikWnd* ladu(quint16 y = 0, quint16 m = 0)
    {
        TFKuuGraafikWnd* w = open();
        w->SetAllyksus(yksus(QStringLiteral("Ladu")).get());
        w->SetCurrentDate(y ? y : aasta, m ? m : kuu);
        pumpEvents();
        return w;
    }

    int shownColumns(TFKuuGraafikWnd::TPane pane) const
    {
        int n = 0;
        for (int c = 0; c < window->Pane(pane)->model()->columnCount(); ++c)
            n += window->Pane(pane)->isColumnHidden(c) ? 0 : 1;
        return n;
    }

    std::unique_ptr<LoggedInUser> user;
    std::unique_ptr<TFKuuGraafikWnd> window;
    quint16 aasta = 0, kuu = 0, lukusAasta = 0, lukusKuu = 0;
};

TEST(KuuGraafikState, TheStateStringIsReadByPosition)
{
    struct Case {
        const char* text;
        TPeaObjektKind kind;
        quint16 aasta, kuu;
    };
    // Today is 2030-04 here.
    const Case cases[] = {
        {"1:3,2009,7", pokTooleping, 2009, 7},
        {"1:0,1999,5", pokAllyksus, 2030, 5},    // a year outside 2000..2099 is ignored
        {"2:1,2009,5", pokAllyksus, 2030, 4},    // another version keeps the defaults
        {"1:x,2009,7", pokAllyksus, 2009, 7},    // an entry that is no integer keeps its place
        {"1:4,2009,13", pokOsakond, 2009, 4},    // a month outside 1..12 gives today's
        {" 1:5,2099,12 ", pokFilter, 2099, 12},
        {"", pokAllyksus, 2030, 4},
        {"1", pokAllyksus, 2030, 4},
    };
    for (const Case& c : cases) {
        const auto s = TFKuuGraafikWnd::ViewSetupFromStr(QString::fromLatin1(c.text), 2030, 4);
        EXPECT_EQ(s.kind, c.kind) << c.text;
        EXPECT_EQ(s.aasta, c.aasta) << c.text;
        EXPECT_EQ(s.kuu, c.kuu) << c.text;
    }
}

TEST_F(KuuGraafik, AStoredContractKindWithoutAContractOpensTheUnitKindAndClosingWritesTheState)
{
    sysSetup().SetCurrentView(QStringLiteral("1:3,2009,7"));
    TFKuuGraafikWnd* w = open();
    EXPECT_EQ(w->GetPeaObjekt(), pokAllyksus);
    EXPECT_EQ(w->GetAasta(), 2009);
    EXPECT_EQ(w->GetKuu(), 7);
    EXPECT_EQ(w->EmptyGridMsg(), QStringLiteral("Palun vali allüksus"));
    w->SetCurrentDate(2010, 2);
    w->GetAllyksus();
    Ref<IGraafikViewSetup> setup(w->Setup(pokAllyksus));
    setup->SetCellText(cckCount);
    window.reset();
    EXPECT_EQ(sysSetup().GetCurrentView(), QStringLiteral("1:0,2010,2"));
    EXPECT_EQ(LoadGrViewSetup(&sysSetup(), pokAllyksus)->GetCellText(), cckCount);
}

TEST_F(KuuGraafik, TheUnitMonthShowsContractDayAndSumBandsInThreePanes)
{
    TFKuuGraafikWnd* w = ladu();
    const int paevi = QDate(aasta, kuu, 1).daysInMonth();
    const int rows = w->DataSourceVahetus()->GetRecordCount();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(w->Pane(TFKuuGraafikWnd::paneMiddle)->model()->rowCount(), rows);
    // The contract band at the left, the days in the middle, "Kokku" at the right.
    EXPECT_EQ(w->Bands().front().caption, QStringLiteral("Töötaja"));
    EXPECT_EQ(w->Bands().back().caption, QStringLiteral("Kokku"));
    EXPECT_EQ(shownColumns(TFKuuGraafikWnd::paneLeft), 2);  // the default setup: name and position
    EXPECT_EQ(shownColumns(TFKuuGraafikWnd::paneMiddle), paevi);
    EXPECT_EQ(shownColumns(TFKuuGraafikWnd::paneRight), 2);  // norm and work hours
    // The week bands start on day 1 and on Mondays, named by the ISO week.
    const QDate d1(aasta, kuu, 1);
    EXPECT_EQ(w->Bands()[1].caption, QString::number(d1.weekNumber()) + QStringLiteral(" nädal"));
    int days = 0;
    for (size_t b = 1; b + 1 < w->Bands().size(); ++b) {
        const int first = w->Pane(TFKuuGraafikWnd::paneMiddle)->model()->headerData(w->Bands()[b].sections.front(), Qt::Horizontal,
                                                                                  int(TxcWEXBaseDataSource::Role::ColumnTag)).toInt();
        EXPECT_TRUE(first == 1 || QDate(aasta, kuu, first).dayOfWeek() == Qt::Monday) << first;
        days += int(w->Bands()[b].sections.size());
    }
    EXPECT_EQ(days, paevi);
    // The panes share one selection and scroll together.
    EXPECT_EQ(w->Pane(TFKuuGraafikWnd::paneLeft)->selectionModel(), w->Pane(TFKuuGraafikWnd::paneMiddle)->selectionModel());
    w->resize(1000, 150);
    pumpEvents();
    ASSERT_GT(w->Pane(TFKuuGraafikWnd::paneMiddle)->verticalScrollBar()->maximum(), 20) << rows;
    w->Pane(TFKuuGraafikWnd::paneMiddle)->verticalScrollBar()->setValue(20);
    EXPECT_EQ(w->Pane(TFKuuGraafikWnd::paneLeft)->verticalScrollBar()->value(), 20)
        << w->Pane(TFKuuGraafikWnd::paneLeft)->verticalScrollBar()->maximum();
    w->resize(1400, 700);
    pumpEvents();
    saveWindowShot(w, QStringLiteral("KuuGraafik_0_Vahetus"));
}

TEST_F(KuuGraafik, WeekBandsAndDayColumnsFollowTheMonth)
{
    TFKuuGraafikWnd* w = ladu(2021, 1);
    EXPECT_EQ(w->Bands()[1].caption, QStringLiteral("53 nädal"));
    EXPECT_EQ(w->Bands()[2].caption, QStringLiteral("1 nädal"));
    EXPECT_EQ(w->Bands()[1].sections.size(), 3u);  // Friday 1 to Sunday 3
    w->SetCurrentDate(2021, 2);
    EXPECT_EQ(shownColumns(TFKuuGraafikWnd::paneMiddle), 28);
    EXPECT_EQ(w->Bands()[1].caption, QStringLiteral("5 nädal"));
    EXPECT_EQ(w->Bands()[1].sections.size(), 7u);  // 1 February 2021 is a Monday
}

TEST_F(KuuGraafik, TheEmptyGridSaysWhatIsMissing)
{
    // Long before the demo's contracts.
    TFKuuGraafikWnd* w = ladu(2001, 3);
    EXPECT_EQ(w->Pane(TFKuuGraafikWnd::paneMiddle)->model()->rowCount(), 0);
    EXPECT_EQ(w->EmptyGridMsg(), QStringLiteral("Puudub 2001 märts graafik allüksusele \"Ladu\""));
    saveWindowShot(w, QStringLiteral("KuuGraafik_Tyhi"));
    w->SetPeaObjekt(pokFilter);
    EXPECT_EQ(w->EmptyGridMsg(), QStringLiteral("Palun vali filter"));
    w->SetPeaObjekt(pokTooleping);
    EXPECT_EQ(w->EmptyGridMsg(), QStringLiteral("Palun vali tööleping"));
    w->SetPeaObjekt(pokTeam);
    EXPECT_EQ(w->EmptyGridMsg(), QStringLiteral("Palun vali brigaad"));
}

TEST_F(KuuGraafik, TheEmptyGridAndTheFooterCountAreInTheUsersLanguage)
{
    struct Case {
        TUILanguage language;
        const char* vali;      // no unit chosen
        const char* puudub;    // the unit's month, where it has no rows
        const char* kokku;     // the footer's count
    };
    const Case cases[] = {
        {uilEstonian, "Palun vali allüksus", "Puudub ", "Kokku %1 töölepingut"},
        {uilEnglish, "Please choose a unit", "No schedule of ", "Total %1 contracts"},
    };
    for (const Case& c : cases) {
        window.reset();
        user.reset();
        user = std::make_unique<LoggedInUser>(QStringLiteral("planeerija"), c.language);
        sysSetup().SetCurrentView(QString());
        StoreGrViewSetup(&sysSetup(), TGrViewSetup::Create(pokAllyksus).get());
        TFKuuGraafikWnd* w = open();
        EXPECT_EQ(w->EmptyGridMsg(), QString::fromUtf8(c.vali)) << int(c.language);
        w->SetAllyksus(yksus(QStringLiteral("Ladu")).get());
        w->SetCurrentDate(aasta, kuu);
        EXPECT_TRUE(w->EmptyGridMsg().startsWith(QString::fromUtf8(c.puudub))) << w->EmptyGridMsg().toStdString();
        EXPECT_TRUE(w->EmptyGridMsg().endsWith(QStringLiteral("\"Ladu\""))) << w->EmptyGridMsg().toStdString();
        w->SetFooterVisible(true);
        const int rows = w->DataSourceVahetus()->GetRecordCount();
        ASSERT_GT(rows, 0);
        EXPECT_EQ(w->FooterText(w->firstShownColumn()), QString::fromUtf8(c.kokku).arg(rows)) << int(c.language);
    }
}

// The same window on a data manager that records its statements: what opening the window and its month reads.
class KuuGraafikLugemised : public KuuGraafik {
public:
    static void SetUpTestSuite()
    {
        SuiteDbTest::SetUpTestSuite();
        s_traced = publishTracedDataManager(database().path());
        OPFUserRights = makeRef<TOPFUserRightsServiceNOP>().get();
        SysOptions = OPFService->Get<IBOSysOptions>(1);
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    }
    static void TearDownTestSuite()
    {
        WorkTimeCalendar.reset();
        SysOptions.reset();
        releaseWellKnownRecords();
        OPFService.reset();
        OPFFilterBuilder.reset();
        OPFUserRights.reset();
        s_traced->clearCaches();
        s_traced.reset();
        SuiteDbTest::TearDownTestSuite();
    }

protected:
    // The statements recorded since the last call that read the given table.
    static int lugemisi(const QString& tabel)
    {
        int n = 0;
        for (const QString& sql : tracedStatements())
            n += sql.contains(tabel, Qt::CaseInsensitive) ? 1 : 0;
        return n;
    }

    inline static Ref<TTracedDataManager> s_traced;
};

TEST_F(KuuGraafikLugemised, AWindowOpeningOnAStoredUnitReadsItsMonthOnce)
{
    // The planner closed the window on Ladu's month: the next window opens on it, built with its menus.
    Ref<TGrViewSetup> setup = TGrViewSetup::Create(pokAllyksus);
    setup->SetAllyksus(yksus(QStringLiteral("Ladu")).get());
    StoreGrViewSetup(&sysSetup(), setup.get());
    sysSetup().SetCurrentView(QStringLiteral("1:0,%1,%2").arg(aasta).arg(kuu));
    tracedStatements().clear();
    TFKuuGraafikWnd* w = open();
    ASSERT_TRUE(w->GetAllyksus());
    ASSERT_EQ(w->GetAllyksus()->GetID(), yksus(QStringLiteral("Ladu"))->GetID());
    ASSERT_GT(w->DataSourceVahetus()->GetRecordCount(), 0);
    // The month is read once, fresh: the window held nothing that the notes of writes could show changed, and
    // neither its menus nor its settings read the rows again to check them.
    EXPECT_EQ(lugemisi(QStringLiteral("TAB_GrMuutus")), 0) << tracedStatements().join(u'\n').toStdString();

    // Settings changed: the rows are read once more, not once for the menus and again for the window.
    tracedStatements().clear();
    w->RefreshCfgInfo();
    EXPECT_EQ(lugemisi(QStringLiteral("TAB_GrMuutus")), 1) << tracedStatements().join(u'\n').toStdString();
}

TEST_F(KuuGraafik, EachKindKeepsItsOwnMonth)
{
    TFKuuGraafikWnd* w = ladu();
    w->SetCurrentDate(aasta, kuu);
    const Ref<IBOTooleping> leping = w->CurrentTooleping(0);
    ASSERT_TRUE(leping);
    w->SetPeaObjekt(pokTooleping);
    w->SetTooleping(leping.get());
    const QDate next = QDate(aasta, kuu, 1).addMonths(1);
    w->SetCurrentDate(quint16(next.year()), quint16(next.month()));
    w->SetPeaObjekt(pokAllyksus);
    EXPECT_EQ(w->GetAasta(), aasta);
    EXPECT_EQ(w->GetKuu(), kuu);
    EXPECT_GT(w->Pane(TFKuuGraafikWnd::paneMiddle)->model()->rowCount(), 0);
    w->SetPeaObjekt(pokTooleping);
    EXPECT_EQ(w->GetKuu(), next.month());
}

TEST_F(KuuGraafik, TheOtherViewsBuildTheirBands)
{
    TFKuuGraafikWnd* w = ladu();
    w->SetFooterVisible(true);
    w->SetVaade(vkTooline);
    EXPECT_FALSE(w->FooterVisible());  // switching away from view 0 turns the footer off
    EXPECT_EQ(w->Bands().front().caption, QStringLiteral("Vahetus"));
    EXPECT_EQ(w->Bands().back().caption, QStringLiteral("Kokku"));
    EXPECT_EQ(w->Pane(TFKuuGraafikWnd::paneMiddle)->model()->rowCount(), w->DataSourceVahetus()->GetRecordCount());
    EXPECT_EQ(shownColumns(TFKuuGraafikWnd::paneRight), 1);
    saveWindowShot(w, QStringLiteral("KuuGraafik_1_Tooline"));

    w->SetVaade(vkKuupaev);
    const Ref<IBOList> vahetused = w->DataSourceVahetus()->GetVahetused();
    ASSERT_TRUE(vahetused);
    size_t columns = 0;
    for (size_t b = 1; b < w->Bands().size(); ++b) {
        columns += w->Bands()[b].sections.size();
        // Every shift of a band is of the band's kind.
        for (int s : w->Bands()[b].sections) {
            const Ref<IBOVahetus> v = w->DataSourceVahetus()->GetColumnVahetusObj(s);
            ASSERT_TRUE(v);
            EXPECT_EQ(supports<IBORegister>(v->GetLiik().get())->GetName(), w->Bands()[b].caption);
        }
    }
    EXPECT_EQ(int(columns), vahetused->GetCount());
    saveWindowShot(w, QStringLiteral("KuuGraafik_2_Kuupaev"));

    w->SetVaade(vkVahetus);
    EXPECT_FALSE(w->FooterVisible());  // back in view 0 it stays off until turned on
}

TEST_F(KuuGraafik, HeaderMenusOfferTheirBandsItems)
{
    TFKuuGraafikWnd* w = ladu();
    std::unique_ptr<QMenu> tooline(w->BandHeaderMenu(0, nullptr));
    ASSERT_TRUE(tooline);
    const QStringList t = menuTexts(tooline.get());
    EXPECT_EQ(t.mid(0, 5), (QStringList{QStringLiteral("Sorteeri"), QStringLiteral("Grupeeri"), QStringLiteral("-"),
                                         QStringLiteral("Vali veerud..."), QStringLiteral("-")}));
    EXPECT_EQ(t.size(), 5 + 22 + 2);
    EXPECT_EQ(t.back(), QStringLiteral("Rea indikaator"));
    std::unique_ptr<QMenu> summad(w->BandHeaderMenu(int(w->Bands().size()) - 1, nullptr));
    ASSERT_TRUE(summad);
    EXPECT_EQ(menuTexts(summad.get()).mid(13), (QStringList{QStringLiteral("-"), QStringLiteral("Summade rida"), QStringLiteral("-"),
                                                              QStringLiteral("Veerg on liikumatu")}));
    EXPECT_FALSE(w->BandHeaderMenu(1, nullptr));  // a week band has none

    // A contract column's check item hides it and keeps that in the setup.
    QAction* amet = nullptr;
    for (QAction* a : tooline->actions())
        if (a->text() == w->Pane(TFKuuGraafikWnd::paneLeft)->model()->headerData(ctkAmet, Qt::Horizontal).toString() && a->isCheckable())
            amet = a;
    ASSERT_TRUE(amet);
    EXPECT_TRUE(amet->isChecked());
    amet->toggle();
    EXPECT_EQ(shownColumns(TFKuuGraafikWnd::paneLeft), 1);
    EXPECT_FALSE(w->CurrentSetup()->ColumnIsVisible(cbkTootaja, ctkAmet));

    // The day column's menu: equal widths and best fits; a contract column's: only its chooser and its best fit.
    const int day1 = ColumnTootajaCount;
    std::unique_ptr<QMenu> paev(w->ColumnHeaderMenu(day1 + 4, nullptr));
    EXPECT_EQ(menuTexts(paev.get()), (QStringList{QStringLiteral("Tee kõikide päevade veerud sama laiaks kui see"),
                                                  QStringLiteral("Tee veerg nii laiaks, et kogu sisu on näha"),
                                                  QStringLiteral("Tee kõik veerud nii laiaks, et kogu sisu on näha")}));
    w->Pane(TFKuuGraafikWnd::paneMiddle)->setColumnWidth(day1 + 4, 61);
    std::unique_ptr<QMenu> paev2(w->ColumnHeaderMenu(day1 + 4, nullptr));
    paev2->actions()[1]->trigger();
    for (int d = 1; d <= 28; ++d)
        EXPECT_EQ(w->Pane(TFKuuGraafikWnd::paneMiddle)->columnWidth(day1 + d - 1), 61) << d;
    std::unique_ptr<QMenu> nimi(w->ColumnHeaderMenu(ctkUserDefined, nullptr));
    EXPECT_EQ(menuTexts(nimi.get()), (QStringList{QStringLiteral("Vali veerud..."), QStringLiteral("Tee veerg nii laiaks, et kogu sisu on näha")}));
}

TEST_F(KuuGraafik, WidthsAreReadAndWrittenUnderTheirKeys)
{
    PrivateIni ini;
    TFKuuGraafikWnd* w = ladu();
    const QString section = w->GetIniSectionName();
    {
        TIniFile file(ini.path());
        file.WriteString(section, QStringLiteral("TLSumCW"), QStringLiteral("abc"));
        file.WriteString(section, QStringLiteral("TLNimCW"), QStringLiteral("120,66"));
        file.WriteInteger(section, QStringLiteral("DateCW"), 51);
    }
    w->LoadFormSetup();
    for (int k = 0; k < ColumnSummadCount; ++k)
        EXPECT_EQ(w->SumWidth(k), 47) << k;
    EXPECT_EQ(w->TootajaWidth(0), 120);
    EXPECT_EQ(w->TootajaWidth(1), 66);
    for (int k = 2; k < ColumnTootajaCount; ++k)
        EXPECT_EQ(w->TootajaWidth(k), 80) << k;
    EXPECT_EQ(w->Pane(TFKuuGraafikWnd::paneLeft)->columnWidth(0), 120);
    EXPECT_EQ(w->Pane(TFKuuGraafikWnd::paneMiddle)->columnWidth(ColumnTootajaCount + 9), 51);
    // The saved day width is day 1's; the lists end each entry with a comma.
    w->Pane(TFKuuGraafikWnd::paneMiddle)->setColumnWidth(ColumnTootajaCount, 39);
    w->Pane(TFKuuGraafikWnd::paneRight)->setColumnWidth(ColumnTootajaCount + QDate(aasta, kuu, 1).daysInMonth() + cskTooH, 70);
    w->SaveFormSetup();
    TIniFile file(ini.path());
    EXPECT_EQ(file.ReadInteger(section, QStringLiteral("DateCW"), 0), 39);
    EXPECT_EQ(file.ReadString(section, QStringLiteral("TLSumCW"), QString()), QStringLiteral("47,70,47,47,47,47,47,47,47,47,47,"));
    EXPECT_TRUE(file.ReadString(section, QStringLiteral("TLNimCW"), QString()).startsWith(QStringLiteral("120,66,80,")));
}

TEST_F(KuuGraafik, TheFooterCountsContractsAndSumsTheSumBand)
{
    TFKuuGraafikWnd* w = ladu();
    EXPECT_TRUE(w->FooterText(0).isEmpty());
    w->SetFooterVisible(true);
    const int rows = w->DataSourceVahetus()->GetRecordCount();
    EXPECT_EQ(w->FooterText(0), QStringLiteral("Kokku %1 töölepingut").arg(rows));
    EXPECT_TRUE(w->FooterText(ctkAmet).isEmpty());
    const int tooH = ColumnTootajaCount + QDate(aasta, kuu, 1).daysInMonth() + cskTooH;
    qint64 sum = 0;
    for (int r = 0; r < rows; ++r)
        sum += w->DataSourceVahetus()->GetValue(r, tooH).toLongLong();
    EXPECT_GT(sum, 0);
    EXPECT_EQ(w->FooterText(tooH), TFBaseChildWnd::MakeMinsToTimeStr(int(sum)));
    const int tooP = ColumnTootajaCount + QDate(aasta, kuu, 1).daysInMonth() + cskTooP;
    qint64 days = 0;
    for (int r = 0; r < rows; ++r)
        days += w->DataSourceVahetus()->GetValue(r, tooP).toLongLong();
    EXPECT_EQ(w->FooterText(tooP), QString::number(days));
    EXPECT_TRUE(w->FooterText(ColumnTootajaCount + 3).isEmpty());  // days have no footer
    EXPECT_TRUE(w->Pane(TFKuuGraafikWnd::paneMiddle)->Footer()->isVisible());
    saveWindowShot(w, QStringLiteral("KuuGraafik_Jalus"));
}

TEST_F(KuuGraafik, GroupingByDepartmentNamesTheUnsetGroupAndSumsEachGroup)
{
    // Three of the unit's contracts lose their department.
    TFKuuGraafikWnd* w = ladu();
    const int rows = w->DataSourceVahetus()->GetRecordCount();
    ASSERT_GE(rows, 4);
    QStringList ids;
    for (int r = 0; r < 3; ++r)
        ids << QString::number(w->CurrentTooleping(r)->GetID());
    exec(QStringLiteral("UPDATE TAB_Tooleping SET Osakond = NULL WHERE UID IN (%1)").arg(ids.join(u',')));
    for (int r = 0; r < 3; ++r)
        w->CurrentTooleping(r)->Refresh();
    w->RefreshGraafikData(nullptr);

    EXPECT_TRUE(w->ActGBTOsakond->isEnabled());
    w->ActGBTOsakond->trigger();
    EXPECT_TRUE(w->ActGBTOsakond->isChecked());
    EXPECT_EQ(w->GroupColumn(), ctkOsakond);
    GroupingProxyModel* g = w->GroupModel();
    ASSERT_GE(g->GroupCount(), 2);
    // The unset group sorts first, its caption as collapsed and as expanded.
    EXPECT_EQ(w->GroupCaption(0, false), QStringLiteral(" {määramata} (3)"));
    EXPECT_EQ(w->GroupCaption(0, true), QStringLiteral(" Jaoskond määramata"));
    wextest::saveWindowShot(w, QStringLiteral("KuuGraafik-jaoskonnad-maaramata"));
    {
        // An English user reads the same in English.
        SysSetup->SetUILanguage(uilEnglish);
        const auto back = qScopeGuard([] { SysSetup->SetUILanguage(uilEstonian); });
        EXPECT_EQ(w->GroupCaption(0, false), QStringLiteral(" {not set} (3)"));
        EXPECT_TRUE(w->GroupCaption(0, true).endsWith(QStringLiteral(" not set"))) << w->GroupCaption(0, true).toStdString();
    }
    int total = 0;
    for (int i = 0; i < g->GroupCount(); ++i)
        total += g->rowCount(g->index(i, 0));
    EXPECT_EQ(total, rows);
    // A group's sum under a day is the sum of its rows' minutes.
    const int day = ColumnTootajaCount + 9;
    qint64 sum = 0;
    for (int i = 0; i < g->rowCount(g->index(1, 0)); ++i)
        sum += g->index(i, day, g->index(1, 0)).data(int(TxcWEXBaseDataSource::Role::Value)).toLongLong();
    EXPECT_EQ(w->GroupSumText(1, day), sum ? TFBaseChildWnd::MakeMinsToTimeStr(int(sum)) : QString());
    saveWindowShot(w, QStringLiteral("KuuGraafik_Grupeeritud"));
    w->Pane(TFKuuGraafikWnd::paneLeft)->expandAll();
    pumpEvents();
    saveWindowShot(w, QStringLiteral("KuuGraafik_Grupeeritud_lahti"));

    // A second action takes over; a month change keeps it; a text kind ends it.
    w->ActGBTAmet->trigger();
    EXPECT_FALSE(w->ActGBTOsakond->isChecked());
    EXPECT_EQ(w->GroupColumn(), ctkAmet);
    w->SetCurrentDate(aasta, kuu == 1 ? 2 : kuu - 1);
    EXPECT_EQ(w->GroupColumn(), ctkAmet);
    w->SetCellText(cckCount);
    EXPECT_EQ(w->GroupColumn(), ctkAmet);
    w->SetCellText(cckTahis);
    EXPECT_EQ(w->GroupColumn(), -1);
    EXPECT_FALSE(w->ActGBTAmet->isChecked());
    EXPECT_FALSE(w->ActGBTAmet->isEnabled());
}

TEST_F(KuuGraafik, TheCellPopupOpensOnlyWhereTheCellMayChange)
{
    TFKuuGraafikWnd* w = ladu();
    QStringList opened;
    w->SetPaevaOpsProvider([&](TFKuuGraafikWnd& win, QWidget* parent) {
        opened << QStringLiteral("paev %1").arg(formatDateTime(QStringLiteral("d"), win.CurrentKuupaev()));
        return new QMenu(parent);
    });
    w->SetTLepOpsProvider([&](TFKuuGraafikWnd& win, QWidget* parent) {
        opened << QStringLiteral("leping %1").arg(win.CurrentTooleping()->GetID());
        return new QMenu(parent);
    });
    // A contract valid the whole month.
    int row = -1;
    const TDateTime algus = encodeDate(aasta, kuu, 1), lopp = encodeDate(aasta, kuu, QDate(aasta, kuu, 1).daysInMonth());
    for (int r = 0; r < w->DataSourceVahetus()->GetRecordCount() && row < 0; ++r)
        if (w->CurrentTooleping(r)->LepingKehtib(algus, lopp))
            row = r;
    ASSERT_GE(row, 0);
    const TBOID id = w->CurrentTooleping(row)->GetID();
    EXPECT_FALSE(w->CellPopupMenu(row, ColumnTootajaCount + QDate(aasta, kuu, 1).daysInMonth(), nullptr));  // a sum
    std::unique_ptr<QMenu>(w->CellPopupMenu(row, ctkUserDefined, nullptr));
    std::unique_ptr<QMenu>(w->CellPopupMenu(row, ColumnTootajaCount + 4, nullptr));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("leping %1").arg(id), QStringLiteral("paev 5")}));
    // What the operations read: the focused contract and day, the cell's items, the selection.
    EXPECT_EQ(w->CurrentRow(), row);
    EXPECT_EQ(w->CurrentBand(), cbkKuupaev);
    const auto cells = w->SelectedCells();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].leping->GetID(), id);
    EXPECT_EQ(cells[0].kuupaev, encodeDate(aasta, kuu, 5));
    const Ref<IBOList> items = w->CurrentCellList();
    const int stored = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1 AND Kuupaev = '%2-%3-05'")
                                  .arg(id).arg(aasta).arg(kuu, 2, 10, QLatin1Char('0'))).toInt();
    EXPECT_EQ(items ? items->GetCount() : 0, stored);
    EXPECT_EQ(w->Details()->DetailMode(), gdmPaevaItemid);

    // A locked month opens no day menu; a contract's menu still opens.
    opened.clear();
    w->SetCurrentDate(lukusAasta, lukusKuu);
    ASSERT_TRUE(w->KuuLukus());
    ASSERT_GT(w->DataSourceVahetus()->GetRecordCount(), 0);
    EXPECT_FALSE(w->CellPopupMenu(0, ColumnTootajaCount + 4, nullptr));
    std::unique_ptr<QMenu>(w->CellPopupMenu(0, ctkUserDefined, nullptr));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.value(0).startsWith(QStringLiteral("leping")));
}

TEST_F(KuuGraafik, OneContractShowsAsACalendarAndAsItsPlan)
{
    TFKuuGraafikWnd* w = ladu();
    const Ref<IBOTooleping> leping = w->CurrentTooleping(0);
    w->Setup(pokTooleping)->SetTooleping(leping.get());
    w->SetPeaObjekt(pokTooleping);
    w->SetCurrentDate(aasta, kuu);
    pumpEvents();
    ASSERT_TRUE(w->ShowsTooline());
    QTableView* cal = w->ToolineView();
    EXPECT_EQ(cal->model()->columnCount(), 7);
    EXPECT_GE(cal->model()->rowCount(), 4);
    EXPECT_TRUE(w->GetGroupByActions().isEmpty());
    // 702 pixels without the row indicator: 100 each.
    w->GridGraafikResize(702);
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(cal->columnWidth(c), 100) << c;
    w->GridGraafikResize(705);
    EXPECT_EQ(cal->columnWidth(0), 100);
    EXPECT_EQ(cal->columnWidth(6), 103);
    pumpEvents();
    // The rows share the height.
    EXPECT_EQ(cal->verticalHeader()->defaultSectionSize(), cal->viewport()->height() / cal->model()->rowCount());
    // Days of the neighbouring months show their month; the month's own days their number.
    const QDate d1(aasta, kuu, 1);
    const int firstColumn = d1.dayOfWeek() - 1;
    EXPECT_EQ(w->ToolineDateText(0, firstColumn).left(2), QStringLiteral("01"));
    if (firstColumn > 0) {
        EXPECT_GT(w->ToolineDateText(0, firstColumn - 1).size(), 2);
    }
    w->resize(1400, 800);
    pumpEvents();
    saveWindowShot(w, QStringLiteral("KuuGraafik_Kalender"));
    // The time bars stand below the items' times and names: no pixel row of a day holds both a bar and ink.
    const QImage shot = cal->viewport()->grab().toImage();
    const QColor barFill(255, 255, 176);
    int bars = 0;
    QStringList covered;
    for (int row = 0; row < cal->model()->rowCount(); ++row)
        for (int column = 0; column < 7; ++column) {
            const QRect cell = cal->visualRect(cal->model()->index(row, column)) & shot.rect();
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                bool bar = false, ink = false;
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    bar |= c == barFill;
                    ink |= qGray(c.rgb()) < 80;
                }
                bars += bar;
                if (bar && ink) {
                    covered << w->ToolineDateText(row, column);
                    break;
                }
            }
        }
    EXPECT_GT(bars, 0);
    EXPECT_EQ(covered, QStringList());

    w->SetVaade(vkToolepinguPlaan);
    EXPECT_FALSE(w->ShowsTooline());
    EXPECT_EQ(captions(w->Bands()), (QStringList{QStringLiteral("Planeering"), QString(), QStringLiteral("Graafik")}));
    // The plan band shows only while the month's plan is confirmed.
    const bool kinnitatud = leping->GetGraafik(aasta, kuu)->GetGraafikuPlaneeringuOlek();
    EXPECT_EQ(w->ColumnShown(TDataSourceTootaja::PlaaniVeerud), kinnitatud);
    EXPECT_TRUE(w->ColumnShown(TDataSourceTootaja::GraafikuVeerud + 9));  // the schedule's shift name
    EXPECT_EQ(w->Pane(TFKuuGraafikWnd::paneMiddle)->model()->rowCount(), d1.daysInMonth());
    saveWindowShot(w, QStringLiteral("KuuGraafik_Plaan"));
}

TEST_F(KuuGraafik, TheFocusedBandChoosesTheDetailMode)
{
    TFKuuGraafikWnd* w = ladu();
    const int paevi = QDate(aasta, kuu, 1).daysInMonth();
    struct Case {
        TVaadeKind vaade;
        int column;
        TGrDetailMode mode;
    };
    const Case cases[] = {
        {vkVahetus, ctkUserDefined, gdmTooleping},
        {vkVahetus, ColumnTootajaCount + 3, gdmPaevaItemid},
        {vkVahetus, ColumnTootajaCount + paevi + cskTooH, gdmSummad},
        {vkTooline, cvkNimi, gdmVahetus},
        {vkTooline, ColumnVahetusCount + 3, gdmToolepingud},
        {vkTooline, ColumnVahetusCount + paevi, gdmVahetus},
        {vkKuupaev, ctkUserDefined, gdmTooleping},
        {vkKuupaev, ColumnTootajaCount, gdmKuupaevad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("view %1 column %2").arg(c.vaade).arg(c.column).toStdString());
        w->SetVaade(c.vaade);
        w->FocusCell(0, c.column);
        EXPECT_EQ(w->CurrentColumn(), c.column);
        EXPECT_EQ(w->Details()->DetailMode(), c.mode);
    }
    // In the employee view the focused row's shift is current, and no contract is.
    w->SetVaade(vkTooline);
    w->FocusCell(0, ColumnVahetusCount + 3);
    ASSERT_TRUE(w->CurrentVahetus());
    EXPECT_EQ(w->CurrentVahetus()->GetID(), w->DataSourceVahetus()->GetVahetus(0)->GetID());
    EXPECT_FALSE(w->CurrentTooleping());
    EXPECT_EQ(w->CurrentKuupaev(), encodeDate(aasta, kuu, 4));
}

// What the details panel shows: the texts of its visible labels and lists, in the order of its widgets.
QStringList detailsShown(QWidget* details)
{
    QStringList texts;
    for (QWidget* child : details->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(details))
            continue;
        if (auto* label = qobject_cast<QLabel*>(child)) {
            texts << label->text();
        } else if (auto* view = qobject_cast<QAbstractItemView*>(child)) {
            const QAbstractItemModel* m = view->model();
            for (int r = 0; m && r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    texts << m->index(r, c).data().toString();
        }
    }
    return texts;
}

TEST_F(KuuGraafik, AfterAMonthSwitchTheDetailsShowTheNewMonthAsAFreshWindowDoes)
{
    const quint16 eelAasta = kuu == 1 ? aasta - 1 : aasta, eelKuu = kuu == 1 ? 12 : kuu - 1;
    struct Case {
        const char* name;
        std::function<int(int paevi)> column;
        TGrDetailMode mode;
    };
    const Case cases[] = {
        {"contract", [](int) { return int(ctkUserDefined); }, gdmTooleping},
        {"day", [](int) { return ColumnTootajaCount + 3; }, gdmPaevaItemid},
        {"sums", [](int paevi) { return ColumnTootajaCount + paevi + cskTooH; }, gdmSummad},
    };
    const int paevi = QDate(aasta, kuu, 1).daysInMonth(), eelPaevi = QDate(eelAasta, eelKuu, 1).daysInMonth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFKuuGraafikWnd* w = ladu(eelAasta, eelKuu);
        w->FocusCell(0, c.column(eelPaevi));
        ASSERT_EQ(w->Details()->DetailMode(), c.mode);
        w->SetCurrentDate(aasta, kuu);
        pumpEvents();
        w->FocusCell(0, c.column(paevi));
        pumpEvents();
        ASSERT_EQ(w->Details()->DetailMode(), c.mode);
        if (c.mode == gdmSummad) {
            ASSERT_TRUE(w->Details()->ShownSummaWnd());
            EXPECT_EQ(w->Details()->ShownSummaWnd()->Kuu(), kuu);
        }
        const QStringList switched = detailsShown(w->Details());
        EXPECT_FALSE(switched.isEmpty());

        w = ladu();
        w->FocusCell(0, c.column(paevi));
        pumpEvents();
        EXPECT_EQ(switched, detailsShown(w->Details()));
    }
}

TEST_F(KuuGraafik, SortingByAContractColumnTurnsOnTheSecondChoice)
{
    TFKuuGraafikWnd* w = ladu();
    QAbstractItemModel* m = w->Pane(TFKuuGraafikWnd::paneLeft)->model();
    QStringList names;
    for (int r = 0; r < m->rowCount(); ++r)
        names << m->index(r, ctkUserDefined).data().toString();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    const auto sortByName = [&] {
        std::unique_ptr<QMenu> menu(w->BandHeaderMenu(0, nullptr));
        QMenu* sort = menu->findChild<QMenu*>(QStringLiteral("Sorteeri"));
        ASSERT_TRUE(sort);
        sort->actions().at(ctkUserDefined)->trigger();
    };
    sortByName();
    QStringList shown;
    for (int r = 0; r < m->rowCount(); ++r)
        shown << m->index(r, ctkUserDefined).data().toString();
    EXPECT_EQ(shown.first(), sorted.first());
    EXPECT_EQ(shown.last(), sorted.last());
    sortByName();
    EXPECT_EQ(m->index(0, ctkUserDefined).data().toString(), sorted.last());
    // The focused row still names its own contract.
    w->FocusCell(0, ctkUserDefined);
    EXPECT_EQ(m->index(w->Pane(TFKuuGraafikWnd::paneLeft)->currentIndex().row(), ctkUserDefined).data().toString(),
              w->DataSourceVahetus()->index(0, ctkUserDefined).data().toString());
}

TEST_F(KuuGraafik, ShowingAContractMovesToAMonthItHolds)
{
    TFKuuGraafikWnd* w = ladu();
    const Ref<IBOTooleping> leping = w->CurrentTooleping(2);
    ASSERT_TRUE(leping);
    // Valid in the shown month: it stays, the contract's row is focused.
    w->ShowTooleping(leping.get());
    EXPECT_EQ(w->GetKuu(), kuu);
    EXPECT_EQ(w->CurrentTooleping()->GetID(), leping->GetID());
    // Long before it: its first month (the demo's contracts have no end).
    w->SetCurrentDate(2001, 3);
    w->ShowTooleping(leping.get());
    const QDate alates = toQDate(leping->GetAlates());
    EXPECT_EQ(w->GetAasta(), alates.year());
    EXPECT_EQ(w->GetKuu(), alates.month());
    EXPECT_EQ(w->CurrentTooleping()->GetID(), leping->GetID());
}

TEST_F(KuuGraafik, MarkingsColourTheDaysWhoseItemsMatch)
{
    TFKuuGraafikWnd* w = ladu();
    // The shift of a worked day, and a day without items.
    int row = -1, day = -1, empty = -1;
    Ref<IBOVahetus> shift;
    for (int r = 0; r < w->DataSourceVahetus()->GetRecordCount() && row < 0; ++r)
        for (int d = 0; d < QDate(aasta, kuu, 1).daysInMonth(); ++d) {
            const Ref<IBOList> items = w->DataSourceVahetus()->GetCellDataList(r, d);
            if (items && items->GetCount() == 1 && row < 0) {
                row = r;
                day = d;
                shift = items->itemAs<IBOGraafikuItm>(0)->GetVahetus();
            } else if ((!items || items->GetCount() == 0) && r == 0) {
                empty = d;
            }
        }
    ASSERT_GE(row, 0);
    const auto marking = [&](quint32 colour, TBOID vahetus) {
        Ref<TBOGrMargistus> m = withCondition<TBOGrMargistus>(cond(fioVahetus, fipVahetus, foEqual, Ref<IBOBase>(OPFService->Get<IBOVahetus>(vahetus).get())));
        m->SetColor(colour);
        return m;
    };
    const int column = ColumnTootajaCount + day;
    EXPECT_FALSE(w->MarkedColour(row, column).isValid());
    w->SetMargistaFilter(marking(0x0000FF, shift->GetID()).get());  // red
    EXPECT_EQ(w->MarkedColour(row, column), QColor(Qt::red));
    // Two markings of the same item: the first added wins.
    w->SetMargistaFilter(marking(0x00FF00, shift->GetID()).get());
    EXPECT_EQ(w->MarkedColour(row, column), QColor(Qt::red));
    if (empty >= 0 && row == 0) {
        EXPECT_FALSE(w->MarkedColour(0, ColumnTootajaCount + empty).isValid());
    }
    EXPECT_FALSE(w->MarkedColour(row, ctkUserDefined).isValid());  // only day cells
    saveWindowShot(w, QStringLiteral("KuuGraafik_Margitud"));
    w->SetMargistaFilter(nullptr);
    EXPECT_FALSE(w->MarkedColour(row, column).isValid());
    // Only the shift view of several contracts is marked.
    w->SetMargistaFilter(marking(0x0000FF, shift->GetID()).get());
    w->SetVaade(vkTooline);
    EXPECT_FALSE(w->MarkedColour(row, column).isValid());
}

// --- the window's own cell operations

// A contract of the window's rows valid the whole shown month, and an empty and a one-item day of it.
struct TRowDays {
    int row = -1;
    int empty = 0, single = 0;
};

TRowDays rowDays(TFKuuGraafikWnd* w, quint16 y, quint16 m)
{
    const int days = QDate(y, m, 1).daysInMonth();
    for (int r = 0; r < w->DataSourceVahetus()->GetRecordCount(); ++r) {
        const Ref<IBOTooleping> l = w->CurrentTooleping(r);
        if (!l || !l->LepingKehtib(encodeDate(y, m, 1), encodeDate(y, m, days)))
            continue;
        TRowDays found{r, 0, 0};
        for (int day = 1; day <= days; ++day) {
            w->FocusCell(r, ColumnTootajaCount + day - 1);
            const Ref<IBOList> items = w->CurrentCellList();
            const int n = items ? items->GetCount() : 0;
            if (n == 0 && !found.empty)
                found.empty = day;
            if (n == 1 && !found.single)
                found.single = day;
        }
        if (found.empty && found.single)
            return found;
    }
    return {};
}

// The window with its own operations.
class KuuGraafikOps : public KuuGraafik {
protected:
    // The shifts stored for the contract on the day, by ID.
    static QString storedShifts(TBOID leping, quint16 y, quint16 m, int day)
    {
        return rows(QStringLiteral("SELECT Vahetus FROM TAB_Graafik WHERE Tooleping = %1 AND Kuupaev = '%2-%3-%4' ORDER BY Vahetus")
                        .arg(leping)
                        .arg(y)
                        .arg(m, 2, 10, QLatin1Char('0'))
                        .arg(day, 2, 10, QLatin1Char('0')))
            .join(u',');
    }
};

TEST_F(KuuGraafikOps, ARightClickOnAnEmptyDayOffersTheShiftsAndTheChosenOneIsStored)
{
    TFKuuGraafikWnd* w = ladu();
    const TRowDays at = rowDays(w, aasta, kuu);
    ASSERT_GE(at.row, 0);
    const Ref<IBOTooleping> l = w->CurrentTooleping(at.row);
    TKuuGraafikOps* ops = w->Ops();
    ASSERT_TRUE(ops);
    SysSetup->SetGrPopMVahetused(vmkMRU);
    w->RebuildVahetusedMenyy();

    // A contract cell lies in the fixed pane: focusing it leaves the day pane scrolled where it was (it used to
    // jump back to the first day, and a click computed before the jump landed on another day).
    GridTreeView* pane = w->Pane(TFKuuGraafikWnd::paneMiddle);
    w->FocusCell(at.row, ColumnTootajaCount + QDate(aasta, kuu, 1).daysInMonth() - 1);
    const int scrolled = pane->horizontalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    w->FocusCell(at.row, ctkUserDefined);
    EXPECT_EQ(pane->horizontalScrollBar()->value(), scrolled);

    // The right click where the cell is drawn focuses it and opens the operations' day menu.
    w->FocusCell(at.row, ColumnTootajaCount + at.empty - 1);
    const QPoint pos = pane->visualRect(pane->currentIndex()).center();
    w->FocusCell(0, ctkUserDefined);
    emit pane->customContextMenuRequested(pos);
    pumpEvents();
    QMenu* menu = ops->PopMPaevaOps();
    ASSERT_TRUE(menu && menu->isVisible());
    EXPECT_EQ(w->CurrentKuupaev(), encodeDate(aasta, kuu, at.empty));
    EXPECT_EQ(w->CurrentTooleping()->GetID(), l->GetID());
    saveWindowShot(menu, QStringLiteral("KuuGraafik_PaevaMenyy"));
    ASSERT_TRUE(ops->pmiLisaToopaev->menu());
    QAction* shift = ops->pmiLisaToopaev->menu()->actions().value(0);
    ASSERT_TRUE(shift && !shift->isSeparator());
    menu->hide();
    MsgRecorder msgs;
    shift->trigger();
    EXPECT_TRUE(msgs.texts.isEmpty()) << msgs.texts.join(u'|').toStdString();
    EXPECT_EQ(storedShifts(l->GetID(), aasta, kuu, at.empty), QString::number(shift->property("wexTag").toLongLong()));
    // The grid shows it at once, and the same menu is offered again on the next right click.
    const Ref<IBOList> items = w->CurrentCellList();
    EXPECT_EQ(items ? items->GetCount() : 0, 1);
    EXPECT_FALSE(w->CellPopupMenu(at.row, ColumnTootajaCount + QDate(aasta, kuu, 1).daysInMonth(), nullptr));  // a sum
    EXPECT_EQ(w->CellPopupMenu(at.row, ColumnTootajaCount + at.empty - 1, nullptr), ops->PopMPaevaOps());
    EXPECT_EQ(w->CellPopupMenu(at.row, ctkUserDefined, nullptr), ops->PopMTLepOps());
}

TEST_F(KuuGraafikOps, KeysOnTheGridCopyPasteAndDeleteInAnOpenMonthAndPasteNothingIntoALockedOne)
{
    QGuiApplication::clipboard()->clear();
    TFKuuGraafikWnd* w = ladu();
    const TRowDays at = rowDays(w, aasta, kuu);
    ASSERT_GE(at.row, 0);
    const TBOID id = w->CurrentTooleping(at.row)->GetID();
    const QString single = storedShifts(id, aasta, kuu, at.single);
    ASSERT_FALSE(single.isEmpty());
    GridTreeView* pane = w->Pane(TFKuuGraafikWnd::paneMiddle);
    pane->setFocus();

    // Ctrl+C on the one-item day, Ctrl+V on the empty one.
    w->FocusCell(at.row, ColumnTootajaCount + at.single - 1);
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(ClipboardHasGrItem());
    w->FocusCell(at.row, ColumnTootajaCount + at.empty - 1);
    {
        MsgRecorder msgs;
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(msgs.texts.isEmpty()) << msgs.texts.join(u'|').toStdString();
    }
    EXPECT_EQ(storedShifts(id, aasta, kuu, at.empty), single);

    // Delete asks the one question of deleting a shift; No keeps it.
    {
        const Ref<IBOList> items = w->CurrentCellList();
        ASSERT_TRUE(items && items->GetCount() == 1);
        MsgRecorder msgs;
        msgs.answers.push_back(TMsgAnswer::No);
        QTest::keyClick(pane, Qt::Key_Delete);
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_EQ(msgs.texts[0], KustutaVahetusKysimus(items->itemAs<IBOGraafikuItm>(0).get()));
        EXPECT_EQ(storedShifts(id, aasta, kuu, at.empty), single);
    }

    // The locked month: the same paste stores nothing.
    w->SetCurrentDate(lukusAasta, lukusKuu);
    pumpEvents();
    ASSERT_TRUE(w->KuuLukus());
    const TRowDays locked = rowDays(w, lukusAasta, lukusKuu);
    ASSERT_GE(locked.row, 0);
    w->FocusCell(locked.row, ColumnTootajaCount + locked.empty - 1);
    const QString enne = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik"));
    MsgRecorder msgs;
    msgs.answers.push_back(TMsgAnswer::Yes);
    QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts.value(0).endsWith(QStringLiteral("kuusse ei saa vahetust kleepida, kuna see kuu on lukus!")))
        << msgs.texts.join(u'\n').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik")), enne);
}

TEST_F(KuuGraafikOps, TheSpreadsheetExportOfTheWindowHoldsEveryContractRow)
{
    TFKuuGraafikWnd* w = ladu();
    const int n = w->DataSourceVahetus()->GetRecordCount();
    ASSERT_GT(n, 0);
    // Grouped, so that the export has to open every group.
    w->ActGBTAmet->trigger();
    ASSERT_EQ(w->GroupColumn(), ctkAmet);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kuu.xlsx"));
    ASSERT_TRUE(w->SaveGraafik(path, 0));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(unzip.waitForFinished());
    const QString text = QString::fromUtf8(unzip.readAllStandardOutput());
    const int first = w->firstShownColumn();
    ASSERT_GE(first, 0);
    for (int r = 0; r < n; ++r) {
        const QString shown = w->DataSourceVahetus()->index(r, first).data().toString().toHtmlEscaped();
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
    }
}

}  // namespace

// --- sums on screen, the contract popup's delete, the plan's details

TEST_F(KuuGraafik, EverySumShowsItsWholeValueOrEndsInAnEllipsis)
{
    // A large grid font makes the month's sums wider than the columns' default widths.
    sysSetup().GetGraafikuFont().setSize(18);
    TFKuuGraafikWnd* w = ladu();
    w->RefreshCfgInfo();
    w->SetFooterVisible(true);
    w->ActGBTOsakond->trigger();
    pumpEvents();
    const int paevi = QDate(aasta, kuu, 1).daysInMonth();
    const int tooH = ColumnTootajaCount + paevi + cskTooH;
    GridTreeView* right = w->Pane(TFKuuGraafikWnd::paneRight);
    ASSERT_FALSE(right->isColumnHidden(tooH));
    // The test is only worth its name while the month's sum is wider than its column was.
    ASSERT_GT(right->SumTextWidth(w->FooterText(tooH)), w->SumWidth(cskTooH)) << w->FooterText(tooH).toStdString();
    GroupingProxyModel* g = w->GroupModel();
    ASSERT_GE(g->GroupCount(), 1);
    int sums = 0;
    for (int p = 0; p < 3; ++p) {
        GridTreeView* pane = w->Pane(TFKuuGraafikWnd::TPane(p));
        for (int c = 0; c < g->columnCount(); ++c) {
            if (pane->isColumnHidden(c) || c == w->firstShownColumn())
                continue;
            QStringList texts{w->FooterText(c)};
            for (int i = 0; i < g->GroupCount(); ++i)
                texts << w->GroupSumText(i, c);
            for (const QString& text : texts)
                if (!text.isEmpty()) {
                    EXPECT_EQ(pane->ShownSumText(text, c), text) << "column " << c << " width " << pane->columnWidth(c);
                    ++sums;
                }
        }
    }
    EXPECT_GT(sums, paevi);
    saveWindowShot(w, QStringLiteral("KuuGraafik_Summad_Suur"));

    // A column the user narrows shows the sum's start and "…", never a number cut at its edge.
    right->header()->resizeSection(tooH, right->SumTextWidth(w->FooterText(tooH)) / 2);
    const QString shown = right->ShownSumText(w->FooterText(tooH), tooH);
    EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
    EXPECT_TRUE(w->FooterText(tooH).startsWith(shown.chopped(1))) << shown.toStdString();
    pumpEvents();
    saveWindowShot(w, QStringLiteral("KuuGraafik_Summad_Kitsas"));
}

TEST_F(KuuGraafik, CaptionsTooWideForTheFixedPaneEndInAnEllipsisAndShowWholeAsTooltips)
{
    // A large font, as on a display set to large letters: the group captions and the footer's count are
    // wider than the fixed pane.
    sysSetup().GetGraafikuFont().setSize(30);
    TFKuuGraafikWnd* w = ladu();
    w->RefreshCfgInfo();
    w->SetFooterVisible(true);
    w->ActGBTOsakond->trigger();
    w->resize(900, 600);
    pumpEvents();
    GridTreeView* left = w->Pane(TFKuuGraafikWnd::paneLeft);
    GroupingProxyModel* g = w->GroupModel();
    ASSERT_GE(g->GroupCount(), 1);
    const int first = w->firstShownColumn();
    const QString count = w->FooterText(first);
    ASSERT_TRUE(count.startsWith(QStringLiteral("Kokku "))) << count.toStdString();
    ASSERT_GT(left->fontMetrics().horizontalAdvance(count), left->viewport()->width());

    // The tooltip the widget shows at a point of it.
    const auto tooltipAt = [](QWidget* widget, const QPoint& pos) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
        QCoreApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };

    const QString shownCount = left->ShownFooterText(first);
    EXPECT_TRUE(shownCount.endsWith(u'…')) << shownCount.toStdString();
    EXPECT_TRUE(count.startsWith(shownCount.chopped(1))) << shownCount.toStdString();
    EXPECT_EQ(tooltipAt(left->Footer(), QPoint(10, left->Footer()->height() / 2)), count);

    int cut = 0;
    for (int i = 0; i < g->GroupCount(); ++i) {
        const QModelIndex group = g->index(i, 0);
        const QString whole = w->GroupCaption(i, left->isExpanded(group));
        const QString shown = left->ShownGroupCaption(group);
        if (shown == whole)
            continue;
        ++cut;
        EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
        EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
        const QRect row = left->visualRect(group);
        EXPECT_EQ(tooltipAt(left->viewport(), row.center()), whole);
    }
    EXPECT_GT(cut, 0) << "no group caption was wider than the fixed pane";
    saveWindowShot(w, QStringLiteral("KuuGraafik_Pealkirjad_Suur"));
}

TEST_F(KuuGraafik, TheContractPopupOffersDeletingTheMonthWhereItMayBeDeleted)
{
    TFKuuGraafikWnd* w = ladu();
    // An update without a contract first (the employees view has none), as the window's start makes one.
    w->SetVaade(vkTooline);
    w->FocusCell(0, ColumnVahetusCount + 2);
    w->SetVaade(vkVahetus);
    const QString kustuta = QStringLiteral("Kustuta kuu graafik");
    const struct {
        const char* what;
        bool muutmine;
        bool lukus;
        bool offered;
    } cases[] = {
        {"open month, may change", true, false, true},
        {"without the change right", false, false, false},
        {"locked month", true, true, false},
        {"open month again", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentSysUser->SetGrMuutmine(c.muutmine);
        w->SetCurrentDate(c.lukus ? lukusAasta : aasta, c.lukus ? lukusKuu : kuu);
        ASSERT_EQ(w->KuuLukus(), c.lukus);
        QMenu* menu = w->CellPopupMenu(0, ctkUserDefined, w);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menuTexts(menu).contains(kustuta), c.offered) << menuTexts(menu).join(u'|').toStdString();
        EXPECT_EQ(w->Ops()->ActDelKuuGraafik->isEnabled(), c.offered);
        if (c.offered) {
            menu->popup(w->mapToGlobal(QPoint(40, 60)));
            pumpEvents();
            saveWindowShot(menu, QStringLiteral("KuuGraafik_LepinguMenyy"));
            menu->hide();
        }
    }
}

TEST_F(KuuGraafik, ThePlansDetailsListTheFocusedDaysItems)
{
    TFKuuGraafikWnd* w = ladu();
    // A contract of the unit and a day of the month with one of its items.
    Ref<IBOTooleping> leping;
    int day = 0;
    for (int r = 0; r < w->DataSourceVahetus()->GetRecordCount() && !day; ++r)
        for (int d = 0; d < QDate(aasta, kuu, 1).daysInMonth() && !day; ++d)
            if (const Ref<IBOList> items = w->DataSourceVahetus()->GetCellDataList(r, d); items && items->GetCount() == 1) {
                leping = w->CurrentTooleping(r);
                day = d + 1;
            }
    ASSERT_GT(day, 0);
    w->Setup(pokTooleping)->SetTooleping(leping.get());
    w->SetPeaObjekt(pokTooleping);
    w->SetVaade(vkToolepinguPlaan);
    pumpEvents();
    TFGrDetailsVTWnd* details = w->Details();
    EXPECT_EQ(details->DetailMode(), gdmPaevaItemid);
    EXPECT_EQ(details->PnlMain->text(), QStringLiteral("Vahetused"));
    ASSERT_TRUE(w->ColumnShown(TDataSourceTootaja::GraafikuVeerud + 9));
    w->FocusCell(day - 1, TDataSourceTootaja::GraafikuVeerud + 9);
    pumpEvents();
    ASSERT_EQ(details->VTCellDetails->topLevelItemCount(), 1);
    const Ref<IBOList> items = w->CurrentCellList();
    ASSERT_TRUE(items && items->GetCount() == 1);
    EXPECT_EQ(details->VTCellDetails->topLevelItem(0)->text(0), items->itemAs<IBOGraafikuItm>(0)->GetVahetus()->GetName());
    saveWindowShot(w, QStringLiteral("KuuGraafik_Plaan_Detailid"));
}

// --- the day popup's menus, built when it opens

namespace {

// The shift IDs of a menu and its "Veel..." chain, in order; "valija" when the item opens the chooser.
QStringList shiftTags(QAction* item)
{
    QStringList tags;
    if (!item->menu())
        return {QStringLiteral("valija")};
    const std::function<void(QMenu*)> collect = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu())
                collect(a->menu());
            else if (!a->isSeparator())
                tags << a->property("wexTag").toString() + u':' + a->text();
        }
    };
    collect(item->menu());
    return tags;
}

// The day popup of the first contract row that has one in the month shown; none when no row offers it.
QMenu* dayPopup(TFKuuGraafikWnd* w)
{
    const int days = QDate(w->GetAasta(), w->GetKuu(), 1).daysInMonth();
    for (int r = 0; r < w->DataSourceVahetus()->GetRecordCount(); ++r)
        for (int day = 1; day <= days; day += 7)
            if (QMenu* menu = w->CellPopupMenu(r, ColumnTootajaCount + day - 1, nullptr))
                return menu;
    return nullptr;
}

}  // namespace

// A suite of its own: the window opened here leaves months read that the opening test above expects unread.
class KuuGraafikMenyyd : public KuuGraafikLugemised {};

TEST_F(KuuGraafikMenyyd, TheDayPopupsMenusAreReadWhenItOpensAndFollowTheMonthAndUnitShown)
{
    sysSetup().SetGrPopMVahetused(vmkMRU);
    sysSetup().SetGrPopMAllInOne(false);
    const auto workMenusRead = [] { return lugemisi(QStringLiteral("KasutatudVahetused")); };
    const auto registersRead = [] {
        return lugemisi(QStringLiteral("UID FROM TAB_Tyypgraafik")) + lugemisi(QStringLiteral("UID FROM TAB_TyypPaev"));
    };

    // Opening and switching read nothing for the menus.
    tracedStatements().clear();
    TFKuuGraafikWnd* w = ladu();
    EXPECT_EQ(workMenusRead(), 0) << tracedStatements().join(u'\n').toStdString();
    EXPECT_EQ(registersRead(), 0) << tracedStatements().join(u'\n').toStdString();
    TKuuGraafikOps* ops = w->Ops();
    QMenu* popup = dayPopup(w);
    ASSERT_EQ(popup, ops->PopMPaevaOps());
    EXPECT_GE(workMenusRead(), 1) << tracedStatements().join(u'\n').toStdString();
    EXPECT_GE(registersRead(), 1);
    // The regimes' days are counted in one statement; a regime's own are read when its submenu opens.
    EXPECT_EQ(lugemisi(QStringLiteral("FROM TAB_TyypGrPaev")), 1) << tracedStatements().join(u'\n').toStdString();
    const QStringList laduShifts = shiftTags(ops->pmiLisaToopaev);
    ASSERT_FALSE(laduShifts.isEmpty());
    // Opened again on the same month: built once.
    tracedStatements().clear();
    ASSERT_TRUE(dayPopup(w));
    EXPECT_EQ(workMenusRead() + registersRead(), 0) << tracedStatements().join(u'\n').toStdString();

    // Another unit, then another month: the work-day menu is what a window opened there shows (it used to keep
    // the shifts of the month and unit it was built for).
    struct Case {
        const char* unit;
        int months;  // from the demo's latest month
    };
    const QStringList units = rows(QStringLiteral("SELECT Nimi FROM TAB_Allyksus WHERE Nimi <> 'Ladu' ORDER BY UID"));
    ASSERT_FALSE(units.isEmpty());
    const QByteArray other = units.first().toUtf8();
    const Case cases[] = {{other.constData(), 0}, {other.constData(), -1}, {"Ladu", -1}};
    bool differs = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.months));
        const QDate month = QDate(aasta, kuu, 1).addMonths(c.months);
        window->SetAllyksus(yksus(QString::fromUtf8(c.unit)).get());
        window->SetCurrentDate(quint16(month.year()), quint16(month.month()));
        pumpEvents();
        ASSERT_TRUE(dayPopup(window.get()));
        const QStringList switched = shiftTags(window->Ops()->pmiLisaToopaev);
        differs = differs || switched != laduShifts;

        std::unique_ptr<TFKuuGraafikWnd> keep = std::move(window);
        TFKuuGraafikWnd* fresh = open();
        fresh->SetAllyksus(yksus(QString::fromUtf8(c.unit)).get());
        fresh->SetCurrentDate(quint16(month.year()), quint16(month.month()));
        pumpEvents();
        ASSERT_TRUE(dayPopup(fresh));
        EXPECT_EQ(switched, shiftTags(fresh->Ops()->pmiLisaToopaev));
        window = std::move(keep);
    }
    EXPECT_TRUE(differs) << "the units' shift menus should differ for the case to show anything";

    // A regime renamed, then a work day renamed: the main window's rebuild is put off to the next popup,
    // which shows the new names.
    w = window.get();
    ops = w->Ops();
    ASSERT_TRUE(dayPopup(w));
    const QString regimeText = ops->miLooReziimiGraafik->actions().value(0)->text();
    const Ref<IBOTyypgraafik> regime = OPFService->Get<IBOTyypgraafik>(ops->miLooReziimiGraafik->actions().value(0)->property("wexTag").toLongLong());
    const QStringList shifts = shiftTags(ops->pmiLisaToopaev);
    ASSERT_FALSE(shifts.isEmpty());
    const Ref<IBOVahetus> shift = OPFService->Get<IBOVahetus>(shifts.first().section(u':', 0, 0).toLongLong());
    const QString shiftName = shift->GetName();
    // Saved with its days unread (the menu counted them): the names come back whatever the test found.
    const auto restore = qScopeGuard([&] {
        try {
            regime->SetName(regimeText);
            regime->Save();
            shift->SetName(shiftName);
            shift->Save();
        } catch (const EAppError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    });
    regime->SetName(QStringLiteral("Ümber nimetatud"));
    regime->Save();
    w->RebuildVahetusedMenyy();
    tracedStatements().clear();
    ASSERT_TRUE(dayPopup(w));
    EXPECT_GE(registersRead(), 1);
    QStringList regimes;
    for (QAction* a : ops->miLooReziimiGraafik->actions())
        regimes << a->text();
    EXPECT_TRUE(regimes.contains(QStringLiteral("Ümber nimetatud"))) << regimes.join(u'|').toStdString();
    EXPECT_FALSE(regimes.contains(regimeText));

    shift->SetName(QStringLiteral("Uus päev"));
    shift->Save();
    w->RebuildVahetusedMenuitem(1);
    ASSERT_TRUE(dayPopup(w));
    QStringList expected = shifts;
    expected.first() = QString::number(shift->GetID()) + QStringLiteral(":Uus päev");
    EXPECT_EQ(shiftTags(ops->pmiLisaToopaev), expected);
}

// --- a month switch against a fresh open of that month

namespace {


// What the window shows of its grid: the bands of each pane's header, each pane's columns (shown, width, place),
// the fixed panes' widths, the rows in the order shown (group captions and sums, then every shown cell's text),
// the footer, the focused cell and the empty grid's text.
QStringList gridShown(TFKuuGraafikWnd* w)
{
    QStringList shown;
    const std::array panes{TFKuuGraafikWnd::paneLeft, TFKuuGraafikWnd::paneMiddle, TFKuuGraafikWnd::paneRight};
    const auto bands = [](const std::vector<TGridBand>& list) {
        QStringList texts;
        for (const TGridBand& b : list) {
            QStringList sections;
            for (int s : b.sections)
                sections << QString::number(s);
            texts << b.caption + u':' + sections.join(u',');
        }
        return texts.join(u' ');
    };
    shown << QStringLiteral("bands ") + bands(w->Bands());
    GroupingProxyModel* model = w->GroupModel();
    std::vector<int> columns;
    for (int c = 0; c < model->columnCount(); ++c)
        for (TFKuuGraafikWnd::TPane p : panes)
            if (!w->Pane(p)->isColumnHidden(c)) {
                columns.push_back(c);
                break;
            }
    for (TFKuuGraafikWnd::TPane p : panes) {
        GridTreeView* pane = w->Pane(p);
        QStringList texts;
        for (int c = 0; c < model->columnCount(); ++c)
            if (!pane->isColumnHidden(c))
                texts << QStringLiteral("%1@%2=%3").arg(c).arg(pane->header()->visualIndex(c)).arg(pane->columnWidth(c));
        shown << QStringLiteral("pane %1 %2 width %3 decorated %4 footer %5: %6")
                     .arg(int(p))
                     .arg(pane->isVisible())
                     .arg(p == TFKuuGraafikWnd::paneMiddle ? 0 : pane->width())
                     .arg(pane->rootIsDecorated())
                     .arg(pane->FooterVisible())
                     .arg(texts.join(u' '));
        shown << QStringLiteral("header %1 ").arg(int(p)) + bands(pane->Header()->Bands());
    }
    const auto rowTexts = [&](const QModelIndex& parent, int r) {
        QStringList texts;
        for (int c : columns)
            texts << model->index(r, c, parent).data(Qt::DisplayRole).toString();
        return texts.join(u'|');
    };
    if (model->GroupColumn() >= 0) {
        for (int g = 0; g < model->rowCount(); ++g) {
            QStringList sums;
            for (int c : columns)
                sums << w->GroupSumText(g, c);
            shown << QStringLiteral("group ") + w->GroupCaption(g, false) + QStringLiteral(" open ") +
                         QString::number(w->Pane(TFKuuGraafikWnd::paneLeft)->isExpanded(model->index(g, 0))) + u' ' + sums.join(u'|');
            const QModelIndex group = model->index(g, 0);
            for (int r = 0; r < model->rowCount(group); ++r)
                shown << QStringLiteral("  row ") + rowTexts(group, r);
        }
    } else {
        for (int r = 0; r < model->rowCount(); ++r)
            shown << QStringLiteral("row ") + rowTexts({}, r);
    }
    if (w->FooterVisible()) {
        QStringList footer;
        for (int c : columns)
            footer << w->FooterText(c);
        shown << QStringLiteral("footer ") + footer.join(u'|');
    }
    shown << QStringLiteral("current %1,%2").arg(w->CurrentRow()).arg(w->CurrentColumn());
    shown << QStringLiteral("empty ") + w->EmptyGridMsg();
    return shown;
}

// A switch from one month to another, with the window set up as a user leaves it.
struct TKuuVahetus {
    const char* name;
    int from, to;        // months from the demo's latest (OtherLength: the nearest earlier month of another length;
                         // Empty: long before the demo's contracts)
    int rows;            // -1 fewer rows after the switch, 1 more, 0 the same or either
    bool grouped;        // grouped by position
    bool hidden;         // the position column hidden
    bool footer;
    bool widths;         // a contract, a day and a sum column made wider by the user
    bool sumsScroll;     // the sum band not fixed at the right
    bool focused;        // a day cell focused before the switch
};
constexpr int OtherLength = 100, Empty = -1000;

void PrintTo(const TKuuVahetus& c, std::ostream* os) { *os << c.name; }

class KuuGraafikKuuVahetus : public KuuGraafik, public ::testing::WithParamInterface<TKuuVahetus> {
protected:
    static void SetUpTestSuite()
    {
        KuuGraafik::SetUpTestSuite();
        // One of Ladu's open-ended contracts ends with the month before the latest: the latest has one row fewer.
        const QDate last = QDate::fromString(scalar(QStringLiteral("SELECT MAX(Kuupaev) FROM TAB_Graafik")), Qt::ISODate);
        const QDate lopp = QDate(last.year(), last.month(), 1).addDays(-1);
        exec(QStringLiteral("UPDATE TAB_Tooleping SET Kuni = '%1' WHERE UID = (SELECT MAX(t.UID) FROM TAB_Tooleping t "
                            "JOIN TAB_Allyksus a ON a.UID = t.Allyksus WHERE a.Nimi = 'Ladu' AND t.Kuni IS NULL AND t.Alates < '%1')")
                 .arg(lopp.toString(Qt::ISODate)));
    }

    std::pair<quint16, quint16> month(int offset) const
    {
        if (offset == Empty)
            return {2001, 3};
        QDate d(aasta, kuu, 1);
        if (offset == OtherLength) {
            const int days = d.daysInMonth();
            do
                d = d.addMonths(-1);
            while (d.daysInMonth() == days);
        } else {
            d = d.addMonths(offset);
        }
        return {quint16(d.year()), quint16(d.month())};
    }

    // The user's setup of the window, before its month is shown (each window keeps it as its own).
    static void prepare(TFKuuGraafikWnd* w, const TKuuVahetus& c)
    {
        if (c.hidden) {
            w->CurrentSetup()->SetColumnIsVisible(cbkTootaja, ctkAmet, false);
            w->SetupCurrentVaade();
        }
        if (c.sumsScroll) {
            std::unique_ptr<QMenu> menu(w->BandHeaderMenu(int(w->Bands().size()) - 1, nullptr));
            ASSERT_TRUE(menu);
            // "Veerg on liikumatu", the menu's last item in either language.
            QAction* fixed = menu->actions().back();
            ASSERT_TRUE(fixed->isCheckable());
            if (fixed->isChecked())
                fixed->trigger();
        }
        if (c.footer)
            w->SetFooterVisible(true);
        if (c.grouped) {
            w->ActGBTAmet->trigger();
            ASSERT_EQ(w->GroupColumn(), ctkAmet);
        }
    }

    // Widths the user set, by dragging the sections: kept for every month.
    static void widen(TFKuuGraafikWnd* w, const TKuuVahetus& c)
    {
        if (!c.widths)
            return;
        const int paevi = w->CurrentDataSource()->GetPaevi();
        w->Pane(TFKuuGraafikWnd::paneLeft)->setColumnWidth(ctkUserDefined, 143);
        w->Pane(TFKuuGraafikWnd::paneMiddle)->setColumnWidth(ColumnTootajaCount + 4, 57);
        const int tooH = ColumnTootajaCount + paevi + cskTooH;
        const TFKuuGraafikWnd::TPane sums = c.sumsScroll ? TFKuuGraafikWnd::paneMiddle : TFKuuGraafikWnd::paneRight;
        w->Pane(sums)->setColumnWidth(tooH, 91);
    }

    TFKuuGraafikWnd* openOn(std::pair<quint16, quint16> m, std::unique_ptr<TFKuuGraafikWnd>& into)
    {
        into = std::make_unique<TFKuuGraafikWnd>();
        into->resize(1400, 700);
        into->show();
        pumpEvents();
        prepare(into.get(), GetParam());
        into->SetAllyksus(yksus(QStringLiteral("Ladu")).get());
        into->SetCurrentDate(m.first, m.second);
        pumpEvents();
        return into.get();
    }
};

TEST_P(KuuGraafikKuuVahetus, TheSwitchedWindowShowsWhatAFreshOneShows)
{
    const TKuuVahetus& c = GetParam();
    std::unique_ptr<TFKuuGraafikWnd> switched, fresh;
    TFKuuGraafikWnd* w = openOn(month(c.from), switched);
    widen(w, c);
    const int before = w->DataSourceVahetus()->GetRecordCount();
    if (c.focused && before > 2)
        w->FocusCell(2, ColumnTootajaCount + 9);
    w->SetCurrentDate(month(c.to).first, month(c.to).second);
    pumpEvents();
    const int after = w->DataSourceVahetus()->GetRecordCount();
    if (c.rows != 0) {
        ASSERT_EQ(after > before ? 1 : after < before ? -1 : 0, c.rows) << before << " rows before, " << after << " after";
    }
    saveWindowShot(w, QStringLiteral("KuuGraafik_vahetus_") + QString::fromLatin1(c.name));
    // What reached the screen after the switch is what the window paints now from scratch: no part of it
    // still shows the month before.
    const QImage screen = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage painted = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), painted.size());
    EXPECT_TRUE(screen == painted) << "the screen kept pixels of the month before";

    TFKuuGraafikWnd* f = openOn(month(c.to), fresh);
    widen(f, c);
    pumpEvents();
    if (c.focused && before > 2)
        fresh->Pane(TFKuuGraafikWnd::paneMiddle)->selectionModel()->clearCurrentIndex();
    const QStringList got = gridShown(w), expected = gridShown(f);
    EXPECT_EQ(got.size(), expected.size());
    for (int i = 0; i < std::min(got.size(), expected.size()); ++i)
        EXPECT_EQ(got[i].toStdString(), expected[i].toStdString()) << "line " << i;
    // The window keeps answering: the next switch back shows the first month again.
    w->SetCurrentDate(month(c.from).first, month(c.from).second);
    pumpEvents();
    EXPECT_EQ(w->DataSourceVahetus()->GetRecordCount(), before);
}

// A grouped window's switch groups the new month's rows once: the grouping survives the rows' reset.
TEST_F(KuuGraafik, AGroupedSwitchGroupsTheNewRowsOnce)
{
    TFKuuGraafikWnd* w = ladu();
    w->ActGBTAmet->trigger();
    ASSERT_EQ(w->GroupColumn(), ctkAmet);
    int resets = 0;
    // Counted only during the switch: the window's teardown resets the model again, after this frame is gone.
    const QMetaObject::Connection counting =
        QObject::connect(w->GroupModel(), &QAbstractItemModel::modelReset, w, [&resets] { ++resets; });
    const QDate enne = QDate(aasta, kuu, 1).addMonths(-1);
    w->SetCurrentDate(quint16(enne.year()), quint16(enne.month()));
    QObject::disconnect(counting);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(w->GroupColumn(), ctkAmet);
    EXPECT_TRUE(w->ActGBTAmet->isChecked());
    EXPECT_GE(w->GroupModel()->GroupCount(), 1);
}

const TKuuVahetus kuuVahetused[] = {
    // name              from         to           rows  grouped hidden footer widths scroll focused
    {"forward",          -1,          0,           -1,   false,  false, false, true,  false, false},
    {"back",             0,           -1,          1,    false,  false, true,  false, false, true},
    {"grouped",          0,           -1,          1,    true,   false, true,  true,  false, false},
    {"groupedForward",   -2,          0,           -1,   true,   true,  false, false, false, true},
    {"hiddenColumn",     -1,          0,           -1,   false,  true,  false, true,  true,  false},
    {"otherLength",      0,           OtherLength, 0,    false,  false, true,  true,  false, false},
    {"otherLengthBack",  OtherLength, 0,           0,    true,   true,  true,  true,  true,  false},
    {"toEmpty",          0,           Empty,       -1,   false,  false, true,  true,  false, true},
    {"fromEmpty",        Empty,       0,           1,    false,  true,  false, true,  false, false},
};

// The grid's arrangements a cell is painted in: its roles asked at once must be what they are one by one.
struct TRidadeKord {
    const char* name;
    bool sorted;    // by the name column, descending
    bool grouped;   // by department, the groups open
    TCellTextKind text;
};

void PrintTo(const TRidadeKord& c, std::ostream* os) { *os << c.name; }

class KuuGraafikLahtriRollid : public KuuGraafik, public ::testing::WithParamInterface<TRidadeKord> {};

TEST_P(KuuGraafikLahtriRollid, EveryCellAnswersItsRolesAtOnceAsOneByOne)
{
    const TRidadeKord& c = GetParam();
    // Weekend days in a colour of the user's: cells with a style of their own.
    const qint32 nadalavahetus = sysSetup().GetBkgNVColor();
    sysSetup().SetBkgNVColor(0x00A0FFFF);
    const auto back = qScopeGuard([nadalavahetus] { sysSetup().SetBkgNVColor(nadalavahetus); });
    TFKuuGraafikWnd* w = ladu();
    w->SetCellText(c.text);
    if (c.sorted)
        for (int times = 0; times < 2; ++times) {
            std::unique_ptr<QMenu> menu(w->BandHeaderMenu(0, nullptr));
            QMenu* sort = menu->findChild<QMenu*>(QStringLiteral("Sorteeri"));
            ASSERT_TRUE(sort);
            sort->actions().at(ctkUserDefined)->trigger();
        }
    if (c.grouped) {
        w->ActGBTOsakond->trigger();
        w->Pane(TFKuuGraafikWnd::paneLeft)->expandAll();
    }
    pumpEvents();
    GroupingProxyModel* model = w->GroupModel();
    ASSERT_EQ(model->GroupCount() > 0, c.grouped);
    const int roles[] = {Qt::DisplayRole, Qt::DecorationRole, Qt::FontRole, Qt::TextAlignmentRole, Qt::BackgroundRole,
                         Qt::ForegroundRole, Qt::CheckStateRole, Qt::ToolTipRole, int(TxcWEXBaseDataSource::Role::Value),
                         GroupingProxyModel::IsGroupRole, GroupingProxyModel::GroupValueRole,
                         GroupingProxyModel::GroupCountRole, GroupingProxyModel::GroupSumRole};
    int cells = 0, coloured = 0, texts = 0;
    QStringList firstColumn;
    const auto compare = [&](const QModelIndex& index) {
        std::vector<QModelRoleData> atOnce(std::begin(roles), std::end(roles));
        model->multiData(index, atOnce);
        for (const QModelRoleData& d : atOnce)
            EXPECT_EQ(d.data(), index.data(d.role()))
                << "row " << index.row() << (index.parent().isValid() ? " of a group" : "") << ", column " << index.column()
                << ", role " << d.role();
        ++cells;
        coloured += index.data(Qt::BackgroundRole).isValid();
        texts += !index.data().toString().isEmpty();
    };
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex row = model->index(r, 0);
        firstColumn << model->index(r, ctkUserDefined).data().toString();
        for (int col = 0; col < model->columnCount(); ++col)
            compare(model->index(r, col));
        for (int child = 0; child < model->rowCount(row); ++child)
            for (int col = 0; col < model->columnCount(); ++col)
                compare(model->index(child, col, row));
    }
    EXPECT_GT(cells, 300);
    EXPECT_GT(coloured, 0) << "no cell with a style: the weekend days are coloured";
    EXPECT_GT(texts, 0);
    if (c.sorted && !c.grouped) {
        // Sorted descending: the rows' order is not the source's, so a cell mapped to the wrong row would show.
        QStringList sorted = firstColumn;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
        EXPECT_EQ(firstColumn.first(), sorted.last());
    }
    // The painted grid asks for its cells this way.
    saveWindowShot(w, QStringLiteral("KuuGraafik_rollid_") + QLatin1String(c.name));
}

const TRidadeKord ridadeKorrad[] = {
    {"flat", false, false, cckTahis},
    {"sortedDescending", true, false, cckKellad},
    {"groupedOpen", false, true, cckPaevH},
    {"sortedAndGrouped", true, true, cckVahH},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Months, KuuGraafikKuuVahetus, ::testing::ValuesIn(kuuVahetused),
                         [](const ::testing::TestParamInfo<TKuuVahetus>& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(Arrangements, KuuGraafikLahtriRollid, ::testing::ValuesIn(ridadeKorrad),
                         [](const ::testing::TestParamInfo<TRidadeKord>& p) { return std::string(p.param.name); });
