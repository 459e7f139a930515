#pragma once
// The day chart's dialog: the date and contract filter of the base, the contract columns and day sums, the
// bar colour and the time format, kept per user.

#include "reports/cRepPDFPaevaGr.h"
#include "reports/dialogs/FBasePDFRepFilter.h"

class QListWidget;

class TFDlgPDFRepPaevaGraafikWnd : public TFBasePDFRepKuupaevFilterDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepPaevaGraafikWnd(QWidget* parent = nullptr);

    void InitReportParameters(TBasePDFReport& report) override;
    // The date starts at the package's default of "kuupaev" (a date code or what its SELECT gave), else today.
    int AskParamValues(TReportParamEng& paramEng) override;
    void AssignParametersToReport(TBasePDFReport& report) override;
    void DoLoadReportSetup(IBOUsersReportParams& settings) override;
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;

    QWidget* TabSSeaded;
    QListWidget* ChLBTLAndmed;
    QListWidget* ChLBKuuSummad;
    QCheckBox* ChBUseBkColor;
    TColourPickerButton* BtnTooHBK;
    QComboBox* CBAjaFormaat;

public slots:
    // OK only while the date edit holds a date.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    std::unique_ptr<TFieldBinder> m_seaded;
};
