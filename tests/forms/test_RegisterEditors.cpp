// The editors of the simple registers through their launchers, as the main window's register menu opens
// them: add, save, reopen, the duplicate name, blanks, and what reaches the database.

#include "domain/BORegistrid.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/editors/FRegister.h"
#include "forms/pickers/WEXDlgs.h"

#include "FormsTestSupport.h"
#include "support/TestHelpers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Drives the register lists and their edit dialogs against the test database. Each test queues a
// step with whenModal before it calls the launcher, because control comes back from the launcher
// only once the list has been closed; the list step queues the edit dialog's step in the same way
// before it triggers Add. Results are compared in the list's proxy, in the recorded message boxes
// and in the rows read back by SQL. SetUp leaves TAB_Amet with one known row, so the tests can
// compare whole lists.
class RegisterEditors : public wextest::SqlDbTest {
protected:
    void SetUp() override
    {
        exec(QStringLiteral("DELETE FROM TAB_TsooniTegevusMap"));
        exec(QStringLiteral("DELETE FROM TAB_Amet"));
        // GEN_ID with step 1 advances the generator as it draws the UID, so a later draw from the
        // same generator gets a different number.
        exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi, ExtID) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Tisler', 'T')"));
        // The rows were changed by SQL, behind the object caches; without this a dialog could list
        // positions left from an earlier test.
        refreshAllCaches();
    }
    // A NULL code becomes a visible marker, so it cannot be mistaken for an empty string.
    static QStringList ametid() { return rows(QStringLiteral("SELECT Nimi, COALESCE(ExtID, '<tühi>') FROM TAB_Amet ORDER BY Nimi")); }
    static QStringList shown(TFBOListDlgWnd* dlg)
    {
        // Reads the proxy, so rows come in the order the view gets them; cells are joined as in
        // "Kokk|K".
        QStringList texts;
        for (int row = 0; row < dlg->Proxy().rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < dlg->Proxy().columnCount(); ++col)
                cells << dlg->Proxy().index(row, col).data().toString();
            texts << cells.join(u'|');
        }
        return texts;
    }
    static QStringList headers(TFBOListDlgWnd* dlg)
    {
        QStringList captions;
        for (int col = 0; col < dlg->Proxy().columnCount(); ++col)
            captions << dlg->Proxy().headerData(col, Qt::Horizontal).toString();
        return captions;
    }
    // Runs the step on the edit dialog that the list's Add opens.
    template <class Editor>
    static void add(TFBOListDlgWnd* list, std::function<void(TFBaseEditBODlgWnd*, Editor*)> step)
    {
        // Queued before the trigger below, which returns only after the edit dialog has closed.
        // The cast gives the step a null editor when the form is of another class.
        wextest::whenModal<TFBaseEditBODlgWnd>(list, [step](TFBaseEditBODlgWnd* dlg) {
            step(dlg, qobject_cast<Editor*>(dlg->Editor()));
            // After a refused or impossible save the dialog is still open and would hold up the
            // test; after a successful one it is already hidden.
            if (dlg->isVisible())
                dlg->BtnClose()->click();
        });
        // Triggering a disabled QAction does nothing, so its state is brought up to date first.
        list->UpdateActions();
        list->Action(QStringLiteral("ActDBAdd"))->trigger();
    }

    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("registrid")};
    QObject context;
};

