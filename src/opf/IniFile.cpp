/*
 * Keeps an ini text as its list of lines and edits that list in place, so comments, blank lines
 * and the order of untouched lines survive a write. Reads and edits of a key first find the
 * section's line range, then the key's line within it, both by names compared without case. Each
 * edit that alters the lines ends in Changed(), which in the file-backed class marks them dirty
 * and, unless writing is held, saves them at once.
 */
#include "opf/IniFile.h"

#include "opf/AppError.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool isHeader(const QString& trimmed) { return trimmed.startsWith(QLatin1Char('[')); }

// A header without its closing bracket gives the rest of the line as the name.
QString headerName(const QString& trimmed)
{
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

// The key of a "key=value" line, or an empty text for comments and other lines.
QString keyOf(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char(';')))
        return {};
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    return eq <= 0 ? QString() : trimmed.left(eq).trimmed();
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

void TIniDocument::SetText(const QString& source)
{
    QString text = source;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // A final line break would leave an empty last item; it is dropped here because GetText() and
    // UpdateFile() add that break themselves, and the text would otherwise grow by a line each
    // round.
    m_lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    // Carriage returns go here, so that GetText() can join with its own without doubling them.
    for (QString& line : m_lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
}

QString TIniDocument::GetText() const
{
    return m_lines.isEmpty() ? QString() : m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName)
{
    SetDequote(true);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;  // a missing file reads as empty
    SetText(QString::fromUtf8(file.readAll()));
}

// Gives the section as its header's index and an end just past its last line: for "[A]", "x=1",
// "[B]", section A has header 0 and end 2. The end is the next header, whatever its name, or the
// line count. With a repeated section only the first is found; a negative header means there is
// none.
TIniDocument::Place TIniDocument::find(const QString& section) const
{
    Place place;
    const QString wanted = section.trimmed();
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString trimmed = m_lines[i].trimmed();
        if (!isHeader(trimmed))
            continue;
        if (place.header >= 0) {
            place.end = i;
            return place;
        }
        if (sameName(headerName(trimmed), wanted))
            place.header = i;
        else
            continue;
    }
    if (place.header >= 0)
        place.end = static_cast<int>(m_lines.size());
    return place;
}

namespace {

// Finds the key's line inside header+1 .. end.
int keyLine(const QStringList& lines, int from, int to, const QString& key)
{
    // The first of repeated keys wins, for reading, replacing and deleting alike.
    for (int i = from; i < to; ++i)
        if (sameName(keyOf(lines[i]), key.trimmed()))
            return i;
    return -1;
}

}  // namespace

QString TIniDocument::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Place place = find(section);
    if (place.header < 0)
        return def;
    const int line = keyLine(m_lines, place.header + 1, place.end, key);
    if (line < 0)
        return def;
    const QString& text = m_lines[line];
    // Split at the first equals sign only, so "a=b=c" gives "b=c" for the key a.
    QString value = text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
    // Like the profile functions, a value wrapped in matching quotes is given without them.
    if (m_dequote && value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

int TIniDocument::ReadInteger(const QString& section, const QString& key, int def) const
{
    // Read with an empty default, so a missing key and an empty value both end in def. "$1F" and
    // "0x1F" both give 31; text that is no number, or one too large for an int, gives def as well.
    QString text = ReadString(section, key, QString()).trimmed();
    if (text.isEmpty())
        return def;
    bool ok = false;
    int value = 0;
    if (text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toInt(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    return ok ? value : def;
}

bool TIniDocument::ReadBool(const QString& section, const QString& key, bool def) const
{
    // Any number but zero is true; words such as "yes" are not numbers and give the default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniDocument::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString line = key.trimmed() + QLatin1Char('=') + value;
    const Place place = find(section);
    if (place.header < 0) {
        // A new section is set off by a blank line unless the text is empty or already ends in
        // one.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << line;
    } else if (const int at = keyLine(m_lines, place.header + 1, place.end, key); at >= 0) {
        // The whole line is replaced, so the key takes the caller's spelling and the old spacing
        // around the equals sign goes.
        m_lines[at] = line;
    } else {
        // After the section's last non-blank line, so that a blank line before the next section stays.
        int insertAt = place.end;
        // For "[A]", "x=1", "", "[B]" the end is 3 and the new line goes in at 2, before the blank
        // one. The lower bound keeps it below the header in a section holding only blank lines.
        while (insertAt > place.header + 1 && m_lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        m_lines.insert(insertAt, line);
    }
    Changed();
}

void TIniDocument::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniDocument::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniDocument::SectionExists(const QString& section) const { return find(section).header >= 0; }

bool TIniDocument::ValueExists(const QString& section, const QString& key) const
{
    const Place place = find(section);
    return place.header >= 0 && keyLine(m_lines, place.header + 1, place.end, key) >= 0;
}

QStringList TIniDocument::ReadSection(const QString& section) const
{
    QStringList keys;
    const Place place = find(section);
    // The header test is needed because a missing section's negative header would otherwise start
    // the loop at the top of the document.
    for (int i = place.header + 1; place.header >= 0 && i < place.end; ++i)
        if (const QString key = keyOf(m_lines[i]); !key.isEmpty())
            keys << key;
    return keys;
}

void TIniDocument::EraseSection(const QString& section)
{
    const Place place = find(section);
    if (place.header < 0)
        return;
    // Takes the header with everything up to the next one, comments and blank lines included; a
    // later section of the same name stays.
    m_lines.erase(m_lines.begin() + place.header, m_lines.begin() + place.end);
    Changed();
}

void TIniDocument::DeleteKey(const QString& section, const QString& key)
{
    const Place place = find(section);
    if (place.header < 0)
        return;
    // A key that isn't there changes nothing, so no save is set off.
    if (const int at = keyLine(m_lines, place.header + 1, place.end, key); at >= 0) {
        m_lines.removeAt(at);
        Changed();
    }
}

QStringList TIniDocument::ReadSections() const
{
    QStringList names;
    // Names come in file order, and a repeated section is listed each time.
    for (const QString& line : m_lines)
        if (const QString trimmed = line.trimmed(); isHeader(trimmed))
            names << headerName(trimmed);
    return names;
}

QStringList TIniDocument::ReadSectionValues(const QString& section) const
{
    QStringList values;
    const Place place = find(section);
    for (int i = place.header + 1; place.header >= 0 && i < place.end; ++i)
        if (!keyOf(m_lines[i]).isEmpty())
            values << m_lines[i].trimmed();
    return values;
}

void TIniFile::Changed()
{
    // Marked before the hold is looked at, so that edits made while held are still written by a
    // later UpdateFile().
    m_dirty = true;
    if (!m_held)
        UpdateFile();
}

void TIniFile::UpdateFile()
{
    if (!m_dirty)
        return;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed save leaves
    // the old file whole. The dirty mark is cleared only after the commit; after an error the
    // edits stay in memory and the next call tries again.
    QSaveFile file(m_fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(lines().join(QLatin1Char('\n')).toUtf8());
        file.write("\n");
        if (file.commit()) {
            m_dirty = false;
            return;
        }
    }
    throw EAppError(QStringLiteral("Ini-faili \"%1\" ei õnnestunud kirjutada!").arg(m_fileName));
}
