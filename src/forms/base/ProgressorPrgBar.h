#pragma once
// The progress sink of the progress dialog: a progress bar and an optional info label that the dialog
// owns; the dialog's cancel button sets the cancelled flag.

#include "opf/Progressor.h"

#include <QPointer>

class QLabel;
class QProgressBar;

class TProgressorJvXPPrgBar : public TBaseProgressor {
public:
    explicit TProgressorJvXPPrgBar(QProgressBar* bar, QLabel* label = nullptr);

    void SetInfoMsg(const QString& text) override;
    void Setup(int max) override;
    void StepIt() override;
    void JumpIt(int n) override;

private:
    void moveTo(qint64 position);

    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_label;
};
