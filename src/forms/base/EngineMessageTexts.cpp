/*
 * Puts finished messages into English after their values have been filled in, by working back from
 * the text to the table entry it was made from. EnglishMessage tries the whole text, then each
 * line; englishLine tries the line as a key and then against patterns that messagePatterns builds
 * from the keys with markers. The captured values go into the English form by marker number, so
 * the two languages may order them differently. MessageInUILanguage and EngineMessageText add the
 * choice by interface language on top.
 */
#include "forms/base/EngineMessageTexts.h"

#include "domain/SysNames.h"
#include "forms/base/FormEnv.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// A text of the table with values in it, as a pattern over the filled text.
struct TMessagePattern {
    QRegularExpression pattern;
    // For a text with %2 before %1 this holds 2, 1: capture 1 is then the value of %2.
    QList<int> markers;  // the number of each value's marker, in the order of the captures
    QString english;
};

// One digit from 1 to 9 only, which is why englishLine can keep the values in an array of nine.
// "%12" reads as marker %1 followed by a plain 2.
QRegularExpression markerExpression() { return QRegularExpression(QStringLiteral("%([1-9])")); }

// The table's texts that hold markers and some words of their own (a bare "%1: %2" would fit any line), the
// longest first, so that a text that says more wins over one it contains.
const std::vector<TMessagePattern>& messagePatterns(const TEnglishTexts& texts)
{
    // The tables live as long as the program.
    static QHash<const TEnglishTexts*, std::vector<TMessagePattern>> cache;
    // The key is the table's address and its contents are not compared, so entries added to a
    // table after its first use here get no pattern.
    if (const auto it = cache.constFind(&texts); it != cache.constEnd())
        return *it;
    static const QRegularExpression marker = markerExpression();
    static const QRegularExpression word(QStringLiteral("\\w{2,}"), QRegularExpression::UseUnicodePropertiesOption);
    std::vector<std::pair<qsizetype, TMessagePattern>> found;
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        const QString& text = it.key();
        if (!text.contains(marker))
            continue;
        // Builds the pattern piece by piece. "Tööpäeva kestus ei tohi ületada %1 tundi" becomes
        // the escaped words, a capture and the escaped " tundi", between ^ and $, so a line must
        // fit from end to end. The words variable gathers the same fixed pieces without markers,
        // for the word check and the length used in sorting.
        QString expression = QStringLiteral("^");
        QString words;
        QList<int> markers;
        qsizetype from = 0;
        for (QRegularExpressionMatchIterator m = marker.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            words += text.mid(from, match.capturedStart() - from);
            // The fixed text is escaped because keys hold brackets, dots and question marks that a
            // pattern would otherwise take as operators. The capture is lazy and may be empty, so
            // it ends at the first place where the rest of the text fits.
            expression += QRegularExpression::escape(text.mid(from, match.capturedStart() - from)) + QStringLiteral("(.*?)");
            markers << match.captured(1).toInt();
            from = match.capturedEnd();
        }
        // The piece after the last marker; without it a text's ending would be neither matched nor
        // counted.
        words += text.mid(from);
        expression += QRegularExpression::escape(text.mid(from)) + u'$';
        if (!words.contains(word))
            continue;
        // A value may itself hold a line break, for instance a lone \n in a message split at \r\n,
        // so the dot has to match that too.
        found.push_back({words.size(),
                         {QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption), markers, it.value()}});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Makes the cache entry even when no text qualified, so a table without patterns is not
    // scanned again on the next call.
    std::vector<TMessagePattern>& patterns = cache[&texts];
    for (auto& f : found)
        patterns.push_back(std::move(f.second));
    return patterns;
}

