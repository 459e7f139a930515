#pragma once
// The information-row report's dialog: month and contracts, name and heading, contract data, month sums,
// the information rows and the caption column, the time format and the weekend colour, kept per user.

#include "reports/cRepPDFGrInforead.h"
#include "reports/dialogs/FBasePDFRepFilter.h"

class QLineEdit;
class QListWidget;

class TFDlgPDFRepGrInforeadWnd : public TFBasePDFRepKuuFilterDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepGrInforeadWnd(QWidget* parent = nullptr);

    void InitReportParameters(TBasePDFReport& report) override;
    void AssignParametersToReport(TBasePDFReport& report) override;
    void DoLoadReportSetup(IBOUsersReportParams& settings) override;
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;
    TInforead GetCheckedInforows() const;

    QWidget* TabSSeaded;
    QComboBox* CBNimetus;
    QCheckBox* ChBPealkiri;
    QLineEdit* EPealkiri;
    QListWidget* CLBTootaja;
    QListWidget* CLBSummaItms;
    QCheckBox* ChBEmptyWZero;
    QComboBox* CBAjaFormaat;
    QCheckBox* ChBInfoVeerg;
    QListWidget* ChLBInforead;
    QGroupBox* GBColorTaust;
    TColourPickerButton* BtnNVBackground;
    QCheckBox* ChBUseNVBkColor;

public slots:
    // OK is enabled while at least one information row is ticked: without one the rows have no height.
    void ActBtnOKUpdate(QAction* action) override;

private:
    std::unique_ptr<TFieldBinder> m_seaded;
    std::unique_ptr<TFieldBinder> m_colours;
};
