/*
 * Supplies the icons of the windows, from the desktop's icon theme where it has them and otherwise
 * painted in code. WexIcon looks in its cache first, then asks WexIconThemeName for a name, and
 * falls back to WexIconDrawn, which runs draw once per pixmap size. The shapes are given as
 * fractions of the side s, so one description serves every size. QPixmap needs a QGuiApplication,
 * so the icons can be asked for only once that exists.
 */
#include "forms/base/WexIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor Arrow(0x2a, 0x6e, 0xbb);
const QColor Plus(0x2e, 0x8b, 0x3d);
const QColor Cross(0xc0, 0x39, 0x2b);
const QColor Ink(0x3b, 0x4a, 0x5a);
const QColor Gold(0xc8, 0x96, 0x1e);

// A triangle pointing left or right across the square of side s, starting at x.
QPainterPath triangle(qreal x, qreal s, bool right)
{
    // The triangle is 0.38 s wide and runs from 0.2 s to 0.8 s in height, with its point at
    // mid-height on either side.
    QPainterPath p;
    const qreal w = s * 0.38;
    if (right) {
        p.moveTo(x, s * 0.2);
        p.lineTo(x + w, s * 0.5);
        p.lineTo(x, s * 0.8);
    } else {
        p.moveTo(x + w, s * 0.2);
        p.lineTo(x, s * 0.5);
        p.lineTo(x + w, s * 0.8);
    }
    p.closeSubpath();
    return p;
}

void draw(QPainter& p, TWexIcon icon, qreal s)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The line width grows with the icon: about 1.8 at 16 pixels and 3.6 at 32; the floor of 1.5
    // applies only below 13.5 pixels.
    const qreal pen = std::max<qreal>(1.5, s / 9);
    switch (icon) {
    case TWexIcon::First:
    case TWexIcon::Last: {
        const bool right = icon == TWexIcon::Last;
        // For Last the triangle spans 0.22 s to 0.60 s and the bar starts at 0.66 s; for First the
        // bar ends at 0.33 s and the triangle starts at 0.4 s, so a gap stays between them.
        p.fillPath(triangle(right ? s * 0.22 : s * 0.4, s, right), Arrow);
        const qreal bar = right ? s * 0.66 : s * 0.2;
        p.fillRect(QRectF(bar, s * 0.2, s * 0.13, s * 0.6), Arrow);
        break;
    }
    case TWexIcon::Previous:
    case TWexIcon::Next: {
        const bool right = icon == TWexIcon::Next;
        p.fillPath(triangle(right ? s * 0.34 : s * 0.28, s, right), Arrow);
        break;
    }
    case TWexIcon::Add:
        p.fillRect(QRectF(s * 0.42, s * 0.15, s * 0.16, s * 0.7), Plus);
        p.fillRect(QRectF(s * 0.15, s * 0.42, s * 0.7, s * 0.16), Plus);
        break;
    case TWexIcon::Delete:
        p.setPen(QPen(Cross, pen * 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.22, s * 0.22), QPointF(s * 0.78, s * 0.78));
        p.drawLine(QPointF(s * 0.78, s * 0.22), QPointF(s * 0.22, s * 0.78));
        break;
    case TWexIcon::Edit: {
        // A pencil on a slant, its point at the lower left.
        p.translate(s / 2, s / 2);
        // With the origin at the centre, the pencil is laid out along the x axis and turned
        // counterclockwise, which brings its left end, the tip, to the lower left.
        p.rotate(-45);
        p.fillRect(QRectF(-s * 0.3, -s * 0.1, s * 0.55, s * 0.2), Gold);
        QPainterPath tip;
        tip.moveTo(-s * 0.3, -s * 0.1);
        tip.lineTo(-s * 0.45, 0);
        tip.lineTo(-s * 0.3, s * 0.1);
        tip.closeSubpath();
        p.fillPath(tip, Ink);
        p.fillRect(QRectF(s * 0.25, -s * 0.1, s * 0.1, s * 0.2), Cross);
        p.resetTransform();
        break;
    }
    case TWexIcon::Refresh: {
        p.setPen(QPen(Arrow, pen, Qt::SolidLine, Qt::FlatCap));
        const QRectF ring(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
        // drawArc counts in sixteenths of a degree, counterclockwise from three o'clock: the arc
        // starts at the top and runs 270 degrees by way of the left to three o'clock, leaving the
        // upper right quarter open for the arrowhead.
        p.drawArc(ring, 90 * 16, 270 * 16);
        QPainterPath head;
        head.moveTo(s * 0.5, s * 0.06);
        head.lineTo(s * 0.72, s * 0.2);
        head.lineTo(s * 0.5, s * 0.34);
        head.closeSubpath();
        p.fillPath(head, Arrow);
        break;
    }
    case TWexIcon::Find:
        p.setPen(QPen(Ink, pen));
        p.drawEllipse(QRectF(s * 0.15, s * 0.15, s * 0.45, s * 0.45));
        p.setPen(QPen(Ink, pen * 1.4, Qt::SolidLine, Qt::RoundCap));
        // The handle starts just outside the ring, whose lower right edge lies near 0.53 s on the
        // diagonal; the round cap closes the gap.
        p.drawLine(QPointF(s * 0.56, s * 0.56), QPointF(s * 0.84, s * 0.84));
        break;
    case TWexIcon::Clock:
        p.setPen(QPen(Ink, pen));
        p.drawEllipse(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
        p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.5, s * 0.26));
        p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.68, s * 0.58));
        break;
    case TWexIcon::Money: {
        p.setPen(QPen(Gold.darker(130), pen * 0.8));
        p.setBrush(Gold);
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        QFont f = p.font();
        // The pixel size is cut to a whole number: 9 for a 16-pixel icon, 19 for a 32-pixel one.
        f.setPixelSize(static_cast<int>(s * 0.6));
        f.setBold(true);
        p.setFont(f);
        // Text is drawn with the pen, so the coin's outline pen has to be replaced before the euro
        // sign.
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QString(QChar(0x20AC)));
        break;
    }
    }
}

}  // namespace

