#pragma once
// The project-hours report's dialog: month and contracts, and on "Seaded" the time format, the contract
// columns of the block titles and the report's switches, kept per user.

#include "reports/dialogs/FBasePDFRepFilter.h"

class QListWidget;

class TFDlgPDFRepTLThPrjWnd : public TFBasePDFRepKuuFilterDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepTLThPrjWnd(QWidget* parent = nullptr);

    void InitReportParameters(TBasePDFReport& report) override;
    void AssignParametersToReport(TBasePDFReport& report) override;
    void DoLoadReportSetup(IBOUsersReportParams& settings) override;
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;

    QWidget* TabSSeaded;
    QComboBox* CBAjaFormaat;
    QListWidget* CLBTootaja;
    QCheckBox* ChBSumRow;
    QCheckBox* ChBNoNulls;
    QCheckBox* ChBPrintSubPrj;
    QCheckBox* ChBGrTotal;
    QCheckBox* ChBPyhadeTunnid;

public slots:
    // Every choice has a value: OK is always enabled.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    void hideJoinMargin();
    std::vector<QCheckBox*> checks() const;
    std::unique_ptr<TFieldBinder> m_seaded;
};
