/*
 * Freezes the state of the salt measuring view in a SALT_PRINT_DATA and draws it as one page:
 * graph, date strip, an optional details block and title. TakeSaltPrintData copies the samples,
 * view settings and station texts out of the globals, so the later steps read them from the copy.
 * PrepareSaltPrintScales must run next, with the same data and page rectangle, because it sets
 * g_PrintScaleX and g_PrintScaleY, the shared state through which Mapper turns times and values
 * into page positions. DrawSaltPage then draws, getting each curve from SaltCurvePolylines.
 * Vertical positions are distances that grow downward from the page's top edge; the curve points
 * are converted to a y axis that grows upward.
 */
#include "salt/SaltPage.h"

#if !RIV_HANDHELD

#include "platform/Text.h"
#include "salt/Detect.h"
#include "salt/MeasureView.h"
#include "stations/Station.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
// Point limit of one polyline. Longer curves are split, and each following piece repeats the last
// point of the piece before it, so no gap shows.
constexpr int kMaxPolyline = 1001;

// Widens before arithmetic, so that differences and quotients of float fields are taken in double.
double D(float v) { return static_cast<double>(v); }
unsigned U(unsigned v) { return v; }

// The page's quantities and a quarter of the graph height.
struct Geometry : PageQuantities {
    // Distance between the horizontal grid lines. The graph runs from u to H - u, so its height is
    // H - 2 * u.
    int q;
    explicit Geometry(const PAGE_RECT& r) : PageQuantities(r), q((H - 2 * u) / 4) {}
};

// Which of the three discharge texts the reports take for a mean.
int UnitOf(float mean) { return mean < 1000.0f ? 0 : (mean < 10000.0f ? 1 : 2); }
// Goes with UnitOf: units 0 and 1 stay in l/s with one and no decimals, unit 2 is m3/s. A mean of
// 12500 gives unit 2 and prints as 12.50; a mean of 1200 gives unit 1 and prints as 1200.
double InUnit(float v, int unit) { return unit == 2 ? D(v) / 1000.0 : D(v); }
// Percent deviation of v from ref; 0 without a reference.
double Deviation(float v, float ref) { return ref != 0.0f ? D(v) / D(ref) * 100.0 - 100.0 : 0.0; }

// The selected probe counts as shown even if its curve flag is off. The range test has to come
// before the flag is read, as callers may pass a probe index.
bool Shown(const SALT_PRINT_DATA& p, int i) { return i == p.shownProbe || (i < kChannelSlots && p.curveShown[i] == 1); }

// Turns times and values into page positions with the global print scales. It holds references
// only, so the data and the geometry must outlive it.
struct Mapper {
    const SALT_PRINT_DATA& p;
    const Geometry& g;
    // Time in tenths of a second; before the first shown time lies left of L.
    int X(double t) const { return g.L + PrintQuot(t - static_cast<double>(p.firstShownX), D(g_PrintScaleX)); }
    // scaleMax lies at distance u and smaller values lie further down. With a maximum of 500 and
    // 0.05 uS/cm per page unit, the value 400 comes 2000 units below u.
    int Dv(int c, double v) const { return g.u + PrintQuot(D(p.scaleMax[c]) - v, D(g_PrintScaleY[c])); }
};

// One text of the details block, at its distance below the page's top edge.
struct DetailText {
    // Negative values lie above the top edge of the page rectangle.
    int d;
    bool bold;
    std::u16string text;
};
// Lines are collected first and drawn later, because the room of a column is known only once its
// right-hand neighbour exists.
struct DetailColumn {
    int x;
    int room;  // width its lines may take
    std::vector<DetailText> lines;
};

