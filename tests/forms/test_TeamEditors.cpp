// The team editors through their launcher: a team with its leader and members, the membership dates
// against the contract's period, the member list's order and search, and members kept until the team
// is saved.

#include "domain/BOTeam.h"
#include "forms/widgets/DateEdit.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/base/FIncrementalSearch.h"
#include "forms/editors/FTeam.h"
#include "forms/editors/FTeamMember.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"

#include "FormsTestSupport.h"
#include "support/SettingsDbTest.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using wextest::headersOf;
using wextest::pumpEvents;
using wextest::rowsOf;
using wextest::selectRow;

// Tests the team register, the team editor and the member editor against a database seeded with
// four people and a contract for each. The people and contracts are written once for the suite,
// while teams and members are deleted before each test, so a test starts without teams and adds
// its own through the dialogs or with storeTeam. Modal dialogs nest here: register, team editor,
// member editor and contract search, and the handler for an inner one must be queued before the
// action that opens it. Members changed in the editor stay in memory until the team is saved,
// which the tests check by comparing the list on screen with the tables.
class TeamEditors : public wextest::SettingsDbTest {
public:
    static void SetUpTestSuite()
    {
        // The base class step comes first, as the inserts below need the database it prepares.
        SettingsDbTest::SetUpTestSuite();
        // The two dates are put in as ready SQL, so the caller supplies the quotes or a bare NULL
        // for an open end.
        const char* contract = "INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, TooHLiik, Koormus, NormHLiik, NormPH, "
                               "YHPeriood, YHPAlgKuu, Alates, Kuni) VALUES (%1, %2, 9401, 4, 1, 0, 480, 1, 1, %3, %4)";
        // Converted with fromUtf8 because of the "Ü"; the contract template is plain ASCII and can
        // do with fromLatin1.
        for (const char* sql : {
                 "INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (9401, 'Ladu', 'L')",
                 "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (9501, 'Mari', 'Mets')",
                 "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (9502, 'Jaan', 'Kask')",
                 "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (9503, 'Ülle', 'Tamm')",
                 "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (9504, 'Peeter', 'Aas')",
             })
            exec(QString::fromUtf8(sql));
        // The periods the date checks rest on: Mets starts on 01.03.2024 with no end and Kask ends
        // on 30.06.2024, while Tamm and Aas have been there since 2023 with no end.
        exec(QString::fromLatin1(contract).arg(9601).arg(9501).arg(QStringLiteral("'2024-03-01'"), QStringLiteral("NULL")));
        exec(QString::fromLatin1(contract).arg(9602).arg(9502).arg(QStringLiteral("'2023-01-01'"), QStringLiteral("'2024-06-30'")));
        exec(QString::fromLatin1(contract).arg(9603).arg(9503).arg(QStringLiteral("'2023-01-01'"), QStringLiteral("NULL")));
        exec(QString::fromLatin1(contract).arg(9604).arg(9504).arg(QStringLiteral("'2023-01-01'"), QStringLiteral("NULL")));
    }

protected:
    void SetUp() override
    {
        // Members refer to their team, so they are deleted before it.
        exec(QStringLiteral("DELETE FROM TAB_TeamMembers"));
        exec(QStringLiteral("DELETE FROM TAB_Team"));
        // The deletes went past the object layer; without a refresh the caches could still hold
        // the teams of the test before.
        refreshAllCaches();
        CurrentSysUser->SetLPKAllyksused(lpkAll);  // sees every unit and contract
    }

    // A stored team led by Tamm with the members (contract, start, end; NULL for an open end).
    static void storeTeam(const QString& name, const QList<std::tuple<int, const char*, const char*>>& members)
    {
        // The team's ID is fixed, so a test can store one team this way; SetUp removes it before
        // the next.
        exec(QStringLiteral("INSERT INTO TAB_Team (UID, Nimi, Boss) VALUES (9701, '%1', 9603)").arg(name));
        // Raised before use, so members get 9711, 9712 and so on in the order given, and tests can
        // name a member by that ID.
        int uid = 9710;
        for (const auto& [leping, alates, kuni] : members)
            exec(QStringLiteral("INSERT INTO TAB_TeamMembers (UID, Team, Tooleping, Alates, Kuni) VALUES (%1, 9701, %2, %3, %4)")
                     .arg(++uid)
                     .arg(leping)
                     .arg(QString::fromLatin1(alates), QString::fromLatin1(kuni)));
        refreshAllCaches();
    }

