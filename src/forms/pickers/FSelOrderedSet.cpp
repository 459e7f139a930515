/*
 * Shows a list of rows to tick and, where their order matters, to move up and down. Each row
 * carries the ordinal of its caption, so CheckedItems can return ordinals in the order shown,
 * wherever the rows have been moved. SelectOrderedSetItems hands that order to the caller, while
 * SelectSetBits switches the moves off and converts between a bit set and ordinals. Both change
 * the caller's value only after OK. The helpers for moving a row and for making an action with a
 * hint do not depend on the dialog.
 */
#include "forms/pickers/FSelOrderedSet.h"

#include "forms/base/EnglishTexts.h"
#include "forms/widgets/ActionList.h"
#include "forms/widgets/OrderedMoves.h"

#include <QAction>
#include <QListWidget>
#include <QVBoxLayout>

bool CanMoveListRow(const QListWidget* list, int delta)
{
    // A negative result from MovedRow means that the move is not possible.
    return MovedRow(list->currentRow(), delta, list->count()) >= 0;
}

bool MoveListRow(QListWidget* list, int delta)
{
    if (!CanMoveListRow(list, delta))
        return false;
    const int row = list->currentRow();
    // The caller owns the item between takeItem and insertItem, so nothing may leave the function
    // in between. The target row counts without the taken item: in A B C D, moving C (row 2) by 1
    // leaves A B D and inserts at 3, giving A B D C.
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(row + delta, item);
    // Taking the item out made another row current; setting it back lets repeated moves carry the
    // same item on.
    list->setCurrentItem(item);
    return true;
}

QAction* NewHintedAction(const QString& name, const QString& text, const QString& hint, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

namespace {

const TEnglishTexts& orderedSetTexts()
{
    // The left texts are those the constructor sets, so a caption changed there has to be changed
    // here too. "Tühista kõik valikud" needs one entry, as it is both the text and the hint of its
    // action.
    static const TEnglishTexts texts{
        {QStringLiteral("Vali..."), QStringLiteral("Select...")},
        {QStringLiteral("Liiguta üles"), QStringLiteral("Move up")},
        {QStringLiteral("Liiguta valitud rida üles"), QStringLiteral("Move the selected row up")},
        {QStringLiteral("Liiguta alla"), QStringLiteral("Move down")},
        {QStringLiteral("Liiguta valitud rida alla"), QStringLiteral("Move the selected row down")},
        {QStringLiteral("Vali kõik"), QStringLiteral("Select all")},
        {QStringLiteral("Märgista kõik valikud"), QStringLiteral("Tick every row")},
        {QStringLiteral("Tühista kõik valikud"), QStringLiteral("Clear all ticks")},
    };
    return texts;
}

}  // namespace

TFDlgSelOrderedSetWnd::TFDlgSelOrderedSetWnd(QWidget* parent) : TFBaseCheckListDlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Vali..."));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    m_up = NewHintedAction(QStringLiteral("ActMoveUp"), QStringLiteral("Liiguta üles"),
                       QStringLiteral("Liiguta valitud rida üles"), this);
    m_down = NewHintedAction(QStringLiteral("ActMoveDown"), QStringLiteral("Liiguta alla"),
                         QStringLiteral("Liiguta valitud rida alla"), this);
    m_checkAll = NewHintedAction(QStringLiteral("ActCheckAll"), QStringLiteral("Vali kõik"),
                             QStringLiteral("Märgista kõik valikud"), this);
    m_uncheckAll = NewHintedAction(QStringLiteral("ActUnCheckAll"), QStringLiteral("Tühista kõik valikud"),
                               QStringLiteral("Tühista kõik valikud"), this);
    AddOwnActions({m_up, m_down, m_checkAll, m_uncheckAll});

    // The moves stand in a row over the list; the popup has them and the ticks of all rows.
    m_actions = new TActionList(VTList(), ClientArea());
    m_actions->ButtonRow()->setObjectName(QStringLiteral("PnlToolbar"));
    m_actions->AddExisting(m_up);
    m_actions->AddExisting(m_down);
    m_actions->AddSeparator(TActionList::InMenu);
    m_actions->AddExisting(m_checkAll, TActionList::InMenu);
    m_actions->AddExisting(m_uncheckAll, TActionList::InMenu);
    // The cast is unchecked: the base class has to give the client area a QVBoxLayout. Position 0
    // puts the buttons above the list.
    static_cast<QVBoxLayout*>(ClientArea()->layout())->insertWidget(0, m_actions->ButtonRow());
}

void TFDlgSelOrderedSetWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseCheckListDlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, orderedSetTexts());
}

