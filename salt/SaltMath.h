// Float-to-integer conversions of the salt measurement: truncation toward
// zero, and a value that is not finite never becomes an index or a pixel.
#pragma once

#include <cmath>
#include <cstdint>

// Truncates toward zero and clamps to lo..hi; NaN gives lo when lo > 0 or
// hi < 0, else 0.
inline long TruncClamp(double v, long lo, long hi) {
    if (std::isnan(v)) return lo > 0 ? lo : (hi < 0 ? hi : 0);
    if (v <= static_cast<double>(lo)) return lo;
    if (v >= static_cast<double>(hi)) return hi;
    return static_cast<long>(v);
}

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