    // The contract found by the surname in the contract find dialog the next pick opens.
    void findContract(const QString& perenimi)
    {
        // The surname is captured by value, because the handler runs after this function has
        // returned and a reference would dangle.
        wextest::whenModal<TFDlgFindToolepingWnd>(&context, [perenimi](TFDlgFindToolepingWnd* dlg) {
            dlg->EPerenimi()->setText(perenimi);
            wextest::pressOk(dlg);
        });
    }

    // The index picks the list's operation: the tests use 0 to add, 1 to edit and 2 to delete a
    // member.
    static QAction* memberAction(TFTeamWnd* editor, int which)
    {
        QAction* action = editor->MembersList()->ActListChildOps().value(which);
        // Brings the action's enabled state up to date at once, since callers read or trigger it
        // straight away.
        editor->MembersList()->UpdateActions({action});
        return action;
    }
    static void typeDate(TDateEdit* edit, const QString& text)
    {
        edit->setText(text);
        // Setting the text is not yet an entry; the commit makes it one, so the date checks and
        // their boxes are done when this returns.
        edit->Commit();
    }
    // Sorted by start and not by ID, so the result does not depend on the order in which members
    // were added. An open end reads "-", as in "Öine brigaad|9601|2024-04-01|-".
    static QStringList members()
    {
        return rows(QStringLiteral("SELECT T.Nimi, M.Tooleping, M.Alates, COALESCE(CAST(M.Kuni AS VARCHAR(10)), '-') "
                                   "FROM TAB_TeamMembers M JOIN TAB_Team T ON T.UID = M.Team ORDER BY M.Alates"));
    }

    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("brigaadid")};
    QObject context;
};

// Runs the step on the team editor that the list's action opens.
void onTeamEditor(TFBOListDlgWnd* list, const QString& action, std::function<void(TFBaseEditBODlgWnd*, TFTeamWnd*)> step)
{
    // The action is looked up by its name, so the same helper serves adding and editing a team.
    wextest::onEditDialog<TFTeamWnd>(list, list->Action(action), std::move(step));
}

