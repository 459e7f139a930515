#pragma once
// The actions of a list, each declared once: made with its name, caption, hint and key, shown as a button
// of the list's button row and as an item of the list's popup menu, its tooltip naming its key. A right
// click selects the row under it before the menu opens; a double click or Enter on a row runs the edit
// action. The keys work while the focus is in the key scope (the list's window part). Whether an action
// is enabled is the window's to say (its update handlers): they run before the menu opens and before a
// double click or Enter acts.

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class QAbstractItemView;
class QAction;
class QBoxLayout;
class QMenu;
class QToolButton;
class QWidget;

class TActionList : public QObject {
    Q_OBJECT
public:
    enum TPlace { InRow = 1, InMenu = 2, Everywhere = InRow | InMenu };

    // The buttons stand in a row (Qt::Horizontal) or a column beside the list.
    TActionList(QAbstractItemView* view, QWidget* keyScope, Qt::Orientation buttons = Qt::Horizontal);

    // A new action of the list; its object name is the name, its button's "Btn" and the name without "Act".
    QAction* Add(const QString& name, const QString& caption, const QString& hint = {}, const QKeySequence& key = {},
                 TPlace place = Everywhere);
    // An action made elsewhere, shown here too.
    void AddExisting(QAction* action, TPlace place = Everywhere);
    // A separator in the menu (returned, none when only in the row) and a gap in the button row.
    QAction* AddSeparator(TPlace place = Everywhere);
    // The rest of the row is empty space (the next buttons stand at its far end).
    void AddStretch();
    // What a double click or Enter runs (when enabled).
    void SetEditAction(QAction* action) { m_edit = action; }
    // Runs the window's update handlers of the actions (the nearest window of the program by default).
    void SetUpdater(std::function<void(const QList<QAction*>&)> updater) { m_updater = std::move(updater); }

    QAbstractItemView* View() const { return m_view; }
    QWidget* ButtonRow() const { return m_row; }
    // The list with its buttons in one widget (above the list in a row, or on its right in a column),
    // made on first use, to place where the list goes.
    QWidget* Part();
    QMenu* Menu() const { return m_menu; }
    QList<QAction*> Actions() const { return m_actions; }
    QToolButton* ButtonOf(const QAction* action) const;
    // Opens the menu at the point of the list's viewport, the row there selected first.
    void PopupAt(const QPoint& pos);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void update(const QList<QAction*>& actions);
    void runEdit();

    QAbstractItemView* m_view;
    QWidget* m_keyScope;
    Qt::Orientation m_orientation;
    QWidget* m_part = nullptr;
    QWidget* m_row;
    QBoxLayout* m_rowLayout;
    QMenu* m_menu;
    QList<QAction*> m_actions;
    QList<QToolButton*> m_buttons;
    QAction* m_edit = nullptr;
    std::function<void(const QList<QAction*>&)> m_updater;
};

// The action's tooltip: the hint (its text when none) and its key in brackets ("Muuda (F2)").
void SetActionToolTip(QAction* action, const QString& hint = {});
