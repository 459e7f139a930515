#pragma once
// The one way windows show message boxes and ask questions. The default shows Qt message boxes; tests
// put in a handler that records the texts and answers from a queue.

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
};

using TMsgHandler = std::function<TMsgAnswer(QWidget* parent, const TMsgRequest& request)>;

// Replaces the handler; an empty one brings back the Qt message boxes. Returns the previous handler.
TMsgHandler SetMsgHandler(TMsgHandler handler);

void ShowErrorMsg(const QString& text, QWidget* parent = nullptr);
void ShowInfoMsg(const QString& text, QWidget* parent = nullptr);
void ShowWarningMsg(const QString& text, QWidget* parent = nullptr);
// A confirmation with Yes and No; true for Yes.
bool AskYesNo(const QString& text, QWidget* parent = nullptr);
// A confirmation with Yes, No and Cancel.
TMsgAnswer AskYesNoCancel(const QString& text, QWidget* parent = nullptr);
