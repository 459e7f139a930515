#pragma once
// The one exception type of the database layer: the server's message with its status codes.

#include "opf/AppError.h"

#include <QStringList>

#include <vector>

namespace fb {

// One code of the engine's status vector with the texts and numbers that fill in its message.
struct StatusItem {
    qint64 code = 0;
    QStringList args;
};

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

    // The codes with their arguments, as the engine reported them (empty for an error of the program's own).
    const std::vector<StatusItem>& items() const { return m_items; }
    void setItems(std::vector<StatusItem> items) { m_items = std::move(items); }
    // The arguments of the first item with the code (none when the vector lacks it).
    QStringList argsOf(qint64 code) const;

    QString userText() const override;

    // The statement that failed, when known (not part of the message).
    QString statement() const { return m_statement; }
    void setStatement(const QString& sql) { m_statement = sql; }

private:
    qint64 m_iscCode;
    int m_sqlCode;
    std::vector<qint64> m_codes;
    std::vector<StatusItem> m_items;
    QString m_statement;
};

// What the user reads of an engine error: the engine's refusals that users meet (a login refused, a missing
// right, a database exception's own message without the engine's frame, a role that cannot be given, a record
// in use or changed meanwhile, a lost connection) in Estonian; any other error's message as it is. The
// engine's own text stays in the error for the log.
QString userMessage(const Error& e);

// A text longer than its column holds: "Välja "<field>" väärtus on liiga pikk: lubatud on kuni <room> märki,
// antud <length>." (without a field name: "Väärtus on liiga pikk: ...").
QString tooLongMessage(const QString& field, int room, int length);

}  // namespace fb
