#pragma once
// The base of every PDF report's parameter dialog: paper, orientation, print margins, the printer's
// non-printable margins (the workstation's, kept in the program's ini file), the join margin, the fit-page
// flag, the main font and the number colours; the protocol with the report engine; the user's choices
// kept per report; the list helpers the report dialogs share; text placeholders.

#include "domain/BOAllyksus.h"
#include "domain/TypGrView.h"
#include "forms/base/FBaseDlg.h"
#include "forms/base/FieldBinder.h"
#include "reports/RepEngine.h"
#include "reports/pdf/PDFTypes.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QSpinBox;
class QTabWidget;
class TColourPickerButton;

class TFBasePDFRepParamsDlgWnd : public TFBaseBtn2DlgWnd, public IPDFRepParamsDialog {
    Q_OBJECT
public:
    explicit TFBasePDFRepParamsDlgWnd(QWidget* parent = nullptr);

    // --- the engine's protocol
    void InitReportParameters(TBasePDFReport& report) override;
    int AskParamValues(TReportParamEng& paramEng) override;
    void AssignParametersToReport(TBasePDFReport& report) override;

    void SetDefaultMargins();
    void AssignMarginValuesToReport(TBasePDFReport& report);
    virtual void DoLoadReportSetup(IBOUsersReportParams& settings);
    virtual void DoSaveReportSetup(IBOUsersReportParams& settings);
    // Copies the dialog's values into named report parameters; nothing here.
    virtual void CollectParamValues(TReportParamEng& paramEng);
    virtual void DoSelectAllyksus(const QString& text);
    // Raises "<Class>.SetAllyksus() is not implemented!"; the filter dialogs keep the unit.
    virtual void SetAllyksus(const Ref<IBOAllyksus>& unit);
    Ref<IBOBase> DoSelectTooleping(const QString& text);
    // "#" + name + "#" here.
    virtual QString GetVariablesValue(const QString& name);
    // Every "{name}" of the text replaced by GetVariablesValue(name), names compared ignoring case.
    virtual QString ReplaceVariablePlaceholders(const QString& text);

    // --- the list helpers of the report dialogs
    static void SetupDayCellContentCombo(QComboBox* list);
    // The list's items renamed in English, by the kind each one stands for.
    static void EnglishDayCellContentCombo(QComboBox* list);
    static void SetupTimeFormatCombo(QComboBox* list);
    static void SetupFontNamesCombo(QComboBox* list);
    static TPDFFontFamily GetFontFamily(const QComboBox* list);
    static void SetupMonthCombo(QComboBox* list);
    static void InitTLKuuSumCheckList(QListWidget* list, const TLepinguSummaItms& excluded, const TLepinguSummaItms& ticked);
    // Every month sum but the offered ones: what a report that computes only those leaves out of its list.
    static TLepinguSummaItms AllSumsBut(const TLepinguSummaItms& offered);
    // A list parameter's items in the combo with the saved index selected, or else the parameter's default
    // limited to the list; nothing without the parameter.
    static void FillListParamCombo(QComboBox* combo, const TReportParameter* param, int saved = -1);
    // After OK: the parameter's value becomes the chosen item's value.
    static void TakeListParamChoice(const QComboBox* combo, TReportParameter* param);
    static std::vector<TLepinguSummaItem> GetCheckedSumCols(const QListWidget* list);
    // The same as a report's sum columns.
    static TSumColumnsArray GetCheckedSumColumns(const QListWidget* list);
    static void SaveTLSumsColumnsSetup(IBOUsersReportParams& settings, const QListWidget* list);
    static void LoadTLSumsColumnsSetup(IBOUsersReportParams& settings, QListWidget* list);
    static void InitTLepAndmedCheckList(QListWidget* list, const TColumnsTootaja& excluded, const TColumnsTootaja& ticked);
    static TColumnsTootaja GetCheckedTLDataCols(const QListWidget* list);
    static void SaveTLInfoColumnsSetup(IBOUsersReportParams& settings, const QListWidget* list);
    static void LoadTLInfoColumnsSetup(IBOUsersReportParams& settings, QListWidget* list, const TColumnsTootaja& defaults);
    // A check list under its label ("Lab" + name) in the fields' form on the page.
    static QListWidget* AddCheckList(TFieldBinder& fields, QWidget* page, const QString& name, const QString& label,
                                     int minimumHeight = 90);
    // "CBAjaFormaat" of the saved settings, the user's preferred format as the default.
    static void LoadTimeFormatSetup(IBOUsersReportParams& settings, QComboBox* list);
    // "kuupaev" takes the month's first day, or its last when the parameter's filter is "0".
    static void CollectMonthParam(TReportParamEng& paramEng, int aasta, int kuu);

    QTabWidget* PCMain;
    QWidget* TabSFilter;
    QWidget* TabSFontSetup;
    QWidget* TabSColorSetup;
    QWidget* TabSPaperSetup;
    QGroupBox* GBMainFont;
    QComboBox* CBFontMain;
    QSpinBox* SEFSMain;
    QGroupBox* GBColorNum;
    TColourPickerButton* BtnNumPos;
    TColourPickerButton* BtnNumNeg;
    QGroupBox* GBPaper;
    QComboBox* CBPaper;
    QComboBox* CBPaperO;
    QCheckBox* ChBFitPageSize;
    QSpinBox* SEMrgMnt;
    QGroupBox* GBMargins;
    QSpinBox* SEMrgTop;
    QSpinBox* SEMrgLft;
    QSpinBox* SEMrgBtm;
    QSpinBox* SEMrgRgt;
    QGroupBox* GBNPMargins;
    QSpinBox* SENPMrgTop;
    QSpinBox* SENPMrgLft;
    QSpinBox* SENPMrgBtm;
    QSpinBox* SENPMrgRgt;

    // Shows or hides a tab of PCMain.
    void SetTabVisible(QWidget* tab, bool visible);

protected:
    void DoLoadFormSetup(TIniFile& ini, const QString& section) override;
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override;
    void DoSetFormLanguage(TUILanguage language) override;
    // The labels named ("Lab" + the field's name) take the texts; a name without its label is passed over.
    void SetLabelTexts(std::initializer_list<std::pair<const char*, QString>> labels);
    // The report run's parameter engine while AskParamValues runs (and after it).
    TReportParamEng* ParamEngine() const { return m_paramEng; }
    // The colour pickers' click and default entry (report dialogs that show the colour tab).
    void BindColourPickers();

private:
    std::unique_ptr<TFieldBinder> m_fontFields;
    std::unique_ptr<TFieldBinder> m_colourFields;
    std::unique_ptr<TFieldBinder> m_paperFields;
    TReportParamEng* m_paramEng = nullptr;
};

// The dialog's section of the workstation's non-printable margins in the program's ini file.
inline const char* const PDFRepBaseSetup = "PDFRepBaseSetup";
