#include "ClipboardCheck.h"

#include "views/WEXcbRecords.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The record read from the bytes writes back stable: once written, it reads and writes the same. Texts of
// the five bytes WIN1252 leaves undefined come back as "?", so the first reading may differ from the second.
template <class Read, class Write>
void roundTrip(const QByteArray& bytes, Read&& read, Write&& write)
{
    decltype(read(bytes)) records;
    try {
        records = read(bytes);
    } catch (const EWEXcbError&) {
        return;
    }
    const QByteArray written = write(records);
    check(written.size() <= bytes.size());
    const auto again = read(written);
    const QByteArray rewritten = write(again);
    check(rewritten == written);
    check(read(rewritten) == again);
}

}  // namespace

void checkClipboardRecord(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    roundTrip(bytes, ReadGrItemData, GrItemData);
    roundTrip(bytes, ReadGraafikData, GraafikData);
}
