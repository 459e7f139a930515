/*
 * Draws a month as a grid of whole weeks with optional day-name and week-number headers, and lets
 * the user choose a date by key or mouse. The selected date, the start of the week and the header
 * positions determine the grid, and Rebuild turns them into a cell size from which the rectangles,
 * hit tests and painting are all derived. User input goes through SetUserDate, where OnAcceptDate
 * can refuse it, and then to SetDate, which reports through OnChange. A second date, m_pointed,
 * follows the pressed mouse and returns to the selected date on release.
 */
#include "forms/widgets/VekCalendar.h"

#include "domain/SysNames.h"
#include "forms/base/FormEnv.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <algorithm>
#include <cmath>

int WeekNum(const QDate& date)
{
    // A week belongs to the year that holds its Thursday, as in ISO 8601. Friday 1 January 2021
    // moves to Thursday 31 December 2020, day 366 of its year, and 365 / 7 + 1 gives week 53.
    const QDate thursday = date.addDays(4 - date.dayOfWeek());  // dayOfWeek: Monday = 1
    return (thursday.dayOfYear() - 1) / 7 + 1;
}

namespace {

// Rounds halves to the even neighbour.
int roundEven(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

int BrightColorChannel(int channel, double percent)
{
    // The sign is flipped on the way to the other function, so the two call each other once at
    // most.
    if (percent < 0)
        return DarkColorChannel(channel, -percent);
    // The percent is a share of the full range of 255, not of the channel's own value: 100 raised
    // by 15 percent is 138.25, so 138.
    return std::min(255, roundEven(channel + percent * 2.55));
}

int DarkColorChannel(int channel, double percent)
{
    if (percent < 0)
        return BrightColorChannel(channel, -percent);
    // 100 lowered by 15 percent is 61.75, so 62; the lower bound of 0 is what a dark channel meets
    // first.
    return std::max(0, roundEven(channel - percent * 2.55));
}

QColor BrightColor(const QColor& color, double percent)
{
    return QColor(BrightColorChannel(color.red(), percent), BrightColorChannel(color.green(), percent),
                  BrightColorChannel(color.blue(), percent), color.alpha());
}

QColor DarkColor(const QColor& color, double percent)
{
    return QColor(DarkColorChannel(color.red(), percent), DarkColorChannel(color.green(), percent),
                  DarkColorChannel(color.blue(), percent), color.alpha());
}

// Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0 and leaves the other
// days as they are.
TDayOfWeekName DayOfWeekName(const QDate& date) { return static_cast<TDayOfWeekName>(date.dayOfWeek() % 7); }

TVekCalendar::TVekCalendar(QWidget* parent) : QWidget(parent), m_date(toQDate(FormToday())), m_pointed(m_date)
{
    followPalette();
    m_days.weekdayFont = m_days.weekendFont = m_weeks.font = m_other.font = font();
    // Set once and not touched by followPalette, so the weekend colour survives a change of theme.
    m_days.weekendColor = Qt::red;
    const QStringList names = SysNames().ShortDayNames;
    // The names are taken over by index, so they must come in the order of DayOfWeekName, Sunday
    // first. A shorter list leaves the remaining names as they were.
    for (int i = 0; i < 7 && i < names.size(); ++i)
        m_days.dayNames[i] = names[i];
    // Reached by Tab like every other field of a dialog.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, false);
    // Comes before Rebuild, which divides this size into cells when the calendar does not size
    // itself.
    resize(160, 102);
    Rebuild();
}

// --- properties

void TVekCalendar::SetDate(const QDate& date)
{
    // Setting the same date again ends here, so OnChange reports real changes only.
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    m_pointed = date;
    // A new month can have another number of weeks, so the sizes are settled before OnChange runs.
    Rebuild();
    if (OnChange)
        OnChange();
}

void TVekCalendar::SetMonth(int month)
{
    const QDate first(m_date.year(), month, 1);
    // The day is cut to the length of the month: 31 January with month 2 becomes 28 or 29
    // February. A month such as 13 gives an invalid date and changes nothing.
    if (first.isValid())
        SetDate(QDate(first.year(), month, std::min(m_date.day(), first.daysInMonth())));
}

void TVekCalendar::SetYear(int year)
{
    const QDate first(year, m_date.month(), 1);
    // 29 February becomes 28 February in a year that has no leap day.
    if (first.isValid())
        SetDate(QDate(year, first.month(), std::min(m_date.day(), first.daysInMonth())));
}

void TVekCalendar::SetAutoSize(bool value)
{
    m_autoSize = value;
    Rebuild();
}

void TVekCalendar::followPalette()
{
    // Colours the owner has not set follow the palette (a theme or a high-contrast switch).
    const QColor buttonFace = palette().color(QPalette::Button);
    if (!(m_ownColours & OwnGrid))
        m_color = buttonFace;
    if (!(m_ownColours & OwnDays))
        m_days.backColor = buttonFace;
    if (!(m_ownColours & OwnWeeks))
        m_weeks.backColor = buttonFace;
    if (!(m_ownColours & OwnOther))
        m_other.backColor = buttonFace;
    // These text colours have no bit in m_ownColours, so they are taken from the palette every
    // time.
    m_days.weekdayColor = m_weeks.fontColor = palette().color(QPalette::WindowText);
    m_other.fontColor = palette().color(QPalette::Disabled, QPalette::WindowText);
}

void TVekCalendar::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::PaletteChange) {
        followPalette();
        // Colours take no part in the cell sizes, so a repaint is enough.
        update();
    }
    QWidget::changeEvent(e);
}

