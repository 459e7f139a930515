#pragma once
// What to delete of a contract's month: the days entered in the schedule, the extra pays, or both. The
// caller sets the message, shows the dialog and reads the boxes after OK.

#include "forms/base/FBaseDlg.h"

class QCheckBox;
class QLabel;

class TFDlgConfirmDelTLKuuGrWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFDlgConfirmDelTLKuuGrWnd(QWidget* parent = nullptr);

    void SetMessage(const QString& text);

    QLabel* STxtMsg = nullptr;
    QCheckBox* ChBGraafik = nullptr;
    // Enabled only for a user who may assign extra pays.
    QCheckBox* ChBLisatasud = nullptr;
    QLabel* STxtHelp = nullptr;

public slots:
    // "Kustuta" while at least one box is ticked.
    void ActBtnOKUpdate(QAction* action) override;
};
