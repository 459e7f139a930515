/*
 * Joins two spins into one value, hours * 60 + minutes, with nothing stored beside the spins
 * themselves. Each spin reports its own change and then the new total, while SetMinutes holds the
 * total back until both parts are written. m_typedMax keeps the limit meant for typing, apart from
 * the hours spin's own maximum, which a larger value may have raised.
 */
#include "forms/widgets/HoursMinutesEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace {

QSpinBox* partSpin(QWidget* parent, int max)
{
    auto* spin = new QSpinBox(parent);
    // The range comes before the width, as the size hint is measured from the values the range
    // allows.
    spin->setRange(0, max);
    spin->setAlignment(Qt::AlignRight);
    // A crowded row must not squeeze the figures out of sight ("30" showed as "3").
    spin->setMinimumWidth(spin->sizeHint().width());
    return spin;
}

}  // namespace

THoursMinutesEdit::THoursMinutesEdit(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_hours = partSpin(this, m_typedMax);
    m_hoursUnit = new QLabel(QStringLiteral("h"), this);
    m_mins = partSpin(this, 59);
    m_minsUnit = new QLabel(QStringLiteral("min"), this);
    row->addWidget(m_hours);
    row->addWidget(m_hoursUnit);
    row->addSpacing(4);
    row->addWidget(m_mins);
    row->addWidget(m_minsUnit);
    row->addStretch(1);
    SetPartNames(QStringLiteral("SEHours"), QStringLiteral("SEMins"));
    connect(m_hours, &QSpinBox::valueChanged, this, [this](int hours) {
        emit hoursChanged(hours);
        // The part's own signal goes out even while SetMinutes is writing; only the total waits.
        if (!m_setting)
            emit valueChanged(Minutes());
    });
    connect(m_mins, &QSpinBox::valueChanged, this, [this](int mins) {
        emit minsChanged(mins);
        if (!m_setting)
            emit valueChanged(Minutes());
    });
}

int THoursMinutesEdit::Minutes() const { return m_hours->value() * 60 + m_mins->value(); }

// Negative input counts as 0. For 1800 minutes the hours maximum rises to 30, then the parts
// become 30 and 0.
void THoursMinutesEdit::SetMinutes(int minutes)
{
    minutes = std::max(minutes, 0);
    const int before = Minutes();
    // Without the flag, going from 1:50 to 2:10 would report 170 minutes in between.
    m_setting = true;
    // Has to precede setValue, which would cut the hours to the old maximum. A later small value
    // brings the maximum back to m_typedMax.
    m_hours->setMaximum(std::max(m_typedMax, minutes / 60));
    m_hours->setValue(minutes / 60);
    m_mins->setValue(minutes % 60);
    m_setting = false;
    if (Minutes() != before)
        emit valueChanged(Minutes());
}

void THoursMinutesEdit::SetHourRange(int min, int max)
{
    m_typedMax = max;
    // Hours already shown above the new maximum stay; a minimum above them raises the value, and
    // the signals fire.
    m_hours->setRange(min, std::max(max, m_hours->value()));
}

bool THoursMinutesEdit::IsReadOnly() const { return m_hours->isReadOnly(); }

void THoursMinutesEdit::SetReadOnly(bool value)
{
    m_hours->setReadOnly(value);
    m_mins->setReadOnly(value);
    for (QSpinBox* s : {m_hours, m_mins})
        s->setButtonSymbols(value ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
}

void THoursMinutesEdit::SetPartNames(const QString& hours, const QString& minutes)
{
    m_hours->setObjectName(hours);
    m_mins->setObjectName(minutes);
    // The unit labels follow the spins: SEHours gives LabSEHours.
    m_hoursUnit->setObjectName(QStringLiteral("Lab") + hours);
    m_minsUnit->setObjectName(QStringLiteral("Lab") + minutes);
}

void THoursMinutesEdit::SetPartHints(const QString& hours, const QString& minutes)
{
    m_hours->setToolTip(hours);
    m_mins->setToolTip(minutes);
}
