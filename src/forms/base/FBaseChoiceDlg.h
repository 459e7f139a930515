#pragma once
// A question answered by one of a few radio buttons, none chosen at first: OK while an enabled one is
// chosen. The caller adds the choices, shows the dialog and reads them after OK.

#include "forms/base/FBaseDlg.h"

class QRadioButton;
class QVBoxLayout;

class TFBaseChoiceDlgWnd : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    TFBaseChoiceDlgWnd(const QString& question, QWidget* parent = nullptr);

    // A choice under the question and those added before it.
    QRadioButton* AddChoice(const char* name, const QString& caption);

public slots:
    void ActBtnOKUpdate(QAction* action) override;

private:
    QVBoxLayout* m_layout = nullptr;
    QList<QRadioButton*> m_choices;
};
