/*
 * Prints the report of a current-meter measurement: one page of results with the cross-section,
 * then a page for each vertical with more than one point. The caller fills the print data, with
 * TakeFluegelPrintSettings adding settings, station texts and file name, and has
 * PrepareFluegelPrintScales compute the global scales before PrintFluegelResults runs. That
 * function draws on the page already open and calls PrintFluegelVertical for the later ones. The
 * scales must be prepared anew for each print, because the vertical pages work with a changed
 * depth scale.
 */
#include "currentmeter/FluegelPage.h"

#if !RIV_HANDHELD

#include "currentmeter/Section.h"
#include "platform/Text.h"
#include "stations/Settings.h"
#include "stations/Station.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr std::size_t kMaxMeters = 25;

double D(float v) { return static_cast<double>(v); }
template <std::size_t N>
std::u16string Str(const char16_t (&s)[N]) {
    return std::u16string(SlotView(s));
}

using Geometry = PageQuantities;

// Takes the discharge in l/s and picks unit and decimals by size: 850.5 prints as "850.5 l/s",
// 4200 as "4200 l/s" and 12500 as "12.50 m3/s".
FormatFor<double> DischargeFormat(float q) {
    if (q < 1000.0f) return u"%4.1f l/s";
    if (q < 10000.0f) return u"%4.0f l/s";
    return u"%3.2f m3/s";
}
// The limit of 10000 must stay the same as in DischargeFormat, or the number and its unit would
// differ by a factor of 1000.
double DischargeValue(float q) { return q < 10000.0f ? D(q) : D(q) / 1000.0; }

// The result block: labels at x1, values at x2 (left) or ending at x3 (right).
struct Block {
    PageWriter& w;
    DrawContext& dc;
    LogFont normal, bold;
    // x2 and d start as 0 and are set by the caller once x1 is known; d is the running position of
    // the next row.
    int x1, x2, x3, step, d;
    void Row(bool isBold, std::u16string_view label, std::u16string_view value, bool right) {
        dc.SetFont(isBold ? bold : normal);
        w.Text(x1, d, label);
        // An empty value leaves the label standing alone, which is how headings and the remark are
        // printed.
        if (!value.empty()) w.Text(right ? x3 : x2, d, value, (right ? ALIGN_RIGHT : ALIGN_LEFT) | ALIGN_TOP);
        d += step;
    }
    void Skip() { d += step; }
};

// The text height is H / 30 with printDetails 1 and H / 60 otherwise. Half of it is taken off the
// position, so both sizes are centred on the same line.
void Title(PageWriter& w, const Geometry& g, const FLUEGEL_PRINT_DATA& p, int x) {
    const int f3 = p.printDetails == 1 ? g.H / 30 : g.H / 60;
    w.dc().SetTextColor(kBlack);
    w.dc().SetFont(PrintFont(f3, 700));
    // The strings made by Str live until the whole call has ended, so their c_str pointers hold
    // while Format reads them.
    w.Text(x, g.u + g.f / 2 - f3 / 2,
           Format(u"%s, %s - %s", Str(p.stationName).c_str(), Str(p.owner).c_str(), Str(p.stationNumber).c_str()));
}

std::u16string DateText(const SYSTEMTIME& t) {
    return Format(u"%u.%u.%u", unsigned(t.day), unsigned(t.month), unsigned(t.year));
}
// The times carry no date, and the date row shows the start alone: a measurement over midnight
// reads like "23:40  bis 00:25" under the day it began.
std::u16string TimeText(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return Format(u"%02d:%02d  bis %02d:%02d", int(a.hour), int(a.minute), int(b.hour), int(b.minute));
}

}  // namespace

void TakeFluegelPrintSettings(FLUEGEL_PRINT_DATA& p) {
    const SETTINGS& s = g_Settings;
    std::copy_n(s.fluegelColors, 8, p.colors);
    p.frameWidth = s.frameWidth;
    p.curveWidth = s.curveWidth;
    p.printDetails = s.printDetails;
    SlotCopy(p.stationName, g_Station.stationName);
    SlotCopy(p.owner, g_Station.owner);
    SlotCopy(p.stationNumber, g_Station.stationNumber);
    std::u16string_view name = SlotView(g_MeasFileName);
    const std::u16string_view folder = SlotView(g_Station.folder);
    // The folder is cut off only on an exact match, case included; a file kept elsewhere prints
    // with its full path. A name shorter than the folder gives a shorter piece and does not match.
    if (!folder.empty() && name.substr(0, folder.size()) == folder) {
        name.remove_prefix(folder.size());
        // The folder may be stored with or without its closing backslash; both leave the bare file
        // name.
        if (!name.empty() && name.front() == u'\\') name.remove_prefix(1);
    }
    p.fileName = std::u16string(name);
}

