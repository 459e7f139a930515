/*
 * Flattens a tree model into one in-memory table of texts and numbers, then renders that table in
 * the format asked for. SaveGraafik drives the steps: it settles the columns, reads their
 * captions, counts the rows for the progress bar and collects them. Rendering works from the table
 * alone, so the model is not asked again after collection. HTML, XML and plain text are built as
 * bytes and handed to ReplaceFile, while the spreadsheet library writes to a path supplied by
 * ReplaceFileWith.
 */
#include "views/GraafikExport.h"

#include "opf/AppError.h"
#include "opf/FileReplace.h"
#include "opf/Progressor.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <vector>

namespace {

struct TExportCell {
    QString text;
    // Stays invalid for a cell that is not a number; writeXlsx picks a number or a text cell by
    // that.
    QVariant value;  // a number when the grid shows one as a number
};

struct TExportTable {
    QStringList header;
    std::vector<std::vector<TExportCell>> rows;
};

QString writeError(const QString& fileName)
{
    return QStringLiteral("Faili \"%1\" ei saa kirjutada!").arg(QDir::toNativeSeparators(fileName));
}

// Counts the rows below parent at every depth, looking for children under column 0 only. Two
// groups of 3 and 4 rows give 2 + 3 + 4 = 9, the number of steps collectRows makes.
int countRows(const QAbstractItemModel& model, const QModelIndex& parent)
{
    int n = model.rowCount(parent);
    // The bound is copied first because n grows inside the loop.
    for (int r = 0, rows = n; r < rows; ++r)
        n += countRows(model, model.index(r, 0, parent));
    return n;
}

// Rows in the order the grid shows them with every group expanded; false when cancelled.
bool collectRows(const QAbstractItemModel& model, const QModelIndex& parent, const QList<int>& columns,
                 TExportTable& table, IProgressor* progressor)
{
    for (int r = 0, rows = model.rowCount(parent); r < rows; ++r) {
        if (progressor) {
            // Asked before each row, so a cancel stops the walk at the next row, at whatever depth
            // it is.
            if (progressor->GetIsCancelled())
                return false;
            progressor->StepIt();
        }
        std::vector<TExportCell> row;
        row.reserve(columns.size());
        for (int c : columns) {
            const QModelIndex index = model.index(r, c, parent);
            const QVariant shown = model.data(index, Qt::DisplayRole);
            TExportCell cell{shown.toString(), {}};
            // The type of the display value decides, not its look: a string such as "8" stays
            // text, and so does a bool.
            const int type = shown.typeId();
            if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double || type == QMetaType::UInt)
                cell.value = shown;
            row.push_back(std::move(cell));
        }
        // The group row goes in before the recursion adds its children, which gives the order of
        // an expanded grid.
        table.rows.push_back(std::move(row));
        const QModelIndex first = model.index(r, 0, parent);
        if (model.hasChildren(first) && !collectRows(model, first, columns, table, progressor))
            return false;
    }
    // Catches a cancel made during the last row, after the check at the top of the loop has run
    // for the last time.
    return !(progressor && progressor->GetIsCancelled());
}

// Writes to path but names target in its errors, since the user knows only the file they chose.
void writeXlsx(const QString& path, const TExportTable& table, const QString& target)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        throw EAppError(writeError(target));
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Graafik");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (int c = 0; c < table.header.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.header[c].toUtf8().constData(), bold);
    // Row 0 holds the captions, so data starts at 1; r moves on even when a row has no filled
    // cell.
    lxw_row_t r = 1;
    for (const auto& row : table.rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            const TExportCell& cell = row[c];
            // A number is stored as a number so that the spreadsheet can calculate with it; an
            // empty text writes no cell.
            if (cell.value.isValid())
                worksheet_write_number(sheet, r, lxw_col_t(c), cell.value.toDouble(), nullptr);
            else if (!cell.text.isEmpty())
                worksheet_write_string(sheet, r, lxw_col_t(c), cell.text.toUtf8().constData(), nullptr);
        }
        ++r;
    }
    // The library assembles and writes the file only on closing, so a full disk or a locked path
    // shows up here.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw EAppError(writeError(target));
}

