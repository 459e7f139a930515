#include "support/WindowShots.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace wextest {

void saveWindowShot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("WEX_WINDOW_SHOTS");
    if (folder.isEmpty() || !window)
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace wextest
