#pragma once
// Settings page "Graafik": the schedule grid's font, its right-click menu of shifts and the separators of
// its cell texts.

#include "shell/windows/FBaseSetings.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;

class TFOptGraafikWnd : public TFBaseSetingsWnd {
    Q_OBJECT
public:
    explicit TFOptGraafikWnd(QWidget* host = nullptr);

    int HelpTopicID() const override { return 1209; }
    void SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options) override;

    QFontComboBox* CBFontName;
    QSpinBox* EFontSize;
    QComboBox* CBcmOrgunn;
    QCheckBox* ChBAllInOne;
    QLineEdit* EPrefiks;
    QLineEdit* EEraldaja;
    QLineEdit* ESufiks;
    QLineEdit* EVahetused;
    QCheckBox* ChBVahLopPaev;
    QCheckBox* ChBINSTyyppaev;

private:
    void showSeparatorFont();
    void orgunnChanged();
};
