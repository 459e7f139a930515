// Mends of the register lists and edit dialogs: Enter edits instead of closing, every list shows its
// header, the usual keys reach the list actions, and a save refused after the close question keeps the
// dialog open with what was typed.

#include "domain/BORegistrid.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseBOChildListWnd.h"
#include "forms/base/FBaseDataDlg.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"

#include "FormsTestSupport.h"
#include "support/TestHelpers.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using wextest::pumpEvents;

// Each test starts from the same three job titles, works a list or edit dialog with real keys,
// clicks and close calls, and then compares what is on the screen with what is in the table. Edit
// dialogs and questions come up while the key press or close call is still running, so the handler
// for the dialog and the answer to the question are set up before the step that causes them. The
// message recorder keeps the texts of the questions for checking. The last test puts a child list
// inside a dialog with an OK button, to see which of the two gets a key.
const QString NameSpec = QStringLiteral(R"("Nimi,Name,100,1","Kood,ExternalID,90")");

class ListMends : public wextest::SqlDbTest {
protected:
    void SetUp() override
    {
        exec(QStringLiteral("DELETE FROM TAB_TsooniTegevusMap"));
        exec(QStringLiteral("DELETE FROM TAB_Amet"));
        // Inserted in reverse alphabetical order, so a list that ignored its sort order would
        // start with "Tisler" and not with the expected "Arst".
        for (const char* name : {"Tisler", "Kokk", "Arst"})
            exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), '%1')").arg(QString::fromUtf8(name)));
        // The rows were changed by plain SQL, behind the back of the object caches.
        refreshAllCaches();
    }
    // Reads the table itself and not the list, sorted by name, so expected values are written
    // alphabetically.
    static QStringList stored() { return column(QStringLiteral("SELECT Nimi FROM TAB_Amet ORDER BY Nimi")); }
    // The ids come from a generator and differ from test to test, so they are looked up by name.
    // The name goes into the SQL as it is and must not contain an apostrophe.
    static TBOID idOf(const QString& name)
    {
        return scalar(QStringLiteral("SELECT UID FROM TAB_Amet WHERE Nimi = '%1'").arg(name)).toInt();
    }
    // Reads through the proxy, so the names come in the order on the screen, after sorting.
    static QStringList shown(TFBOListDlgWnd& dlg)
    {
        QStringList names;
        for (int row = 0; row < dlg.Proxy().rowCount(); ++row)
            names << dlg.Proxy().index(row, 0).data().toString();
        return names;
    }

    void openList(TFBOListDlgWnd& dlg)
    {
        dlg.show();
        pumpEvents();
        // An empty key has the value 0, for which press() only activates the window and focuses
        // the list.
        press(dlg, {});
    }
    // A key on the list of the active dialog (a closed edit dialog leaves the list dialog inactive here).
    static void press(TFBOListDlgWnd& dlg, Qt::Key key)
    {
        dlg.activateWindow();
        // A failed ASSERT leaves only this helper, not the test that called it: the key is then
        // not sent and the test runs on to its own checks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        dlg.VTList()->setFocus();
        if (key != Qt::Key_unknown && key != 0)
            QTest::keyClick(dlg.VTList(), key);
    }

    wextest::PrivateIni ini;
    // Answers are queued in "answers" before the question comes up; the texts shown are collected
    // in "texts". Each test gets a recorder of its own.
    wextest::MsgRecorder boxes;
};

