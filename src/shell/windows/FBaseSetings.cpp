#include "shell/windows/FBaseSetings.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "forms/base/FieldBinder.h"
#include "shell/windows/SettingsTexts.h"

#include <QFormLayout>
#include <QVBoxLayout>

TFBaseSetingsWnd::TFBaseSetingsWnd(QWidget* host) : TFBaseChildWnd(host) {}

TFBaseSetingsWnd::~TFBaseSetingsWnd() = default;

TFieldBinder& TFBaseSetingsWnd::Fields()
{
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

bool TFBaseSetingsWnd::CfgInfoIsValid() { return Fields().RequiredFilled() && Fields().Check(); }

void TFBaseSetingsWnd::SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options)
{
    TFieldBinder& f = Fields();
    f.SetReadOnly(false);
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