// The largest character height up to f at which the widest line of the
// column fits its room: a column keeps the font of the page unless a line
// would run into the next column.
int FitCharHeight(DrawContext& dc, int f, const DetailColumn& col) {
    // Starts at the wanted height and comes down until the measured text fits; 32 rounds bound the
    // search. Measuring selects fonts into dc, so callers must set their own font again before
    // they draw.
    int h = f;
    for (int round = 0; round < 32 && h > 1; ++round) {
        int widest = 0;
        for (const DetailText& t : col.lines) {
            // Bold and normal lines are measured in the weight they are drawn in, since bold text
            // runs wider at the same height.
            dc.SetFont(PrintFont(h, t.bold ? 700 : 400));
            widest = std::max(widest, dc.TextExtent(t.text).cx);
        }
        if (widest <= col.room) break;
        // Text widths do not scale exactly with the height: step until it fits.
        const long long scaled = static_cast<long long>(h) * std::max(col.room, 0) / widest;
        // The next guess follows the measured ratio but is at least one unit smaller, so each
        // round makes progress. At height 100, a width of 1200 against a room of 1000 gives 83. A
        // room of zero or less leads straight to height 1.
        h = std::max(1, std::min(h - 1, static_cast<int>(scaled)));
    }
    return h;
}

}  // namespace

// The samples are copied, so a measurement that goes on cannot change the curve while the page is
// being drawn. Without a sample buffer the list stays empty and the page comes out without curves.
SALT_PRINT_DATA TakeSaltPrintData(int baseLine, std::u16string_view version) {
    SALT_PRINT_DATA p;
    const std::uint32_t n = std::min(g_SampleCount, kSampleSlots);
    if (g_Samples && n > 0) p.samples.assign(g_Samples, g_Samples + n);
    // Capped at the array size, since this count bounds the loops over the per-channel arrays.
    p.channelCount = std::min<std::uint32_t>(g_ChannelCount, kChannelSlots);
    p.shownProbe = g_ShownProbe;
    p.curProbe = g_CurProbe;
    // These copies take their size from the destination, so the global arrays must be at least as
    // large as the members here.
    std::memcpy(p.curveShown, g_CurveShown, sizeof p.curveShown);
    std::memcpy(p.scaleMax, g_ScaleMax, sizeof p.scaleMax);
    std::memcpy(p.scaleRange, g_ScaleRange, sizeof p.scaleRange);
    std::memcpy(p.scalePerPixel, g_ScalePerPixel, sizeof p.scalePerPixel);
    p.firstShownX = g_FirstShownX;
    p.lastShownX = g_LastShownX;
    p.timePerPixel = g_TimePerPixel;
    p.plotLeft = g_PlotLayout.x0;
    p.plotWidth = g_PlotLayout.width;
    p.plotHeight = g_PlotLayout.height;
    p.cursorX = g_CursorX;
    p.redefinedMarkers = g_RedefinedMarkers;
    p.printBaseLine = baseLine;
    p.meas = g_SaltMeas;
    const SETTINGS& s = g_Settings;
    // The first five colours serve curves alone. Entries 5 to 7 serve curves too, and also the
    // markers, the redefined markers and the base line.
    std::copy_n(s.saltColors, 8, p.colors);
    p.frameWidth = s.frameWidth;
    p.curveWidth = s.curveWidth;
    SlotCopy(p.title, s.saltPrintTitle);
    p.levelInTitle = s.levelInTitle;
    p.flowInTitle = s.flowInTitle;
    p.printDetails = s.printDetails;
    SlotCopy(p.owner, g_Station.owner);
    SlotCopy(p.stationNumber, g_Station.stationNumber);
    SlotCopy(p.stationName, g_Station.stationName);
    p.version = std::u16string(version);
    return p;
}

// Fits the window shown on screen to the page, so that print and screen cover the same time and
// value range. It writes globals, and must run again whenever the data or the page rectangle
// changes. Scales of channels from channelCount on are left as they were.
void PrepareSaltPrintScales(const SALT_PRINT_DATA& p, const PAGE_RECT& page) {
    const Geometry g(page);
    for (std::uint32_t i = 0; i < p.channelCount && i < kChannelSlots; ++i) {
        // Value range over the full plot height: 0.5 uS/cm per pixel over 400 pixels is 200 uS/cm,
        // and on a graph 4000 units high that makes 0.05 uS/cm per unit. The sign is dropped, so
        // that larger values lie higher on the page.
        double range = D(p.scalePerPixel[i]) * p.plotHeight;
        if (range < 0) range = -range;
        const int span = g.H - 2 * g.u;
        g_PrintScaleY[i] = span != 0 ? static_cast<float>(range / span) : 0.0f;
    }
    // Converted before subtracting, so the difference cannot wrap. A window of 6000 tenths of a
    // second on a width of 3000 gives 2 tenths per unit.
    const double window = static_cast<double>(p.lastShownX) - static_cast<double>(p.firstShownX);
    g_PrintScaleX = g.W != 0 ? static_cast<float>(window / g.W) : 0.0f;
}

