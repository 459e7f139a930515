#pragma once
// The dialog of the analytics sums (report 34): month and contracts, the contract columns, the sums, the
// line without analytics, each contract's total line, the closing summary, codes by name or code with
// their separator, and the time format, kept per user.

#include "reports/dialogs/FBasePDFRepFilter.h"

class QLineEdit;
class QListWidget;

class TFDlgPDFRepAnalSumsWnd : public TFBasePDFRepKuuFilterDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepAnalSumsWnd(QWidget* parent = nullptr);

    void InitReportParameters(TBasePDFReport& report) override;
    void AssignParametersToReport(TBasePDFReport& report) override;
    void DoLoadReportSetup(IBOUsersReportParams& settings) override;
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;

    QWidget* TabSSeaded;
    QListWidget* CLBTootaja;
    QListWidget* CLBSummaItms;
    QCheckBox* ChBAnalyytikata;
    QCheckBox* ChBTLepSumRow;
    QCheckBox* ChBTrykiGT;
    QComboBox* CBAnalInfo;
    QLineEdit* EAKEraldaja;
    QComboBox* CBAjaFormaat;

public slots:
    // Every choice of the dialog makes a report: OK is always enabled.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    std::unique_ptr<TFieldBinder> m_seaded;
};
