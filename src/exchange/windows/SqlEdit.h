#pragma once
// The editor of an import query: QScintilla with SQL colouring, line numbers and a fixed-pitch font. Its text
// and read-only state are properties, so the field binder shows, collects and locks it like a line edit.

#include <Qsci/qsciscintilla.h>

class QMenu;

class TSqlEdit : public QsciScintilla {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(QString plainText READ text WRITE setPlainText)
public:
    explicit TSqlEdit(QWidget* parent = nullptr);

    // The text with the cursor at its start and no undo history: what was shown cannot be undone away.
    void setPlainText(const QString& text);

    // The editor's own menu in the user's language (QScintilla's is English only).
    QMenu* CreateContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
