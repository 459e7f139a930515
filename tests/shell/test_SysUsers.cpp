// The system-user windows: the users list with "Kustuta kasutaja seaded", the user editor's role rules, the
// built-in users' lock, the unit and department lists and the contract filter.

#include "shell/windows/FDlgSysUsersList.h"
#include "shell/windows/FSysUser.h"
#include "shell/windows/FSysUsrStructObjs.h"

#include "forms/base/DataDlgs.h"
#include "forms/base/FBaseDataDlg.h"
#include "schedule/BOSystemUser.h"
#include "schedule/uFilterTyps.h"

#include "ShellWindowsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Tests sign in as SYSDBA and mostly drive the user editor as its user would. A test hands edit()
// a step, which runs while the modal dialog is open and works on the editor's widgets directly.
// Where a change must last, the dialog is saved and the stored row is then read back with plain
// SQL. The filter reader is also tried on an editor without a dialog, and the users list is opened
// as a window of its own.
class SysUsers : public wextest::ShellWindowsTest {
protected:
    void SetUp() override
    {
        ShellWindowsTest::SetUp();
        logInAs(QStringLiteral("SYSDBA"));
    }
    // Runs the editor on the user (a new one when none), the step inside; Salvesta when save.
    static bool edit(const Ref<ISystemUser>& user, std::function<void(TFSysUserWnd*)> step, bool save = false)
    {
        // The step is registered before EditBO is called, because EditBO opens the dialog and
        // comes back only when it is closed.
        QObject context;
        wextest::whenModal<TFBaseEditBODlgWnd>(&context, [step, save](TFBaseEditBODlgWnd* dlg) {
            auto* editor = qobject_cast<TFSysUserWnd*>(dlg->Editor());
            // A fatal assertion needs a function returning void and leaves that function alone,
            // here the lambda and not the test.
            ASSERT_NE(editor, nullptr);
            step(editor);
            if (save)
                wextest::pressSave(dlg);
            // The dialog is still visible when nothing was saved or the save was refused; closing
            // it lets EditBO return.
            if (dlg->isVisible())
                dlg->ActBtnClose()->trigger();
        });
        return EditBO(Ref<IBOBase>(user.get()), dataWndClass<TFSysUserWnd>());
    }
    static void chooseRole(TFSysUserWnd* e, TBOID id)
    {
        // The combo box shows names while the tests speak of role ids, so the name is looked up
        // first.
        const QString name = scalar(QStringLiteral("SELECT Name FROM SYS_Rollid WHERE UID = %1").arg(id));
        e->CBRoll->setCurrentIndex(e->CBRoll->findText(name));
        // findText gives -1 for a name that is not in the list, and setting that index clears the
        // choice, so a missing role ends up here with its id printed. The assertion leaves
        // chooseRole, not the step that called it.
        ASSERT_GE(e->CBRoll->currentIndex(), 0) << id;
    }
};

TEST_F(SysUsers, TheBuiltInUsersKeepAllButTheirPassword)
{
    for (const TBOID id : {TSystemUser::SysdbaID, TSystemUser::DororozoID}) {
        SCOPED_TRACE(id);
        edit(OPFService->Get<ISystemUser>(id), [&](TFSysUserWnd* e) {
            // The password is the one field left open, and it starts empty, so an existing
            // password is not put into the widget.
            EXPECT_FALSE(e->EParool->isReadOnly());
            EXPECT_EQ(e->EParool->echoMode(), QLineEdit::Password);
            EXPECT_TRUE(e->EParool->text().isEmpty());
            EXPECT_TRUE(e->EEesnimi->isReadOnly());
            EXPECT_TRUE(e->EPerenimi->isReadOnly());
            EXPECT_TRUE(e->EKasutaja->isReadOnly());
            EXPECT_FALSE(e->CBRoll->isEnabled());
            EXPECT_FALSE(e->TabSMisc->isEnabled());
            EXPECT_FALSE(e->BtnMuuda->isEnabled());
            EXPECT_FALSE(e->BtnNoFiltr->isEnabled());
            EXPECT_FALSE(e->Yksused->RBNimekiri->isEnabled());
            // One user is enough for the pictures; the number in the name is the zero-based tab
            // page.
            if (id == TSystemUser::DororozoID) {
                for (int page = 0; page < e->PCObjects->count(); ++page) {
                    e->PCObjects->setCurrentIndex(page);
                    wextest::saveWindowShot(e->window(), QStringLiteral("Kasutaja_%1").arg(page));
                }
            }
        });
    }
}

