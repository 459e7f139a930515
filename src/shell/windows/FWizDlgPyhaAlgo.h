#pragma once
// The wizard "Püha kuupäeva leidmise algoritm": the kind of a holiday's date rule, then its month, day and
// weekday or direction from Easter.

#include "forms/base/FBaseWizard.h"

#include "domain/BOPyhad.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

class TFWizDlgPyhaAlgoWnd : public TFBaseWizardDlgWnd {
    Q_OBJECT
public:
    explicit TFWizDlgPyhaAlgoWnd(QWidget* parent = nullptr);

    // The rule to edit (none: a new one is made at the end).
    void SetAlgoritm(IBOPyhaCalcAlgo* rule);
    // After OK: the rule given, changed, or the new one.
    Ref<IBOPyhaCalcAlgo> GetAlgoritm() const;

    bool CanFinish() override;
    void DoEnterSavePage() override;

    QRadioButton* RBMDay;
    QRadioButton* RBWDay;
    QRadioButton* RBEDay;
    QComboBox* CBKuu;
    QSpinBox* SEPaev;
    QComboBox* CBWDay;

protected:
    void DoAfterShow() override;

private:
    int chosenKind() const;
    void kuuChanged();
    void applyRule();

    Ref<IBOPyhaCalcAlgo> m_rule;
};

// Edits the rule in the wizard; true on OK, the rule (a new one when none was given) then holds the choice.
bool EditPyhaAlgo(Ref<IBOPyhaCalcAlgo>& rule, QWidget* parent = nullptr);
