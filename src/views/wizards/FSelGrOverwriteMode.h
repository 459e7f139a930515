#pragma once
// What the continuation does with the schedules already in the month: five choices.

#include "forms/base/FBaseChild.h"
#include "schedule/BOGraafikuJatkamine.h"

class QRadioButton;

class TFSelGrOverwriteModeWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFSelGrOverwriteModeWnd(QWidget* host = nullptr);

    // EBOError "Overwrite mode on valimata!" with none checked.
    TGrOverwriteMode GetOverwriteMode() const;
    // The caption of the checked choice (empty with none).
    QString GetOverwriteModeText() const;
    QRadioButton* Button(TGrOverwriteMode mode) const;

private:
    QList<QRadioButton*> m_buttons;
};
