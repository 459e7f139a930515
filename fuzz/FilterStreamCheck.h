#pragma once
// One input of the filter-stream reader, checked; shared by the libFuzzer target and the corpus replay test.

#include <cstddef>
#include <cstdint>

// Any bytes end in a filter or in EFilterStreamError; a filter that was read writes back to a stream that
// reads back equal and writes the same bytes again. A failed check traps.
void checkFilterStream(const std::uint8_t* data, std::size_t size);
