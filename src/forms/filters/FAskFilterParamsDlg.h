#pragma once
// The parameter dialog "Parameetrite väärtused": one labelled row per named condition of a saved filter
// (none for "on määramata" and "ei ole määramata"), asked before the filter is applied. The dialog works
// on a copy: the caller's conditions get the values only from an OK with every value given.

#include "forms/base/FBaseDlg.h"
#include "schedule/uFilterTyps.h"

#include <vector>

class TFAskFilterParamsDlgWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    explicit TFAskFilterParamsDlgWnd(TFilterItemInfoArray& parameters, QWidget* parent = nullptr);

    // The editor of each condition, in the array's order; none for a condition without a row.
    QWidget* Editor(int index) const { return m_editors.at(static_cast<std::size_t>(index)); }
    // Its label ("&" + name + " " + operation text).
    class QLabel* Label(int index) const;

public slots:
    void ActBtnOKExecute() override;
    // Always enabled: OK says what is missing.
    void ActBtnOKUpdate(QAction* action) override;

protected:
    void DoAfterShow() override;

private:
    void DoBuildControls();
    // Reads the row of the condition into the dialog's copy.
    void readRow(std::size_t index);

    TFilterItemInfoArray& m_parameters;
    TFilterItemInfoArray m_values;
    std::vector<QWidget*> m_editors;
};

// Makes the engine's question for parameter values show this dialog (the shell calls it at start).
void InstallFilterParamsDlg();
