/*
 * Estimates the velocity at the bed from the last two points of a vertical, either along a
 * straight line or through a table of factors. Neither way changes the vertical; the overloads
 * without a parameter pass g_Vertical.
 */
#include "currentmeter/BedVelocity.h"

#include "currentmeter/Float.h"

// Both need two points; with fewer the vertical keeps its bed velocity.

float ExtrapolateBedVelocity(const VERTICAL& vert) {
    const std::uint32_t n = PointsOf(vert);
    if (n < 2) return vert.vBed;
    const float v0 = vert.v[n - 2], v1 = vert.v[n - 1];
    const float d0 = vert.depth[n - 2], d1 = vert.depth[n - 1];
    // two points at one depth give no line: the lowest velocity holds
    if (d1 - d0 == 0.0f) return v1;
    // Velocities 0.8 and 0.6 at depths 1.0 and 1.5 give a = -0.4 and b = 1.2, so a water depth of
    // 2.0 yields 0.4. The result is not limited and can turn negative.
    const float a = Quotient(v1 - v0, d1 - d0, 0.0f);
    const float b = v1 - a * d1;
    return a * vert.waterDepth + b;
}

float CalcBedVelocity(const VERTICAL& vert) {
    static constexpr double kDepthBounds[5] = {0.3, 0.4, 0.5, 0.6, 0.7};
    static constexpr double kRatioBounds[8] = {0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3};
    static constexpr float kFactors[6][9] = {
        {0.6f, 0.7f, 0.75f, 0.8f, 0.9f, 0.95f, 0.9f, 0.9f, 0.9f},
        {0.4f, 0.55f, 0.65f, 0.7f, 0.85f, 0.9f, 0.85f, 0.85f, 0.9f},
        {0.2f, 0.3f, 0.55f, 0.7f, 0.85f, 0.9f, 0.85f, 0.9f, 0.9f},
        {0.0f, 0.15f, 0.4f, 0.5f, 0.75f, 0.9f, 0.9f, 0.85f, 0.9f},
        {0.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.9f, 0.9f, 0.9f},
        {0.0f, 0.0f, 0.0f, 0.2f, 0.4f, 0.75f, 0.9f, 1.0f, 1.0f},
    };
    const std::uint32_t n = PointsOf(vert);
    if (n < 2) return vert.vBed;
    const float v0 = vert.v[n - 2], v1 = vert.v[n - 1];
    if (v0 <= 0 || v1 <= 0) return 0;
    const float e = v1 / v0;
    const float r = vert.depth[n - 1] / vert.depth[n - 2];  // inf or NaN falls into the last row
    // The bounds are exclusive upper limits, so a ratio equal to one moves on to the next row or
    // column. With r = 0.5 and e = 0.85, row 3 and column 3 give the factor 0.5.
    int row = 0, col = 0;
    while (row < 5 && !(D(r) < kDepthBounds[row])) ++row;
    while (col < 8 && !(D(e) < kRatioBounds[col])) ++col;
    return kFactors[row][col] * v1;
}

float ExtrapolateBedVelocity() { return ExtrapolateBedVelocity(g_Vertical); }
float CalcBedVelocity() { return CalcBedVelocity(g_Vertical); }
