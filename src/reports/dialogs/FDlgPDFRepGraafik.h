#pragma once
// The dialog of the month-schedule reports (the timesheet and the A4 timesheet): month and contracts, the
// report's name and heading, signers, what the day cells show, the contract data and month sums printed,
// the time format, fonts, the weekend colour, the paper, and for the A4 form the weeks per row and two
// extra-pay columns. The user's choices are kept per report.

#include "reports/dialogs/FBasePDFRepFilter.h"
#include "schedule/BOLisatasu.h"

class QLineEdit;
class QListWidget;
class QToolButton;
class TPDFBaseGraafikReport;

class TFDlgPDFRepGraafikWnd : public TFBasePDFRepKuuFilterDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgPDFRepGraafikWnd(QWidget* parent = nullptr);

    void InitReportParameters(TBasePDFReport& report) override;
    void AssignParametersToReport(TBasePDFReport& report) override;
    void DoLoadReportSetup(IBOUsersReportParams& settings) override;
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;

    // Keeps the kind in Tasu1 (tag 1) or Tasu2 (tag 2) and shows it.
    void SetLisatasu(int tag, const Ref<IBOLisatasu>& kind);
    // The kind of the stored UID; none for 0 or a UID that no longer exists.
    static Ref<IBOLisatasu> LoadLisatasuBO(int uid);
    // Puts the employee of a picked contract into the signer's edit.
    void CEAllkirjastajaButtonClick(QLineEdit* edit);

    Ref<IBOLisatasu> Tasu1;
    Ref<IBOLisatasu> Tasu2;

    QWidget* TabSSeaded;
    QWidget* TabSLisatasud;
    QComboBox* CBNimetus;
    QCheckBox* ChBPealkiri;
    QLineEdit* EPealkiri;
    QCheckBox* ChBKoostas;
    QCheckBox* ChBKKolastas;
    QCheckBox* ChBKinnitas;
    QLineEdit* CEKoostas;
    QLineEdit* CEKKolastas;
    QLineEdit* CEKinnitas;
    QComboBox* CBCellText;
    QListWidget* CLBTootaja;
    QListWidget* CLBSummaItms;
    QCheckBox* ChBTopeltrida;
    QComboBox* CBAjaFormaat;
    QCheckBox* ChBSumRow;
    QSpinBox* SEWeekPerRow;
    QCheckBox* ChBEmptyWZero;
    QCheckBox* ChBMarkusedCol;
    QLineEdit* EExtraColCapt;
    TPickerEdit* CETasu1;
    TPickerEdit* CETasu2;
    QGroupBox* GBTLFont;
    QComboBox* CBTLFont;
    QSpinBox* SEFSTLep;
    QGroupBox* GBSumFont;
    QComboBox* CBSumFont;
    QSpinBox* SEFSSum;
    QGroupBox* GBColorTaust;
    TColourPickerButton* BtnNVBackground;
    QCheckBox* ChBUseBKColorForSysVah;
    QCheckBox* ChBUseNVBkColor;

public slots:
    // OK is always enabled: every choice has a value.
    void ActBtnOKUpdate(QAction* action) override;

public:
    // Whether the dialog serves the A4 timesheet (weeks per row, extra pays, fonts).
    bool ForA4() const { return m_a4; }

protected:
    void DoSetFormLanguage(TUILanguage language) override;

private:
    void ChBKKKItemChange();
    QLineEdit* signerRow(TFieldBinder& fields, QCheckBox* check, const char* name);

    std::unique_ptr<TFieldBinder> m_seaded;
    std::unique_ptr<TFieldBinder> m_lisatasud;
    std::unique_ptr<TFieldBinder> m_fonts;
    std::unique_ptr<TFieldBinder> m_colours;
    QWidget* m_weekRow = nullptr;
    bool m_a4 = false;
};
