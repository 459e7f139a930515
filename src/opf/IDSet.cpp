#include "opf/IDSet.h"

#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <algorithm>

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

void fill(fb::Transaction& tr, int set, const QByteArray& text)
{
    fb::StatementCache::Lease st = tr.database().statements().take(tr, QStringLiteral("EXECUTE PROCEDURE TeeIDHulk(:Hulk, :IDs)"));
    st->setInt(QStringLiteral("Hulk"), set);
    st->setBlob(QStringLiteral("IDs"), text);
    st->execute();
}

bool dense(const std::vector<TBOID>& ids, TBOID& low, TBOID& high)
{
    // Runs of consecutive IDs above which a close set is read as one range.
    constexpr int DenseRuns = 64;
    if (ids.empty())
        return false;
    std::vector<TBOID> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    int runs = 1;
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] != sorted[i - 1] + 1)
            ++runs;
    low = sorted.front();
    high = sorted.back();
    return runs > DenseRuns && static_cast<qint64>(high - low) < 2 * static_cast<qint64>(sorted.size());
}

QString rows(int set)
{
    // DISTINCT keeps the set a stream of its own: the engine reads it first and the other side off its index,
    // never the other side whole with the set's index inside.
    return QStringLiteral("(SELECT DISTINCT SetID FROM TMP_IDHulk WHERE Hulk = %1)").arg(set);
}

}  // namespace idset
