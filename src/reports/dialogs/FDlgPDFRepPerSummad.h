#pragma once
// Report 37's dialog: the range of days and the contract filter, the contract columns, the sums the report
// counts and the time format, kept per user.

#include "reports/dialogs/FBasePDFRepFilter.h"

class TFDlgPDFRepPerSummadWnd : public TFBasePDFRepKuupaevadFilterDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepPerSummadWnd(QWidget* parent = nullptr);

    void AssignParametersToReport(TBasePDFReport& report) override;
    void DoLoadReportSetup(IBOUsersReportParams& settings) override;
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;

    QListWidget* CLBTootaja;
    QListWidget* CLBSummaItms;
    QComboBox* CBAjaFormaat;

public slots:
    // OK needs both dates, the end not before the start.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;
    int FilterYear() override;
    int FilterMonth() override;

private:
    std::unique_ptr<TFieldBinder> m_seaded;
};
