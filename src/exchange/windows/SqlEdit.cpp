#include "exchange/windows/SqlEdit.h"

#include <Qsci/qscilexersql.h>

#include <QFontDatabase>

TSqlEdit::TSqlEdit(QWidget* parent) : QsciScintilla(parent)
{
    setUtf8(true);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* lexer = new QsciLexerSQL(this);
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    setLexer(lexer);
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
