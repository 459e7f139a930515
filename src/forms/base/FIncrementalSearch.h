#pragma once
// The small "Otsi..." popup of a list's incremental search: every change of its text goes to the
// handler; Enter, Escape, Ctrl+C or leaving it closes it.

#include "forms/base/FBaseForm.h"

#include <functional>

class QLineEdit;

class TFIncrementalSearchWnd : public TFBaseFormWnd {
    Q_OBJECT
public:
    using THandler = std::function<void(const QString& text)>;

    // Shown at once, non-modally, at the screen position, with the text and the caret after it; the
    // handler gets the starting text too. The window deletes itself when it closes.
    static TFIncrementalSearchWnd* Create(const QString& text, const QPoint& screenPos, THandler handler,
                                          QWidget* owner);
    // The same placed 5 pixels right of and below the owner window's top-left corner.
    static TFIncrementalSearchWnd* Create(const QString& text, QWidget* listDialog, THandler handler);

    QLineEdit* EOtsitav() const { return m_edit; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    TFIncrementalSearchWnd(THandler handler, QWidget* owner);

    QLineEdit* m_edit = nullptr;
    THandler m_handler;
};