// Gives the English form of one line, or the line itself when nothing fits. The values flag lets
// captured values be looked up too; the nested call passes false, so the lookup goes one level
// deep and ends there. In "Selline Projekt juba on andmebaasis! (Nimi=abc… (300 märki))" the third
// value is itself a table text and becomes "abc… (300 characters)", while its own parts, abc and
// 300, stay as they are.
QString englishLine(const TEnglishTexts& texts, const QString& line, bool values)
{
    // A whole-line key needs no pattern and goes before all of them.
    if (const auto it = texts.constFind(line); it != texts.constEnd())
        return *it;
    for (const TMessagePattern& p : messagePatterns(texts)) {
        const QRegularExpressionMatch match = p.pattern.match(line);
        if (!match.hasMatch())
            continue;
        QString filled[9];
        for (int i = 0; i < p.markers.size(); ++i) {
            const QString value = match.captured(i + 1);
            // Captures count from 1 and follow the Estonian order; the slot is the marker's number
            // less one. In the locked months text 2024 goes to slot 0 and the month name to slot
            // 1, and the English "%2 %1" then puts the month first.
            filled[p.markers[i] - 1] = values ? englishLine(texts, value, false) : value;
        }
        // Each marker of the English text by its value; a value's own "%1" stays as it is.
        QString out;
        static const QRegularExpression marker = markerExpression();
        qsizetype from = 0;
        for (QRegularExpressionMatchIterator m = marker.globalMatch(p.english); m.hasNext();) {
            const QRegularExpressionMatch at = m.next();
            // A marker that only the English form has finds an empty slot and adds nothing.
            out += p.english.mid(from, at.capturedStart() - from) + filled[at.captured(1).toInt() - 1];
            from = at.capturedEnd();
        }
        return out + p.english.mid(from);
    }
    return line;
}

}  // namespace

// The whole text goes first, because a key may span several lines and would be lost once the text
// is split.
QString EnglishMessage(const TEnglishTexts& texts, const QString& text)
{
    if (const auto it = texts.constFind(text); it != texts.constEnd())
        return *it;
    // One \r\n anywhere makes it the separator for the whole text. The same one joins the lines
    // again, and empty lines survive the split, so the layout of the message stays as it was.
    const QString separator = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(separator);
    for (QString& line : lines)
        line = englishLine(texts, line, true);
    return lines.join(separator);
}

QString MessageInUILanguage(const TEnglishTexts& texts, const QString& text)
{
    return FormUILanguage() == uilEnglish ? EnglishMessage(texts, text) : text;
}

