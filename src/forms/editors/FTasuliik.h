#pragma once
// The editor of a pay type: its name, its payroll code and whether its hours stay out of the overtime of
// the settlement period.

#include "forms/editors/FRegister.h"

class QCheckBox;

class TFTasuliikWnd : public TFRegisterExtWnd {
    Q_OBJECT
public:
    explicit TFTasuliikWnd(QWidget* host, const QUuid& type = {});

    QUuid GetBOGUID() const override;

    QCheckBox* ChBYletunnid = nullptr;
};
