/*
 * Draws one month as a grid of day cells with bands for weekday names and week numbers, and lays
 * bars over the cells from data the owner supplies through callbacks. CalendarRect leaves room for
 * the visible bands, lineSpan divides the rest into rows and columns, and CellRect combines the
 * two. Painting, hit testing and hints take their rectangles from there, so they agree on where a
 * day lies. Days run along the rows or down the columns, depending on where the weekday band
 * stands. Cell dates count from m_firstShown, so a change of month or of first weekday needs
 * recalcDates before the repaint.
 */
#include "forms/widgets/GraafikuEelvaade.h"

#include "domain/SysNames.h"
#include "forms/base/FormEnv.h"
#include "opf/AppError.h"

#include <QHelpEvent>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcEelvaade, "wex.forms.eelvaade")

namespace {

// The bars are laid over what lies beneath at this constant alpha (of 255).
constexpr int BarAlpha = 127;
constexpr int MinutesPerDay = 1440;

QFont tahoma7()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(7);
    return f;
}

int weekdayOf(TDateTime date) { return dayOfWeek(date) - 1; }  // 0 Sunday ... 6 Saturday

}  // namespace

TGraafikuEelvaade::TGraafikuEelvaade(QWidget* parent) : QWidget(parent)
{
    setFont(tahoma7());
    // The bands keep copies of the font. A later setFont on the widget reaches the bar labels but
    // not the bands or the day numbers.
    m_weekdays.font = m_weekdays.weekendFont = m_weeknumbers.font = font();
    int year = 0, month = 0, day = 0;
    decodeDate(FormToday(), year, month, day);
    m_year = year;
    m_month = month;
    recalcDates();
}

// --- properties

void TGraafikuEelvaade::SetCurrentMonth(int year, int month)
{
    checkYearMonth(year, month);
    if (year == m_year && month == m_month)
        return;
    m_year = year;
    m_month = month;
    recalcDates();
    update();
}

void TGraafikuEelvaade::recalcDates()
{
    m_firstDay = encodeDate(m_year, m_month, 1);
    m_lastDay = encodeDate(m_year, m_month, daysInMonth(m_year, m_month));
    // Steps back from the 1st to the nearest start of a week; the added 7 keeps the remainder from
    // going negative. 1 June 2008 is a Sunday (0): with weeks starting on Monday (1) that is (0 -
    // 1 + 7) % 7 = 6 days back, 26 May.
    m_firstShown = m_firstDay - (weekdayOf(m_firstDay) - m_weekdays.startOfWeek + 7) % 7;
}

int TGraafikuEelvaade::WeeksInMonth() const
{
    // Both ends count: a month whose last day opens a week (June 2008 ends on a Monday) shows that week.
    const int days = static_cast<int>(std::lround(m_lastDay - m_firstShown)) + 1;
    // Rounds up to whole weeks. For June 2008 with Monday first, 26 May to 30 June is 36 days, and
    // (36 + 6) / 7 gives 6 weeks.
    return (days + 6) / 7;
}

void TGraafikuEelvaade::SetGridLines(bool value)
{
    m_gridLines = value;
    update();
}

QColor TGraafikuEelvaade::GridLineColor() const
{
    // An invalid colour means none was set, so the palette decides and a change of theme is
    // followed. buttonFace and textColor use the same rule.
    return m_gridLineColor.isValid() ? m_gridLineColor : palette().color(QPalette::Dark);
}

void TGraafikuEelvaade::SetGridLineColor(const QColor& color)
{
    m_gridLineColor = color;
    update();
}

void TGraafikuEelvaade::SetWeekdaysPosition(TPosition position)
{
    m_weekdays.position = position;
    // One band must label the columns and the other the rows. The band just set keeps its place
    // and the other moves if both now lie on the same axis: weekdays put on the left while the
    // week numbers are there send the week numbers to the top. The new position has to be stored
    // first, because across() is asked about it below.
    const bool weeksAcross = m_weeknumbers.position == poTop || m_weeknumbers.position == poBottom;
    if (across() && weeksAcross)
        m_weeknumbers.position = poLeft;
    else if (!across() && !weeksAcross)
        m_weeknumbers.position = poTop;
    update();
}

void TGraafikuEelvaade::SetWeeknumbersPosition(TPosition position)
{
    m_weeknumbers.position = position;
    // The same rule the other way round: here the weekday band gives way, which can turn the whole
    // grid from rows to columns.
    const bool weeksAcross = position == poTop || position == poBottom;
    if (across() && weeksAcross)
        m_weekdays.position = poLeft;
    else if (!across() && !weeksAcross)
        m_weekdays.position = poTop;
    update();
}