TEST_F(ListMends, EnterOnARowEditsItAndOnlyEscapeOrSulgeCloseTheList)
{
    TFBOListDlgWnd dlg(IBOAmet::iid(), dataWndClass<wextest::TTestNameEditor>(IBOAmet::iid()), NameSpec, QStringLiteral("[Name]"));
    openList(dlg);
    QString edited;
    // Qt reports the main Return key and the Enter key of the number pad as different codes, so
    // both are tried.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        wextest::whenModal<TFBaseEditBODlgWnd>(&dlg, [&](TFBaseEditBODlgWnd* edit) {
            edited = static_cast<wextest::TTestNameEditor*>(edit->Editor())->name->text();
            edit->BtnClose()->click();
        });
        // Cleared for each key, so the second round cannot pass on the name left by the first.
        edited.clear();
        press(dlg, key);
        EXPECT_EQ(edited, QStringLiteral("Arst")) << key;
        EXPECT_TRUE(dlg.isVisible()) << key;
    }
    // "Sulge" is no default button; Escape closes.
    QPushButton* sulge = dlg.findChild<QPushButton*>(QStringLiteral("BtnClose"));
    ASSERT_TRUE(sulge);
    // Both flags matter: a QDialog clicks its default button on Enter, and an autoDefault button
    // becomes the default one when it gets the focus.
    EXPECT_FALSE(sulge->isDefault());
    EXPECT_FALSE(sulge->autoDefault());
    press(dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ListMends, EveryListShowsItsHeaderAndAClickOnItSorts)
{
    TFBOListDlgWnd dlg(IBOAmet::iid(), TDataWndClass(), NameSpec, QStringLiteral("[Name]"));
    openList(dlg);
    QHeaderView* header = dlg.VTList()->header();
    EXPECT_TRUE(header->isVisible());
    // A header can count as visible and still be squeezed flat, so it must be at least one line of
    // text high.
    EXPECT_GE(header->height(), header->fontMetrics().height());
    EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nimi"));
    // The 90 is the width in the second entry of NameSpec.
    EXPECT_EQ(header->sectionSize(1), 90);
    // In viewport coordinates, as the click goes to the viewport; ten pixels in keeps it clear of
    // the section's edge, where a press would resize the column.
    const QPoint onNimi(header->sectionViewportPosition(0) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onNimi);
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    // Taken between the two clicks: the first click sorts upwards, the second turns the same rows
    // round.
    const QStringList first = shown(dlg);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onNimi);
    QStringList reversed = first;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(shown(dlg), reversed);
    EXPECT_EQ(first, (QStringList{QStringLiteral("Arst"), QStringLiteral("Kokk"), QStringLiteral("Tisler")}));
    wextest::saveWindowShot(&dlg, QStringLiteral("BOListDlgHeader"));
}

TEST_F(ListMends, TheUsualKeysReachTheListActionsAndTheTooltipsNameThem)
{
    TFBOListDlgWnd dlg(IBOAmet::iid(), dataWndClass<wextest::TTestNameEditor>(IBOAmet::iid()), NameSpec, QStringLiteral("[Name]"));
    const struct {
        const char* action;
        const char* tooltip;
    } tips[] = {{"ActDBAdd", "Lisa uus (Ins)"},       {"ActDBEdit", "Muuda (F2)"}, {"ActDBDelete", "Kustuta (Del)"},
                {"ActDBRefresh", "Värskenda andmeid (F5)"}, {"ActDBFind", "Otsi tingimusele vastavat kirjet (Ctrl+F)"},
                {"ActDBGoToFirst", "Mine nimekirja algusesse"}};
    // The tooltips hold letters outside ASCII and are read as UTF-8. The last entry has no key in
    // brackets.
    for (const auto& t : tips)
        EXPECT_EQ(dlg.Action(QString::fromLatin1(t.action))->toolTip(), QString::fromUtf8(t.tooltip)) << t.action;
    // Every action of the list binds to a handler of the list.
    QList<QAction*> all = dlg.ActLDBOps();
    // The clone action is looked up by name and added, so that its binding is checked along with
    // the others.
    all << dlg.findChild<QAction*>(QStringLiteral("ActCloneBO"));
    EXPECT_TRUE(dlg.UnboundActionNames(all).isEmpty()) << dlg.UnboundActionNames(all).join(u',').toStdString();

    openList(dlg);
    // F2 edits the active row, Insert adds.
    QStringList seen;
    wextest::whenModal<TFBaseEditBODlgWnd>(&dlg, [&](TFBaseEditBODlgWnd* edit) {
        seen << static_cast<wextest::TTestNameEditor*>(edit->Editor())->name->text();
        edit->BtnClose()->click();
    });
    press(dlg, Qt::Key_F2);
    wextest::whenModal<TFBaseEditBODlgWnd>(&dlg, [&](TFBaseEditBODlgWnd* edit) {
        // The prefix tells the added record from the edited one; a new record has an empty name,
        // so the entry is expected to be just "uus:".
        seen << QStringLiteral("uus:") + static_cast<wextest::TTestNameEditor*>(edit->Editor())->name->text();
        static_cast<wextest::TTestNameEditor*>(edit->Editor())->name->setText(QStringLiteral("Kelner"));
        edit->ActBtnSave()->trigger();
    });
    press(dlg, Qt::Key_Insert);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Arst"), QStringLiteral("uus:")}));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("Arst"), QStringLiteral("Kelner"), QStringLiteral("Kokk"), QStringLiteral("Tisler")}));

    // F5 reads the list again; Delete asks about the active row.
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Müüja')"));
    // The row above was inserted by SQL, so the list can show it only after reading the table
    // again.
    press(dlg, Qt::Key_F5);
    EXPECT_TRUE(shown(dlg).contains(QStringLiteral("Müüja")));
    boxes.answers.push_back(TMsgAnswer::Yes);
    press(dlg, Qt::Key_Delete);
    // The record just added is still the active row after the refresh, so the question names
    // "Kelner" and not the first row.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kas tõesti soovid kirjet \"Kelner\" kustutada?")});
    EXPECT_FALSE(stored().contains(QStringLiteral("Kelner")));
}

