#pragma once
// The one exception type of the database layer: the server's message with its status codes.

#include "opf/AppError.h"

#include <vector>

namespace fb {

class Error : public EAppError {
public:
    explicit Error(const QString& message, qint64 iscCode = 0, int sqlCode = 0, std::vector<qint64> codes = {});

    // First status code of the vector, e.g. 335544466 for a foreign-key violation.
    qint64 iscCode() const { return m_iscCode; }
    // The code's number inside its facility (335544466 -> 146), as the original driver reported it.
    int errorCode() const { return static_cast<int>(m_iscCode & 0xFFFF); }
    int sqlCode() const { return m_sqlCode; }
    // Whether the status vector holds the code anywhere, not only in front.
    bool hasCode(qint64 code) const;
    const std::vector<qint64>& codes() const { return m_codes; }

    // The statement that failed, when known (not part of the message).
    QString statement() const { return m_statement; }
    void setStatement(const QString& sql) { m_statement = sql; }

private:
    qint64 m_iscCode;
    int m_sqlCode;
    std::vector<qint64> m_codes;
    QString m_statement;
};

// A text longer than its column holds: "Välja "<field>" väärtus on liiga pikk: lubatud on kuni <room> märki,
// antud <length>." (without a field name: "Väärtus on liiga pikk: ...").
QString tooLongMessage(const QString& field, int room, int length);

}  // namespace fb
