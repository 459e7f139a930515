#pragma once
// The PDF dialog bases with a contract filter: unit, department, project, position and team, or a saved
// filter (which then alone decides), with the sort order a report's "Jarjestus" parameter lists; and the
// variants that add a month, a date or a date range.

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOTeam.h"
#include "reports/dialogs/FBasePDFRepParams.h"
#include "schedule/BOVaadeFilter.h"

class QToolButton;
class TDateEdit;
class TPickerEdit;

class TFBasePDFRepFilterDlgWnd : public TFBasePDFRepParamsDlgWnd {
    Q_OBJECT
public:
    explicit TFBasePDFRepFilterDlgWnd(QWidget* parent = nullptr);

    int AskParamValues(TReportParamEng& paramEng) override;
    Ref<IBOFilter> GetChosenFilter() override { return Filter; }
    void DoSaveReportSetup(IBOUsersReportParams& settings) override;
    void SetAllyksus(const Ref<IBOAllyksus>& unit) override;
    void SetOsakond(const Ref<IBOOsakond>& value);
    void SetProjekt(const Ref<IBOProjekt>& value);
    void SetAmet(const Ref<IBOAmet>& value);
    void SetBrigaad(const Ref<IBOTeam>& value);
    // Keeps the saved filter; a filter clears the structure choices.
    void SetFilter(const Ref<IBOFilter>& value);
    void DoSelectFilter(const QString& text);
    // The parameters "allyksus", "osakond", "team", "amet" and "projekt" take the choices (none: no value).
    void CollectFilterParamValues(TReportParamEng& paramEng);
    // The filter's name, or the chosen objects joined by ";  ".
    QString GetDefaultPealkiri();
    // The same with each object's label and ": " in front.
    QString GetFilterDescription();
    QString GetVariablesValue(const QString& name) override;

    Ref<IBOAmet> Amet;
    Ref<IBOTeam> Brigaad;
    Ref<IBOFilter> Filter;
    Ref<IBOAllyksus> Allyksus;
    Ref<IBOOsakond> Osakond;
    Ref<IBOProjekt> Projekt;

    QWidget* PnlDateFilter;
    QWidget* PnlStructFilter;
    QWidget* PnlOrderBy;
    TPickerEdit* CEAllyksus;
    TPickerEdit* CEOsakond;
    TPickerEdit* CEProjekt;
    TPickerEdit* CEAmet;
    TPickerEdit* CEBrigaad;
    TPickerEdit* CEFilter;
    QToolButton* CEFilterParams;  // button 0
    QToolButton* CEFilterNew;     // button 1
    QComboBox* CBOrderBy;

protected:
    void DoSetFormLanguage(TUILanguage language) override;
    // The year and month a new or picked filter works on (the main window's).
    virtual int FilterYear();
    virtual int FilterMonth();
    void showChoices();

private:
    std::unique_ptr<TFieldBinder> m_structFields;
    std::unique_ptr<TFieldBinder> m_orderFields;
};

class TFBasePDFRepKuuFilterDlgWnd : public TFBasePDFRepFilterDlgWnd {
    Q_OBJECT
public:
    explicit TFBasePDFRepKuuFilterDlgWnd(QWidget* parent = nullptr);

    int GetAasta() const;
    int GetKuu() const;
    void DoSelectAllyksus(const QString& text) override;
    // "kuupaev" takes the month's first day, or its last when the parameter's filter is "0".
    void CollectKuuParamValues(TReportParamEng& paramEng);
    // The filter's values and the month's.
    void CollectParamValues(TReportParamEng& paramEng) override;
    QString GetVariablesValue(const QString& name) override;

    QComboBox* CBKuu;
    QSpinBox* SEAasta;

protected:
    int FilterYear() override { return GetAasta(); }
    int FilterMonth() override { return GetKuu(); }

private:
    std::unique_ptr<TFieldBinder> m_dateFields;
};

class TFBasePDFRepKuupaevFilterDlgWnd : public TFBasePDFRepFilterDlgWnd {
    Q_OBJECT
public:
    explicit TFBasePDFRepKuupaevFilterDlgWnd(QWidget* parent = nullptr);
    void CollectParamValues(TReportParamEng& paramEng) override;

    TDateEdit* DEKuupaev;

protected:
    std::unique_ptr<TFieldBinder> m_dateFields;
};

class TFBasePDFRepKuupaevadFilterDlgWnd : public TFBasePDFRepKuupaevFilterDlgWnd {
    Q_OBJECT
public:
    explicit TFBasePDFRepKuupaevadFilterDlgWnd(QWidget* parent = nullptr);
    void CollectParamValues(TReportParamEng& paramEng) override;

    TDateEdit* DEKuni;
};