void TVekCalendar::SetColor(const QColor& color)
{
    // The bit keeps followPalette from replacing this colour at the next palette change.
    m_ownColours |= OwnGrid;
    m_color = color;
    update();
}

void TVekCalendar::SetSpacing(int value)
{
    m_spacing = value;
    Rebuild();
}

// Without the tab stop the calendar still takes the focus by click. NoFocus would not do, as
// mousePressEvent then ignores the mouse.
void TVekCalendar::SetTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }

void TVekCalendar::SetDayNamesPosition(TPosition position)
{
    m_days.position = position;
    const bool daysAcross = position == poTop || position == poBottom;
    const bool weeksAcross = m_weeks.position == poTop || m_weeks.position == poBottom;
    // Both headers cannot lie on one axis: the week numbers move to the other.
    if (daysAcross && weeksAcross)
        m_weeks.position = poLeft;
    else if (!daysAcross && !weeksAcross)
        m_weeks.position = poTop;
    Rebuild();
}

void TVekCalendar::SetWeekNumbersPosition(TPosition position)
{
    // The counterpart of SetDayNamesPosition: the header being set keeps its place and the day
    // names give way.
    m_weeks.position = position;
    const bool weeksAcross = position == poTop || position == poBottom;
    const bool daysAcross = m_days.position == poTop || m_days.position == poBottom;
    if (daysAcross && weeksAcross)
        m_days.position = poLeft;
    else if (!daysAcross && !weeksAcross)
        m_days.position = poTop;
    Rebuild();
}

void TVekCalendar::SetDayNamesVisible(bool visible)
{
    m_days.visible = visible;
    Rebuild();
}

void TVekCalendar::SetStartOfWeek(TDayOfWeekName day)
{
    m_days.startOfWeek = day;
    Rebuild();
}

void TVekCalendar::SetDayName(TDayOfWeekName day, const QString& name)
{
    m_days.dayNames[day] = name;
    Rebuild();
}

void TVekCalendar::SetWeekends(TDaysOfWeekSet days)
{
    m_days.weekends = days;
    update();
}

void TVekCalendar::SetWeekdayFont(const QFont& f)
{
    // A font changes the measured size of the cells, so the font setters need Rebuild where the
    // colour setters only repaint.
    m_days.weekdayFont = f;
    Rebuild();
}

void TVekCalendar::SetWeekendFont(const QFont& f)
{
    m_days.weekendFont = f;
    Rebuild();
}

void TVekCalendar::SetDaysBackColor(const QColor& color)
{
    m_ownColours |= OwnDays;
    m_days.backColor = color;
    update();
}

void TVekCalendar::SetWeekNumbersVisible(bool visible)
{
    m_weeks.visible = visible;
    Rebuild();
}