// Returns the curve of channel c in pieces of at most kMaxPolyline points, and nothing for a
// channel out of range or without a valid value. Samples invalid for this channel are skipped, and
// the line runs straight across the gap.
std::vector<std::vector<Point>> SaltCurvePolylines(const SALT_PRINT_DATA& p, const PAGE_RECT& page, int c) {
    std::vector<std::vector<Point>> lines;
    if (c < 0 || c >= kChannelSlots) return lines;
    const Geometry g(page);
    const Mapper map{p, g};
    const std::size_t n = p.samples.size();
    // Index of the first sample at or after from that is valid for channel c, or n if there is
    // none.
    auto next = [&](std::size_t from) {
        while (from < n && !p.samples[from].valid[c]) ++from;
        return from;
    };
    std::size_t k = next(0);
    if (k >= n) return lines;  // no value for this channel: nothing to draw
    // Pass over what lies left of the graph, keeping at least one sample.
    while (map.X(p.samples[k].time) < g.L) {
        // If even the last valid sample lies left of the graph, k stays on it and the curve
        // consists of that one sample.
        std::size_t k2 = next(k + 1);
        if (k2 >= n) break;
        k = k2;
    }
    // The same top and bottom as the graph frame, so that values off the scale run along the frame
    // instead of leaving it.
    const int dTop = g.u + 3, dBottom = g.H - g.u;
    std::vector<Point> cur;
    auto add = [&](const SAMPLE& s) {
        // std::clamp needs its lower bound first; min and max keep that true even on a page so low
        // that dTop exceeds dBottom.
        int d = std::clamp(map.Dv(c, D(s.value[c])), std::min(dTop, dBottom), std::max(dTop, dBottom));
        cur.push_back({map.X(s.time), page.top - d});
        if (static_cast<int>(cur.size()) == kMaxPolyline) {
            lines.push_back(cur);
            // The new piece starts with the last point of the full one. 1500 samples give pieces
            // of 1001 and 500 points.
            cur = {cur.back()};
        }
    };
    for (std::size_t i = k; i < n; i = next(i + 1)) {
        add(p.samples[i]);
        // Tested after adding, so the first sample at or beyond the right edge is still included
        // and the line reaches the frame.
        if (map.X(p.samples[i].time) >= g.L + g.W) break;
    }
    // After a split, cur may hold nothing but the repeated point, which is already drawn and is
    // dropped. A curve of a single sample has its point doubled, because a polyline needs two.
    if (lines.empty() || cur.size() > 1) {
        if (cur.size() == 1) cur.push_back(cur[0]);
        lines.push_back(cur);
    }
    return lines;
}

