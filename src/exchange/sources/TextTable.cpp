/*
 * Turns the bytes of a delimited or fixed-width text file into a typed table, led by the file's
 * schema.ini lines. parseTextTable reads the settings first, then decodes the bytes, splits them
 * into records, settles the number of columns and checks the limits, and only then makes values. A
 * date column gets its final kind after all the rows are read, because the values decide it, so a
 * last pass fits the values to the kinds. schemaSection finds the schema lines, and
 * warningInEnglish knows the warning made here by its Estonian wording.
 */
#include "exchange/sources/TextTable.h"

#include "exchange/ImportTextFile.h"
#include "exchange/sources/SourceErrors.h"
#include "exchange/sources/CodePages.h"
#include "exchange/sources/MomentText.h"
#include "exchange/sources/TableBudget.h"
#include "opf/AppError.h"
#include "opf/uAppUtils.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStringDecoder>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace sources {

namespace {

// A file of UTF-8 letters whose schema.ini section names another character set: %1 the file, %2 the set.
const QString Utf8OverDeclared =
    QStringLiteral("Fail \"%1\" on UTF-8 kodeeringus, kuid schema.ini määrab märgistikuks \"%2\": täpitähed loetakse "
                   "valesti. Muuda schema.ini real CharacterSet väärtuseks 65001 või salvesta fail märgistikus \"%2\".");
// Takes the same two arguments as the Estonian text, so that warningInEnglish can fill it with
// what it captured there.
const QString Utf8OverDeclaredEnglish =
    QStringLiteral("The file \"%1\" is in UTF-8, but schema.ini names the character set \"%2\": letters with accents "
                   "are read wrong. Set CharacterSet to 65001 in schema.ini or save the file in the character set \"%2\".");

// Holds for columns listed in the schema as well as for those counted from the records.
constexpr int MaxTextColumns = 1024;

// The first line with the key wins, and a missing key looks the same as one without a value: both
// give an empty string. The line is split at its first =, so the value may hold more of them.
QString valueOf(const QStringList& schema, const QString& key)
{
    for (const QString& line : schema) {
        const int eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

struct ColumnSpec {
    QString name;
    QString type;  // the driver's type word, upper case; empty: text
    // In characters of the decoded text, not bytes; 0 when the line gives no Width, which a
    // fixed-width file does not accept.
    int width = 0;
};

// "Col3=\"Allüksuse nimi\" Text Width 30" and its like, in the order of their numbers.
QList<ColumnSpec> columnSpecs(const QStringList& schema, const QString& file)
{
    // The map sorts by column number and keeps one spec for each number: a repeated Col1 replaces
    // the earlier one, and gaps close up, so Col1 and Col3 alone become the first and second
    // columns.
    QMap<int, ColumnSpec> specs;
    // Digits must follow "col" at once, which keeps ColNameHeader out, and at most four of them
    // are taken, so the number always fits an int.
    static const QRegularExpression key(QStringLiteral("^\\s*col(\\d{1,4})\\s*=(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : schema) {
        const QRegularExpressionMatch m = key.match(line);
        if (!m.hasMatch())
            continue;
        QString rest = m.captured(2).trimmed();
        ColumnSpec spec;
        // Quotes let a name hold blanks; without them the name ends at the first blank.
        if (rest.startsWith(u'"')) {
            const int close = rest.indexOf(u'"', 1);
            if (close < 0)
                throwCannotRead(file, QStringLiteral("schema.ini rida \"%1\" on vigane.").arg(line.trimmed()));
            spec.name = rest.mid(1, close - 1);
            rest = rest.mid(close + 1).trimmed();
        } else {
            const int blank = rest.indexOf(QRegularExpression(QStringLiteral("\\s")));
            spec.name = blank < 0 ? rest : rest.left(blank);
            rest = blank < 0 ? QString() : rest.mid(blank).trimmed();
        }
        const QStringList words = rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Width takes the word after it as its number. The first other word is the type and later
        // ones are ignored, so "Text Width 30" gives TEXT and 30.
        for (int i = 0; i < words.size(); ++i) {
            if (words[i].compare(QLatin1String("Width"), Qt::CaseInsensitive) == 0 && i + 1 < words.size()) {
                bool ok = false;
                spec.width = words[i + 1].toInt(&ok);
                // The upper bound also keeps the positions in a fixed-width line within an int:
                // column numbers of four digits allow 10000 columns, and 10000 * 65535 is about
                // 655 million.
                if (!ok || spec.width <= 0 || spec.width > 65535)
                    throwCannotRead(file, QStringLiteral("schema.ini rida \"%1\" on vigane.").arg(line.trimmed()));
                ++i;
            } else if (spec.type.isEmpty()) {
                spec.type = words[i].toUpper();
            }
        }
        specs.insert(m.captured(1).toInt(), spec);
    }
    return specs.values();
}

// dateLike tells the caller that DateTime is provisional, since the values may show the column to
// hold dates or times alone. An unknown type word, or none, gives Text.
ColumnKind kindOfType(const QString& type, bool& dateLike)
{
    dateLike = false;
    static const QStringList integers = {QStringLiteral("BYTE"), QStringLiteral("SHORT"), QStringLiteral("LONG"),
                                         QStringLiteral("INTEGER")};
    static const QStringList decimals = {QStringLiteral("CURRENCY"), QStringLiteral("SINGLE"),
                                         QStringLiteral("DOUBLE"), QStringLiteral("FLOAT"),
                                         QStringLiteral("DECIMAL"), QStringLiteral("NUMERIC")};
    if (integers.contains(type))
        return ColumnKind::Integer;
    if (decimals.contains(type))
        return ColumnKind::Decimal;
    if (type == QLatin1String("BIT") || type == QLatin1String("BOOLEAN"))
        return ColumnKind::Boolean;
    if (type == QLatin1String("DATETIME") || type == QLatin1String("DATE")) {
        dateLike = true;
        return ColumnKind::DateTime;
    }
    return ColumnKind::Text;
}

// The driver's date format ("dd.mm.yyyy hh:nn", minutes as nn, or mm after hours) in Qt's letters.
QString qtDateFormat(const QString& format)
{
    QString out;
    // Decides what m means: minutes once an hour letter has passed, months again after a day or
    // year letter. "dd.mm.yyyy hh:mm" becomes "dd.MM.yyyy HH:mm", and "hh:mm dd.mm.yyyy" becomes
    // "HH:mm dd.MM.yyyy".
    bool afterHours = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        const QChar lower = c.toLower();
        if (lower == u'h') {
            out += u'H';
            afterHours = true;
        } else if (lower == u'n') {
            out += u'm';
        } else if (lower == u'm') {
            out += afterHours ? u'm' : u'M';
        } else if (lower == u'y' || lower == u'd' || lower == u's') {
            out += lower;
            if (lower == u'd' || lower == u'y')
                afterHours = false;
        } else if (c.isLetter()) {
            // Qt takes quoted letters as plain text, so the T in "yyyy-mm-ddThh:nn" is put between
            // quotes and not read as a part of the date.
            out += u'\'';
            out += c;
            out += u'\'';
        } else {
            out += c;
        }
    }
    return out;
}

// The moments of a table: by the schema's format when it gives one, else by the driver's usual forms.
class MomentReader {
public:
    // The letters of the Qt format settle whether read looks for a date with a time, a date or a
    // time. What stands before the first blank serves as the format for a date alone: "dd.MM.yyyy
    // HH:mm" gives "dd.MM.yyyy".
    explicit MomentReader(const QString& qtFormat)
        : m_format(qtFormat),
          m_hasDate(qtFormat.contains(u'd') || qtFormat.contains(u'M') || qtFormat.contains(u'y')),
          m_hasTime(qtFormat.contains(u'H') || qtFormat.contains(u's')),
          // A value with the date alone.
          m_dateAlone(qtFormat.indexOf(u' ') > 0 ? qtFormat.left(qtFormat.indexOf(u' ')) : QString())
    {
    }

    // A null result means that no form fitted, and parseValue then keeps the text. Otherwise the
    // type of the result (QDateTime, QDate or QTime) matters, as parseTextTable works out the
    // column's kind from it.
    QVariant read(const QString& text) const
    {
        // A format from the schema shuts out the usual forms: a value written in another way is
        // not guessed at.
        if (!m_format.format().isEmpty()) {
            if (m_hasDate && m_hasTime) {
                const QDateTime dt = m_format.dateTime(text);
                if (dt.isValid())
                    return dt;
                // A date without its time is accepted too and stays a QDate, so a column with
                // nothing but such values can still become a date column.
                const QDate d = m_dateAlone.format().isEmpty() ? QDate() : m_dateAlone.date(text);
                return d.isValid() ? QVariant(d) : QVariant();
            }
            if (m_hasDate) {
                const QDate d = m_format.date(text);
                return d.isValid() ? QVariant(d) : QVariant();
            }
            const QTime t = m_format.time(text);
            return t.isValid() ? QVariant(t) : QVariant();
        }
        // These forms do not depend on the schema, so they are built once and shared by all
        // readers.
        static const std::vector<MomentFormat> moments = formats({"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                                                                  "yyyy-MM-ddTHH:mm:ss", "dd.MM.yyyy HH:mm:ss",
                                                                  "dd.MM.yyyy HH:mm", "d.M.yyyy H:mm"});
        static const std::vector<MomentFormat> dates = formats({"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy", "yyyy/MM/dd"});
        static const std::vector<MomentFormat> times = formats({"HH:mm:ss", "HH:mm", "H:mm", "H:mm:ss"});
        // The first form that fits wins, going from a date with a time through a date alone to a
        // time alone.
        for (const MomentFormat& f : moments)
            if (const QDateTime dt = f.dateTime(text); dt.isValid())
                return dt;
        for (const MomentFormat& f : dates)
            if (const QDate d = f.date(text); d.isValid())
                return d;
        for (const MomentFormat& f : times)
            if (const QTime t = f.time(text); t.isValid())
                return t;
        return {};
    }

private:
    static std::vector<MomentFormat> formats(std::initializer_list<const char*> texts)
    {
        std::vector<MomentFormat> out;
        for (const char* t : texts)
            out.emplace_back(QString::fromLatin1(t));
        return out;
    }

    MomentFormat m_format;
    bool m_hasDate;
    bool m_hasTime;
    MomentFormat m_dateAlone;
};

// Texts of a fixed-width file lose their padding; those of a delimited file stay as written. A value the
// column's type cannot read is its text, which the importer refuses by name (an impossible end date never
// becomes "no end").
QVariant parseValue(const QString& raw, ColumnKind kind, bool dateLike, const MomentReader& moments,
                    const QString& decimalSymbol, bool fixedWidth)
{
    // Blank text is null for every kind, Text included, so a cell of nothing but padding equals a
    // missing one.
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
    // Has to come before the switch, which has no case for dates and would treat them as plain
    // text.
    if (dateLike) {
        const QVariant v = moments.read(text);
        return v.isNull() ? QVariant(text) : v;
    }
    switch (kind) {
    case ColumnKind::Integer: {
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        // A fraction such as "12.5", or a number beyond 64 bits, fails to convert and stays text.
        return ok ? QVariant(v) : QVariant(text);
    }
    case ColumnKind::Decimal: {
        QString t = text;
        if (!decimalSymbol.isEmpty() && decimalSymbol != QLatin1String("."))
            t.replace(decimalSymbol, QStringLiteral("."));
        t.remove(u' ');
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok && std::isfinite(v) ? QVariant(v) : QVariant(text);
    }
    case ColumnKind::Boolean: {
        static const QStringList yes = {QStringLiteral("TRUE"), QStringLiteral("1"), QStringLiteral("-1"),
                                        QStringLiteral("YES"), QStringLiteral("JAH"), QStringLiteral("ON")};
        static const QStringList no = {QStringLiteral("FALSE"), QStringLiteral("0"), QStringLiteral("NO"),
                                       QStringLiteral("EI"), QStringLiteral("OFF")};
        // Case does not matter; a word in neither list, such as "2", stays text.
        if (yes.contains(text.toUpper()))
            return true;
        if (no.contains(text.toUpper()))
            return false;
        return text;
    }
    default: return fixedWidth ? QVariant(text) : QVariant(raw);
    }
}

// A declared single-byte set over bytes that are UTF-8 with letters past ASCII: read as declared, each such
// letter turns into two or three wrong ones.
bool utf8WithLetters(const QByteArray& bytes)
{
    // Pure ASCII is valid UTF-8 as well, but it has no accented letters to be read wrong, so it
    // does not count.
    if (!std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; }))
        return false;
    // Stateless makes a letter cut off at the end of the bytes an error. hasError speaks of the
    // decoding done before it, so decode has to run first.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

QString decodeText(const QByteArray& bytes, const QString& characterSet, const QString& file, QStringList& warnings)
{
    const QString set = characterSet.trimmed().toUpper();
    // Without a declared set there is nothing to contradict, so no warning can come from this
    // path.
    if (set.isEmpty())
        return importtext::decodeText(bytes, file);
    int codePage = 0;
    if (set == QLatin1String("ANSI"))
        codePage = 1252;
    else if (set == QLatin1String("OEM"))
        codePage = 775;  // the DOS code page of Estonian Windows
    else if (set == QLatin1String("UNICODE"))
        codePage = 1200;
    else
        codePage = set.toInt();
    // A set that is neither one of the words nor a number gives 0 from toInt, and ends in the same
    // error as a code page that decodeCodePage cannot decode. "1257" is taken as code page 1257.
    const std::optional<QString> text = codePage > 0 ? decodeCodePage(bytes, codePage) : std::nullopt;
    if (!text)
        throwCannotRead(file, QStringLiteral("tundmatu märgistik \"%1\".").arg(characterSet));
    // The two Unicode code pages are left out, as the warning concerns single-byte sets. It does
    // not change the result: the text is still decoded as declared.
    if (codePage != 1200 && codePage != 65001 && utf8WithLetters(bytes))
        warnings << Utf8OverDeclared.arg(file, characterSet.trimmed());
    return *text;
}

}  // namespace

QString warningInEnglish(const QString& warning)
{
    // The warning's own words around the file (%1) and the character set (%2, named twice).
    static const QRegularExpression estonian = [] {
        // The pattern is built from the warning's own template, so a change of wording there
        // carries over. Splitting at % gives the text before the first marker, then pieces that
        // begin with a marker's digit: the digit turns into a group and the rest is escaped.
        QString pattern = QStringLiteral("^");
        const QStringList parts = Utf8OverDeclared.split(QStringLiteral("%"));
        pattern += QRegularExpression::escape(parts.first());
        // A group name may stand only once in a pattern, so the second %2 is matched without being
        // captured.
        bool setSeen = false;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString& part = parts[i];
            if (part.startsWith(u'1'))
                pattern += QStringLiteral("(?<file>.*)");
            else if (!setSeen)
                pattern += QStringLiteral("(?<set>[^\"]*)");
            else
                pattern += QStringLiteral("[^\"]*");
            setSeen = setSeen || part.startsWith(u'2');
            pattern += QRegularExpression::escape(part.mid(1));
        }
        return QRegularExpression(pattern + u'$', QRegularExpression::DotMatchesEverythingOption);
    }();
    const QRegularExpressionMatch m = estonian.match(warning);
    // A text that is not this warning comes back unchanged.
    if (!m.hasMatch())
        return warning;
    // Giving both arguments in one call fills the markers in one step, so a "%2" inside a file
    // name is not taken for a marker.
    return Utf8OverDeclaredEnglish.arg(m.captured(QStringLiteral("file")), m.captured(QStringLiteral("set")));
}

