#pragma once
// Reading SQL text the way the server does: string literals (the quoted and the q'<d>...<d>' forms), quoted
// names and comments are opaque.

#include <QString>

#include <vector>

namespace fb {

// What starts at a position of the text as the server reads it.
enum class Opaque {
    None,
    Literal,     // '...' (a doubled quote inside), or q'<d>...<d>' in which a quote is plain text
    QuotedName,  // "..." (a doubled quote inside)
    Comment,     // -- up to a line feed or a carriage return, or /* ... */
};
Opaque opaqueAt(const QString& sql, qsizetype pos);

// Position just past the opaque element that starts at pos (an unterminated one runs to the end), or pos
// itself when none starts there.
qsizetype skipOpaque(const QString& sql, qsizetype pos);

// The text of the literal sql[begin, end) (as skipOpaque found it), without its quotes.
QString literalText(const QString& sql, qsizetype begin, qsizetype end);

// The named-parameter form of a statement turned into the positional form the server takes.
struct PositionalSql {
    QString sql;                  // ':Name' markers replaced by '?'
    std::vector<QString> names;   // one per '?', in order; empty for a '?' written as such
    std::vector<QString> literals;  // the string literals of the text, unquoted
};

// Translates ':Name' markers to '?', leaving literals, quoted names and comments alone. The bodies of
// procedure, trigger and EXECUTE BLOCK definitions are left untouched: their ':Name' belong to PSQL.
PositionalSql toPositional(const QString& sql);

// Whether the statement defines PSQL (CREATE/ALTER/RECREATE PROCEDURE, TRIGGER, FUNCTION, PACKAGE, EXECUTE BLOCK).
bool isPsqlDefinition(const QString& sql);

// The statement as it may be shown in an error or a trace: the literal after every PASSWORD word is
// replaced by '***', so that CREATE/ALTER USER never keeps a password in a message, and a NUL character
// is written \0, so that the text is not cut where it is shown.
QString shownStatement(const QString& sql);

// A value as a message or a log may show it: up to room characters, a longer one cut there and followed by
// "… (<n> märki)". A failed statement with a megabyte value never makes a megabyte message.
QString shortValue(const QString& value, int room = 80);
// The statement as a log shows it (shownStatement), its string literals cut by shortValue and the whole cut
// after room characters.
QString loggedStatementText(const QString& sql, int room = 4000);
// The first call of the text that changes the database even in a read-only transaction ("GEN_ID",
// "NEXT VALUE FOR", "EXECUTE BLOCK", "EXECUTE STATEMENT"), outside literals, quoted names and comments;
// empty when there is none.
QString writingCall(const QString& sql);

// The statement's leading words in upper case, comments skipped ("CREATE OR ALTER PROCEDURE X" -> first n words).
QStringList leadingWords(const QString& sql, int count);

}  // namespace fb
