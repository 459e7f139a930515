/*
 * Sets up a QScintilla editor for SQL and gives it a context menu in the interface language. The
 * constructor fixes the look once, setPlainText loads a query as a fresh starting point, and each
 * right click builds a new menu from the editor's state at that moment.
 */
#include "exchange/windows/SqlEdit.h"

#include <Qsci/qscilexersql.h>

#include "forms/base/EnglishTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>

#include <functional>

namespace {

// The ampersand marks the access key and is part of the lookup key, so the texts in
// CreateContextMenu must match these rows.
const TEnglishTexts& menuTexts()
{
    static const TEnglishTexts texts{
        {QStringLiteral("&Võta tagasi"), QStringLiteral("&Undo")},
        {QStringLiteral("&Tee uuesti"), QStringLiteral("&Redo")},
        {QStringLiteral("&Lõika"), QStringLiteral("Cu&t")},
        {QStringLiteral("&Kopeeri"), QStringLiteral("&Copy")},
        {QStringLiteral("Kl&eebi"), QStringLiteral("&Paste")},
        {QStringLiteral("K&ustuta"), QStringLiteral("&Delete")},
        {QStringLiteral("&Vali kõik"), QStringLiteral("Select &All")},
    };
    return texts;
}

}  // namespace

TSqlEdit::TSqlEdit(QWidget* parent) : QsciScintilla(parent)
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* lexer = new QsciLexerSQL(this);
    lexer->setDefaultFont(fixed);
    lexer->setFont(fixed);
    // The lexer leaves letters such as ü and š out of its words, in the grey of its default style: they are
    // written like the rest of a name.
    lexer->setColor(palette().color(QPalette::Text), QsciLexerSQL::Default);
    setLexer(lexer);
    // After the lexer, which sets the document's code page of its own.
    setUtf8(true);
    // Margin 1 is QScintilla's symbol margin, shown by default; width 0 hides it and leaves only
    // the line numbers.
    setMarginWidth(1, 0);
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginLineNumbers(0, true);
    // The margin is made as wide as this sample text, which leaves room for four-digit line
    // numbers.
    setMarginWidth(0, QStringLiteral("0000"));
    setAutoIndent(true);
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
    setWrapMode(QsciScintilla::WrapWord);
}

void TSqlEdit::setPlainText(const QString& text)
{
    setText(text);
    setCursorPosition(0, 0);
    // setText itself can be undone, so the history is emptied after it; otherwise the first Undo
    // would bring back the former text.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

QMenu* TSqlEdit::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopMSqlEdit"));
    const bool readOnly = isReadOnly();
    const bool selected = hasSelectedText();
    // The enabled states are fixed when the menu is built, so a menu kept for later would show old
    // ones. In a read-only editor with a selection, only Copy and Select All are enabled.
    auto add = [&](const char* text, QKeySequence::StandardKey key, bool enabled, std::function<void()> slot) {
        QAction* a = menu->addAction(InUILanguage(menuTexts(), QString::fromUtf8(text)), this, std::move(slot));
        a->setShortcut(key);
        a->setEnabled(enabled);
    };
    add("&Võta tagasi", QKeySequence::Undo, !readOnly && isUndoAvailable(), [this] { undo(); });
    add("&Tee uuesti", QKeySequence::Redo, !readOnly && isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("&Lõika", QKeySequence::Cut, !readOnly && selected, [this] { cut(); });
    add("&Kopeeri", QKeySequence::Copy, selected, [this] { copy(); });
    add("Kl&eebi", QKeySequence::Paste, !readOnly && !QApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    add("K&ustuta", QKeySequence::Delete, !readOnly && selected, [this] { removeSelectedText(); });
    menu->addSeparator();
    add("&Vali kõik", QKeySequence::SelectAll, length() > 0, [this] { selectAll(); });
    return menu;
}

void TSqlEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu();
    // popup() returns at once, so the menu has to delete itself on closing. Without this each
    // right click would leave another menu behind as a child of the editor.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}
