#pragma once
// The characters a user goes on typing while a dialog opens from a typed character. Until the dialog
// shows they reach the window the user typed in; once the modal dialog shows, that window is blocked and Qt
// drops them, so "Koppel" typed quickly would arrive as "K" and what came after the dialog's start. The
// field that opens the dialog keeps them meanwhile, and the dialog takes them into its field just before it
// shows.

#include <QString>

class QKeyEvent;
class QObject;

class TTypeAhead {
public:
    // While alive, the keys the field receives are kept for the dialog it opens.
    explicit TTypeAhead(QObject* field);
    ~TTypeAhead();
    TTypeAhead(const TTypeAhead&) = delete;
    TTypeAhead& operator=(const TTypeAhead&) = delete;

    // For the field's key handling: true when the field is opening a dialog, the key's character (if it types
    // one) is kept and the field does nothing else with it.
    static bool Keep(QObject* field, const QKeyEvent& key);
    // Delivers the input queued so far and hands out the characters kept since the field began opening;
    // empty when no field is opening a dialog.
    static QString Take();

private:
    QObject* m_previousField;
    QString m_previousKept;
};
