/*
 * Checks the pick dialogs, find dialogs and register windows, together with the column headers,
 * text matching and contract lists they build on. A modal dialog blocks its caller, so a handler
 * is registered with whenModal first; it inspects the dialog and must end it by OK, Cancel or an
 * added object before the call can return. Database rows with fixed IDs are inserted once per
 * suite, and the register suite adds its own on top. The logged-in user, the system options, the
 * search field setting and the column language are global, so tests set the ones they depend on
 * before acting.
 */
#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "forms/base/ColumnSpec.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/base/FBaseWizard.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/editors/FWEXRegisterDlgs.h"
#include "forms/pickers/WEXColumns.h"
#include "forms/pickers/WEXDlgs.h"
#include "forms/pickers/WEXMatch.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOTyypPaev.h"
#include "store/cWEXQuerys.h"

#include "FormsTestSupport.h"
#include "support/SettingsDbTest.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using wextest::pumpEvents;

// The pointer leads to the set that WEXColumns() refers to. A caller that compares two languages
// copies the set before switching again, or both sides could be the same object.
const TWEXColumnSpecs* specsOf(TUILanguage language)
{
    SetWEXColumnsLanguage(language);
    return &WEXColumns();
}

// Pointers to members let one loop read the same field from the Estonian and the English set. A
// new column spec must be added here to be covered, and the count of changed specs below has to
// follow.
std::vector<QString TWEXColumnSpecs::*> allSpecs()
{
    using S = TWEXColumnSpecs;
    return {&S::nimi,      &S::nimiKood,  &S::vahetused,  &S::tooLiigid,  &S::tasuliigid, &S::tootajad,
            &S::tootajaLepingud, &S::lepingudTootajaga, &S::reziimid, &S::tyypPaevad, &S::teamid,
            &S::projektid, &S::kasutajad, &S::rutiinid,   &S::lisatasud,  &S::standardImpordid};
}

QStringList captions(const QString& spec)
{
    QStringList result;
    for (const TColumnDef& c : ParseColumnSpec(spec))
        result << c.caption;
    return result;
}

// Reduces each column to its path and width, with "/1" added for an auto-sized one, so a column
// Nimi of width 120 that sizes itself gives "Nimi/120/1". The caption is left out on purpose: two
// languages must give equal lists.
QStringList props(const QString& spec)
{
    QStringList result;
    for (const TColumnDef& c : ParseColumnSpec(spec))
        result << c.propPath + u'/' + QString::number(c.width) + (c.autoSize ? QStringLiteral("/1") : QString());
    return result;
}

}  // namespace

