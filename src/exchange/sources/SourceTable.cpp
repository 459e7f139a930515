/*
 * Settles what the columns of a read table are called and which kind their values have. Cells go
 * through KindMerger, which widens the column's kind as they differ, and fitToKind then converts
 * each value to the final kind. The fitting has to wait until the last cell is merged, because a
 * late cell can still widen the kind.
 */
#include "exchange/sources/SourceTable.h"

#include "exchange/sources/MomentText.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>

namespace sources {

QStringList SourceTable::columnNames() const
{
    QStringList names;
    for (const SourceColumn& c : columns)
        names << c.name;
    return names;
}

int SourceTable::columnIndex(const QString& name) const
{
    // Among names that differ only in case the first one wins.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void KindMerger::add(ColumnKind kind)
{
    if (!m_seen) {
        m_seen = true;
        m_kind = kind;
        return;
    }
    // Text is the widest kind: once it is reached, no later cell narrows it.
    if (m_kind == kind || m_kind == ColumnKind::Text)
        return;
    auto both = [&](ColumnKind a, ColumnKind b) {
        return (m_kind == a && kind == b) || (m_kind == b && kind == a);
    };
    // Integer then Decimal gives Decimal, and a Boolean after that gives Text; Date mixed with
    // Time is Text as well.
    if (both(ColumnKind::Integer, ColumnKind::Decimal))
        m_kind = ColumnKind::Decimal;
    else if (both(ColumnKind::Date, ColumnKind::DateTime))
        m_kind = ColumnKind::DateTime;
    else
        m_kind = ColumnKind::Text;
}

void KindMerger::add(const QVariant& value)
{
    if (value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::LongLong: add(ColumnKind::Integer); break;
    case QMetaType::Double: add(ColumnKind::Decimal); break;
    case QMetaType::Bool: add(ColumnKind::Boolean); break;
    case QMetaType::QDate: add(ColumnKind::Date); break;
    case QMetaType::QTime: add(ColumnKind::Time); break;
    case QMetaType::QDateTime: add(ColumnKind::DateTime); break;
    default: add(ColumnKind::Text); break;
    }
}

static QString valueText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return dateText(v.toDate());
    case QMetaType::QTime: return timeText(v.toTime());
    case QMetaType::QDateTime: return dateTimeText(v.toDateTime());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits drop the noise of binary fractions: 0.1 + 0.2 becomes "0.3".
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

QVariant fitToKind(const QVariant& value, ColumnKind kind)
{
    if (value.isNull())
        return value;
    switch (kind) {
    case ColumnKind::Text:
        return value.typeId() == QMetaType::QString ? value : QVariant(valueText(value));
    case ColumnKind::Decimal:
        // A text in a Decimal column passes through unchanged.
        return value.typeId() == QMetaType::LongLong ? QVariant(double(value.toLongLong())) : value;
    case ColumnKind::DateTime:
        return value.typeId() == QMetaType::QDate ? QVariant(wallClock(value.toDate(), QTime(0, 0))) : value;
    case ColumnKind::Date:
        return value.typeId() == QMetaType::QDateTime ? QVariant(value.toDateTime().date()) : value;
    case ColumnKind::Time:
        return value.typeId() == QMetaType::QDateTime ? QVariant(value.toDateTime().time()) : value;
    default:
        return value;
    }
}

QStringList uniqueColumnNames(const QStringList& names)
{
    QStringList out;
    QSet<QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        QString name = names[i].trimmed();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(i + 1);
        QString candidate = name;
        // Each candidate is checked again, so a made-up name cannot collide with an earlier one:
        // "A", "a", "" become "A", "a_1", "F3", and "A", "A", "A_1" become "A", "A_1", "A_1_1".
        for (int n = 1; seen.contains(candidate.toUpper()); ++n)
            candidate = QStringLiteral("%1_%2").arg(name).arg(n);
        seen.insert(candidate.toUpper());
        out << candidate;
    }
    return out;
}

}  // namespace sources
