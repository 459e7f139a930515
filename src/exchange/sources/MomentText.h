#pragma once
// Dates and times as the sources write them and read them back, many thousand a table. Qt's parser of a format
// builds itself anew for every value and takes microseconds; a format of plain numeric parts is read here
// directly, and only what that reading cannot decide goes to Qt's parser, so that every result is the one
// QDate/QTime/QDateTime::fromString gives, with two differences: a moment is its wall-clock fields (wallClock),
// never a local time of the machine's zone, which a clock change would move or refuse; a two-digit year lies
// in 1930-2029.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <vector>

namespace sources {

// A format in Qt's letters, read once.
class MomentFormat {
public:
    explicit MomentFormat(const QString& format);

    const QString& format() const { return m_format; }
    // The text by the format; invalid when it does not fit (as fromString).
    QDate date(QStringView text) const;
    QTime time(QStringView text) const;
    QDateTime dateTime(QStringView text) const;

private:
    struct Part {
        char field = 0;  // 'y', 'M', 'd', 'H', 'm', 's'; 0: the literal text
        int digits = 0;  // 2 or 4: exactly so many; 1: one or two (a year of two digits: in the window)
        QString literal;
    };
    struct Fields {
        int y = 1900, M = 1, d = 1, H = 0, m = 0, s = 0;
    };
    // The numeric fields, when the text fits the parts exactly.
    bool read(QStringView text, Fields& out) const;
    bool has(char field) const { return m_fields.contains(QLatin1Char(field)); }

    QString m_format;
    std::vector<Part> m_parts;
    QString m_fields;      // the fields the format has
    bool m_plain = false;  // only parts this class reads itself
    bool m_twoDigitYear = false;
};

// The year a two-digit year stands for: 30-99 the 1900s, 00-29 the 2000s.
int windowedYear(int twoDigits);

// A moment as its fields say, whatever the machine's time zone: kept in UTC, so that nothing converts it
// through the local time (a spring clock change skips an hour that a door log still holds) and no value
// costs a read of the zone's rules.
QDateTime wallClock(const QDate& date, const QTime& time);

// "yyyy-MM-dd", "HH:mm:ss" and "yyyy-MM-dd HH:mm:ss" (without seconds "HH:mm" and "yyyy-MM-dd HH:mm"), as
// toString gives them.
QString dateText(const QDate& date);
QString timeText(const QTime& time, bool seconds = true);
QString dateTimeText(const QDateTime& moment, bool seconds = true);

// The three formats above, read.
const MomentFormat& isoDate();
const MomentFormat& isoTime();
const MomentFormat& isoDateTime();

}  // namespace sources
