/*
 * Keeps one set of actions for an item view and shows them as tool buttons, popup menu items or
 * both. Add makes an action with its key and passes it to AddExisting, which places it and records
 * it in m_actions. Before the menu opens or the edit action runs, update lets the updater or the
 * nearest form window set the enabled states, so these paths act on fresh states. Part puts the
 * view and its buttons into one widget.
 */
#include "forms/widgets/ActionList.h"

#include "forms/base/FBaseForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

// Without a key scope the view itself is the scope, so the keys then work while the focus is in
// the view.
TActionList::TActionList(QAbstractItemView* view, QWidget* keyScope, Qt::Orientation buttons)
    : QObject(view), m_view(view), m_keyScope(keyScope ? keyScope : view), m_orientation(buttons)
{
    m_row = new QWidget(view->parentWidget());
    m_row->setObjectName(view->objectName() + QStringLiteral("Nupud"));
    m_rowLayout = buttons == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(m_row))
                                            : static_cast<QBoxLayout*>(new QVBoxLayout(m_row));
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    // This stretch stays the last item of the layout and keeps the buttons together at the start.
    // Later items go in at count() - 1, just before it: the first button at 0, the second at 1.
    m_rowLayout->addStretch(1);
    // A list whose actions are all in its menu has no row to show (nor one lying over the window).
    m_row->setVisible(false);
    m_menu = new QMenu(view);
    m_menu->setObjectName(QStringLiteral("PopM") + view->objectName());
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &TActionList::PopupAt);
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { runEdit(); });
    view->installEventFilter(this);
}

QAction* TActionList::Add(const QString& name, const QString& caption, const QString& hint, const QKeySequence& key,
                          TPlace place)
{
    auto* action = new QAction(caption, m_keyScope);
    action->setObjectName(name);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // The key belongs to this list's part of the window, not to the dialog around it.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // Comes after setShortcut because the tooltip text is built from the key the action has at
    // this moment.
    SetActionToolTip(action, hint);
    // A widget shortcut works only through a widget the action was added to; without this line the
    // key would do nothing.
    m_keyScope->addAction(action);
    AddExisting(action, place);
    return action;
}

// Leaves the action's owner, shortcut and tooltip as they are, so an action from elsewhere keeps
// the key scope it was given there.
void TActionList::AddExisting(QAction* action, TPlace place)
{
    m_actions << action;
    if (place & InMenu)
        m_menu->addAction(action);
    if (place & InRow) {
        m_row->setVisible(true);
        auto* button = new QToolButton(m_row);
        QString name = action->objectName();
        if (name.startsWith(QStringLiteral("Act")))
            name = name.mid(3);
        button->setObjectName(QStringLiteral("Btn") + name);
        button->setDefaultAction(action);
        button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
        button->setVisible(action->isVisible());
        // A tool button takes its action's text and state but not its visibility.
        connect(action, &QAction::visibleChanged, button, [button, action] { button->setVisible(action->isVisible()); });
        m_rowLayout->insertWidget(m_rowLayout->count() - 1, button);
        m_buttons << button;
    }
}

QAction* TActionList::AddSeparator(TPlace place)
{
    if (place & InRow)
        m_rowLayout->insertSpacing(m_rowLayout->count() - 1, 8);
    return (place & InMenu) ? m_menu->addSeparator() : nullptr;
}

void TActionList::AddStretch() { m_rowLayout->insertStretch(m_rowLayout->count() - 1, 1); }

QWidget* TActionList::Part()
{
    if (m_part)
        return m_part;
    // The parent is read before the view goes into the layout below, since that makes the view and
    // the button row children of m_part.
    m_part = new QWidget(m_view->parentWidget());
    m_part->setObjectName(QStringLiteral("Pnl") + m_view->objectName());
    // The box runs across the direction of the buttons: a horizontal row is stacked above the
    // view, a vertical column stands after it.
    QBoxLayout* box = m_orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QVBoxLayout(m_part))
                                                      : static_cast<QBoxLayout*>(new QHBoxLayout(m_part));
    box->setContentsMargins(0, 0, 0, 0);
    if (m_orientation == Qt::Horizontal)
        box->addWidget(m_row);
    box->addWidget(m_view, 1);
    if (m_orientation == Qt::Vertical)
        box->addWidget(m_row);
    return m_part;
}

QToolButton* TActionList::ButtonOf(const QAction* action) const
{
    for (QToolButton* b : m_buttons)
        if (b->defaultAction() == action)
            return b;
    return nullptr;
}

// An updater set by the owner replaces the window's handlers. With neither an updater nor a form
// window among the parents, the actions keep the state they had.
void TActionList::update(const QList<QAction*>& actions)
{
    if (m_updater) {
        m_updater(actions);
        return;
    }
    for (QObject* o = m_view; o; o = o->parent())
        if (auto* window = qobject_cast<TFBaseFormWnd*>(o)) {
            window->UpdateActions(actions);
            return;
        }
}

// The position is in viewport coordinates. Over empty space the current row stays as it was, and
// the menu still opens.
void TActionList::PopupAt(const QPoint& pos)
{
    // A right click selects the row it falls on.
    if (const QModelIndex at = m_view->indexAt(pos); at.isValid())
        m_view->setCurrentIndex(at);
    update(m_actions);
    m_menu->popup(m_view->viewport()->mapToGlobal(pos));
}

void TActionList::runEdit()
{
    if (!m_edit)
        return;
    // The enabled state may date from another row, so it is refreshed before it is tested.
    update({m_edit});
    if (m_edit->isEnabled())
        m_edit->trigger();
}

bool TActionList::eventFilter(QObject* watched, QEvent* e)
{
    // Enter on a row edits it instead of reaching the default button of the dialog around the list.
    if (watched == m_view && m_edit && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
            && m_view->currentIndex().isValid()) {
            // The key is consumed even if the edit action turns out to be disabled, so it does not
            // go on to the dialog.
            runEdit();
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

void SetActionToolTip(QAction* action, const QString& hint)
{
    // A text such as "&Lisa" loses its mnemonic mark here, giving "Lisa". The status tip below
    // gets the bare hint, without text or key as a substitute.
    QString tip = hint.isEmpty() ? QString(action->text()).remove(u'&') : hint;
    if (!action->shortcut().isEmpty())
        tip += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
    action->setToolTip(tip);
    action->setStatusTip(hint);
}
