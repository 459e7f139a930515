/*
 * Hands out the Firebird client library's interfaces and turns its status vectors into exceptions.
 * The accessors fetch their pointer on first use and return the same one afterwards, the utility
 * and provider interfaces by way of master(). A Status is passed to an engine call; check() then
 * does nothing or goes on to raise(), which has errorFromStatus() build the Error that it throws.
 */
#include "opf/fb/FbApi.h"

#include <ibase.h>

namespace fb::detail {

Firebird::IMaster* master()
{
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider* provider()
{
    // Lives for the process: the dispatcher is released by the library at exit.
    static Firebird::IProvider* p = master()->getDispatcher();
    return p;
}

Status::Status()
    : m_status(master()->getStatus()), m_wrapper(m_status)
{
}

Status::~Status()
{
    m_status->dispose();
}

bool Status::failed() const
{
    return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::check()
{
    if (failed())
        raise();
}

void Status::raise()
{
    Error e = errorFromStatus(&m_wrapper);
    // The Error already holds its own copy of the text and codes, so the wrapper can be reset and
    // the same Status passed to a later call.
    m_wrapper.init();
    throw e;
}

Error errorFromStatus(Firebird::IStatus* status)
{
    char text[4096];
    util()->formatStatus(text, sizeof text, status);
    const intptr_t* vector = status->getErrors();
    std::vector<qint64> codes;
    std::vector<StatusItem> items;
    // Each code is followed by the arguments that fill in its message.
    const auto addArg = [&items](const QString& arg) {
        // An argument that comes before any code has no item to belong to and is dropped.
        if (!items.empty())
            items.back().args << arg;
    };
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        const intptr_t value = *p++;
        switch (kind) {
        case isc_arg_gds:
            codes.push_back(value);
            items.push_back({value, {}});
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
            addArg(QString::fromUtf8(reinterpret_cast<const char*>(value)));
            break;
        // This kind takes three slots instead of two; without the extra step the loop would read
        // the pointer as the next kind.
        case isc_arg_cstring:  // length, then pointer
            addArg(QString::fromUtf8(reinterpret_cast<const char*>(*p++), static_cast<qsizetype>(value)));
            break;
        case isc_arg_number:
            addArg(QString::number(value));
            break;
        default:
            break;
        }
    }
    // Read before codes is moved into the Error; 0 means that the vector held no isc_arg_gds
    // entry.
    const qint64 first = codes.empty() ? 0 : codes.front();
    const int sqlCode = static_cast<int>(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(vector)));
    Error e(QString::fromUtf8(text).trimmed(), first, sqlCode, std::move(codes));
    e.setItems(std::move(items));
    return e;
}

qint64 portableInt(const unsigned char* p, int length)
{
    return isc_portable_integer(p, static_cast<short>(length));
}

}  // namespace fb::detail
