// The shared editor pieces that read the database: the analytics codes of an object and the questions
// about codes other objects have already.

#include "domain/BOAllyksus.h"
#include "domain/BOAnalyytika.h"
#include "forms/widgets/AnalyticsCodesEdit.h"
#include "forms/editors/AskSameCode.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/base/FBaseDataDlg.h"
#include "opf/IniFile.h"
#include "opf/OPFGlobal.h"

#include "FormsTestSupport.h"
#include "support/TestHelpers.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using wextest::pumpEvents;

// Units, codes and one group are stored once for the whole suite and shared by the tests. Code
// 9603 is in no group, and units 9701 and 9702 have the same external code K1, which the same-code
// questions need.
class EditorPieces : public wextest::SqlDbTest {
public:
    static void SetUpTestSuite()
    {
        // The base opens the database first; the inserts below need it.
        SqlDbTest::SetUpTestSuite();
        // Codes and group come before the group items that point to them. The texts hold Estonian
        // letters, so they are converted from UTF-8.
        for (const char* sql : {
                 "INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (9601, 'Ehitus', 'E')",
                 "INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (9602, 'Remont', 'R')",
                 "INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (9603, 'Hooldus', 'H')",
                 "INSERT INTO TAB_AnalGrupp (UID, Nimi) VALUES (9611, 'Kõik tööd')",
                 "INSERT INTO TAB_AnalGrItem (UID, Grupp, Kood) VALUES (9621, 9611, 9601)",
                 "INSERT INTO TAB_AnalGrItem (UID, Grupp, Kood) VALUES (9622, 9611, 9602)",
                 "INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (9701, 'Ladu', 'K1')",
                 "INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (9702, 'Köök', 'K1')",
                 "INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (9703, 'Kontor', 'K2')",
             })
            exec(QString::fromUtf8(sql));
    }

protected:
    // Picks the row with the name in the pick dialog that the call is about to open.
    void pickNext(const QString& name, QUuid* listType = nullptr)
    {
        // Only prepares the choice; the action triggered afterwards opens the dialog. The type of
        // the listed objects is written through listType at that time, so the variable must still
        // exist then.
        wextest::pickInList(&context, name, [listType](TFDlgSelFromFilterListWnd* dlg) {
            if (listType)
                *listType = dlg->ListWnd()->GetBOGUID();
        });
    }
    static QStringList rowsOf(TAnalyticsCodesEdit& edit)
    {
        // Each row becomes "name/code" in the order shown, for example "Ehitus/E", so one
        // comparison covers content and order.
        QStringList rows;
        const QAbstractItemModel* m = edit.VTAnalyytika()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->index(r, 0).data().toString() + u'/' + m->index(r, 1).data().toString();
        return rows;
    }
    static void select(TAnalyticsCodesEdit& edit, int row)
    {
        QTreeView* tree = edit.VTAnalyytika();
        // Replaces the earlier selection with the whole row, so exactly one row is chosen when the
        // delete action runs.
        tree->selectionModel()->select(tree->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("pieces")};
    // The context for the prepared dialog handlers. As the last member it is destroyed first,
    // before the user, the recorder and the ini.
    QObject context;
};

TEST_F(EditorPieces, AnalyticsCodesAreAddedByCodeOrGroupOnceEachAndRemovedByRow)
{
    // Any object with a list of analytics codes would do here; a new, unsaved group serves as the
    // owner. It is declared before the window, so the list's owner outlives the editor.
    const Ref<IBOAnalGrupp> owner = OPFService->CreateNew<IBOAnalGrupp>();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new TAnalyticsCodesEdit(&window);
    layout->addWidget(edit);
    edit->SetList(owner->GetAnalyytikad());
    window.show();
    pumpEvents();
    int changes = 0;
    QObject::connect(edit, &TAnalyticsCodesEdit::changed, &window, [&] { ++changes; });

    EXPECT_EQ(edit->VTAnalyytika()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nimi"));
    EXPECT_EQ(edit->VTAnalyytika()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kood"));
    EXPECT_EQ(edit->ActAddGroup()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_EQ(edit->ActAddCode()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_FALSE(edit->ActDelAnal()->isEnabled());  // no row chosen
    EXPECT_FALSE(edit->AddGroupChecked());

    // "Lisa" adds a code; the same code again is refused.
    QUuid picked;
    // The type of the list tells which pick dialog was opened: single codes here, groups further
    // down.
    pickNext(QStringLiteral("Ehitus"), &picked);
    edit->ActAddAnal()->trigger();
    EXPECT_EQ(picked, IBOAnalyytikakood::iid());
    pickNext(QStringLiteral("Ehitus"));
    edit->ActAddAnal()->trigger();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Analüütikakood \"Ehitus\" on juba nimekirjas!")});
    EXPECT_EQ(rowsOf(*edit), QStringList{QStringLiteral("Ehitus/E")});

    // A group adds the codes it has that the list lacks; "Lisa" then repeats adding groups.
    pickNext(QStringLiteral("Kõik tööd"), &picked);
    // The group holds Ehitus and Remont. Ehitus is in the list already, so only Remont is added
    // and no message appears.
    edit->ActAddGroup()->trigger();
    EXPECT_EQ(picked, IBOAnalGrupp::iid());
    EXPECT_TRUE(edit->AddGroupChecked());
    EXPECT_EQ(rowsOf(*edit), (QStringList{QStringLiteral("Ehitus/E"), QStringLiteral("Remont/R")}));
    pickNext(QStringLiteral("Kõik tööd"), &picked);
    // The same action that opened the list of codes above now opens the list of groups. The group
    // has nothing new to give, so the count stays at 2.
    edit->ActAddAnal()->trigger();
    EXPECT_EQ(picked, IBOAnalGrupp::iid());
    EXPECT_EQ(owner->GetAnalyytikad()->GetCount(), 2);

    // "Kustuta" removes the chosen row's code.
    select(*edit, 0);
    // A disabled action ignores trigger(), so the test stops here rather than fail on the rows
    // later.
    ASSERT_TRUE(edit->ActDelAnal()->isEnabled());
    edit->ActDelAnal()->trigger();
    EXPECT_EQ(rowsOf(*edit), QStringList{QStringLiteral("Remont/R")});
    // The rows changed three times (Ehitus in, Remont in, Ehitus out), yet four signals are
    // expected, so a signal does not prove that the rows differ.
    EXPECT_EQ(changes, 4);
    wextest::saveWindowShot(&window, QStringLiteral("AnalyticsCodesEdit"));

    // Read-only: nothing to add or remove.
    edit->SetReadOnly(true);
    // With a row chosen, the delete action can be off only because of the read-only state and not
    // for lack of a selection.
    select(*edit, 0);
    for (QAction* a : {edit->ActAddAnal(), edit->ActAddGroup(), edit->ActAddCode(), edit->ActDelAnal()})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    // The mode goes into the owner's window setup and comes back.
    TIniFile setup(ini.path());
    edit->SaveSetup(setup, QStringLiteral("pieces\\TFTegevusWnd"));
    // The setup is written out before a second TIniFile opens the same path.
    setup.UpdateFile();
    // A new editor starts with the mode off, so the mode found after LoadSetup must come from the
    // file.
    TAnalyticsCodesEdit again;
    EXPECT_FALSE(again.AddGroupChecked());
    again.LoadSetup(TIniFile(ini.path()), QStringLiteral("pieces\\TFTegevusWnd"));
    EXPECT_TRUE(again.AddGroupChecked());
}

TEST_F(EditorPieces, DefiningAGroupSavesTheCodesAsANewGroupAndLeavesTheObject)
{
    const Ref<IBOAnalGrupp> owner = OPFService->CreateNew<IBOAnalGrupp>();
    owner->GetAnalyytikad()->LisaKood(OPFService->Get<IBOAnalyytikakood>(9601).get());
    TAnalyticsCodesEdit edit;
    edit.SetList(owner->GetAnalyytikad());
    EXPECT_FALSE(edit.ActDefGroup()->isVisible());  // no group editor given
    // Supplying an editor for the new group is what makes the action visible; whether it is
    // enabled depends on the number of codes.
    edit.SetDefineGroupEditor(dataWndClass<wextest::TTestNameEditor>(IBOAnalGrupp::iid()));
    EXPECT_TRUE(edit.ActDefGroup()->isVisible());
    EXPECT_FALSE(edit.ActDefGroup()->isEnabled());  // one code is no group
    owner->GetAnalyytikad()->LisaKood(OPFService->Get<IBOAnalyytikakood>(9603).get());
    // The second code was put straight into the owner's list, not through the editor, so the
    // editor is told to look again.
    edit.Refresh();
    ASSERT_TRUE(edit.ActDefGroup()->isEnabled());
    // Prepared before the trigger, because the save dialog is modal. The cast relies on the editor
    // class given to SetDefineGroupEditor above.
    wextest::whenModal<TFBaseEditBODlgWnd>(&context, [](TFBaseEditBODlgWnd* dlg) {
        static_cast<wextest::TTestNameEditor*>(dlg->Editor())->name->setText(QStringLiteral("Ehitus ja hooldus"));
        dlg->ActBtnSave()->trigger();
    });
    edit.ActDefGroup()->trigger();
    // Read from the database through the group's items, so it proves that the group was stored
    // together with its two codes.
    EXPECT_EQ(column(QStringLiteral("SELECT k.Nimi FROM TAB_AnalGrupp g JOIN TAB_AnalGrItem i ON i.Grupp = g.UID "
                                    "JOIN TAB_Analkood k ON k.UID = i.Kood WHERE g.Nimi = 'Ehitus ja hooldus' ORDER BY k.Nimi")),
              (QStringList{QStringLiteral("Ehitus"), QStringLiteral("Hooldus")}));
    EXPECT_EQ(owner->GetAnalyytikad()->GetCount(), 2);
    // The owner is still unsaved: only the new group was written.
    EXPECT_EQ(owner->GetID(), 0);
}

TEST_F(EditorPieces, OtherObjectsWithTheCodeAreAskedAboutOneByOneUntilTheFirstNo)
{
    // One unit is new and the other is the stored Ladu, which itself has K1. The second shows that
    // an object is not asked about its own code.
    const Ref<IBOBase> uus = OPFService->CreateNewBO(IBOAllyksus::iid());
    const Ref<IBOBase> ladu = OPFService->GetBO(IBOAllyksus::iid(), 9701);
    const auto question = [](const char* unit) {
        return QStringLiteral("Andmebaasis on juba allüksus koodiga \"K1\" - %1. Kas soovid lisada uue allüksuse sama koodiga?")
            .arg(QString::fromUtf8(unit));
    };
    // The answers are given in order, one for each question, and asked holds the exact questions
    // expected. The result is true when the code may be used: with Yes, then No for K1, both units
    // are asked about and the result is false.
    const struct {
        const char* what;
        Ref<IBOBase> edited;
        QString code;
        std::vector<TMsgAnswer> answers;
        bool result;
        QStringList asked;
    } cases[] = {
        {"two others, both Yes", uus, QStringLiteral("K1"), {TMsgAnswer::Yes, TMsgAnswer::Yes}, true, {question("Ladu"), question("Köök")}},
        {"the first No asks no more", uus, QStringLiteral("K1"), {TMsgAnswer::No}, false, {question("Ladu")}},
        {"Yes, then No", uus, QStringLiteral("K1"), {TMsgAnswer::Yes, TMsgAnswer::No}, false, {question("Ladu"), question("Köök")}},
        {"the edited unit is not asked about", ladu, QStringLiteral("K1"), {TMsgAnswer::Yes}, true, {question("Köök")}},
        {"a code nobody has", uus, QStringLiteral("K9"), {}, true, {}},
        {"no code", uus, QString(), {}, true, {}},
    };
    for (const auto& c : cases) {
        // The recorder lives through all the cases, so the texts and any answers left over from
        // the case before are replaced.
        boxes.texts.clear();
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        // The last two arguments are the two forms of the noun in the question: the first names
        // the unit that exists, the second the one to be added.
        EXPECT_EQ(AskSameCodeOthers(IBOAllyksus::iid(), QStringLiteral("[ExternalID]"), c.code, c.edited.get(),
                                    QStringLiteral("allüksus"), QStringLiteral("allüksuse")),
                  c.result)
            << c.what;
        EXPECT_EQ(boxes.texts, c.asked) << c.what;
    }
}

}  // namespace
