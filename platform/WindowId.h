// The id of a window as the UI kit hands it out. Kept apart from the kit so
// that platform-free code can pass an owner on without including it.
#pragma once

#include <cstdint>

using Window = std::uint32_t;
constexpr Window kNoWindow = 0;
