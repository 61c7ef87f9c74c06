// The salt-dilution report page, drawn into a recording context.
#include "PrintFixture.h"

#include "platform/Text.h"

#include <algorithm>

namespace {

// Keeps the recording together with its page rectangle, because the tests compare drawn positions
// with the page.
struct Drawn {
    RecordingContext rec{{4960, 7016}, 600};
    PAGE_RECT page{};
};

Drawn Draw(const SALT_PRINT_DATA& p) {
    Drawn d;
    d.page = RecorderPage(p.printDetails == 1);
    // The scales must come first: they are kept in globals such as g_PrintScaleX, and drawing
    // would otherwise use those of the previous page.
    PrepareSaltPrintScales(p, d.page);
    DrawSaltPage(d.rec, d.page, p);
    return d;
}

// The pointers lead into the recording, in drawing order, so rec must outlive the result.
std::vector<const DrawOp*> Polylines(const RecordingContext& rec) {
    std::vector<const DrawOp*> out;
    for (const DrawOp& op : rec.ops())
        if (op.kind == DrawOp::POLYLINE) out.push_back(&op);
    return out;
}

}  // namespace

TEST(PrintPage, RectangleFromPrintableSizeAndMargins) {
    // Sizes are in mm, margins in 0.01 mm. Heights run downwards as negative numbers: 27000 - 1000
    // - 1000 gives -25000.
    const PAGE_RECT full = MakePageRect(210, 270, 1500, 1000, 500, 1000, false);
    EXPECT_EQ(full.left, 1500);
    EXPECT_EQ(full.top, -1000);
    EXPECT_EQ(full.width, 21000 - 1500 - 500);
    EXPECT_EQ(full.height, -25000);
    // With details the graph takes two thirds: 25000 -> 16666, line unit -555.
    const PAGE_RECT details = MakePageRect(210, 270, 1500, 1000, 500, 1000, true);
    EXPECT_EQ(details.height, -16666);
    // Integer division cuts towards zero: 16666 / 30 is 555.5 and becomes 555.
    EXPECT_EQ(details.height / 30, -555);
}

TEST(SaltPage, DetailedPageShowsCurvesMarkersDatesResultsAndTitle) {
    const SALT_PRINT_DATA p = SmallSaltMeasurement();
    const Drawn d = Draw(p);
    const RecordingContext& rec = d.rec;
    EXPECT_EQ(rec.Count(DrawOp::RECTANGLE), 3u);  // graph, date strip, text frame

    // One curve per shown probe, in its colour and the curve width.
    auto lines = Polylines(rec);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->pen.color, p.colors[0]);
    EXPECT_EQ(lines[1]->pen.color, p.colors[1]);
    EXPECT_EQ(lines[0]->pen.width, 40);
    EXPECT_EQ(lines[0]->points.size(), 50u);

    // The probe's deviation is taken from the mean: (900 - 950) / 950 = -5.26%. The recalculated
    // 1010 equals its own mean, hence +0.00%.
    for (const char16_t* t :
         {u"500.0 [uS/cm]", u"400.0 [uS/cm]", u"300.0 [uS/cm]", u"200.0 [uS/cm]", u"B1", u"E1", u"B2", u"E2",
          u"Basis 1:100.0", u"01.06.2024 10:30", u"01.06.2024", u"11:05", u"Datum:    1.6.2024 10:30",
          u"Zeit:       10:30  bis 11:05", u"Resultat: 950.0l/s", u"Nachgerechnet: 1010.0l/s",
          u"bei Pegel:  1.250m  1.500m", u"Salz: NaCl = 2.000[(uS/cm)/(mg/l)]@25\u00B0C", u"Salzmenge: 5.000 kg",
          u"Messzeit: 02min 05', 50 Messwerte", u"Startwerte: 1.00%, 0 0", u"Stopwerte: 10.0%, 0 0",
          u"Dok: TWEGo-2001-2406011030 V 2.1.0-2", u"Sonde: 1 ", u"Sonde: 2 ", u"Resultat: 900.0l/s, -5.26%",
          u"Nachger.:1010.0l/s, +0.00%", u"Messzeit: 00min 35', 35 Messwerte",
          u"Salzverd\u00FCnnung TWEGo 2001 Aare, Pegel 1.250[m], Abfluss 1010[l/s]"})
        EXPECT_TRUE(HasText(rec, t)) << ToUtf8(t);
    // The "N" markers belong to corrected points, and this measurement has none.
    EXPECT_TRUE(rec.Texts(u"NB").empty());

    // The title is centred in the top margin, above the page rectangle.
    const DrawOp* title = rec.Texts(u"Salzverd")[0];
    EXPECT_EQ(title->align, unsigned(ALIGN_CENTER | ALIGN_TOP));
    // Up is the larger y, so a title above the rectangle has a y greater than its top.
    EXPECT_GT(title->points[0].y, d.page.top);
    EXPECT_EQ(title->font.weight, 700);
}

