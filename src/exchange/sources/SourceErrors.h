#pragma once
// The messages of the import sources: every one names the file (or data source) it could not read.

#include "opf/AppError.h"

#include <QString>

#include <functional>

namespace sources {

// "Andmete lugemine katkestati."
QString importCancelledMessage();
// "Faili \"{file}\" ei saa lugeda: fail on vigane või loetamatu."
QString brokenFileMessage(const QString& file);
// EAppError "Faili \"{file}\" ei saa lugeda: {reason}".
[[noreturn]] void throwCannotRead(const QString& file, const QString& reason);

// A read ended by a limit of its own or a cancel, not by a fault of the file's form: a reader passes it on as
// it is, never reading the file again another way.
class EReadStopped : public EAppError {
public:
    using EAppError::EAppError;
};

// A reader's ask of the cancel request while it works through a file, every so many records, so that a
// "Katkesta" or a stop signal ends even the read of a large file at once (EReadStopped importCancelledMessage()).
class CancelCheck {
public:
    explicit CancelCheck(std::function<bool()> cancelled = {}) : m_cancelled(std::move(cancelled)) {}
    // One record more; every 256th asks.
    void operator()()
    {
        if (m_cancelled && (++m_count & 0xFF) == 0)
            now();
    }
    // Asks at once.
    void now() const;

private:
    std::function<bool()> m_cancelled;
    unsigned m_count = 0;
};

}  // namespace sources
