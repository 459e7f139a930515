#pragma once
// A month drawn as a grid of day cells, week by week, beside a band of weekday names and a band of ISO week
// numbers, with the items of each day as bars along the time of day (a cell's width is 24 hours). It knows
// nothing about schedules: its owner answers four events (the items of a date, their data, the look of a
// day, the hint). What lies under a point (day cell, weekday header, grid line) comes from HitTest.

#include "forms/widgets/VekCalendar.h"
#include "opf/TDateTime.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>

// One bar of a day: minutes after the day's midnight, length in minutes, label and colour.
struct TGrPVItemData {
    qint32 start = 0;
    qint32 length = 0;
    QString text;
    QColor color = Qt::yellow;
};

// What lies under a point.
enum TGrPVHitKind : quint8 { hkNothing = 0, hkDayCell = 1, hkWeekday = 2, hkGridLine = 4 };

struct TGrPVHitTest {
    quint8 kind = hkNothing;
    QRect rect;
    TDateTime date = EmptyDate;  // a day cell's date
    double fraction = 0;         // where in the cell's day: (x - cell left) / (cell width + 1)
    quint8 weekday = 0;          // a header's weekday, 0 Sunday ... 6 Saturday
};

// The owner's answer for a hint: its text and the span of time it stays for (empty dates: the cell).
struct TGrPVItemHintData {
    QString text;
    TDateTime from = EmptyDate;
    TDateTime to = EmptyDate;
};

class TGraafikuEelvaade : public QWidget {
    Q_OBJECT
public:
    struct TWeekdaysOptions {
        QColor color;  // invalid: the button face of the palette
        QFont font;
        QColor fontColor;  // invalid: the palette's text colour
        QFont weekendFont;
        QColor weekendFontColor = Qt::red;
        TPosition position = poTop;
        TDayOfWeekName startOfWeek = Mon;
        TDaysOfWeekSet weekends = dayBit(Sun) | dayBit(Sat);
        bool visible = true;
    };
    struct TWeekNumbersOptions {
        QColor color;  // invalid: the button face of the palette
        QFont font;
        QColor fontColor;  // invalid: the palette's text colour
        TPosition position = poLeft;
        bool visible = true;
    };

    // Shows today's month.
    explicit TGraafikuEelvaade(QWidget* parent = nullptr);

    int Year() const { return m_year; }
    int Month() const { return m_month; }
    // EConvertError for what is no month; the same month again changes nothing.
    void SetCurrentMonth(int year, int month);
    void SetYear(int year) { SetCurrentMonth(year, m_month); }
    void SetMonth(int month) { SetCurrentMonth(m_year, month); }

    bool GridLines() const { return m_gridLines; }
    void SetGridLines(bool value);
    QColor GridLineColor() const;
    void SetGridLineColor(const QColor& color);

    const TWeekdaysOptions& Weekdays() const { return m_weekdays; }
    const TWeekNumbersOptions& Weeknumbers() const { return m_weeknumbers; }
    // The two bands lie across each other: putting one beside the other moves the other.
    void SetWeekdaysPosition(TPosition position);
    void SetWeekdaysVisible(bool visible);
    void SetWeekdaysColor(const QColor& color);
    void SetWeekdaysFont(const QFont& font, const QColor& color = QColor());
    void SetWeekendFont(const QFont& font, const QColor& color);
    void SetStartOfWeek(TDayOfWeekName day);
    void SetWeekends(TDaysOfWeekSet days);
    void SetWeeknumbersPosition(TPosition position);
    void SetWeeknumbersVisible(bool visible);
    void SetWeeknumbersColor(const QColor& color);
    void SetWeeknumbersFont(const QFont& font, const QColor& color = QColor());

    // --- the month's dates
    TDateTime FirstDay() const { return m_firstDay; }
    TDateTime LastDay() const { return m_lastDay; }
    // The start of the week that holds the first day.
    TDateTime FirstShownDate() const { return m_firstShown; }
    // Weeks from the first shown date to the last day, both counted (4 to 6).
    int WeeksInMonth() const;

    // --- geometry; rows and columns count from 1
    // Weekday names across: 7 columns and a row a week; down the side: 7 rows and a column a week.
    int RowCount() const;
    int ColCount() const;
    TDateTime GetCellDate(int row, int col) const;
    // EAppError "Cell index out of bounds" beyond the grid.
    QRect CellRect(int row, int col) const;
    QRect CalendarRect() const;
    QRect RectWeekdays() const;
    QRect RectWeekday(TDayOfWeekName day) const;
    QRect RectWeeknumbers() const;
    TGrPVHitTest HitTest(int x, int y) const;
    // The hint at a point: the text (empty: none) and the area within which it stays.
    TGrPVItemHintData HintAt(const QPoint& point, QRect& area) const;

    void Paint(class QPainter& painter);
    QSize sizeHint() const override;

    // --- events
    // May paint the cell or change the painter (the font colour); done keeps the day number away.
    std::function<void(TDateTime date, QPainter& painter, const QRect& rect, bool& done)> OnCustomDrawDay;
    std::function<void(TDateTime date, int& count)> OnGetItemCount;
    // The data comes in as start 0, length 0, no text, yellow; a length of 0 draws nothing.
    std::function<void(TDateTime date, int index, TGrPVItemData& data)> OnGetItemData;
    // Gets the hint so far (from and to empty) and may replace it.
    std::function<void(const TGrPVHitTest& hit, TGrPVItemHintData& hint)> OnGetHint;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    bool across() const { return m_weekdays.position == poTop || m_weekdays.position == poBottom; }
    void recalcDates();
    int bandSize(bool weekdays) const;
    // The top (or left) and the size of line i (from 1) of count lines over a span.
    static void lineSpan(int start, int span, int count, int i, bool gridLines, int& from, int& size);
    QRect weekdayRectAt(int offset) const;
    QRect weekNumberRect(int week) const;
    QColor buttonFace(const QColor& own) const;
    QColor textColor(const QColor& own) const;
    void paintBands(QPainter& p);
    void paintItems(QPainter& p);
    void paintPiece(QPainter& p, const QRect& piece, const TGrPVItemData& data);

    int m_year = 0;
    int m_month = 0;
    TDateTime m_firstDay = 0;
    TDateTime m_lastDay = 0;
    TDateTime m_firstShown = 0;
    bool m_gridLines = true;
    QColor m_gridLineColor;  // invalid: the palette's button shadow
    TWeekdaysOptions m_weekdays;
    TWeekNumbersOptions m_weeknumbers;
};