// The scales are values per device unit, so a larger scale draws smaller. The factor 2.5 lets the
// range fill 40 percent of H - m: a range of 2 over 2000 units gives 0.0025, and the curve is 800
// units high.
void PrepareFluegelPrintScales(const FLUEGEL_PRINT_DATA& p, const PAGE_RECT& page) {
    const Geometry g(page);
    for (int i = 0; i < 2; ++i) {
        const double range = std::fabs(D(p.scaleRange[i]));
        g_PrintScaleY[i] = g.H - g.m != 0 ? static_cast<float>(2.5 * range / (g.H - g.m)) : 0.0f;
    }
    const double span = static_cast<double>(p.lastShownX) - static_cast<double>(p.firstShownX);
    // Horizontal positions are in millimetres. The factor 1.1 leaves room beside the span: 20000
    // mm over 2200 units give 10 mm per unit, so the section takes 2000 of them.
    g_PrintScaleX = g.W - g.L != 0 ? static_cast<float>(1.1 * span / (g.W - g.L)) : 0.0f;
}

// Lists each meter name once, in the order of the verticals and up to kMaxMeters. The pointers
// lead into p.verticals, so the result is valid only while that list stays unchanged.
std::vector<const CALIBRATION*> MetersUsed(const FLUEGEL_PRINT_DATA& p) {
    std::vector<const CALIBRATION*> meters;
    for (const VERTICAL& v : p.verticals) {
        // The same test decides in PrintFluegelResults which verticals get a page, so verticals
        // without one add no meter here.
        if (PointsOf(v) <= 1 || meters.size() >= kMaxMeters) continue;
        const std::u16string_view name = SlotView(v.calibration.name);
        const bool listed = std::any_of(meters.begin(), meters.end(),
                                        [&](const CALIBRATION* c) { return SlotView(c->name) == name; });
        if (!listed) meters.push_back(&v.calibration);
    }
    return meters;
}

// Adds up the straight pieces between neighbouring verticals, starting from position 0 at depth 0.
// Verticals at (3, 4) and (6, 0) give 5 + 5 = 10. The list must be in order of position, and the
// sum ends at its last vertical.
double WettedPerimeter(const FLUEGEL_PRINT_DATA& p) {
    double sum = 0, px = 0, py = 0;
    for (const VERTICAL& v : p.verticals) {
        const double dx = D(v.x) - px, dy = D(v.waterDepth) - py;
        const double step = std::sqrt(dx * dx + dy * dy);
        // A position or depth that is not a number spoils the pieces on both of its sides; they
        // are left out so that the rest of the sum survives.
        if (std::isfinite(step)) sum += step;
        px = D(v.x);
        py = D(v.waterDepth);
    }
    return sum;
}

