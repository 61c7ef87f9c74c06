// Display state of the measuring dialog: y scales per channel, the shown time
// window, the cursor and the polylines of the curves. Computed from the
// sample store and g_SaltMeas; no UI kit (the printing and the tests use it).
#pragma once

#include "salt/Detect.h"
#include "salt/PlotGeometry.h"
#include "salt/Sample.h"

#include <cstdint>

extern int g_ShownProbe;  // probe whose curve, readout and status line are shown (0-based)

extern float g_ScaleMax[kChannelSlots];
extern float g_ScaleMin[kChannelSlots];
extern float g_ScaleRange[kChannelSlots];
extern float g_ScalePerPixel[kChannelSlots];
extern int g_ScaleManual[kChannelSlots];  // 1 = set in "Skalieren", left alone here
extern int g_HasData[kChannelSlots];
extern int g_CurveShown[kChannelSlots];   // "Graph": drawn although not the shown probe
extern int g_CursorX;
extern std::uint32_t g_CursorIndex;
extern std::uint32_t g_FirstShownX;  // tenths of a second
extern std::uint32_t g_LastShownX;
extern float g_TimePerPixel;
extern int g_ScaleCloudOnly;
extern int g_RedefinedMarkers;
extern int g_StatusMode;
extern PLOT_LAYOUT g_PlotLayout;

struct PLOT_POINT {
    int x;
    int y;
};

// Clears what the dialog resets when it opens.
void ResetDisplayState();

// Y scales of the channels not set by hand. wholeStore: every sample widens
// the range (after reading the file, and live while fewer than 10 samples are
// stored); otherwise only the newest sample does.
void UpdateScales(bool wholeStore);
// The widest range over the channels with data becomes every automatic scale.
void UnifyProbeScales();
// First and last shown time and the time per pixel; replay: last = first + 1.
void SetTimeWindow(bool replay);

// What the update after a change found; the dialog says it once.
struct DISPLAY_UPDATE {
    bool storeFull;      // MAX_SAMPLES reached
    bool shownHasNoData; // the shown probe carries no value
};
// Scales, time window and the cursor on sample 0.
DISPLAY_UPDATE RefreshDisplay(bool wholeStore, bool replay = false);

int TimeX(double t);
int ValueY(int channel, double value);
// Cursor to a sample; g_CursorX follows.
void SetCursor(std::uint32_t index);

// The samples that the curve of a channel takes: every one, or with "nur
// Wolke" those from the selected probe's start up to its stop (excluded;
// before the stop up to the newest).
void CurveRange(std::uint32_t& from, std::uint32_t& to);

// The polyline of channel c into out (room for kSampleSlots points, any
// point type with x and y): every sample of CurveRange that carries a value
// for c. Samples that fall on the same pixel column are drawn by the first,
// the lowest, the highest and the last of them, which covers the same pixels
// as all of them and keeps a full store fast to paint. Fewer than two points
// get the last one twice. Returns the count.
template <class P>
std::uint32_t BuildCurve(int channel, P* out) {
    if (!g_Samples || channel < 0 || channel >= kChannelSlots) return 0;
    std::uint32_t from, to;
    CurveRange(from, to);
    const double first = g_FirstShownX;
    const double tpp = g_TimePerPixel;
    const double smax = g_ScaleMax[channel];
    const double per = g_ScalePerPixel[channel];
    std::uint32_t n = 0;
    bool open = false;
    int colX = 0, y0 = 0, lo = 0, hi = 0, last = 0;
    auto put = [&](int y) {
        if (n > 0 && out[n - 1].x == colX && out[n - 1].y == y) return;
        out[n].x = colX;
        out[n].y = y;
        ++n;
    };
    auto flush = [&] {
        if (!open) return;
        put(y0);
        if (lo != y0 || hi != y0 || last != y0) {
            put(lo);
            put(hi);
            put(last);
        }
    };
    for (std::uint32_t i = from; i < to; ++i) {
        const SAMPLE& s = g_Samples[i];
        if (!s.valid[channel]) continue;
        int x = TimeToX(g_PlotLayout, s.time, first, tpp);
        int y = ValueToY(g_PlotLayout, s.value[channel], smax, per);
        if (open && x == colX) {
            lo = y < lo ? y : lo;
            hi = y > hi ? y : hi;
            last = y;
            continue;
        }
        flush();
        open = true;
        colX = x;
        y0 = lo = hi = last = y;
    }
    flush();
    if (n == 1) {
        out[1] = out[0];
        n = 2;
    }
    return n;
}

// The straight base line of probe p over the shown window, as two points;
// false when the probe has no stop yet.
bool BaseLinePoints(int probe, PLOT_POINT& left, PLOT_POINT& right);
