#include "opf/fb/FbError.h"

#include <algorithm>

namespace fb {

Error::Error(const QString& message, qint64 iscCode, int sqlCode, std::vector<qint64> codes)
    : EAppError(message),
      m_iscCode(iscCode),
      m_sqlCode(sqlCode),
      m_codes(std::move(codes))
{
    if (m_codes.empty() && iscCode != 0)
        m_codes.push_back(iscCode);
}

bool Error::hasCode(qint64 code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

QString tooLongMessage(const QString& field, int room, int length)
{
    const QString tail = QStringLiteral("lubatud on kuni %1 märki, antud %2.").arg(room).arg(length);
    if (field.isEmpty())
        return QStringLiteral("Väärtus on liiga pikk: ") + tail;
    return QStringLiteral("Välja \"%1\" väärtus on liiga pikk: ").arg(field) + tail;
}

}  // namespace fb
