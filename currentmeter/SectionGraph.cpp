/*
 * Maps the section and single velocity profiles to pixel coordinates. GraphEntryOf packs a
 * vertical into a SAMPLE whose time is the position in millimetres, and ComputeGraphScales derives
 * the scales from a list of these. GraphRow and GraphColumn depend on those scales, so the graph's
 * edges must be set first and the scales computed next. PlotProfile needs none of this state and
 * returns its own points and labels.
 */
#include "currentmeter/SectionGraph.h"

#include "currentmeter/Float.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

SectionGraph g_SectionGraph;

namespace {
constexpr double kPixelLimit = 30000;  // far outside any window, still a 16-bit coordinate
}

SAMPLE GraphEntryOf(const VERTICAL& v) {
    SAMPLE s{};
    s.value[0] = v.bedLevel;
    s.value[1] = v.fValue;
    s.value[2] = v.bedLevel + v.waterDepth;
    // to the nearest millimetre: 2.3 m in float is 2299.99... mm
    const double mm = std::floor(D(v.x) * 1000.0 + 0.5);
    // Negative and non-finite positions become 0, and the cap keeps the cast within 32 bits.
    s.time = std::isfinite(mm) && mm > 0 ? static_cast<std::uint32_t>(std::min(mm, 4.0e9)) : 0;
    s.valid[0] = s.valid[1] = s.valid[2] = 1;
    return s;
}

// Entries must be in order of position, because the first and last one give the horizontal extent.
void ComputeGraphScales(SectionGraph& g, const SAMPLE* e, std::uint32_t count) {
    for (int c = 0; c < 2; ++c) {
        bool any = false;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!e[i].valid[c]) continue;
            const float y = e[i].value[c];
            if (!any) {
                g.scaleMin[c] = g.scaleMax[c] = y;
                any = true;
            } else if (y < g.scaleMin[c]) {
                g.scaleMin[c] = y;
            } else if (y > g.scaleMax[c]) {
                g.scaleMax[c] = y;
            }
        }
        if (!any) g.scaleMin[c] = g.scaleMax[c] = 0;
    }
    g.scaleMin[1] = 0;
    // The top of the bed scale is the first entry's water level, not the highest bed level.
    g.scaleMax[0] = count ? e[0].value[2] : 0;
    const float r0 = g.scaleMax[0] - g.scaleMin[0];
    // Puts the bed and water curves in the lowest quarter: bed 1.0 and water 3.0 give r0 = 2, a
    // maximum of 9 and a range of 8.
    g.scaleMax[0] += 3 * r0;
    const float r1 = g.scaleMax[1] - 0;
    // Leaves the f-value curve the upper three quarters: a maximum of 1.5 gives a minimum of -0.5,
    // so zero falls on the row of the first water level.
    g.scaleMin[1] = -r1 / 3;
    // Negative when rows count downwards, which makes the scales per pixel negative too; GraphRow
    // relies on that sign.
    const float height = static_cast<float>(g.top - g.bottom);
    for (int c = 0; c < 2; ++c) {
        g.scaleRange[c] = g.scaleMax[c] - g.scaleMin[c];
        g.scalePerPixel[c] = Quotient(g.scaleRange[c], height, 0.0f);
    }
    // The water level shares the bed's scale, so the distance between the two curves is the water
    // depth.
    g.scaleMax[2] = g.scaleMax[0];
    g.scaleMin[2] = g.scaleMin[0];
    g.scaleRange[2] = g.scaleRange[0];
    g.scalePerPixel[2] = g.scalePerPixel[0];
    // with no entries the (cleared) entry 0 stands for the scale
    g.firstShownX = count ? static_cast<std::int32_t>(std::min<std::uint32_t>(e[0].time, INT32_MAX)) : 0;
    g.lastShownX = count ? static_cast<std::int32_t>(std::min<std::uint32_t>(e[count - 1].time, INT32_MAX)) : 0;
    g.timePerPixel = Quotient(static_cast<float>(g.lastShownX - g.firstShownX), static_cast<float>(g.right - g.left),
                              0.0f);
}