TEST_F(SysUsers, TheRoleDecidesTheRightsBoxes)
{
    // Nothing is saved here, so the new user and the boxes ticked below do not reach the database.
    edit(OPFService->CreateNew<ISystemUser>(), [&](TFSysUserWnd* e) {
        EXPECT_FALSE(e->EKasutaja->isReadOnly());
        chooseRole(e, 5);
        EXPECT_TRUE(e->ChBGrMuutmine->isEnabled());
        EXPECT_FALSE(e->ChBGrMuutmine->isChecked());
        EXPECT_FALSE(e->ChBImport->isEnabled());
        chooseRole(e, 1);
        // Boxes are ticked under role 1, which allows them, so that the change to role 2 shows a
        // forbidden right being cleared as well as disabled.
        e->ChBLisatasuNaeb->setChecked(true);
        e->ChBImport->setChecked(true);
        e->ChBLisatasud->setChecked(true);
        EXPECT_TRUE(e->ChBPlaaniKinnit->isEnabled());
        EXPECT_FALSE(e->ChBGrMuutmine->isEnabled());
        chooseRole(e, 2);
        EXPECT_FALSE(e->ChBImport->isEnabled());
        EXPECT_FALSE(e->ChBImport->isChecked());
        EXPECT_FALSE(e->ChBLisatasud->isEnabled());
        EXPECT_FALSE(e->ChBLisatasud->isChecked());
        EXPECT_FALSE(e->ChBPlaaniKinnit->isEnabled());
    });
}

TEST_F(SysUsers, ADepartmentListWithTheUnassignedIsStoredAndShownCheckedFirst)
{
    const Ref<ISystemUser> demo = OPFService->Get<ISystemUser>(userID(QStringLiteral("DEMO")));
    // The name that sorts last is chosen, so finding a checked item at the top on reopening means
    // that it was moved there.
    const QString last = scalar(QStringLiteral("SELECT FIRST 1 Nimi FROM TAB_Osakond ORDER BY Nimi DESC"));
    wextest::MsgRecorder msgs;
    edit(demo, [&](TFSysUserWnd* e) {
        EXPECT_TRUE(e->EKasutaja->isReadOnly());
        TFSysUsrStructObjsWnd* o = e->Osakonnad;
        EXPECT_TRUE(o->GetCanBeMaaramata());
        EXPECT_FALSE(e->Yksused->GetCanBeMaaramata());
        o->RBNimekiri->click();
        EXPECT_TRUE(o->ChBMaaramata->isEnabled());
        o->ChBMaaramata->setChecked(true);
        ASSERT_GT(o->VTObjects->topLevelItemCount(), 1);
        // Four lower-case letters of the name must be enough to find the row. The search also
        // makes the found row current, which the next line relies on.
        EXPECT_TRUE(o->FindText(last.left(4).toLower()));
        o->VTObjects->currentItem()->setCheckState(0, Qt::Checked);
        // A list together with the unassigned is a kind of its own, lpkListEx, and is stored as 2
        // in OsakLPK.
        EXPECT_EQ(o->GetLPKlass(), lpkListEx);
    }, true);
    EXPECT_TRUE(msgs.texts.isEmpty()) << qPrintable(msgs.texts.join(u'\n'));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OsakLPK FROM SYS_WEX_Users WHERE UserName = 'DEMO'")), QStringLiteral("2"));
    // The refresh comes before the second editor, so that what it shows is taken from the saved
    // row.
    demo->Refresh();
    edit(demo, [&](TFSysUserWnd* e) {
        TFSysUsrStructObjsWnd* o = e->Osakonnad;
        EXPECT_TRUE(o->RBNimekiri->isChecked());
        EXPECT_TRUE(o->ChBMaaramata->isChecked());
        ASSERT_GT(o->VTObjects->topLevelItemCount(), 0);
        EXPECT_EQ(o->VTObjects->topLevelItem(0)->checkState(0), Qt::Checked);
        // The count is 1 although ChBMaaramata is checked too: the unassigned is not one of the
        // checked items.
        EXPECT_EQ(o->GetCheckedItems()->GetCount(), 1);
        // Going back to everything empties the list, and the save then replaces the stored 2 with
        // 3.
        o->RBKoik->click();
        EXPECT_EQ(o->VTObjects->topLevelItemCount(), 0);
    }, true);
    EXPECT_EQ(scalar(QStringLiteral("SELECT OsakLPK FROM SYS_WEX_Users WHERE UserName = 'DEMO'")), QStringLiteral("3"));
}

