#pragma once
// A month calendar drawn by itself: the weeks of one month under a header of day names, week numbers
// beside them, the neighbouring months' days in their own style, per-date colours, frames and hints,
// selection by mouse and keyboard that the owner may veto.

#include <QColor>
#include <QDate>
#include <QFont>
#include <QWidget>

#include <array>
#include <functional>

enum TDayOfWeekName : quint8 { Sun = 0, Mon, Tue, Wed, Thu, Fri, Sat };
using TDaysOfWeekSet = quint8;  // bit (1 << TDayOfWeekName)
enum TPosition : quint8 { poTop, poBottom, poLeft, poRight };
// The frame around a date cell.
enum TDateState : quint8 { dsSunken = 0, dsNone = 1, dsRaised = 2, dsSunkenRaised = 3, dsRaisedSunken = 4 };

constexpr TDaysOfWeekSet dayBit(TDayOfWeekName day) { return static_cast<TDaysOfWeekSet>(1u << day); }

// ISO 8601 week number of the date.
int WeekNum(const QDate& date);
int BrightColorChannel(int channel, double percent);
int DarkColorChannel(int channel, double percent);
QColor BrightColor(const QColor& color, double percent);
QColor DarkColor(const QColor& color, double percent);
// The weekday of a date as TDayOfWeekName.
TDayOfWeekName DayOfWeekName(const QDate& date);

class TVekCalendar : public QWidget {
    Q_OBJECT
public:
    explicit TVekCalendar(QWidget* parent = nullptr);

    // --- options
    struct TDaysOfWeek {
        QColor backColor;
        std::array<QString, 7> dayNames;  // Sunday first
        TPosition position = poTop;
        TDayOfWeekName startOfWeek = Mon;
        bool visible = true;
        QFont weekdayFont;
        QFont weekendFont;
        QColor weekdayColor;
        QColor weekendColor;
        TDaysOfWeekSet weekends = dayBit(Sun) | dayBit(Sat);
    };
    struct TWeekNumbers {
        QColor backColor;
        QFont font;
        QColor fontColor;
        TPosition position = poLeft;
        bool visible = true;
    };
    struct TOtherMonth {
        QColor backColor;
        QFont font;
        QColor fontColor;
        bool showNextMonth = true;
        bool showPrevMonth = true;
    };

    QDate Date() const { return m_date; }
    void SetDate(const QDate& date);
    int GetMonth() const { return m_date.month(); }
    int GetYear() const { return m_date.year(); }
    // The same day in the given month or year; a day past the target month's end becomes its last day.
    void SetMonth(int month);
    void SetYear(int year);

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int value);
    void SetTabStop(bool value);

    const TDaysOfWeek& DaysOfWeek() const { return m_days; }
    const TWeekNumbers& Weeknumbers() const { return m_weeks; }
    const TOtherMonth& OtherMonth() const { return m_other; }
    // Size-changing option setters rebuild; colour and day-set ones only repaint.
    void SetDayNamesPosition(TPosition position);
    void SetDayNamesVisible(bool visible);
    void SetStartOfWeek(TDayOfWeekName day);
    void SetDayName(TDayOfWeekName day, const QString& name);
    void SetWeekends(TDaysOfWeekSet days);
    void SetWeekdayFont(const QFont& font);
    void SetWeekendFont(const QFont& font);
    void SetDaysBackColor(const QColor& color);
    void SetWeekNumbersPosition(TPosition position);
    void SetWeekNumbersVisible(bool visible);
    void SetWeekNumbersFont(const QFont& font);
    void SetWeekNumbersBackColor(const QColor& color);
    void SetShowPrevMonth(bool value);
    void SetShowNextMonth(bool value);
    void SetOtherMonthFont(const QFont& font);
    void SetOtherMonthBackColor(const QColor& color);

    // --- events
    std::function<void()> OnChange;
    std::function<void(const QDate& date, bool& accept)> OnAcceptDate;
    std::function<void(const QDate& date)> OnClick;
    std::function<void(const QDate& date, TDateState& state, bool& flat)> OnGetState;
    std::function<void(const QDate& date, QFont& font, QColor& fontColor, QColor& background)> OnPaintDate;
    std::function<void(TDayOfWeekName day, QFont& font, QColor& fontColor, QColor& background)> OnPaintDay;
    std::function<void(const QDate& date, QString& hint)> OnGetDateHint;
    std::function<void(TDayOfWeekName day, QString& hint)> OnGetDayHint;
    std::function<void(const QDate& date, int& height, int& width)> OnMeasureDate;
    std::function<void(TDayOfWeekName day, int& height, int& width)> OnMeasureDay;
    std::function<void(int weekNo, int& height, int& width)> OnMeasureWeekNo;

    // --- geometry of the grid
    int GetNoOfWeeks() const;
    QDate GetStartDate() const;
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    QSize CalcSize() const;
    QRect GetCalendarRect() const;
    QRect GetDayNamesRect() const;
    QRect GetWeekNoRect() const;
    QRect GetDateRect(const QDate& date) const;
    QRect GetDayRect(TDayOfWeekName day) const;
    // The date under a point strictly inside the grid; an invalid date elsewhere.
    QDate PositionToDate(const QPoint& p) const;
    bool PositionToDay(const QPoint& p, TDayOfWeekName& day) const;
    int OffsetOfDay(TDayOfWeekName day) const;
    // The week-number labels of the rows (or columns) in order.
    QList<int> WeekNumbers() const;
    // The date a user picked, applied only when the control is enabled and not vetoed.
    bool SetUserDate(const QDate& date);
    void Rebuild();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    enum : quint8 { OwnGrid = 1, OwnDays = 2, OwnWeeks = 4, OwnOther = 8 };
    void followPalette();
    bool horizontal() const { return m_days.position == poTop || m_days.position == poBottom; }
    bool headerAt(TPosition p) const;
    void calcCellSizes();
    QSize measure(const QString& text, const QFont& font) const;
    void setupByDate(const QDate& date, QFont& font, QColor& fontColor, QColor& background) const;
    void setupByDay(TDayOfWeekName day, QFont& font, QColor& fontColor, QColor& background) const;
    QRect headerRect(TPosition position) const;
    void drawFrame(class QPainter& p, const QRect& r, bool sunken, int width) const;

    QDate m_date;
    QDate m_pointed;
    bool m_autoSize = true;
    QColor m_color;
    int m_spacing = 4;
    TDaysOfWeek m_days;
    TWeekNumbers m_weeks;
    TOtherMonth m_other;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    bool m_mouseDown = false;
    quint8 m_ownColours = 0;  // which background colours the owner has set
};
