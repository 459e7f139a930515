#pragma once
// A clock time of day typed as "hh:nn": digits and one colon (the colon comes by itself after two
// digits); leaving the field completes what was typed ("8" gives "08:00", "8:3" gives "08:30"). A text
// that is no clock time (23:99) has no value; hours past 23 count from midnight again (25:30 is 01:30).

#include <QLineEdit>

class TClockEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TClockEdit(QWidget* parent = nullptr);

    // Minutes after midnight; -1 for an empty text or one that is no clock time.
    int Minutes() const;
    bool HasTime() const { return Minutes() >= 0; }
    // The minutes of a whole "hh:nn" (five characters, blanks aside); -1 while the text is shorter, so that
    // coupled fields follow a finished time and not each typed digit.
    int WholeMinutes() const;
    // "hh:nn" of the time of day; a negative value empties the field.
    void SetMinutes(int minutes);
    // Completes the text to five characters where it can (as leaving the field does).
    void Complete();

    // The minutes of a clock text, -1 when it is none (blanks are ignored).
    static int ParseMinutes(const QString& text);
    static QString MinutesText(int minutes);

protected:
    void focusOutEvent(QFocusEvent* e) override;
};
