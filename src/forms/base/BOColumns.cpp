/*
 * Parses column specs into definitions and produces header and cell texts from them. m_props runs
 * parallel to m_columns, one entry per column, and lookUp() rebuilds it whenever the columns or
 * the type change.
 */
#include "forms/base/BOColumns.h"

#include "opf/uBOUtils.h"

void TBOColumns::Add(const QString& spec, QStringList* propNames, const std::function<void(int)>& before,
                     const std::function<void()>& after)
{
    const QStringList items = SplitCommaText(spec);
    for (int i = 0; i < items.size(); ++i) {
        TColumnDef column = ParseColumnItem(items[i], spec, i);
        // The item is parsed before this announcement, so a malformed one throws without leaving a
        // model in the middle of an insertion.
        before(Count());
        if (propNames)
            *propNames << column.propPath;
        m_columns.push_back(std::move(column));
        // Must come before after(), because a view may ask for the new column's text as soon as
        // the insertion ends.
        lookUp();
        after();
    }
}

void TBOColumns::Clear()
{
    m_columns.clear();
    m_props.clear();
}

void TBOColumns::SetType(const QUuid& type)
{
    m_type = type;
    lookUp();
}

void TBOColumns::lookUp()
{
    QStringList names;
    for (const TColumnDef& c : m_columns)
        names << c.propPath;
    // Null entries keep the index in Text() within range and send those columns to the callback.
    m_props = !m_type.isNull() && m_kind == TextKind::Stored ? InitPropInfo(names, m_type)
                                                              : std::vector<const PropInfo*>(m_columns.size(), nullptr);
}

QString TBOColumns::Text(IBOBase* bo, int column) const
{
    if (!bo)
        return {};
    QString text = QStringLiteral("?");
    if (column < 0 || column >= Count())
        return text;
    const QString& path = m_columns[static_cast<size_t>(column)].propPath;
    if (m_kind == TextKind::Stored && m_props[static_cast<size_t>(column)])
        return bo->AsString(path);
    if (m_kind == TextKind::Display) {
        try {
            return bo->PropAsText(path);
        } catch (const EAppError&) {
            // Not a property path of the object: the callback's column.
        }
    }
    // The callback receives "?" and may leave it as it is.
    if (m_cellText)
        m_cellText(bo, path, text);
    return text;
}

QVariant TBOColumns::Header(int section, int role) const
{
    if (section < 0 || section >= Count())
        return {};
    // No size hint: the view sizes the header row by its font, and the widths are set on the view.
    if (role == Qt::DisplayRole)
        return m_columns[static_cast<size_t>(section)].caption;
    return {};
}