void TVekCalendar::SetWeekNumbersFont(const QFont& f)
{
    m_weeks.font = f;
    Rebuild();
}

void TVekCalendar::SetWeekNumbersBackColor(const QColor& color)
{
    m_ownColours |= OwnWeeks;
    m_weeks.backColor = color;
    update();
}

void TVekCalendar::SetShowPrevMonth(bool value)
{
    m_other.showPrevMonth = value;
    update();
}

void TVekCalendar::SetShowNextMonth(bool value)
{
    m_other.showNextMonth = value;
    update();
}

void TVekCalendar::SetOtherMonthFont(const QFont& f)
{
    m_other.font = f;
    Rebuild();
}

void TVekCalendar::SetOtherMonthBackColor(const QColor& color)
{
    m_ownColours |= OwnOther;
    m_other.backColor = color;
    update();
}

// --- weeks and sizes

QDate TVekCalendar::GetStartDate() const
{
    // Steps back from the first of the month to the start of its week, six days at most. Wednesday
    // 1 May 2024 with weeks from Monday gives 29 April.
    QDate d(m_date.year(), m_date.month(), 1);
    while (DayOfWeekName(d) != m_days.startOfWeek)
        d = d.addDays(-1);
    return d;
}

int TVekCalendar::GetNoOfWeeks() const
{
    const QDate first(m_date.year(), m_date.month(), 1);
    // The days of the neighbouring month before the first; adding 6 rounds up to whole weeks. May
    // 2024 from Monday: lead 2, (2 + 31 + 6) / 7 = 5 weeks. A February of 28 days that begins on
    // the start day needs 4.
    const int lead = (DayOfWeekName(first) - m_days.startOfWeek + 7) % 7;
    return (lead + first.daysInMonth() + 6) / 7;
}

// The place of the day in the week as shown: with weeks from Monday, Sunday is (0 - 1 + 7) % 7 =
// 6. Adding 7 keeps the remainder from going negative.
int TVekCalendar::OffsetOfDay(TDayOfWeekName day) const { return (day - m_days.startOfWeek + 7) % 7; }

QList<int> TVekCalendar::WeekNumbers() const
{
    QList<int> numbers;
    const QDate start = GetStartDate();
    // Numbered by the first day of each week, as in paintEvent, so the numbers measured are the
    // numbers drawn.
    for (int w = 0; w < GetNoOfWeeks(); ++w)
        numbers << WeekNum(start.addDays(7 * w));
    return numbers;
}

QSize TVekCalendar::measure(const QString& text, const QFont& f) const
{
    const QFontMetrics fm(f);
    // The spacing is added on both sides in width but once in height.
    return {fm.horizontalAdvance(text) + 2 * m_spacing, fm.height() + m_spacing};
}

void TVekCalendar::calcCellSizes()
{
    const int weeks = GetNoOfWeeks();
    if (!m_autoSize) {
        // Without auto-size the cells share out the widget, each visible header taking one more
        // row or column. 160 by 102 with 5 weeks, day names on top and week numbers on the left
        // gives 8 columns and 6 rows, so cells of 20 by 17. Pixels left over by the division stay
        // outside the grid.
        int rows = horizontal() ? weeks : 7;
        int cols = horizontal() ? 7 : weeks;
        for (const auto& [visible, pos] : {std::pair{m_days.visible, m_days.position}, std::pair{m_weeks.visible, m_weeks.position}})
            if (visible)
                (pos == poTop || pos == poBottom ? rows : cols) += 1;
        // At least 1, because PositionToDate and PositionToDay divide by the cell size.
        m_cellHeight = std::max(1, height() / rows);
        m_cellWidth = std::max(1, width() / cols);
        return;
    }
    // With auto-size all cells, headers included, take the largest height and the largest width
    // found below.
    int h = 0;
    int w = 0;
    auto take = [&](int ih, int iw) {
        h = std::max(h, ih);
        w = std::max(w, iw);
    };
    if (m_days.visible)
        for (int d = 0; d < 7; ++d) {
            const auto day = static_cast<TDayOfWeekName>(d);
            QFont f;
            QColor fc;
            QColor bg;
            // Goes through OnPaintDay as well, so a font set by that handler is the one measured.
            setupByDay(day, f, fc, bg);
            QSize s = measure(m_days.dayNames[d], f);
            int ih = s.height(), iw = s.width();
            if (OnMeasureDay)
                OnMeasureDay(day, ih, iw);
            take(ih, iw);
        }
    if (m_weeks.visible)
        for (int number : WeekNumbers()) {
            QSize s = measure(QString::number(number), m_weeks.font);
            int ih = s.height(), iw = s.width();
            if (OnMeasureWeekNo)
                OnMeasureWeekNo(number, ih, iw);
            take(ih, iw);
        }
    const QDate start = GetStartDate();
    for (int i = 0; i < 7 * weeks; ++i) {
        const QDate d = start.addDays(i);
        // Chosen without asking OnPaintDate; the measure handler below has the last word on the
        // size of a date.
        QFont f = d.month() != m_date.month()
                      ? m_other.font
                      : ((m_days.weekends & dayBit(DayOfWeekName(d))) ? m_days.weekendFont : m_days.weekdayFont);
        QSize s = measure(QString::number(d.day()), f);
        int ih = s.height(), iw = s.width();
        if (OnMeasureDate)
            OnMeasureDate(d, ih, iw);
        take(ih, iw);
    }
    m_cellHeight = std::max(1, h);
    m_cellWidth = std::max(1, w);
}

