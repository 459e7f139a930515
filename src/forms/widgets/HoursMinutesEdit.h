#pragma once
// A length of time typed as whole hours and minutes: an hours spin, its unit "h", a minutes spin and its
// unit "min" in one row. The value is the minutes in all; the program may show hours past the range the
// user types (an interval of 30 hours), and the field's "readOnly" covers both spins. The spins are two
// fields of the keyboard path (a label names the hours spin as its buddy).

#include <QWidget>

class QLabel;
class QSpinBox;

class THoursMinutesEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ IsReadOnly WRITE SetReadOnly)
public:
    explicit THoursMinutesEdit(QWidget* parent = nullptr);

    int Minutes() const;
    // Hours beyond the typed range widen it for this value.
    void SetMinutes(int minutes);
    // The hours the user may type.
    void SetHourRange(int min, int max);
    int TypedMaxHours() const { return m_typedMax; }

    bool IsReadOnly() const;
    void SetReadOnly(bool value);
    // The names of the spins and their hints; the field's own name prefixes the units' names.
    void SetPartNames(const QString& hours, const QString& minutes);
    void SetPartHints(const QString& hours, const QString& minutes);

    QSpinBox* Hours() const { return m_hours; }
    QSpinBox* Mins() const { return m_mins; }
    QLabel* HoursUnit() const { return m_hoursUnit; }
    QLabel* MinsUnit() const { return m_minsUnit; }

signals:
    // The minutes changed (by the user or the program; not while SetMinutes writes both parts).
    void valueChanged(int minutes);
    // One part changed, as it changed.
    void hoursChanged(int hours);
    void minsChanged(int minutes);

private:
    QSpinBox* m_hours;
    QSpinBox* m_mins;
    QLabel* m_hoursUnit;
    QLabel* m_minsUnit;
    int m_typedMax = 23;
    bool m_setting = false;
};
