/*
 * Paints the plot in layers: frame, curves, cursor line, start and stop marks, redefined marks,
 * base line. Positions come from the display state through TimeX, BuildCurve and BaseLinePoints,
 * so the scales, the time window and the cursor must be up to date before the call. One point
 * buffer serves the channels in turn, each curve overwriting the one before.
 */
#include "salt/MeasurePaint.h"

#include "platform/Text.h"
#include "salt/MeasureView.h"
#include "salt/SaltMeas.h"
#include "shell/Fonts.h"
#include "stations/Settings.h"

#include <algorithm>

namespace {

constexpr COLORREF kLabelRed = RGB(255, 0, 0);
// Red on the plot's background is hard to read outdoors at the small
// font's 8 pixels: the marks' labels get a character height of 14.
constexpr int kMarkCharHeight = 14;

LogFont MarkFont() {
    LogFont f = g_LogFontSmall;
    f.height = -kMarkCharHeight;
    return f;
}

// The clamp keeps a wrong index inside the colour table: 9 would give the last colour if there are
// eight.
COLORREF SaltColor(int i) { return g_Settings.saltColors[std::clamp(i, 0, kColorCount - 1)]; }

// fmt takes the 1-based probe number. dx moves the label off the line: start marks pass -6 and
// stop marks 2.
void VerticalMark(DrawContext& dc, const PLOT_LAYOUT& lay, std::uint32_t t, COLORREF colour, FormatFor<int> fmt,
                  int probe, int dx) {
    int x = TimeX(t);
    dc.SetPen({PEN_SOLID, 1, colour});
    dc.MoveTo(x, lay.y0);
    dc.LineTo(x, lay.frameBottom);
    dc.TextOut(x + dx, lay.y0, Format(fmt, probe));
}

}  // namespace

void PaintMeasurePlot(DrawContext& dc, Point* poly, bool baseLine) {
    const PLOT_LAYOUT& lay = g_PlotLayout;
    dc.SetPen({});
    dc.SetBrush({});
    dc.Rectangle(lay.x0, lay.frameTop, lay.frameRight, lay.frameBottom);
    dc.SetBackColor(SaltColor(4));

    const int channels = static_cast<int>(std::min<std::uint32_t>(g_ChannelCount, kChannelSlots));
    // The shown probe is drawn even when its g_CurveShown entry is 0. The marks use the same test,
    // so a curve that is not drawn leaves no marks behind.
    auto drawn = [&](int c) { return c == g_ShownProbe || g_CurveShown[c] == 1; };
    for (int c = 0; c < channels; ++c) {
        if (!drawn(c)) continue;
        std::uint32_t n = BuildCurve(c, poly);
        if (n == 0) continue;
        dc.SetPen({PEN_SOLID, g_Settings.curveWidth, c < kProbeCount ? SaltColor(c) : RGB(0, 0, 0)});
        dc.Polyline(poly, static_cast<int>(n));
    }

    dc.SetPen({PEN_SOLID, 1, RGB(0, 0, 0)});
    dc.MoveTo(g_CursorX, lay.y0);
    dc.LineTo(g_CursorX, lay.frameBottom);

    dc.SetFont(MarkFont());
    dc.SetTextColor(kLabelRed);
    for (int c = 0; c < std::min(channels, kProbeCount); ++c) {
        if (!drawn(c)) continue;
        const PROBE& pr = g_SaltMeas.probes[c];
        // A time of 0 means the event has not happened: a probe with a start but no stop gets B1
        // and no E1.
        if (pr.startTime != 0) VerticalMark(dc, lay, pr.startTime, SaltColor(5), u"B%d", c + 1, -6);
        if (pr.stopTime != 0) VerticalMark(dc, lay, pr.stopTime, SaltColor(5), u"E%d", c + 1, 2);
    }
    const int cur = std::clamp(g_CurProbe, 0, kProbeCount - 1);
    const PROBE& sel = g_SaltMeas.probes[cur];
    if (g_RedefinedMarkers == 1) {
        VerticalMark(dc, lay, sel.startTime, SaltColor(6), u"NB%d", cur + 1, -6);
        VerticalMark(dc, lay, sel.stopTime, SaltColor(6), u"NE%d", cur + 1, 2);
    }
    dc.SetFont(g_LogFontSmall);
    PLOT_POINT left, right;
    if (baseLine && BaseLinePoints(cur, left, right)) {
        dc.SetPen({PEN_SOLID, 1, SaltColor(7)});
        dc.MoveTo(left.x, left.y);
        dc.LineTo(right.x, right.y);
        dc.TextOut(lay.x0 + 2, left.y - 4, Format(u"Basis %d:%0.1f", cur + 1, sel.startBase));
    }
}
