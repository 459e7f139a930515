#pragma once
// The icons of the program's actions: the desktop's icon theme by its freedesktop name, and where the
// theme has none (or there is no theme), the program's own drawing of the same meaning.

#include <QIcon>

enum class TWexIcon {
    First,     // go-first: to the first row
    Previous,  // go-previous
    Next,      // go-next
    Last,      // go-last
    Add,       // list-add
    Edit,      // document-edit
    Delete,    // edit-delete
    Refresh,   // view-refresh
    Find,      // edit-find
    Clock,     // appointment-soon: hours of work
    Money,     // the program's own: an amount of money
};

QIcon WexIcon(TWexIcon icon);
// The freedesktop name the icon is asked by (empty: the program's own only).
QString WexIconThemeName(TWexIcon icon);
// The program's own drawing of the icon.
QIcon WexIconDrawn(TWexIcon icon);
