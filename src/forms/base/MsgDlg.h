#pragma once
// The one way windows show message boxes, ask questions and open help. The default shows Qt message
// boxes; tests put in a handler that records the texts and answers from a queue. A box or window with a
// help context offers "Abi" once the shell has installed a help handler.

#include <QString>

#include <functional>

class QWidget;

enum class TMsgKind { Error, Warning, Information, Confirmation };
enum class TMsgAnswer { Ok, Cancel, Yes, No };

struct TMsgRequest {
    TMsgKind kind;
    QString text;
    bool question;  // Yes/No (with Cancel when asked) instead of one OK button
    bool withCancel;
    int helpContext = 0;  // 0: no help for this box
};

using TMsgHandler = std::function<TMsgAnswer(QWidget* parent, const TMsgRequest& request)>;

// Replaces the handler; an empty one brings back the Qt message boxes. Returns the previous handler.
TMsgHandler SetMsgHandler(TMsgHandler handler);

void ShowErrorMsg(const QString& text, QWidget* parent = nullptr, int helpContext = 0);
void ShowInfoMsg(const QString& text, QWidget* parent = nullptr, int helpContext = 0);
void ShowWarningMsg(const QString& text, QWidget* parent = nullptr, int helpContext = 0);
// A confirmation with Yes and No; true for Yes.
bool AskYesNo(const QString& text, QWidget* parent = nullptr, int helpContext = 0);
// A confirmation with Yes, No and Cancel.
TMsgAnswer AskYesNoCancel(const QString& text, QWidget* parent = nullptr, int helpContext = 0);

// What opens the help page of a context; installed by the shell. Returns the previous handler.
using THelpHandler = std::function<void(int helpContext)>;
THelpHandler SetHelpHandler(THelpHandler handler);
// Whether "Abi" can do anything: a handler is installed.
bool HasHelp();
// Opens the page of the context (nothing without a handler or for context 0).
void ShowHelp(int helpContext);