QString WexIconThemeName(TWexIcon icon)
{
    switch (icon) {
    case TWexIcon::First: return QStringLiteral("go-first");
    case TWexIcon::Previous: return QStringLiteral("go-previous");
    case TWexIcon::Next: return QStringLiteral("go-next");
    case TWexIcon::Last: return QStringLiteral("go-last");
    case TWexIcon::Add: return QStringLiteral("list-add");
    case TWexIcon::Edit: return QStringLiteral("document-edit");
    case TWexIcon::Delete: return QStringLiteral("edit-delete");
    case TWexIcon::Refresh: return QStringLiteral("view-refresh");
    case TWexIcon::Find: return QStringLiteral("edit-find");
    case TWexIcon::Clock: return QStringLiteral("appointment-soon");
    // The empty name makes WexIcon draw this one whatever the theme holds.
    case TWexIcon::Money: return {};
    }
    return {};
}

QIcon WexIconDrawn(TWexIcon icon)
{
    QIcon drawn;
    for (const int size : {16, 22, 32}) {
        QPixmap pixmap(size, size);
        // A new pixmap's content is undefined, so it is cleared before the shape is painted.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        draw(p, icon, size);
        // The painter must let go of the pixmap before the icon takes it.
        p.end();
        drawn.addPixmap(pixmap);
    }
    return drawn;
}

QIcon WexIcon(TWexIcon icon)
{
    // Made once: grids paint them cell by cell.
    static QHash<int, QIcon> made;
    const auto at = made.constFind(static_cast<int>(icon));
    if (at != made.cend())
        return *at;
    const QString name = WexIconThemeName(icon);
    // The choice between theme and drawing is made at the first request for an icon and then kept
    // for the rest of the run.
    const QIcon result = name.isEmpty() || !QIcon::hasThemeIcon(name) ? WexIconDrawn(icon) : QIcon::fromTheme(name);
    made.insert(static_cast<int>(icon), result);
    return result;
}
