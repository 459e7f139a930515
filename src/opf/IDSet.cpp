#include "opf/IDSet.h"

#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

namespace idset {

namespace {
constexpr int Width = 20;  // the procedure's width of one ID
}

QByteArray text(const std::vector<TBOID>& ids)
{
    QByteArray text;
    text.reserve(static_cast<qsizetype>(ids.size()) * Width);
    for (TBOID id : ids)
        text += QByteArray::number(static_cast<qint64>(id)).rightJustified(Width, ' ');
    return text;
}

QString rowsOf(const QString& param)
{
    return QStringLiteral("IDHulgast(:") + param + u')';
}

void fill(fb::Transaction& tr, int set, const std::vector<TBOID>& ids)
{
    fb::StatementCache::Lease st = tr.database().statements().take(tr, QStringLiteral("EXECUTE PROCEDURE TeeIDHulk(:Hulk, :IDs)"));
    st->setInt(QStringLiteral("Hulk"), set);
    st->setBlob(QStringLiteral("IDs"), text(ids));
    st->execute();
}

QString rows(int set)
{
    // DISTINCT keeps the set a stream of its own: the engine reads it first and the other side off its index,
    // never the other side whole with the set's index inside.
    return QStringLiteral("(SELECT DISTINCT SetID FROM TMP_IDHulk WHERE Hulk = %1)").arg(set);
}

}  // namespace idset