TEST_F(TeamEditors, ANewTeamNeedsANameAndALeaderAndIsSavedWithItsMembers)
{
    bool ran = false;
    wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        ran = true;
        EXPECT_EQ(headersOf(list->VTList()),
                  (QStringList{QStringLiteral("Nimi"), QStringLiteral("Brigadir"), QStringLiteral("Liikmeid")}));
        onTeamEditor(list, QStringLiteral("ActDBAdd"), [&](TFBaseEditBODlgWnd* dlg, TFTeamWnd* editor) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Brigaad"));
            EXPECT_FALSE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            EXPECT_FALSE(memberAction(editor, 0)->isEnabled());  // members come once the team can be saved
            EXPECT_EQ(headersOf(editor->MembersList()->VTList()),
                      (QStringList{QStringLiteral("Perenimi"), QStringLiteral("Eesnimi"), QStringLiteral("Alates"),
                                   QStringLiteral("Kuni")}));
            EXPECT_GT(editor->MembersList()->VTList()->header()->height(), 0);

            // What Save would say, field by field.
            editor->ENimi->setText(QStringLiteral("   "));
            // Save is disabled while something is missing, so SaveBO is called directly to reach
            // its messages. Blanks alone do not count as a name.
            EXPECT_FALSE(editor->SaveBO());
            EXPECT_EQ(boxes.texts.value(0), QStringLiteral("Palun sisesta brigaadile nimi!"));
            // The refusal also takes the user to the field at fault.
            EXPECT_EQ(QApplication::focusWidget(), editor->ENimi);
            editor->ENimi->setText(QStringLiteral("Öine brigaad"));
            EXPECT_FALSE(editor->SaveBO());
            EXPECT_EQ(boxes.texts.value(1), QStringLiteral("Palun vali brigadir!"));
            // The focus is in the line edit within the picker, so it is the parent that is
            // compared.
            EXPECT_EQ(QApplication::focusWidget()->parentWidget(), editor->CEBrigadir);

            // Has to come before Pick, which opens the modal search and returns only when it is
            // closed.
            findContract(QStringLiteral("Tamm"));
            editor->CEBrigadir->Pick();
            // The following lines use the object, so a failed pick must stop here; the boxes'
            // texts tell why it failed.
            ASSERT_TRUE(editor->CEBrigadir->Object()) << boxes.texts.join(u'/').toStdString();
            ASSERT_EQ(editor->CEBrigadir->Object()->GetID(), 9603);
            EXPECT_TRUE(editor->CEBrigadir->Edit()->text().startsWith(QStringLiteral("Ülle Tamm, Ladu")));
            ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));

            // Two members: Mets from April, Kask with an end.
            for (const auto& [perenimi, alates, kuni] :
                 {std::tuple{"Mets", "01.04.2024", ""}, std::tuple{"Kask", "01.02.2024", "31.05.2024"}}) {
                // Only queued here; it runs inside the trigger at the end of the loop body.
                wextest::whenModal<TFBaseEditBODlgWnd>(dlg, [&, perenimi, alates, kuni](TFBaseEditBODlgWnd* memberDlg) {
                    auto* member = qobject_cast<TFTeamMemberWnd*>(memberDlg->Editor());
                    ASSERT_TRUE(member);
                    EXPECT_EQ(memberDlg->windowTitle(), QStringLiteral("Brigaadi liige"));
                    EXPECT_FALSE(wextest::actionEnabled(memberDlg, memberDlg->ActBtnSave()));
                    findContract(QString::fromUtf8(perenimi));
                    member->CETootaja->Pick();
                    // The dialog is asked for its own focus widget, which it remembers even while
                    // it is not the active window.
                    EXPECT_EQ(memberDlg->focusWidget(), member->DEAlates);  // once the dialog is active again
                    typeDate(member->DEAlates, QString::fromLatin1(alates));
                    typeDate(member->DEKuni, QString::fromLatin1(kuni));
                    ASSERT_TRUE(wextest::actionEnabled(memberDlg, memberDlg->ActBtnSave()));
                    if (QLatin1String(perenimi) == QLatin1String("Kask"))
                        wextest::saveWindowShot(memberDlg, QStringLiteral("TeamMemberWnd"));
                    memberDlg->ActBtnSave()->trigger();
                });
                memberAction(editor, 0)->trigger();
            }
            // The list shows the members in the order they were added, whereas the query at the
            // end sorts them by start.
            EXPECT_EQ(rowsOf(editor->MembersList()->VTList()),
                      (QStringList{QStringLiteral("Mets|Mari|01.04.2024|"), QStringLiteral("Kask|Jaan|01.02.2024|31.05.2024")}));
            wextest::saveWindowShot(dlg, QStringLiteral("TeamWnd"));
            dlg->ActBtnSave()->trigger();
            EXPECT_FALSE(dlg->isVisible());
        });
        // Section 2 is the third column, the number of members.
        EXPECT_EQ(rowsOf(list->VTList()).value(0).section(u'|', 2), QStringLiteral("2"));
        wextest::saveWindowShot(list, QStringLiteral("BrigaadidListDlg"));
        list->BtnClose()->click();
    });
    ShowBrigaadidListDlg();
    ASSERT_TRUE(ran);
    // Only the two refusals, for the name and the leader; the rest of the entry and the final save
    // raised no box.
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, Boss FROM TAB_Team")), QStringList{QStringLiteral("Öine brigaad|9603")});
    // Kask comes first here, with the earlier start, although Mets was added before him.
    EXPECT_EQ(members(), (QStringList{QStringLiteral("Öine brigaad|9602|2024-02-01|2024-05-31"),
                                      QStringLiteral("Öine brigaad|9601|2024-04-01|-")}));
}