TEST_F(ListMends, ASaveRefusedAfterTheCloseQuestionKeepsTheDialogOpenWithTheInput)
{
    const Ref<IBOBase> kokk = OPFService->GetBO(IBOAmet::iid(), idOf(QStringLiteral("Kokk")));
    TFBaseEditBODlgWnd dlg(dataWndClass<wextest::TTestNameEditor>(IBOAmet::iid()));
    auto* editor = static_cast<wextest::TTestNameEditor*>(dlg.Editor());
    bool openAfterRefusal = false;
    QString typedAfterRefusal;
    // Runs while EditBO below is still waiting on the dialog, so both attempts to close are over
    // before that call returns.
    wextest::whenShown(&dlg, [&] {
        editor->name->setText(QStringLiteral("Tisler"));  // a name in use: validation refuses
        boxes.answers.push_back(TMsgAnswer::Yes);
        dlg.close();
        openAfterRefusal = dlg.isVisible();
        typedAfterRefusal = editor->name->text();
        // Corrected, the same way out saves.
        editor->name->setText(QStringLiteral("Peakokk"));
        boxes.answers.push_back(TMsgAnswer::Yes);
        dlg.close();
        // A dialog still open here would keep EditBO from returning, so the close button is tried
        // as a last way out.
        if (dlg.isVisible())
            dlg.BtnClose()->click();
    });
    // True although the save button was never used: the save made on the way out counts as a
    // finished edit.
    EXPECT_TRUE(dlg.EditBO(kokk));
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(typedAfterRefusal, QStringLiteral("Tisler"));
    // The close question, the refusal, then the close question again; the refusal is therefore at
    // index 1.
    ASSERT_EQ(boxes.texts.size(), 3);
    EXPECT_TRUE(boxes.texts[1].startsWith(QStringLiteral("Andmete salvestamine ei õnnestunud!")));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("Arst"), QStringLiteral("Peakokk"), QStringLiteral("Tisler")}));

    // The data dialog alike.
    boxes.texts.clear();
    TFBaseDataDlgWnd data(dataWndClass<wextest::TTestNameEditor>(IBOAmet::iid()),
                          OPFService->GetBO(IBOAmet::iid(), idOf(QStringLiteral("Arst"))));
    auto* inner = static_cast<wextest::TTestNameEditor*>(data.DataWnd());
    data.show();
    pumpEvents();
    data.Action(QStringLiteral("ActDBEdit"))->trigger();
    inner->name->setText(QStringLiteral("Tisler"));
    boxes.answers.push_back(TMsgAnswer::Yes);
    data.close();
    EXPECT_TRUE(data.isVisible());
    EXPECT_EQ(inner->name->text(), QStringLiteral("Tisler"));
    // After the refused save the editor is still in its editing state, so the user can correct the
    // name at once.
    EXPECT_EQ(inner->GetAknaOlek(), aoMuutmine);
    // Answering No gives up the typed name: the dialog closes and "Arst" stays in the table.
    boxes.answers.push_back(TMsgAnswer::No);
    data.close();
    EXPECT_FALSE(data.isVisible());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("Arst"), QStringLiteral("Peakokk"), QStringLiteral("Tisler")}));
}

