#pragma once
// Inputs of the import sources' own readers, checked; shared by the libFuzzer targets and the corpus replay
// tests. Any bytes end in a table whose rows are as wide as its columns and whose values have their column's
// kind, or in an error that names the file. A failed check traps.

#include <cstddef>
#include <cstdint>

// The file's schema.ini section (key=value lines), a line "---", then the file's bytes.
void checkTextSource(const std::uint8_t* data, std::size_t size);
// A .dbf file's bytes (the same bytes also serve as its memo file).
void checkDbfSource(const std::uint8_t* data, std::size_t size);
// An .xlsx file's bytes, opened from memory.
void checkXlsxSource(const std::uint8_t* data, std::size_t size);
