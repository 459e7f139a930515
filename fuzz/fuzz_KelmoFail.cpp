// libFuzzer entry of the personnel file's check with its zip archive.

#include "KelmoFailCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkKelmoFail(data, size);
    return 0;
}
