#pragma once
// Settings page "Tööriistariba": which buttons the main window's tool bar shows.

#include "shell/windows/FBaseSetings.h"

class QCheckBox;

class TFOptToolbarWnd : public TFBaseSetingsWnd {
    Q_OBJECT
public:
    explicit TFOptToolbarWnd(QWidget* host = nullptr);

    int HelpTopicID() const override { return 1210; }

    QCheckBox* ChBAllowCngCurMonth;
    QCheckBox* ChBPNMonthBtns;
    QCheckBox* ChBSelMonthBtn;
    QCheckBox* ChBRegTootajad;
    QCheckBox* ChBTBFilterLabels;

private:
    void allowChanged();
};
