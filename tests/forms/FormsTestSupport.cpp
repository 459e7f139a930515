#include "FormsTestSupport.h"

#include <QPixmap>
#include <QVBoxLayout>

namespace wextest {

const BOClassInfo& TTestSysUser::staticClass()
{
    using C = TTestSysUser;
    static const BOClassInfo info{QStringLiteral("TTestSysUser"), &TBOBase::staticClass(),
                                  PropertyTable(&TBOBase::staticClass().properties,
                                                {prop::string("UserName", &C::GetUserName, &C::SetUserName)}),
                                  boFactory<C>()};
    return info;
}

const BOClassInfo& TTestSysSetup::staticClass()
{
    using C = TTestSysSetup;
    static const BOClassInfo info{
        QStringLiteral("TTestSysSetup"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties,
                      {prop::enumeration("UILanguage", QStringLiteral("TUILanguage"), {"uilEstonian", "uilEnglish"},
                                         &C::GetUILanguage, &C::SetUILanguage),
                       prop::string("TooliseNimeFormaat", &C::GetTooliseNimeFormaat, &C::SetTooliseNimeFormaat)}),
        boFactory<C>()};
    return info;
}

TTestNameEditor::TTestNameEditor(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    auto* layout = new QVBoxLayout(this);
    name = new QLineEdit(this);
    layout->addWidget(name);
}

void TTestNameEditor::DoClearControls() { name->clear(); }
void TTestNameEditor::DoCollectData(IBOBase* bo) { supports<IBORegister>(bo)->SetName(name->text()); }
void TTestNameEditor::DoShowBO(IBOBase* bo) { name->setText(supports<IBORegister>(bo)->GetName()); }
void TTestNameEditor::DoSetControlsReadOnly(bool readOnly) { name->setReadOnly(readOnly); }

LoggedInUser::LoggedInUser(const QString& name, TUILanguage language, TTimeStrKind format, const QString& nameFormat)
    : m_oldUser(CurrentSysUser), m_oldSetup(SysSetup)
{
    if (name.isEmpty()) {
        CurrentSysUser.reset();
        SysSetup.reset();
        return;
    }
    Ref<TTestSysUser> user = newBO<TTestSysUser>();
    user->SetUserName(name);
    Ref<TTestSysSetup> setup = newBO<TTestSysSetup>();
    setup->SetUILanguage(language);
    setup->SetTooajaFormaat(format);
    setup->SetTooliseNimeFormaat(nameFormat);
    CurrentSysUser = Ref<ISystemUser>(user.get());
    SysSetup = Ref<IBOSysUser>(setup.get());
}

LoggedInUser::~LoggedInUser()
{
    CurrentSysUser = m_oldUser;
    SysSetup = m_oldSetup;
}

PrivateIni::PrivateIni() : m_path(m_dir.filePath(QStringLiteral("wex.ini"))) { SetIniFileName(m_path); }

PrivateIni::~PrivateIni() { SetIniFileName(QString()); }

void saveWindowShot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("WEX_WINDOW_SHOTS");
    if (folder.isEmpty() || !window)
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace wextest
