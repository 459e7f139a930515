/*
 * Configures the shared list dialog for system users: the base gets the user interface to list,
 * the editor window for a row, the column texts and the key column, and the class adds one menu
 * action that deletes the focused user's stored settings. The interface language takes effect
 * twice, since the columns are passed to the base before the window exists, while title and action
 * text are replaced later.
 */
#include "shell/windows/FDlgSysUsersList.h"

#include "domain/BOSysUserIntf.h"
#include "schedule/BOSystemUser.h"
#include "forms/base/FormEnv.h"
#include "forms/widgets/ActionList.h"
#include "shell/windows/FSysUser.h"

#include <QAction>

namespace {

// The list's columns in the interface language (the captions as the shared user columns have them).
QString columns()
{
    return FormUILanguage() == uilEnglish
               ? QStringLiteral("\"First_name,Eesnimi,140\",\"Last_name,Perenimi,140\",\"User,UserName,100,1\"")
               : QStringLiteral("\"Eesnimi,Eesnimi,140\",\"Perenimi,Perenimi,140\",\"Kasutajanimi,UserName,100,1\"");
}

}  // namespace

TFDlgSysUsersListWnd::TFDlgSysUsersListWnd(QWidget* parent)
    : TFBOListDlgWnd(ISystemUser::iid(), dataWndClass<TFSysUserWnd>(), columns(), QStringLiteral("UID"), parent)
{
    setObjectName(QStringLiteral("FDlgSysUsersListWnd"));
    setWindowTitle(QStringLiteral("Süsteemi kasutajad"));
    ActDelUsrSetup = new QAction(QStringLiteral("Kustuta kasutaja seaded"), this);
    ActDelUsrSetup->setObjectName(QStringLiteral("ActDelUsrSetup"));
    ListActions()->AddSeparator(TActionList::InMenu);
    ListActions()->AddExisting(ActDelUsrSetup, TActionList::InMenu);
    AddOwnActions({ActDelUsrSetup});
}

void TFDlgSysUsersListWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBOListDlgWnd::DoSetFormLanguage(language);
    // The constructor has already set the Estonian texts, so only English has anything to replace.
    if (language != uilEnglish)
        return;
    setWindowTitle(QStringLiteral("System users"));
    ActDelUsrSetup->setText(QStringLiteral("Delete the user's settings"));
}

void TFDlgSysUsersListWnd::ActDelUsrSetupExecute()
{
    const Ref<ISystemUser> user = supports<ISystemUser>(GetCurrentBO());
    KustutaKasutajaSeaded(user.get());
}

// Grey without a focused row, when there is no user whose settings could go.
void TFDlgSysUsersListWnd::ActDelUsrSetupUpdate(QAction* action) { action->setEnabled(static_cast<bool>(GetCurrentBO())); }

void ShowSysUsersListDlg(QWidget* parent)
{
    TFDlgSysUsersListWnd dlg(parent);
    dlg.exec();
}
