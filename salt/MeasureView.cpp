/*
 * Turns the sample store into what the plot needs: value limits per channel, a time window, a
 * cursor and base-line points. RefreshDisplay runs the steps in their required order, scales
 * first, then the window, then the cursor. TimeX and ValueY convert with the globals left by those
 * steps, so their results hold only until the next change of window or scale.
 */
#include "salt/MeasureView.h"

#include "salt/SaltMeas.h"

#include <algorithm>
#include <cstring>

int g_ShownProbe = 0;
float g_ScaleMax[kChannelSlots];
float g_ScaleMin[kChannelSlots];
float g_ScaleRange[kChannelSlots];
float g_ScalePerPixel[kChannelSlots];
int g_ScaleManual[kChannelSlots];
int g_HasData[kChannelSlots];
int g_CurveShown[kChannelSlots];
int g_CursorX = 0;
std::uint32_t g_CursorIndex = 0;
std::uint32_t g_FirstShownX = 0;
std::uint32_t g_LastShownX = 0;
float g_TimePerPixel = 0.0f;
int g_ScaleCloudOnly = 0;
int g_RedefinedMarkers = 0;
int g_StatusMode = 0;
PLOT_LAYOUT g_PlotLayout = DefaultPlotLayout(12, 8, 600, 363);

namespace {

int Channels() { return static_cast<int>(std::min<std::uint32_t>(g_ChannelCount, kChannelSlots)); }

// g_CurProbe is clamped so that it can index the probe arrays directly.
int Selected() { return std::clamp(g_CurProbe, 0, kProbeCount - 1); }

std::uint32_t SampleTime(std::uint32_t i) {
    if (!g_Samples) return 0;
    return g_Samples[std::min(i, MAX_SAMPLES)].time;
}

// The first value sets both limits, so a range never includes a 0 that was not measured. After
// that one value can move only one limit, which is why else-if is enough.
void Widen(int c, float v) {
    if (!g_HasData[c]) {
        g_ScaleMin[c] = g_ScaleMax[c] = v;
        g_HasData[c] = 1;
    } else if (v < g_ScaleMin[c]) {
        g_ScaleMin[c] = v;
    } else if (v > g_ScaleMax[c]) {
        g_ScaleMax[c] = v;
    }
}

}  // namespace

// Clears flags and cursor but leaves the scale numbers; with g_HasData at 0, the next value of a
// channel replaces its old limits.
void ResetDisplayState() {
    std::memset(g_ScaleManual, 0, sizeof g_ScaleManual);
    std::memset(g_HasData, 0, sizeof g_HasData);
    std::memset(g_CurveShown, 0, sizeof g_CurveShown);
    g_ScaleCloudOnly = 0;
    g_RedefinedMarkers = 0;
    g_StatusMode = 0;
    g_CursorIndex = 0;
    g_CursorX = g_PlotLayout.x0;
}

void UpdateScales(bool wholeStore) {
    int channels = Channels();
    if (!g_Samples) return;
    for (int c = 0; c < channels; ++c) {
        if (g_ScaleManual[c]) continue;
        if (wholeStore) {
            // Forgetting the old range first lets it shrink, for example after an extreme value
            // was edited away. The branch for the newest sample can only widen it.
            g_HasData[c] = 0;
            for (std::uint32_t i = 0; i < g_SampleCount; ++i)
                if (g_Samples[i].valid[c]) Widen(c, g_Samples[i].value[c]);
        } else if (g_SampleCount > 0) {
            const SAMPLE& s = g_Samples[g_SampleCount - 1];
            if (s.valid[c]) Widen(c, s.value[c]);
        }
    }
    // Has to run before the loop below, which derives range and scale per pixel from the common
    // limits.
    UnifyProbeScales();
    for (int c = 0; c < channels; ++c) {
        if (g_ScaleManual[c]) continue;
        // Keeps a nearly flat positive curve from filling the whole height: limits 100 and 104
        // become 100 and 110, a range of 10.
        float lift = g_ScaleMin[c] + g_ScaleMin[c] / 10.0f;
        if (g_ScaleMax[c] < lift) g_ScaleMax[c] = lift;
        g_ScaleRange[c] = g_ScaleMax[c] - g_ScaleMin[c];
        g_ScalePerPixel[c] = ScalePerPixel(g_PlotLayout, g_ScaleRange[c]);
    }
}

