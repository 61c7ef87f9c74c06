// Float conversions of the salt core: truncation toward zero, and a value
// that is not finite never becomes a time or a reading.
#pragma once

#include <cmath>
#include <cstdint>

// Truncates toward zero into 0..2^32-1; NaN gives 0.
inline std::uint32_t TruncToU32(double v) {
    if (!(v > 0.0)) return 0;  // also NaN
    if (v >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(v);
}

// A reading that does not fit a float (or is not finite) is no number.
inline float NarrowReading(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 3.4028234663852886e38) return 0.0f;
    return static_cast<float>(v);
}
