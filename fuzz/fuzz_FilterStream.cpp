// libFuzzer entry of the filter-stream reader.

#include "FilterStreamCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkFilterStream(data, size);
    return 0;
}