TEST_F(SysUsers, TheContractFilterIsReadFromItsStream)
{
    // This editor is made without its dialog, so FinishConstruction has to be called by hand
    // before it is used.
    TFSysUserWnd editor;
    editor.FinishConstruction();
    // An empty stream is no error: it means no filter, and the label says that all contracts are
    // seen.
    editor.SetTLFilter({});
    EXPECT_EQ(editor.LabFiltriTingimus->text(), QStringLiteral("Näeb kõiki töölepinguid"));

    TFilterTree tree;
    tree.ListOp = foAND;
    TFilterItemInfo item;
    item.Obj = fioTooline;
    item.Prop = fipIsikukood;
    item.Op = foStarting;
    item.Value = QStringLiteral("4");
    tree.Nodes.push_back(TFilterNode{item, {}});
    const QByteArray stream = WriteFilterTree(tree);
    editor.SetTLFilter(stream);
    EXPECT_EQ(editor.LabFiltriTingimus->text(), QStringLiteral("täidetud on KÕIK järgnevad tingimused"));
    EXPECT_EQ(editor.VTTLFilter->topLevelItemCount(), 1);
    // The same single condition is written again with the other operator, so the changed label can
    // come from ListOp alone.
    tree.ListOp = foOR;
    editor.SetTLFilter(WriteFilterTree(tree));
    EXPECT_EQ(editor.LabFiltriTingimus->text(), QStringLiteral("täidetud on vähemalt ÜKS tingimus"));

    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    QByteArray version2 = stream;
    // The first byte of the stream is its format version. Writing to the copy detaches it, so the
    // good stream stays whole for the cut case.
    version2[0] = 2;
    // The cut stream lacks its last three bytes. Its message is left empty here, which means that
    // any text will do as long as there is one.
    const Case bad[] = {{"version", version2, QStringLiteral("Tundmatu streami formaat: 2")},
                        {"cut", stream.left(stream.size() - 3), QString()}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        try {
            editor.SetTLFilter(c.bytes);
            // A stream that is accepted is a non-fatal failure, so the next case still runs.
            ADD_FAILURE() << "no error";
        } catch (const EAppError& e) {
            if (!c.message.isEmpty())
                EXPECT_EQ(e.message(), c.message);
            else
                EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST_F(SysUsers, AStoredFilterThatCannotBeReadShowsItsErrorAndTheEditorStays)
{
    const TBOID id = userID(QStringLiteral("VAATLEJA"));
    // The bytes are written past the editor, straight into the row; the leading 02 is the unknown
    // version from the test above.
    exec(QStringLiteral("UPDATE SYS_WEX_Users SET TLFDef = x'02000000' WHERE UID = %1").arg(id));
    const Ref<ISystemUser> user = OPFService->Get<ISystemUser>(id);
    user->Refresh();
    wextest::MsgRecorder msgs;
    // The flag is set inside the step, so it stays false if the editor never opens.
    bool shown = false;
    edit(user, [&](TFSysUserWnd* e) { shown = e->isVisible(); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Tundmatu streami formaat: 2")});
    // The unreadable filter is taken out of the row and the object refreshed, so that it does not
    // follow this user further.
    exec(QStringLiteral("UPDATE SYS_WEX_Users SET TLFDef = NULL WHERE UID = %1").arg(id));
    user->Refresh();
}

TEST_F(SysUsers, DeletingAUsersSettingsRemovesOnlyThatUsersRows)
{
    const TBOID demo = userID(QStringLiteral("DEMO"));
    // Both users get a setting of the same name, so a deletion that went by name and forgot the
    // user would be noticed.
    setPref(QStringLiteral("DEMO"), QStringLiteral("VK_Prefix"), QStringLiteral(":"));
    setPref(QStringLiteral("VAATLEJA"), QStringLiteral("VK_Prefix"), QStringLiteral(":"));
    // The other users' rows are noted after both settings are written and before the deletion, to
    // be compared as a whole afterwards.
    const QStringList others = rows(QStringLiteral("SELECT UserID, Name FROM SYS_ParamUsr WHERE UserID <> %1 ORDER BY 1, 2").arg(demo));
    TFDlgSysUsersListWnd dlg;
    dlg.show();
    wextest::pumpEvents();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Süsteemi kasutajad"));
    EXPECT_EQ(wextest::headersOf(dlg.VTList()),
              (QStringList{QStringLiteral("Eesnimi"), QStringLiteral("Perenimi"), QStringLiteral("Kasutajanimi")}));
    wextest::saveWindowShot(&dlg, QStringLiteral("Kasutajad"));
    // The action works on the active row, so the user is selected before the menu and the action
    // are looked at.
    dlg.SetActiveBOID(demo);
    EXPECT_TRUE(dlg.PopMDBOps()->actions().contains(dlg.ActDelUsrSetup));
    ASSERT_TRUE(wextest::actionEnabled(&dlg, dlg.ActDelUsrSetup));
    wextest::MsgRecorder msgs;
    dlg.ActDelUsrSetup->trigger();
    // The deletion neither asks nor reports anything.
    EXPECT_TRUE(msgs.texts.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_ParamUsr WHERE UserID = %1").arg(demo)), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT UserID, Name FROM SYS_ParamUsr WHERE UserID <> %1 ORDER BY 1, 2").arg(demo)), others);
    EXPECT_EQ(pref(QStringLiteral("VAATLEJA"), QStringLiteral("VK_Prefix")), QStringLiteral(":"));
}

}  // namespace
