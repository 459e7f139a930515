#pragma once
// The editor of an activity type: its name, default pay type and the two flags that decide how its time
// counts. A flag that the database refuses to change for a type in schedules is explained in plain words.

#include "forms/base/FBaseData.h"

class QCheckBox;
class QLineEdit;
class TPickerEdit;

class TFTooLiikWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    // The help page of the refusal for a type in schedules.
    static constexpr int GraafikusKasutuselHelp = 501;

    explicit TFTooLiikWnd(QWidget* host = nullptr, const QUuid& type = {});

    QUuid GetBOGUID() const override;
    bool SaveBO() override;

    QLineEdit* ENimi = nullptr;
    TPickerEdit* CETasuliik = nullptr;
    QCheckBox* ChBVahNormH = nullptr;
    QCheckBox* ChBVahTooH = nullptr;
};
