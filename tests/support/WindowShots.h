#pragma once
// Pictures of windows for a look without a display: with WEX_WINDOW_SHOTS naming a folder, a window test
// leaves a PNG of the window there; with WEX_WINDOW_ENGLISH=1 as well, the logins are English and the
// pictures are named <name>_en.png.

#include "support/WindowLanguage.h"

#include <QString>

class QWidget;

namespace wextest {

// Under WEX_WINDOW_ENGLISH: the logged-in user's preferences (or, with no user, preferences of their own for the
// test) in English and the run's names and Qt's texts in English, as a login of an English user sets them.
void applyWindowLanguage();
// Ends what applyWindowLanguage() set up for a test without a user.
void endWindowLanguage();
// The picture's file name: <name>.png, or <name>_en.png under WEX_WINDOW_ENGLISH.
QString windowShotFile(const QString& name);
// Saves a picture of the window as <name>.png into the folder WEX_WINDOW_SHOTS names (nothing without it),
// its actions refreshed first.
void saveWindowShot(QWidget* window, const QString& name);
// Runs the update handlers of the window's actions and of every window of the program inside it.
void refreshActions(QWidget* window);
// A picture of the message box the program shows for that text (a question with Jah and Ei, else OK).
void saveMessageShot(const QString& text, bool question, const QString& name);

}  // namespace wextest
