#pragma once
// Reads the laid-out pages of a report back (its page contents and fonts, before the file is written) and
// finds texts that run over a frame line or into each other: the boxes of the shown texts measured with the
// fonts' glyph widths, against the stroked lines and rectangles of the same page and the clip in force.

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
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace pdflayout {

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box cut(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
};

struct TextRun {
    int page = 0;
    QString text;
    Box box;  // the glyphs' extent: from the descender to the cap height, clipped
    bool turned = false;
};

struct Segment {
    double x0, y0, x1, y1;
};

struct PageLayout {
    std::vector<TextRun> texts;
    std::vector<Segment> lines;
};

// Texts' heights above and below the baseline, in parts of the font size (Helvetica's cap height, and the
// depth of its letters with descenders and of its comma).
constexpr double CapHeight = 0.718;
inline double descent(const QByteArray& text)
{
    double d = 0;
    for (const char c : text) {
        if (QByteArrayView("gjpqyQ()[]{}|@J\xe7\xb5").contains(c))
            return 0.207;
        if (c == ',' || c == ';')
            d = 0.147;
    }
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
                m_out.lines.push_back({x0, y0, x1, y1});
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
        if (!run.turned) {
            run.box = {m_tm.e, m_tm.f - descent(text) * m_size, m_tm.e + w, m_tm.f + CapHeight * m_size};
            if (m_clip)
                run.box = run.box.cut(*m_clip);
        }
        if (!text.isEmpty() && !run.box.empty())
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
        } else if (o == "q") {
            m_clips.push_back(m_clip);
        } else if (o == "Q") {
            if (!m_clips.empty()) {
                m_clip = m_clips.back();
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
            for (const Segment& segment : m_path)
                stroke(segment);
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
    double m_leading = 0, m_size = 0;
    QByteArray m_font;
    std::optional<Box> m_clip, m_rect;
    std::vector<std::optional<Box>> m_clips;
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

// What runs over a frame line or into another text, one line a finding ("page 2: "12:30" crosses x=140").
inline QStringList overlaps(TBasePDFReport& report, double slack = 0.05)
{
    QStringList found;
    for (const PageLayout& page : pagesOf(report)) {
        for (size_t i = 0; i < page.texts.size(); ++i) {
            const TextRun& t = page.texts[i];
            if (t.turned)
                continue;
            const Box b = t.box;
            const QString where = QStringLiteral("page %1: \"%2\" (%3..%4, %5..%6)")
                                      .arg(t.page)
                                      .arg(t.text)
                                      .arg(b.x0, 0, 'f', 2)
                                      .arg(b.x1, 0, 'f', 2)
                                      .arg(b.y0, 0, 'f', 2)
                                      .arg(b.y1, 0, 'f', 2);
            for (const Segment& s : page.lines) {
                if (std::abs(s.x0 - s.x1) < 0.001) {
                    const double lo = std::min(s.y0, s.y1), hi = std::max(s.y0, s.y1);
                    if (s.x0 > b.x0 + slack && s.x0 < b.x1 - slack && hi > b.y0 + slack && lo < b.y1 - slack) {
                        found << where + QStringLiteral(" crosses x=%1").arg(s.x0);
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
                if (o.turned)
                    continue;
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