const TEnglishTexts& EngineMessageEnglishTexts()
{
    // Built on the first call and kept for the rest of the run, at one address, as the pattern
    // cache requires. The month names are plain keys without markers: englishLine finds them when
    // a captured value is exactly such a name.
    static const TEnglishTexts texts = [] {
        TEnglishTexts t{
            // a record's own checks
            {QStringLiteral("\"%1\" ei tohi olla väärtustamata"), QStringLiteral("\"%1\" must not be empty")},
            {QStringLiteral("Selline %1 juba on andmebaasis! (%2=%3)"),
             QStringLiteral("Such a %1 is in the database already! (%2=%3)")},
            {QStringLiteral("Tööleping ei kehti sel kuupäeval!"), QStringLiteral("The contract is not valid on this date!")},
            {QStringLiteral("Tööleping ei kehti antud kuupäeval"), QStringLiteral("The contract is not valid on the given date")},
            {QStringLiteral("Töölepingu lõppkuupäev ei saa olla varasem kui alguskuupäev!"),
             QStringLiteral("The contract's end date cannot be earlier than its start date!")},
            {QStringLiteral("Töölepingu kehtivus on väljaspool allüksuse kasutuseloleku aega!"),
             QStringLiteral("The contract's validity lies outside the time the department is in use!")},
            {QStringLiteral("Väeteenistuses olijatele ei saa graafikut teha!"),
             QStringLiteral("No schedule can be made for those in military service!")},
            {QStringLiteral("Väeteenistuses olijatele ei saa lisatasu maksta!"),
             QStringLiteral("No extra pay can be paid to those in military service!")},
            {QStringLiteral("Koormus ei saa olla suurem kui \"1\""), QStringLiteral("The load cannot be greater than \"1\"")},
            {QStringLiteral("Alguskuupäev ei saa olla hilisem kui lõppkuupäev!"),
             QStringLiteral("The start date cannot be later than the end date!")},
            {QStringLiteral("Lõppkuupäev peab olema hilisem kui alguskuupäev!"),
             QStringLiteral("The end date must be later than the start date!")},
            {QStringLiteral("Tariif ei saa olla negatiivne!"), QStringLiteral("The tariff cannot be negative!")},
            {QStringLiteral("Lõppkuupäev peab olema hilisem kui alguskuupäev (%1 .. %2)"),
             QStringLiteral("The end date must be later than the start date (%1 .. %2)")},
            {QStringLiteral("Alamprojekti alguskuupäev ei saa olla varasem kui %1"),
             QStringLiteral("A subproject's start date cannot be earlier than %1")},
            {QStringLiteral("Alamprojekti lõppkuupäev ei saa olla hilisem kui %1"),
             QStringLiteral("A subproject's end date cannot be later than %1")},
            {QStringLiteral("Tööpäev ei saa olla pikem kui 24 tundi!"), QStringLiteral("A working day cannot be longer than 24 hours!")},
            {QStringLiteral("Tööpäev peab jääma sama kalendripäeva sisse!"),
             QStringLiteral("A working day must stay within one calendar day!")},
            {QStringLiteral("Tööpäeva kestus ei tohi ületada %1 tundi"),
             QStringLiteral("A working day cannot be longer than %1 hours")},
            {QStringLiteral("Isikukoodi pikkuseks peab olema 11 kohta (on %1)!"),
             QStringLiteral("A personal code must have 11 digits (it has %1)!")},
            {QStringLiteral("Isikukood tohib sisaldada ainult numbreid! (positsioon %1 sümbol \"%2\")"),
             QStringLiteral("A personal code may hold digits only! (position %1, character \"%2\")")},
            {QStringLiteral("Isikukoodi kontrollnumber ei klapi! (peaks olema %1)"),
             QStringLiteral("The personal code's check digit does not fit! (it should be %1)")},
            // a long value cut for showing
            {QStringLiteral("%1… (%2 märki)"), QStringLiteral("%1… (%2 characters)")},
            // what the database cannot hold
            {QStringLiteral("Välja \"%1\" väärtus on liiga pikk: lubatud on kuni %2 märki, antud %3."),
             QStringLiteral("The value of the field \"%1\" is too long: at most %2 characters are allowed, %3 were given.")},
            {QStringLiteral("Väärtus on liiga pikk: lubatud on kuni %1 märki, antud %2."),
             QStringLiteral("The value is too long: at most %1 characters are allowed, %2 were given.")},
            {QStringLiteral("Teksti \"%1\" ei saa andmebaasi salvestada: märki \"%2\" (U+%3) ei ole andmebaasi "
                            "kooditabelis (WIN1252)."),
             QStringLiteral("The text \"%1\" cannot be stored in the database: the character \"%2\" (U+%3) is not in "
                            "the database's code page (WIN1252).")},
            // locked months: the month comes in the partitive, after the year
            {QStringLiteral("Kõik kuud enne %1 %2 on lukustatud ja nende andmeid muuta ei saa."),
             QStringLiteral("All months before %2 %1 are locked and their data cannot be changed.")},
        };
        // The month names in force follow the login; this table is made once, so it takes the English ones.
        for (int kuu = 1; kuu <= 12; ++kuu)
            t.insert(MonthNamePartitive(kuu), EnglishSysNames().LongMonthNames.value(kuu - 1));
        return t;
    }();
    return texts;
}

QString EngineMessageText(const QString& text) { return MessageInUILanguage(EngineMessageEnglishTexts(), text); }