void TGraafikuEelvaade::SetWeekdaysVisible(bool visible)
{
    m_weekdays.visible = visible;
    update();
}

void TGraafikuEelvaade::SetWeekdaysColor(const QColor& color)
{
    m_weekdays.color = color;
    update();
}

void TGraafikuEelvaade::SetWeekdaysFont(const QFont& f, const QColor& color)
{
    m_weekdays.font = f;
    m_weekdays.fontColor = color;
    update();
}

void TGraafikuEelvaade::SetWeekendFont(const QFont& f, const QColor& color)
{
    m_weekdays.weekendFont = f;
    m_weekdays.weekendFontColor = color;
    update();
}

void TGraafikuEelvaade::SetStartOfWeek(TDayOfWeekName day)
{
    m_weekdays.startOfWeek = day;
    // The first date shown depends on the day that opens the week, so the cell dates would be
    // wrong without this.
    recalcDates();
    update();
}

void TGraafikuEelvaade::SetWeekends(TDaysOfWeekSet days)
{
    m_weekdays.weekends = days;
    update();
}

void TGraafikuEelvaade::SetWeeknumbersVisible(bool visible)
{
    m_weeknumbers.visible = visible;
    update();
}

void TGraafikuEelvaade::SetWeeknumbersColor(const QColor& color)
{
    m_weeknumbers.color = color;
    update();
}

void TGraafikuEelvaade::SetWeeknumbersFont(const QFont& f, const QColor& color)
{
    m_weeknumbers.font = f;
    m_weeknumbers.fontColor = color;
    update();
}

QColor TGraafikuEelvaade::buttonFace(const QColor& own) const
{
    return own.isValid() ? own : palette().color(QPalette::Button);
}

QColor TGraafikuEelvaade::textColor(const QColor& own) const
{
    return own.isValid() ? own : palette().color(QPalette::WindowText);
}

// --- geometry

int TGraafikuEelvaade::bandSize(bool weekdays) const
{
    if (weekdays) {
        // Weekend names have a font of their own, so the band is sized for the larger of the two.
        const QFontMetrics normal(m_weekdays.font), weekend(m_weekdays.weekendFont);
        if (across())
            return std::max(normal.height(), weekend.height()) + 4;
        // Down the side the names need their width (a layout of our own: the band's size is left open).
        int width = 0;
        for (int d = 1; d <= 7; ++d)
            width = std::max({width, normal.horizontalAdvance(ShortDayName(d)), weekend.horizontalAdvance(ShortDayName(d))});
        return width + 4;
    }
    const QFontMetrics fm(m_weeknumbers.font);
    // Beside the grid the band is two digits wide whatever the weeks shown, so the grid does not
    // shift sideways from month to month.
    const bool beside = m_weeknumbers.position == poLeft || m_weeknumbers.position == poRight;
    return (beside ? fm.horizontalAdvance(QStringLiteral("88")) : fm.height()) + 4;
}

