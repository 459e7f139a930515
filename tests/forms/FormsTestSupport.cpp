#include "FormsTestSupport.h"

#include "domain/BOSysUser.h"
#include "schedule/BOSystemUser.h"

#include <QPixmap>
#include <QVBoxLayout>

namespace wextest {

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
    Ref<TSystemUser> user = newBO<TSystemUser>();
    user->SetUserName(name);
    Ref<TBOSysUser> setup = newBO<TBOSysUser>();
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
