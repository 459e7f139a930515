#pragma once
// Choosers of enumeration members: the ordered one (ticks and order both count) and the plain set one.
// An enumeration is given by its captions, one per ordinal.

#include "forms/base/FBaseDlg.h"
#include "opf/EnumSet.h"
#include "opf/uAppUtils.h"

class QListWidget;
class QMenu;
class TActionList;

// Moves the current row of a list one place up (-1) or down (+1); false when there is no such place.
bool MoveListRow(QListWidget* list, int delta);
bool CanMoveListRow(const QListWidget* list, int delta);
// An action named for binding, with its text and hint.
QAction* NewHintedAction(const QString& name, const QString& text, const QString& hint, QObject* parent);

class TFDlgSelOrderedSetWnd : public TFBaseCheckListDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgSelOrderedSetWnd(QWidget* parent = nullptr);

    // One row per caption in ordinal order, ticked when its ordinal is among the items.
    void SetItems(const QStringList& captions, const TIntegerArray& items);
    // The ordinals of the ticked rows from top to bottom.
    TIntegerArray CheckedItems() const;
    void SetAllowEmpty(bool value) { m_allowEmpty = value; }
    QAction* ActMoveUp() const { return m_up; }
    QAction* ActMoveDown() const { return m_down; }
    QAction* ActCheckAll() const { return m_checkAll; }
    QAction* ActUnCheckAll() const { return m_uncheckAll; }
    // Without order: no moving, and rows can be hidden.
    void SetOrdered(bool value);

public slots:
    void ActBtnOKUpdate(QAction* action) override;
    void ActMoveUpExecute();
    void ActMoveUpUpdate(QAction* action);
    void ActMoveDownExecute();
    void ActMoveDownUpdate(QAction* action);
    void ActCheckAllExecute();
    void ActUnCheckAllExecute();

protected:
    // The moves and the ticks in English; the rows are the caller's.
    void DoSetFormLanguage(TUILanguage language) override;

private:
    QAction* m_up = nullptr;
    QAction* m_down = nullptr;
    QAction* m_checkAll = nullptr;
    QAction* m_uncheckAll = nullptr;
    TActionList* m_actions = nullptr;
    bool m_allowEmpty = false;
    bool m_ordered = true;
};

// True on OK; items then hold the ticked ordinals in the shown order.
bool SelectOrderedSetItems(TIntegerArray& items, const QStringList& captions, bool allowEmpty);

// The plain chooser over the set's bits: true on OK, the set then updated; members in `hidden` are not
// shown and keep what they had.
bool SelectSetBits(quint64& bits, quint64 hidden, const QStringList& captions, bool allowEmpty);

template <class E, class Bits>
bool SelectSetItems(TEnumSet<E, Bits>& set, TEnumSet<E, Bits> hidden, const QStringList& captions, bool allowEmpty)
{
    quint64 bits = set.bits();
    if (!SelectSetBits(bits, hidden.bits(), captions, allowEmpty))
        return false;
    set = TEnumSet<E, Bits>::fromBits(static_cast<Bits>(bits));
    return true;
}
