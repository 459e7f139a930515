#pragma once
// One input of the importers' text rules, checked; shared by the libFuzzer target and the corpus replay test.

#include <cstddef>
#include <cstdint>

// Any bytes, read as UTF-8, end as a boolean, a date, a moment, a folded key and a shift length (or, for a clock
// text with more than two colons, the one error an importer lets out, naming its row), and the results keep
// the properties the importers rely on. A failed check traps.
void checkImportTexts(const std::uint8_t* data, std::size_t size);
