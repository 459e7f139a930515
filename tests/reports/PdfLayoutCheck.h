#pragma once
// Reads the laid-out pages of a report back (its page contents and fonts, before the file is written) and
// finds texts that run over a frame line or into each other: the boxes of the shown texts measured with the
// fonts' glyph widths, against the stroked lines and rectangles of the same page and the clip in force.
// Turned texts (the 45-degree captions) are measured along their own baseline, without the clip.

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

struct TextRun {
    int page = 0;
    QString text;
    Box box;  // the glyphs' extent: from the descender to the cap height, clipped
    bool turned = false;
    bool clipped = false;
    std::array<Point, 4> corners{};  // the baseline to the cap height along the text's own baseline, unclipped
    std::optional<std::array<Point, 4>> descender;  // below the baseline, from the first letter that reaches there
};

struct Segment {
    double x0, y0, x1, y1;
    double width = 1;  // the line width it was stroked with (0: the thinnest line the device draws)
};

struct PageLayout {
    std::vector<TextRun> texts;
    std::vector<Segment> lines;
};

// Texts' heights above and below the baseline, in parts of the font size (Helvetica's cap height, and the
// depth of its letters with descenders and of its comma).
constexpr double CapHeight = 0.718;
inline double descent(char c)
{
    if (QByteArrayView("gjpqyQ()[]{}|@J\xe7\xb5").contains(c))
        return 0.207;
    return c == ',' || c == ';' ? 0.147 : 0;
}
inline double descent(const QByteArray& text)
{
    double d = 0;
    for (const char c : text)
        d = std::max(d, descent(c));
    return d;
}

