// The grid's cell delegate draws one-line texts from its cache of laid-out texts: each cell must look as the
// style draws it (the text's place to a pixel, its colour, the background, selection, focus), and what the
// cache cannot draw (a text wider than the cell, several lines) is the style's own drawing.

#include "views/widgets/FastTextDelegate.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace {

struct Cell {
    const char* what;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QStyle::State state = QStyle::State_Enabled | QStyle::State_Active;
    QColor background;
    QColor foreground;
    int width = 60;
};

void PrintTo(const Cell& c, std::ostream* os)
{
    *os << c.what;
}

// The cell drawn by the delegate into an image of its own size.
QImage drawn(const QStyledItemDelegate& delegate, QTableView& view, const QModelIndex& index, const Cell& c)
{
    QImage image(c.width, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.widget = view.viewport();
    option.rect = image.rect();
    option.state = c.state;
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

// What a cell shows: the colour of its middle left (the background), the darkest colour drawn (the text's),
// and the box of what is drawn in neither.
struct Ink {
    QRgb background = 0;
    QRgb darkest = 0;
    QRect box;
};

Ink ink(const QImage& image)
{
    Ink ink;
    ink.background = image.pixel(2, image.height() / 2);
    int darkest = 256 * 3;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (const int sum = qRed(p) + qGreen(p) + qBlue(p); sum < darkest) {
                darkest = sum;
                ink.darkest = p;
            }
            if (p != ink.background && x > 2 && x < image.width() - 3 && y > 1 && y < image.height() - 2)
                ink.box |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The text's colour: the darkest pixel, which a glyph placed a fraction of a pixel apart may cover a little less.
bool sameInk(QRgb a, QRgb b)
{
    constexpr int Tolerance = 48;
    return std::abs(qRed(a) - qRed(b)) <= Tolerance && std::abs(qGreen(a) - qGreen(b)) <= Tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= Tolerance;
}

class FastTextDelegateLook : public ::testing::TestWithParam<Cell> {};

TEST_P(FastTextDelegateLook, DrawsTheCellAsTheStyleDoes)
{
    const Cell& c = GetParam();
    QStandardItemModel model(1, 1);
    auto* item = new QStandardItem(c.text);
    item->setTextAlignment(c.alignment);
    if (c.background.isValid())
        item->setBackground(c.background);
    if (c.foreground.isValid())
        item->setForeground(c.foreground);
    model.setItem(0, 0, item);
    QTableView view;
    view.setModel(&model);
    const QModelIndex index = model.index(0, 0);
    const TFastTextDelegate fast;
    const QStyledItemDelegate usual;
    const QImage expected = drawn(usual, view, index, c);
    const Ink want = ink(expected);
    // Twice: the second from the cache.
    for (int round = 0; round < 2; ++round) {
        const QImage got = drawn(fast, view, index, c);
        const Ink have = ink(got);
        EXPECT_EQ(have.background, want.background) << c.what;
        EXPECT_TRUE(sameInk(have.darkest, want.darkest)) << c.what;
        EXPECT_EQ(have.box.isEmpty(), want.box.isEmpty()) << c.what;
        // The text where the style puts it, but for the rounding of a fraction of a pixel.
        EXPECT_LE(std::abs(have.box.left() - want.box.left()), 1) << c.what << ", round " << round;
        EXPECT_LE(std::abs(have.box.right() - want.box.right()), 1) << c.what;
        EXPECT_LE(std::abs(have.box.top() - want.box.top()), 1) << c.what;
        EXPECT_LE(std::abs(have.box.bottom() - want.box.bottom()), 1) << c.what;
    }
}

const QColor Red(200, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Cells, FastTextDelegateLook,
    ::testing::Values(Cell{"left", QStringLiteral("08:00")},
                      Cell{"centred", QStringLiteral("P"), Qt::AlignCenter},
                      Cell{"centred clock", QStringLiteral("10:00"), Qt::AlignCenter},
                      Cell{"right", QStringLiteral("-12:30"), Qt::AlignRight | Qt::AlignVCenter},
                      Cell{"Estonian letters", QStringLiteral("Öö ÕÄÜ")},
                      Cell{"coloured", QStringLiteral("7,5"), Qt::AlignRight | Qt::AlignVCenter,
                           QStyle::State_Enabled | QStyle::State_Active, QColor(255, 255, 160), Red},
                      Cell{"selected", QStringLiteral("8"), Qt::AlignCenter,
                           QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected},
                      Cell{"selected in an inactive window", QStringLiteral("8"), Qt::AlignCenter,
                           QStyle::State_Enabled | QStyle::State_Selected},
                      Cell{"focused", QStringLiteral("10:00"), Qt::AlignCenter,
                           QStyle::State_Enabled | QStyle::State_Active | QStyle::State_HasFocus},
                      Cell{"disabled", QStringLiteral("1"), Qt::AlignCenter, QStyle::State_None},
                      Cell{"empty", QString()},
                      Cell{"wider than the cell", QStringLiteral("Pikk vahetuse nimi, mis ei mahu"),
                           Qt::AlignLeft | Qt::AlignVCenter, QStyle::State_Enabled | QStyle::State_Active, {}, {}, 40},
                      Cell{"two lines", QStringLiteral("8\n9")}),
    [](const ::testing::TestParamInfo<Cell>& cell) {
        QString name = QString::fromLatin1(cell.param.what);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

// Many texts and fonts: the cache stays bounded and every text is still drawn right.
TEST(FastTextDelegateCache, ManyTextsAndFontsStillDrawRight)
{
    QStandardItemModel model(1, 1);
    QTableView view;
    view.setModel(&model);
    const TFastTextDelegate fast;
    const QStyledItemDelegate usual;
    for (int i = 0; i < 6000; i += 997) {
        for (int size : {8, 9, 10, 11, 12, 9}) {
            QFont font = view.font();
            font.setPointSize(size);
            view.setFont(font);
            model.setItem(0, 0, new QStandardItem(QString::number(i)));
            const Cell c{"number", QString::number(i)};
            const Ink have = ink(drawn(fast, view, model.index(0, 0), c));
            const Ink want = ink(drawn(usual, view, model.index(0, 0), c));
            EXPECT_LE(std::abs(have.box.left() - want.box.left()), 1) << i << ' ' << size;
            EXPECT_EQ(have.box.height(), want.box.height()) << i << ' ' << size;
            EXPECT_TRUE(sameInk(have.darkest, want.darkest)) << i << ' ' << size;
        }
    }
}

}  // namespace
