#include "support/WindowShots.h"

#include "domain/BOSysUser.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "domain/TypGrView.h"
#include "forms/base/FBaseForm.h"
#include "forms/base/QtLanguage.h"
#include "forms/pickers/WEXColumns.h"

#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

namespace wextest {

namespace {
// The preferences applyWindowLanguage() made for a test that had none.
Ref<IBOSysUser>& ownSetup()
{
    static Ref<IBOSysUser> setup;
    return setup;
}
}  // namespace

void applyWindowLanguage()
{
    if (!englishWindows())
        return;
    if (!SysSetup) {
        ownSetup() = Ref<IBOSysUser>(newBO<TBOSysUser>().get());
        SysSetup = ownSetup();
    }
    SysSetup->SetUILanguage(uilEnglish);
    SetSysNamesLocale_EN();
    SetTypGrViewLanguage(uilEnglish);
    SetWEXColumnsLanguage(uilEnglish);
    SetQtLanguage(uilEnglish);
}

void endWindowLanguage()
{
    if (ownSetup() && SysSetup.get() == ownSetup().get())
        SysSetup.reset();
    ownSetup().reset();
}

QString windowShotFile(const QString& name)
{
    const bool english = englishWindows() && !name.endsWith(QStringLiteral("_en"));
    return name + (english ? QStringLiteral("_en.png") : QStringLiteral(".png"));
}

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
    window->grab().save(QDir(folder).filePath(windowShotFile(name)));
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
