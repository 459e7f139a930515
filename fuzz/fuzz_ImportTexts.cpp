// libFuzzer entry of the importers' text rules.

#include "ImportTextsCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkImportTexts(data, size);
    return 0;
}
