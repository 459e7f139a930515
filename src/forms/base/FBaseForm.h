#pragma once
// The root of every window of the program: deferred after-create and after-show hooks, the window's
// own setup in the program's ini file per user, the interface language, actions bound to handlers by
// name, and the input masks of time and amount fields.

#include "forms/base/FormEnv.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>

#include <functional>

class QAction;
class TIniFile;

class TFBaseFormWnd : public QDialog {
    Q_OBJECT
public:
    static constexpr QEvent::Type UM_AFTERCREATE = static_cast<QEvent::Type>(QEvent::User + 1);
    static constexpr QEvent::Type UM_AFTERSHOW = static_cast<QEvent::Type>(QEvent::User + 2);

    explicit TFBaseFormWnd(QWidget* parent = nullptr);
    ~TFBaseFormWnd() override;

    // The ini section of this window: the user's name, then "\" and the class name of the window and of
    // each control it is placed in, up to the window that holds it.
    virtual QString GetIniSectionName() const;

    // Whether an action that finds no handler of either name is a fault: Report names it (debug builds
    // warn when binding); Allowed is for toolbars whose windows give only some of the operations.
    enum class TUnbound { Report, Allowed };
    // Binds each action to this window's handlers named after the action (objectName) plus "Execute"
    // (a slot without arguments) and "Update" (a slot taking the QAction*); other bindings are dropped.
    void HookActions(const QList<QAction*>& actions, TUnbound unbound = TUnbound::Report);
    // Gives the action this execute handler in place of the one it had; its update handler stays.
    static void SetExecuteHandler(QAction* action, QObject* context, std::function<void()> handler);
    // The names of the actions that find neither handler in this window.
    QStringList UnboundActionNames(const QList<QAction*>& actions) const;
    // Runs the update handler of each action of the list (when none is given: the window's own actions
    // and those bound to its handlers).
    void UpdateActions(const QList<QAction*>& actions = {});
    // Actions of this window bound to its own handlers once construction is complete (a constructor
    // cannot see the subclasses' handlers yet).
    void AddOwnActions(const QList<QAction*>& actions) { m_ownActions += actions; }
    // Applies the language and binds the own actions now instead of at the first event; runs once.
    void FinishConstruction();

    void LoadFormSetup();
    void SaveFormSetup();
    // The window keeps its bounds in its ini section: read after its own setup, written before it.
    void SetRemembersBounds(bool value) { m_remembersBounds = value; }
    static void LoadFormSizeAndPos(QWidget* window, const TIniFile& ini, const QString& section);
    static void SaveFormSizeAndPos(QWidget* window, TIniFile& ini, const QString& section);

    // Kind 0 a duration, 1 a clock time, 2 a signed amount with up to two decimals, by the user's time
    // format; the regular expression a masked field accepts.
    static QString GetRegExMask(int kind);
    static QString GetRegExMask(int kind, TTimeStrKind timeFormat, QChar decimalSeparator);
    // Puts the mask of the kind on a line edit (a validator that accepts only what the mask matches).
    static void SetRegExMask(class QLineEdit* edit, int kind);

    // The page of the program's help that F1 and the "Abi" buttons of this window open (0: none; an
    // embedded window without its own context uses its host window's).
    void SetHelpContext(int context) { m_helpContext = context; }
    int HelpContext() const;

    // The bound actions' update handlers run this often while the window is shown.
    static constexpr int ActionUpdateIntervalMs = 150;

protected:
    virtual void DoAfterCreate() {}
    virtual void DoAfterShow() {}
    virtual void DoLoadFormSetup(TIniFile& ini, const QString& section);
    virtual void DoSaveFormSetup(TIniFile& ini, const QString& section);
    virtual void DoSetFormLanguage(TUILanguage language);

    // Asked before the window closes by its close box or Escape; false keeps it open.
    virtual bool FormCloseQuery() { return true; }

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Escape and Enter belong to the outermost dialog: an embedded window passes them (and its reject) up.
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

    // Catches an application error raised by a handler and shows its message (the window boundary);
    // true when the action went through.
    bool runGuarded(const std::function<void()>& action);

private:
    void withIni(bool save);

    bool m_finished = false;
    bool m_remembersBounds = false;
    QString m_loadedSection;
    int m_helpContext = 0;
    QList<QPointer<QAction>> m_hooked;
    QList<QAction*> m_ownActions;
    int m_updateTimer = 0;
};
