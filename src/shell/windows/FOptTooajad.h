#pragma once
// Settings page "Ajaarvestus": the defaults new contracts get (system settings, DOROROZO only).

#include "shell/windows/FBaseSetings.h"

class QComboBox;
class QSpinBox;
class TPickerEdit;

class TFTooajadOptWnd : public TFBaseSetingsWnd {
    Q_OBJECT
public:
    explicit TFTooajadOptWnd(QWidget* host = nullptr);

    int HelpTopicID() const override { return 1207; }
    bool CfgInfoIsValid() override;

    TPickerEdit* CETooHLiik;
    QSpinBox* SEYleHPer;
    QComboBox* CBYHPAlgKuu;
    QComboBox* CBNHLiik;
};
