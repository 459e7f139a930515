#include "forms/base/TabOrder.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QSet>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

const char* const OwnOrder = "wexOwnTabOrder";

bool isStop(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// Containers whose inside is ordered although the container itself may take the focus.
bool isContainer(const QWidget* w)
{
    return qobject_cast<const QTabWidget*>(w) || qobject_cast<const QScrollArea*>(w) || qobject_cast<const QGroupBox*>(w)
           || qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QDialogButtonBox*>(w);
}

void collect(QWidget* w, QList<QWidget*>& out);

// The widgets of a layout in the order the layout reads.
void layoutWidgets(QLayout* layout, QList<QWidget*>& out)
{
    if (!layout)
        return;
    QList<QLayoutItem*> items;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row)
            for (const auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                if (QLayoutItem* item = form->itemAt(row, role))
                    items << item;
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        struct Cell {
            int row, column;
            QLayoutItem* item;
        };
        QList<Cell> cells;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            cells << Cell{row, column, grid->itemAt(i)};
        }
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
        for (const Cell& c : cells)
            items << c.item;
    } else {
        for (int i = 0; i < layout->count(); ++i)
            items << layout->itemAt(i);
        if (auto* box = qobject_cast<QBoxLayout*>(layout);
            box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop))
            std::reverse(items.begin(), items.end());
    }
    for (QLayoutItem* item : items) {
        if (QWidget* w = item->widget())
            out << w;
        else if (QLayout* inner = item->layout())
            layoutWidgets(inner, out);
    }
}

// The direct child widgets of w in reading order: as its layout has them, then any placed by hand.
QList<QWidget*> childrenInOrder(QWidget* w)
{
    QList<QWidget*> ordered;
    layoutWidgets(w->layout(), ordered);
    QList<QWidget*> free;
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !ordered.contains(child))
            free << child;
    std::stable_sort(free.begin(), free.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return ordered + free;
}

// The buttons of a box: the default (accepting) ones first, the rejecting ones last.
void buttonBox(QDialogButtonBox* box, QList<QWidget*>& out)
{
    QList<QWidget*> inLayout;
    layoutWidgets(box->layout(), inLayout);
    const auto rank = [box](QWidget* w) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (auto* push = qobject_cast<QPushButton*>(w); push && push->isDefault())
            return 0;
        const QDialogButtonBox::ButtonRole role = button ? box->buttonRole(button) : QDialogButtonBox::InvalidRole;
        if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole)
            return 1;
        if (role == QDialogButtonBox::RejectRole || role == QDialogButtonBox::NoRole)
            return 3;
        return 2;
    };
    std::stable_sort(inLayout.begin(), inLayout.end(), [&rank](QWidget* a, QWidget* b) { return rank(a) < rank(b); });
    for (QWidget* w : inLayout)
        if (isStop(w))
            out << w;
}

// The widget that takes the focus for w (its focus proxy's, down the chain of proxies).
QWidget* focusTaker(QWidget* w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

// The stops inside a part that keeps its own order, as its chain has them (the chain links the widgets
// that take the focus: an object field's edit, not the field).
void ownOrder(QWidget* part, QList<QWidget*>& out)
{
    QList<QWidget*> inside;
    for (QWidget* child : childrenInOrder(part))
        collect(child, inside);
    if (inside.isEmpty())
        return;
    QHash<QWidget*, QWidget*> byTaker;
    for (QWidget* stop : inside)
        byTaker.insert(focusTaker(stop), stop);
    QWidget* first = focusTaker(inside.first());
    QWidget* w = first;
    do {
        if (QWidget* stop = byTaker.value(w); stop && !out.contains(stop))
            out << stop;
        w = w->nextInFocusChain();
    } while (w && w != first);
    for (QWidget* rest : inside)
        if (!out.contains(rest))
            out << rest;
}

void collect(QWidget* w, QList<QWidget*>& out)
{
    if (w->isWindow())
        return;
    if (w->property(OwnOrder).toBool()) {
        ownOrder(w, out);
        return;
    }
    if (auto* box = qobject_cast<QDialogButtonBox*>(w)) {
        buttonBox(box, out);
        return;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        out << tabs->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            collect(tabs->widget(i), out);
        return;
    }
    if (isStop(w) && !isContainer(w)) {
        out << w;  // its inside (a spin box's edit, a list's viewport) is its own
        return;
    }
    if (isStop(w))
        out << w;  // a checkable group box
    for (QWidget* child : childrenInOrder(w))
        collect(child, out);
}

}  // namespace

