#pragma once
// Reads the laid-out pages of a report back (its page contents and fonts, before the file is written) and
// finds texts that run over a frame line, into each other, under a fill painted after them or off the paper:
// each shown glyph measured by its bounding box in the fonts' metrics (marks of capitals and descenders
// included), against the stroked lines, the filled rectangles and the clip of the same page. Turned texts (the 45-degree captions) are measured along their
// own baseline, without the clip.

#include "opf/fb/Win1252.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/StandardFontMetrics.h"
#include "reports/pdf/cPDFReport.h"
#include "reports/pdf/cPDFReportFonts.h"
#include "reports/pdf/cPDFReportObjects.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace pdflayout {

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box cut(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
};

struct Point {
    double x, y;
};
using Quad = std::array<Point, 4>;

struct TextRun {
    int page = 0;
    QString text;
    Box box;  // around every glyph (a level text's glyphs clipped)
    bool turned = false;
    bool clipped = false;
    // One outline a glyph that draws: its bounding box from the font's metrics; a level text's cut to the clip.
    std::vector<Quad> glyphs;
    int order = 0;  // when it was painted among the page's texts and fills
    double cutAcross = 0;  // how much of a level glyph's height the clip hides where its width shows
};

struct Segment {
    double x0, y0, x1, y1;
    double width = 1;  // the line width it was stroked with (0: the thinnest line the device draws)
};

struct Fill {
    Box box;
    int order = 0;
};

struct PageLayout {
    std::vector<TextRun> texts;
    std::vector<Segment> lines;
    std::vector<Fill> fills;
};

struct FontMetrics {
    const StandardFontMetrics::GlyphWidths* widths = nullptr;
    const StandardFontMetrics::GlyphBoxes* boxes = nullptr;
};

class Reader {
public:
    Reader(const QByteArray& content, const std::map<QByteArray, FontMetrics>& fonts, int page)
        : m_s(content), m_fonts(fonts), m_page(page)
    {
    }

    PageLayout read()
    {
        while (skipBlanks()) {
            const char c = m_s[m_i];
            if (c == '(') {
                m_ops.push_back(readString());
            } else if (c == '/') {
                m_ops.push_back(readWord());
            } else if (c == '[' || c == ']') {
                ++m_i;
            } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '+') {
                m_ops.push_back(readWord());
            } else {
                op(readWord());
                m_ops.clear();
            }
        }
        return m_out;
    }