// Ranges of 100 to 300 and 80 to 250 both become 80 to 300. A manual channel with data still
// contributes its limits but keeps its own, and an automatic channel without data receives the
// common ones.
void UnifyProbeScales() {
    int channels = Channels();
    bool any = false;
    float hi = 0.0f, lo = 0.0f;
    for (int c = 0; c < channels; ++c) {
        if (!g_HasData[c]) continue;  // a channel without values has no range to offer
        if (!any || g_ScaleMax[c] > hi) hi = g_ScaleMax[c];
        if (!any || g_ScaleMin[c] < lo) lo = g_ScaleMin[c];
        any = true;
    }
    if (!any) return;
    for (int c = 0; c < channels; ++c) {
        if (g_ScaleManual[c]) continue;
        g_ScaleMax[c] = hi;
        g_ScaleMin[c] = lo;
    }
}

void SetTimeWindow(bool replay) {
    g_FirstShownX = SampleTime(0);
    if (g_SampleCount > 0)
        g_LastShownX = SampleTime(g_SampleCount - 1);
    else  // no sample yet; the replay keeps the window one tenth wide
        g_LastShownX = replay ? g_FirstShownX + 1 : g_FirstShownX;
    const PROBE& pr = g_SaltMeas.probes[Selected()];
    // With the cloud-only switch the window begins at the selected probe's start. If no later stop
    // index exists, the end stays at the newest sample.
    if (g_ScaleCloudOnly == 1 && pr.startTime != 0) {
        g_FirstShownX = SampleTime(pr.startIndex);
        if (pr.startIndex < pr.stopIndex) g_LastShownX = SampleTime(pr.stopIndex);
    }
    g_TimePerPixel = TimePerPixel(g_PlotLayout, g_FirstShownX, g_LastShownX);
}

DISPLAY_UPDATE RefreshDisplay(bool wholeStore, bool replay) {
    UpdateScales(wholeStore);
    SetTimeWindow(replay);
    // Comes after SetTimeWindow because the cursor's x is computed from the window.
    SetCursor(0);
    DISPLAY_UPDATE u{};
    u.storeFull = g_SampleCount >= MAX_SAMPLES;
    int shown = std::clamp(g_ShownProbe, 0, kChannelSlots - 1);
    u.shownHasNoData = !g_HasData[shown];
    return u;
}

int TimeX(double t) { return TimeToX(g_PlotLayout, t, g_FirstShownX, g_TimePerPixel); }

int ValueY(int channel, double value) {
    int c = std::clamp(channel, 0, kChannelSlots - 1);
    return ValueToY(g_PlotLayout, value, g_ScaleMax[c], g_ScalePerPixel[c]);
}

// An index past the end lands on the newest sample. g_CursorX is not recomputed when the window
// changes later; call this again then.
void SetCursor(std::uint32_t index) {
    g_CursorIndex = g_SampleCount == 0 ? 0 : std::min(index, g_SampleCount - 1);
    g_CursorX = TimeX(SampleTime(g_CursorIndex));
}

void CurveRange(std::uint32_t& from, std::uint32_t& to) {
    from = 0;
    to = g_SampleCount;
    if (!g_ScaleCloudOnly) return;
    const PROBE& pr = g_SaltMeas.probes[Selected()];
    // Both limits are capped at the sample count, so the curve loop stays within the stored
    // samples.
    from = std::min(pr.startIndex, g_SampleCount);
    // in the cloud the stop index holds the end counter
    if (g_SaltMeas.inCloud[Selected()] == 0 && pr.stopIndex > pr.startIndex) to = std::min(pr.stopIndex, g_SampleCount);
}

// Extends the line through the start and stop bases to both window edges. With base 200 at time
// 100 and 210 at time 200 the slope is 0.1, so a window from 50 to 300 runs from 195 to 220. Times
// are subtracted as doubles because the left edge may lie before the start, where an unsigned
// difference would wrap.
bool BaseLinePoints(int probe, PLOT_POINT& left, PLOT_POINT& right) {
    const PROBE& pr = g_SaltMeas.probes[std::clamp(probe, 0, kProbeCount - 1)];
    if (pr.stopTime == 0) return false;
    const double b0 = pr.startBase;
    double slope = SafeDiv(static_cast<double>(pr.endBase) - b0,
                           static_cast<double>(pr.stopTime) - static_cast<double>(pr.startTime));
    auto base = [&](double t) { return b0 + (t - pr.startTime) * slope; };
    left = {TimeX(g_FirstShownX), ValueY(probe, base(g_FirstShownX))};
    right = {TimeX(g_LastShownX), ValueY(probe, base(g_LastShownX))};
    return true;
}