QRect TGraafikuEelvaade::CalendarRect() const
{
    // Each visible band cuts its size off one side. In a widget 420 wide, a band of 16 on the left
    // leaves a calendar from 16 with a width of 404. Bands larger than the widget leave a size of
    // zero, not a negative one.
    int left = 0, top = 0, right = width(), bottom = height();  // right and bottom exclusive
    auto take = [&](bool visible, TPosition position, int size) {
        if (!visible)
            return;
        switch (position) {
        case poTop: top += size; break;
        case poBottom: bottom -= size; break;
        case poLeft: left += size; break;
        case poRight: right -= size; break;
        }
    };
    take(m_weekdays.visible, m_weekdays.position, bandSize(true));
    take(m_weeknumbers.visible, m_weeknumbers.position, bandSize(false));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

namespace {

// Places a band against the calendar area and makes it just as long, so the corner between the two
// bands belongs to neither. The size must be the one CalendarRect took off, or a gap or an overlap
// appears.
QRect bandBeside(const QRect& cal, TPosition position, int size)
{
    switch (position) {
    case poTop: return QRect(cal.left(), cal.top() - size, cal.width(), size);
    case poBottom: return QRect(cal.left(), cal.top() + cal.height(), cal.width(), size);
    case poLeft: return QRect(cal.left() - size, cal.top(), size, cal.height());
    case poRight: return QRect(cal.left() + cal.width(), cal.top(), size, cal.height());
    }
    return {};
}

}  // namespace

QRect TGraafikuEelvaade::RectWeekdays() const
{
    return m_weekdays.visible ? bandBeside(CalendarRect(), m_weekdays.position, bandSize(true)) : QRect();
}

QRect TGraafikuEelvaade::RectWeeknumbers() const
{
    return m_weeknumbers.visible ? bandBeside(CalendarRect(), m_weeknumbers.position, bandSize(false)) : QRect();
}

int TGraafikuEelvaade::RowCount() const { return across() ? WeeksInMonth() : 7; }
int TGraafikuEelvaade::ColCount() const { return across() ? 7 : WeeksInMonth(); }

// Gives the start and size of line i, counted from 1, when a span is divided into count rows or
// columns. The count must not be zero, as it is a divisor.
void TGraafikuEelvaade::lineSpan(int start, int span, int count, int i, bool gridLines, int& from, int& size)
{
    // One pixel of each inner grid line goes first; the remainder pixels go one each to the last lines.
    const int avail = std::max(0, span - (gridLines ? count - 1 : 0));
    const int base = avail / count;
    const int firstLonger = count - avail % count + 1;
    size = base + (i >= firstLonger ? 1 : 0);
    from = start + (i - 1) * base + std::max(0, i - firstLonger) + (gridLines ? i - 1 : 0);
}

QRect TGraafikuEelvaade::CellRect(int row, int col) const
{
    const int rows = RowCount(), cols = ColCount();
    // Rows and columns count from 1, and the number of weeks changes with the month, so a cell
    // kept from another month may no longer exist.
    if (row < 1 || row > rows || col < 1 || col > cols)
        throw EAppError(QStringLiteral("Cell index out of bounds"));
    const QRect cal = CalendarRect();
    int top = 0, h = 0, left = 0, w = 0;
    lineSpan(cal.top(), cal.height(), rows, row, m_gridLines, top, h);
    lineSpan(cal.left(), cal.width(), cols, col, m_gridLines, left, w);
    return QRect(left, top, w, h);
}

TDateTime TGraafikuEelvaade::GetCellDate(int row, int col) const
{
    // Row 2, column 3 is 9 days after the first date shown when days run across, and 15 days after
    // it when they run down. The indexes are not checked here.
    return m_firstShown + (across() ? (row - 1) * 7 + (col - 1) : (col - 1) * 7 + (row - 1));
}

// The offset counts from the first day of the week, not from Sunday. Position along the band comes
// from the cells and its thickness from the band, so names stay in line with their days even where
// cells differ by a pixel.
QRect TGraafikuEelvaade::weekdayRectAt(int offset) const
{
    const QRect band = RectWeekdays();
    const QRect cell = across() ? CellRect(1, offset + 1) : CellRect(offset + 1, 1);
    return across() ? QRect(cell.left(), band.top(), cell.width(), band.height())
                    : QRect(band.left(), cell.top(), band.width(), cell.height());
}

QRect TGraafikuEelvaade::RectWeekday(TDayOfWeekName day) const
{
    // With Monday (1) first, Sunday (0) gets offset (0 - 1 + 7) % 7 = 6, the last place.
    return weekdayRectAt((day - m_weekdays.startOfWeek + 7) % 7);
}

// Built as weekdayRectAt is, but along the other axis: the first cell of the week gives the
// position, the band the thickness.
QRect TGraafikuEelvaade::weekNumberRect(int week) const
{
    const QRect band = RectWeeknumbers();
    const QRect cell = across() ? CellRect(week, 1) : CellRect(1, week);
    return across() ? QRect(band.left(), cell.top(), band.width(), cell.height())
                    : QRect(cell.left(), band.top(), cell.width(), band.height());
}

// Tests the calendar area first, then the weekday band. A point on the week numbers, in the corner
// or outside keeps the default result with an empty rectangle.
TGrPVHitTest TGraafikuEelvaade::HitTest(int x, int y) const
{
    TGrPVHitTest hit;
    const QRect cal = CalendarRect();
    if (cal.contains(x, y)) {
        // The line that holds the coordinate (0: none) and whether it lies on the grid line after one.
        auto find = [this](int start, int span, int count, int at, bool& onLine) {
            for (int i = 1; i <= count; ++i) {
                int from = 0, size = 0;
                lineSpan(start, span, count, i, m_gridLines, from, size);
                if (at >= from && at < from + size)
                    return i;
                // The pixel right after a line is the one lineSpan set aside for the grid. The
                // last line has none, and the cal.contains test above keeps such a point out.
                if (m_gridLines && at == from + size) {
                    onLine = true;
                    return 0;
                }
            }
            return 0;
        };
        bool onLine = false;
        const int row = find(cal.top(), cal.height(), RowCount(), y, onLine);
        const int col = find(cal.left(), cal.width(), ColCount(), x, onLine);
        // Both coordinates must fall inside a line; a point in a valid row but on the pixel
        // between two columns is a grid line.
        if (row && col) {
            hit.kind = hkDayCell;
            hit.rect = CellRect(row, col);
            hit.date = GetCellDate(row, col);
            // The share of the cell's width left of the point. The extra pixel matches the scale
            // of the bars in paintItems: 30 pixels into a cell 59 wide gives 30 / 60 = 0.5.
            hit.fraction = double(x - hit.rect.left()) / (hit.rect.width() + 1);
        } else if (onLine) {
            hit.kind = hkGridLine;
        }
        return hit;
    }
    if (m_weekdays.visible && RectWeekdays().contains(x, y)) {
        for (int offset = 0; offset < 7; ++offset) {
            const QRect r = weekdayRectAt(offset);
            if (r.contains(x, y)) {
                hit.kind = hkWeekday;
                hit.rect = r;
                // Weekdays count from 0 for Sunday here, while the day name functions are given 1
                // to 7, hence the added one where a name is fetched.
                hit.weekday = static_cast<quint8>((m_weekdays.startOfWeek + offset) % 7);
                return hit;
            }
            if (m_gridLines && (across() ? x == r.left() + r.width() : y == r.top() + r.height())) {
                hit.kind = hkGridLine;
                return hit;
            }
        }
    }
    return hit;
}

TGrPVItemHintData TGraafikuEelvaade::HintAt(const QPoint& point, QRect& area) const
{
    const TGrPVHitTest hit = HitTest(point.x(), point.y());
    TGrPVItemHintData hint;
    area = hit.rect;
    if (hit.kind == hkDayCell)
        hint.text = FormDateText(QStringLiteral("dd mmmm yyyy"), hit.date);
    else if (hit.kind == hkWeekday)
        hint.text = LongDayName(hit.weekday + 1);
    if (!OnGetHint)
        return hint;
    // The hook gets the default text already filled in, so it can keep, extend or replace it, and
    // may set the span the hint stands for.
    OnGetHint(hit, hint);
    if (hit.kind != hkDayCell || !across())
        return hint;
    // A span of time beyond the cell (a shift over midnight) keeps the hint along the whole of it.
    const QRect cal = CalendarRect();
    // The width of one day in pixels, its grid pixel included. With a pitch of 60, a span starting
    // 6 hours before the cell's date moves the left edge 15 pixels to the left, at most to the
    // calendar's edge.
    const int pitch = hit.rect.width() + 1;
    if (!isEmptyDate(hint.from))
        area.setLeft(std::max(cal.left(), hit.rect.left() + static_cast<int>(std::trunc((hint.from - hit.date) * pitch))));
    if (!isEmptyDate(hint.to)) {
        // Measured from the end of the day: a span ending at 06:00 the next morning adds a quarter
        // of the pitch.
        const int right = hit.rect.left() + hit.rect.width() + static_cast<int>(std::trunc((hint.to - (hit.date + 1)) * pitch));
        // The computed edge is exclusive, but setRight wants the last pixel inside, hence the
        // minus one.
        area.setRight(std::min(cal.left() + cal.width(), right) - 1);
    }
    return hint;
}

QSize TGraafikuEelvaade::sizeHint() const { return {420, 260}; }

// --- painting

void TGraafikuEelvaade::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Paint(p);
}

