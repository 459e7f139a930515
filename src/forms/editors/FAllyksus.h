#pragma once
// The editor of an organisational unit: name, payroll code and the period it is in use. A code other
// units have already is saved only after the user has said yes for each of them.

#include "forms/base/FBaseData.h"

class QLineEdit;
class TDateEdit;

class TFAllyksusWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    explicit TFAllyksusWnd(QWidget* host, const QUuid& type = {});

    QUuid GetBOGUID() const override;
    // The units whose name and code start with what the fields hold.
    QString GetFindFilter() const override;

    QLineEdit* ENimi = nullptr;
    QLineEdit* EKood = nullptr;
    TDateEdit* DEAlates = nullptr;
    TDateEdit* DEKuni = nullptr;

protected:
    bool DoGUIValidation(IBOBase* bo) override;
};