// The caller must have started the first page, and the last page is still open on return.
// keepGoing may be null; otherwise it is asked before each vertical's page. The result is 1 even
// when it stops the printing.
int PrintFluegelResults(PrinterContext& dc, const PAGE_RECT& page, const FLUEGEL_PRINT_DATA& p, bool (*keepGoing)()) {
    const Geometry g(page);
    PageWriter w(dc, page);
    const int L = g.L, W = g.W, H = g.H, f = g.f, e = g.e;
    const int xq = W / 10, k = xq / 20;
    const int d0 = H + 4 * f;
    const FLUEGELMEAS& m = p.meas;
    // The scale maximum lies at d0 and smaller values below it: with a maximum of 402, a level of
    // 400.5 and a scale of 0.0025 the point is 600 units down.
    const auto dOf = [&](int curve, double v) { return d0 + PrintQuot(D(p.scaleMax[curve]) - v, D(g_PrintScaleY[curve])); };
    const auto xOf = [&](double mm) {
        return L + xq + PrintQuot(mm - static_cast<double>(p.firstShownX), D(g_PrintScaleX));
    };

    dc.SetFont(PrintFont(f, 400));
    dc.SetPen({PEN_SOLID, p.frameWidth * 20, kBlack});
    w.Frame(L, H + 2 * f, L + W, H + 30 * f);

    if (!p.entries.empty()) {
        // The axis line stands at xa and its ticks run left to xt, where the labels end. Both lie
        // left of L + xq, where the first shown position is drawn.
        const int xa = L + (7 * xq) / 8, xt = L + (2 * xq) / 3;
        for (int c = 0; c < 3; ++c) {
            // Curve 2 shares the level scale of curve 0, so the two can be compared on one axis;
            // curve 1 has the f scale to itself.
            const int scale = c == 2 ? 0 : c;
            std::vector<Point> pts;
            // The time of a sample is used as its position in millimetres. Samples not valid for
            // this curve are passed over, and the line joins their neighbours directly.
            for (const SAMPLE& s : p.entries)
                if (s.valid[c]) pts.push_back({xOf(s.time), w.Y(dOf(scale, D(s.value[c])))});
            // A polyline needs two points, so a single one is doubled.
            if (pts.size() == 1) pts.push_back(pts[0]);
            if (!pts.empty()) {
                dc.SetPen({PEN_SOLID, p.curveWidth * 20, p.colors[c]});
                dc.Polyline(pts.data(), static_cast<int>(pts.size()));
            }
            if (c == 0) {
                // Measured points as crosses, and the positions of the verticals.
                dc.SetPen({PEN_SOLID, 1, p.colors[3]});
                dc.SetTextColor(p.colors[7]);
                // The last position of the mapping lies past the paper's
                // edge without a left margin: crosses and labels keep to
                // the text frame.
                for (const VERTICAL& v : p.verticals) {
                    const int x = std::min(xOf(D(v.x) * 1000.0), L + W - k);
                    for (std::uint32_t i = 0; i < PointsOf(v); ++i) {
                        // A status of 0 is what ClearVertical leaves behind; such a point gets no
                        // cross.
                        if (v.status[i] == 0) continue;
                        // Depths count down from the water surface, the axis shows levels. Bed
                        // 400.20 plus water depth 1.50 puts the surface at 401.70, and a point
                        // 0.60 deep at 401.10.
                        const int d = dOf(0, D(v.bedLevel) + D(v.waterDepth) - D(v.depth[i]));
                        w.Line(x - k, d, x + k, d);
                        w.Line(x, d - k, x, d + k);
                    }
                    const std::u16string label = Format(u"%0.2f", v.x);
                    const int width = dc.TextExtent(label).cx;
                    // The label starts at its vertical and moves left just as far as its measured
                    // width needs to end before the frame.
                    w.Text(std::min(x, L + W - e - width), H + 28 * f, label);
                }
                // Bed axis from the scale minimum to the gauge level.
                const double lo = D(p.scaleMin[0]), gauge = D(m.startLevel);
                const int dGauge = dOf(0, gauge), dLo = dOf(0, lo), dMid = (dGauge + dLo) / 2;
                w.Line(xa, dLo, xa, dGauge);
                for (int d : {dGauge, dMid, dLo}) w.Line(xa, d, xt, d);
                const unsigned right = ALIGN_RIGHT | ALIGN_TOP;
                w.Text(xt, dGauge - f / 2, Format(u"%0.2f", gauge), right);
                w.Text(xt, dMid - f / 2, Format(u"%0.2f", lo + (gauge - lo) / 2), right);
                w.Text(xt, dLo - f / 2, Format(u"%0.3f", lo), right);
                // A positive reference point level marks the axis as metres above sea level;
                // without one the levels are plain metres.
                w.Text(xt, dLo + f, m.refPointLevel > 0 ? u"[m\u00FCM]" : u"[m]", right);
            } else if (c == 1) {
                // f axis from 0 to the scale maximum.
                dc.SetPen({PEN_SOLID, 1, p.colors[1]});
                dc.SetTextColor(p.colors[7]);
                const double max = D(p.scaleMax[1]);
                // The maximum maps onto d0 itself, so the unit and the curve's name, two text
                // heights higher, stand at the top of the frame.
                const int dMax = dOf(1, max), dZero = dOf(1, 0.0), dMid = (dMax + dZero) / 2;
                w.Line(xa, dZero, xa, dMax);
                for (int d : {dMax, dMid, dZero}) w.Line(xa, d, xt, d);
                const unsigned right = ALIGN_RIGHT | ALIGN_TOP;
                w.Text(xt, dMax - f / 2, Format(u"%0.3f", max), right);
                w.Text(xt, dMid - f / 2, Format(u"%0.3f", max / 2), right);
                w.Text(xt, dMax - 2 * f, u"[m2/s]", right);
                w.Text(xa + 3 * e, dMax - 2 * f, u"f-Wert");
            }
        }
    }

    Title(w, g, p, L + W / 250);

    const int f4 = H / 40;
    // Rows are 1.2 text heights apart: H = 2000 gives text of 50 and a step of 60.
    Block b{w, dc, PrintFont(f4, 400), PrintFont(f4, 700), L + W / 250, 0, W - 4 * (W / 250), f4 + f4 / 5, 0};
    b.x2 = b.x1 + (L + W) / 4;
    // The first row starts 2.25 text heights below the line on which Title centres its text.
    b.d = g.u + f / 2 + 2 * f4 + f4 / 4;
    dc.SetTextColor(kBlack);
    b.Row(true, u"Pegel:", Format(u"%2.3f m\u00FCM", m.startLevel), false);
    b.Row(true, u"Abflussmenge Q:", Format(DischargeFormat(m.result), DischargeValue(m.result)), false);
    b.Skip();
    b.Row(false, u"Datum:", DateText(m.start), false);
    b.Row(false, u"Zeit:", TimeText(m.start, m.end), false);
    b.Skip();
    b.Row(false, u"Wasser-Temperatur",
          m.endTemp != m.startTemp ? Format(u"%2.2f .. %2.2f \u00B0C", m.startTemp, m.endTemp)
                                   : Format(u"%2.2f \u00B0C", m.startTemp),
          true);
    b.Row(false, u"Pegelschwankung / Standart-Abweichung",
          Format(u"%2.3f / %2.3f m", m.gaugeDelta, m.gaugeStdDev), true);
    b.Row(false, u"Pegelminimum / Maximum", Format(u"%2.3f / %2.3f m", m.gaugeMin, m.gaugeMax), true);
    b.Row(false, u"Profil-Querschnitt", Format(u"%2.3f m2", m.wettedArea), true);
    b.Row(false, u"Wasserspiegelbreite", Format(u"%2.3f m", m.surfaceWidth), true);
    b.Row(false, u"Mittlere Geschwindigkeit", Format(u"%2.3f m/s", MeanVelocity(m)), true);
    b.Row(false, u"Maximale Geschwindigkeit", Format(u"%2.3f m/s", m.vMax), true);
    // The hydraulic radius proper: wetted area over wetted perimeter.
    const double perimeter = WettedPerimeter(p);
    // An area of 12 over a perimeter of 10 gives 1.2 m. No verticals, or all at the origin, make
    // the perimeter 0 and the radius prints as 0.
    const double radius = perimeter > 0 ? D(m.wettedArea) / perimeter : 0.0;
    b.Row(false, u"Hydraulischer Radius", Format(u"%2.3f m", std::isfinite(radius) ? radius : 0.0), true);
    b.Row(false, u"Profilwert nach Rinsum", Format(u"%2.2f m^(3/2)", m.rinsumValue), true);
    b.Row(false, u"Profilwert nach Manning-Strickler", Format(u"%2.2f m^(5/3)", m.manningStricklerValue), true);
    b.Row(false, u"Standort", Str(m.section), true);
    b.Row(false, u"Koordinaten", Str(m.coordinates), true);
    b.Row(false, u"Verwendete Fl\u00FCgel:", u"", true);
    for (const CALIBRATION* c : MetersUsed(p))
        b.Row(false, Format(u"%s, %s, %s", Str(c->text3).c_str(), Str(c->text1).c_str(), Str(c->text2).c_str()),
              Str(c->name), true);
    b.Skip();
    b.Row(false, u"Filename:", p.fileName, true);

    bool first = true;
    for (const VERTICAL& v : p.verticals) {
        if (PointsOf(v) <= 1) continue;
        if (keepGoing && !keepGoing()) return 1;
        // A quarter of the scale draws depths four times as large: at 0.0025 one metre takes 400
        // units, at 0.000625 it takes 1600. This must happen once, after the cross-section is
        // drawn, and the global keeps the new value on return.
        if (first) g_PrintScaleY[0] /= 4;
        first = false;
        // The page before is closed first, be it the results or another vertical, so pages never
        // nest.
        dc.EndPage();
        dc.StartPage();
        PrintFluegelVertical(dc, page, p, v);
    }
    return 1;
}

