/*
 * Tests the ways a user looks up an employee, a contract or a date: find dialogs, pick lists and
 * the calendar dialog. The suite stores three employees and their contracts once; tests then
 * either run a dialog's search directly through TFindProbe or call the public function and answer
 * its modal dialogs with whenModal, which has to be registered before the call that opens them.
 * Preferences, language, main window and today's date are shared by the whole process, so the
 * tests set them before the dialog that reads them.
 */
#include "domain/BOPyhad.h"
#include "forms/base/MainWndServices.h"
#include "schedule/FilterFixture.h"
#include "schedule/BOFilterTL.h"
#include "domain/BOTeam.h"
#include "domain/BOSysUser.h"
#include "domain/PeopleFixture.h"
#include "domain/cEVDateServ.h"
#include "forms/base/ColumnSpec.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/pickers/WEXColumns.h"
#include "forms/pickers/FSelOrderedSet.h"
#include "forms/pickers/FSelectListDlg.h"
#include "forms/widgets/DateEdit.h"
#include "forms/widgets/VekCalendar.h"
#include "opf/cBOList.h"
#include "store/WEXDataManager.h"

#include "FormsTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using wextest::whenModal;

// Runs the find dialog's search without its modal loop: the list it loads and prefilters.
template <class Base>
class TFindProbe : public Base {
public:
    // Goes through the dialog's own steps in order: create the list, load it with the filter and
    // order, then prefilter the loaded rows. The calls need this-> because Base is a template
    // parameter and its members are not found by their bare names.
    QStringList hits()
    {
        const Ref<IEditableBOList> list = this->CreateBOList();
        list->Load(this->GetFilter(), this->GetOrderBy(), true);
        this->PrefilterBOList(list.get());
        QStringList names;
        for (int i = 0; i < list->GetCount(); ++i) {
            // The Ref keeps the object alive while the raw pointers from supports<> are used
            // below.
            const Ref<IBOBase> bo = list->GetItem(i);
            // A contract is written as surname and load, for example Tamm B/0.5, and a full load
            // as Tamm A/1. Anything else is taken to be an employee without a check, so the list
            // may hold only these two kinds.
            if (auto* leping = supports<IBOTooleping>(bo.get()))
                names << leping->GetTooline()->GetPerenimi() + u'/' + QString::number(leping->GetKoormus().toDouble());
            else
                names << supports<IBOTooline>(bo.get())->GetPerenimi();
        }
        return names;
    }
};

// The employees, units and position are stored once for the suite and shared by its tests, while
// the settings file, the message recorder and the handlers' context object are new for each test.
class FindDlgs : public wextest::PeopleDbTest {
public:
    static void SetUpTestSuite()
    {
        // The base class goes first, because the helpers below store their objects in the database
        // it sets up.
        PeopleDbTest::SetUpTestSuite();
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
        // Tamm A: two contracts in unit A, the later one open; Tamm B: half time in unit B until June;
        // Tamm C: no contract.
        unitA = allyksus(QStringLiteral("A"));
        unitB = allyksus(QStringLiteral("B"));
        kokk = amet(QStringLiteral("Kokk"));
        const Ref<IBOTooline> a = tooline(QStringLiteral("A"));
        // Two contracts for one employee are what makes the view repeat him. The first ends the
        // day before the second begins, so on a given day at most one is valid.
        leping(a.get(), unitA.get(), kokk.get(), d(2020, 1, 1), d(2023, 12, 31))->Save();
        leping(a.get(), unitA.get(), kokk.get(), d(2024, 1, 1))->Save();
        const Ref<IBOTooline> b = tooline(QStringLiteral("B"));
        // Kept in a variable, unlike the others, because the load has to be set before the
        // contract is saved.
        Ref<IBOTooleping> half = leping(b.get(), unitB.get(), kokk.get(), d(2024, 1, 1), d(2024, 6, 30));
        half->SetKoormus(Currency::fromDouble(0.5));
        half->Save();
        tooline(QStringLiteral("C"));
    }
    // The objects and the calendar are let go before the base class takes its part down, so none
    // of them outlives it.
    static void TearDownTestSuite()
    {
        unitA.reset();
        unitB.reset();
        kokk.reset();
        WorkTimeCalendar.reset();
        PeopleDbTest::TearDownTestSuite();
    }

protected:
    // Static because SetUpTestSuite fills them before a test object exists; the criteria lambdas
    // use them too.
    static inline Ref<IBOAllyksus> unitA, unitB;
    static inline Ref<IBOAmet> kokk;
    wextest::PrivateIni ini;
    // Records the message boxes, so a test can compare their texts or show that none appeared.
    wextest::MsgRecorder boxes;
    QObject context;
};

