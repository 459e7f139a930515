#pragma once
// Pictures of windows for a look without a display: with WEX_WINDOW_SHOTS naming a folder, a window test
// leaves a PNG of the window there.

#include <QString>

class QWidget;

namespace wextest {

// Saves a picture of the window as <name>.png into the folder WEX_WINDOW_SHOTS names (nothing without it).
void saveWindowShot(QWidget* window, const QString& name);

}  // namespace wextest
