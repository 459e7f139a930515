/*
 * Splits a text into records and fields, works out which column feeds which importer field, and
 * hands the data rows to the importer. Reset stores the text and importer and calls SetSeparator,
 * which splits the text and lets setupColumns rebuild the column map, the forced values, the
 * header row and the first data line. MapColumn, SetForced and SetFirstDataLine then adjust that
 * state, which Collect reads. A later SetSeparator discards those adjustments, so they have to be
 * made after the separator is chosen.
 */
#include "exchange/CSVImportLayout.h"

#include "exchange/ImportTextFile.h"
#include "opf/Progressor.h"
#include "opf/uAppUtils.h"

#include <QHash>

#include <algorithm>

const QList<QChar>& TCSVImportLayout::Separators()
{
    static const QList<QChar> separators{u',', u';', u'\t', u' '};
    return separators;
}

// Splits the sample with each candidate and counts how many lines give each field count. For
// "Title", "a;b;c" and "1;2;3" the semicolon gives three fields on two lines and wins, while the
// comma gives one field everywhere and is passed over.
QChar TCSVImportLayout::ProposedSeparator(const QStringList& lines)
{
    constexpr int Read = 20;
    QStringList first;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            first << line;
        if (first.size() == Read)
            break;
    }
    QChar best = Separators().first();
    int bestLines = 0;
    int bestFields = 1;
    for (const QChar separator : {QChar(u','), QChar(u';'), QChar(u'\t')}) {
        // The field count most of the lines share: a title line above the table does not decide.
        QHash<int, int> counts;
        for (const QString& line : first)
            ++counts[int(CSVParse(line, u'"', separator).size())];
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.key() < 2)
                continue;
            // Both comparisons are strict, so on a full tie the separator tried earlier stays.
            // Within one separator the field counts differ, so the hash's iteration order cannot
            // change the result.
            if (it.value() > bestLines || (it.value() == bestLines && it.key() > bestFields)) {
                best = separator;
                bestLines = it.value();
                bestFields = it.key();
            }
        }
    }
    return best;
}

void TCSVImportLayout::Reset(const QString& text, IImporditavStuff* importer, const QString& file)
{
    m_importer = importer;
    m_text = text;
    m_file = file;
    m_fields.clear();
    m_fileLines.clear();
    // Runs on the emptied records, so the columns, map and header are cleared too. If the split
    // below throws, the layout is then consistently empty and keeps nothing of the previous file.
    setupColumns();
    SetSeparator(Separators().first());
}

void TCSVImportLayout::SetSeparator(QChar separator)
{
    // Split into a local list before a member changes: an exception for an open quote leaves the
    // old separator, records and columns in place.
    const QList<importtext::CsvRecord> records = importtext::splitCsv(m_text, separator, m_file);
    m_separator = separator;
    m_fields.clear();
    m_fileLines.clear();
    m_fields.reserve(records.size());
    m_fileLines.reserve(records.size());
    for (const importtext::CsvRecord& r : records) {
        m_fields.push_back(r.fields);
        m_fileLines.push_back(r.line);
    }
    setupColumns();
}

void TCSVImportLayout::setupColumns()
{
    m_columnCount = 0;
    m_widestLine = 0;
    for (int i = 0; i < int(m_fields.size()); ++i) {
        // Strictly greater, so the first of several equally wide lines is taken. The header search
        // runs upwards from it and would otherwise start deep in the data.
        if (int(m_fields[i].size()) > m_columnCount) {
            m_columnCount = int(m_fields[i].size());
            m_widestLine = i;
        }
    }
    m_columnMap.assign(m_columnCount, -1);
    m_forced.assign(m_columnCount, std::nullopt);
    m_headerLine = -1;
    m_firstDataLine = 0;
    if (!m_importer)
        return;
    // The header is the widest line or one above it (a title may stand over it, never under the data).
    for (int line = m_widestLine; line >= 0 && line < LineCount(); --line) {
        if (!isHeaderRow(line))
            continue;
        m_headerLine = line;
        m_firstDataLine = line + 1;
        const QStringList& names = m_fields[line];
        // From the right, so that of two columns naming one field the leftmost keeps it.
        for (int column = int(names.size()) - 1; column >= 0; --column)
            MapColumn(column, m_importer->IsHeaderElement(names[column].trimmed()));
        break;
    }
}

