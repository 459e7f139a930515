#pragma once
// The editors of the simple registers: a name (TFRegisterWnd) and a name with the payroll product's code
// (TFRegisterExtWnd). The host names the type they edit. A name used already is answered with
// "Nimetus "<name>" on juba olemas!" and the name field takes the focus.

#include "forms/base/FBaseData.h"

class QLineEdit;

class TFRegisterWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    static constexpr int NimiLength = 70;

    TFRegisterWnd(QWidget* host, const QUuid& type);

    QLineEdit* ENimi = nullptr;

protected:
    void BOValidateError(const EBOValidateError& e) override;
};

class TFRegisterExtWnd : public TFRegisterWnd {
    Q_OBJECT
public:
    TFRegisterExtWnd(QWidget* host, const QUuid& type);

    QLineEdit* EKood = nullptr;
};
