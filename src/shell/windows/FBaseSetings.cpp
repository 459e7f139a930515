/*
 * Carries settings between a page's controls and two objects, the user's preferences and the
 * system options. A page declares its fields through one shared binder; SetCfgInfo then fills
 * them, CfgInfoIsValid checks them, and GetCfgInfo writes them back to the objects. Nothing is
 * stored in the database here.
 */
#include "shell/windows/FBaseSetings.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "forms/base/FBaseData.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/FormEnv.h"
#include "shell/windows/SettingsTexts.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TFBaseSetingsWnd::TFBaseSetingsWnd(QWidget* host) : TFBaseChildWnd(host) {}

TFBaseSetingsWnd::~TFBaseSetingsWnd() = default;

TFieldBinder& TFBaseSetingsWnd::Fields()
{
    // Made on first use, so a page can add groups in any order without a set-up call.
    if (!m_fields) {
        m_fields = std::make_unique<TFieldBinder>(this);
        m_fields->MainLayout()->setContentsMargins(8, 8, 8, 8);
    }
    return *m_fields;
}

QVBoxLayout* TFBaseSetingsWnd::PageLayout() { return Fields().MainLayout(); }

QFormLayout* TFBaseSetingsWnd::Group(const QString& title, const QString& name)
{
    Fields().Group(title, name);
    return Fields().Form();
}

bool TFBaseSetingsWnd::CfgInfoIsValid()
{
    // A page that cannot be left says which field holds it.
    if (const TBoundField* f = Fields().FirstMissing()) {
        // The visible label wins over the declared caption because it may be translated. Its
        // shortcut mark and colon are dropped: "&Name:" is reported as "Name".
        QString caption = f->label ? f->label->text() : f->caption;
        caption.remove(u'&');
        caption = caption.trimmed();
        if (caption.endsWith(u':'))
            caption.chop(1);
        SayFieldEmpty(caption, f->widget);
        return false;
    }
    return Fields().Check();
}

void TFBaseSetingsWnd::SayFieldEmpty(const QString& caption, QWidget* control)
{
    TFBaseDataWnd::ShowValidateError(FormUILanguage() == uilEnglish
                                         ? QStringLiteral("The field \"%1\" must be filled!").arg(caption)
                                         : QStringLiteral("Väli \"%1\" peab olema täidetud!").arg(caption),
                                     control);
}

void TFBaseSetingsWnd::SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options)
{
    TFieldBinder& f = Fields();
    f.SetReadOnly(false);
    // Comes after the general release, so that system fields stay locked for everyone but the
    // administrator.
    f.SetSystemReadOnly(!CurrentUserIsDOROROZO());
    f.Show(&setup, &options);
}

void TFBaseSetingsWnd::GetCfgInfo(IBOSysUser& setup, IBOSysOptions& options) { Fields().Collect(&setup, &options); }

void TFBaseSetingsWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseChildWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        PutEnglishTexts(this, SettingsEnglishTexts());
}
