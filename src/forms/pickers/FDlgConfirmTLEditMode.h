#pragma once
// How a contract is to be changed: a new version from some date on, a correction of the version's data or
// the contract's end date. The caller shows the dialog and reads the choice after OK.

#include "forms/base/FBaseChoiceDlg.h"

class TFDlgConfirmTLEditModeWnd : public TFBaseChoiceDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgConfirmTLEditModeWnd(QWidget* parent = nullptr);

    // None is chosen at first; the caller disables a choice that cannot be run.
    QRadioButton* RBLepinguLisa = nullptr;
    QRadioButton* RBParandaViga = nullptr;
    QRadioButton* RBLopetaTL = nullptr;

protected:
    void DoSetFormLanguage(TUILanguage language) override;
};
