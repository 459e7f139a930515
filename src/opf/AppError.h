#pragma once
// The base of every error that carries a message for the user (object, persistence, database, conversion and
// filter errors), so that a window catches one type and shows message() as it is.

#include <QString>

#include <stdexcept>

class EAppError : public std::runtime_error {
public:
    explicit EAppError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }
    // What a window shows of it: the message, or for an engine error its Estonian form.
    virtual QString userText() const { return m_message; }

private:
    QString m_message;
};

// What a window shows of any failure: an application error's text for the user, else the exception's own text.
inline QString ErrorUserText(const std::exception& e)
{
    auto* app = dynamic_cast<const EAppError*>(&e);
    return app ? app->userText() : QString::fromUtf8(e.what());
}

// A text or number that does not convert to the value asked for (a date, a month, an amount); editors
// catch it and keep the editor open.
class EConvertError : public EAppError {
public:
    explicit EConvertError(const QString& message) : EAppError(message) {}
};

// "Väärtus <value> ei mahu lubatud vahemikku <lo> kuni <hi>!": a number the field or type cannot hold.
inline QString valueOutOfRangeMessage(const QString& value, const QString& lo, const QString& hi)
{
    return QStringLiteral("Väärtus %1 ei mahu lubatud vahemikku %2 kuni %3!").arg(value, lo, hi);
}

// A floating-point value that is no number (NaN) or infinite: nothing can store, compare or sum it.
inline QString notANumberMessage(const QString& what)
{
    return QStringLiteral("%1 peab olema arv (mitte NaN ega lõpmatus)!").arg(what);
}
