#pragma once
// The editors of extra pays: the amount every extra pay shares (unit, project, extra-pay kind, work time,
// amount; a typical day's extra pays are edited with it alone) and a contract's extra pay on a date, whose
// amount field opens the percentage calculator. Before the fields are taken, a zero amount, a date far
// from today and a contract not valid on the date are asked about or refused.

#include "forms/base/FBaseData.h"

class IBOAllyksus;
class IBOLisatasu;
class IBOProjekt;
class IBOTooleping;
class QAction;
class QLabel;
class TDateEdit;
class TMaskEdit;
class TPickerEdit;

class TFBaseLisatasuWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    explicit TFBaseLisatasuWnd(QWidget* host = nullptr, const QUuid& type = {});

    // Keep the object and show its description (none: an empty field).
    void SetAllyksus(IBOAllyksus* allyksus);
    void SetProjekt(IBOProjekt* projekt);
    void SetTasuliik(IBOLisatasu* lisatasu);
    // The pickers as the fields' buttons and typed characters open them.
    void DoSelectAllyksus(const QString& text = {});
    void DoSelectProjekt(const QString& text = {});
    void DoSelectTasuliik(const QString& text = {});

    // The checks before the fields are taken (for hosts that collect into their own object).
    bool ValidateGUI(IBOBase* bo) { return DoGUIValidation(bo); }

    TPickerEdit* CEAllyksus = nullptr;
    TPickerEdit* CEProjekt = nullptr;
    TPickerEdit* CBLisatasu = nullptr;
    TMaskEdit* ETooaeg = nullptr;
    TMaskEdit* ESumma = nullptr;

protected:
    void DoClearControls() override;
    void DoFocusFirstDataControl() override;
    void DoSetFormLanguage(TUILanguage language) override;
    // The masks of the work time and the amount, then the zero-amount question.
    bool DoGUIValidation(IBOBase* bo) override;
    // The unit picker's list: all units (a contract's extra pay narrows it to the user's units of the date).
    virtual bool PickAllyksus(const QString& text, Ref<IBOBase>& bo);
};

class TFLisatasuWnd : public TFBaseLisatasuWnd {
    Q_OBJECT
public:
    explicit TFLisatasuWnd(QWidget* host = nullptr, const QUuid& type = {});

    QUuid GetBOGUID() const override;
    void SetTooleping(IBOTooleping* tooleping);
    void DoSelectTooleping(const QString& text = {});
    // The calculator of the amount (its button beside the amount); on OK the amount is its result.
    void ESummaButtonClick();

    TPickerEdit* CETootaja = nullptr;
    TDateEdit* EKuupaev = nullptr;
    QLabel* LabPaev = nullptr;
    QAction* ActCalc = nullptr;

protected:
    void DoShowBO(IBOBase* bo) override;
    void DoClearControls() override;
    void DoSetControlsReadOnly(bool readOnly) override;
    void DoFocusFirstDataControl() override;
    // Also the date question and a contract valid on the date.
    bool DoGUIValidation(IBOBase* bo) override;
    bool PickAllyksus(const QString& text, Ref<IBOBase>& bo) override;

private:
    // A new date: its weekday; a project not active then and a contract not valid then are dropped.
    void EKuupaevChange();
    void showPaev();
};