QSize TVekCalendar::CalcSize() const
{
    // Uses the stored cell size, so calcCellSizes must have run for the current month and
    // settings. Cells of 20 by 17 with 5 weeks and both headers give 160 by 102.
    const int weeks = GetNoOfWeeks();
    int w = (horizontal() ? 7 : weeks) * m_cellWidth;
    int h = (horizontal() ? weeks : 7) * m_cellHeight;
    for (const auto& [visible, pos] : {std::pair{m_days.visible, m_days.position}, std::pair{m_weeks.visible, m_weeks.position}})
        if (visible)
            (pos == poTop || pos == poBottom ? h : w) += pos == poTop || pos == poBottom ? m_cellHeight : m_cellWidth;
    return {w, h};
}

QSize TVekCalendar::sizeHint() const { return CalcSize(); }

void TVekCalendar::Rebuild()
{
    // Must come first, as CalcSize multiplies the cell size found here.
    calcCellSizes();
    if (m_autoSize) {
        const QSize s = CalcSize();
        setFixedSize(s);
    } else {
        // Lifts the limits that setFixedSize left behind, or the widget could not be resized after
        // auto-size is turned off.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    updateGeometry();
    update();
}

void TVekCalendar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // With auto-size the cells come from the texts and not from the widget, so a resize leaves
    // them alone.
    if (!m_autoSize)
        calcCellSizes();
}

// --- rectangles

bool TVekCalendar::headerAt(TPosition p) const
{
    return (m_days.visible && m_days.position == p) || (m_weeks.visible && m_weeks.position == p);
}

QRect TVekCalendar::GetCalendarRect() const
{
    const int weeks = GetNoOfWeeks();
    // Only a header on the left or on top shifts the grid; one on the right or at the bottom lies
    // after it.
    const int x = headerAt(poLeft) ? m_cellWidth : 0;
    const int y = headerAt(poTop) ? m_cellHeight : 0;
    return QRect(x, y, (horizontal() ? 7 : weeks) * m_cellWidth, (horizontal() ? weeks : 7) * m_cellHeight);
}

QRect TVekCalendar::headerRect(TPosition position) const
{
    // The visibility of the header is not looked at: a hidden one on top gives a rectangle above
    // the widget. Callers that draw or test hits check the visible flag first.
    const QRect grid = GetCalendarRect();
    switch (position) {
    case poTop: return QRect(grid.left(), grid.top() - m_cellHeight, grid.width(), m_cellHeight);
    // Written as top plus height because QRect::bottom() is one pixel less and the header would
    // overlap the grid.
    case poBottom: return QRect(grid.left(), grid.top() + grid.height(), grid.width(), m_cellHeight);
    case poLeft: return QRect(grid.left() - m_cellWidth, grid.top(), m_cellWidth, grid.height());
    case poRight: return QRect(grid.left() + grid.width(), grid.top(), m_cellWidth, grid.height());
    }
    return {};
}