TEST_F(RegisterEditors, PositionsAddAKokkRefuseASecondOneAndBlanks)
{
    // The checks inside the step count only if it ran; this flag catches a launcher that opened no
    // list.
    bool ran = false;
    wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        ran = true;
        EXPECT_EQ(headers(list), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Kood")}));
        add<TFRegisterExtWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFRegisterExtWnd* editor) {
            ASSERT_TRUE(editor);
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Ametinimetus"));
            EXPECT_EQ(editor->ENimi->maxLength(), 70);
            EXPECT_EQ(editor->EKood->maxLength(), 40);
            editor->ENimi->setText(QStringLiteral("Kokk"));
            editor->EKood->setText(QStringLiteral("K"));
            ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            wextest::saveWindowShot(dlg, QStringLiteral("RegisterExtWnd"));
            dlg->ActBtnSave()->trigger();
            EXPECT_FALSE(dlg->isVisible());
        });
        EXPECT_EQ(shown(list), (QStringList{QStringLiteral("Kokk|K"), QStringLiteral("Tisler|T")}));
        // The row just added becomes the current one.
        EXPECT_EQ(list->GetCurrentBO()->Description(), QStringLiteral("Kokk"));
        wextest::saveWindowShot(list, QStringLiteral("ManageRegisterExDlg"));
        list->BtnClose()->click();
    });
    ShowManageRegisterExDlg(IBOAmet::iid());
    ASSERT_TRUE(ran);
    EXPECT_EQ(ametid(), (QStringList{QStringLiteral("Kokk|K"), QStringLiteral("Tisler|T")}));

    // Reopened: the row is there; a second "Kokk" is refused with the name focused; blanks cannot be saved.
    ran = false;
    wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        ran = true;
        EXPECT_EQ(shown(list), (QStringList{QStringLiteral("Kokk|K"), QStringLiteral("Tisler|T")}));
        add<TFRegisterExtWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFRegisterExtWnd* editor) {
            editor->ENimi->setText(QStringLiteral("Kokk"));
            // Focus leaves the name first, so finding it there after the refusal shows that saving
            // moved it.
            editor->EKood->setFocus();
            ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            dlg->ActBtnSave()->trigger();
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), editor->ENimi);
        });
        add<TFRegisterExtWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFRegisterExtWnd* editor) {
            // The name is spaces only while the code is filled in, so the name alone keeps Save
            // disabled.
            editor->ENimi->setText(QStringLiteral("   "));
            editor->EKood->setText(QStringLiteral("X"));
            EXPECT_FALSE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
        });
        // Typing on the list finds a row by the start of its code too.
        list->IncrementalSearch(QStringLiteral("t"));
        EXPECT_EQ(list->GetCurrentBO()->Description(), QStringLiteral("Tisler"));
        list->BtnClose()->click();
    });
    ShowManageRegisterExDlg(IBOAmet::iid());
    ASSERT_TRUE(ran);
    // Exactly one message in the whole test: neither the first save nor the blank name raised any.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Nimetus \"Kokk\" on juba olemas!")});
    EXPECT_EQ(ametid(), (QStringList{QStringLiteral("Kokk|K"), QStringLiteral("Tisler|T")}));
}

TEST_F(RegisterEditors, ANameOnlyRegisterEditsItsNames)
{
    exec(QStringLiteral("DELETE FROM TAB_TLTunnused"));
    exec(QStringLiteral("DELETE FROM TAB_TLTunnuseLiik"));
    bool ran = false;
    wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        ran = true;
        EXPECT_EQ(headers(list), QStringList{QStringLiteral("Nimi")});
        add<TFRegisterWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFRegisterWnd* editor) {
            ASSERT_TRUE(editor);
            // The earlier cast would also accept a subclass, so the form with a code field is
            // ruled out here.
            EXPECT_FALSE(qobject_cast<TFRegisterExtWnd*>(editor));
            editor->ENimi->setText(QStringLiteral("Öötöö"));
            ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            wextest::saveWindowShot(dlg, QStringLiteral("RegisterWnd"));
            dlg->ActBtnSave()->trigger();
        });
        // Renamed through Enter on its row.
        wextest::whenModal<TFBaseEditBODlgWnd>(list, [](TFBaseEditBODlgWnd* dlg) {
            auto* editor = qobject_cast<TFRegisterWnd*>(dlg->Editor());
            EXPECT_EQ(editor->ENimi->text(), QStringLiteral("Öötöö"));
            editor->ENimi->setText(QStringLiteral("Öötöö lisatasuga"));
            dlg->ActBtnSave()->trigger();
        });
        // Returns after the queued step has saved and closed the editor, so the new name can be
        // checked at once.
        QTest::keyClick(list->VTList(), Qt::Key_Return);
        EXPECT_EQ(shown(list), QStringList{QStringLiteral("Öötöö lisatasuga")});
        list->BtnClose()->click();
    });
    ShowManageRegisterDlg(IBOTLTunnus::iid());
    ASSERT_TRUE(ran);
    // The table was emptied at the start, so a single row proves that the rename updated the row
    // and added none.
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM TAB_TLTunnuseLiik")), QStringList{QStringLiteral("Öötöö lisatasuga")});
}

}  // namespace
