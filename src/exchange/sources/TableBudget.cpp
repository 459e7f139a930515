/*
 * Checks the size of what a reader is about to build, and ends the reading with an EReadStopped
 * that names the file once a limit is passed.
 */
#include "exchange/sources/TableBudget.h"

#include "exchange/ImportTextFile.h"
#include "exchange/sources/SourceErrors.h"
#include "opf/AppError.h"

namespace sources {

void TableBudget::cells(qint64 rows, qint64 columns) const
{
    // Dividing the limit avoids an overflow in rows * columns: at 1000 columns, 20000 rows pass
    // and 20001 do not.
    if (rows < 0 || columns < 0 || (columns > 0 && rows > MaxCells / columns))
        tooLarge();
}

void TableBudget::bytes(qint64 count)
{
    m_bytes += std::max<qint64>(count, 0);
    if (m_bytes > MaxValueBytes)
        tooLarge();
}

void TableBudget::value(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        bytes(qint64(v.toString().size()) * qint64(sizeof(QChar)));
}

void TableBudget::count()
{
    if (++m_values > MaxCells)
        tooLarge();
}

void TableBudget::tooLarge() const
{
    throw EReadStopped(importtext::tooLargeMessage(m_file));
}

}  // namespace sources
