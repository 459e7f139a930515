#pragma once
// The projects' month hours dialog: the month, the order of the projects, whether only the main projects
// print, and the time format. Only the base's paper and font choices are kept per user: the order and the
// main-projects switch start anew each time.

#include "reports/dialogs/FBasePDFRepParams.h"

class TFDlgPDFRepPrjSumWnd : public TFBasePDFRepParamsDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepPrjSumWnd(QWidget* parent = nullptr);

    int AskParamValues(TReportParamEng& paramEng) override;
    void AssignParametersToReport(TBasePDFReport& report) override;
    // "kuupaev" takes the month's first day, or its last when the parameter's filter is "0".
    void CollectParamValues(TReportParamEng& paramEng) override;

    int GetAasta() const;
    int GetKuu() const;

    QComboBox* CBKuu;
    QSpinBox* SEAasta;
    QComboBox* CBOrderBy;
    QCheckBox* ChBAinultRootPrj;
    QComboBox* CBAjaFormaat;

public slots:
    // Every choice has a value: OK is always enabled.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    std::unique_ptr<TFieldBinder> m_fields;
};
