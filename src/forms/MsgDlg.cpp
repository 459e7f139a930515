/*
 * Turns each message or question into a TMsgRequest and passes it through run(), which picks the
 * installed handler or, without one, a Qt message box. The handler is a single process-wide
 * object, so replacing it affects all callers at once.
 */
#include "forms/MsgDlg.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TMsgAnswer showQtBox(QWidget* parent, const TMsgRequest& r)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (r.kind) {
    case TMsgKind::Error: icon = QMessageBox::Critical; break;
    case TMsgKind::Warning: icon = QMessageBox::Warning; break;
    case TMsgKind::Information: icon = QMessageBox::Information; break;
    case TMsgKind::Confirmation: icon = QMessageBox::Question; break;
    }
    // withCancel matters only for a question; a plain message has just OK.
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (r.question)
        buttons = r.withCancel ? (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                               : (QMessageBox::Yes | QMessageBox::No);
    // Without a parent the active window is used, so that the box is modal above the window the
    // user is working in.
    QMessageBox box(icon, QApplication::applicationName(), r.text, buttons,
                    parent ? parent : QApplication::activeWindow());
    switch (box.exec()) {
    case QMessageBox::Yes: return TMsgAnswer::Yes;
    case QMessageBox::No: return TMsgAnswer::No;
    case QMessageBox::Cancel: return TMsgAnswer::Cancel;
    // A question that ends with none of its buttons counts as Cancel, so AskYesNo gives false for
    // it.
    default: return r.question ? TMsgAnswer::Cancel : TMsgAnswer::Ok;
    }
}

TMsgHandler& handler()
{
    // A function-local static exists from its first use, even when that comes during the start-up
    // of other static objects.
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
    // The old handler is moved out before the new one goes in, so a caller can put it back later.
    TMsgHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void ShowErrorMsg(const QString& text, QWidget* parent) { run(parent, {TMsgKind::Error, text, false, false}); }
void ShowInfoMsg(const QString& text, QWidget* parent) { run(parent, {TMsgKind::Information, text, false, false}); }
void ShowWarningMsg(const QString& text, QWidget* parent) { run(parent, {TMsgKind::Warning, text, false, false}); }

bool AskYesNo(const QString& text, QWidget* parent)
{
    return run(parent, {TMsgKind::Confirmation, text, true, false}) == TMsgAnswer::Yes;
}

TMsgAnswer AskYesNoCancel(const QString& text, QWidget* parent)
{
    return run(parent, {TMsgKind::Confirmation, text, true, true});
}
