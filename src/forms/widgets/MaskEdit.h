#pragma once
// A field of a duration, a clock time or an amount, typed by the input masks of the user's time format
// (TFBaseFormWnd::GetRegExMask kinds 0, 1, 2) or by a pattern of its own. Typing keeps to what the mask
// can still become; whether the text is complete is checked when the editor saves.

#include <QLineEdit>

class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    enum TKind { mkDuration = 0, mkClock = 1, mkAmount = 2, mkPattern = -1 };

    // A mask of one of the kinds, by the user's time format at the time the field is made.
    explicit TMaskEdit(TKind kind, QWidget* parent = nullptr);
    // A pattern of the field's own (a regular expression the whole text must match).
    TMaskEdit(const QString& pattern, QWidget* parent = nullptr);

    TKind Kind() const { return m_kind; }
    QString Pattern() const { return m_pattern; }
    // Another mask for a field whose value changes its kind (the text stays).
    void SetMask(TKind kind);
    void SetMask(const QString& pattern);
    // The whole text matches the mask (an empty text counts as complete: required fields say more).
    bool IsComplete() const;

    // Minutes of a duration or clock time in the user's time format; 0 for an empty or unreadable text.
    int Minutes() const;
    void SetMinutes(int minutes);
    // An amount (the locale's or a point as decimal separator); 0 for an empty or unreadable text.
    double Amount() const;
    // Two decimals at most, without trailing zeros.
    void SetAmount(double amount);

private:
    void setPattern(const QString& pattern);

    TKind m_kind;
    QString m_pattern;
};