QStringList schemaSection(const QString& folder, const QString& fileName)
{
    const QString path = QDir(folder).filePath(QStringLiteral("schema.ini"));
    // A missing schema.ini and a missing section both give an empty list, on which parseTextTable
    // uses its defaults.
    if (!QFileInfo(path).isFile())
        return {};
    const QStringList lines = importtext::splitLines(importtext::readFile(path));
    QStringList section;
    bool inSection = false;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            // The next heading ends the search, so a second section for the same file is not read.
            if (inSection)
                break;
            // Blanks inside the brackets and case are ignored: "[ Tana.txt ]" is the section of
            // "tana.txt".
            inSection = t.mid(1, t.size() - 2).trimmed().compare(fileName, Qt::CaseInsensitive) == 0;
        } else if (inSection && !t.isEmpty() && !t.startsWith(u';')) {
            section << t;
        }
    }
    return section;
}

SourceTable parseTextTable(const QByteArray& bytes, const QStringList& schema, const QString& file,
                           const std::function<bool()>& cancelled)
{
    CancelCheck cancel(cancelled);
    const QString format = valueOf(schema, QStringLiteral("Format"));
    const QString header = valueOf(schema, QStringLiteral("ColNameHeader"));
    // No ColNameHeader means that there is a header line; a value other than True, 1 or Yes means
    // that there is none.
    const bool hasHeader = header.isEmpty() || header.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || header == QLatin1String("1") || header.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    const MomentReader momentReader(qtDateFormat(valueOf(schema, QStringLiteral("DateTimeFormat"))));
    const QString decimalSymbol = valueOf(schema, QStringLiteral("DecimalSymbol"));
    const QList<ColumnSpec> specs = columnSpecs(schema, file);

    QChar separator = u',';
    bool fixed = false;
    if (format.compare(QLatin1String("TabDelimited"), Qt::CaseInsensitive) == 0) {
        separator = u'\t';
    } else if (format.compare(QLatin1String("FixedLength"), Qt::CaseInsensitive) == 0) {
        fixed = true;
    } else if (format.startsWith(QLatin1String("Delimited("), Qt::CaseInsensitive) && format.endsWith(u')')
               && format.size() == 12) {
        // "Delimited(" takes ten characters, so index 10 is the separator, ";" in "Delimited(;)".
        // The size of 12 allows exactly one character between the brackets.
        separator = format[10];
    } else if (!format.isEmpty() && format.compare(QLatin1String("CSVDelimited"), Qt::CaseInsensitive) != 0) {
        throwCannotRead(file, QStringLiteral("tundmatu vorming \"%1\".").arg(format));
    }
    // Each field starts where the widths before it end, so a single missing width would leave the
    // later fields without a place.
    if (fixed && (specs.isEmpty() || std::any_of(specs.begin(), specs.end(), [](const ColumnSpec& s) {
                      return s.width <= 0;
                  })))
        throwCannotRead(file, QStringLiteral("fikseeritud laiusega failil puuduvad veergude laiused."));

    QStringList warnings;
    const QString text = decodeText(bytes, valueOf(schema, QStringLiteral("CharacterSet")), file, warnings);
    // Delimited records may run over several lines (line breaks inside quotes); fixed-width ones are lines.
    QList<QStringList> records;
    // Runs in step with records, as lines does with rows further down; an entry must go into both
    // or neither.
    QList<int> recordLines;
    if (fixed) {
        int number = 0;
        for (const QString& line : importtext::splitLines(text)) {
            cancel();
            QStringList fields;
            // An empty line gives a record without fields, which is dropped later, but it is
            // counted here so that the following rows keep their true line numbers.
            if (!line.isEmpty()) {
                int pos = 0;
                for (const ColumnSpec& s : specs) {
                    // mid gives what is left, or nothing past the end, so a short line is no
                    // error: widths 5 and 3 over "abcdefg" give "abcde" and "fg".
                    fields << line.mid(pos, s.width);
                    pos += s.width;
                }
            }
            records << fields;
            recordLines << ++number;
        }
    } else {
        for (importtext::CsvRecord& r : importtext::splitCsv(text, separator, file)) {
            cancel();
            records << std::move(r.fields);
            // The line comes from the splitter, because a record with line breaks inside quotes
            // covers several lines and a count of records would fall behind.
            recordLines << r.line;
        }
    }
    // With columns in the schema an empty file is a table without rows; without them nothing tells
    // what the columns are.
    if (specs.isEmpty() && std::all_of(records.begin(), records.end(), [](const QStringList& r) { return r.isEmpty(); }))
        throwCannotRead(file, QStringLiteral("fail on tühi."));

    QList<QStringList> rows;
    QList<int> lines;
    QStringList names;
    int first = 0;
    if (hasHeader && !records.isEmpty()) {
        // The header record is left out of the rows even when the schema names the columns; its
        // own names are then not used.
        names = records[0];
        first = 1;
    }
    // Columns in the schema fix the count: further fields of a record are dropped and missing ones
    // become null. Otherwise the widest record or the header sets it, so 2 names over a record of
    // 3 fields give 3 columns.
    int count = int(specs.size());
    for (int i = first; i < records.size(); ++i) {
        if (records[i].isEmpty())
            continue;
        rows << records[i];
        lines << recordLines[i];
        if (specs.isEmpty())
            count = std::max(count, int(rows.last().size()));
    }
    if (specs.isEmpty())
        count = std::max(count, int(names.size()));
    // A line of separators alone would otherwise make a table wider than memory holds.
    if (count > MaxTextColumns)
        throwCannotRead(file, QStringLiteral("failis on üle %1 veeru.").arg(MaxTextColumns));
    // Has to come before the values are made, or the memory would already be taken. At 1024
    // columns, 19531 rows still pass.
    TableBudget(file).cells(rows.size(), count);

    SourceTable table;
    table.warnings = warnings;
    table.lines = lines;
    QStringList columnNames;
    QList<bool> dateLike(count, false);
    QList<ColumnKind> kinds(count, ColumnKind::Text);
    for (int c = 0; c < count; ++c) {
        if (c < specs.size()) {
            columnNames << specs[c].name;
            bool date = false;
            kinds[c] = kindOfType(specs[c].type, date);
            dateLike[c] = date;
        } else {
            columnNames << (c < names.size() ? names[c].trimmed() : QString());
        }
    }
    columnNames = uniqueColumnNames(columnNames);

    // Fed only with values that were read as a moment. Nulls and texts that did not parse have no
    // say in the column's kind.
    QList<KindMerger> moments(count);
    table.rows.reserve(rows.size());
    for (const QStringList& fields : rows) {
        cancel();
        QVariantList row;
        row.reserve(count);
        for (int c = 0; c < count; ++c) {
            const QVariant v = parseValue(c < fields.size() ? fields[c] : QString(), kinds[c], dateLike[c],
                                          momentReader, decimalSymbol, fixed);
            if (dateLike[c] && !v.isNull() && v.typeId() != QMetaType::QString)
                moments[c].add(v.typeId() == QMetaType::QDate   ? ColumnKind::Date
                               : v.typeId() == QMetaType::QTime ? ColumnKind::Time
                                                                : ColumnKind::DateTime);
            row << v;
        }
        table.rows << row;
    }
    // The kinds wait until all the rows are read, since even the last value can change what a date
    // column holds.
    for (int c = 0; c < count; ++c) {
        ColumnKind kind = kinds[c];
        if (dateLike[c]) {
            kind = moments[c].kind();
            // Times mixed with dates: every value as a moment, times on the driver's day zero.
            if (kind == ColumnKind::Text)
                kind = ColumnKind::DateTime;
        }
        table.columns << SourceColumn{columnNames[c], kind};
    }
    // The values were made before the final kinds were known, so they are now changed in place to
    // match. In a column of moments the time 08:30 becomes 30.12.1899 08:30; the other values go
    // through fitToKind.
    for (QVariantList& row : table.rows)
        for (int c = 0; c < count; ++c) {
            QVariant& v = row[c];
            if (table.columns[c].kind == ColumnKind::DateTime && v.typeId() == QMetaType::QTime)
                v = wallClock(QDate(1899, 12, 30), v.toTime());
            else
                v = fitToKind(v, table.columns[c].kind);
        }
    return table;
}

}  // namespace sources
