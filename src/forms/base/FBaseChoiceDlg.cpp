/*
 * Builds a question with radio buttons below it and ties the OK action to them. Each button joins
 * one exclusive group, and each toggle updates OK, which looks through the buttons again.
 */
#include "forms/base/FBaseChoiceDlg.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFBaseChoiceDlgWnd::TFBaseChoiceDlgWnd(const QString& question, QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    m_layout = new QVBoxLayout(ClientArea());
    auto* label = new QLabel(question, ClientArea());
    label->setObjectName(QStringLiteral("LabInfo"));
    label->setWordWrap(true);
    m_layout->addWidget(label);
    m_layout->addStretch(1);
}

QRadioButton* TFBaseChoiceDlgWnd::AddChoice(const char* name, const QString& caption)
{
    auto* rb = new QRadioButton(caption, ClientArea());
    rb->setObjectName(QString::fromLatin1(name));
    // The first choice creates the group, owned by the dialog; later ones find it through the
    // first button.
    if (m_choices.isEmpty())
        (new QButtonGroup(this))->addButton(rb);
    else
        m_choices.first()->group()->addButton(rb);
    // The stretch stays last: with label and stretch the count is 2, so the first choice goes in
    // at 1 and the next at 2.
    m_layout->insertWidget(m_layout->count() - 1, rb);
    m_choices << rb;
    // OK follows the choice at once.
    connect(rb, &QRadioButton::toggled, this, [this] { UpdateActions({ActBtnOK()}); });
    return rb;
}

void TFBaseChoiceDlgWnd::ActBtnOKUpdate(QAction* action)
{
    bool chosen = false;
    for (const QRadioButton* rb : m_choices)
        chosen = chosen || (rb->isEnabled() && rb->isChecked());
    action->setEnabled(chosen);
}