private:
    struct Matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    };

    bool skipBlanks()
    {
        while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i])))
            ++m_i;
        return m_i < m_s.size();
    }
    QByteArray readWord()
    {
        const qsizetype start = m_i;
        ++m_i;
        while (m_i < m_s.size() && !std::isspace(static_cast<unsigned char>(m_s[m_i])) && m_s[m_i] != '(' && m_s[m_i] != '/'
               && m_s[m_i] != '[' && m_s[m_i] != ']')
            ++m_i;
        return m_s.mid(start, m_i - start);
    }
    QByteArray readString()
    {
        QByteArray text;
        int depth = 0;
        ++m_i;
        for (; m_i < m_s.size(); ++m_i) {
            const char c = m_s[m_i];
            if (c == '\\' && m_i + 1 < m_s.size()) {
                text += m_s[++m_i];
                continue;
            }
            if (c == '(')
                ++depth;
            if (c == ')' && depth-- == 0)
                break;
            text += c;
        }
        ++m_i;
        return "(" + text;
    }
    // The segment as it is drawn: with a dash pattern, its dashes alone (each subpath starts the pattern anew).
    void stroke(const Segment& segment)
    {
        std::vector<double> dash;
        double period = 0;
        for (const QByteArray& d : m_dash) {
            dash.push_back(std::max(d.toDouble(), 0.0));
            period += dash.back();
        }
        if (dash.empty() || period <= 0) {
            m_out.lines.push_back(segment);
            return;
        }
        if (dash.size() % 2)
            dash.insert(dash.end(), dash.begin(), dash.end());
        const double length = std::hypot(segment.x1 - segment.x0, segment.y1 - segment.y0);
        if (length <= 0)
            return;
        const auto at = [&](double t) { return std::pair{segment.x0 + (segment.x1 - segment.x0) * t / length, segment.y0 + (segment.y1 - segment.y0) * t / length}; };
        double pos = -std::fmod(m_dashPhase, period);
        for (size_t i = 0; pos < length; i = (i + 1) % dash.size()) {
            const double end = pos + dash[i];
            if (i % 2 == 0 && end > 0) {
                const auto [x0, y0] = at(std::max(pos, 0.0));
                const auto [x1, y1] = at(std::min(end, length));
                m_out.lines.push_back({x0, y0, x1, y1, segment.width});
            }
            pos = end;
        }
    }
    // The rectangles of the path, painted over what lies under them (a clip's own rectangle is not).
    void fill()
    {
        for (const Box& r : m_rects)
            m_out.fills.push_back({m_clip ? r.cut(*m_clip) : r, m_order++});
    }
    double num(int fromEnd) const { return m_ops.size() >= size_t(fromEnd) ? m_ops[m_ops.size() - size_t(fromEnd)].toDouble() : 0; }

    void moveLine(double tx, double ty)
    {
        m_lm.e += tx * m_lm.a + ty * m_lm.c;
        m_lm.f += tx * m_lm.b + ty * m_lm.d;
        m_tm = m_lm;
    }
    void show(const QByteArray& raw)
    {
        const QByteArray text = raw.mid(1);
        const FontMetrics font = m_fonts.count(m_font) ? m_fonts.at(m_font) : FontMetrics{};
        TextRun run;
        run.page = m_page;
        run.text = fb::fromWin1252(text);
        run.turned = std::abs(m_tm.b) > 0.001;
        run.clipped = m_clip.has_value();
        run.order = m_order++;
        const auto at = [&](double u, double v) { return Point{m_tm.e + u * m_tm.a + v * m_tm.c, m_tm.f + u * m_tm.b + v * m_tm.d}; };
        double u = 0;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            const double w = font.widths ? (*font.widths)[byte] * m_size / 1000.0 : 0;
            const StandardFontMetrics::GlyphBox b = font.boxes ? (*font.boxes)[byte] : StandardFontMetrics::GlyphBox{};
            const double left = u + b.Left * m_size / 1000.0, right = u + b.Right * m_size / 1000.0;
            const double below = b.Below * m_size / 1000.0, above = b.Above * m_size / 1000.0;
            if (right > left && above > below) {
                if (run.turned) {
                    run.glyphs.push_back({at(left, below), at(right, below), at(right, above), at(left, above)});
                } else {
                    Box glyph{m_tm.e + left, m_tm.f + below, m_tm.e + right, m_tm.f + above};
                    if (m_clip) {
                        const Box whole = glyph;
                        glyph = glyph.cut(*m_clip);
                        if (glyph.x1 > glyph.x0)
                            run.cutAcross = std::max({run.cutAcross, glyph.y0 - whole.y0, whole.y1 - glyph.y1});
                    }
                    if (!glyph.empty())
                        run.glyphs.push_back({Point{glyph.x0, glyph.y0}, {glyph.x1, glyph.y0}, {glyph.x1, glyph.y1}, {glyph.x0, glyph.y1}});
                }
            }
            u += w;
        }
        if (!run.glyphs.empty() || run.cutAcross > 0) {
            run.box = {1e18, 1e18, -1e18, -1e18};
            for (const Quad& q : run.glyphs)
                for (const Point& c : q)
                    run.box = {std::min(run.box.x0, c.x), std::min(run.box.y0, c.y), std::max(run.box.x1, c.x), std::max(run.box.y1, c.y)};
            if (run.glyphs.empty())
                run.box = {m_tm.e, m_tm.f, m_tm.e + u, m_tm.f};
            m_out.texts.push_back(run);
        }
        m_tm.e += u * m_tm.a;
        m_tm.f += u * m_tm.b;
    }
    void op(const QByteArray& o)
    {
        if (o == "BT") {
            m_tm = m_lm = Matrix{};
        } else if (o == "Tf") {
            m_font = m_ops.size() >= 2 ? m_ops[m_ops.size() - 2] : QByteArray();
            m_size = num(1);
        } else if (o == "TL") {
            m_leading = num(1);
        } else if (o == "Td") {
            moveLine(num(2), num(1));
        } else if (o == "TD") {
            m_leading = -num(1);
            moveLine(num(2), num(1));
        } else if (o == "Tm") {
            m_lm = m_tm = Matrix{num(6), num(5), num(4), num(3), num(2), num(1)};
        } else if (o == "T*") {
            moveLine(0, -m_leading);
        } else if (o == "Tj") {
            if (!m_ops.empty())
                show(m_ops.back());
        } else if (o == "'") {
            moveLine(0, -m_leading);
            if (!m_ops.empty())
                show(m_ops.back());
        } else if (o == "w") {
            m_width = num(1);
        } else if (o == "q") {
            m_clips.push_back({m_clip, m_width});
        } else if (o == "Q") {
            if (!m_clips.empty()) {
                std::tie(m_clip, m_width) = m_clips.back();
                m_clips.pop_back();
            }
        } else if (o == "m") {
            m_at = {num(2), num(1)};
        } else if (o == "l") {
            m_path.push_back({m_at.first, m_at.second, num(2), num(1)});
            m_at = {num(2), num(1)};
        } else if (o == "re") {
            const double x = num(4), y = num(3), w = num(2), h = num(1);
            m_rect = Box{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
            m_rects.push_back(*m_rect);
            m_path.push_back({x, y, x + w, y});
            m_path.push_back({x + w, y, x + w, y + h});
            m_path.push_back({x + w, y + h, x, y + h});
            m_path.push_back({x, y + h, x, y});
        } else if (o == "W") {
            if (m_rect)
                m_clip = m_clip ? m_clip->cut(*m_rect) : *m_rect;
        } else if (o == "d") {
            // "[on off ...] phase d": the brackets are skipped, so the numbers before the phase are the array.
            m_dash.assign(m_ops.begin(), m_ops.end() - (m_ops.empty() ? 0 : 1));
            m_dashPhase = num(1);
        } else if (o == "S" || o == "s" || o == "B" || o == "b" || o == "B*" || o == "b*") {
            if (o != "S" && o != "s")
                fill();
            for (Segment& segment : m_path) {
                segment.width = m_width;
                stroke(segment);
            }
            m_path.clear();
            m_rect.reset();
            m_rects.clear();
        } else if (o == "n" || o == "f" || o == "F" || o == "f*") {
            if (o != "n")
                fill();
            m_path.clear();
            m_rect.reset();
            m_rects.clear();
        }
    }

    const QByteArray& m_s;
    const std::map<QByteArray, FontMetrics>& m_fonts;
    int m_page;
    qsizetype m_i = 0;
    std::vector<QByteArray> m_ops;
    Matrix m_tm, m_lm;
    double m_leading = 0, m_size = 0, m_width = 1;
    QByteArray m_font;
    std::optional<Box> m_clip, m_rect;
    std::vector<Box> m_rects;
    int m_order = 0;
    std::vector<std::pair<std::optional<Box>, double>> m_clips;
    std::pair<double, double> m_at{0, 0};
    std::vector<Segment> m_path;
    std::vector<QByteArray> m_dash;
    double m_dashPhase = 0;
    PageLayout m_out;
};

