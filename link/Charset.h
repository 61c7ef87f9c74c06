// The instrument's own 8-bit character set for the codes 0x80 to 0xFF and the
// host's codes, both held as UTF-16 code units of the same value.
#pragma once

#include <cstddef>
#include <cstdint>

// In place, up to the terminating zero; return the number of code units.
std::size_t DeviceToHostChars(char16_t* text);
std::size_t HostToDeviceChars(char16_t* text);

// Single code lookups behind the two conversions.
char16_t DeviceToHostChar(char16_t c);
char16_t HostToDeviceChar(char16_t c);
