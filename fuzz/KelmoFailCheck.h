#pragma once
// One input of the personnel file's check, checked; shared by the libFuzzer target and the corpus replay test.

#include <cstddef>
#include <cstdint>

// Any bytes, read as a zip archive (a password given when asked) and as the plain file's text, end in checked
// lines or an Estonian refusal; the lines found always pass the header check, and the column places point
// into the header. A failed check traps.
void checkKelmoFail(const std::uint8_t* data, std::size_t size);
