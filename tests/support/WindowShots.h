#pragma once
// Pictures of windows for a look without a display: with WEX_WINDOW_SHOTS naming a folder, a window test
// leaves a PNG of the window there.

#include <QString>

class QWidget;

namespace wextest {

// Saves a picture of the window as <name>.png into the folder WEX_WINDOW_SHOTS names (nothing without it),
// its actions refreshed first.
void saveWindowShot(QWidget* window, const QString& name);
// Runs the update handlers of the window's actions and of every window of the program inside it.
void refreshActions(QWidget* window);
// A picture of the message box the program shows for that text (a question with Jah and Ei, else OK).
void saveMessageShot(const QString& text, bool question, const QString& name);

}  // namespace wextest
