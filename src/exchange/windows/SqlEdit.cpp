#include "exchange/windows/SqlEdit.h"

#include <Qsci/qscilexersql.h>

#include <QFontDatabase>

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
    setMarginWidth(1, 0);
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginWidth(0, QStringLiteral("0000"));
    setAutoIndent(true);
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
    setWrapMode(QsciScintilla::WrapWord);
}

void TSqlEdit::setPlainText(const QString& text)
{
    setText(text);
    setCursorPosition(0, 0);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}