int PixelOffset(double value, double perPixel) {
    if (perPixel == 0 || !std::isfinite(perPixel) || !std::isfinite(value)) return 0;
    const double q = value / perPixel;
    if (!std::isfinite(q)) return 0;
    // Limited before the cast, since an out-of-range double to int is undefined.
    return static_cast<int>(std::clamp(q, -kPixelLimit, kPixelLimit));
}

int GraphRow(const SectionGraph& g, int curve, float y) {
    const int c = curve == 2 ? 0 : std::clamp(curve, 0, 1);
    // A flat scale falls back to the quarter line. With top 0, bottom 400 and the range of 8
    // above, a level of 3.0 also lands there: (3 - 9) / -0.02 = 300.
    if (g.scalePerPixel[c] == 0) return g.bottom - (g.bottom - g.top) / 4;
    return g.top + PixelOffset(D(y) - D(g.scaleMax[c]), D(g.scalePerPixel[c]));
}

int GraphColumn(const SectionGraph& g, double positionMm) {
    return g.left + g.mx / 2 + PixelOffset(positionMm - g.firstShownX, D(g.timePerPixel));
}

// Returns the vertical whose zone holds x, or count when x lies beyond the last one. Needs
// verticalPixelX filled in ascending order. With columns 100, 140 and 200, x = 120 picks 0, 121
// picks 1 and 211 gives 3.
std::uint32_t PickVertical(const SectionGraph& g, int x, std::uint32_t count) {
    count = std::min<std::uint32_t>(count, kProfilePoints);
    if (count == 0) return 0;
    const std::int32_t* px = g.verticalPixelX;
    // A zone ends halfway to the next column; the last one reaches 10 pixels further.
    auto half = [&](std::uint32_t i) { return i + 1 < count ? (px[i + 1] - px[i]) / 2 : 10; };
    std::uint32_t i = 0;
    int h = half(0);
    while (i < count && px[i] + h < x) {
        ++i;
        if (i < count) h = half(i);
    }
    return i;
}

ProfilePlot PlotProfile(const VERTICAL& v, int left, int top, int right, int bottom, int ml, int mt) {
    ProfilePlot p;
    p.frameLeft = left;
    p.frameTop = top - mt;
    p.frameRight = right + 3 * ml;
    p.frameBottom = bottom + mt;
    const std::uint32_t n = PointsOf(v);
    float vmax = 0;
    for (std::uint32_t i = 0; i < n; ++i) vmax = std::max(vmax, v.v[i]);
    // With no positive velocity this is 0, and PixelOffset then puts the points on the axis.
    const double perVelocity = right != left ? D(vmax) / (right - left) : 0.0;
    const double surface = D(v.bedLevel) + D(v.waterDepth);
    const double perLevel = top != bottom ? D(v.waterDepth) / (top - bottom) : 0.0;
    auto at = [&](double level, float u) {
        // Level and scale are both negative below the surface when top is less than bottom: 0.5 m
        // down in 2 m of water over 200 rows is -0.5 / -0.01 = 50 rows.
        return PlotPoint{left + ml / 2 + PixelOffset(D(u), perVelocity), top + PixelOffset(level - surface, perLevel)};
    };
    const PlotPoint surfacePt = at(surface, v.vSurface);
    const PlotPoint bedPt = at(D(v.bedLevel), v.vBed);
    // With fewer than two points there is no line and no label, but the axes are still set.
    if (n > 1) {
        auto speed = [&](PlotPoint q, float u) {
            p.labels.push_back({q.x + ml / 2, q.y, Format(u"%0.3f[m/s]", u)});
        };
        p.line.push_back(surfacePt);
        speed(surfacePt, v.vSurface);
        for (std::uint32_t k = 0; k < n; ++k) {
            const PlotPoint q = at(surface - D(v.depth[k]), v.v[k]);
            p.line.push_back(q);
            if (v.v[k] > 0) speed(q, v.v[k]);
            p.labels.push_back({left + ml, q.y, Format(u"%0.3f[m]", v.depth[k])});
        }
        p.line.push_back(bedPt);
        speed(bedPt, v.vBed);
    }
    p.axisTop = {left + ml / 2, surfacePt.y};
    p.axisCorner = {left + ml / 2, bedPt.y};
    p.axisEnd = {right + ml, bedPt.y};
    return p;
}
