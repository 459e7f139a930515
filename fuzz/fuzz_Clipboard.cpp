// libFuzzer entry of the schedule clipboard's record reader.

#include "ClipboardCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkClipboardRecord(data, size);
    return 0;
}