// Draws one vertical on the page already open, without starting or ending it. Depths use
// g_PrintScaleY[0] as it stands, so the caller decides the enlargement.
int PrintFluegelVertical(DrawContext& dc, const PAGE_RECT& page, const FLUEGEL_PRINT_DATA& p, const VERTICAL& v) {
    const Geometry g(page);
    PageWriter w(dc, page);
    const int L = g.L, W = g.W, H = g.H, f = g.f, e = g.e;
    const int Wp = (W - L) / 3, xq = (L + Wp) / 10;
    const std::uint32_t n = PointsOf(v);
    const FLUEGELMEAS& m = p.meas;

    dc.SetFont(PrintFont(f, 400));
    dc.SetPen({PEN_SOLID, p.frameWidth * 20, kBlack});
    w.Frame(L, H + 2 * f, L + W, H + 30 * f);

    // Velocity profile. Without a positive velocity the scale is 0 and the
    // whole line lies on the zero axis.
    double vmax = 0;
    // Negative velocities and values that are not numbers leave the maximum alone, so they cannot
    // upset the scale.
    for (std::uint32_t i = 0; i < n; ++i) vmax = std::max(vmax, D(v.v[i]));
    // The fastest point reaches the full plot width: 0.8 m/s over 400 units is 0.002 per unit,
    // which puts 0.5 m/s at 250.
    const double sV = Wp != 0 ? vmax / Wp : 0.0;
    const int d0 = H + 4 * f;
    // Unlike the level mapping of the results page, this takes a depth below the surface, so 0
    // lies at d0.
    const auto dOf = [&](double z) { return d0 + PrintQuot(z, D(g_PrintScaleY[0])); };
    const auto xOf = [&](double vel) { return L + xq + PrintQuot(vel, sV); };
    dc.SetTextColor(p.colors[6]);
    dc.SetPen({PEN_SOLID, p.curveWidth * 20, p.colors[0]});
    std::vector<Point> pts;
    // The line runs from the surface through the points in stored order to the bed. With no points
    // at all it still has these two ends.
    pts.push_back({xOf(D(v.vSurface)), w.Y(d0)});
    for (std::uint32_t i = 0; i < n; ++i) pts.push_back({xOf(D(v.v[i])), w.Y(dOf(D(v.depth[i])))});
    const int dBed = dOf(D(v.waterDepth));
    pts.push_back({xOf(D(v.vBed)), w.Y(dBed)});
    dc.Polyline(pts.data(), static_cast<int>(pts.size()));
    for (std::uint32_t i = 0; i < n; ++i) {
        // Written as a negation, the test also drops a velocity that is not a number, for which a
        // plain "<= 0" would be false.
        if (!(v.v[i] > 0)) continue;
        w.Text(xOf(D(v.v[i])) + xq / 2, dOf(D(v.depth[i])),
               Format(u"%0.3f[m/s] @ %0.3f[m]", v.v[i], v.depth[i]));
    }
    w.Text(xOf(D(v.vBed)) + xq / 2, dBed, Format(u"%0.3f[m/s]", v.vBed));
    dc.SetPen({PEN_SOLID, 1, kBlack});
    w.Line(L + xq / 2, d0, L + xq / 2, dBed);
    w.Line(L + xq / 2, dBed, L + Wp + xq, dBed);

    Title(w, g, p, L + e);

    const int f4 = H / 40;
    Block b{w, dc, PrintFont(f4, 400), PrintFont(f4, 700), L + e, 0, W - 4 * e, f4 + f4 / 5, 0};
    b.x2 = b.x1 + (L + W) / 4;
    b.d = g.u + f / 2 + 2 * f4 + f4 / 4;
    dc.SetTextColor(kBlack);
    // Stored numbers count from 0, the printed ones from 1.
    b.Row(true, u"Pegel:", Format(u"%2.3f m\u00FCM, Vertikale %u von %u", m.startLevel, v.number + 1, m.verticalCount),
          false);
    b.Row(true, u"Abflussmenge Q:", Format(DischargeFormat(m.result), DischargeValue(m.result)), false);
    b.Skip();
    b.Row(false, u"Datum:", DateText(m.start), false);
    b.Row(false, u"Zeit:", TimeText(m.start, m.end), false);
    b.Skip();
    std::u16string method;
    // The cases are the values of POINT_METHOD. The texts show the stored pointCount, while the
    // drawing and the table use n, which is at most 10.
    switch (v.method) {
    case 0: method = Format(u"LHG %u-Punkte / %u Pkt.", v.pointCount, v.pointCount); break;
    case 1: method = Format(u"LHG 5-Punkte + Kreps / %u Pkt.", v.pointCount); break;
    case 2: method = Format(u"ISO 5-Punkte / %u Pkt.", v.pointCount); break;
    case 3: method = Format(u"ISO 3-Punkte / %u Pkt.", v.pointCount); break;
    case 4: method = Format(u"ISO 2-Punkte / %u Pkt.", v.pointCount); break;
    case 5: method = Format(u"Kreps 2-Punkte / %u Pkt.", v.pointCount); break;
    default: method = u"Undefiniert"; break;
    }
    b.Row(false, u"Messmethode", method, true);
    b.Row(false, u"Position von rechtem Ufer", Format(u"%2.3f [m]", v.x), true);
    b.Row(false, u"Sohle Absolut/von Pegel", Format(u"%2.3f / %2.3f [m]", v.bedLevel, v.waterDepth), true);
    // The count is tested before it divides: a sum of 4020 over 10 readings prints a mean of
    // 402.000, and no readings print a note instead.
    b.Row(false, u"Pegel gemessen Mittel/min/max",
          v.gaugeCount == 0 ? std::u16string(u"keine autom. Aufzeichnung")
                            : Format(u"%2.3f / %2.3f / %2.3f [m]", D(v.gaugeSum) / v.gaugeCount, v.gaugeMin,
                                     v.gaugeMax),
          true);
    b.Row(false, u"Fussdistanz / Fl\u00FCgeldurchmesser",
          Format(u"%2.3f / %2.3f m", v.footDistance, v.calibration.diameter), true);
    b.Row(false, u"f-Wert", Format(u"%2.3f m2/sec", v.fValue), true);
    b.Row(false, u"Verwendeter Fl\u00FCgel:", u"", true);
    const CALIBRATION& c = v.calibration;
    b.Row(false, Format(u"%s, %s, %s", Str(c.text3).c_str(), Str(c.text1).c_str(), Str(c.text2).c_str()), Str(c.name),
          true);
    b.Row(false, Format(u"Bemerkung: %s", Str(v.remark).c_str()), u"", true);
    b.Row(false, u"Mittlere Geschwindigkeit:", Format(u"%2.3f m/s", v.vMean), true);
    b.Skip();
    b.Row(false, Format(u"Messresultate Einzelwerte \u00FCber %u Impulse:", v.pulsePreset), u"", true);

    // Single values of the points.
    const int f5 = H / 50, s5 = f5 + f5 / 5;
    dc.SetFont(PrintFont(f5, 400));
    // The columns must leave room for ten points and the unit: with W + L = 1400 they begin 140
    // right of the labels' edge, 100 apart, and the unit follows at 1140.
    const int col0 = b.x1 + (W + L) / 10, colStep = (W + L) / 14;
    int d = b.d;
    // The value comes as a function of the point index, so float rows and the whole seconds share
    // one layout. The unit goes behind the last point and moves with n.
    const auto row = [&](const char16_t* label, auto value, const char16_t* unit) {
        w.Text(b.x1, d, label);
        for (std::uint32_t i = 0; i < n; ++i) w.Text(col0 + static_cast<int>(i) * colStep, d, value(i));
        w.Text(col0 + static_cast<int>(n) * colStep, d, unit);
        d += s5;
    };
    // The inner function keeps the array pointer by value, so it outlives this call; the arrays
    // belong to v, which lasts through the printing.
    const auto f3 = [](const float* a) { return [a](std::uint32_t i) { return Format(u"%0.3f", a[i]); }; };
    row(u"Tiefe:", f3(v.depth), u"m");
    row(u"v mittel:", f3(v.v), u"m/s");
    row(u"v max:", f3(v.vMax), u"m/s");
    row(u"v min:", f3(v.vMin), u"m/s");
    row(u"StdAbw:", f3(v.vStdDev), u"m/s");
    // The status of a point is printed as its measuring time in seconds, so it does double duty
    // with the test for drawing a cross.
    row(u"Messzeit:", [&](std::uint32_t i) { return Format(u"%u", v.status[i]); }, u"s");
    return 1;
}

#endif
