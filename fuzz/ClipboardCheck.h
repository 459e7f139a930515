#pragma once
// One input of the schedule clipboard's record reader, checked; shared by the libFuzzer target and the corpus
// replay test.

#include <cstddef>
#include <cstdint>

// Any bytes, read as an item and as a month, end in records or in EWEXcbError; records that were read write
// back to bytes that read back equal and write the same bytes again, in no more bytes than they were read
// from. A failed check traps.
void checkClipboardRecord(const std::uint8_t* data, std::size_t size);
