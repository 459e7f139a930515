#pragma once
// Settings page "Graafik": the schedule grid's font, its right-click menu of shifts and the separators of
// its cell texts.

#include "shell/windows/FBaseSetings.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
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
    // Says which installed font stands for a stored one this machine lacks.
    QLabel* LabFontAsendus;
    QComboBox* CBcmOrgunn;
    QCheckBox* ChBAllInOne;
    QLineEdit* EPrefiks;
    QLineEdit* EEraldaja;
    QLineEdit* ESufiks;
    QLineEdit* EVahetused;
    QCheckBox* ChBVahLopPaev;
    QCheckBox* ChBINSTyyppaev;

private:
    void showFont(const QString& stored);
    void showSeparatorFont();
    void orgunnChanged();
};
