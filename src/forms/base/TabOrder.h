#pragma once
// The keyboard through a dialog: Tab walks the fields in reading order (as the layouts place them:
// rows from top to bottom, a row from left to right, the pages of a tab widget one after the other),
// lists after the fields above them, then the buttons with the default one (Salvesta, OK) first and the
// closing one (Tühista, Sulge) last. A part of the window that orders its own fields (the user's order of
// the activity's times) marks itself with OwnTabOrder and keeps it. The first focus goes to the first
// field that takes input: visible, enabled, not read-only, never a caption, a list or a button.

#include <QList>

class QWidget;

// The fields and buttons that Tab stops at, in the order described above.
QList<QWidget*> TabStops(QWidget* window);
// Links them in that order.
void ArrangeTabOrder(QWidget* window);
// Marks a part of a window whose own order of fields stands.
void SetOwnTabOrder(QWidget* part);
// Whether the widget takes typed input now (a field, not a list, button, tab bar or read-only field).
bool TakesInput(const QWidget* widget);
// The first widget of the order that takes input (none when none does).
QWidget* FirstInputField(QWidget* window);
// Gives the focus to the first field that takes input unless the focus is on one already.
void FocusFirstInputField(QWidget* window);
// No two captions of the window (labels of fields, boxes, groups, tabs, buttons) share a mnemonic: a later
// caption whose letter is taken moves its mark to the first letter of it still free (or loses it).
void MakeMnemonicsUnique(QWidget* window);