TEST(SaltPage, WithoutDetailsOnlyGraphDatesAndTitle) {
    SALT_PRINT_DATA p = SmallSaltMeasurement();
    p.printDetails = 0;
    const Drawn d = Draw(p);
    EXPECT_TRUE(d.rec.Texts(u"Resultat").empty());
    EXPECT_TRUE(d.rec.Texts(u"Sonde").empty());
    EXPECT_TRUE(HasText(d.rec, u"01.06.2024 10:30"));
    // The text frame lies below the page rectangle.
    const DrawOp& textFrame = d.rec.ops()[2];
    ASSERT_EQ(textFrame.kind, DrawOp::RECTANGLE);
    EXPECT_LT(textFrame.points[0].y, d.page.top + d.page.height);
}

TEST(SaltPage, DischargeUnitFollowsTheMean) {
    struct Case {
        float result, result2;
        const char16_t* line;
        const char16_t* title;
    };
    // The format is chosen from the value before rounding: 999.96 is below 1000, keeps its decimal
    // and reads 1000.0, while 12340 l/s turns into 12.34 m3/s. In the last case the recalculated
    // line follows the first mean, 990, and keeps one decimal; the title formats 1010 by its own
    // size and has none.
    const Case cases[] = {
        {950.0f, 950.0f, u"Resultat: 950.0l/s", u", Abfluss 950.0[l/s]"},
        {999.96f, 999.96f, u"Resultat: 1000.0l/s", u", Abfluss 1000.0[l/s]"},
        {1500.0f, 1500.0f, u"Resultat: 1500l/s", u", Abfluss 1500[l/s]"},
        {12340.0f, 12340.0f, u"Resultat: 12.34m3/s", u", Abfluss 12.34[m3/s]"},
        {990.0f, 1010.0f, u"Nachgerechnet: 1010.0l/s", u", Abfluss 1010[l/s]"},
    };
    for (const Case& c : cases) {
        SALT_PRINT_DATA p = SmallSaltMeasurement();
        p.meas.result = c.result;
        p.meas.result2 = c.result2;
        const Drawn d = Draw(p);
        EXPECT_TRUE(HasText(d.rec, c.line)) << ToUtf8(c.line);
        EXPECT_FALSE(d.rec.Texts(c.title).empty()) << ToUtf8(c.title);
    }
}

TEST(SaltPage, LongCurveGoesOutInChainedPolylines) {
    SALT_PRINT_DATA p = SmallSaltMeasurement();
    p.samples.clear();
    for (int i = 0; i < 2500; ++i) {
        SAMPLE s{};
        s.time = static_cast<std::uint32_t>(i);
        s.value[0] = 200.0f;
        s.valid[0] = 1;
        p.samples.push_back(s);
    }
    p.lastShownX = 2500;
    const PAGE_RECT page = RecorderPage(true);
    PrepareSaltPrintScales(p, page);
    const auto lines = SaltCurvePolylines(p, page, 0);
    // A piece takes up to 1001 points and the next one begins with the last point again, so the
    // curve has no gap: samples 0 to 1000, 1000 to 2000 and 2000 to 2499. That makes 2502 points
    // for 2500 samples.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 1001u);
    EXPECT_EQ(lines[1].size(), 1001u);
    EXPECT_EQ(lines[2].size(), 500u);
    EXPECT_EQ(lines[1].front().x, lines[0].back().x);
    EXPECT_EQ(lines[2].front().x, lines[1].back().x);
    EXPECT_EQ(lines[0].front().x, page.left);
}