bool okEnabled(TFBaseBtn2DlgWnd* dlg) { return wextest::actionEnabled(dlg, dlg->ActBtnOK()); }

// A bare search text gets a field name in front, so that InitDefaults knows which field to fill.
// Text that already names its fields passes unchanged.
TEST_F(FindDlgs, PresetTextFillsTheUsersSearchField)
{
    EXPECT_EQ(FindPresetText(QStringLiteral("Eesnimi=Eha,Perenimi=Tamm")), QStringLiteral("Eesnimi=Eha,Perenimi=Tamm"));
    EXPECT_EQ(FindPresetText(QStringLiteral("  Tamm ")), QStringLiteral("Perenimi=Tamm"));
    // The preferred field belongs to the user, so it can be set only after the login; the bare
    // text above falls back to Perenimi.
    wextest::LoggedInUser user(QStringLiteral("anna"));
    SysSetup->SetFldOtsiTooline(QStringLiteral("Isikukood"));
    EXPECT_EQ(FindPresetText(QStringLiteral("4A")), QStringLiteral("Isikukood=4A"));
    // A leading = counts as a field name left empty, so the preferred field is put in and the sign
    // is not doubled.
    EXPECT_EQ(FindPresetText(QStringLiteral("=4A")), QStringLiteral("Isikukood=4A"));
    // An empty preference is the default field, also when the caller already joined it with "=".
    SysSetup->SetFldOtsiTooline(QString());
    EXPECT_EQ(FindPresetText(QStringLiteral("=Org")), QStringLiteral("Perenimi=Org"));
    EXPECT_EQ(FindPresetText(QStringLiteral(" = Org ")), QStringLiteral("Perenimi=Org"));
    EXPECT_EQ(FindPresetText(QStringLiteral("Org")), QStringLiteral("Perenimi=Org"));
    // The preference is set again because the dialog below is to receive the text in the code
    // field and not in the surname.
    SysSetup->SetFldOtsiTooline(QStringLiteral("Isikukood"));

    TFDlgFindToolineWnd dlg;
    dlg.InitDefaults(FindPresetText(QStringLiteral("4A")));
    EXPECT_EQ(dlg.EIsikukood()->text(), QStringLiteral("4A"));
    EXPECT_TRUE(dlg.EPerenimi()->text().isEmpty());
}

