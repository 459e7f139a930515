#include "shell/windows/FDlgSysUsersList.h"

#include "domain/BOSysUserIntf.h"
#include "schedule/BOSystemUser.h"
#include "forms/widgets/ActionList.h"
#include "shell/windows/FSysUser.h"

#include <QAction>

TFDlgSysUsersListWnd::TFDlgSysUsersListWnd(QWidget* parent)
    : TFBOListDlgWnd(ISystemUser::iid(), dataWndClass<TFSysUserWnd>(),
                     QStringLiteral("\"Eesnimi,Eesnimi,140\",\"Perenimi,Perenimi,140\",\"Kasutajanimi,UserName,100,1\""),
                     QStringLiteral("UID"), parent)
{
    setObjectName(QStringLiteral("FDlgSysUsersListWnd"));
    setWindowTitle(QStringLiteral("Süsteemi kasutajad"));
    ActDelUsrSetup = new QAction(QStringLiteral("Kustuta kasutaja seaded"), this);
    ActDelUsrSetup->setObjectName(QStringLiteral("ActDelUsrSetup"));
    ListActions()->AddSeparator(TActionList::InMenu);
    ListActions()->AddExisting(ActDelUsrSetup, TActionList::InMenu);
    AddOwnActions({ActDelUsrSetup});
}

void TFDlgSysUsersListWnd::ActDelUsrSetupExecute()
{
    const Ref<ISystemUser> user = supports<ISystemUser>(GetCurrentBO());
    KustutaKasutajaSeaded(user.get());
}

void TFDlgSysUsersListWnd::ActDelUsrSetupUpdate(QAction* action) { action->setEnabled(static_cast<bool>(GetCurrentBO())); }

void ShowSysUsersListDlg(QWidget* parent)
{
    TFDlgSysUsersListWnd dlg(parent);
    dlg.exec();
}
