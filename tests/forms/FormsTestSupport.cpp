/*
 * Puts the shared state that the window tests read (current user, preferences, ini file name) into
 * a known condition for a scope and resets it at the end. A logged-in user saves both globals
 * before replacing them, so nested scopes must end in reverse order. The pick helper only queues
 * its work: call it before the call that opens the modal dialog.
 */
#include "FormsTestSupport.h"

#include "domain/BOSysUser.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/base/FieldBinder.h"
#include "schedule/BOSystemUser.h"

#include <QPushButton>
#include <QTreeView>

namespace wextest {

TTestNameEditor::TTestNameEditor(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
{
    name = Fields().Text(QStringLiteral("ENimi"), QStringLiteral("&Nimi"), QStringLiteral("Name"));
}

LoggedInUser::LoggedInUser(const QString& name, TUILanguage language, TTimeStrKind format, const QString& nameFormat)
    : m_oldUser(CurrentSysUser), m_oldSetup(SysSetup)
{
    // An empty name means nobody is logged in; the destructor still restores the saved pair.
    if (name.isEmpty()) {
        CurrentSysUser.reset();
        SysSetup.reset();
        return;
    }
    Ref<TSystemUser> user = newBO<TSystemUser>();
    user->SetUserName(name);
    // A planner of the whole organisation; a test of narrower rights sets its own.
    user->SetLPKAllyksused(lpkAll);
    user->SetLPKOsakonnad(lpkAll);
    Ref<TBOSysUser> setup = newBO<TBOSysUser>();
    setup->SetUILanguage(language);
    setup->SetTooajaFormaat(format);
    setup->SetTooliseNimeFormaat(nameFormat);
    CurrentSysUser = Ref<ISystemUser>(user.get());
    SysSetup = Ref<IBOSysUser>(setup.get());
    applyWindowLanguage();
}

LoggedInUser::~LoggedInUser()
{
    CurrentSysUser = m_oldUser;
    SysSetup = m_oldSetup;
}

// m_path is built from m_dir, so m_dir must stay declared before it.
PrivateIni::PrivateIni() : m_path(m_dir.filePath(QStringLiteral("wex.ini"))) { SetIniFileName(m_path); }

PrivateIni::~PrivateIni() { SetIniFileName(QString()); }

void pickInList(QObject* context, const QString& name, std::function<void(TFDlgSelFromFilterListWnd*)> look)
{
    whenModal<TFDlgSelFromFilterListWnd>(context, [name, look](TFDlgSelFromFilterListWnd* dlg) {
        if (look)
            look(dlg);
        QTreeView* tree = dlg->ListWnd()->VTList();
        const QModelIndexList hits = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        // Closing here ends the modal loop; otherwise the caller would stay blocked.
        if (hits.isEmpty()) {
            dlg->BtnClose()->click();
            return;
        }
        tree->setCurrentIndex(hits.first());
        tree->selectionModel()->select(hits.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        pressOk(dlg);
    });
}

}  // namespace wextest
