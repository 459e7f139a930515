#pragma once
// The base of every error that carries a message for the user (object, persistence, database, conversion and
// filter errors), so that a window catches one type and shows message() as it is.

#include <QString>

#include <stdexcept>

class EAppError : public std::runtime_error {
public:
    explicit EAppError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }

private:
    QString m_message;
};
