/*
 * Checks the display side of a measurement without opening a dialog: pixel arithmetic, cursor
 * moves, the texts built for readouts, the parsing of typed dates, and the thinned curve. Most
 * tests call free functions with literal input and compare exact results, so they share nothing.
 * The curve test at the end is the exception: it fills the global sample store, counts and scale
 * settings, lets RefreshDisplay work on them, and frees the store again. Expectations that differ
 * between the two builds branch on kHandheld, so a change to a text or layout has to be made in
 * both branches.
 */
#include "platform/Build.h"
#include "salt/DateEntry.h"
#include "salt/MeasureView.h"
#include "salt/MeasureTexts.h"
#include "salt/PlotGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

namespace {

// Expectations are written against the fields of the returned layout rather than fixed pixels, so
// most of them hold for the desktop and the handheld alike.
PLOT_LAYOUT TestLayout() { return DefaultPlotLayout(12, 8, 600, 363); }

}  // namespace

TEST(PlotGeometry, DegenerateScalesNeverDivideByZero) {
    PLOT_LAYOUT lay = TestLayout();
    // one sample or equal times: every time sits at the left edge
    EXPECT_EQ(TimePerPixel(lay, 50, 50), 0.0f);
    EXPECT_EQ(TimeToX(lay, 50, 50, 0.0), lay.x0);
    // Time 80 lies 30 after the start, yet a scale of 0 per pixel must not turn that into 30 / 0.
    EXPECT_EQ(TimeToX(lay, 80, 50, 0.0), lay.x0);
    // zero range: every value at the top
    EXPECT_EQ(ValueToY(lay, 123.0, 100.0, ScalePerPixel(lay, 0.0f)), lay.y0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN fails every ordered comparison, so a plain range clamp would let it through; it has to
    // end at the top row like the zero range does.
    EXPECT_EQ(ValueToY(lay, nan, 100.0, -0.5), lay.y0);
    EXPECT_EQ(TimeToX(lay, inf, 0.0, 1.0), lay.x0);
    // Converting a double outside the int range is undefined in C++, so the limit must be applied
    // before the cast.
    EXPECT_EQ(TruncPixel(1e300), kPixelLimit);
    EXPECT_EQ(TruncPixel(-2.9), -2);  // toward zero
    PLOT_LAYOUT flat = lay;
    // A plot without height would otherwise make the scale 10 / 0.
    flat.height = 0;
    EXPECT_EQ(ScalePerPixel(flat, 10.0f), 0.0f);
}

TEST(PlotGeometry, ScaleMapsMaxToTopAndMinToBottom) {
    PLOT_LAYOUT lay = TestLayout();
    // A range of 10 spread over the plot height. The middle row then reads back as 110 - 5 = 105,
    // with the tolerance covering the halved integer height.
    float per = ScalePerPixel(lay, 10.0f);
    EXPECT_EQ(ValueToY(lay, 110.0, 110.0, per), lay.y0);
    EXPECT_NEAR(ValueToY(lay, 100.0, 110.0, per), lay.y0 + lay.height, 1);  // float per-pixel may truncate one short
    float tpp = TimePerPixel(lay, 0, 1000);
    EXPECT_EQ(TimeToX(lay, 1000, 0, tpp), lay.x0 + lay.width);
    // the click's value is the inverse of the row
    EXPECT_NEAR(YToValue(lay, lay.y0 + lay.height / 2, 110.0f, per), 105.0f, 0.1f);
}

TEST(PlotGeometry, ClicksOutsideThePlotAreIgnoredAndIndicesClamped) {
    PLOT_LAYOUT lay = TestLayout();
    // The top and bottom limits are exclusive while the left edge x0 is inclusive: clickTop itself
    // is outside, clickTop + 1 at x0 is inside.
    EXPECT_FALSE(ClickInPlot(lay, lay.x0 + 5, lay.clickTop));
    EXPECT_FALSE(ClickInPlot(lay, lay.x0 + 5, lay.clickBottom));
    EXPECT_FALSE(ClickInPlot(lay, lay.x0 - 1, lay.clickTop + 5));
    EXPECT_TRUE(ClickInPlot(lay, lay.x0, lay.clickTop + 1));
    // left of the plot and far right never leave the store
    EXPECT_EQ(RightClickIndex(lay, 0, 1000), 0u);
    EXPECT_EQ(LeftClickIndex(lay, -40, 1000), 0u);
    EXPECT_EQ(LeftClickIndex(lay, 5000, 1000), 999u);
    EXPECT_EQ(RightClickIndex(lay, 5000, 1000), 999u);
    // With an empty store the last index, count - 1, would wrap around in unsigned arithmetic, so
    // 0 is expected.
    EXPECT_EQ(LeftClickIndex(lay, 100, 0), 0u);
    if (!kHandheld) {
        // x * (count / (R + 7)), truncated
        float per = 1000.0f / static_cast<float>(600 + 7);
        // 1000 / 607 is about 1.647, and 300 times that is 494.2, so sample 494 is hit.
        EXPECT_EQ(LeftClickIndex(lay, 300, 1000), static_cast<unsigned>(300.0f * per));
        EXPECT_EQ(RightClickIndex(lay, lay.x0 + 294, 1000), 500u);  // (x - 7) * 1000 / 588
    } else {
        EXPECT_EQ(LeftClickIndex(lay, 115, 1000), 500u);
    }
}

struct MoveCase {
    CURSOR_MOVE move;
    unsigned cursor;
    unsigned count;
    // Only the thumb move uses this position. The track row passes 321 too and expects the cursor
    // to stay at 10.
    long thumb;
    unsigned want;
};

TEST(PlotGeometry, CursorMoves) {
    // A page is 100 samples in these rows. Going left moves by 100 (500 to 400), going right by
    // 110 (200 to 310), and 950 + 110 is held at the last index, 999. An empty store gives 0 for a
    // move to the right.
    const MoveCase cases[] = {
        {CURSOR_PAGE_RIGHT, 200, 1000, 0, 310},  // a page plus a tenth of it
        {CURSOR_PAGE_RIGHT, 950, 1000, 0, 999},
        {CURSOR_PAGE_LEFT, 500, 1000, 0, 400},
        {CURSOR_PAGE_LEFT, 99, 1000, 0, 0},  // within the first page
        {CURSOR_LINE_LEFT, 0, 1000, 0, 0},
        {CURSOR_TO_START, 10, 1000, 0, 9},  // one back, not to 0
        {CURSOR_LINE_RIGHT, 999, 1000, 0, 999},
        {CURSOR_TO_END, 10, 1000, 0, 11},
        {CURSOR_THUMB, 10, 1000, 1200, 999},
        {CURSOR_THUMB, 10, 1000, 321, 321},
        {CURSOR_TRACK, 10, 1000, 321, 10},
        {CURSOR_PAGE_RIGHT, 0, 0, 0, 0},
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(MoveCursor(c.move, c.cursor, c.count, c.thumb), c.want) << c.move << " from " << c.cursor;
    // The number is counted from 1, so 7 means index 6. Zero and numbers past the end are clamped
    // to the first and last sample.
    EXPECT_EQ(GotoSampleIndex(0, 50), 0u);
    EXPECT_EQ(GotoSampleIndex(7, 50), 6u);
    EXPECT_EQ(GotoSampleIndex(51, 50), 49u);
}

struct DischargeCase {
    // In l/s; the text switches to m3/s only above 10000, so 12345.6 reads 12.35 and exactly 10000
    // stays in l/s.
    float q;
    const char16_t* desktop;
    const char16_t* handheld;
};

TEST(MeasureTexts, DischargeUnitsByStrictComparison) {
    // The decimals follow the same rule: above 1000 there is one, at exactly 1000 and below there
    // are two.
    const DischargeCase cases[] = {
        {12345.6f, u"Sonde 2 12.35[m3/s], 7", u"S2 12.35[m3/s], 7"},
        {10000.0f, u"Sonde 2 10000.0[l/s], 7", u"S2 10000.0[l/s], 7"},
        {1234.5f, u"Sonde 2 1234.5[l/s], 7", u"S2 1234.5[l/s], 7"},
        {1000.0f, u"Sonde 2 1000.00[l/s], 7", u"S2 1000.00[l/s], 7"},
        {0.0f, u"Sonde 2 0.00[l/s], 7", u"S2 0.00[l/s], 7"},
    };
    for (const DischargeCase& c : cases)
        EXPECT_EQ(DischargeText(2, c.q, 7), kHandheld ? c.handheld : c.desktop);
    // The change is relative to the last argument: (110 - 100) / 100 gives 10.0%.
    EXPECT_EQ(DischargeChangeText(1, 110.0f, 3, 100.0f), kHandheld ? u"S1 110.00[l/s], 3 -> 10.0%" : u"Sonde 1 110.00[l/s], 3 -> 10.0%");
    // nothing to compare with: no infinite percentage
    EXPECT_EQ(PercentChange(5.0, 0.0), 0.0);
}

TEST(MeasureTexts, StatusModesAndReadouts) {
    // Mode 0 shows a signed difference, 100 - 150.5 = -50.5.
    EXPECT_EQ(StatusText(0, 1, 100.0f, 150.5f, 0.0f, 4), u"D1:-50.5[uS], 4");
    EXPECT_EQ(StatusText(1, 1, 0, 0, 20000.0f, 4), u" 20.00[m3/s], 4");
    EXPECT_EQ(StatusText(1, 1, 0, 0, 1500.0f, 4), u" 1500.0[l/s], 4");
    EXPECT_EQ(StatusText(1, 1, 0, 0, 1000.0f, 4), u" 1000.00[l/s], 4");
    EXPECT_EQ(StatusText(2, 3, 0, 0, 0, 9), u"D3:9");
    EXPECT_EQ(NextStatusMode(0), 1);
    EXPECT_EQ(NextStatusMode(2), 0);
    if (!kHandheld) {
        // 18.25 is exact in binary and so a true tie; it is expected to round to the even digit,
        // 18.2 and not 18.3.
        EXPECT_EQ(LiveReadout(1, 18.25f, 512.0f, false), u"Sonde 1:18.2\u00B0C 512.0uS/cm");
        EXPECT_EQ(MomentaryReadout(1, 18.0f, 512.0f, false), u"Mom 1:18.0\u00B0C 512.0uS/cm");
        // The flag turns the reading into a velocity with three decimals and drops the
        // temperature.
        EXPECT_EQ(MomentaryReadout(1, 0, 1.5f, true), u"Mom 1:1.500m/s");
        EXPECT_EQ(CursorReadout(2, 99.6f), u"Sonde 2 100uS/cm");
    } else {
        EXPECT_EQ(LiveReadout(1, 18.0f, 512.0f, false), u"S 1:512.0uS 18.0\u00B0C");
        EXPECT_EQ(MomentaryReadout(1, 0, 1.5f, true), u"Mom 1 :1.500m/s");
        EXPECT_EQ(CursorReadout(2, 99.6f), u"S2 100uS/cm");
    }
    EXPECT_EQ(LiveReadout(1, 0, 0.25f, true), u"Sonde 1:0.250[m/s]");
}

TEST(DateEntry, TakesNumbersWithinTheirRanges) {
    const DATE_FIELDS old{20, 6, 2013, 9, 50};
    std::u16string why;
    DATE_FIELDS d = ApplyDateText(u"3.4.2014 10:15", old, &why);
    EXPECT_EQ(d.day, 3);
    EXPECT_EQ(d.month, 4);
    EXPECT_EQ(d.year, 2014);
    EXPECT_EQ(d.hour, 10);
    EXPECT_EQ(d.minute, 15);
    EXPECT_TRUE(why.empty());

    d = ApplyDateText(u"1.2.3", old, &why);  // 5 characters: nothing changes
    EXPECT_EQ(d.day, 20);
    EXPECT_EQ(d.month, 6);

    d = ApplyDateText(u"12.6.2013", old, &why);  // no hour: the rest keeps its value
    EXPECT_EQ(d.day, 12);
    EXPECT_EQ(d.hour, 9);
    EXPECT_EQ(d.minute, 50);

    // Each field is judged on its own: the year is taken although day, month, hour and minute are
    // all refused and keep their old values.
    d = ApplyDateText(u"32.13.2014 24:60", old, &why);
    EXPECT_EQ(d.day, 20);
    EXPECT_EQ(d.month, 6);
    EXPECT_EQ(d.year, 2014);
    EXPECT_EQ(d.hour, 9);
    EXPECT_EQ(d.minute, 50);
    EXPECT_NE(why.find(u"Tag 32"), std::u16string::npos);
    EXPECT_NE(why.find(u"Minute 60"), std::u16string::npos);

    // Emptied so that the check below can only be met by a message from the next call.
    why.clear();
    d = ApplyDateText(u"0.0.2014 -1:5", old, &why);
    EXPECT_EQ(d.day, 20);
    EXPECT_EQ(d.hour, 9);
    EXPECT_EQ(d.minute, 5);
    EXPECT_FALSE(why.empty());
}

TEST(DateEntry, EndTimeKeepsTheDuration) {
    // The end time is changed in place. From 9:50 to 10:10 is 20 minutes, so a start moved to
    // 11:55 ends at 12:15.
    std::uint16_t h = 10, m = 10;
    ShiftEndTime({1, 1, 2014, 9, 50}, {1, 1, 2014, 11, 55}, h, m);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(m, 15);
    h = 0;
    m = 10;
    // The end at 0:10 belongs to the next day: 20 minutes after 23:50, hence 22:20 for a start at
    // 22:00.
    ShiftEndTime({1, 1, 2014, 23, 50}, {1, 1, 2014, 22, 0}, h, m);  // across midnight
    EXPECT_EQ(h, 22);
    EXPECT_EQ(m, 20);
}

TEST(MeasureView, DenseCurveKeepsEveryColumnsRange) {
    ASSERT_TRUE(AllocSamples());
    g_PlotLayout = DesktopPlotLayout(12, 8, 600, 362);
    g_ScaleCloudOnly = 0;
    std::memset(g_ScaleManual, 0, sizeof g_ScaleManual);
    const std::uint32_t count = 20000;
    for (std::uint32_t i = 0; i < count; ++i) {
        g_Samples[i].time = i * 10;
        // 7919 and 400 share no factor, so any 400 samples in a row take every value from 100 to
        // 499 once, and neighbours lie far apart. A column that lost its extremes would show up.
        g_Samples[i].value[0] = 100.0f + static_cast<float>((i * 7919u) % 400u);
        g_Samples[i].valid[0] = (i % 13) != 0;  // some samples carry no value
    }
    g_SampleCount = count;
    g_ChannelCount = 1;
    RefreshDisplay(true);
    std::vector<PLOT_POINT> pts(kSampleSlots);
    std::uint32_t n = BuildCurve(0, pts.data());
    // Up to four points per column, and one column more than the width because both edges are
    // drawn on.
    EXPECT_LE(n, 4u * static_cast<unsigned>(g_PlotLayout.width + 1));
    // per column the lowest and highest row of all samples is drawn
    std::map<int, std::pair<int, int>> want, got;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!g_Samples[i].valid[0]) continue;
        int x = TimeX(g_Samples[i].time), y = ValueY(0, g_Samples[i].value[0]);
        // The first sample of a column sets both bounds to its row; later ones can only widen
        // them.
        auto [it, fresh] = want.try_emplace(x, y, y);
        if (!fresh) it->second = {std::min(it->second.first, y), std::max(it->second.second, y)};
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        auto [it, fresh] = got.try_emplace(pts[i].x, pts[i].y, pts[i].y);
        if (!fresh) it->second = {std::min(it->second.first, pts[i].y), std::max(it->second.second, pts[i].y)};
    }
    // Comparing whole maps also catches columns that are missing or drawn without a valid sample.
    EXPECT_EQ(got, want);
    FreeSamples();
}
