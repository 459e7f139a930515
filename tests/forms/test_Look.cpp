// How every window looks: rows tall enough for capitals with marks, fields that only show drawn apart
// from fields that take input.

#include "forms/base/WexStyle.h"
#include "forms/widgets/ObjectListView.h"
#include "forms/widgets/PickerEdit.h"

#include "FormsTestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using wextest::pumpEvents;

const QString Marks = QString::fromUtf8("ÖÕÜŠŽ");

// The rows of dark pixels in the rectangle of the image: first and last (-1, -1 without any).
std::pair<int, int> inkRows(const QImage& image, const QRect& rect)
{
    int first = -1, last = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

// How many pixel rows the text's ink takes when nothing cuts it.
int freeInkHeight(const QFont& font)
{
    QImage free(400, 100, QImage::Format_RGB32);
    free.fill(Qt::white);
    QPainter p(&free);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(10, 60, Marks);
    p.end();
    const auto [top, bottom] = inkRows(free, free.rect());
    return bottom - top + 1;
}

// Each row of the view shows the whole ink of the marked capitals: nothing of the marks is cut at the
// row's top, and the row is at least the font's line spacing high.
void expectWholeRows(QAbstractItemView* view, const char* what)
{
    view->resize(300, 220);
    view->show();
    pumpEvents();
    const QImage image = view->viewport()->grab().toImage();
    const int whole = freeInkHeight(view->font());
    const QFontMetrics fm(view->font());
    for (int row = 0; row < 3; ++row) {
        const QRect cell = view->visualRect(view->model()->index(row, 0)).intersected(view->viewport()->rect());
        ASSERT_FALSE(cell.isEmpty()) << what;
        EXPECT_GE(cell.height(), fm.lineSpacing() + 4) << what;
        const auto [top, bottom] = inkRows(image, cell.adjusted(2, 0, 0, 0));
        EXPECT_GT(top, cell.top()) << what << ": the ink touches the row's top";
        EXPECT_EQ(bottom - top + 1, whole) << what << " row " << row << ": part of the marks is cut";
    }
}

TEST(Look, RowsOfEveryListTreeAndGridShowTheMarksOverCapitals)
{
    QTreeWidget tree;
    tree.setUniformRowHeights(true);
    tree.setHeaderLabels({QStringLiteral("Nimi")});
    for (int i = 0; i < 4; ++i)
        new QTreeWidgetItem(&tree, {Marks});
    expectWholeRows(&tree, "tree widget");

    QStandardItemModel model;
    for (int i = 0; i < 4; ++i)
        model.appendRow(new QStandardItem(Marks));
    QTreeView* list = NewObjectListView(nullptr);
    list->setModel(&model);
    expectWholeRows(list, "object list");
    delete list;

    QTableView table;
    table.setModel(&model);
    table.setShowGrid(false);
    expectWholeRows(&table, "table");
}

TEST(Look, FieldsThatOnlyShowAreDrawnOnTheWindowsColour)
{
    QWidget window;
    auto* edit = new QLineEdit(QStringLiteral("Õie"), &window);
    auto* shown = new QLineEdit(QStringLiteral("Õie"), &window);
    shown->setReadOnly(true);
    auto* spin = new QSpinBox(&window);
    spin->setReadOnly(true);
    spin->setFixedWidth(120);
    auto* picker = new TPickerEdit(&window);
    picker->SetReadOnly(true);
    auto* open = new TPickerEdit(&window);
    EXPECT_FALSE(TWexStyle::LooksReadOnly(edit));
    EXPECT_TRUE(TWexStyle::LooksReadOnly(shown));
    EXPECT_TRUE(TWexStyle::LooksReadOnly(picker->Edit()));
    EXPECT_FALSE(TWexStyle::LooksReadOnly(open->Edit()));

    window.resize(200, 120);
    window.show();
    pumpEvents();
    // The ground a little inside the frame, on the right where no text is.
    const auto ground = [](QWidget* w, int fromRight = 12) {
        const QImage image = w->grab().toImage();
        return QColor(image.pixel(image.width() - fromRight, image.height() / 2));
    };
    const QColor base = window.palette().color(QPalette::Base);
    const QColor windowColour = window.palette().color(QPalette::Window);
    EXPECT_EQ(ground(edit), base);
    EXPECT_EQ(ground(shown), windowColour);
    EXPECT_EQ(ground(spin, spin->width() / 2), windowColour);
    EXPECT_EQ(ground(picker->Edit()), windowColour);
    EXPECT_EQ(ground(open->Edit()), base);
    picker->SetReadOnly(false);
    pumpEvents();
    EXPECT_EQ(ground(picker->Edit()), base);
}

}  // namespace