// Needs the scales from PrepareSaltPrintScales for the same page. keepGoing may be null; otherwise
// it is asked before each shown curve, and a false ends the drawing there with the page
// incomplete. The result is 1 in both cases.
int DrawSaltPage(DrawContext& dc, const PAGE_RECT& page, const SALT_PRINT_DATA& p, bool (*keepGoing)()) {
    const Geometry g(page);
    const Mapper map{p, g};
    PageWriter w(dc, page);
    const int L = g.L, W = g.W, H = g.H, u = g.u, f = g.f, e = g.e;
    const LogFont normal = PrintFont(f, 400);
    const Pen framePen{PEN_SOLID, p.frameWidth * 20, kBlack};
    const Pen gridPen{PEN_SOLID, 1, kBlack};
    char16_t buf[kPrintLineChars];

    dc.SetPen(framePen);
    // Three boxes stacked edge to edge: the graph, the date strip and the room for the details.
    // The last one is drawn even when the details are switched off.
    w.Frame(L, u + 3, L + W, H - u);
    w.Frame(L, H - u, L + W, H + 2 * f);
    w.Frame(L, H + 2 * f, L + W, H + 30 * f);

    // Curves with their cursor line and scale texts.
    const int channels = static_cast<int>(std::min<std::uint32_t>(p.channelCount, kChannelSlots));
    // Counts shown curves, not channels, so that the scale texts close up when a channel in
    // between is hidden.
    int column = 0;
    for (int i = 0; i < channels; ++i) {
        if (!Shown(p, i)) continue;
        if (keepGoing && !keepGoing()) return 1;
        // There are eight colours; channels beyond them are drawn in black.
        const COLORREF colour = i < 8 ? p.colors[i] : kBlack;
        dc.SetFont(normal);
        dc.SetTextColor(colour);
        dc.SetPen({PEN_SOLID, p.curveWidth * 20, colour});
        for (const auto& line : SaltCurvePolylines(p, page, i)) dc.Polyline(line.data(), static_cast<int>(line.size()));

        dc.SetPen(gridPen);
        // Goes from screen pixels to time and from there to page units: 150 pixels at 4 tenths of
        // a second each are 600 tenths, which at 2 tenths per unit is 300 units right of L.
        const int xc = L + PrintQuot(static_cast<double>(p.cursorX - p.plotLeft) * D(p.timePerPixel), D(g_PrintScaleX));
        w.Line(xc, u, xc, H - u);

        // Each shown curve has its own column of scale texts, a fifth of the graph width apart, so
        // that the texts of several curves do not cover each other.
        const int xt = L + e + column * (W / 5);
        const double max = D(p.scaleMax[i]), range = D(p.scaleRange[i]);
        FormatText(buf, kPrintLineChars, u"%.1f [%s]", max, u"uS/cm");
        w.Text(xt, u + f / 5, buf);
        // Values at the three inner grid lines: a maximum of 500 with a range of 200 gives 450,
        // 400 and 350. The labels use scaleRange while the curve uses scalePerPixel times
        // plotHeight, so the two must describe the same range.
        const double at[3] = {max - range / 4, max - range / 2, max - (range / 4) * 3};
        for (int k = 1; k <= 3; ++k) {
            const int dk = u + k * g.q;
            w.Line(L, dk, L + W, dk);
            FormatText(buf, kPrintLineChars, u"%.1f [%s]", at[k - 1], u"uS/cm");
            w.Text(xt, dk + f / 5, buf);
        }
        ++column;
    }

    // Start and end markers of each shown probe's cloud.
    const int dM = u + (H - g.m) / 20;
    // Draws one vertical marker and its label. The format has to take exactly one int, the probe
    // number, which is printed counting from 1.
    const auto marker = [&](COLORREF colour, int x, int xText, FormatFor<int> fmt, int probe) {
        dc.SetPen({PEN_SOLID, 1, colour});
        w.Line(x, dM, x, H - u);
        FormatText(buf, kPrintLineChars, fmt, probe + 1);
        w.Text(xText, dM, buf);
    };
    dc.SetFont(normal);
    for (int i = 0; i < channels && i < kProbeCount; ++i) {
        if (!Shown(p, i)) continue;
        const PROBE& pr = p.meas.probes[i];
        // A time of 0 means that this end of the cloud is not set, and it gets no marker.
        if (pr.startTime != 0) {
            const int x = map.X(pr.startTime);
            marker(p.colors[5], x, x + e, u"B%d", i);
        }
        if (pr.stopTime != 0) {
            const int x = map.X(pr.stopTime);
            marker(p.colors[5], x, x + e, u"E%d", i);
        }
        if (p.redefinedMarkers == 1) {
            // Redefined markers are placed by the time of the sample at the stored index, not by
            // the stored time. The index is checked because the copied sample list may be shorter.
            if (pr.startTime != 0 && pr.startIndex < p.samples.size()) {
                const int x = map.X(p.samples[pr.startIndex].time);
                marker(p.colors[6], x, x - 6, u"NB%d", i);
            }
            if (pr.stopTime != 0 && pr.stopIndex < p.samples.size()) {
                const int x = map.X(p.samples[pr.stopIndex].time);
                marker(p.colors[6], x, x + 2, u"NE%d", i);
            }
        }
    }

    // Base line of the selected probe.
    const int cp = p.curProbe;
    // Channel and probe share one index here: cp selects both the probe's base values and the
    // channel's scale. The line needs a finished cloud, that is a stop time other than 0.
    if (cp >= 0 && cp < kProbeCount && p.meas.probes[cp].stopTime != 0 && p.printBaseLine == 1) {
        const PROBE& pr = p.meas.probes[cp];
        const double dt = static_cast<double>(pr.stopTime) - static_cast<double>(pr.startTime);
        // The base is a straight line through the values at start and stop, extended over the
        // whole shown window. From 300 at time 1000 to 310 at time 2000 the slope is 0.01, which
        // gives 320 at time 3000. Equal times give a level line.
        const double slope = dt != 0 ? (D(pr.endBase) - D(pr.startBase)) / dt : 0.0;
        const auto base = [&](double t) { return D(pr.startBase) + (t - pr.startTime) * slope; };
        const double first = p.firstShownX, last = p.lastShownX;
        const int dLeft = map.Dv(cp, base(first));
        const int dRight = map.Dv(cp, base(last));
        dc.SetPen({PEN_SOLID, 1, p.colors[7]});
        w.Line(L, dLeft, L + PrintQuot(last - first, D(g_PrintScaleX)), dRight);
        FormatText(buf, kPrintLineChars, u"Basis %d:%0.1f", cp + 1, pr.startBase);
        w.Text(L + 2, dLeft + 4, buf);
    }

    // Date strip.
    dc.SetTextColor(kBlack);
    dc.SetFont(normal);
    const SALTMEAS& m = p.meas;
    const int d1 = H - u + f / 5;
    const int d2 = d1 + f + f / 5;
    // d1 to d3 are text rows in the strip. The start and the end date share the lowest row, and
    // the end time stands one row above the end date.
    const int d3 = d2 + f + f / 4;
    FormatText(buf, kPrintLineChars, u"%02u.%02u.%02d %02u:%02u", U(m.start.day), U(m.start.month), int(m.start.year),
               U(m.start.hour), U(m.start.minute));
    w.Text(L + e, d3, buf);
    FormatText(buf, kPrintLineChars, u"%02u.%02u.%02d", U(m.end.day), U(m.end.month), int(m.end.year));
    w.Text(L + W - e, d3, buf, ALIGN_RIGHT | ALIGN_TOP);
    FormatText(buf, kPrintLineChars, u"%02u:%02u", U(m.end.hour), U(m.end.minute));
    w.Text(L + W - e, d2, buf, ALIGN_RIGHT | ALIGN_TOP);

    if (p.printDetails == 1) {
        const int f2 = H / 40;
        const int s2 = f2 + f2 / 5;
        const int dD = d3 + 2 * f2 + f2 / 4;
        const bool normal2 = false, bold2 = true;
        // The measured mean picks the unit for the whole block, recalculated and probe values
        // included, so the figures can be compared directly. With a mean of 1200 a probe of 950
        // prints as 950l/s, without decimals.
        const int unit = UnitOf(m.result);
        const int step = (L + W) / 5;
        std::vector<DetailColumn> columns;
        columns.push_back({L + e, 0, {}});
        int d = dD;
        // Only collects the text and moves down one row; nothing is drawn until the columns are
        // fitted below.
        auto line = [&](bool bold, std::u16string_view text) {
            columns[0].lines.push_back({d, bold, std::u16string(text)});
            d += s2;
        };
        FormatText(buf, kPrintLineChars, u"Datum:    %u.%u.%u %02d:%02d", U(m.start.day), U(m.start.month),
                   U(m.start.year), int(m.start.hour), int(m.start.minute));
        line(normal2, buf);
        FormatText(buf, kPrintLineChars, u"Zeit:       %02d:%02d  bis %02d:%02d", int(m.start.hour), int(m.start.minute),
                   int(m.end.hour), int(m.end.minute));
        line(normal2, buf);
        static constexpr FormatFor<double> kResult[3] = {u"Resultat: %4.1fl/s", u"Resultat: %4.0fl/s",
                                                         u"Resultat: %3.2fm3/s"};
        static constexpr FormatFor<double> kRecalc[3] = {u"Nachgerechnet: %4.1fl/s", u"Nachgerechnet: %4.0fl/s",
                                                         u"Nachgerechnet: %3.2fm3/s"};
        FormatText(buf, kPrintLineChars, kResult[unit], InUnit(m.result, unit));
        line(bold2, buf);
        FormatText(buf, kPrintLineChars, kRecalc[unit], InUnit(m.result2, unit));
        line(bold2, buf);
        FormatText(buf, kPrintLineChars, u"bei Pegel:  %2.3fm  %2.3fm", m.startLevel, m.endLevel);
        line(normal2, buf);
        FormatText(buf, kPrintLineChars, u"bei Temperatur:  %2.3f\u00B0C  %2.3f\u00B0C", m.startTemp, m.endTemp);
        line(normal2, buf);
        char16_t saltName[23], origName[23];
        SlotCopy(saltName, m.salt.name);
        SlotCopy(origName, m.origSalt.name);
        // With an unchanged factor one line is enough. Otherwise the original salt comes first and
        // the one used for recalculation below it, which moves the rest of this column down a row.
        if (m.salt.factor == m.origSalt.factor) {
            FormatText(buf, kPrintLineChars, u"Salz: %s = %0.3f[(uS/cm)/(mg/l)]@25\u00B0C", saltName, m.salt.factor);
            line(normal2, buf);
        } else {
            FormatText(buf, kPrintLineChars, u"Salz: %s = %0.3f[(uS/cm)/(mg/l)]@25\u00B0C", origName,
                       m.origSalt.factor);
            line(normal2, buf);
            FormatText(buf, kPrintLineChars, u"Nachg.:%s = %0.3f[(uS/cm)/(mg/l)]@25\u00B0C", saltName, m.salt.factor);
            line(normal2, buf);
        }
        if (m.saltMass == m.origSaltMass)
            FormatText(buf, kPrintLineChars, u"Salzmenge: %0.3f kg", m.saltMass);
        else
            FormatText(buf, kPrintLineChars, u"Salzmenge: %0.3f kg  Nachg.: %0.3f kg", m.origSaltMass, m.saltMass);
        line(normal2, buf);
        FormatText(buf, kPrintLineChars, u"Fliessgeschw.: %1.2fm/s  %1.2fm/s", m.flowVelocity, m.endFlowVelocity);
        line(normal2, buf);
        FormatText(buf, kPrintLineChars, u"Messzeit: %02umin %02u', %u Messwerte", m.measuringTime / 60,
                   m.measuringTime % 60, m.valueCount);
        line(normal2, buf);
        // A stability is stored as a divisor and printed in percent: 200 becomes 0.50%.
        const double pctStart = 100.0 / D(SafeStability(m.startStability));
        const double pctEnd = 100.0 / D(SafeStability(m.endStability));
        if (m.startStability == m.origStartStability && m.leadIn == m.origLeadIn &&
            m.endStability == m.origEndStability) {
            FormatText(buf, kPrintLineChars, u"Startwerte: %0.2f%%, %u %u", pctStart, unsigned(m.startCount),
                       unsigned(m.leadIn));
            line(normal2, buf);
            FormatText(buf, kPrintLineChars, u"Stopwerte: %0.1f%%, %u %u", pctEnd, unsigned(m.endCount),
                       unsigned(m.runOut));
            line(normal2, buf);
        } else {
            // Original settings come first, the current ones after "neu:".
            FormatText(buf, kPrintLineChars, u"Startwerte: %0.2f%%, %u %u neu: %0.1f%%, %u %u",
                       100.0 / D(SafeStability(m.origStartStability)), unsigned(m.origStartCount),
                       unsigned(m.origLeadIn), pctStart, unsigned(m.startCount), unsigned(m.leadIn));
            line(normal2, buf);
            FormatText(buf, kPrintLineChars, u"Stopwerte: %0.1f%%, %u %u neu: %0.1f%%, %u %u",
                       100.0 / D(SafeStability(m.origEndStability)), unsigned(m.origEndCount), unsigned(m.origRunOut),
                       pctEnd, unsigned(m.endCount), unsigned(m.runOut));
            line(normal2, buf);
        }
        const std::u16string owner = GetOwnerCopy(m);
        char16_t number[23];
        SlotCopy(number, m.stationNumberCopy);
        FormatText(buf, kPrintLineChars, u"Dok: %s-%s-%u %s-%u", owner.c_str(), number, m.number, p.version.c_str(),
                   m.version);
        line(normal2, buf);

        // One column per shown probe.
        static constexpr FormatFor<double, double> kProbeResult[3] = {
            u"Resultat: %4.1fl/s, %+0.2f%%", u"Resultat: %4.0fl/s, %+0.2f%%", u"Resultat: %3.2fm3/s, %+0.2f%%"};
        static constexpr FormatFor<double, double> kProbeRecalc[3] = {
            u"Nachger.:%4.1fl/s, %+0.2f%%", u"Nachger.:%4.0fl/s, %+0.2f%%", u"Nachger.:%3.2fm3/s, %+0.2f%%"};
        int x0 = L + e;
        for (int i = 0; i < kProbeCount; ++i) {
            if (!Shown(p, i)) continue;
            const PROBE& pr = m.probes[i];
            // Advanced for shown probes only, so their columns stand side by side without gaps.
            x0 += step;
            columns.push_back({x0, 0, {}});
            int dp = dD;
            auto col = [&](bool bold, std::u16string_view text) {
                // Goes through columns.back() because adding a column may move the earlier ones in
                // memory.
                columns.back().lines.push_back({dp, bold, std::u16string(text)});
                dp += s2;
            };
            FormatText(buf, kPrintLineChars, u"Sonde: %u ", unsigned(i + 1));
            col(normal2, buf);
            // The empty row puts the probe's result and recalculated result level with those of
            // the mean in the first column. Adding a line above them in either column breaks this.
            dp += s2;
            // The deviation is relative to the mean: 110 against 100 prints +10.00%.
            FormatText(buf, kPrintLineChars, kProbeResult[unit], InUnit(pr.q, unit), Deviation(pr.q, m.result));
            col(bold2, buf);
            // A probe left out of the mean still shows its measured result, but this note takes
            // the place of the recalculated one.
            if (pr.inMean == 0)
                col(bold2, u"Sonde nicht ber\u00FCcksichtigt");
            else {
                FormatText(buf, kPrintLineChars, kProbeRecalc[unit], InUnit(pr.recalcQ, unit),
                           Deviation(pr.recalcQ, m.result2));
                col(bold2, buf);
            }
            FormatText(buf, kPrintLineChars, u"Basis Salinit\u00E4t: %0.1fmg/l", pr.startBaseSal);
            col(normal2, buf);
            FormatText(buf, kPrintLineChars, u"Basis Leitf.: %0.1fuS/cm  %0.1fuS/cm", pr.startBase, pr.endBase);
            col(normal2, buf);
            FormatText(buf, kPrintLineChars, u"Max Salinit\u00E4t: %0.1fmg/l", pr.maxSal);
            col(normal2, buf);
            FormatText(buf, kPrintLineChars, u"Max Leitf.: %0.1fuS/cm", pr.maxValue);
            col(normal2, buf);
            // Rise over the base, absolute and relative: a maximum of 30 over a base of 20 gives
            // 10.0mg/l and 50.0%.
            FormatText(buf, kPrintLineChars, u"Max Differenz: %0.1fmg/l -> %0.1f%%", D(pr.maxSal) - D(pr.startBaseSal),
                       Deviation(pr.maxSal, pr.startBaseSal));
            col(normal2, buf);
            FormatText(buf, kPrintLineChars, u"Max Differenz: %0.1fuS/cm -> %0.1f%%", D(pr.maxValue) - D(pr.startBase),
                       Deviation(pr.maxValue, pr.startBase));
            col(normal2, buf);
            // Times are in tenths of a second: 1250 tenths are 125 seconds, printed as 02min 05'.
            // The signed difference and the floor of 0 keep an unset stop time from turning into a
            // huge duration.
            const long long secs =
                std::max<long long>(0, (static_cast<long long>(pr.stopTime) - static_cast<long long>(pr.startTime)) / 10);
            const long long count =
                std::max<long long>(0, static_cast<long long>(pr.stopIndex) - static_cast<long long>(pr.startIndex));
            FormatText(buf, kPrintLineChars, u"Messzeit: %02umin %02u', %u Messwerte", unsigned(secs / 60),
                       unsigned(secs % 60), unsigned(count));
            col(normal2, buf);
        }

        // Each column keeps to the room before the next one, the last to the
        // text frame, with the text offset left free: where the font of the
        // page would run over, the column takes the largest smaller one. The
        // lines stay where they are.
        for (std::size_t c = 0; c < columns.size(); ++c) {
            DetailColumn& col = columns[c];
            // The last column has no neighbour, so it gets one step of width, cut off at the right
            // edge of the frame.
            const int next = c + 1 < columns.size() ? columns[c + 1].x : std::min(col.x + step, L + W);
            col.room = next - e - col.x;
            const int fit = FitCharHeight(dc, f2, col);
            const LogFont fonts[2] = {PrintFont(fit, 400), PrintFont(fit, 700)};
            for (const DetailText& t : col.lines) {
                dc.SetFont(fonts[t.bold ? 1 : 0]);
                w.Text(col.x, t.d, t.text);
            }
        }
    }

    // Title, in the top margin.
    int f3 = p.printDetails == 1 ? H / 30 : H / 40;
    dc.SetTextColor(kBlack);
    char16_t title[257], owner[9], number[24], name[23];
    SlotCopy(title, p.title);
    SlotCopy(owner, p.owner);
    SlotCopy(number, p.stationNumber);
    SlotCopy(name, p.stationName);
    std::u16string text = Format(u"%s %s %s %s", title, owner, number, name);
    if (p.levelInTitle == 1) text += Format(u", Pegel %0.3f[m]", m.startLevel);
    if (p.flowInTitle == 1) {
        static constexpr FormatFor<double> kFlow[3] = {u", Abfluss %0.1f[l/s]", u", Abfluss %0.0f[l/s]",
                                                       u", Abfluss %0.2f[m3/s]"};
        // The title picks its unit from the recalculated mean, the details from the measured one.
        // For 990 and 1005 the title shows 1005[l/s], the details 1005.0l/s.
        const int unit = UnitOf(m.result2);
        text += Format(kFlow[unit], InUnit(m.result2, unit));
    }
    // The whole title on the paper: a title wider than the page takes the
    // largest font that fits it, and it comes down only as far as needed to
    // begin inside the printable area (whose top edge is the top margin up).
    if (text.size() > kPrintLineChars - 1) text.resize(kPrintLineChars - 1);
    // Only the room and the text matter for fitting, not the positions given. The line is marked
    // bold because the title is drawn in weight 700.
    f3 = FitCharHeight(dc, f3, {L + W / 2, W - 2 * e, {{0, true, text}}});
    dc.SetFont(PrintFont(f3, 700));
    // A smaller font moves the title down towards the graph, and -g.m is the highest position
    // allowed. With u 100 and f3 120 the sum is -135; a margin m of 100 limits it to -100.
    w.Text(L + W / 2, std::max(u - 2 * f3 + 5, -g.m), text, ALIGN_CENTER | ALIGN_TOP);
    return 1;
}

#endif
