#include "opf/fb/FbSqlText.h"

#include <QRegularExpression>
#include <QStringList>

namespace fb {

namespace {
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }
}  // namespace

qsizetype skipOpaque(const QString& sql, qsizetype pos)
{
    const qsizetype n = sql.size();
    const QChar c = sql[pos];
    if (c == u'\'' || c == u'"') {
        qsizetype i = pos + 1;
        while (i < n) {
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
    if (c == u'-' && pos + 1 < n && sql[pos + 1] == u'-') {
        const qsizetype eol = sql.indexOf(u'\n', pos);
        return eol < 0 ? n : eol + 1;
    }
    if (c == u'/' && pos + 1 < n && sql[pos + 1] == u'*') {
        const qsizetype end = sql.indexOf(QStringLiteral("*/"), pos + 2);
        return end < 0 ? n : end + 2;
    }
    return pos;
}

QString shownStatement(const QString& sql)
{
    if (sql.contains(QChar(0)))
        return shownStatement(QString(sql).replace(QChar(0), QStringLiteral("\\0")));
    if (!sql.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive))
        return sql;
    QString out;
    bool afterPassword = false;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype skipped = skipOpaque(sql, i);
        if (skipped != i) {
            const bool literal = sql[i] == u'\'';
            out += literal && afterPassword ? QStringLiteral("'***'") : sql.mid(i, skipped - i);
            // A comment may stand between the word and its literal; a name or a literal ends the wait.
            if (literal || sql[i] == u'"')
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
    return value.left(room) + QStringLiteral("… (%1 märki)").arg(value.size());
}

QString loggedStatementText(const QString& sql, int room)
{
    const QString shown = shownStatement(sql);
    QString out;
    const qsizetype n = shown.size();
    qsizetype i = 0;
    while (i < n && out.size() <= room) {
        const qsizetype skipped = skipOpaque(shown, i);
        if (skipped != i && shown[i] == u'\'') {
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
    static const QRegularExpression calls(
        QStringLiteral(R"((?<![A-Z0-9_$])(GEN_ID(?=\s*\()|NEXT\s+VALUE\s+FOR(?![A-Z0-9_$])|EXECUTE\s+(BLOCK|STATEMENT)(?![A-Z0-9_$])))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = calls.match(bare);
    if (!m.hasMatch())
        return {};
    return m.captured(1).toUpper().simplified();
}

QStringList leadingWords(const QString& sql, int count)
{
    QStringList words;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n && words.size() < count) {
        const qsizetype skipped = skipOpaque(sql, i);
        if (skipped != i && sql[i] != u'"' && sql[i] != u'\'') {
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
            if (c == u'\'')
                out.literals.push_back(sql.mid(i + 1, skipped - i - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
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
        if (psql) {
            out.sql += c;
            ++i;
            continue;
        }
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