bool TCSVImportLayout::isHeaderRow(int line) const
{
    // Integer division, and the count must exceed it: with 10 importer fields a row needs 4
    // recognised names, with 2 fields a single one is enough.
    const int needed = m_importer->GetFieldCount() / 3;
    int found = 0;
    for (const QString& name : m_fields[line]) {
        if (m_importer->IsHeaderElement(name.trimmed()) >= 0)
            ++found;
    }
    return found > needed;
}

// Without lines the upper bound is 0, which keeps the clamp's range valid. With 5 lines a request
// for 9 gives 4.
void TCSVImportLayout::SetFirstDataLine(int line) { m_firstDataLine = std::clamp(line, 0, std::max(0, LineCount() - 1)); }

QString TCSVImportLayout::FileText(int line, int column) const
{
    if (line < 0 || line >= int(m_fields.size()))
        return {};
    return m_fields[line].value(column);
}

QString TCSVImportLayout::Text(int line, int column) const
{
    // Lines above the first data line, the header among them, keep showing the file's text even
    // when their column has a forced value.
    if (line >= m_firstDataLine) {
        if (const std::optional<QString> forced = Forced(column))
            return *forced;
    }
    return FileText(line, column);
}

int TCSVImportLayout::FieldOfColumn(int column) const
{
    return column >= 0 && column < m_columnCount ? m_columnMap[column] : -1;
}

int TCSVImportLayout::ColumnOfField(int field) const
{
    // Unmapped columns hold -1, so searching for a negative field would find one of them.
    if (field < 0)
        return -1;
    const auto it = std::find(m_columnMap.begin(), m_columnMap.end(), field);
    return it == m_columnMap.end() ? -1 : int(it - m_columnMap.begin());
}

void TCSVImportLayout::MapColumn(int column, int field)
{
    if (column < 0 || column >= m_columnCount)
        return;
    // A field outside the importer's range becomes "none". Collect uses the mapped numbers as
    // indexes into a list of GetFieldCount entries and relies on this.
    if (field >= 0 && (!m_importer || field >= m_importer->GetFieldCount()))
        field = -1;
    if (field >= 0) {
        // The field is taken from its former column before it is assigned, which keeps the map at
        // one column per field.
        for (int& f : m_columnMap) {
            if (f == field)
                f = -1;
        }
    }
    m_columnMap[column] = field;
}

bool TCSVImportLayout::AnyColumnMapped() const
{
    return std::any_of(m_columnMap.begin(), m_columnMap.end(), [](int f) { return f >= 0; });
}

std::optional<QString> TCSVImportLayout::Forced(int column) const
{
    return column >= 0 && column < m_columnCount ? m_forced[column] : std::nullopt;
}

void TCSVImportLayout::SetForced(int column, std::optional<QString> value)
{
    if (column >= 0 && column < m_columnCount)
        m_forced[column] = std::move(value);
}

bool TCSVImportLayout::Collect(IProgressor* progressor) const
{
    const int fieldCount = m_importer->GetFieldCount();
    m_importer->StartCollectingData();
    // The difference is never below 0 here: a header on the last line puts the first data line at
    // LineCount, and no row is fed.
    if (progressor)
        progressor->Setup(std::max(0, LineCount() - m_firstDataLine));
    bool whole = true;
    for (int line = m_firstDataLine; line < LineCount(); ++line) {
        if (progressor && progressor->GetIsCancelled()) {
            whole = false;
            break;
        }
        QStringList values(fieldCount);
        for (int column = 0; column < m_columnCount; ++column) {
            const int field = m_columnMap[column];
            if (field < 0)
                continue;
            // value() gives an empty text for a row shorter than the widest one. A forced value
            // replaces the file's text even when it is empty itself.
            const QString text = m_forced[column] ? *m_forced[column] : m_fields[line].value(column);
            values[field] = text.trimmed();
        }
        m_importer->AddRecord(values, FileLine(line));
        if (progressor)
            progressor->StepIt();
    }
    m_importer->EndCollectingData();
    // Asked once more, so a cancel that came during the last row or in EndCollectingData also
    // gives false.
    return whole && !(progressor && progressor->GetIsCancelled());
}