// Two members not saved yet (both without an ID): the one edited stays the selected row.
TEST_F(TeamEditors, AnEditedUnsavedMemberStaysSelected)
{
    bool ran = false;
    wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        onTeamEditor(list, QStringLiteral("ActDBAdd"), [&](TFBaseEditBODlgWnd* dlg, TFTeamWnd* editor) {
            // Set in the inner handler, so it proves that the team editor opened and not just the
            // register.
            ran = true;
            editor->ENimi->setText(QStringLiteral("Valik"));
            findContract(QStringLiteral("Tamm"));
            editor->CEBrigadir->Pick();
            // Adds or edits one member, depending on the action. A null surname leaves the
            // contract and the start alone, so only the end is changed.
            const auto member = [&](int action, const char* perenimi, const char* alates, const char* kuni) {
                wextest::whenModal<TFBaseEditBODlgWnd>(dlg, [&, perenimi, alates, kuni](TFBaseEditBODlgWnd* memberDlg) {
                    auto* m = qobject_cast<TFTeamMemberWnd*>(memberDlg->Editor());
                    ASSERT_TRUE(m);
                    if (perenimi) {
                        findContract(QString::fromUtf8(perenimi));
                        m->CETootaja->Pick();
                        typeDate(m->DEAlates, QString::fromLatin1(alates));
                    }
                    typeDate(m->DEKuni, QString::fromLatin1(kuni));
                    ASSERT_TRUE(wextest::actionEnabled(memberDlg, memberDlg->ActBtnSave()));
                    memberDlg->ActBtnSave()->trigger();
                });
                QAction* a = memberAction(editor, action);
                // A disabled action would not open the dialog, and the queued handler would be
                // left waiting for it.
                ASSERT_TRUE(a->isEnabled());
                a->trigger();
            };
            member(0, "Mets", "01.04.2024", "");
            member(0, "Aas", "01.02.2024", "");
            ASSERT_EQ(editor->MembersList()->VTList()->model()->rowCount(), 2);
            // The second row's member is changed: the selection stays on it, whatever the rows' order.
            wextest::selectRow(editor->MembersList()->VTList(), 1);
            // The reference is kept so that the object itself can be compared later: both new
            // members have the ID 0, which cannot tell them apart.
            const Ref<IBOBase> edited = editor->MembersList()->GetSelectedBO();
            ASSERT_TRUE(edited);
            ASSERT_EQ(edited->GetID(), 0);
            // The action works on the selected row, so this gives an end to the member held in
            // edited.
            member(1, nullptr, nullptr, "31.05.2024");
            // Compared by pointer. A selection restored by ID could land on the other member, as 0
            // fits both.
            EXPECT_EQ(editor->MembersList()->GetSelectedBO().get(), edited.get());
            EXPECT_TRUE(rowsOf(editor->MembersList()->VTList()).join(u'/').contains(QStringLiteral("31.05.2024")));
            wextest::saveWindowShot(dlg, QStringLiteral("TeamWnd_Valitud"));
        });
        list->BtnClose()->click();
    });
    ShowBrigaadidListDlg();
    ASSERT_TRUE(ran);
}

