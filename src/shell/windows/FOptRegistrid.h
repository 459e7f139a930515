#pragma once
// Settings page "Registrid": whether employees are identified by personal code or by payroll number.

#include "shell/windows/FBaseSetings.h"

class QRadioButton;

class TFOptRegistridWnd : public TFBaseSetingsWnd {
    Q_OBJECT
public:
    explicit TFOptRegistridWnd(QWidget* host = nullptr);


    QRadioButton* RBIsikukood;
    QRadioButton* RBTabNr;
};
