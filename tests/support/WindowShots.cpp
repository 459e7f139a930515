#include "support/WindowShots.h"

#include "forms/base/FBaseForm.h"

#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

namespace wextest {

void refreshActions(QWidget* window)
{
    if (!window)
        return;
    // The picture shows the buttons as the window's rules have them now, not as the last timer tick left
    // them: every window of the program in it runs its update handlers first.
    QList<TFBaseFormWnd*> forms = window->findChildren<TFBaseFormWnd*>();
    if (auto* self = qobject_cast<TFBaseFormWnd*>(window))
        forms.prepend(self);
    for (TFBaseFormWnd* form : forms)
        form->UpdateActions();
}

void saveWindowShot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("WEX_WINDOW_SHOTS");
    if (folder.isEmpty() || !window)
        return;
    refreshActions(window);
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void saveMessageShot(const QString& text, bool question, const QString& name)
{
    if (qEnvironmentVariable("WEX_WINDOW_SHOTS").isEmpty())
        return;
    // The box as the program's message handler builds it for a window without a test's recorder.
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information, QStringLiteral("WEX"), text,
                    question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok);
    box.show();
    saveWindowShot(&box, name);
}

}  // namespace wextest
