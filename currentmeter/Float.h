// 32-bit arithmetic of the current-meter computations: values are floats,
// a step may be worked out in double and is then rounded to float.
#pragma once

#include <cmath>

constexpr double D(float v) { return static_cast<double>(v); }
inline float Term(double v) { return static_cast<float>(v); }
// A quotient that has no value (divisor 0) is defined as fallback.
inline float Quotient(float num, float den, float fallback) {
    if (den == 0.0f) return fallback;
    const float q = num / den;
    return std::isfinite(q) ? q : fallback;
}
