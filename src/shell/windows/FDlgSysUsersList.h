#pragma once
// The list of system users "Süsteemi kasutajad", edited with the user editor; its pop-up menu also removes
// a user's stored preferences.

#include "forms/base/FBOListDlg.h"

class TFDlgSysUsersListWnd : public TFBOListDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgSysUsersListWnd(QWidget* parent = nullptr);

    QAction* ActDelUsrSetup;

public slots:
    // "Kustuta kasutaja seaded": the focused user's preferences go, without a question.
    void ActDelUsrSetupExecute();
    void ActDelUsrSetupUpdate(QAction* action);

protected:
    void DoSetFormLanguage(TUILanguage language) override;
};

// Opens the users list modally (the main menu's "Kasutajad...").
void ShowSysUsersListDlg(QWidget* parent = nullptr);
