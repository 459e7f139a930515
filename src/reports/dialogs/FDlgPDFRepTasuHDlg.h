#pragma once
// The dialog of the pay-type hours (report 28): month and contracts, the contract columns, the time format,
// the month sums, the hours without a pay type, the pay-type label and hour parts, the total row, kept per
// user.

#include "reports/cRepPDFTasuH.h"
#include "reports/dialogs/FBasePDFRepFilter.h"

class QListWidget;

class TFDlgPDFRepTasuHDlgWnd : public TFBasePDFRepKuuFilterDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepTasuHDlgWnd(QWidget* parent = nullptr);

    void AssignParametersToReport(TBasePDFReport& report) override;
    void DoLoadReportSetup(IBOUsersReportParams& settings) override;
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;
    // The ticked items of ChLBTasuHOsad.
    TTasuTundideItems GetCheckedTasuPOOSCols() const;

    QWidget* TabSSeaded;
    QListWidget* ChBTLColumns;
    QComboBox* CBAjaFormaat;
    QListWidget* ChLBTLSummad;
    QCheckBox* ChBTrykiKaTasuliigitaH;
    QGroupBox* GBTasuliik;
    QComboBox* CBTasuColHdr;
    QListWidget* ChLBTasuHOsad;
    QCheckBox* ChBSumRow;
    QCheckBox* ChBKoikLiigidYhesVeerus;

public slots:
    // Every choice of the dialog makes a report: OK is always enabled.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    std::unique_ptr<TFieldBinder> m_seaded;
};
