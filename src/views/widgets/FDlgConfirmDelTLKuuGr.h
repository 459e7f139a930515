#pragma once
// What to delete of a contract's month: the days entered in the schedule, the extra pays, or both. The
// caller names the employee and the month, shows the dialog and reads the boxes after OK.

#include "forms/base/FBaseDlg.h"

class QCheckBox;
class QLabel;

class TFDlgConfirmDelTLKuuGrWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFDlgConfirmDelTLKuuGrWnd(QWidget* parent = nullptr);

    // The question names the employee and the month ("<month name> <year>").
    void SetContractMonth(const QString& employee, int year, int month);

    QLabel* STxtMsg = nullptr;
    QCheckBox* ChBGraafik = nullptr;
    // Enabled only for a user who may assign extra pays.
    QCheckBox* ChBLisatasud = nullptr;
    QLabel* STxtHelp = nullptr;

public slots:
    // "Kustuta" while at least one box is ticked.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;
};