class Reader {
public:
    Reader(const QByteArray& content, const std::map<QByteArray, const StandardFontMetrics::GlyphWidths*>& fonts, int page)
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
        const auto* widths = m_fonts.count(m_font) ? m_fonts.at(m_font) : nullptr;
        const double w = widths ? double(StandardFontMetrics::TextWidth(*widths, text)) * m_size / 1000.0 : 0;
        TextRun run;
        run.page = m_page;
        run.text = fb::fromWin1252(text);
        run.turned = std::abs(m_tm.b) > 0.001;
        run.clipped = m_clip.has_value();
        const double below = -descent(text) * m_size, above = CapHeight * m_size;
        const auto at = [&](double u, double v) { return Point{m_tm.e + u * m_tm.a + v * m_tm.c, m_tm.f + u * m_tm.b + v * m_tm.d}; };
        run.corners = {at(0, 0), at(w, 0), at(w, above), at(0, above)};
        // A turned text's letters reach below its baseline only from its first letter that does.
        qsizetype deep = 0;
        while (deep < text.size() && descent(text[deep]) == 0)
            ++deep;
        if (deep < text.size() && widths) {
            const double u = double(StandardFontMetrics::TextWidth(*widths, text.left(deep))) * m_size / 1000.0;
            run.descender = {at(u, below), at(w, below), at(w, 0), at(u, 0)};
        }
        if (!run.turned) {
            run.box = {m_tm.e, m_tm.f + below, m_tm.e + w, m_tm.f + above};
            if (m_clip)
                run.box = run.box.cut(*m_clip);
        }
        if (!text.isEmpty() && (run.turned ? w > 0 : !run.box.empty()))
            m_out.texts.push_back(run);
        m_tm.e += w * m_tm.a;
        m_tm.f += w * m_tm.b;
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
        } else if (o == "S" || o == "s" || o == "B" || o == "b") {
            for (Segment& segment : m_path) {
                segment.width = m_width;
                stroke(segment);
            }
            m_path.clear();
            m_rect.reset();
        } else if (o == "n" || o == "f" || o == "F") {
            m_path.clear();
            m_rect.reset();
        }
    }

    const QByteArray& m_s;
    const std::map<QByteArray, const StandardFontMetrics::GlyphWidths*>& m_fonts;
    int m_page;
    qsizetype m_i = 0;
    std::vector<QByteArray> m_ops;
    Matrix m_tm, m_lm;
    double m_leading = 0, m_size = 0, m_width = 1;
    QByteArray m_font;
    std::optional<Box> m_clip, m_rect;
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
    std::map<QByteArray, const StandardFontMetrics::GlyphWidths*> fonts;
    for (int i = 0; i < report.Fonts().GetCount(); ++i) {
        const TPDFBase14Font& f = report.Fonts().GetItem(i);
        fonts[f.ResName()] = &StandardFontMetrics::Widths(f.Family(), f.Bold(), f.Italic());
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

// The text's extent as convex outlines: a level text's box; a turned text's letters above the baseline and,
// apart, its descenders.
inline std::vector<std::vector<Point>> outlines(const TextRun& t)
{
    if (!t.turned)
        return {{{t.box.x0, t.box.y0}, {t.box.x1, t.box.y0}, {t.box.x1, t.box.y1}, {t.box.x0, t.box.y1}}};
    std::vector<std::vector<Point>> all{{t.corners.begin(), t.corners.end()}};
    if (t.descender)
        all.emplace_back(t.descender->begin(), t.descender->end());
    return all;
}
inline double overlapDepth(const TextRun& a, const std::vector<Point>& b)
{
    double depth = 0;
    for (const std::vector<Point>& part : outlines(a))
        depth = std::max(depth, overlapDepth(part, b));
    return depth;
}
inline double overlapDepth(const TextRun& a, const TextRun& b)
{
    double depth = 0;
    for (const std::vector<Point>& part : outlines(b))
        depth = std::max(depth, overlapDepth(a, part));
    return depth;
}

// A line that a report draws through texts on purpose, which the check lets pass.
using Accepted = std::function<bool(const TextRun&, const Segment&)>;

// What runs over a frame line or into another text, one line a finding ("page 2: "12:30" crosses x=140"); with
// a clearance, also a level text that comes closer than that to a line at its side.
inline QStringList overlaps(TBasePDFReport& report, double slack = 0.05, const Accepted& accepted = {}, double clearance = 0)
{
    QStringList found;
    for (const PageLayout& page : pagesOf(report)) {
        for (size_t i = 0; i < page.texts.size(); ++i) {
            const TextRun& t = page.texts[i];
            const Box b = t.box;
            const QString where = t.turned ? QStringLiteral("page %1: turned \"%2\" (from %3, %4)")
                                                 .arg(t.page)
                                                 .arg(t.text)
                                                 .arg(t.corners[0].x, 0, 'f', 2)
                                                 .arg(t.corners[0].y, 0, 'f', 2)
                                           : QStringLiteral("page %1: \"%2\" (%3..%4, %5..%6)")
                                                 .arg(t.page)
                                                 .arg(t.text)
                                                 .arg(b.x0, 0, 'f', 2)
                                                 .arg(b.x1, 0, 'f', 2)
                                                 .arg(b.y0, 0, 'f', 2)
                                                 .arg(b.y1, 0, 'f', 2);
            for (const Segment& s : page.lines) {
                if (accepted && accepted(t, s))
                    continue;
                if (t.turned) {
                    if (overlapDepth(t, std::vector<Point>{{s.x0, s.y0}, {s.x1, s.y1}}) > slack) {
                        found << where + QStringLiteral(" crosses the line (%1, %2)..(%3, %4)").arg(s.x0).arg(s.y0).arg(s.x1).arg(s.y1);
                        break;
                    }
                } else if (std::abs(s.x0 - s.x1) < 0.001) {
                    const double lo = std::min(s.y0, s.y1), hi = std::max(s.y0, s.y1);
                    if (s.x0 > b.x0 - clearance + slack && s.x0 < b.x1 + clearance - slack && hi > b.y0 + slack && lo < b.y1 - slack) {
                        found << where + (s.x0 > b.x0 && s.x0 < b.x1 ? QStringLiteral(" crosses x=%1") : QStringLiteral(" touches x=%1")).arg(s.x0);
                        break;
                    }
                } else if (std::abs(s.y0 - s.y1) < 0.001) {
                    const double lo = std::min(s.x0, s.x1), hi = std::max(s.x0, s.x1);
                    if (s.y0 > b.y0 + slack && s.y0 < b.y1 - slack && hi > b.x0 + slack && lo < b.x1 - slack) {
                        found << where + QStringLiteral(" crosses y=%1").arg(s.y0);
                        break;
                    }
                }
            }
            for (size_t j = i + 1; j < page.texts.size(); ++j) {
                const TextRun& o = page.texts[j];
                if (t.turned || o.turned) {
                    if (overlapDepth(t, o) > slack)
                        found << where + QStringLiteral(" runs into \"%1\"").arg(o.text);
                    continue;
                }
                const Box c = b.cut(o.box);
                if (c.x1 - c.x0 > slack && c.y1 - c.y0 > slack)
                    found << where + QStringLiteral(" runs into \"%1\"").arg(o.text);
            }
        }
    }
    return found;
}

// What the printer cuts off: texts that reach out of the page's crop box (the paper less its non-printable
// margins), one line a finding.
inline QStringList outsideCropBox(TBasePDFReport& report, double slack = 0.05)
{
    const double w = report.FitPageSize ? report.CustomPageWidth : TBasePDFReport::GetPageWidth(report.PaperSize, report.Orientation);
    const double h = report.FitPageSize ? report.CustomPageHeight : TBasePDFReport::GetPageHeight(report.PaperSize, report.Orientation);
    const TPDFMargins& np = report.NPMargins;
    const Box crop{np.Left * PointsPerMillimetre, np.Bottom * PointsPerMillimetre, w - np.Right * PointsPerMillimetre,
                   h - np.Top * PointsPerMillimetre};
    QStringList found;
    for (const PageLayout& page : pagesOf(report))
        for (const TextRun& t : page.texts)
            if (!t.turned && (t.box.x0 < crop.x0 - slack || t.box.x1 > crop.x1 + slack || t.box.y0 < crop.y0 - slack ||
                              t.box.y1 > crop.y1 + slack))
                found << QStringLiteral("page %1: \"%2\" (%3..%4, %5..%6) reaches out of the crop box (%7..%8, %9..%10)")
                             .arg(t.page)
                             .arg(t.text)
                             .arg(t.box.x0, 0, 'f', 2)
                             .arg(t.box.x1, 0, 'f', 2)
                             .arg(t.box.y0, 0, 'f', 2)
                             .arg(t.box.y1, 0, 'f', 2)
                             .arg(crop.x0, 0, 'f', 2)
                             .arg(crop.x1, 0, 'f', 2)
                             .arg(crop.y0, 0, 'f', 2)
                             .arg(crop.y1, 0, 'f', 2);
    return found;
}

}  // namespace pdflayout