// Captions and cell texts are escaped, so "<" or "&" in a name cannot break the markup; the &nbsp;
// of an empty cell is added unescaped on purpose. The bytes are UTF-8, as the meta tag declares.
QByteArray html(const TExportTable& table)
{
    QString s = QStringLiteral("<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>Graafik</title></head>\n<body>\n"
                               "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
    for (const QString& h : table.header)
        s += QStringLiteral("<th>") + h.toHtmlEscaped() + QStringLiteral("</th>");
    s += QStringLiteral("</tr>\n");
    for (const auto& row : table.rows) {
        s += QStringLiteral("<tr>");
        for (const TExportCell& cell : row)
            s += QStringLiteral("<td>") + (cell.text.isEmpty() ? QStringLiteral("&nbsp;") : cell.text.toHtmlEscaped()) + QStringLiteral("</td>");
        s += QStringLiteral("</tr>\n");
    }
    s += QStringLiteral("</table>\n</body>\n</html>\n");
    return s.toUtf8();
}

// Empty cells still get their element, so the n-th "lahter" of a row belongs to the n-th "veerg"
// of the header. The writer escapes the texts itself.
QByteArray xml(const TExportTable& table)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("graafik"));
    w.writeStartElement(QStringLiteral("veerud"));
    for (const QString& h : table.header)
        w.writeTextElement(QStringLiteral("veerg"), h);
    w.writeEndElement();
    for (const auto& row : table.rows) {
        w.writeStartElement(QStringLiteral("rida"));
        for (const TExportCell& cell : row)
            w.writeTextElement(QStringLiteral("lahter"), cell.text);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Each column as wide as its widest text, one blank between columns.
QByteArray text(const TExportTable& table)
{
    // Widths are counted in QString characters, not in UTF-8 bytes, so letters such as "ä" do not
    // shift the columns.
    std::vector<int> widths(table.header.size(), 0);
    for (int c = 0; c < table.header.size(); ++c)
        widths[c] = int(table.header[c].size());
    for (const auto& row : table.rows)
        for (size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], int(row[c].text.size()));
    const auto line = [&](const auto& cellText, size_t n) {
        QString s;
        for (size_t c = 0; c < n; ++c) {
            if (c > 0)
                s += QLatin1Char(' ');
            // The last column is not padded. With a first width of 4, "A" and "B" give "A", three
            // blanks of padding, one separator and "B".
            s += c + 1 < n ? cellText(c).leftJustified(widths[c]) : cellText(c);
        }
        // A line of blanks alone yields nothing, not even a line break, so a row without texts
        // vanishes from the file. Otherwise the blanks left by empty last cells are cut.
        return s.trimmed().isEmpty() ? QString() : s.remove(QRegularExpression(QStringLiteral("\\s+$"))) + QLatin1Char('\n');
    };
    QString s = line([&](size_t c) { return table.header[int(c)]; }, size_t(table.header.size()));
    for (const auto& row : table.rows)
        s += line([&](size_t c) { return row[c].text; }, row.size());
    return s.toUtf8();
}

}  // namespace

bool SaveGraafik(const QString& fileName, int kind, const QAbstractItemModel& model, const QList<int>& columns,
                 IProgressor* progressor)
{
    // Relies on the enum values running without a gap from gekXls to gekText.
    if (kind < gekXls || kind > gekText)
        return false;
    QList<int> cols = columns;
    if (cols.isEmpty())
        for (int c = 0; c < model.columnCount(); ++c)
            cols << c;
    TExportTable table;
    // Captions and cells are both read through cols, which keeps them aligned in any column order.
    for (int c : cols)
        table.header << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // The total must be set before collectRows takes its first step.
    if (progressor)
        progressor->Setup(countRows(model, {}));
    if (!collectRows(model, {}, cols, table, progressor))
        return false;

    const QString target = WithDefaultSuffix(fileName, GraafikExportSuffix(kind));
    // Asks the progressor afresh at each call; without one nothing counts as cancelled.
    const auto cancelled = [progressor] { return progressor && progressor->GetIsCancelled(); };
    if (kind == gekXls)
        // The library writes the file by its path: the new file beside the target.
        return ReplaceFileWith(target, [&](const QString& path) {
            // A cancel during the writing is reported by the false result, which keeps the
            // finished file from replacing the target.
            writeXlsx(path, table, target);
            return !cancelled();
        });
    // Plain text needs no test of its own, as other kinds were turned away at the top.
    const QByteArray data = kind == gekHtml ? html(table) : kind == gekXml ? xml(table) : text(table);
    // The last chance to cancel: once ReplaceFile starts, the export counts as done.
    if (cancelled())
        return false;
    ReplaceFile(target, data);
    return true;
}

QString GraafikExportSuffix(int kind)
{
    switch (kind) {
    case gekXls: return QStringLiteral("xlsx");
    case gekHtml: return QStringLiteral("html");
    case gekXml: return QStringLiteral("xml");
    case gekText: return QStringLiteral("txt");
    default: return {};
    }
}
