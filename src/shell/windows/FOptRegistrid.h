#pragma once
// Settings page "Registrid": whether employees are identified by personal code or by payroll number.

#include "shell/windows/FBaseSetings.h"

class QRadioButton;

class TFOptRegistridWnd : public TFBaseSetingsWnd {
    Q_OBJECT
public:
    explicit TFOptRegistridWnd(QWidget* host = nullptr);

    bool CfgInfoIsValid() override { return true; }
    void GetCfgInfo(IBOSysUser& setup, IBOSysOptions& options) override;
    void SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options) override;

    QRadioButton* RBIsikukood;
    QRadioButton* RBTabNr;
};
