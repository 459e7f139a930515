#pragma once
// Report 38's dialog: the month, which structure and its order, the sums the report reads and the time
// format, kept per user (the order list starts at its default item each time).

#include "reports/dialogs/FBasePDFRepParams.h"

class TFDlgPDFRepStructKoondWnd : public TFBasePDFRepParamsDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepStructKoondWnd(QWidget* parent = nullptr);

    int AskParamValues(TReportParamEng& paramEng) override;
    void AssignParametersToReport(TBasePDFReport& report) override;
    void CollectParamValues(TReportParamEng& paramEng) override;
    void DoLoadReportSetup(IBOUsersReportParams& settings) override;
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;

    QComboBox* CBKuu;
    QSpinBox* SEAasta;
    QComboBox* CBStruct;
    QComboBox* CBOrderBy;
    QListWidget* ChLBSummad;
    QComboBox* CBAjaFormaat;

public slots:
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    std::unique_ptr<TFieldBinder> m_fields;
    QString m_struktuur = QStringLiteral("AJ");
};
