// libFuzzer entry of the import sources' reader: see SourceReadersCheck.h.

#include "SourceReadersCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkXlsxSource(data, size);
    return 0;
}