void TFDlgSelOrderedSetWnd::SetOrdered(bool value)
{
    // The update methods of both moves read this flag too, so the actions are disabled as well as
    // hidden.
    m_ordered = value;
    m_actions->ButtonRow()->setVisible(value);
    m_up->setVisible(value);
    m_down->setVisible(value);
}

void TFDlgSelOrderedSetWnd::SetItems(const QStringList& captions, const TIntegerArray& items)
{
    VTList()->clear();
    for (int ordinal = 0; ordinal < captions.size(); ++ordinal) {
        AddItem(captions[ordinal], items.contains(ordinal));
        // The ordinal is stored with the item because its row number changes with each move. At
        // this point the two are still equal, as the list was emptied first. Numbers in items that
        // have no caption match no row and are dropped.
        VTList()->item(ordinal)->setData(Qt::UserRole, ordinal);
    }
    if (VTList()->count() > 0)
        VTList()->setCurrentRow(0);
}

TIntegerArray TFDlgSelOrderedSetWnd::CheckedItems() const
{
    TIntegerArray result;
    for (int row = 0; row < VTList()->count(); ++row) {
        const QListWidgetItem* item = VTList()->item(row);
        // Hidden rows are left out even when ticked, so they neither reach the result nor enable
        // OK. If A B C are all ticked and C is moved up once, the result is 0, 2, 1.
        if (item->checkState() == Qt::Checked && !item->isHidden())
            result << item->data(Qt::UserRole).toInt();
    }
    return result;
}

void TFDlgSelOrderedSetWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(m_allowEmpty || !CheckedItems().isEmpty()); }

// MoveListRow checks the range itself, so a call on the first row does nothing.
void TFDlgSelOrderedSetWnd::ActMoveUpExecute() { MoveListRow(VTList(), -1); }
void TFDlgSelOrderedSetWnd::ActMoveUpUpdate(QAction* action) { action->setEnabled(m_ordered && CanMoveListRow(VTList(), -1)); }
void TFDlgSelOrderedSetWnd::ActMoveDownExecute() { MoveListRow(VTList(), 1); }
void TFDlgSelOrderedSetWnd::ActMoveDownUpdate(QAction* action) { action->setEnabled(m_ordered && CanMoveListRow(VTList(), 1)); }
void TFDlgSelOrderedSetWnd::ActCheckAllExecute() { SetCheckedStateForAllItems(true); }
void TFDlgSelOrderedSetWnd::ActUnCheckAllExecute() { SetCheckedStateForAllItems(false); }

bool SelectOrderedSetItems(TIntegerArray& items, const QStringList& captions, bool allowEmpty)
{
    TFDlgSelOrderedSetWnd dlg;
    dlg.SetItems(captions, items);
    dlg.SetAllowEmpty(allowEmpty);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    items = dlg.CheckedItems();
    return true;
}

bool SelectSetBits(quint64& bits, quint64 hidden, const QStringList& captions, bool allowEmpty)
{
    // The range test comes first because shifting a 64-bit value by 64 or more is undefined in
    // C++. The set 5 (binary 101) has the members 0 and 2; an ordinal from 64 on is in no set.
    const auto member = [](quint64 set, int ordinal) { return ordinal < 64 && (set >> ordinal & 1u) != 0; };
    TIntegerArray ticked;
    for (int ordinal = 0; ordinal < captions.size(); ++ordinal)
        if (member(bits, ordinal) && !member(hidden, ordinal))
            ticked << ordinal;
    TFDlgSelOrderedSetWnd dlg;
    dlg.SetOrdered(false);
    dlg.setMinimumSize(172, 200);
    dlg.SetItems(captions, ticked);
    // The rows exist only after SetItems, and as none has moved yet, the row number is the
    // ordinal.
    for (int ordinal = 0; ordinal < captions.size(); ++ordinal)
        dlg.VTList()->item(ordinal)->setHidden(member(hidden, ordinal));
    dlg.SetAllowEmpty(allowEmpty);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const TIntegerArray chosen = dlg.CheckedItems();
    // Captions from the 65th on have no bit to write to.
    for (int ordinal = 0; ordinal < captions.size() && ordinal < 64; ++ordinal) {
        // A hidden member keeps the value it came with, as do bits beyond the captions. With bits
        // 0111 and hidden 0100, clearing ordinal 0 gives 0110: bit 2 survives although the user
        // never saw it.
        if (member(hidden, ordinal))
            continue;
        const quint64 bit = quint64(1) << ordinal;
        bits = chosen.contains(ordinal) ? bits | bit : bits & ~bit;
    }
    return true;
}