namespace {

void flatRaisedEdge(QPainter& p, const QRect& r, const QPalette& palette)
{
    p.setPen(palette.color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // The dark lines come second, so the two corners they share with the light ones end up dark.
    p.setPen(palette.color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

void TGraafikuEelvaade::Paint(QPainter& p)
{
    // The order of layers matters: background, bands, day numbers, grid lines, and the bars last,
    // because they are blended with what is already there.
    p.fillRect(rect(), palette().color(QPalette::Base));
    paintBands(p);

    const QRect cal = CalendarRect();
    const int rows = RowCount(), cols = ColCount();
    for (int row = 1; row <= rows; ++row)
        for (int col = 1; col <= cols; ++col) {
            const QRect r = CellRect(row, col);
            const TDateTime date = GetCellDate(row, col);
            const bool weekend = m_weekdays.weekends & dayBit(static_cast<TDayOfWeekName>(weekdayOf(date)));
            // The owner's drawing hook may change pen, font or clip; save and restore keep that
            // out of the next cell. The clip holds its drawing inside the cell.
            p.save();
            p.setClipRect(r);
            p.setFont(weekend ? m_weekdays.weekendFont : m_weekdays.font);
            p.setPen(weekend ? m_weekdays.weekendFontColor : textColor(m_weekdays.fontColor));
            bool done = false;
            if (OnCustomDrawDay)
                OnCustomDrawDay(date, p, r, done);
            // The hook sets done to replace the day number. If it leaves done false, the number is
            // drawn on top of whatever it painted.
            if (!done) {
                int year = 0, month = 0, day = 0;
                decodeDate(date, year, month, day);
                p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral(" ") + QString::number(day));
            }
            p.restore();
        }
    if (m_gridLines) {
        p.setPen(GridLineColor());
        // Starts at the second column, as only inner lines exist: each lies on the pixel just
        // before its column, which lineSpan left free. The rows below work alike.
        for (int col = 2; col <= cols; ++col) {
            const int x = CellRect(1, col).left() - 1;
            p.drawLine(x, cal.top(), x, cal.top() + cal.height() - 1);
        }
        for (int row = 2; row <= rows; ++row) {
            const int y = CellRect(row, 1).top() - 1;
            p.drawLine(cal.left(), y, cal.left() + cal.width() - 1, y);
        }
    }
    if (OnGetItemCount)
        paintItems(p);
}

void TGraafikuEelvaade::paintBands(QPainter& p)
{
    const int weeks = WeeksInMonth();
    if (m_weeknumbers.visible) {
        const QRect band = RectWeeknumbers();
        p.fillRect(band, buttonFace(m_weeknumbers.color));
        flatRaisedEdge(p, band, palette());
        p.setFont(m_weeknumbers.font);
        for (int w = 1; w <= weeks; ++w) {
            const QRect r = weekNumberRect(w);
            p.setPen(textColor(m_weeknumbers.fontColor));
            // The number belongs to the first day of the displayed week, even when that day falls
            // in the month before.
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::number(WeekNum(toQDate(m_firstShown + (w - 1) * 7))));
            // Separators stand only between weeks and stop short of the band's ends, so they do
            // not cut through its raised edge.
            if (m_gridLines && w > 1) {
                p.setPen(GridLineColor());
                if (across())
                    p.drawLine(band.left() + 2, r.top() - 1, band.right() - 2, r.top() - 1);
                else
                    p.drawLine(r.left() - 1, band.top() + 2, r.left() - 1, band.bottom() - 2);
            }
        }
    }
    if (m_weekdays.visible) {
        const QRect band = RectWeekdays();
        p.fillRect(band, buttonFace(m_weekdays.color));
        flatRaisedEdge(p, band, palette());
        for (int offset = 0; offset < 7; ++offset) {
            // Turns the place in the band into a weekday from 0 for Sunday: with Monday first,
            // offset 6 gives (1 + 6) % 7 = 0.
            const int weekday = (m_weekdays.startOfWeek + offset) % 7;
            const bool weekend = m_weekdays.weekends & dayBit(static_cast<TDayOfWeekName>(weekday));
            const QRect r = weekdayRectAt(offset);
            p.setFont(weekend ? m_weekdays.weekendFont : m_weekdays.font);
            p.setPen(weekend ? m_weekdays.weekendFontColor : textColor(m_weekdays.fontColor));
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, ShortDayName(weekday + 1));
            if (m_gridLines && offset > 0) {
                p.setPen(GridLineColor());
                if (across())
                    p.drawLine(r.left() - 1, band.top() + 2, r.left() - 1, band.bottom() - 2);
                else
                    p.drawLine(band.left() + 2, r.top() - 1, band.right() - 2, r.top() - 1);
            }
        }
    }
}

// Asks the owner for the bars of each date shown, neighbouring months' days included, and paints a
// bar as one or two pieces.
void TGraafikuEelvaade::paintItems(QPainter& p)
{
    const QRect cal = CalendarRect();
    const int calRight = cal.left() + cal.width();  // exclusive
    const int rows = RowCount(), cols = ColCount();
    try {
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= cols; ++col) {
                const TDateTime date = GetCellDate(row, col);
                int count = 0;
                OnGetItemCount(date, count);
                const QRect r = CellRect(row, col);
                for (int index = 0; index < count; ++index) {
                    TGrPVItemData data;
                    if (OnGetItemData)
                        OnGetItemData(date, index, data);
                    if (data.length <= 0)
                        continue;
                    // Start and length are in minutes. A cell 59 wide counts as 60 with its grid
                    // pixel, so a start of 480 lies 20 pixels in and a length of 600 is 25 pixels
                    // wide.
                    const double perMinute = double(r.width() + 1) / MinutesPerDay;
                    const int x = r.left() + static_cast<int>(std::trunc(data.start * perMinute));
                    const int w = static_cast<int>(std::trunc(perMinute * data.length));
                    QRect first, rest;
                    if (across()) {
                        // The bar runs on over the next cells of the row; past the row's end it goes on at the
                        // start of the next row (in the last row it ends there).
                        first = QRect(x, r.top(), std::min(x + w, calRight) - x, r.height());
                        // With the calendar ending at 420, a bar from 400 that is 50 wide paints
                        // 20 pixels here and carries 30 over to the next row.
                        const int over = x + w - calRight;
                        if (over > 0 && row < rows) {
                            const QRect next = CellRect(row + 1, 1);
                            rest = QRect(next.left(), next.top(), over, next.height());
                        }
                    } else {
                        // Days run down the columns: the bar ends at its cell and goes on in the next day's cell.
                        const int cellRight = r.left() + r.width() + (m_gridLines ? 1 : 0);
                        first = QRect(x, r.top(), std::min(x + w, cellRight) - x, r.height());
                        const int over = x + w - cellRight;
                        if (over > 0 && (row < rows || col < cols)) {
                            // Below the last row the next day is at the top of the following
                            // column. The part carried over is held to one cell's width.
                            const QRect next = row < rows ? CellRect(row + 1, col) : CellRect(1, col + 1);
                            rest = QRect(next.left(), next.top(), std::min(over, next.width()), next.height());
                        }
                    }
                    // A piece that was not needed is an empty rectangle, which paintPiece skips.
                    paintPiece(p, first, data);
                    paintPiece(p, rest, data);
                    // The text is written once, on the wider piece; with equal widths the first
                    // one gets it.
                    const QRect& label = rest.width() > first.width() ? rest : first;
                    if (!data.text.isEmpty() && label.width() > 0) {
                        p.save();
                        p.setClipRect(label);
                        p.setFont(font());
                        p.setPen(Qt::blue);
                        p.drawText(label.adjusted(0, 0, 0, -1), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, data.text);
                        p.restore();
                    }
                }
            }
    } catch (const std::exception& e) {
        // A failed read of the owner's data leaves the rest of the bars out; the month itself stays drawn.
        qCWarning(lcEelvaade) << "preview items:" << e.what();
    }
}

