/*
 * Turns the windows' messages, questions and help calls into handler calls on a single path. Each
 * Show and Ask function fills a TMsgRequest, and run passes it to the installed handler or,
 * without one, to a modal Qt box. The message handler and the help handler are separate
 * process-wide statics, so replacing one leaves the other in place.
 */
#include "forms/base/MsgDlg.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

THelpHandler& helpHandler()
{
    static THelpHandler h;
    return h;
}

TMsgAnswer showQtBox(QWidget* parent, const TMsgRequest& r)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (r.kind) {
    case TMsgKind::Error: icon = QMessageBox::Critical; break;
    case TMsgKind::Warning: icon = QMessageBox::Warning; break;
    case TMsgKind::Information: icon = QMessageBox::Information; break;
    case TMsgKind::Confirmation: icon = QMessageBox::Question; break;
    }
    // OK stands alone unless r.question is set, so withCancel has no effect on a plain message.
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (r.question)
        buttons = r.withCancel ? (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                               : (QMessageBox::Yes | QMessageBox::No);
    // Both are needed: with context 0 or no help handler the box gets no Help button.
    const bool help = r.helpContext != 0 && HasHelp();
    if (help)
        buttons |= QMessageBox::Help;
    QMessageBox box(icon, QApplication::applicationName(), r.text, buttons,
                    parent ? parent : QApplication::activeWindow());
    if (help)
        box.button(QMessageBox::Help)->setText(QStringLiteral("Abi"));
    for (;;) {
        // exec returns for Help too, so the loop shows the same box again until another button
        // ends it.
        switch (box.exec()) {
        case QMessageBox::Help:
            // The page opens beside the box, which waits for the answer.
            ShowHelp(r.helpContext);
            continue;
        case QMessageBox::Yes: return TMsgAnswer::Yes;
        case QMessageBox::No: return TMsgAnswer::No;
        case QMessageBox::Cancel: return TMsgAnswer::Cancel;
        // OK lands here, as does a result without a case of its own; for a question that counts as
        // Cancel, which AskYesNo reports as false.
        default: return r.question ? TMsgAnswer::Cancel : TMsgAnswer::Ok;
        }
    }
}

TMsgHandler& handler()
{
    static TMsgHandler h;
    return h;
}

TMsgAnswer run(QWidget* parent, const TMsgRequest& request)
{
    return handler() ? handler()(parent, request) : showQtBox(parent, request);
}

}  // namespace

TMsgHandler SetMsgHandler(TMsgHandler h)
{
    // A std::function's content is unspecified after a move, so the new handler is assigned
    // straight away.
    TMsgHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void ShowErrorMsg(const QString& text, QWidget* parent, int helpContext)
{
    run(parent, {TMsgKind::Error, text, false, false, helpContext});
}

void ShowInfoMsg(const QString& text, QWidget* parent, int helpContext)
{
    run(parent, {TMsgKind::Information, text, false, false, helpContext});
}

void ShowWarningMsg(const QString& text, QWidget* parent, int helpContext)
{
    run(parent, {TMsgKind::Warning, text, false, false, helpContext});
}

bool AskYesNo(const QString& text, QWidget* parent, int helpContext)
{
    return run(parent, {TMsgKind::Confirmation, text, true, false, helpContext}) == TMsgAnswer::Yes;
}

TMsgAnswer AskYesNoCancel(const QString& text, QWidget* parent, int helpContext)
{
    return run(parent, {TMsgKind::Confirmation, text, true, true, helpContext});
}

THelpHandler SetHelpHandler(THelpHandler h)
{
    THelpHandler old = std::move(helpHandler());
    helpHandler() = std::move(h);
    return old;
}

bool HasHelp() { return static_cast<bool>(helpHandler()); }

void ShowHelp(int helpContext)
{
    if (helpContext != 0 && helpHandler())
        helpHandler()(helpContext);
}