TEST(WEXColumns, EveryHeaderSwitchesLanguageWithoutTouchingPropertiesOrWidths)
{
    // Both sets are copied by value here, so the second switch cannot alter the first.
    const TWEXColumnSpecs estonian = *specsOf(uilEstonian);
    const TWEXColumnSpecs english = *specsOf(uilEnglish);
    int changed = 0;
    for (QString TWEXColumnSpecs::*spec : allSpecs()) {
        EXPECT_EQ(props(estonian.*spec), props(english.*spec)) << (estonian.*spec).toStdString();
        EXPECT_TRUE((estonian.*spec).startsWith(u'"'));
        if (estonian.*spec != english.*spec)
            ++changed;
    }
    // 14 of the 16 specs differ. The captions of lisatasud and standardImpordid, checked below,
    // are Estonian in the English set too.
    EXPECT_EQ(changed, 14);
    EXPECT_EQ(captions(english.nimiKood), (QStringList{QStringLiteral("Name"), QStringLiteral("Code")}));
    EXPECT_EQ(captions(english.lisatasud), (QStringList{QStringLiteral("Tasuliik"), QStringLiteral("Summa"), QStringLiteral("Tunnid")}));
    EXPECT_EQ(captions(english.standardImpordid), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Objekt")}));
    // Only the name column of the activity types is translated.
    EXPECT_EQ(captions(english.tooLiigid).mid(0, 2), (QStringList{QStringLiteral("Name"), QStringLiteral("Tasuliik")}));
    // An underscore shows as a blank.
    EXPECT_EQ(captions(english.tootajad).first(), QStringLiteral("First name"));
    EXPECT_EQ(captions(estonian.tootajad), (QStringList{QStringLiteral("Eesnimi"), QStringLiteral("Perenimi"),
                                                        QStringLiteral("Isikukood"), QStringLiteral("Tab nr")}));
    // Back to Estonian for the user who switches.
    EXPECT_EQ(captions(specsOf(uilEstonian)->nimiKood), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Kood")}));
}

// Base fixture for the tests that need stored objects. It also holds the helpers that read and
// select rows in a pick dialog.
class WEXDlgsDb : public wextest::SettingsDbTest {
public:
    // Runs once for the suite, so its tests share these rows and see what earlier ones wrote. It
    // hides the static method of the same name in the base class, which therefore has to be called
    // explicitly.
    static void SetUpTestSuite()
    {
        SettingsDbTest::SetUpTestSuite();
        // The rows are chosen for their edges. For the text "lad", Köök matches by its code alone
        // and Kontor not at all. Vana ladu ends on 31 January 2024 and Uus ladu starts on 29
        // February. Contract 8601 has a unit, a position and a department, while 8602 has just a
        // unit.
        for (const char* sql : {
                 "INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (8001, 'Põhiladu', 'PL-1')",
                 "INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (8002, 'LADUSTUS', 'X-2')",
                 "INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (8003, 'Köök', 'LAD-3')",
                 "INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (8004, 'Kontor', 'K-4')",
                 "INSERT INTO TAB_Allyksus (UID, Nimi, ExtID, Alates, Kuni) VALUES (8005, 'Vana ladu', 'V', '2020-01-01', '2024-01-31')",
                 "INSERT INTO TAB_Allyksus (UID, Nimi, ExtID, Alates) VALUES (8006, 'Uus ladu', 'U', '2024-02-29')",
                 "INSERT INTO TAB_Team (UID, Nimi) VALUES (8101, 'Brigaad A')",
                 "INSERT INTO TAB_Team (UID, Nimi) VALUES (8102, 'Abibrigaad')",
                 "INSERT INTO TAB_Team (UID, Nimi) VALUES (8103, 'brigaad C')",
                 "INSERT INTO TAB_Projekt (UID, Nimi) VALUES (8201, 'Ehitus')",
                 "INSERT INTO TAB_Projekt (UID, Nimi, Projekt) VALUES (8202, 'Vundament', 8201)",
                 "INSERT INTO TAB_Amet (UID, Nimi) VALUES (8301, 'W Amet')",
                 "INSERT INTO TAB_Osakond (UID, Nimi) VALUES (8401, 'W Osakond')",
                 "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi, Isikukood, ExtID) VALUES (8501, 'Eha', 'Tamm', '48001010000', 'T-77')",
                 "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (8502, 'Ott', 'Kuusk')",
                 "INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, Amet, Osakond, TooHLiik, Koormus, NormHLiik, NormPH, "
                 "YHPeriood, YHPAlgKuu, Alates, Kuni) VALUES (8601, 8501, 8001, 8301, 8401, 4, 1, 0, 480, 1, 1, '2024-01-01', NULL)",
                 "INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, Amet, Osakond, TooHLiik, Koormus, NormHLiik, NormPH, "
                 "YHPeriood, YHPAlgKuu, Alates, Kuni) VALUES (8602, 8502, 8004, NULL, NULL, 4, 1, 0, 480, 1, 1, '2024-01-01', NULL)",
             })
            exec(QString::fromUtf8(sql));
    }

protected:
    // Both settings sit in objects reached through globals, so they are set again before each test
    // instead of being inherited from the previous one.
    void SetUp() override
    {
        // A user who sees every unit.
        CurrentSysUser->SetLPKAllyksused(lpkAll);
        SysOptions->SetTooHAinultSubPrj(false);
    }

    // Reads the proxy, not the source list, so filtered-out rows are missing. Names come in
    // display order with a parent before its children; tests that don't care about order sort
    // them.
    static QStringList shown(TFDlgSelFromFilterListWnd* dlg)
    {
        QStringList names;
        collect(dlg->ListWnd()->Proxy(), QModelIndex(), names);
        return names;
    }
    // Walks depth first and stops where a row has no children, so the same code serves flat lists
    // and trees.
    static void collect(const QAbstractItemModel& m, const QModelIndex& parent, QStringList& names)
    {
        for (int row = 0; row < m.rowCount(parent); ++row) {
            names << m.index(row, 0, parent).data().toString();
            collect(m, m.index(row, 0, parent), names);
        }
    }
    // Selects the shown row with the name (searching the tree).
    static void choose(TFDlgSelFromFilterListWnd* dlg, const QString& name)
    {
        QTreeView* tree = dlg->ListWnd()->VTList();
        // The search stops at the first hit, so a size of 1 means found, not unique. With no rows
        // the start index is invalid and nothing is found; the assertion then leaves this helper,
        // while the calling handler runs on.
        const QModelIndexList hits = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                                          Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(hits.size(), 1) << name.toStdString();
        tree->setCurrentIndex(hits.first());
        tree->selectionModel()->select(hits.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Brings the OK action up to date with the new selection at once, so the caller can check
        // or click the button right away.
        dlg->UpdateActions({dlg->ActBtnOK()});
    }

    wextest::LoggedInUser user{QStringLiteral("wexdlgs")};
    wextest::MsgRecorder boxes;
    wextest::PrivateIni ini;
    QObject context;
};

TEST_F(WEXDlgsDb, MatchAndSearchRulesAsATable)
{
    // These references keep the objects alive while the table below holds raw pointers to them.
    const Ref<IBOBase> pohiladu = OPFService->GetBO(IBOAllyksus::iid(), 8001);
    const Ref<IBOBase> tamm = OPFService->GetBO(IBOTooline::iid(), 8501);
    struct Row {
        const char* rule;
        IBOBase* bo;
        const char* text;
        const char* field;  // the user's employee search field, or the sort column's property
        bool match;
    };
    // Register wants the name to start with the text. RegisterExt takes the text anywhere in the
    // name or at the start of the code, so "-1" fails on PL-1. IncrRegisterExt wants the start of
    // either. All tries first name, surname, personal code and employee code, each from its start,
    // and case does not matter in these rules.
    const Row rows[] = {
        {"Register", pohiladu.get(), "põh", "", true},
        {"Register", pohiladu.get(), "lad", "", false},
        {"Register", pohiladu.get(), "Põhiladu ja veel", "", false},
        {"RegisterExt", pohiladu.get(), "LAD", "", true},
        {"RegisterExt", pohiladu.get(), "pl-", "", true},
        {"RegisterExt", pohiladu.get(), "-1", "", false},
        {"IncrRegisterExt", pohiladu.get(), "PÕHI", "", true},
        {"IncrRegisterExt", pohiladu.get(), "pl", "", true},
        {"IncrRegisterExt", pohiladu.get(), "lad", "", false},
        {"All", tamm.get(), "tam", "", true},
        {"All", tamm.get(), "EH", "", true},
        {"All", tamm.get(), "4800", "", true},
        {"All", tamm.get(), "t-7", "", true},
        {"All", tamm.get(), "77", "", false},
        {"UCfg", tamm.get(), "eh", "Eesnimi", true},
        {"UCfg", tamm.get(), "tam", "Eesnimi", false},
        {"UCfg", tamm.get(), "tam", "Perenimi", true},
        {"UCfg", tamm.get(), "t-7", "Kood", true},
        {"UCfg", tamm.get(), "tam", "Kood", false},
        {"UCfg", tamm.get(), "480", "Isikukood", true},
        {"UCfg", tamm.get(), "eh", "Isikukood", false},
        {"UCfg", tamm.get(), "tam", "", true},
        {"UCfg", tamm.get(), "tam", "nimi", true},
        {"SortCol", tamm.get(), "eh", "Eesnimi", true},
        {"SortCol", tamm.get(), "tam", "Eesnimi", false},
        {"SortCol", tamm.get(), "eh", "Perenimi", false},
        // Not a searchable field: the user's field decides (first name here).
        {"SortCol", tamm.get(), "eh", "ExternID", true},
        {"SortCol", tamm.get(), "tam", "ExternID", false},
    };
    for (const Row& r : rows) {
        const QString rule = QString::fromUtf8(r.rule);
        const QString text = QString::fromUtf8(r.text);
        const QString field = QString::fromUtf8(r.field);
        // For SortCol the stored field is fixed to the first name, and the row's field is passed
        // as the sort column instead. That makes the fallback visible: sorting by ExternID finds
        // "eh" but not "tam".
        SysSetup->SetFldOtsiTooline(rule == QStringLiteral("SortCol") ? QStringLiteral("Eesnimi") : field);
        // The two DoMatch functions return true on a match, while the DoIncrSrc functions are
        // comparisons that return 0, hence the == 0 below.
        bool got = false;
        if (rule == QStringLiteral("Register"))
            got = DoMatchRegister(r.bo, text);
        else if (rule == QStringLiteral("RegisterExt"))
            got = DoMatchRegisterExt(r.bo, text);
        else if (rule == QStringLiteral("IncrRegisterExt"))
            got = DoIncrSrcRegisterExt(r.bo, text) == 0;
        else if (rule == QStringLiteral("All"))
            got = DoIncrSrcTooline_All(r.bo, text) == 0;
        else if (rule == QStringLiteral("UCfg"))
            got = DoIncrSrcTooline_UCfg(r.bo, text) == 0;
        else
            got = DoIncrSrcTooline_SortCol(r.bo, text, field) == 0;
        EXPECT_EQ(got, r.match) << r.rule << " '" << r.text << "' " << r.field;
    }
}

TEST_F(WEXDlgsDb, AUnitPickNarrowsByNameAnywhereOrCodeStartAndReturnsTheChoice)
{
    // The handler has to be in place before SelectObjectDlg is called, since that call does not
    // return until the dialog closes.
    wextest::whenModal<TFDlgSelFromFilterListWnd>(&context, [this](TFDlgSelFromFilterListWnd* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Vali allüksus..."));
        EXPECT_EQ(dlg->BtnClose()->text(), QStringLiteral("Tühista"));
        EXPECT_TRUE(dlg->BtnAddNewBO()->isVisible());  // adding asked: the name-and-code editor
        EXPECT_EQ(dlg->ListWnd()->EFilter()->text(), QStringLiteral("lad"));
        QStringList names = shown(dlg);
        names.sort();
        // Five of the six units match. No date was given, so the ended unit and the one that
        // starts later are both offered.
        EXPECT_EQ(names, (QStringList{QStringLiteral("Köök"), QStringLiteral("LADUSTUS"), QStringLiteral("Põhiladu"),
                                      QStringLiteral("Uus ladu"), QStringLiteral("Vana ladu")}));
        choose(dlg, QStringLiteral("Köök"));
        wextest::saveWindowShot(dlg, QStringLiteral("DlgSelFromFilterListWnd"));
        EXPECT_TRUE(dlg->BtnOK()->isEnabled());
        dlg->BtnOK()->click();
    });
    Ref<IBOBase> bo;
    EXPECT_TRUE(SelectObjectDlg(IBOAllyksus::iid(), QStringLiteral("lad"), true, bo));
    ASSERT_TRUE(bo);
    EXPECT_EQ(bo->GetID(), 8003);

    wextest::whenModal<TFDlgSelFromFilterListWnd>(&context, [](TFDlgSelFromFilterListWnd* dlg) {
        EXPECT_FALSE(dlg->BtnAddNewBO()->isVisible());  // no adding asked
        dlg->BtnClose()->click();
    });
    // bo still holds unit 8003 from the first pick. Cancelling returns false and also empties it,
    // so a caller that wants to keep its old object must hold it elsewhere.
    EXPECT_FALSE(SelectObjectDlg(IBOAllyksus::iid(), QStringLiteral("lad"), false, bo));
    EXPECT_FALSE(bo);
}

// A pick without a typed text opens on the object the field holds, or on the first row, so that Enter takes it;
// its title names what is picked.
TEST_F(WEXDlgsDb, APickOpensOnTheCurrentObjectOrTheFirstRow)
{
    const struct {
        const char* name;
        QUuid type;
        TBOID current;  // 0: none
        // -1 stands for the first shown row, whose ID is known only once the dialog is open.
        TBOID preselected;
        const char* title;
    } cases[] = {
        {"a unit held", IBOAllyksus::iid(), 8004, 8004, "Vali allüksus..."},
        {"no unit held", IBOAllyksus::iid(), 0, -1, "Vali allüksus..."},
        {"a team held", IBOTeam::iid(), 8103, 8103, "Vali brigaad..."},
        {"a position held", IBOAmet::iid(), 8301, 8301, "Vali ametinimetus..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBOID first = 0;
        Ref<IBOBase> selected;
        QString title;
        wextest::whenModal<TFDlgSelFromFilterListWnd>(&context, [&](TFDlgSelFromFilterListWnd* dlg) {
            title = dlg->windowTitle();
            // Taken through the proxy, so this is the first row as sorted and filtered, not the
            // first of the source list.
            first = dlg->ListWnd()->ObjectAt(dlg->ListWnd()->Proxy().index(0, 0))->GetID();
            // Read before OK is pressed and without choosing anything, so it shows what the dialog
            // selected by itself.
            selected = dlg->ListWnd()->GetSelectedItem();
            if (c.current == 8004)
                wextest::saveWindowShot(dlg, QStringLiteral("DlgSelFromFilterListWnd_Current"));
            EXPECT_TRUE(wextest::pressOk(dlg));
        });
        Ref<IBOBase> bo;
        if (c.current != 0)
            bo = OPFService->GetBO(c.type, c.current);
        EXPECT_TRUE(SelectObjectDlg(c.type, QString(), false, bo));
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->GetID(), c.preselected < 0 ? first : c.preselected);
        // The pick must hand back the selected object itself, not just one with the same ID.
        EXPECT_EQ(bo, selected);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
    }
}

TEST_F(WEXDlgsDb, ATeamPickKeepsOnlyNamesStartingWithTheText)
{
    wextest::whenModal<TFDlgSelFromFilterListWnd>(&context, [this](TFDlgSelFromFilterListWnd* dlg) {
        QStringList names = shown(dlg);
        names.sort();
        // Abibrigaad contains the text but does not start with it, so it is left out, while
        // "brigaad C" shows that case is ignored. Units, in contrast, match anywhere in the name.
        EXPECT_EQ(names, (QStringList{QStringLiteral("Brigaad A"), QStringLiteral("brigaad C")}));
        dlg->BtnClose()->click();
    });
    Ref<IBOBase> bo;
    SelectObjectDlg(IBOTeam::iid(), QStringLiteral("brig"), false, bo);
}

TEST_F(WEXDlgsDb, AnEmptyPickListCanStillAddAnObjectWhichIsReturned)
{
    // The list is built empty by hand, because the position table already has a row and the
    // ordinary pick would not start empty.
    Ref<TBaseBOList> empty = makeRef<TBaseBOList>(IBOAmet::iid(), true);
    wextest::whenModal<TFDlgSelFromFilterListWnd>(&context, [this](TFDlgSelFromFilterListWnd* dlg) {
        EXPECT_TRUE(shown(dlg).isEmpty());
        EXPECT_TRUE(dlg->BtnAddNewBO()->isVisible());
        EXPECT_EQ(dlg->BtnAddNewBO()->text(), QStringLiteral("Lisa"));
        EXPECT_FALSE(dlg->BtnOK()->isEnabled());
        // The editor is a second modal window inside the first, so its handler is registered
        // before the add action is triggered. That trigger returns only when the editor has
        // closed.
        wextest::whenModal<TFBaseEditBODlgWnd>(dlg, [](TFBaseEditBODlgWnd* edit) {
            // The cast holds because the call below passes TTestNameEditor as the editor class for
            // this type.
            static_cast<wextest::TTestNameEditor*>(edit->Editor())->name->setText(QStringLiteral("W Uus amet"));
            edit->ActBtnSave()->trigger();
        });
        dlg->ActAddNewBO()->trigger();
    });
    Ref<IBOBase> bo;
    // The handler presses no OK after adding, so a true result means that the saved object itself
    // ended the pick.
    EXPECT_TRUE(SelectFromFilterListDlg(Ref<IBOList>(empty.get()), {}, WEXColumns().nimi, bo,
                                        dataWndClass<wextest::TTestNameEditor>(IBOAmet::iid()), DoMatchRegister));
    ASSERT_TRUE(bo);
    EXPECT_NE(bo->GetID(), 0);
    // Read back from the table, so the object must have been stored and not just created in
    // memory.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nimi FROM TAB_Amet WHERE UID = %1").arg(bo->GetID())), QStringLiteral("W Uus amet"));
}

TEST_F(WEXDlgsDb, AProjectTreeNeedsASubProjectWhenHoursGoOnlyOnSubProjects)
{
    for (const bool onlySub : {true, false}) {
        SysOptions->SetTooHAinultSubPrj(onlySub);
        wextest::whenModal<TFDlgSelFromFilterListWnd>(&context, [this, onlySub](TFDlgSelFromFilterListWnd* dlg) {
            EXPECT_TRUE(qobject_cast<TFBOFilterTreeWnd*>(dlg->ListWnd()));
            // No sorting here: the order also proves that the parent is listed before its
            // sub-project.
            EXPECT_EQ(shown(dlg), (QStringList{QStringLiteral("Ehitus"), QStringLiteral("Vundament")}));
            choose(dlg, QStringLiteral("Ehitus"));
            // The parent is shown in both rounds, but OK accepts it only when hours may go on main
            // projects too. The sub-project is accepted either way.
            EXPECT_EQ(dlg->BtnOK()->isEnabled(), !onlySub);
            choose(dlg, QStringLiteral("Vundament"));
            EXPECT_TRUE(dlg->BtnOK()->isEnabled());
            dlg->BtnOK()->click();
        });
        Ref<IBOBase> bo;
        EXPECT_TRUE(SelectObjectDlg(IBOProjekt::iid(), {}, false, bo));
        ASSERT_TRUE(bo);
        EXPECT_EQ(bo->GetID(), 8202);
    }
}

TEST_F(WEXDlgsDb, AListOfATypeWithoutAPickListIsRefused)
{
    // No modal handler is registered, because the refusal must come before a dialog opens.
    Ref<TBaseBOList> tootajad = makeRef<TBaseBOList>(IBOTooline::iid(), true);
    Ref<IBOBase> bo;
    try {
        SelectFromFilterListDlg(Ref<IBOList>(tootajad.get()), {}, false, bo);
        FAIL() << "no refusal";
    } catch (const EAppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("SelectFromFilterListDlg(") + guidToString(IBOTooline::iid())
                                   + QStringLiteral(") on nõutu - tundmatu objekt!"));
    }
}

TEST_F(WEXDlgsDb, AUnitPickOfAMonthOrADayOffersOnlyTheUnitsInUse)
{
    // Runs one pick, notes the names on offer and cancels. names may be captured by reference
    // because pick() returns only after the dialog has closed.
    auto offered = [this](const std::function<void()>& pick) {
        QStringList names;
        wextest::whenModal<TFDlgSelFromFilterListWnd>(&context, [&names](TFDlgSelFromFilterListWnd* dlg) {
            names = shown(dlg);
            dlg->BtnClose()->click();
        });
        pick();
        names.sort();
        return names;
    };
    Ref<IBOBase> bo;
    // The old unit ends in January, the new one starts on the last day of February.
    EXPECT_EQ(offered([&] { SelectAllyksus(2024, 2, QStringLiteral("ladu"), bo); }),
              (QStringList{QStringLiteral("LADUSTUS"), QStringLiteral("Põhiladu"), QStringLiteral("Uus ladu")}));
    // On 15 January the old unit is still in use and the new one has not begun, the reverse of the
    // February result above. Köök is missing from all three results because its code LAD-3 does
    // not start with "ladu".
    EXPECT_EQ(offered([&] { SelectAllyksus(QStringLiteral("ladu"), bo, encodeDate(2024, 1, 15)); }),
              (QStringList{QStringLiteral("LADUSTUS"), QStringLiteral("Põhiladu"), QStringLiteral("Vana ladu")}));
    // With an empty date the period check drops out, so both dated units appear.
    EXPECT_EQ(offered([&] { SelectAllyksus(QStringLiteral("ladu"), bo, EmptyDate); }),
              (QStringList{QStringLiteral("LADUSTUS"), QStringLiteral("Põhiladu"), QStringLiteral("Uus ladu"),
                           QStringLiteral("Vana ladu")}));
}

TEST_F(WEXDlgsDb, WizardContractsFollowTheFilterObjectsType)
{
    // Done before the wizard is asked for contracts, so that the shared query objects exist.
    EnsureWEXQuerys();
    TFBaseWizardDlgWnd wizard(2024, 2, {});
    // A missing list and an empty one both give an empty result here. Where the difference
    // matters, the last checks call the wizard directly.
    auto contracts = [&](IBOBase* filterBO) {
        QList<TBOID> result;
        const Ref<IBOList> list = wizard.DoGetFiltriToolepingud(filterBO);
        for (int i = 0; list && i < list->GetCount(); ++i)
            result << list->GetItem(i)->GetID();
        return result;
    };
    const Ref<IBOBase> unit = OPFService->GetBO(IBOAllyksus::iid(), 8004);
    const Ref<IBOBase> amet = OPFService->GetBO(IBOAmet::iid(), 8301);
    const Ref<IBOBase> osakond = OPFService->GetBO(IBOOsakond::iid(), 8401);
    const Ref<IBOBase> team = OPFService->GetBO(IBOTeam::iid(), 8101);
    // Each filter type is compared with its own contract column. Contract 8602 is the only one on
    // unit 8004, and 8601 alone has a position and a department.
    EXPECT_EQ(contracts(unit.get()), QList<TBOID>{8602});
    EXPECT_EQ(contracts(amet.get()), QList<TBOID>{8601});
    EXPECT_EQ(contracts(osakond.get()), QList<TBOID>{8601});
    EXPECT_TRUE(contracts(team.get()).isEmpty());
    EXPECT_FALSE(wizard.DoGetFiltriToolepingud(nullptr));
    const Ref<IBOBase> tooline = OPFService->GetBO(IBOTooline::iid(), 8501);
    // An employee is not an accepted filter type here: the answer is no list at all, as for a null
    // filter.
    EXPECT_FALSE(wizard.DoGetFiltriToolepingud(tooline.get()));
}

namespace {

// Joins the first two columns with a blank, so an employee reads "Eha Tamm" and a shift shows its
// name followed by its sign.
QStringList rowsOf(TFBOListDlgWnd& dlg)
{
    QStringList names;
    for (int row = 0; row < dlg.Proxy().rowCount(); ++row)
        names << dlg.Proxy().index(row, 0).data().toString() + u' ' + dlg.Proxy().index(row, 1).data().toString();
    return names;
}

// A shift editor of the tests: the name typed, the rest of a valid day shift given.
class TTestShiftEditor : public wextest::TTestNameEditor {
public:
    using TTestNameEditor::TTestNameEditor;

protected:
    void DoCollectData(IBOBase* bo) override
    {
        // The base class goes first and writes the typed name; the fixed values are then added to
        // the same object. The kind is deliberately not set, so the test can see who supplies it.
        TTestNameEditor::DoCollectData(bo);
        const Ref<IBOVahetus> v = supports<IBOVahetus>(bo);
        v->SetTahis(QStringLiteral("Q9"));
        v->SetAlgMinut(480);
        v->SetKestus(480);
    }
};

bool deleteEnabledOn(TFBOListDlgWnd& dlg, int row)
{
    // The row is selected before the action is updated, because the answer depends on the current
    // row. The row stays selected afterwards, and callers rely on that when they trigger the
    // delete next.
    dlg.SetItemIndex(row);
    QAction* del = dlg.Action(QStringLiteral("ActDBDelete"));
    dlg.UpdateActions({del});
    return del->isEnabled();
}

}  // namespace

// Adds stored users, saved filters and a shift kind for the register windows, where the answer
// depends on who is logged in.
class WEXRegistersDb : public WEXDlgsDb {
public:
    static void SetUpTestSuite()
    {
        // The base rows must come first: the permission row below refers to unit 8001.
        WEXDlgsDb::SetUpTestSuite();
        // The session's own user sees only the first unit; DOROROZO is the administrator.
        exec(QStringLiteral("DELETE FROM SYS_WEX_Users WHERE UPPER(UserName) = CURRENT_USER OR UID IN (2, 8701)"));
        exec(QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName, AYksLPK) VALUES (8701, CURRENT_USER, 1)"));
        exec(QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName, AYksLPK) VALUES (2, 'DOROROZO', 3)"));
        exec(QStringLiteral("INSERT INTO SYS_UsrR_Allyksus (UID, UserID, Allyksus) VALUES (8711, 8701, 8001)"));
        // Mari Vaba gets no contract, which makes her the employee who may be deleted.
        exec(QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (8503, 'Mari', 'Vaba')"));
        // The three filters cover the three cases of ownership: the user's own, a shared one with
        // no owner, and one of the administrator's.
        exec(QStringLiteral("INSERT INTO TAB_Filter (UID, Nimi, Kasutaja) VALUES (8801, 'Minu filter', 8701)"));
        exec(QStringLiteral("INSERT INTO TAB_Filter (UID, Nimi, Kasutaja) VALUES (8802, 'Ühine filter', NULL)"));
        exec(QStringLiteral("INSERT INTO TAB_Filter (UID, Nimi, Kasutaja) VALUES (8803, 'Võõras filter', 2)"));
        exec(QStringLiteral("INSERT INTO TAB_VahetuseLiik (UID, Nimi) VALUES (8901, 'W Liik')"));
        exec(QStringLiteral("INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, Liik, AlgKell, AlgMin, Kestus) VALUES (8911, 'W Öö', 'Ö', 8901, '22:00', 1320, 540)"));
        // The rows above went in by plain SQL, past the object layer, so its caches are renewed
        // before objects are read.
        refreshAllCaches();
    }

protected:
    // The stored user with the ID as the logged-in user.
    void logInAs(TBOID id)
    {
        // Replaces the user whom SetUp allowed to see all units, so tests of limited sight call
        // this before they build a list or a window.
        CurrentSysUser = supports<ISystemUser>(OPFService->GetBO(ISystemUser::iid(), id));
        ASSERT_TRUE(CurrentSysUser);
    }
};

TEST_F(WEXRegistersDb, TheEmployeesRegisterShowsWhomTheUserSeesAndDeletesOnlyThoseWithoutContracts)
{
    logInAs(8701);
    TFTootajateRegisterDlgWnd dlg(TootajateRegistriList(), {}, {});
    dlg.show();
    pumpEvents();
    // Kuusk works on a unit the user does not see.
    EXPECT_EQ(rowsOf(dlg), (QStringList{QStringLiteral("Eha Tamm"), QStringLiteral("Mari Vaba")}));
    // Eha Tamm holds contract 8601 and is therefore protected. The second check leaves Mari Vaba
    // selected for the deletes that follow.
    EXPECT_FALSE(deleteEnabledOn(dlg, 0));
    ASSERT_TRUE(deleteEnabledOn(dlg, 1));
    // Kept now, because the object is gone by the time the question text is compared.
    const QString vaba = dlg.GetCurrentBO()->Description();

    // One answer per question, in order: the No must leave the row in the table, and the Yes then
    // removes it.
    boxes.answers = {TMsgAnswer::No, TMsgAnswer::Yes};
    dlg.Action(QStringLiteral("ActDBDelete"))->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tootaja WHERE UID = 8503")), QStringLiteral("1"));
    dlg.Action(QStringLiteral("ActDBDelete"))->trigger();
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("Kas tõesti soovid töölise \"") + vaba + QStringLiteral("\" andmed kustutada?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tootaja WHERE UID = 8503")), QStringLiteral("0"));
    EXPECT_EQ(rowsOf(dlg), QStringList{QStringLiteral("Eha Tamm")});
    // Without an employee card there is nothing to add or edit with.
    QAction* add = dlg.Action(QStringLiteral("ActDBAdd"));
    dlg.UpdateActions({add});
    EXPECT_FALSE(add->isEnabled());
}

TEST_F(WEXDlgsDb, EmployeesAndContractsArePickedThroughTheirFindDialogs)
{
    // The typed text goes into the user's search field; the hit is the pick.
    wextest::whenModal<TFDlgFindToolineWnd>(&context, [](TFDlgFindToolineWnd* dlg) {
        EXPECT_EQ(dlg->EPerenimi()->text(), QStringLiteral("Kuusk"));
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    Ref<IBOBase> bo;
    // The blanks around the name are dropped before it reaches the search field, as the handler's
    // check shows.
    ASSERT_TRUE(SelectObjectDlg(IBOTooline::iid(), QStringLiteral(" Kuusk "), false, bo));
    EXPECT_EQ(bo->GetID(), 8502);

    // Nothing found keeps the caller's object.
    wextest::whenModal<TFDlgFindToolepingWnd>(&context, [](TFDlgFindToolepingWnd* dlg) { EXPECT_TRUE(wextest::pressOk(dlg)); });
    // No employee is called Mets, so OK finds nothing. Unlike a cancelled list pick, which empties
    // the reference, this leaves the object from the first pick in place.
    EXPECT_FALSE(SelectObjectDlg(IBOTooleping::iid(), QStringLiteral("Mets"), false, bo));
    EXPECT_EQ(bo->GetID(), 8502);
}

TEST_F(WEXRegistersDb, TheEmployeesRegistersFindOpensTheFoundEmployeesCard)
{
    logInAs(8701);
    QList<TBOID> opened;
    // The comma expression first records the ID and then returns true to the register as the
    // card's result.
    TFTootajateRegisterDlgWnd dlg(TootajateRegistriList(), [&](IBOBase* bo) { return opened << bo->GetID(), true; }, {});
    dlg.show();
    pumpEvents();
    wextest::whenModal<TFDlgFindToolineWnd>(&context, [](TFDlgFindToolineWnd* find) {
        EXPECT_TRUE(find->EPerenimi()->text().isEmpty());  // the search field, nothing typed yet
        find->EPerenimi()->setText(QStringLiteral("Tamm"));
        EXPECT_TRUE(wextest::pressOk(find));
    });
    QAction* otsi = dlg.Action(QStringLiteral("ActDBFind"));
    ASSERT_TRUE(wextest::actionEnabled(&dlg, otsi));
    otsi->trigger();
    // One OK in the find dialog does both: it opens the card of the found employee and makes that
    // employee the register's current row.
    EXPECT_EQ(opened, QList<TBOID>{8501});
    EXPECT_EQ(dlg.GetCurrentBO()->GetID(), 8501);

    // Without a card there is nothing to open a found employee in.
    TFTootajateRegisterDlgWnd withoutCard(TootajateRegistriList(), {}, {});
    EXPECT_FALSE(wextest::actionEnabled(&withoutCard, withoutCard.Action(QStringLiteral("ActDBFind"))));
}

TEST_F(WEXRegistersDb, SavedFiltersAreDeletedByTheirOwnerOrSharedOnesByTheAdministrator)
{
    auto names = [](const Ref<IBOList>& list) {
        QStringList result;
        for (int i = 0; i < list->GetCount(); ++i)
            result << list->itemAs<IBORegister>(i)->GetName();
        return result;
    };
    logInAs(8701);
    // For an ordinary user the flag separates own filters from shared ones. For the administrator,
    // further down, true returns both together.
    EXPECT_EQ(names(FiltriteRegistriList(true)), QStringList{QStringLiteral("Minu filter")});
    EXPECT_EQ(names(FiltriteRegistriList(false)), QStringList{QStringLiteral("Ühine filter")});
    {
        // The pick list's own and shared filters, where only the own ones may go.
        TFFiltriteRegListDlgWnd dlg(CurrentSysUser->GetFiltrid(true, true), {}, {});
        dlg.show();
        pumpEvents();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Filtrid"));
        EXPECT_TRUE(deleteEnabledOn(dlg, 0));   // Minu filter
        EXPECT_FALSE(deleteEnabledOn(dlg, 1));  // Ühine filter
    }
    logInAs(2);
    EXPECT_EQ(names(FiltriteRegistriList(true)), (QStringList{QStringLiteral("Võõras filter"), QStringLiteral("Ühine filter")}));
    TFFiltriteRegListDlgWnd dlg(FiltriteRegistriList(true), {}, {});
    dlg.show();
    pumpEvents();
    EXPECT_TRUE(deleteEnabledOn(dlg, 0));
    // The shared filter that the ordinary user could not delete is open to the administrator. The
    // other one belongs to user 2, so it is the administrator's own.
    EXPECT_TRUE(deleteEnabledOn(dlg, 1));
}

TEST_F(WEXRegistersDb, ANewShiftInTheShiftsRegisterGetsTheRegistersKind)
{
    const Ref<IBOVahetuseLiik> liik = supports<IBOVahetuseLiik>(OPFService->GetBO(IBOVahetuseLiik::iid(), 8901));
    // The editor class is handed in from outside, so the register opens the test editor instead of
    // a real shift card.
    std::unique_ptr<TFVahetusteListDlgWnd> dlg(TFVahetusteListDlgWnd::CreateVahetusteListDlg(
        liik.get(), dataWndClass<TTestShiftEditor>(IBOVahetus::iid())));
    dlg->show();
    pumpEvents();
    EXPECT_EQ(rowsOf(*dlg), QStringList{QStringLiteral("W Öö Ö")});
    wextest::whenModal<TFBaseEditBODlgWnd>(dlg.get(), [this](TFBaseEditBODlgWnd* edit) {
        static_cast<wextest::TTestNameEditor*>(edit->Editor())->name->setText(QStringLiteral("W Päev"));
        edit->ActBtnSave()->trigger();
        // Still visible means that the save was refused. The recorded messages are reported and
        // the editor is closed, otherwise the trigger below would never return.
        if (edit->isVisible()) {
            ADD_FAILURE() << boxes.texts.join(u'|').toStdString();
            edit->BtnClose()->click();
        }
    });
    dlg->Action(QStringLiteral("ActDBAdd"))->trigger();
    // The editor never sets a kind, so 8901 must have been filled in by the register.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Liik FROM TAB_Vahetus WHERE Nimi = 'W Päev'")), QStringLiteral("8901"));
    // One stored shift plus the new one: the open list has taken up the addition without being
    // reloaded by the test.
    EXPECT_EQ(dlg->GetList()->GetCount(), 2);
}

TEST_F(WEXDlgsDb, TheTypicalDaysListShowsWorkTimeInTheUsersFormat)
{
    // A new typical day has no work time yet, so the two formats show zero as "00:00" and "0".
    const Ref<IBOBase> paev = OPFService->CreateNewBO(IBOTyypPaev::iid());
    const Ref<IBOBase> amet = OPFService->GetBO(IBOAmet::iid(), 8301);
    struct Row {
        TTimeStrKind format;
        IBOBase* bo;
        const char* column;
        const char* text;
    };
    // The column name is matched without regard to case. Another column, or an object that is not
    // a typical day, gives the column name back as the text.
    const Row rows[] = {
        {tsTime, paev.get(), "TooMinuteid", "00:00"},
        {tsMinutes, paev.get(), "toominuteid", "0"},
        {tsTime, paev.get(), "Name", "Name"},
        {tsTime, amet.get(), "TooMinuteid", "TooMinuteid"},
    };
    for (const Row& r : rows) {
        // Lives for one round of the loop, so each row is formatted under its own time setting.
        wextest::LoggedInUser formatted(QStringLiteral("wexdlgs"), uilEstonian, r.format);
        QString text;
        GetTyypPaevaColVal(r.bo, QString::fromUtf8(r.column), text);
        EXPECT_EQ(text, QString::fromUtf8(r.text)) << r.column;
    }
}

TEST_F(WEXDlgsDb, EveryTypeKeepsItsOwnPickDialogSize)
{
    // Returns the width the dialog opened with, read before the resize, so a new size shows up
    // only in the next pick. A setWidth of 0 leaves the size alone.
    auto pick = [this](const QUuid& type, int setWidth) {
        int width = 0;
        wextest::whenModal<TFDlgSelFromFilterListWnd>(&context, [&](TFDlgSelFromFilterListWnd* dlg) {
            width = dlg->width();
            if (setWidth)
                dlg->resize(setWidth, 260);
            dlg->BtnClose()->click();
        });
        Ref<IBOBase> bo;
        SelectObjectDlg(type, {}, false, bo);
        return width;
    };
    // Sets the units' width to 520 and cancels. The size must be kept even though nothing was
    // picked.
    pick(IBOAllyksus::iid(), 520);
    // The team dialog still opens at 334, so the units' 520 was not shared between types.
    EXPECT_EQ(pick(IBOTeam::iid(), 0), 334);
    EXPECT_EQ(pick(IBOAllyksus::iid(), 0), 520);
    QFile file(ini.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The type's ID must close a section header in the settings file, which is how the sizes are
    // kept apart.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(u'\\' + guidToString(IBOAllyksus::iid()) + u']'));
}
