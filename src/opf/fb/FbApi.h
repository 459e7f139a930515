#pragma once
// Internal to the database layer: the client library's entry points and status checking.

#include "opf/fb/FbError.h"

#include <firebird/Interface.h>

namespace fb::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// A status vector for one call sequence; check() turns a failure into fb::Error.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }
    bool failed() const;
    void check();
    [[noreturn]] void raise();
    void clear() { m_wrapper.init(); }

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

Error errorFromStatus(Firebird::IStatus* status);

// Little-endian integer of an information or service buffer.
qint64 portableInt(const unsigned char* p, int length);

}  // namespace fb::detail