QList<QWidget*> TabStops(QWidget* window)
{
    QList<QWidget*> stops;
    for (QWidget* child : childrenInOrder(window))
        collect(child, stops);
    return stops;
}

void ArrangeTabOrder(QWidget* window)
{
    const QList<QWidget*> stops = TabStops(window);
    for (int i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void SetOwnTabOrder(QWidget* part) { part->setProperty(OwnOrder, true); }

bool TakesInput(const QWidget* w)
{
    if (!w || !w->isVisible() || !w->isEnabled() || !isStop(w))
        return false;
    if (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTabBar*>(w))
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        // An object field's edit only shows, yet the field takes a pick: it is as read-only as the field.
        const QWidget* outer = edit->parentWidget();
        if (outer && outer->metaObject()->indexOfProperty("readOnly") >= 0)
            return !outer->property("readOnly").toBool();
        return !edit->isReadOnly();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    // A field of the program's own (an object field, hours and minutes) says it by its "readOnly".
    if (w->metaObject()->indexOfProperty("readOnly") >= 0)
        return !w->property("readOnly").toBool();
    return true;
}

QWidget* FirstInputField(QWidget* window)
{
    for (QWidget* w : TabStops(window))
        if (TakesInput(w))
            return w;
    return nullptr;
}

void FocusFirstInputField(QWidget* window)
{
    // The window's own focus child: the window may not be active yet when its after-show steps have run.
    QWidget* focus = window->focusWidget();
    const bool inside = focus && (focus == window || window->isAncestorOf(focus));
    // A field that takes input (or the inside of one: a spin box's edit) keeps the focus.
    if (inside) {
        for (QWidget* w = focus; w && w != window; w = w->parentWidget())
            if (TakesInput(w))
                return;
    }
    if (QWidget* first = FirstInputField(window))
        first->setFocus(Qt::TabFocusReason);
}

namespace {

// The letter after the caption's mnemonic marker ("&&" is a plain ampersand); none without one.
QChar mnemonicOf(const QString& caption)
{
    for (qsizetype i = caption.indexOf(u'&'); i >= 0 && i + 1 < caption.size(); i = caption.indexOf(u'&', i + 2))
        if (caption[i + 1] != u'&')
            return caption[i + 1].toLower();
    return {};
}

// The caption with its marker before the first letter not yet taken (none when every letter is).
QString remarked(const QString& caption, const QSet<QChar>& taken)
{
    QString plain = caption;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(u'&');
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (plain[i].isLetter() && !taken.contains(plain[i].toLower())) {
            plain.insert(i, u'&');
            break;
        }
    return plain.replace(u'\x01', QStringLiteral("&&"));
}

// One caption of the window: how to read it and how to write it.
struct TCaption {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

}  // namespace

void MakeMnemonicsUnique(QWidget* window)
{
    QList<TCaption> captions;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() && w != window)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) {
            captions << TCaption{[label] { return label->text(); }, [label](const QString& t) { label->setText(t); }};
        } else if (auto* tool = qobject_cast<QToolButton*>(w); tool && tool->defaultAction()) {
            QAction* a = tool->defaultAction();
            captions << TCaption{[a] { return a->text(); }, [a](const QString& t) { a->setText(t); }};
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            captions << TCaption{[button] { return button->text(); }, [button](const QString& t) { button->setText(t); }};
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            captions << TCaption{[group] { return group->title(); }, [group](const QString& t) { group->setTitle(t); }};
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                captions << TCaption{[tabs, i] { return tabs->tabText(i); }, [tabs, i](const QString& t) { tabs->setTabText(i, t); }};
        }
    }
    QSet<QChar> taken;
    QList<TCaption*> clashing;
    for (TCaption& c : captions) {
        const QChar letter = mnemonicOf(c.get());
        if (letter.isNull())
            continue;
        if (taken.contains(letter))
            clashing << &c;
        else
            taken.insert(letter);
    }
    for (TCaption* c : clashing) {
        const QString moved = remarked(c->get(), taken);
        c->set(moved);
        if (const QChar letter = mnemonicOf(moved); !letter.isNull())
            taken.insert(letter);
    }
}