void TGraafikuEelvaade::paintPiece(QPainter& p, const QRect& piece, const TGrPVItemData& data)
{
    if (piece.width() <= 0 || piece.height() <= 0)
        return;
    // Fill and outline are blended together over what lies beneath.
    QImage layer(piece.size(), QImage::Format_ARGB32_Premultiplied);
    // The layer is composed first and blended as a whole. Drawn one after the other at this alpha,
    // the fill would show through the outline.
    layer.fill(data.color);
    {
        // The inner block ends this painter before the layer is drawn, so the image is finished by
        // then.
        QPainter lp(&layer);
        lp.setPen(DarkColor(QColor(Qt::yellow), 25));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is
        // made smaller to keep the right and bottom edges inside the layer.
        lp.drawRect(layer.rect().adjusted(0, 0, -1, -1));
    }
    p.save();
    // About half strength, so day numbers and grid lines remain readable under a bar.
    p.setOpacity(BarAlpha / 255.0);
    p.drawImage(piece.topLeft(), layer);
    p.restore();
}

bool TGraafikuEelvaade::event(QEvent* e)
{
    if (e->type() != QEvent::ToolTip)
        return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    QRect area;
    QString text;
    // The owner's hint hook may throw, and an exception must not pass out through Qt's event
    // handling. The text then stays empty and any tip on show is hidden.
    try {
        text = HintAt(help->pos(), area).text;
    } catch (const std::exception& ex) {
        qCWarning(lcEelvaade) << "preview hint:" << ex.what();
    }
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this, area);
    return true;
}
