// Geometry of the section graph of the results dialog and of the velocity
// profile of one vertical: scales, pixels and the click test. Drawing is the
// dialogs' part; everything here runs without a window system.
#pragma once

#include "currentmeter/FluegelMeas.h"
#include "salt/Sample.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int kGraphCurves = 3;  // bed, f-values, water surface (on the bed's scale)

struct SectionGraph {
    // Pixels: the graph rectangle and the margins (mx, my, cross half-width, half-height).
    int left = 0, top = 0, right = 0, bottom = 0;
    int mx = 0, my = 0, crossW = 0, crossH = 0;
    float scaleMax[kGraphCurves] = {};
    float scaleMin[kGraphCurves] = {};
    float scaleRange[kGraphCurves] = {};
    float scalePerPixel[kGraphCurves] = {};
    std::int32_t firstShownX = 0;  // millimetres
    std::int32_t lastShownX = 0;
    float timePerPixel = 0;        // millimetres per pixel
    std::int32_t verticalPixelX[kProfilePoints] = {};
};
extern SectionGraph g_SectionGraph;

// The graph entry of a vertical: bed, f-value, water level, x in millimetres.
SAMPLE GraphEntryOf(const VERTICAL& v);
// Scales of curves 0 and 1 and the horizontal scale over count entries.
void ComputeGraphScales(SectionGraph& g, const SAMPLE* entries, std::uint32_t count);

// Whole pixels of an offset value / perPixel, cut toward zero; a scale
// without range gives 0, and results are kept within the drawing's range.
int PixelOffset(double value, double perPixel);
// Row of value y on curve c (curve 2 uses curve 0's scale). A curve without
// range lies at a quarter of the height, level with the water surface.
int GraphRow(const SectionGraph& g, int curve, float y);
// Column of a position in millimetres.
int GraphColumn(const SectionGraph& g, double positionMm);
// The vertical a click at column x belongs to; count when it is none.
std::uint32_t PickVertical(const SectionGraph& g, int x, std::uint32_t count);

// The velocity profile of one vertical (point dialog and profile dialog)
// in the rectangle left, top, right, bottom with the margins ml, mt.
struct PlotPoint {
    int x = 0, y = 0;
};
struct ProfileLabel {
    int x = 0, y = 0;
    std::u16string text;
};
struct ProfilePlot {
    int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    std::vector<PlotPoint> line;  // surface, the points, bed; empty below 2 points
    std::vector<ProfileLabel> labels;
    PlotPoint axisTop, axisCorner, axisEnd;  // zero-velocity axis down to the bed, then the bed
};
ProfilePlot PlotProfile(const VERTICAL& v, int left, int top, int right, int bottom, int ml, int mt);
