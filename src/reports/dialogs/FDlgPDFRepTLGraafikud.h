#pragma once
// The dialog of a contract's months: the contract and the month range, the order and time format, the day
// columns with their cell content, markers and backgrounds, and the month sums with the totals line; kept
// per user except the contract and the range.

#include "reports/cRepPDFKuudeGr.h"
#include "reports/dialogs/FBasePDFRepParams.h"

class TPickerEdit;

class TFDlgPDFRepTLGraafikudWnd : public TFBasePDFRepParamsDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepTLGraafikudWnd(QWidget* parent = nullptr);

    void InitReportParameters(TBasePDFReport& report) override;
    void AssignParametersToReport(TBasePDFReport& report) override;
    void DoLoadReportSetup(IBOUsersReportParams& settings) override;
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;
    // Shows the contract and sets the range to its validity (its end, or today when it has none).
    void SetTooleping(const Ref<IBOTooleping>& leping);

    Ref<IBOTooleping> Tooleping;

    TPickerEdit* CETooleping;
    QComboBox* CBAlgKuu;
    QSpinBox* SEAlgAasta;
    QComboBox* CBLopKuu;
    QSpinBox* SELopAasta;
    QComboBox* CBOrderBy;
    QComboBox* CBAjaFormaat;
    QWidget* TabSGraafik;
    QComboBox* CBDayColumns;
    QComboBox* CBCellContent;
    QSpinBox* SEDayFontSize;
    QGroupBox* GBPaevaTahised;
    QCheckBox* ChBPaevaTahised;
    QSpinBox* SEDMFSize;
    QGroupBox* GBTaust;
    QCheckBox* ChBInvalidDate;
    TColourPickerButton* BtnColourInvDay;
    QCheckBox* ChBNVBkColor;
    TColourPickerButton* BtnNVBackground;
    QCheckBox* ChBSysVahBkColor;
    QWidget* TabSSummad;
    QListWidget* ChLBKuuSummad;
    QSpinBox* SESumFontSize;
    QCheckBox* ChBGTSumRow;

public slots:
    // OK only with a contract.
    void ActBtnOKUpdate(QAction* action) override;
    // A start month after the end month is refused and the dialog stays open.
    void ActBtnOKExecute() override;

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    void CBDayColumnsChange();
    std::unique_ptr<TFieldBinder> m_filter;
    std::unique_ptr<TFieldBinder> m_graafik;
    std::unique_ptr<TFieldBinder> m_tahised;
    std::unique_ptr<TFieldBinder> m_taust;
    std::unique_ptr<TFieldBinder> m_summad;
};
