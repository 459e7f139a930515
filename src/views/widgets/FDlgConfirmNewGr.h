#pragma once
// A month schedule pasted over a month that already has items: replace the old schedule, or add only what
// does not overlap it. The caller reads the choice after OK.

#include "forms/base/FBaseChoiceDlg.h"

class TFDlgConfirmNewGrWnd : public TFBaseChoiceDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgConfirmNewGrWnd(QWidget* parent = nullptr);

    // Neither is chosen at first.
    QRadioButton* RBDelGraafik = nullptr;
    QRadioButton* RBKeepOld = nullptr;

protected:
    void DoSetFormLanguage(TUILanguage language) override;
};