QRect TVekCalendar::GetDayNamesRect() const { return headerRect(m_days.position); }
QRect TVekCalendar::GetWeekNoRect() const { return headerRect(m_weeks.position); }

QRect TVekCalendar::GetDateRect(const QDate& date) const
{
    const QRect grid = GetCalendarRect();
    const qint64 i = GetStartDate().daysTo(date);
    // A date outside the shown weeks gives an empty rectangle at the corner of the grid.
    if (i < 0 || i >= 7 * GetNoOfWeeks())
        return QRect(grid.topLeft(), QSize(0, 0));
    const int week = static_cast<int>(i / 7);
    const int day = static_cast<int>(i % 7);
    // Weeks are rows when horizontal() and columns otherwise. With weeks from Monday, 1 May 2024
    // has i = 2, so column 2 of row 0, or row 2 of column 0.
    const int col = horizontal() ? day : week;
    const int row = horizontal() ? week : day;
    return QRect(grid.left() + col * m_cellWidth, grid.top() + row * m_cellHeight, m_cellWidth, m_cellHeight);
}

QRect TVekCalendar::GetDayRect(TDayOfWeekName day) const
{
    const QRect header = GetDayNamesRect();
    const int i = OffsetOfDay(day);
    return horizontal() ? QRect(header.left() + i * m_cellWidth, header.top(), m_cellWidth, m_cellHeight)
                        : QRect(header.left(), header.top() + i * m_cellHeight, m_cellWidth, m_cellHeight);
}

QDate TVekCalendar::PositionToDate(const QPoint& p) const
{
    // The reverse of GetDateRect. A point outside the grid, or on its first pixel row or column,
    // gives an invalid date, which callers must test for.
    const QRect grid = GetCalendarRect();
    if (p.x() <= grid.left() || p.y() <= grid.top() || p.x() >= grid.left() + grid.width()
        || p.y() >= grid.top() + grid.height())
        return {};
    const int row = (p.y() - grid.top()) / m_cellHeight;
    const int col = (p.x() - grid.left()) / m_cellWidth;
    return GetStartDate().addDays(horizontal() ? row * 7 + col : row + col * 7);
}

bool TVekCalendar::PositionToDay(const QPoint& p, TDayOfWeekName& day) const
{
    if (!m_days.visible)
        return false;
    const QRect header = GetDayNamesRect();
    if (p.x() < header.left() || p.y() < header.top() || p.x() > header.left() + header.width()
        || p.y() > header.top() + header.height())
        return false;
    // The test above lets the far edge through, where 140 / 20 would give 7; the limit keeps it on
    // the last day.
    const int i = std::min(6, horizontal() ? (p.x() - header.left()) / m_cellWidth : (p.y() - header.top()) / m_cellHeight);
    day = static_cast<TDayOfWeekName>((m_days.startOfWeek + i) % 7);
    return true;
}

// --- painting

void TVekCalendar::setupByDay(TDayOfWeekName day, QFont& f, QColor& fontColor, QColor& background) const
{
    background = m_days.backColor;
    const bool weekend = m_days.weekends & dayBit(day);
    f = weekend ? m_days.weekendFont : m_days.weekdayFont;
    fontColor = weekend ? m_days.weekendColor : m_days.weekdayColor;
    // Asked last, so the handler starts from the calendar's own choice and can replace it.
    if (OnPaintDay)
        OnPaintDay(day, f, fontColor, background);
}

void TVekCalendar::setupByDate(const QDate& date, QFont& f, QColor& fontColor, QColor& background) const
{
    const QDate first(m_date.year(), m_date.month(), 1);
    if (date.month() != m_date.month() || date.year() != m_date.year()) {
        f = m_other.font;
        fontColor = m_other.fontColor;
        background = m_other.backColor;
        // A hidden neighbouring day is drawn in its background colour: invisible but still clickable.
        if ((date < first && !m_other.showPrevMonth) || (date > first && !m_other.showNextMonth))
            fontColor = background;
    } else {
        background = m_color;
        const bool weekend = m_days.weekends & dayBit(DayOfWeekName(date));
        f = weekend ? m_days.weekendFont : m_days.weekdayFont;
        fontColor = weekend ? m_days.weekendColor : m_days.weekdayColor;
    }
    // Comes after the hiding of neighbouring days, so a handler can make a hidden date visible
    // again.
    if (OnPaintDate)
        OnPaintDate(date, f, fontColor, background);
}

