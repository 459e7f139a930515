#pragma once
// The columns of a delimited text file as the import's CSV page lays them out: the records (a quoted field may
// run over several lines) split at the chosen separator, as many columns as the widest line has fields, the header row found by the names the importer
// recognises, one importer field per column and one column per field, values forced over a whole column, and
// the data rows fed to the importer.

#include "domain/BOImport.h"

#include <QStringList>

#include <optional>
#include <vector>

class IProgressor;

class TCSVImportLayout {
public:
    // The separators the page offers, in its order: comma, semicolon, tab, blank.
    static const QList<QChar>& Separators();
    // The separator the first lines use: of comma, semicolon and tab the one that splits the most of the first
    // non-empty lines into the same number (above one) of fields, more fields winning a tie; the comma when none.
    static QChar ProposedSeparator(const QStringList& lines);

    // The file's text (file names it in the errors) and the importer: the layout starts again with the comma.
    // EAppError for a quote left open (the layout is then empty).
    void Reset(const QString& text, IImporditavStuff* importer, const QString& file = {});
    // Splits the text anew into records and fields and sets up the columns (no column mapped, no value forced)
    // and the header row. EAppError for a quote left open; the layout stays as it was then.
    void SetSeparator(QChar separator);
    QChar Separator() const { return m_separator; }

    // The "lines" of the layout are the file's records.
    int LineCount() const { return int(m_fields.size()); }
    // The line of the file the record begins on (1-based).
    int FileLine(int line) const { return line >= 0 && line < int(m_fileLines.size()) ? m_fileLines[size_t(line)] : line + 1; }
    int ColumnCount() const { return m_columnCount; }
    // The first line with the most fields (0-based; 0 without lines).
    int WidestLine() const { return m_widestLine; }
    // The header row found (0-based), -1 when no line is one.
    int HeaderLine() const { return m_headerLine; }
    // The first line fed to the importer (0-based).
    int FirstDataLine() const { return m_firstDataLine; }
    void SetFirstDataLine(int line);

    // The line's field of the column as the file has it ("" past the line's end).
    QString FileText(int line, int column) const;
    // What the page shows: the forced value in a data row where one is set, else the file's text.
    QString Text(int line, int column) const;

    // The importer field the column feeds, -1 for none.
    int FieldOfColumn(int column) const;
    // The column that feeds the field, -1 for none.
    int ColumnOfField(int field) const;
    // The column feeds the field (-1: none), which no other column feeds any longer.
    void MapColumn(int column, int field);
    bool AnyColumnMapped() const;

    // The column's forced value: nothing when none is set; an empty text delivers an empty text.
    std::optional<QString> Forced(int column) const;
    void SetForced(int column, std::optional<QString> value);

    // Every line from the first data line on, empty lines too, as a text per importer field (the forced value,
    // else the line's field, else "", trimmed; fields without a column ""), between StartCollectingData and
    // EndCollectingData. With a progressor a cancel stops at once (EndCollectingData still runs); false then.
    bool Collect(IProgressor* progressor = nullptr) const;

private:
    void setupColumns();
    // Whether more of the line's fields than a third of the importer's field count name a field.
    bool isHeaderRow(int line) const;

    IImporditavStuff* m_importer = nullptr;
    QString m_text;
    QString m_file;
    std::vector<QStringList> m_fields;  // the records split at the separator
    std::vector<int> m_fileLines;
    QChar m_separator = u',';
    int m_columnCount = 0;
    int m_widestLine = 0;
    int m_headerLine = -1;
    int m_firstDataLine = 0;
    std::vector<int> m_columnMap;
    std::vector<std::optional<QString>> m_forced;
};
