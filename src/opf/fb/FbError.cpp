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

}  // namespace fb
