#pragma once
// Report 32's dialog: the month, the unit and which of its contracts, the order, the contract columns, the
// sums the report computes and the time format, kept per user.

#include "reports/dialogs/FBasePDFRepParams.h"

class TPickerEdit;

class TFDlgPDFRepYksuseTooHWnd : public TFBasePDFRepParamsDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepYksuseTooHWnd(QWidget* parent = nullptr);

    int AskParamValues(TReportParamEng& paramEng) override;
    void AssignParametersToReport(TBasePDFReport& report) override;
    void CollectParamValues(TReportParamEng& paramEng) override;
    void DoLoadReportSetup(IBOUsersReportParams& settings) override;
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;
    void DoSelectAllyksus(const QString& text) override;
    void SetAllyksus(const Ref<IBOAllyksus>& unit) override;

    Ref<IBOAllyksus> Allyksus;
    QComboBox* CBKuu;
    QSpinBox* SEAasta;
    TPickerEdit* CEAllyksus;
    QComboBox* CBTryki;
    QComboBox* CBOrderBy;
    QListWidget* CLBTootaja;
    QListWidget* CLBSummaItms;
    QComboBox* CBAjaFormaat;

public slots:
    // OK needs a unit and a choice of its contracts.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    std::unique_ptr<TFieldBinder> m_fields;
};
