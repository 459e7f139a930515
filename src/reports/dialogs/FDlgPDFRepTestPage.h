#pragma once
// The calibration page's dialog: the user types how far from the paper's top and left edges the printed
// dashed lines came out; the non-printable margins follow (top = bottom, left = right), and OK makes them
// the workstation's margins.

#include "reports/dialogs/FBasePDFRepParams.h"

class TFDlgPDFRepTestPageWnd : public TFBasePDFRepParamsDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepTestPageWnd(QWidget* parent = nullptr);

    void InitReportParameters(TBasePDFReport& report) override;
    void AssignParametersToReport(TBasePDFReport& report) override;

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    void SECurMarginValueChanged(QSpinBox* which);
    void SENonPrintableMrgChange(QSpinBox* which);
};
