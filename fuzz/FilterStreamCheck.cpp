#include "FilterStreamCheck.h"

#include "schedule/uFilterTyps.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

}  // namespace

void checkFilterStream(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Objects stay nil: the reader's own work is under test, not the data manager's.
    const TFilterBOResolver noObjects = [](TQFIProperty, TBOID) { return Ref<IBOBase>(); };
    TFilterTree tree;
    try {
        tree = ReadFilterTree(bytes, noObjects);
    } catch (const EFilterStreamError&) {
        return;
    }
    QByteArray written;
    try {
        written = WriteFilterTree(tree);
    } catch (const EFilterStreamError&) {
        // Only text that WIN1252 leaves undefined may be refused on the way back.
        return;
    }
    const TFilterTree again = ReadFilterTree(written, noObjects);
    check(sameFilterTree(tree, again));
    check(WriteFilterTree(again) == written);
    // Every value writes back in no more bytes than it was read from.
    check(written.size() <= bytes.size());
}
