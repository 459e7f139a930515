#pragma once
// Settings page "Paranoia" (DOROROZO only): logging, the automatic lock of old months and the idle logout.

#include "shell/windows/FBaseSetings.h"

class QCheckBox;
class QLabel;
class QSpinBox;

class TFOptParanoiaWnd : public TFBaseSetingsWnd {
    Q_OBJECT
public:
    explicit TFOptParanoiaWnd(QWidget* host = nullptr);

    void SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options) override;

    QCheckBox* ChBLogiLoginOut;
    QCheckBox* ChBLogiGraafik;
    QCheckBox* ChBAutoLock;
    QSpinBox* SEAutoLock;
    QLabel* LabAutoLock;
    QCheckBox* ChBAutoLogout;
    QSpinBox* SEAutoLogout;
    QLabel* LabAutoLogout1;
    QLabel* LabAutoLogout2;

private:
    void showEnabled();

    // What the page showed: a value the user did not change is not taken over.
    bool m_lockShown = false;
    int m_lockValueShown = 0;
    bool m_logoutShown = false;
    int m_logoutValueShown = 0;
};
