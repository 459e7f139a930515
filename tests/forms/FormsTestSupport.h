#pragma once
// Shared helpers of the window tests: a message-box handler that records texts and answers from a queue,
// a logged-in user of the tests' own, a private ini file; pictures of the windows come from
// support/WindowShots.h.

#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseData.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/base/FBaseDlg.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MsgDlg.h"
#include "opf/BOBaseImp.h"
#include "opf/OPFGlobal.h"
#include "support/TestDatabase.h"
#include "support/WindowShots.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

class TFDlgSelFromFilterListWnd;

namespace wextest {

// A suite on the demo organisation with the settings and the working-time calendar the windows read, as a
// login sets them.
class DemoWindowsTest : public DemoDbTest {
public:
    static void SetUpTestSuite()
    {
        DemoDbTest::SetUpTestSuite();
        SysOptions = OPFService->Get<IBOSysOptions>(1);
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    }
    static void TearDownTestSuite()
    {
        WorkTimeCalendar.reset();
        SysOptions.reset();
        // The next suite's database has records of its own under the same IDs.
        releaseWellKnownRecords();
        DemoDbTest::TearDownTestSuite();
    }
};

// Records every box; questions take the next queued answer (No when none is queued).
class MsgRecorder {
public:
    MsgRecorder()
    {
        m_old = SetMsgHandler([this](QWidget*, const TMsgRequest& r) {
            texts << r.text;
            kinds << r.kind;
            helpContexts << r.helpContext;
            if (!r.question)
                return TMsgAnswer::Ok;
            if (answers.empty())
                return TMsgAnswer::No;
            const TMsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    ~MsgRecorder() { SetMsgHandler(std::move(m_old)); }
    MsgRecorder(const MsgRecorder&) = delete;
    MsgRecorder& operator=(const MsgRecorder&) = delete;

    QStringList texts;
    QList<TMsgKind> kinds;
    QList<int> helpContexts;
    std::deque<TMsgAnswer> answers;

private:
    TMsgHandler m_old;
};

// An editor of the name of a register object: the smallest data window the tests drive, its one field
// declared through the field binder.
class TTestNameEditor : public TFBaseDataWnd {
    Q_OBJECT
public:
    TTestNameEditor(QWidget* host, const QUuid& type);
    QLineEdit* name;
};

// A user logged in for the scope (none for an empty name), with these preferences.
class LoggedInUser {
public:
    explicit LoggedInUser(const QString& name, TUILanguage language = uilEstonian, TTimeStrKind format = tsTime,
                          const QString& nameFormat = {});
    ~LoggedInUser();
    LoggedInUser(const LoggedInUser&) = delete;
    LoggedInUser& operator=(const LoggedInUser&) = delete;

private:
    Ref<ISystemUser> m_oldUser;
    Ref<IBOSysUser> m_oldSetup;
};

// The program's ini file in a private folder for the scope.
class PrivateIni {
public:
    PrivateIni();
    ~PrivateIni();
    PrivateIni(const PrivateIni&) = delete;
    PrivateIni& operator=(const PrivateIni&) = delete;
    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Runs the posted events (the windows' deferred hooks).
inline void pumpEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Runs the step inside the modal loop that is about to start, after the window's after-show hook.
inline void whenShown(QObject* window, std::function<void()> step)
{
    // The first hop lands before the events that showing posts; the second after them.
    QTimer::singleShot(0, window, [window, step = std::move(step)] { QTimer::singleShot(0, window, step); });
}

// Runs the step on the modal dialog of type W that some call is about to open (after its after-show hook).
// A dialog that does not come within a minute of running event loops fails the test, and the wait ends: it
// must not take the dialog of a later step.
template <class W>
void whenModal(QObject* context, std::function<void(W*)> step, qint64 since = -1)
{
    if (since < 0)
        since = QDateTime::currentMSecsSinceEpoch();
    QTimer::singleShot(0, context, [context, step = std::move(step), since] {
        if (auto* dlg = qobject_cast<W*>(QApplication::activeModalWidget()))
            whenShown(dlg, [dlg, step] { step(dlg); });
        else if (QDateTime::currentMSecsSinceEpoch() - since > 60000)
            ADD_FAILURE() << "no " << W::staticMetaObject.className() << " was opened";
        else
            whenModal<W>(context, step, since);
    });
}

// A modal window or pop-up left waiting for an answer nobody gives fails the test and is closed, so that
// the run goes on; for the scope.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int intervalMs = 20000)
    {
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                w = QApplication::activePopupWidget();
            if (!w)
                return;
            ADD_FAILURE() << "a window was left open: " << w->metaObject()->className() << " \""
                          << w->windowTitle().toStdString() << "\"";
            if (auto* dlg = qobject_cast<QDialog*>(w))
                dlg->reject();
            else
                w->close();
        });
        m_timer.start();
    }
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

private:
    QTimer m_timer;
};

// Whether the action is enabled once the window's update handlers have run.
inline bool actionEnabled(TFBaseFormWnd* window, QAction* action)
{
    window->UpdateActions({action});
    return action->isEnabled();
}

// Presses OK when the dialog's rule enables it; otherwise presses Cancel (so that a modal loop ends) and
// gives false.
inline bool pressOk(TFBaseBtn2DlgWnd* dlg)
{
    if (!actionEnabled(dlg, dlg->ActBtnOK())) {
        dlg->ActBtnClose()->trigger();
        return false;
    }
    dlg->ActBtnOK()->trigger();
    return true;
}

// Every row the view shows, its cells joined by '|'.
inline QStringList rowsOf(const QAbstractItemView* view)
{
    QStringList rows;
    const QAbstractItemModel* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// The column captions of the view.
inline QStringList headersOf(const QAbstractItemView* view)
{
    QStringList captions;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        captions << view->model()->headerData(c, Qt::Horizontal).toString();
    return captions;
}

// Makes the row the view's current and only selected one.
inline void selectRow(QAbstractItemView* view, int row)
{
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Makes the row whose first cell is the text the view's current one; false when no row has it.
inline bool selectRowWith(QAbstractItemView* view, const QString& firstCell)
{
    const QModelIndexList hits =
        view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, firstCell, 1, Qt::MatchExactly);
    if (hits.isEmpty())
        return false;
    selectRow(view, hits.first().row());
    return true;
}

// Picks the row with the name in the pick dialog that a call is about to open (Tühista when no row has it);
// look, when given, sees the dialog first.
void pickInList(QObject* context, const QString& name, std::function<void(TFDlgSelFromFilterListWnd*)> look = {});

// Runs the step on the edit dialog, with its editor of type E, that the action opens (the action enabled
// first); a dialog the step leaves open is closed with its "Tühista" button.
template <class E>
void onEditDialog(QObject* context, QAction* action, std::function<void(TFBaseEditBODlgWnd*, E*)> step)
{
    whenModal<TFBaseEditBODlgWnd>(context, [step](TFBaseEditBODlgWnd* dlg) {
        if (auto* editor = qobject_cast<E*>(dlg->Editor()))
            step(dlg, editor);
        else
            ADD_FAILURE() << "the dialog edits with " << dlg->Editor()->metaObject()->className();
        if (dlg->isVisible())
            dlg->ActBtnClose()->trigger();
    });
    if (auto* window = qobject_cast<TFBaseFormWnd*>(action->parent()))
        window->UpdateActions({action});
    if (!action->isEnabled()) {
        ADD_FAILURE() << qPrintable(action->objectName()) << " is disabled";
        return;
    }
    action->trigger();
}

// Runs the step on the editor that the register list's Add opens.
template <class E>
void onListAdd(TFBOListDlgWnd* list, std::function<void(TFBaseEditBODlgWnd*, E*)> step)
{
    onEditDialog<E>(list, list->Action(QStringLiteral("ActDBAdd")), std::move(step));
}

// Runs the step on the editor that the register list's Edit opens on the row whose first cell is the text.
template <class E>
void onListRow(TFBOListDlgWnd* list, const QString& firstCell, std::function<void(TFBaseEditBODlgWnd*, E*)> step)
{
    if (!selectRowWith(list->VTList(), firstCell)) {
        ADD_FAILURE() << "no row " << qPrintable(firstCell);
        return;
    }
    onEditDialog<E>(list, list->Action(QStringLiteral("ActDBEdit")), std::move(step));
}

// Salvesta, which the dialog's rule must allow.
inline void pressSave(TFBaseEditBODlgWnd* dlg)
{
    EXPECT_TRUE(actionEnabled(dlg, dlg->ActBtnSave()));
    dlg->ActBtnSave()->trigger();
}

}  // namespace wextest