// Supplies only the editor for a row; the rest of the behaviour under test is the base class's
// own.
class TAmetChildList : public TFBaseBOChildListWnd {
    Q_OBJECT
public:
    using TFBaseBOChildListWnd::TFBaseBOChildListWnd;

protected:
    TDataWndClass GetChildEditorClass() const override { return dataWndClass<wextest::TTestNameEditor>(IBOAmet::iid()); }
};

// A dialog with OK as its default button around an embedded child list and a text field.
class TOkHost : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    // The widgets are created with Qt parents, which delete them, so the two member pointers own
    // nothing.
    TOkHost()
    {
        auto* layout = new QVBoxLayout(ClientArea());
        text = new QLineEdit(ClientArea());
        layout->addWidget(text);
        auto* listHost = new QWidget(ClientArea());
        layout->addWidget(listHost);
        list = new TAmetChildList(listHost, IBOAmet::iid());
    }
    QLineEdit* text;
    TAmetChildList* list;

public slots:
    // OK is kept enabled on purpose: if it were disabled, an Enter that escaped from the list
    // would press nothing and the test could not notice it.
    void ActBtnOKUpdate(QAction* action) override { action->setEnabled(true); }
};

TEST_F(ListMends, AnEmbeddedChildListEditsByEnterAndItsKeysStayInsideIt)
{
    // Declared before the host, so it is destroyed after it; the callback below holds it by
    // reference.
    Ref<TBaseBOList> ametid = makeRef<TBaseBOList>(IBOAmet::iid(), true);
    TOkHost host;
    // Loads the titles anew at each request, sorted by name, so "Arst" is the first row.
    host.list->SetOnGetBOList([&](QObject*, Ref<IBOList>& list) {
        ametid->Load(QString(), QStringLiteral("[Name]"));
        list = asList(ametid);
    });
    host.list->SetColumnMap(QStringLiteral(R"("Nimi,Name,100,1")"));
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    pumpEvents();
    // Comes after the callback and the column map are set, since the list takes its rows from the
    // one and its columns from the other.
    host.list->RefreshList();
    host.list->VTList()->setFocus();

    QString edited;
    wextest::whenModal<TFBaseEditBODlgWnd>(&host, [&](TFBaseEditBODlgWnd* edit) {
        edited = static_cast<wextest::TTestNameEditor*>(edit->Editor())->name->text();
        edit->BtnClose()->click();
    });
    QTest::keyClick(host.list->VTList(), Qt::Key_Return);
    EXPECT_EQ(edited, QStringLiteral("Arst"));
    EXPECT_TRUE(host.isVisible());  // OK was not pressed

    // Delete in the text field is the field's own; on the list it deletes the row.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    host.text->setText(QStringLiteral("abc"));
    host.text->setFocus();
    // Delete removes the character after the cursor, so from position 0 "abc" becomes "bc"; at the
    // end of the text the key would change nothing.
    host.text->setCursorPosition(0);
    QTest::keyClick(host.text, Qt::Key_Delete);
    EXPECT_EQ(host.text->text(), QStringLiteral("bc"));
    // No question was asked, so the key did not reach the delete action of the list as well.
    EXPECT_TRUE(boxes.texts.isEmpty());
    host.list->VTList()->setFocus();
    boxes.answers.push_back(TMsgAnswer::Yes);
    QTest::keyClick(host.list->VTList(), Qt::Key_Delete);
    // The child list words its question differently from the register list: it puts the name of
    // the type before the name of the record.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kas soovid objekti Ametinimetus \"Arst\" kustutada?")});
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("Kokk"), QStringLiteral("Tisler")}));
    host.BtnClose()->click();
}

}  // namespace

#include "test_ListMends.moc"