void TVekCalendar::drawFrame(QPainter& p, const QRect& r, bool sunken, int width) const
{
    const QColor dark = DarkColor(m_color, 15);
    const QColor bright = BrightColor(m_color, 15);
    // Light is taken to fall from the top left: a sunken frame is dark there and bright at the
    // bottom right, a raised one the reverse.
    const QColor topLeft = sunken ? dark : bright;
    const QColor bottomRight = sunken ? bright : dark;
    for (int i = 0; i < width; ++i) {
        // Each round moves one pixel inwards. The extra -1 leaves the last pixel row and column of
        // the rectangle free.
        const QRect f = r.adjusted(i, i, -i - 1, -i - 1);
        p.setPen(topLeft);
        p.drawLine(f.topLeft(), f.topRight());
        p.drawLine(f.topLeft(), f.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(f.bottomLeft(), f.bottomRight());
        p.drawLine(f.topRight(), f.bottomRight());
    }
}

void TVekCalendar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_days.visible) {
        p.fillRect(GetDayNamesRect(), m_days.backColor);
        for (int i = 0; i < 7; ++i) {
            const auto day = static_cast<TDayOfWeekName>((m_days.startOfWeek + i) % 7);
            QFont f;
            QColor fc;
            QColor bg;
            setupByDay(day, f, fc, bg);
            const QRect r = GetDayRect(day);
            p.fillRect(r, bg);
            p.setFont(f);
            p.setPen(fc);
            p.drawText(r, Qt::AlignCenter, m_days.dayNames[day]);
        }
    }
    const QDate start = GetStartDate();
    const int weeks = GetNoOfWeeks();
    if (m_weeks.visible) {
        const QRect header = GetWeekNoRect();
        p.fillRect(header, m_weeks.backColor);
        p.setFont(m_weeks.font);
        p.setPen(m_weeks.fontColor);
        for (int w = 0; w < weeks; ++w) {
            const QRect r = horizontal() ? QRect(header.left(), header.top() + w * m_cellHeight, m_cellWidth, m_cellHeight)
                                         : QRect(header.left() + w * m_cellWidth, header.top(), m_cellWidth, m_cellHeight);
            p.drawText(r, Qt::AlignCenter, QString::number(WeekNum(start.addDays(7 * w))));
        }
    }
    p.fillRect(GetCalendarRect(), m_color);
    // The selected date is highlighted only while the calendar has the focus.
    const bool focused = hasFocus() && focusPolicy() != Qt::NoFocus;
    for (int i = 0; i < 7 * weeks; ++i) {
        const QDate d = start.addDays(i);
        QFont f;
        QColor fc;
        QColor bg;
        setupByDate(d, f, fc, bg);
        // Placed after setupByDate, so the highlight wins over the colours of OnPaintDate.
        if (d == m_date && focused) {
            bg = palette().color(QPalette::Highlight);
            fc = palette().color(QPalette::HighlightedText);
        }
        const QRect r = GetDateRect(d);
        p.fillRect(r, bg);
        p.setFont(f);
        p.setPen(fc);
        p.drawText(r, Qt::AlignCenter, QString::number(d.day()));
        if (OnGetState) {
            TDateState state = dsNone;
            // The handler starts from no frame and a flat one; a frame that is not flat is 2
            // pixels wide.
            bool flat = true;
            OnGetState(d, state, flat);
            // One pixel inwards on the selected date, so its background shows around the frame.
            const QRect frame = d == m_date ? r.adjusted(1, 1, -1, -1) : r;
            const int width = flat ? 1 : 2;
            switch (state) {
            case dsSunken: drawFrame(p, frame, true, width); break;
            case dsRaised: drawFrame(p, frame, false, width); break;
            case dsSunkenRaised:
                drawFrame(p, frame, true, width);
                // The second frame starts where the first one ends, so the two lie side by side
                // and not over each other.
                drawFrame(p, frame.adjusted(width, width, -width, -width), false, width);
                break;
            case dsRaisedSunken:
                drawFrame(p, frame, false, width);
                drawFrame(p, frame.adjusted(width, width, -width, -width), true, width);
                break;
            case dsNone: break;
            }
        }
        // While the button is held this is the date under the mouse, so the focus frame can stand
        // on another date than the highlight.
        if (d == m_pointed && focused) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = r.adjusted(1, 1, -1, -1);
            option.backgroundColor = bg;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
        }
    }
}

