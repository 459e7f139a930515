#include "forms/base/FBaseForm.h"

#include "opf/IniFile.h"
#include "forms/base/EngineMessageTexts.h"
#include "forms/base/MsgDlg.h"
#include "opf/uAppUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

namespace {

// What HookActions leaves on an action: the execute connection and the update handler's target.
class TActionBinding : public QObject {
public:
    explicit TActionBinding(QAction* action) : QObject(action) { setObjectName(QStringLiteral("wexActionBinding")); }
    ~TActionBinding() override { QObject::disconnect(execute); }

    QMetaObject::Connection execute;
    QPointer<QObject> updateTarget;
    QMetaMethod update;
};

TActionBinding* bindingOf(QAction* action)
{
    return action->findChild<TActionBinding*>(QStringLiteral("wexActionBinding"), Qt::FindDirectChildrenOnly);
}

}  // namespace

TFBaseFormWnd::TFBaseFormWnd(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("FBaseFormWnd"));
    // Handled once the subclasses' constructors have run, when the event loop next dispatches.
    QCoreApplication::postEvent(this, new QEvent(UM_AFTERCREATE));
}

TFBaseFormWnd::~TFBaseFormWnd() = default;

QString TFBaseFormWnd::GetIniSectionName() const
{
    QString section = FormUserName();
    // Up the chain of controls this window sits in; a window's owner is no part of it.
    for (const QWidget* w = this; w; w = w->isWindow() ? nullptr : w->parentWidget())
        section += QLatin1Char('\\') + QString::fromLatin1(w->metaObject()->className());
    return section;
}

namespace {

int handlerIndex(const QMetaObject* meta, const QString& action, const char* suffix)
{
    return meta->indexOfMethod(QMetaObject::normalizedSignature(qPrintable(action + QLatin1String(suffix))));
}

}  // namespace

QStringList TFBaseFormWnd::UnboundActionNames(const QList<QAction*>& actions) const
{
    QStringList names;
    for (const QAction* action : actions)
        if (handlerIndex(metaObject(), action->objectName(), "Execute()") < 0
            && handlerIndex(metaObject(), action->objectName(), "Update(QAction*)") < 0)
            names << action->objectName();
    return names;
}

void TFBaseFormWnd::HookActions(const QList<QAction*>& actions, TUnbound unbound)
{
#ifndef NDEBUG
    // A misspelt action or handler name would leave a button that silently does nothing.
    if (unbound == TUnbound::Report)
        for (const QString& name : UnboundActionNames(actions))
            qWarning().noquote() << "action" << name << "binds to no handler of" << metaObject()->className();
#else
    Q_UNUSED(unbound)
#endif
    const QMetaObject* meta = metaObject();
    for (QAction* action : actions) {
        delete bindingOf(action);
        auto* binding = new TActionBinding(action);
        if (!m_hooked.contains(action))
            m_hooked << action;
        const QString name = action->objectName();
        const int exec = handlerIndex(meta, name, "Execute()");
        if (exec >= 0) {
            const QMetaMethod method = meta->method(exec);
            binding->execute = connect(action, &QAction::triggered, this, [this, method] {
                runGuarded([&] { method.invoke(this, Qt::DirectConnection); });
                UpdateActions();
            });
        }
        const int upd = handlerIndex(meta, name, "Update(QAction*)");
        if (upd >= 0) {
            binding->updateTarget = this;
            binding->update = meta->method(upd);
        }
    }
    UpdateActions(actions);
}

void TFBaseFormWnd::SetExecuteHandler(QAction* action, QObject* context, std::function<void()> handler)
{
    TActionBinding* binding = bindingOf(action);
    if (!binding)
        binding = new TActionBinding(action);
    QObject::disconnect(binding->execute);
    binding->execute = connect(action, &QAction::triggered, context, [handler = std::move(handler)] { handler(); });
}

void TFBaseFormWnd::UpdateActions(const QList<QAction*>& actions)
{
    QList<QAction*> list = actions;
    if (list.isEmpty()) {
        list = findChildren<QAction*>();
        for (const QPointer<QAction>& action : m_hooked)
            if (action && !list.contains(action.data()))
                list << action.data();
    }
    for (QAction* action : list) {
        TActionBinding* binding = bindingOf(action);
        // Only the handlers bound to this window: another window may have taken the action over since.
        if (binding && binding->updateTarget == this)
            runGuarded([&] { binding->update.invoke(binding->updateTarget.data(), Qt::DirectConnection, Q_ARG(QAction*, action)); });
    }
}

bool TFBaseFormWnd::runGuarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const EAppError& e) {
        ShowErrorMsg(EngineMessageText(e.userText()), this);
    } catch (const std::exception& e) {
        ShowErrorMsg(QString::fromLocal8Bit(e.what()), this);
    }
    return false;
}

void TFBaseFormWnd::withIni(bool save)
{
    try {
        TIniFile ini(GetIniFileName());
        // Saved where it was read: while a window is destroyed its hosts have lost their class names.
        const QString section = save && !m_loadedSection.isEmpty() ? m_loadedSection : GetIniSectionName();
        if (!save)
            m_loadedSection = section;
        if (save) {
            ini.HoldWrites();  // the whole setup in one write of the file
            if (m_remembersBounds)
                SaveFormSizeAndPos(this, ini, section);
            DoSaveFormSetup(ini, section);
            ini.UpdateFile();
        } else {
            DoLoadFormSetup(ini, section);
            if (m_remembersBounds)
                LoadFormSizeAndPos(this, ini, section);
        }
    } catch (const EAppError& e) {
        // The window works without its remembered setup; a read-only ini file is no reason to stop.
        qWarning() << "window setup of" << metaObject()->className() << ":" << e.message();
    }
}