// Every page of the laid-out report.
inline std::vector<PageLayout> pagesOf(TBasePDFReport& report)
{
    std::map<QByteArray, FontMetrics> fonts;
    for (int i = 0; i < report.Fonts().GetCount(); ++i) {
        const TPDFBase14Font& f = report.Fonts().GetItem(i);
        fonts[f.ResName()] = {&StandardFontMetrics::Widths(f.Family(), f.Bold(), f.Italic()),
                              &StandardFontMetrics::Boxes(f.Family(), f.Bold(), f.Italic())};
    }
    std::vector<PageLayout> pages;
    for (int p = 0; p < report.Pages().GetCount(); ++p)
        pages.push_back(Reader(report.Pages().GetPage(p).Content().Data, fonts, p + 1).read());
    return pages;
}

// The depth by which two convex outlines overlap (separating axes); 0 or less when they do not meet. A line
// is an outline of two points.
inline double overlapDepth(const std::vector<Point>& a, const std::vector<Point>& b)
{
    double depth = 1e9;
    for (const std::vector<Point>* shape : {&a, &b})
        for (size_t i = 0; i < shape->size(); ++i) {
            const Point p = (*shape)[i], q = (*shape)[(i + 1) % shape->size()];
            const double nx = q.y - p.y, ny = p.x - q.x, len = std::hypot(nx, ny);
            if (len < 1e-9)
                continue;
            const auto span = [&](const std::vector<Point>& s) {
                double lo = 1e18, hi = -1e18;
                for (const Point& c : s) {
                    const double d = (c.x * nx + c.y * ny) / len;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::pair{lo, hi};
            };
            const auto [alo, ahi] = span(a);
            const auto [blo, bhi] = span(b);
            // Across a line, how far it lies inside the other outline.
            if (ahi - alo < 1e-9)
                depth = std::min(depth, std::min(alo - blo, bhi - alo));
            else if (bhi - blo < 1e-9)
                depth = std::min(depth, std::min(blo - alo, ahi - blo));
            else
                depth = std::min(depth, std::min(ahi, bhi) - std::max(alo, blo));
        }
    return depth;
}

inline std::vector<Point> outline(const Quad& q)
{
    return {q.begin(), q.end()};
}
inline std::vector<Point> outline(const Box& b)
{
    return {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
}
// How deep any glyph of the text reaches into the outline.
inline double overlapDepth(const TextRun& a, const std::vector<Point>& b)
{
    double depth = 0;
    for (const Quad& glyph : a.glyphs)
        depth = std::max(depth, overlapDepth(outline(glyph), b));
    return depth;
}
inline double overlapDepth(const TextRun& a, const TextRun& b)
{
    const Box both = a.box.cut(b.box);
    if (both.x1 <= both.x0 || both.y1 <= both.y0)
        return 0;
    double depth = 0;
    for (const Quad& glyph : b.glyphs)
        depth = std::max(depth, overlapDepth(a, outline(glyph)));
    return depth;
}

// A line that a report draws through texts on purpose, which the check lets pass.
using Accepted = std::function<bool(const TextRun&, const Segment&)>;
// The day chart's thin hour lines run under its bars and their clipped texts on purpose (its frames do not).
inline bool hourLineUnderABar(const TextRun& t, const Segment& s)
{
    return t.clipped && s.width == 0 && std::abs(s.x0 - s.x1) < 0.001;
}

inline QString describe(const TextRun& t)
{
    if (t.turned) {
        const Point from = t.glyphs.front()[0];
        return QStringLiteral("page %1: turned \"%2\" (from %3, %4)").arg(t.page).arg(t.text).arg(from.x, 0, 'f', 2).arg(from.y, 0, 'f', 2);
    }
    return QStringLiteral("page %1: \"%2\" (%3..%4, %5..%6)")
        .arg(t.page)
        .arg(t.text)
        .arg(t.box.x0, 0, 'f', 2)
        .arg(t.box.x1, 0, 'f', 2)
        .arg(t.box.y0, 0, 'f', 2)
        .arg(t.box.y1, 0, 'f', 2);
}

// Where a stroked line runs through the text's glyphs; with a clearance, also a vertical line that comes
// closer than that to a level text's glyph at its side. Empty when it keeps clear.
inline QString crossing(const TextRun& t, const Segment& s, double slack, double clearance)
{
    const Box reach{std::min(s.x0, s.x1) - clearance - 1, std::min(s.y0, s.y1) - 1, std::max(s.x0, s.x1) + clearance + 1,
                    std::max(s.y0, s.y1) + 1};
    const Box near = t.box.cut(reach);
    if (near.x1 < near.x0 || near.y1 < near.y0)
        return {};
    const bool vertical = std::abs(s.x0 - s.x1) < 0.001, horizontal = std::abs(s.y0 - s.y1) < 0.001;
    if (t.turned || (!vertical && !horizontal))
        return overlapDepth(t, std::vector<Point>{{s.x0, s.y0}, {s.x1, s.y1}}) > slack
                   ? QStringLiteral(" crosses the line (%1, %2)..(%3, %4)").arg(s.x0).arg(s.y0).arg(s.x1).arg(s.y1)
                   : QString();
    for (const Quad& q : t.glyphs) {
        const Box g{q[0].x, q[0].y, q[2].x, q[2].y};
        if (vertical) {
            const double lo = std::min(s.y0, s.y1), hi = std::max(s.y0, s.y1);
            if (s.x0 > g.x0 - clearance + slack && s.x0 < g.x1 + clearance - slack && hi > g.y0 + slack && lo < g.y1 - slack)
                return (s.x0 > g.x0 && s.x0 < g.x1 ? QStringLiteral(" crosses x=%1") : QStringLiteral(" touches x=%1")).arg(s.x0);
        } else {
            const double lo = std::min(s.x0, s.x1), hi = std::max(s.x0, s.x1);
            if (s.y0 > g.y0 + slack && s.y0 < g.y1 - slack && hi > g.x0 + slack && lo < g.x1 - slack)
                return QStringLiteral(" crosses y=%1").arg(s.y0);
        }
    }
    return {};
}

// What runs over a frame line, into another text or under a fill painted after it, one line a finding
// ("page 2: "12:30" crosses x=140"); with a clearance, also a level text that comes closer than that to a
// line at its side.
inline QStringList overlaps(TBasePDFReport& report, double slack = 0.05, const Accepted& accepted = {}, double clearance = 0)
{
    QStringList found;
    for (const PageLayout& page : pagesOf(report)) {
        for (size_t i = 0; i < page.texts.size(); ++i) {
            const TextRun& t = page.texts[i];
            const QString where = describe(t);
            if (t.cutAcross > slack)
                found << where + QStringLiteral(" loses %1 of its height to the clip").arg(t.cutAcross, 0, 'f', 2);
            for (const Segment& s : page.lines) {
                if (accepted && accepted(t, s))
                    continue;
                if (const QString how = crossing(t, s, slack, clearance); !how.isEmpty()) {
                    found << where + how;
                    break;
                }
            }
            for (const Fill& f : page.fills)
                if (f.order > t.order && !f.box.empty() && overlapDepth(t, outline(f.box)) > slack) {
                    found << where + QStringLiteral(" is painted over by the fill (%1..%2, %3..%4)")
                                         .arg(f.box.x0, 0, 'f', 2)
                                         .arg(f.box.x1, 0, 'f', 2)
                                         .arg(f.box.y0, 0, 'f', 2)
                                         .arg(f.box.y1, 0, 'f', 2);
                    break;
                }
            for (size_t j = i + 1; j < page.texts.size(); ++j) {
                const TextRun& o = page.texts[j];
                if (overlapDepth(t, o) > slack)
                    found << where + QStringLiteral(" runs into \"%1\"").arg(o.text);
            }
        }
    }
    return found;
}

// The printable area of the report's pages: the paper (or the page widened to the table) less the printer's
// non-printable margins.
inline Box cropBox(TBasePDFReport& report)
{
    const double w = report.FitPageSize ? report.CustomPageWidth : TBasePDFReport::GetPageWidth(report.PaperSize, report.Orientation);
    const double h = report.FitPageSize ? report.CustomPageHeight : TBasePDFReport::GetPageHeight(report.PaperSize, report.Orientation);
    const TPDFMargins& np = report.NPMargins;
    return {np.Left * PointsPerMillimetre, np.Bottom * PointsPerMillimetre, w - np.Right * PointsPerMillimetre,
            h - np.Top * PointsPerMillimetre};
}

// The rightmost point any text of the report reaches, turned captions included; a page's label, which
// stands in the bottom margin at the paper's edge whatever its width, is left out.
inline double contentRight(TBasePDFReport& report)
{
    const double bottomMargin = report.Margins.Bottom * PointsPerMillimetre;
    double right = 0;
    for (const PageLayout& page : pagesOf(report))
        for (const TextRun& t : page.texts)
            if (t.box.y1 > bottomMargin)
                right = std::max(right, t.box.x1);
    return right;
}

// What the printer cuts off: texts, turned ones included, whose glyphs reach out of the page's crop box,
// one line a finding.
inline QStringList outsideCropBox(TBasePDFReport& report, double slack = 0.05)
{
    const Box crop = cropBox(report);
    QStringList found;
    for (const PageLayout& page : pagesOf(report))
        for (const TextRun& t : page.texts)
            if (t.box.x0 < crop.x0 - slack || t.box.x1 > crop.x1 + slack || t.box.y0 < crop.y0 - slack || t.box.y1 > crop.y1 + slack)
                found << describe(t) + QStringLiteral(" reaches out of the crop box (%1..%2, %3..%4) to (%5..%6, %7..%8)")
                                           .arg(crop.x0, 0, 'f', 2)
                                           .arg(crop.x1, 0, 'f', 2)
                                           .arg(crop.y0, 0, 'f', 2)
                                           .arg(crop.y1, 0, 'f', 2)
                                           .arg(t.box.x0, 0, 'f', 2)
                                           .arg(t.box.x1, 0, 'f', 2)
                                           .arg(t.box.y0, 0, 'f', 2)
                                           .arg(t.box.y1, 0, 'f', 2);
    return found;
}

}  // namespace pdflayout