// --- input

bool TVekCalendar::SetUserDate(const QDate& date)
{
    if (!isEnabled() || !date.isValid())
        return false;
    bool accept = true;
    // Asked for input by the user only; SetDate called by the program skips it.
    if (OnAcceptDate)
        OnAcceptDate(date, accept);
    if (!accept)
        return false;
    SetDate(date);
    // True means accepted, even when the date was already selected and OnChange stayed silent.
    return true;
}

void TVekCalendar::keyPressEvent(QKeyEvent* e)
{
    int days = 0;
    int months = 0;
    switch (e->key()) {
    // The arrows follow the layout: along a week they move by 1 day, across weeks by 7.
    case Qt::Key_Left: days = horizontal() ? -1 : -7; break;
    case Qt::Key_Right: days = horizontal() ? 1 : 7; break;
    case Qt::Key_Up: days = horizontal() ? -7 : -1; break;
    case Qt::Key_Down: days = horizontal() ? 7 : 1; break;
    case Qt::Key_PageUp: months = -1; break;
    case Qt::Key_PageDown: months = 1; break;
    // Other keys go to the base class, so the dialog can still act on them.
    default: QWidget::keyPressEvent(e); return;
    }
    // addMonths keeps the day, or takes the target month's last day when that month is shorter.
    SetUserDate(months ? m_date.addMonths(months) : m_date.addDays(days));
    // Accepted even when the date was refused, so the parent does not act on the key as well.
    e->accept();
}

void TVekCalendar::mousePressEvent(QMouseEvent* e)
{
    if (focusPolicy() == Qt::NoFocus)
        return QWidget::mousePressEvent(e);
    setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton) {
        m_mouseDown = true;
        const QDate under = PositionToDate(e->position().toPoint());
        // Pressing only moves the focus frame; the date is chosen on release. Off the grid the
        // frame goes back to the selected date.
        m_pointed = under.isValid() ? under : m_date;
        update();
    }
}

void TVekCalendar::mouseMoveEvent(QMouseEvent* e)
{
    // A drag that began outside this widget never set m_mouseDown and is not followed.
    if (!m_mouseDown || !(e->buttons() & Qt::LeftButton))
        return;
    const QDate under = PositionToDate(e->position().toPoint());
    m_pointed = under.isValid() ? under : m_date;
    update();
}

void TVekCalendar::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_mouseDown)
        return QWidget::mouseReleaseEvent(e);
    m_mouseDown = false;
    // Runs before the date is set, so the handler still finds the old selection and gets the new
    // date as its argument. A release outside the widget is no click.
    if (rect().contains(e->position().toPoint()) && OnClick)
        OnClick(m_pointed);
    const QDate under = PositionToDate(e->position().toPoint());
    if (under.isValid())
        SetUserDate(under);
    // Needed when the release was off the grid or the date was refused, since SetDate has then not
    // moved m_pointed.
    m_pointed = m_date;
    update();
}

void TVekCalendar::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // The highlight and the focus frame depend on the focus, so gaining or losing it needs a
    // repaint.
    update();
}

void TVekCalendar::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

bool TVekCalendar::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        QString hint;
        QRect area;
        TDayOfWeekName day = Sun;
        // The grid is tried before the day names; over the week numbers or an empty margin the
        // hint stays empty.
        if (const QDate d = PositionToDate(help->pos()); d.isValid()) {
            if (OnGetDateHint)
                OnGetDateHint(d, hint);
            area = GetDateRect(d);
        } else if (PositionToDay(help->pos(), day)) {
            if (OnGetDayHint)
                OnGetDayHint(day, hint);
            area = GetDayRect(day);
        }
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this, area);
        return true;
    }
    return QWidget::event(e);
}