void TFBaseFormWnd::LoadFormSetup() { withIni(false); }
void TFBaseFormWnd::SaveFormSetup() { withIni(true); }

void TFBaseFormWnd::DoLoadFormSetup(TIniFile&, const QString&) {}
void TFBaseFormWnd::DoSaveFormSetup(TIniFile&, const QString&) {}
void TFBaseFormWnd::DoSetFormLanguage(TUILanguage) {}

void TFBaseFormWnd::LoadFormSizeAndPos(QWidget* window, const TIniFile& ini, const QString& section)
{
    const QRect now = window->geometry();
    const int width = ini.ReadInteger(section, QStringLiteral("Width"), now.width());
    const int height = ini.ReadInteger(section, QStringLiteral("Height"), now.height());
    const int top = ini.ReadInteger(section, QStringLiteral("Top"), now.top());
    const int left = ini.ReadInteger(section, QStringLiteral("Left"), now.left());
    window->setGeometry(left, top, width, height);
}

void TFBaseFormWnd::SaveFormSizeAndPos(QWidget* window, TIniFile& ini, const QString& section)
{
    const QRect now = window->geometry();
    ini.WriteInteger(section, QStringLiteral("Top"), now.top());
    ini.WriteInteger(section, QStringLiteral("Left"), now.left());
    ini.WriteInteger(section, QStringLiteral("Width"), now.width());
    ini.WriteInteger(section, QStringLiteral("Height"), now.height());
}

QString TFBaseFormWnd::GetRegExMask(int kind)
{
    // The separator the time texts are written and read with, whatever the system's locale says.
    return GetRegExMask(kind, FormTimeFormat(), DecimalSeparator());
}

QString TFBaseFormWnd::GetRegExMask(int kind, TTimeStrKind timeFormat, QChar sep)
{
    const QString decimal = QStringLiteral("(0|[1-9]+\\d*)(\\") + sep + QStringLiteral("\\d+)?");
    switch (kind) {
    case 0:
        switch (timeFormat) {
        case tsFloat: return decimal;
        case tsTime: return QStringLiteral("0?(0|[1-9]+\\d*)(:[0-5]\\d)?");
        case tsMinutes: return QStringLiteral("\\d*");
        }
        return {};
    case 1:
        switch (timeFormat) {
        case tsFloat: return decimal;
        case tsTime: return QStringLiteral("(0?[0-9]{1}|1[0-9]?|2[0-3]?)(:[0-5]\\d)?");
        case tsMinutes: return QStringLiteral("\\d*");
        }
        return {};
    case 2: return QStringLiteral("\\-?\\d+(\\") + sep + QStringLiteral("\\d(\\d)?)?");
    default: return {};
    }
}

void TFBaseFormWnd::SetRegExMask(QLineEdit* edit, int kind)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(GetRegExMask(kind)));
    edit->setValidator(new QRegularExpressionValidator(re, edit));
}

void TFBaseFormWnd::FinishConstruction()
{
    if (m_finished)
        return;
    m_finished = true;
    // Before login the designed Estonian captions stay.
    if (FormHasUserSetup())
        DoSetFormLanguage(FormUILanguage());
    if (!m_ownActions.isEmpty())
        HookActions(m_ownActions);
}

bool TFBaseFormWnd::event(QEvent* e)
{
    if (e->type() == UM_AFTERCREATE) {
        FinishConstruction();
        runGuarded([this] { DoAfterCreate(); });
        return true;
    }
    if (e->type() == UM_AFTERSHOW) {
        runGuarded([this] { DoAfterShow(); });
        return true;
    }
    return QDialog::event(e);
}

void TFBaseFormWnd::closeEvent(QCloseEvent* e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

void TFBaseFormWnd::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier && HelpContext() != 0 && HasHelp()) {
        ShowHelp(HelpContext());
        return;
    }
    if (!isWindow()) {
        // Escape and Enter go up to the window that holds this one: its close question, its default button.
        QWidget::keyPressEvent(e);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFBaseFormWnd::reject()
{
    if (!isWindow()) {
        // An embedded window never closes by itself: the dialog around it decides (with its questions).
        if (auto* outer = qobject_cast<QDialog*>(window()); outer && outer != this)
            outer->reject();
        return;
    }
    if (FormCloseQuery())
        QDialog::reject();
}

int TFBaseFormWnd::HelpContext() const
{
    for (const QWidget* w = this; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const auto* form = qobject_cast<const TFBaseFormWnd*>(w); form && form->m_helpContext != 0)
            return form->m_helpContext;
    return 0;
}

void TFBaseFormWnd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;  // a window brought back from the task bar is no new show
    FinishConstruction();
    QCoreApplication::postEvent(this, new QEvent(UM_AFTERSHOW));
    LoadFormSetup();
    if (!m_updateTimer)
        m_updateTimer = startTimer(ActionUpdateIntervalMs);
}

void TFBaseFormWnd::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    if (e->spontaneous())
        return;
    if (m_updateTimer) {
        killTimer(m_updateTimer);
        m_updateTimer = 0;
    }
    // Saved while the whole window still exists: a subclass's setup cannot be reached from the base
    // destructor, and every window is hidden before it is destroyed.
    SaveFormSetup();
}

void TFBaseFormWnd::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_updateTimer)
        UpdateActions();
    else
        QDialog::timerEvent(e);
}
