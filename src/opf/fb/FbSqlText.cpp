/*
 * Scans SQL text character by character for the script runner and the statement class, without
 * parsing its grammar. opaqueAt decides what starts at a position and skipOpaque finds where it
 * ends; the other scanners use this pair to step over literals, quoted names and comments. On top
 * of it sit the masking and shortening of statements for messages, the search for calls that
 * write, the reading of leading words and the change of named markers to positional ones.
 */
#include "opf/fb/FbSqlText.h"

#include <QRegularExpression>
#include <QStringList>

namespace fb {

namespace {
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// A q'<d>...<d>' literal starts here: the server reads it only at the start of a token.
bool qLiteralAt(const QString& sql, qsizetype pos)
{
    // A q inside a word does not count: in seq'a' the character before it is a name character, so
    // the quote starts an ordinary literal.
    const QChar c = sql[pos];
    return (c == u'q' || c == u'Q') && pos + 1 < sql.size() && sql[pos + 1] == u'\'' && (pos == 0 || !isNameChar(sql[pos - 1]));
}

// The closing delimiter of a q'...' literal: the pair of ( [ { <, else the opening one itself.
QChar closingDelimiter(QChar open)
{
    switch (open.unicode()) {
    case u'(': return u')';
    case u'[': return u']';
    case u'{': return u'}';
    case u'<': return u'>';
    default: return open;
    }
}

// Past the q'<d>...<d>' literal at pos: it ends at the first closing delimiter followed by a quote.
qsizetype skipQLiteral(const QString& sql, qsizetype pos)
{
    const qsizetype n = sql.size();
    // The text ends right after q' with no delimiter, so the literal runs to the end.
    if (pos + 2 >= n)
        return n;
    const QChar open = sql[pos + 2];
    // The server takes one byte of the UTF-8 text for the delimiter: one of a character past ASCII is never
    // followed by a quote, so the literal never ends.
    if (open.unicode() >= 0x80)
        return n;
    const QChar close = closingDelimiter(open);
    // In q'{it's}' the quote after "it" does not follow the closing brace, so the scan goes on to
    // the final pair at index 7 and returns 9.
    for (qsizetype i = pos + 3; i + 1 < n; ++i)
        if (sql[i] == close && sql[i + 1] == u'\'')
            return i + 2;
    return n;
}

}  // namespace

// pos must lie inside the text, as sql[pos] is read unchecked. It must also be where a token can
// start: asked in the middle of a literal, this would take the closing quote for an opening one.
Opaque opaqueAt(const QString& sql, qsizetype pos)
{
    const QChar c = sql[pos];
    const QChar next = pos + 1 < sql.size() ? sql[pos + 1] : QChar();
    if (c == u'\'' || qLiteralAt(sql, pos))
        return Opaque::Literal;
    if (c == u'"')
        return Opaque::QuotedName;
    if ((c == u'-' && next == u'-') || (c == u'/' && next == u'*'))
        return Opaque::Comment;
    return Opaque::None;
}

qsizetype skipOpaque(const QString& sql, qsizetype pos)
{
    const qsizetype n = sql.size();
    const QChar c = sql[pos];
    switch (opaqueAt(sql, pos)) {
    case Opaque::None: return pos;
    case Opaque::Literal:
    case Opaque::QuotedName: {
        // A literal that does not begin with a quote can only be the q form, which has no doubled
        // quotes.
        if (c != u'\'' && c != u'"')
            return skipQLiteral(sql, pos);
        qsizetype i = pos + 1;
        while (i < n) {
            // 'a''b' is one literal: the pair at indexes 2 and 3 is stepped over, and the quote at
            // 5 gives 6 as the end.
            if (sql[i] == c) {
                if (i + 1 < n && sql[i + 1] == c) {  // doubled quote inside
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return n;
    }
    case Opaque::Comment:
        if (c == u'-') {
            // The server ends a line comment at a carriage return as well as at a line feed.
            for (qsizetype i = pos + 2; i < n; ++i)
                if (sql[i] == u'\n' || sql[i] == u'\r')
                    return i + 1;
            return n;
        } else {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), pos + 2);
            return end < 0 ? n : end + 2;
        }
    }
    return pos;
}

QString literalText(const QString& sql, qsizetype begin, qsizetype end)
{
    if (sql[begin] == u'\'')
        return sql.mid(begin + 1, end - begin - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    // The shortest closed q form has five characters: q, quote, two delimiters, quote. For q'{ab}'
    // the length is 7, so 7 - 5 = 2 characters are taken from the fourth on. An unclosed one
    // yields everything after its opening delimiter.
    const bool closed = end - begin >= 5 && sql[end - 1] == u'\'';
    return closed ? sql.mid(begin + 3, end - begin - 5) : sql.mid(begin + 3);
}

QString shownStatement(const QString& sql)
{
    // Goes round once more on a copy; the copy holds no NUL, so the second call does not come here
    // again.
    if (sql.contains(QChar(0)))
        return shownStatement(QString(sql).replace(QChar(0), QStringLiteral("\\0")));
    if (!sql.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive))
        return sql;
    QString out;
    // Set by the whole word PASSWORD in any case; another word clears it, so only a literal that
    // belongs to the word is masked.
    bool afterPassword = false;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype skipped = skipOpaque(sql, i);
        if (skipped != i) {
            const Opaque kind = opaqueAt(sql, i);
            const bool literal = kind == Opaque::Literal;
            out += literal && afterPassword ? QStringLiteral("'***'") : sql.mid(i, skipped - i);
            // A comment may stand between the word and its literal; a name or a literal ends the wait.
            if (kind != Opaque::Comment)
                afterPassword = false;
            i = skipped;
        } else if (isNameStart(sql[i])) {
            qsizetype j = i;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString word = sql.mid(i, j - i);
            afterPassword = word.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0;
            out += word;
            i = j;
        } else {
            if (!sql[i].isSpace())
                afterPassword = false;
            out += sql[i];
            ++i;
        }
    }
    return out;
}

QString shortValue(const QString& value, int room)
{
    if (value.size() <= room)
        return value;
    // The number in the tail is the full length of the value, not the length of the part that was
    // cut off.
    return value.left(room) + QStringLiteral("… (%1 märki)").arg(value.size());
}

QString loggedStatementText(const QString& sql, int room)
{
    const QString shown = shownStatement(sql);
    QString out;
    const qsizetype n = shown.size();
    qsizetype i = 0;
    // Stops once the text gathered is longer than room, so a huge statement is not copied to its
    // end; the last shortValue then cuts it and marks the cut.
    while (i < n && out.size() <= room) {
        const qsizetype skipped = skipOpaque(shown, i);
        if (skipped != i && opaqueAt(shown, i) == Opaque::Literal) {
            // The quotes count as part of the piece: a literal of 1000 characters keeps its first
            // 80 and reports 1002.
            out += shortValue(shown.mid(i, skipped - i));
            i = skipped;
        } else if (skipped != i) {
            out += shown.mid(i, skipped - i);
            i = skipped;
        } else {
            out += shown[i];
            ++i;
        }
    }
    return shortValue(out, room);
}

QString writingCall(const QString& sql)
{
    // The text with every literal, quoted name and comment a blank: the words left are the server's.
    QString bare;
    bare.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size();) {
        const qsizetype skipped = skipOpaque(sql, i);
        if (skipped != i) {
            bare += u' ';
            i = skipped;
        } else {
            bare += sql[i++];
        }
    }
    // The look-behind keeps MY_GEN_ID from matching, and GEN_ID counts only with a parenthesis
    // after it, so a column of that name is no call.
    static const QRegularExpression calls(
        QStringLiteral(R"((?<![A-Z0-9_$])(GEN_ID(?=\s*\()|NEXT\s+VALUE\s+FOR(?![A-Z0-9_$])|EXECUTE\s+(BLOCK|STATEMENT)(?![A-Z0-9_$])))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = calls.match(bare);
    if (!m.hasMatch())
        return {};
    // Runs of white space shrink to one blank: a call split over two lines still comes back as
    // "NEXT VALUE FOR".
    return m.captured(1).toUpper().simplified();
}

// Stops at the first character that is no word, blank or comment, so "SELECT (1)" gives just
// SELECT. The result may therefore be shorter than count, and callers must check its size.
QStringList leadingWords(const QString& sql, int count)
{
    QStringList words;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n && words.size() < count) {
        const qsizetype skipped = skipOpaque(sql, i);
        if (skipped != i && opaqueAt(sql, i) == Opaque::Comment) {
            i = skipped;
            continue;
        }
        if (isNameStart(sql[i])) {
            qsizetype j = i;
            while (j < n && isNameChar(sql[j]))
                ++j;
            words << sql.mid(i, j - i).toUpper();
            i = j;
        } else if (sql[i].isSpace()) {
            ++i;
        } else {
            break;
        }
    }
    return words;
}

bool isPsqlDefinition(const QString& sql)
{
    const QStringList w = leadingWords(sql, 4);
    auto at = [&](int i) { return i < w.size() ? w[i] : QString(); };
    if (at(0) == u"EXECUTE" && at(1) == u"BLOCK")
        return true;
    // k is the index of the word that names the kind of object: 3 after CREATE OR ALTER, 1 after a
    // single verb. That is why four words are enough.
    int k = 0;
    if (at(0) == u"CREATE" && at(1) == u"OR" && at(2) == u"ALTER")
        k = 3;
    else if (at(0) == u"CREATE" || at(0) == u"ALTER" || at(0) == u"RECREATE")
        k = 1;
    else
        return false;
    const QString what = at(k);
    return what == u"PROCEDURE" || what == u"TRIGGER" || what == u"FUNCTION" || what == u"PACKAGE";
}

// "A = :Id OR B = :Id" becomes "A = ? OR B = ?" with the names Id, Id: a repeated name gets one
// entry per marker, so names[i] belongs to the i-th '?'.
PositionalSql toPositional(const QString& sql)
{
    PositionalSql out;
    const bool psql = isPsqlDefinition(sql);
    const qsizetype n = sql.size();
    out.sql.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const qsizetype skipped = skipOpaque(sql, i);
        if (skipped != i) {
            // Kept so that Statement::fail can find the literal the database refused.
            if (opaqueAt(sql, i) == Opaque::Literal)
                out.literals.push_back(literalText(sql, i, skipped));
            out.sql += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        if (c == u'?') {  // also the input parameters of EXECUTE BLOCK
            out.names.emplace_back();
            out.sql += c;
            ++i;
            continue;
        }
        // Comes after the '?' test on purpose: a PSQL text keeps its colons, but its '?' markers
        // still need slots.
        if (psql) {
            out.sql += c;
            ++i;
            continue;
        }
        // A colon right after a name character or another colon is no marker: in an array slice
        // such as ARR[1:N] it follows the digit 1 and stays.
        const bool afterName = i > 0 && (isNameChar(sql[i - 1]) || sql[i - 1] == u':');
        if (c == u':' && !afterName && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            out.names.push_back(sql.mid(i + 1, j - i - 1));
            out.sql += u'?';
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

}  // namespace fb
