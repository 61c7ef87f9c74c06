// The password slot of a settings image from anywhere: its mark must be read
// as the digest form with a cost of 1 to 1024 thousand iterations, or as no
// digest at all, and never both. No key is derived here.
#include "stations/Password.h"
#include "stations/Settings.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::memset(g_Settings.password, 0, sizeof g_Settings.password);
    std::memcpy(g_Settings.password, data, size < sizeof g_Settings.password ? size : sizeof g_Settings.password);
    const bool set = PasswordIsSet(), plain = PasswordSlotIsPlainText();
    const unsigned cost = PasswordSlotCost();
    if (plain && !set) __builtin_trap();
    if (cost > 1024) __builtin_trap();
    if (set != (plain || cost > 0)) __builtin_trap();  // a set slot is text or a digest
    if (plain && cost != 0) __builtin_trap();
    return 0;
}
