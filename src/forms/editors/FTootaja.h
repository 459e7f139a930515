#pragma once
// The employee's own data: names, personal identification code and the code in external databases. The
// personal code is shown, changed and required only for users who may see personal codes; for the others
// the stored one stays. A code that fails its check, and a code another employee has, are asked about.

#include "forms/base/FBaseData.h"

class QLineEdit;

class TFTootajaWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    explicit TFTootajaWnd(QWidget* host = nullptr, const QUuid& type = {});

    QUuid GetBOGUID() const override;

    QLineEdit* EEesnimi = nullptr;
    QLineEdit* EPerenimi = nullptr;
    QLineEdit* EIsikukood = nullptr;
    QLineEdit* EKood = nullptr;

protected:
    // The employee card hands its hooks on to the window it embeds.
    friend class TFTootajaLepsWnd;

    // The personal code's check and the same-code questions: a Yes to correcting the code, or a No to a
    // second employee with the code, stops the save.
    bool DoGUIValidation(IBOBase* bo) override;
    void DoSetControlsReadOnly(bool readOnly) override;
    void DoSetFormLanguage(TUILanguage language) override;
};