TEST(SaltPage, CurvePointsStayInsideTheGraphAndStartAtItsLeftEdge) {
    SALT_PRINT_DATA p = SmallSaltMeasurement();
    p.samples[10].value[0] = 5000.0f;  // above the scale
    p.samples[11].value[0] = -5000.0f; // below it
    // Samples lie 10 time units apart, so 100 is sample 10, and 40 of the 50 samples remain.
    p.firstShownX = 100;               // the window begins at sample 10
    const PAGE_RECT page = RecorderPage(true);
    PrepareSaltPrintScales(p, page);
    const int H = -page.height, u = H / 30;
    const auto lines = SaltCurvePolylines(p, page, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 40u);
    EXPECT_EQ(lines[0][0].x, page.left);
    // Values off the scale are held at the limits instead of leaving the graph. With a height of
    // 16666 the unit u is 555, so the curve stays between 558 and 16111 below the top.
    EXPECT_EQ(lines[0][0].y, page.top - (u + 3));
    EXPECT_EQ(lines[0][1].y, page.top - (H - u));

    // One valid sample: a dot; none: no curve at all.
    for (SAMPLE& s : p.samples) s.valid[0] = 0;
    EXPECT_TRUE(SaltCurvePolylines(p, page, 0).empty());
    // A single point makes no line, so it is doubled and comes out as a dot.
    p.samples[30].valid[0] = 1;
    const auto dot = SaltCurvePolylines(p, page, 0);
    ASSERT_EQ(dot.size(), 1u);
    ASSERT_EQ(dot[0].size(), 2u);
    EXPECT_EQ(dot[0][0].x, dot[0][1].x);
    EXPECT_EQ(dot[0][0].y, dot[0][1].y);
}

TEST(SaltPage, MarkersFollowTheCloudsAndTheCorrections) {
    SALT_PRINT_DATA p = SmallSaltMeasurement();
    // Without a start and stop time probe 2 has no cloud, so it gets neither the first nor the
    // corrected markers.
    p.meas.probes[1].startTime = 0;
    p.meas.probes[1].stopTime = 0;
    p.redefinedMarkers = 1;
    p.meas.probes[0].startIndex = 7;
    const Drawn d = Draw(p);
    EXPECT_TRUE(HasText(d.rec, u"B1"));
    EXPECT_TRUE(HasText(d.rec, u"NB1"));
    EXPECT_TRUE(HasText(d.rec, u"NE1"));
    EXPECT_FALSE(HasText(d.rec, u"B2"));
    EXPECT_FALSE(HasText(d.rec, u"NB2"));
    // "NB1" sits 6 left of the line at the time of sample 7.
    const PAGE_RECT& page = d.page;
    // Sample 7 has the time 70, and the scale is time per page unit, hence the division.
    const int x7 = page.left + static_cast<int>(70.0 / static_cast<double>(g_PrintScaleX));
    EXPECT_EQ(d.rec.Texts(u"NB1")[0]->points[0].x, x7 - 6);
}

TEST(SaltPage, ZeroMeanAndFlatScalesDrawWithoutNonFiniteNumbers) {
    SALT_PRINT_DATA p = SmallSaltMeasurement();
    // Each of these zeros would end up as a divisor or an empty range: the mean, the base, the
    // cloud's duration, the value scale and the width of the window.
    p.meas.result = 0;
    p.meas.result2 = 0;
    p.meas.probes[0].startBaseSal = 0;
    p.meas.probes[0].stopTime = p.meas.probes[0].startTime;  // no base-line slope
    p.scalePerPixel[0] = 0;
    p.lastShownX = p.firstShownX;
    const Drawn d = Draw(p);
    // With a mean of 0 there is no deviation to compute, and the report shows 0 instead.
    EXPECT_TRUE(HasText(d.rec, u"Resultat: 900.0l/s, +0.00%"));
    for (const std::u16string& t : TextsOf(d.rec)) {
        EXPECT_EQ(t.find(u"inf"), std::u16string::npos) << ToUtf8(t);
        EXPECT_EQ(t.find(u"nan"), std::u16string::npos) << ToUtf8(t);
    }
}
