#pragma once
// The dialog of the contracts' hours per unit (report 33): month and contracts, the contract columns of a
// block, the sums and the time format, kept per user.

#include "reports/dialogs/FBasePDFRepFilter.h"

class QListWidget;

class TFDlgPDFRepTLThAYsWnd : public TFBasePDFRepKuuFilterDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepTLThAYsWnd(QWidget* parent = nullptr);

    void AssignParametersToReport(TBasePDFReport& report) override;
    void DoLoadReportSetup(IBOUsersReportParams& settings) override;
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;

    QWidget* TabSSeaded;
    QListWidget* CLBTootaja;
    QListWidget* CLBSummaItms;
    QComboBox* CBAjaFormaat;

public slots:
    // OK needs a contract column: a block without its contract text says nothing.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    std::unique_ptr<TFieldBinder> m_seaded;
};