// Tamm A has two contracts and so two rows in the view, but must count as one hit: the employee is
// returned straight away, with no pick list to answer.
TEST_F(FindDlgs, SurnameFindsTheOneEmployeeOnceThoughTheViewRepeatsHim)
{
    whenModal<TFDlgFindToolineWnd>(&context, [](TFDlgFindToolineWnd* dlg) {
        wextest::saveWindowShot(dlg, QStringLiteral("FindTooline"));
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("Otsi töölist..."));
        // The caller passed a leading space; the field shows the text without it.
        EXPECT_EQ(dlg->EPerenimi()->text(), QStringLiteral("Tamm A"));
        EXPECT_TRUE(dlg->EPerenimi()->hasFocus());
        EXPECT_TRUE(okEnabled(dlg));
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    const Ref<IBOBase> found = FindTooline(QStringLiteral(" Tamm A"));
    // Only the find dialog has a handler. A second hit would bring up a pick list that nobody
    // closes.
    ASSERT_TRUE(found);
    EXPECT_EQ(supports<IBOTooline>(found.get())->GetPerenimi(), QStringLiteral("Tamm A"));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// Tamm C exists but has no contract, so the contract search finds nothing, shows one message and
// returns an empty reference.
TEST_F(FindDlgs, SearchWithoutHitsSaysSoAndGivesNone)
{
    whenModal<TFDlgFindToolepingWnd>(&context, [](TFDlgFindToolepingWnd* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Otsi töölepingut"));
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    EXPECT_FALSE(FindTooleping(QStringLiteral("Perenimi=Tamm C")));  // an employee without a contract
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Tingimusele vastavat kirjet ei leitud!")});
}

TEST_F(FindDlgs, OkNeedsACriterion)
{
    TFDlgFindToolineWnd dlg;
    // The dialog is not shown in this test, so its construction is finished by hand before the
    // state of OK is read.
    dlg.FinishConstruction();
    EXPECT_FALSE(okEnabled(&dlg));
    const std::function<void(TFDlgFindToolineWnd&)> criteria[] = {
        [](TFDlgFindToolineWnd& f) { f.ELepNr()->setText(QStringLiteral("1")); },
        [](TFDlgFindToolineWnd& f) { f.SEKoormus()->setValue(0.5); },
        [](TFDlgFindToolineWnd& f) { f.SetKuupaev(encodeDate(2024, 1, 1)); },
        [](TFDlgFindToolineWnd& f) { f.SetAmet(Ref<IBOBase>(kokk.get())); },
    };
    for (const auto& set : criteria) {
        // A new dialog for each criterion, so that OK is enabled by that one alone and not by a
        // field filled earlier.
        TFDlgFindToolineWnd one;
        one.FinishConstruction();
        set(one);
        EXPECT_TRUE(okEnabled(&one));
    }
    dlg.ChBPuudubLepKuup()->setChecked(true);  // the box alone is no criterion
    EXPECT_FALSE(okEnabled(&dlg));
}

// Each case adds one criterion to the same surname, which on its own fits all three employees, so
// a shorter list is the work of the criterion.
TEST_F(FindDlgs, EveryCriterionNarrowsTheEmployees)
{
    struct Case {
        const char* what;
        std::function<void(TFDlgFindToolineWnd&)> set;
        QStringList expected;
    };
    // On this day Tamm A's open contract is valid, Tamm B's ended on 30 June and Tamm C has none.
    // The same date therefore gives A alone, or B and C with the box ticked.
    const TDateTime august = encodeDate(2024, 8, 1);
    const Case cases[] = {
        {"names in any case", [](TFDlgFindToolineWnd& f) { f.EEesnimi()->setText(QStringLiteral("eH")); },
         {QStringLiteral("Tamm A"), QStringLiteral("Tamm B"), QStringLiteral("Tamm C")}},
        {"unit", [](TFDlgFindToolineWnd& f) { f.SetAllyksus(Ref<IBOBase>(unitB.get())); }, {QStringLiteral("Tamm B")}},
        {"position", [](TFDlgFindToolineWnd& f) { f.SetAmet(Ref<IBOBase>(kokk.get())); },
         {QStringLiteral("Tamm A"), QStringLiteral("Tamm B")}},
        {"workload", [](TFDlgFindToolineWnd& f) { f.SEKoormus()->setValue(0.5); }, {QStringLiteral("Tamm B")}},
        {"contract valid on the date", [&](TFDlgFindToolineWnd& f) { f.SetKuupaev(august); }, {QStringLiteral("Tamm A")}},
        {"no contract on the date",
         [&](TFDlgFindToolineWnd& f) {
             f.SetKuupaev(august);
             f.ChBPuudubLepKuup()->setChecked(true);
         },
         {QStringLiteral("Tamm B"), QStringLiteral("Tamm C")}},
        {"no contract on the date, and a unit",
         [&](TFDlgFindToolineWnd& f) {
             // Two years before Tamm B's contract begins. The date asks for employees with no
             // contract on that day, while the unit is still matched against his later one, so the
             // two must not be tied to the same contract.
             f.SetKuupaev(encodeDate(2022, 8, 1));
             f.ChBPuudubLepKuup()->setChecked(true);
             f.SetAllyksus(Ref<IBOBase>(unitB.get()));
         },
         {QStringLiteral("Tamm B")}},
    };
    for (const Case& c : cases) {
        TFindProbe<TFDlgFindToolineWnd> dlg;
        // Lower case and a trailing space, so every case also checks that neither gets in the way
        // of the surname.
        dlg.EPerenimi()->setText(QStringLiteral("tamm "));
        c.set(dlg);
        // The filter text is printed on failure, to show which condition the criterion was turned
        // into.
        EXPECT_EQ(dlg.hits(), c.expected) << c.what << ": " << dlg.GetFilter().toStdString();
    }
}

// The same surname now lists contracts: two for Tamm A, one for Tamm B, and none for Tamm C, who
// drops out.
TEST_F(FindDlgs, ContractSearchListsTheContractsOfTheFoundEmployees)
{
    const wextest::LoggedInUser nobody{QString()};  // no contract filter to apply
    TFindProbe<TFDlgFindToolepingWnd> dlg;
    dlg.EPerenimi()->setText(QStringLiteral("Tamm"));
    QStringList hits;
    // The error is caught so that its message appears in the test output.
    try { hits = dlg.hits(); } catch (const EAppError& e) { ADD_FAILURE() << e.message().toStdString(); }
    hits.sort();  // one employee's contracts come in no fixed order
    EXPECT_EQ(hits, (QStringList{QStringLiteral("Tamm A/1"), QStringLiteral("Tamm A/1"), QStringLiteral("Tamm B/0.5")}));
    // The closing condition is what keeps employees without a contract out of a contract search.
    EXPECT_TRUE(dlg.Criteria().endsWith(QStringLiteral("AND(VTL.UID IS NOT NULL)")));

    TFindProbe<TFDlgFindToolepingWnd> empty;
    // With no criterion the filter is wholly empty; the contract condition is not added on its
    // own.
    EXPECT_TRUE(empty.GetFilter().isEmpty());
}

// The column list depends on two things: the user's chosen columns, or the built-in ones without a
// user, and the criteria objects, whose columns are left out of either.
TEST_F(FindDlgs, ContractColumnsLeaveOutTheCriteriaObjects)
{
    TFDlgFindToolepingWnd dlg;
    // An item contains commas itself, which is why each one is quoted. Split at the bare commas,
    // the first item alone would look like three columns.
    const QString all = dlg.GetColumns();
    // Without the user's own choice: each item quoted, so that the column list holds one column per item.
    EXPECT_EQ(all, QString::fromUtf8("\"Eesnimi,Tooline.Eesnimi,100\",\"Perenimi,Tooline.Perenimi,100,1\",\"Allüksus,Allyksus,100\","
                                     "\"Jaoskond,Osakond,100\",\"Amet,Amet,80\",\"Koormus,Koormus,60\",\"Alates,Alates,80\","
                                     "\"Kuni,Kuni,80\""));
    std::vector<TColumnDef> columns;
    try { columns = ParseColumnSpec(all); } catch (const EAppError& e) { ADD_FAILURE() << e.message().toStdString(); }
    ASSERT_EQ(columns.size(), 8u);
    // The parts are title, field path and width, and a fourth part of 1 sets the flag: Perenimi
    // has it and gets true, Kuni has only three parts and gets false.
    EXPECT_EQ(columns[1], (TColumnDef{QStringLiteral("Perenimi"), QStringLiteral("Tooline.Perenimi"), 100, true}));
    EXPECT_EQ(columns[7], (TColumnDef{QStringLiteral("Kuni"), QStringLiteral("Kuni"), 80, false}));
    dlg.SetAllyksus(Ref<IBOBase>(unitA.get()));
    // The commas on both sides pin the match to the field path, so a title cannot satisfy it.
    EXPECT_FALSE(dlg.GetColumns().contains(QStringLiteral(",Allyksus,")));
    EXPECT_TRUE(dlg.GetColumns().contains(QStringLiteral(",Amet,")));

    wextest::LoggedInUser user(QStringLiteral("anna"));
    // The dialog still holds unit A, so the user's own choice of name, unit and position comes out
    // without the unit.
    SysSetup->SetFindTLColumns(TColumnsTootaja{ctkPerenimi, ctkAllyksus, ctkAmet});
    EXPECT_EQ(dlg.GetColumns(), BuildSelectTLepColumnListDefinitionStr(TColumnsTootaja{ctkPerenimi, ctkAmet}));
}

// With no user (and so no chosen find columns) the hits are listed in the built-in columns, without a box.
TEST_F(FindDlgs, AContractFoundWithoutAUserIsListedInTheBuiltInColumns)
{
    const wextest::LoggedInUser nobody{QString()};
    bool listed = false;
    // The handler for the pick list is registered inside this one, before OK is pressed, because
    // the list comes up as a result of that press.
    whenModal<TFDlgFindToolepingWnd>(&context, [&](TFDlgFindToolepingWnd* dlg) {
        dlg->EPerenimi()->setText(QStringLiteral("Tamm"));
        wextest::saveWindowShot(dlg, QStringLiteral("FindTooleping"));
        whenModal<TFSelectListDlgWnd>(&context, [&](TFSelectListDlgWnd* pick) {
            listed = true;
            EXPECT_EQ(wextest::headersOf(pick->VTList()),
                      (QStringList{QStringLiteral("Eesnimi"), QStringLiteral("Perenimi"), QString::fromUtf8("Allüksus"),
                                   QStringLiteral("Jaoskond"), QStringLiteral("Amet"), QStringLiteral("Koormus"),
                                   QStringLiteral("Alates"), QStringLiteral("Kuni")}));
            // One row for each contract: two of Tamm A and one of Tamm B.
            EXPECT_EQ(pick->VTList()->model()->rowCount(), 3);
            wextest::saveWindowShot(pick, QStringLiteral("FindTooleping_Tabel"));
            pick->BtnClose()->click();
        });
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    FindTooleping(QString());
    // Shows that the pick list did come up. Without this flag the checks in its handler could be
    // skipped unnoticed.
    EXPECT_TRUE(listed);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

// The user's contract filter is tried on the main window's working month, not on today's.
TEST_F(FindDlgs, TheContractFilterIsTriedOnTheMainWindowsMonth)
{
    // A contract filter that keeps the members of a team: Tamm B's half-time contract is one in March 2024 only.
    struct TMainWnd : TMainWndServices {
        // Both read the fields at the moment of the call, so changing main.kuu later is enough to
        // move the working month.
        int GetAasta() override { return aasta; }
        int GetKuu() override { return kuu; }
        int aasta = 2024, kuu = 3;
    } main;
    SetMainWnd(&main);
    // Declared after main and so run before main is destroyed, which keeps the global from
    // pointing at a dead object even when an assertion leaves the test early.
    const auto uninstall = qScopeGuard([] { SetMainWnd(nullptr); });
    // A date outside March, so a filter tried on today's month would find no team member and the
    // first search would come out empty.
    SetFormToday([] { return d(2024, 9, 15); });
    const auto today = qScopeGuard([] { SetFormToday({}); });
    wextest::LoggedInUser user(QStringLiteral("kuu"));
    CurrentSysUser->SetLPKAllyksused(lpkAll);  // every unit: only the filter narrows
    // The load of 0.5 picks out Tamm B's contract, the only one of the suite's own that is not
    // full time.
    const Ref<IBOTooleping> half = OPFService->Get<IBOTooleping>(
        scalar(QStringLiteral("SELECT UID FROM TAB_Tooleping WHERE Koormus = 0.5")).toInt());
    ASSERT_TRUE(half);
    const Ref<IBOTeam> team = OPFService->CreateNew<IBOTeam>();
    team->SetName(QStringLiteral("Märtsi brigaad"));
    team->SetBoss(half.get());
    const Ref<IBOTeamMember> member = OPFService->CreateNew<IBOTeamMember>();
    member->SetTeam(team.get());
    member->SetTooleping(half.get());
    member->SetAlates(d(2024, 3, 1));
    member->SetKuni(d(2024, 3, 31));
    team->GetTeamMembers()->AddTeamMember(member.get());
    // The member is saved through the team it was added to; it gets no Save of its own.
    team->Save();
    std::vector<TFilterItemInfo> items;
    items.push_back(wextest::cond(fioTooleping, fipTeam, foEqual, Ref<IBOBase>(team.get())));
    // Stored as the user's filter, so it applies to the searches below without being passed to
    // them.
    CurrentSysUser->GetTLFilter()->SetQuery(WriteFilterTree(wextest::flat(foAND, std::move(items))));
    TFindProbe<TFDlgFindToolepingWnd> march;
    march.EPerenimi()->setText(QStringLiteral("Tamm B"));
    EXPECT_EQ(march.hits(), QStringList{QStringLiteral("Tamm B/0.5")});
    main.kuu = 8;
    // A new dialog for the second month, so nothing loaded for March can be used again.
    TFindProbe<TFDlgFindToolepingWnd> august;
    august.EPerenimi()->setText(QStringLiteral("Tamm B"));
    EXPECT_TRUE(august.hits().isEmpty());
}

// The object field is filled from a pick list and not by free typing: a letter opens the list
// narrowed to names that begin with it, and Delete empties the field.
TEST_F(FindDlgs, ObjectFieldPicksByTheTypedLetterAndClearsWithDelete)
{
    TFDlgFindToolineWnd dlg;
    dlg.show();
    // Has to wait before the key is sent, since the key press itself opens the modal list.
    whenModal<TFSelectListDlgWnd>(&context, [](TFSelectListDlgWnd* pick) {
        EXPECT_EQ(pick->VTList()->model()->rowCount(), 1);  // only the positions starting with "a"
        EXPECT_TRUE(wextest::pressOk(pick));
    });
    dlg.CBAmet()->setFocus();
    QTest::keyClicks(dlg.CBAmet(), QStringLiteral("a"));
    ASSERT_TRUE(dlg.Amet()) << boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(dlg.CBAmet()->text(), QStringLiteral("Amet Kokk"));
    // After a pick the focus moves on to the next field, so the search can be filled in from the
    // keyboard.
    EXPECT_EQ(dlg.focusWidget(), dlg.CEProjekt());
    dlg.CBAmet()->setFocus();
    QTest::keyClick(dlg.CBAmet(), Qt::Key_Delete);
    // The object and the text are both checked, because a field that only looked empty would still
    // narrow the search.
    EXPECT_FALSE(dlg.Amet());
    EXPECT_TRUE(dlg.CBAmet()->text().isEmpty());
}

TEST_F(FindDlgs, EnglishLabels)
{
    wextest::LoggedInUser user(QStringLiteral("john"), uilEnglish);
    SetTypGrViewLanguage(uilEnglish);
    // The view language is global, so the guard puts it back for the tests that follow, also after
    // a failure.
    const auto estonian = qScopeGuard([] { SetTypGrViewLanguage(uilEstonian); });
    // Created only after the language is set, so that its texts come out in English.
    TFDlgFindToolepingWnd dlg;
    dlg.FinishConstruction();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Find Contract..."));
    // Looks the field up by its English label, which checks that the label is translated and still
    // belongs to the right field.
    EXPECT_EQ(dlg.GetControlByLabel(QStringLiteral("Last name")), dlg.EPerenimi());
    EXPECT_EQ(dlg.GetControlByLabel(QStringLiteral("Date")), static_cast<QWidget*>(dlg.DEKuupaev()));
    EXPECT_EQ(dlg.BtnOK()->text(), QStringLiteral("Find"));
}

// --- the date picker

TEST_F(FindDlgs, DatePickerOpensOnTheMonthAndMarksHolidays)
{
    exec(QStringLiteral("INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, Lyhendab) "
                        "VALUES (9001, 'Katsepüha', %1, 2030, 2030, 3, 13, 'F')")
             .arg(RiigipyhaLiikID));
    // The holiday was inserted by plain SQL, past the objects, so the cached list has to be
    // refreshed before the calendar can know of it.
    dataManager().RefreshBOCache(IBOSysAastaPyhad::iid());
    whenModal<TFSelectDateDlgWnd>(&context, [](TFSelectDateDlgWnd* dlg) {
        wextest::saveWindowShot(dlg, QStringLiteral("SelectDate"));
        TVekCalendar* calendar = dlg->Calendar();
        EXPECT_TRUE(calendar->hasFocus());
        EXPECT_EQ(calendar->GetYear(), 2030);
        EXPECT_EQ(calendar->GetMonth(), 3);
        QFont font;
        QColor colour = Qt::black, background;
        calendar->OnPaintDate(QDate(2030, 3, 13), font, colour, background);
        EXPECT_EQ(colour, QColor(Qt::red));
        // The colour is passed by reference and still holds red from the holiday. It is set back
        // so that the next day shows whether it is left alone.
        colour = Qt::black;
        calendar->OnPaintDate(QDate(2030, 3, 14), font, colour, background);
        EXPECT_EQ(colour, QColor(Qt::black));
        QString hint;
        calendar->OnGetDateHint(QDate(2030, 3, 13), hint);
        EXPECT_EQ(hint, QString::fromUtf8("Katsepüha"));

        // The calendar sets the fields; the fields move the calendar.
        calendar->SetDate(QDate(2030, 3, 31));
        // One week on from 31 March is 7 April, so the month field must follow. Its index counts
        // from 0, which makes April 3.
        QTest::keyClick(calendar, Qt::Key_Down);
        EXPECT_EQ(dlg->SEAasta()->value(), 2030);
        EXPECT_EQ(dlg->CBKuu()->currentIndex(), 3);
        dlg->SEAasta()->setValue(2031);
        dlg->CBKuu()->setCurrentIndex(11);
        // The fields change only year and month; the day stays at the 7 reached by the key press.
        EXPECT_EQ(calendar->Date(), QDate(2031, 12, 7));
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    EXPECT_EQ(SelectDate(2030, 3), encodeDate(2031, 12, 7));

    whenModal<TFSelectDateDlgWnd>(&context, [](TFSelectDateDlgWnd* dlg) {
        EXPECT_EQ(dlg->BtnClose()->text(), QStringLiteral("Sulge"));
        dlg->BtnClose()->click();
    });
    // Closing the dialog without OK gives EmptyDate, which callers must tell apart from a chosen
    // day.
    EXPECT_EQ(SelectDate(), EmptyDate);
}

// --- the contract pick list's columns

TEST_F(FindDlgs, ContractPickListColumnsKeepTheNameColumn)
{
    wextest::LoggedInUser user(QStringLiteral("anna"));
    auto list = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    list->Load(QString(), QString());
    // The columns come from the user's stored choice, the same one that the column dialog changes
    // below.
    TFSelectListDlgWnd pick(Ref<IBOList>(list.get()), BuildSelectTLepColumnListDefinitionStr(SysSetup->GetFindTLColumns()));
    ASSERT_TRUE(pick.ActValiVeerud());
    pick.resize(640, 320);
    pick.show();
    wextest::saveWindowShot(&pick, QStringLiteral("contract-pick-columns"));
    whenModal<TFDlgSelOrderedSetWnd>(&context, [](TFDlgSelOrderedSetWnd* set) {
        wextest::saveWindowShot(set, QStringLiteral("contract-pick-vali-veerud"));
        EXPECT_EQ(set->VTList()->count(), ColumnTootajaCount);
        set->ActUnCheckAll()->trigger();
        // The rows of the set follow the order of the column constants, so the constant serves as
        // the row number.
        set->VTList()->item(ctkAllyksus)->setCheckState(Qt::Checked);
        EXPECT_TRUE(wextest::pressOk(set));
    });
    pick.ActValiVeerud()->trigger();
    // The stored set has ctkUserDefined beside the ticked column, which marks it as the user's own
    // choice.
    EXPECT_EQ(SysSetup->GetFindTLColumns(), (TColumnsTootaja{ctkUserDefined, ctkAllyksus}));
    // Only the unit was ticked, yet two columns are shown: the name column stays so that the
    // contracts can be told apart.
    EXPECT_EQ(pick.VTList()->model()->columnCount(), 2);

    auto people = makeRef<TBaseBOList>(IBOTooline::iid(), false);
    TFSelectListDlgWnd other(Ref<IBOList>(people.get()), WEXColumns().tootajad);
    // A list of employees offers no choice of columns, so code that uses this action has to allow
    // for null.
    EXPECT_FALSE(other.ActValiVeerud());
}

}  // namespace
