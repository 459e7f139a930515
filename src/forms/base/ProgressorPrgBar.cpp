#include "forms/base/ProgressorPrgBar.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

TProgressorJvXPPrgBar::TProgressorJvXPPrgBar(QProgressBar* bar, QLabel* label)
    : m_bar(bar), m_label(label)
{
}

void TProgressorJvXPPrgBar::SetInfoMsg(const QString& text)
{
    if (!m_label)
        return;
    m_label->setText(text);
    QWidget* area = m_label->parentWidget() ? m_label->parentWidget() : m_label.data();
    area->repaint();
}

void TProgressorJvXPPrgBar::Setup(int max)
{
    if (!m_bar)
        return;
    // A range of 0..0 would turn the bar into a busy indicator; a job with nothing to do shows an empty bar.
    m_bar->setRange(0, max > 0 ? max : 1);
    m_bar->setValue(0);
}

void TProgressorJvXPPrgBar::StepIt()
{
    if (m_bar)
        moveTo(static_cast<qint64>(m_bar->value()) + 1);
    ProccessMessages();
}

void TProgressorJvXPPrgBar::JumpIt(int n)
{
    if (m_bar)
        moveTo(static_cast<qint64>(m_bar->value()) + n);
    ProccessMessages();
}

void TProgressorJvXPPrgBar::moveTo(qint64 position)
{
    // QProgressBar ignores values outside its range; a job that steps past the end keeps the bar full.
    const qint64 clamped = std::clamp<qint64>(position, m_bar->minimum(), m_bar->maximum());
    m_bar->setValue(static_cast<int>(clamped));
    m_bar->repaint();
}