// Dates outside the contract: the questions, both answers, and an end before the start in dates.
TEST_F(TeamEditors, MembershipDatesKeepToTheContract)
{
    // The editor is used here without its dialog, so only the checks of its own fields take part.
    TFTeamMemberWnd editor(nullptr, IBOTeamMember::iid());
    pumpEvents();  // its after-create hook, which empties it
    // The state is set directly, as there is no dialog around the editor to do it.
    editor.SetAknaOlek(aoMuutmine);
    const Ref<IBOBase> mets = OPFService->GetBO(IBOTooleping::iid(), 9601);  // from 01.03.2024, open
    const Ref<IBOBase> kask = OPFService->GetBO(IBOTooleping::iid(), 9602);  // to 30.06.2024
    const QString beforeStart = QStringLiteral("Töötaja ei saa olla brigaadi liige enne töölepingu alguskuupäeva!\r\n"
                                               "Kas soovid panna brigaadi liikmeks olemise alguskuupäevaks töölepingu "
                                               "alguskuupäeva (01 märts 2024)?");
    const QString afterEnd = QStringLiteral("Töötaja ei saa olla brigaadi liige peale töölepingu lõppkuupäeva!\r\n"
                                            "Kas soovid panna brigaadi liikmeks olemise lõppkuupäevaks töölepingu "
                                            "lõppkuupäeva (30 juuni 2024)?");
    struct Case {
        const char* what;
        Ref<IBOBase> contract;
        const char* alates;  // set before the typed date
        const char* kuni;
        bool typeEnd;        // the typed date goes into the end, else the start
        const char* typed;
        TMsgAnswer answer;
        QStringList texts;  // the boxes
        const char* shown;  // the field's text afterwards
    };
    // For Mets a start of 01.02.2024 lies before the contract's 01.03.2024. Yes puts the
    // contract's day into the field; No brings a second box stating the rule and empties the
    // field. The end of Kask's contract works the same way.
    const Case cases[] = {
        {"start before the contract, Yes", mets, "", "", false, "01.02.2024", TMsgAnswer::Yes, {beforeStart}, "01.03.2024"},
        {"start before the contract, No", mets, "", "", false, "01.02.2024", TMsgAnswer::No,
         {beforeStart, QStringLiteral("Töötaja ei saa olla brigaadi liige enne töölepingu alguskuupäeva (01 märts 2024)")}, ""},
        {"start in the contract", mets, "", "", false, "15.03.2024", TMsgAnswer::No, {}, "15.03.2024"},
        {"start after the end", mets, "", "10.03.2024", false, "20.03.2024", TMsgAnswer::No,
         {QStringLiteral("Alguskuupäev ei saa olla hilisem kui lõppkuupäev!")}, ""},
        {"end after the contract, Yes", kask, "01.02.2024", "", true, "31.12.2024", TMsgAnswer::Yes, {afterEnd}, "30.06.2024"},
        {"end after the contract, No", kask, "01.02.2024", "", true, "31.12.2024", TMsgAnswer::No,
         {afterEnd, QStringLiteral("Töötaja ei saa olla brigaadi liige peale töölepingu lõppkuupäeva (30 juuni 2024)")}, ""},
        {"end of an open contract", mets, "01.04.2024", "", true, "31.12.2030", TMsgAnswer::No, {}, "31.12.2030"},
        // The contract's own first and last day are in it.
        {"start on the contract's first day", mets, "", "", false, "01.03.2024", TMsgAnswer::No, {}, "01.03.2024"},
        {"end on the contract's last day", kask, "01.02.2024", "", true, "30.06.2024", TMsgAnswer::No, {}, "30.06.2024"},
        {"the whole contract", kask, "01.01.2023", "", true, "30.06.2024", TMsgAnswer::No, {}, "30.06.2024"},
        // The dates as dates, not as day numbers.
        {"end before the start", mets, "01.03.2024", "", true, "01.02.2024", TMsgAnswer::No,
         {QStringLiteral("Alguskuupäev ei saa olla hilisem kui lõppkuupäev! 01.03.2024 > 01.02.2024")}, ""},
    };
    for (const Case& c : cases) {
        editor.ClearControls();
        // Put in directly, without the search dialog, and before the dates, so the typed date
        // meets a contract already chosen.
        editor.CETootaja->SetObject(c.contract);
        editor.DEAlates->SetDate(EmptyDate);
        editor.DEKuni->SetDate(EmptyDate);
        TDateTime date = EmptyDate;
        // An empty text in the case leaves the field at the empty date set above.
        if (TDateEdit::ParseDate(QString::fromLatin1(c.alates), date))
            editor.DEAlates->SetDate(date);
        if (TDateEdit::ParseDate(QString::fromLatin1(c.kuni), date))
            editor.DEKuni->SetDate(date);
        // Cleared after the preparation, so only boxes raised by the typed date are compared.
        boxes.texts.clear();
        // Given in cases that expect no question too; the comparison of texts would show one that
        // came anyway.
        boxes.answers = {c.answer};
        TDateEdit* field = c.typeEnd ? editor.DEKuni : editor.DEAlates;
        typeDate(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(boxes.texts, c.texts) << c.what;
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << c.what;
    }

    // Picking a contract that starts later moves the start; an open-ended contract leaves the end alone.
    editor.ClearControls();
    typeDate(editor.DEAlates, QStringLiteral("01.01.2024"));
    typeDate(editor.DEKuni, QStringLiteral("31.12.2025"));
    findContract(QStringLiteral("Mets"));
    editor.CETootaja->Pick();
    // 01.01.2024 is before the contract's first day and moves up to it; 31.12.2025 stays, as this
    // contract has no end.
    EXPECT_EQ(editor.DEAlates->text(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(editor.DEKuni->text(), QStringLiteral("31.12.2025"));
    // One that ends earlier moves the end.
    findContract(QStringLiteral("Kask"));
    editor.CETootaja->Pick();
    // 31.12.2025 is past Kask's last day, so the end is brought back to it.
    EXPECT_EQ(editor.DEKuni->text(), QStringLiteral("30.06.2024"));
}

// The member list sorts its dates as dates, an open end after every date and two open ends by their starts;
// typing finds the first row of the sort column starting with the text.
TEST_F(TeamEditors, MembersSortByDateAndAreFoundByTyping)
{
    // Stored in an order that matches none of the sorted results below. The IDs are 9711 Mets,
    // 9712 Kask, 9713 Tamm and 9714 Aas.
    storeTeam(QStringLiteral("Laobrigaad"), {{9601, "'2024-03-01'", "NULL"},
                                             {9602, "'2023-12-10'", "'2024-01-05'"},
                                             {9603, "'2023-02-01'", "NULL"},
                                             {9604, "'2023-01-20'", "'2023-11-30'"}});
    TFTeamWnd editor(nullptr, IBOTeam::iid());
    editor.resize(500, 360);
    editor.show();
    // Lets whatever was queued at creation run first, so that it cannot empty the editor after the
    // team is set.
    pumpEvents();
    editor.SetCurrentBO(OPFService->GetBO(IBOTeam::iid(), 9701));
    QTreeView* tree = editor.MembersList()->VTList();
    QHeaderView* header = tree->header();
    // Clicks five pixels inside the section's left edge at half the header's height; the viewport
    // position takes scrolling into account.
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // Reads column 0 in the rows' present order, so one string tells how the list is sorted.
    const auto surnames = [&] {
        QStringList names;
        for (int r = 0; r < tree->model()->rowCount(); ++r)
            names << tree->model()->index(r, 0).data().toString();
        return names.join(u' ');
    };
    // In a header without height the clicks would miss, and the sorting checks would fail for the
    // wrong reason.
    ASSERT_GT(header->height(), 0);
    click(2);  // Alates: 20.01.2023, 01.02.2023, 10.12.2023, 01.03.2024 (as texts 01.02 < 01.03 < 10.12 < 20.01)
    EXPECT_EQ(surnames(), QStringLiteral("Aas Tamm Kask Mets"));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    click(3);  // Kuni, the direction kept: 30.11.2023, 05.01.2024, then the open ends by start
    EXPECT_EQ(surnames(), QStringLiteral("Aas Kask Tamm Mets"));
    EXPECT_EQ(header->sortIndicatorSection(), 3);
    // A second click on the same column reverses it, open ends included: Mets from 2024 now stands
    // before Tamm from 2023.
    click(3);  // turned round
    EXPECT_EQ(surnames(), QStringLiteral("Mets Tamm Kask Aas"));
    click(0);  // surnames, still descending
    EXPECT_EQ(surnames(), QStringLiteral("Tamm Mets Kask Aas"));
    wextest::saveWindowShot(&editor, QStringLiteral("TeamMembersListWnd"));

    // Typing in the list: the search box finds by the sort column.
    click(1);
    // The first click only changes the column and keeps the descending order; this one turns it to
    // ascending.
    click(1);  // first names ascending: Jaan, Mari, Peeter, Ülle
    // Starts on Jaan, so a selection on Peeter can only come from the search.
    selectRow(tree, 0);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_P);
    TFIncrementalSearchWnd* search = nullptr;
    // The search box is a window of its own and not modal, so it is looked for among the visible
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TFIncrementalSearchWnd*>(w); s && s->isVisible())
            search = s;
    ASSERT_TRUE(search);
    EXPECT_EQ(search->windowTitle(), QStringLiteral("Otsi..."));
    EXPECT_EQ(editor.MembersList()->GetSelectedBO()->GetID(), 9714);  // Peeter Aas
    QTest::keyClicks(search->EOtsitav(), QStringLiteral("x"));
    // The text is now "px"; when nothing fits, the selection stays on the last row found.
    EXPECT_EQ(editor.MembersList()->GetSelectedBO()->GetID(), 9714);  // no row starts with "px"
    search->close();
    // Calls the search directly with a small letter, which still finds "Ülle": case is ignored
    // beyond ASCII too.
    editor.MembersList()->IncrSrcByCurColCallback(QStringLiteral("ü"));
    EXPECT_EQ(editor.MembersList()->GetSelectedBO()->GetID(), 9713);
    editor.close();
}

// A member edited or deleted and the team closed without saving: the database keeps the stored members;
// saved, the change is there.
TEST_F(TeamEditors, MemberChangesReachTheDatabaseOnlyWithTheTeam)
{
    storeTeam(QStringLiteral("Laobrigaad"), {{9601, "'2024-03-01'", "NULL"}, {9602, "'2024-01-01'", "'2024-06-30'"}});
    // Taken before any dialog opens, as the state that closing without saving must leave
    // untouched.
    const QStringList stored = members();
    // The unsaved round has to come first: it leaves the tables as they were, so the saving round
    // starts from the same two members.
    for (const bool save : {false, true}) {
        bool ran = false;
        wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            ran = true;
            EXPECT_EQ(rowsOf(list->VTList()).value(0).section(u'|', 2), QStringLiteral("2"));
            onTeamEditor(list, QStringLiteral("ActDBEdit"), [&](TFBaseEditBODlgWnd* dlg, TFTeamWnd* editor) {
                QTreeView* tree = editor->MembersList()->VTList();
                ASSERT_EQ(rowsOf(tree).size(), 2);
                // The end of Mets's membership, through Enter on its row.
                selectRow(tree, 0);
                wextest::whenModal<TFBaseEditBODlgWnd>(dlg, [](TFBaseEditBODlgWnd* memberDlg) {
                    auto* member = qobject_cast<TFTeamMemberWnd*>(memberDlg->Editor());
                    EXPECT_EQ(member->DEAlates->text(), QStringLiteral("01.03.2024"));
                    // Mets's contract is open, so this end brings no question.
                    typeDate(member->DEKuni, QStringLiteral("31.08.2024"));
                    memberDlg->ActBtnSave()->trigger();
                });
                QTest::keyClick(tree, Qt::Key_Return);
                // Kask goes, after the question.
                selectRow(tree, 1);
                // Read before the deletion, since the question names the member and the row is
                // gone afterwards.
                const QString kask = editor->MembersList()->GetSelectedBO()->Description();
                // The reply must be in place before the trigger, because the question comes up
                // inside it.
                boxes.answers = {TMsgAnswer::Yes};
                memberAction(editor, 2)->trigger();
                EXPECT_EQ(boxes.texts.last(), QStringLiteral("Kas tõesti soovid brigaadist liikme \"%1\" kustutada?").arg(kask));
                // Both changes show in the list in either round, before anything has been written.
                EXPECT_EQ(rowsOf(tree), QStringList{QStringLiteral("Mets|Mari|01.03.2024|31.08.2024")});
                if (save)
                    dlg->ActBtnSave()->trigger();
                else
                    dlg->BtnClose()->click();
            });
            list->BtnClose()->click();
        });
        ShowBrigaadidListDlg();
        ASSERT_TRUE(ran);
        // When saved, one row remains, with the new end and without Kask; when closed, the result
        // must equal the rows read at the start.
        EXPECT_EQ(members(), save ? QStringList{QStringLiteral("Laobrigaad|9601|2024-03-01|2024-08-31")} : stored)
            << (save ? "saved" : "closed");
    }
}

}  // namespace
