/*
 * Turns the text that describes a list's columns into TColumnDef values, and joins strings into
 * text of the same form. ParseColumnSpec splits the spec into items and ParseColumnItem splits
 * each item again, so the quotes around an item go with the first split and its inner commas
 * separate fields in the second.
 */
#include "forms/base/ColumnSpec.h"

QString JoinCommaText(const QStringList& items)
{
    QStringList parts;
    for (const QString& item : items) {
        // An empty item is written as a pair of quotes, so that it still shows between the commas.
        bool quote = item.isEmpty();
        for (QChar c : item)
            if (c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"'))
                quote = true;
        if (quote) {
            QString doubled = item;
            // With the outer quotes added below, a"b comes out as "a""b".
            doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
            parts << QLatin1Char('"') + doubled + QLatin1Char('"');
        } else {
            parts << item;
        }
    }
    return parts.join(QLatin1Char(','));
}

TColumnDef ParseColumnItem(const QString& item, const QString& spec, int index)
{
    const QStringList fields = SplitCommaText(item);
    if (fields.size() < 3)
        throw EColumnSpecError(
            QStringLiteral("Veergude kirjelduse \"%1\" %2. veerg \"%3\" peab andma pealkirja, omaduse ja laiuse!")
                .arg(spec)
                .arg(index + 1)
                .arg(item));
    TColumnDef column;
    column.caption = QString(fields[0]).replace(QLatin1Char('_'), QLatin1Char(' '));
    column.propPath = fields[1];
    bool ok = false;
    const int width = fields[2].toInt(&ok);
    // A width that is no number does not fail the spec; the column gets 100.
    column.width = ok ? width : 100;
    // Exactly four fields: a fifth one would turn the flag off again.
    column.autoSize = fields.size() == 4;
    return column;
}

std::vector<TColumnDef> ParseColumnSpec(const QString& spec)
{
    std::vector<TColumnDef> columns;
    const QStringList items = SplitCommaText(spec);
    for (int i = 0; i < items.size(); ++i)
        columns.push_back(ParseColumnItem(items[i], spec, i));
    return columns;
}

int AutoSizeColumn(const std::vector<TColumnDef>& columns)
{
    int index = -1;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[i].autoSize)
            index = i;
    return index;
}
