#include "forms/base/ColumnSpec.h"

namespace {

bool isSeparatorBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

}  // namespace

QStringList SplitCommaText(const QString& text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && isSeparatorBlank(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString s;
        if (text[p] == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (text[p] == QLatin1Char('"')) {
                    if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
                        s += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += text[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && text[p].unicode() > 32 && text[p] != QLatin1Char(','))
                ++p;
            s = text.mid(start, p - start);
        }
        items << s;
        skipBlanks();
        if (p < n && text[p] == QLatin1Char(',')) {
            if (p + 1 == n)
                items << QString();  // a trailing comma ends with an empty item
            do
                ++p;
            while (p < n && isSeparatorBlank(text[p]));
        }
    }
    return items;
}

QString JoinCommaText(const QStringList& items)
{
    QStringList parts;
    for (const QString& item : items) {
        bool quote = item.isEmpty();
        for (QChar c : item)
            if (c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"'))
                quote = true;
        if (quote) {
            QString doubled = item;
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
    column.width = ok ? width : 100;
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
