/*
 * Turns each text change in a one-line tool window into a call of the handler. Create shows and
 * focuses the window before it sets the starting text, so the handler first runs with the window
 * already up. After that the two event overrides wait for a closing key or a loss of focus, and
 * closing also deletes the window.
 */
#include "forms/base/FIncrementalSearch.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

TFIncrementalSearchWnd::TFIncrementalSearchWnd(THandler handler, QWidget* owner)
    : TFBaseFormWnd(owner), m_handler(std::move(handler))
{
    setWindowFlags(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Otsi..."));
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("EOtsitav"));
    layout->addWidget(m_edit);
    resize(244, 37);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_handler)
            m_handler(text);
    });
}

TFIncrementalSearchWnd* TFIncrementalSearchWnd::Create(const QString& text, const QPoint& screenPos, THandler handler,
                                                       QWidget* owner)
{
    auto* wnd = new TFIncrementalSearchWnd(std::move(handler), owner);
    wnd->move(screenPos);
    wnd->show();
    wnd->activateWindow();
    wnd->m_edit->setFocus();
    // An empty starting text changes nothing in the new edit, so textChanged stays silent and the
    // handler is not called.
    wnd->m_edit->setText(text);  // runs the handler with the first character
    wnd->m_edit->setCursorPosition(static_cast<int>(text.size()));
    return wnd;
}

TFIncrementalSearchWnd* TFIncrementalSearchWnd::Create(const QString& text, QWidget* listDialog, THandler handler)
{
    const QPoint corner = listDialog->window()->mapToGlobal(QPoint(0, 0));
    return Create(text, corner + QPoint(5, 5), std::move(handler), listDialog);
}

bool TFIncrementalSearchWnd::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_edit && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape
            || key->matches(QKeySequence::Copy)) {
            // Returning true swallows the key, so Ctrl+C only closes the window and copies nothing
            // from the edit.
            close();
            return true;
        }
    }
    // The edit's own context menu takes the focus with the popup reason; closing then would end
    // the search under the menu.
    if (watched == m_edit && e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
        close();
    return TFBaseFormWnd::eventFilter(watched, e);
}

bool TFIncrementalSearchWnd::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate)
        close();
    return TFBaseFormWnd::event(e);
}
