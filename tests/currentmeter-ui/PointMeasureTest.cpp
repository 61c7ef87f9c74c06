// Readings, finishing of a point, the raw log, the point display's texts and
// the geometry of the graphs, without a window system.
#include "currentmeter/PointMeasure.h"
#include "currentmeter/SectionGraph.h"
#include "platform/Text.h"
#include "stations/Station.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Readings of one point through the statistics as the point dialog adds them.
VERTICAL Measure(std::initializer_list<float> xs, std::uint32_t p = 0) {
    VERTICAL v{};
    std::vector<SAMPLE> r(xs.size());
    std::uint32_t k = 0;
    for (float x : xs) {
        // The record is filled before the call, since AddPointReading gets the array together with
        // the index of the newest reading.
        r[k].value[2] = x;
        AddPointReading(v, p, x, r.data(), k);
        // AddPointReading does not count the reading; its caller raises the count once the reading
        // is in.
        v.readingCount[p] += 1;
        ++k;
    }
    return v;
}

}  // namespace

// Until a point is finished v.v holds the plain sum of its readings, so the mean is 3.6 / 3 = 1.2.
// The deviation divides by n - 1: -0.2, 0 and 0.2 give 0.08 / 2 = 0.04, whose root is 0.2;
// dividing by n would give about 0.163.
TEST(PointReadings, StatisticsOfAPoint) {
    VERTICAL v = Measure({1.0f, 1.2f, 1.4f}, 3);
    EXPECT_NEAR(v.v[3] / 3, 1.2f, 1e-5);
    EXPECT_FLOAT_EQ(v.vMin[3], 1.0f);
    EXPECT_FLOAT_EQ(v.vMax[3], 1.4f);
    EXPECT_NEAR(v.vDelta[3], 0.4f, 1e-5);
    EXPECT_NEAR(v.vStdDev[3], 0.2f, 1e-5);
    // a point measured again in a new run: no reading of this run to spread over
    VERTICAL again{};
    // Two earlier readings with the sum 2.0 are in the point, but the index of the run starts at 0
    // again and there is no array. The new reading must still reach the sum, 2.0 + 1.0 = 3.0,
    // without a look into the null pointer.
    again.readingCount[0] = 2;
    again.v[0] = 2.0f;
    AddPointReading(again, 0, 1.0f, nullptr, 0);
    EXPECT_EQ(again.vStdDev[0], 0.0f);
    EXPECT_FLOAT_EQ(again.v[0], 3.0f);
}

// The first reading is set equal to the start level. The difference, 1.52 - 0.37 = 1.15, goes into
// offset, which the caller keeps for the later readings: 0.40 becomes 1.55 and 0.30 becomes 1.45.
// Sum, minimum and maximum hold these shifted levels.
TEST(PointReadings, GaugeOffsetFromTheFirstReading) {
    FLUEGELMEAS m{};
    m.startLevel = 1.52f;
    VERTICAL v{};
    float offset = 0;
    AddGaugeReading(v, m, 0.37f, offset);
    EXPECT_NEAR(offset, 1.15f, 1e-5);
    AddGaugeReading(v, m, 0.40f, offset);
    EXPECT_NEAR(v.gaugeCur, 1.55f, 1e-5);
    AddGaugeReading(v, m, 0.30f, offset);
    EXPECT_NEAR(v.gaugeMax, 1.55f, 1e-5);
    EXPECT_NEAR(v.gaugeMin, 1.45f, 1e-5);
    EXPECT_EQ(v.gaugeCount, 3u);
    EXPECT_NEAR(v.gaugeSum, 1.52f + 1.55f + 1.45f, 1e-4);
}

// The reciprocal of the period is looked up between the rows of the calibration table: 1 / 0.5 = 2
// lies a third of the way from 1 to 4, so the velocity is 0.5 + 1.5 / 3 = 1.0.
TEST(PointReadings, PeriodsThatGiveNoVelocity) {
    CALIBRATION c{};
    c.pointCount = 2;
    c.nTable[0] = 1;
    c.vTable[0] = 0.5f;
    c.nTable[1] = 4;
    c.vTable[1] = 2.0f;
    float x = -1;
    EXPECT_TRUE(ReadingVelocity(c, 0.5f, x));
    EXPECT_NEAR(x, 1.0f, 1e-5);
    // 1e-40 is above zero, but its reciprocal is too large for a float, so a test for zero or less
    // would not be enough.
    for (float period : {0.0f, -1.0f, std::nanf(""), INFINITY, 1e-40f}) {
        x = -1;
        EXPECT_FALSE(ReadingVelocity(c, period, x)) << period;
    }
    // 2.9 seconds are cut to 2, not rounded. An end before the start gives 0, as the unsigned
    // result has no room for a negative difference.
    EXPECT_EQ(PointSeconds(12.9f, 10.0f), 2u);
    EXPECT_EQ(PointSeconds(9.0f, 10.0f), 0u);
}

TEST(FinishingAPoint, MeasuredTypedAndFinished) {
    PointEntries e;
    e.bedLevel = 0.7f;
    e.gaugeAbs = 1.5f;
    e.depth = 0.3f;
    e.mean = 0.8f;
    e.vMin = 0.6f;
    e.vMax = 1.0f;
    e.stdDev = 0.1f;
    e.fValue = 0.5f;

    // measured: the sum becomes the mean, the typed fields are not taken
    VERTICAL v = Measure({3.0f, 0.6f, 0.0f});
    // The sum 3.6 over three readings becomes the mean 1.2, and the count falls to 0, the sign
    // that v.v now holds a mean and must not be divided again. The depth is taken from the entries
    // here too; the typed mean 0.8 and f-value 0.5 are not.
    v.status[0] = 30;
    e.time = 30;
    FinishPoint(v, 0, e, PointMove::Down);
    EXPECT_NEAR(v.v[0], 1.2f, 1e-5);
    EXPECT_EQ(v.readingCount[0], 0u);
    EXPECT_EQ(v.status[0], 30u);
    EXPECT_EQ(v.fValue, 0.0f);
    EXPECT_FLOAT_EQ(v.depth[0], 0.3f);

    struct Case {
        long time;
        PointMove move;
        float mean;
        std::uint32_t status;
        float vMax;
    };
    const Case cases[] = {
        {1, PointMove::Down, 0.8f, 1, 1.0f},      // typed in, moving down: the time typed
        {0, PointMove::Down, 0.8f, 0, 1.0f},
        {0, PointMove::Other, 0.8f, 1, 0.0f},     // other moves: 1 for a mean, no min/max
        {0, PointMove::Other, 0.0f, 0, 0.0f},
        {-5, PointMove::Down, 0.8f, 0, 0.0f},     // negative time counts as measured
    };
    for (const Case& c : cases) {
        // Each case starts from an empty vertical, so the one with the negative time has no
        // readings to average: its mean must be 0, not the NaN of 0 / 0.
        VERTICAL t{};
        PointEntries typed = e;
        typed.time = c.time;
        typed.mean = c.mean;
        FinishPoint(t, 0, typed, c.move);
        EXPECT_FLOAT_EQ(t.v[0], c.time < 0 ? 0.0f : c.mean) << c.time;
        EXPECT_EQ(t.status[0], c.status) << c.time;
        EXPECT_FLOAT_EQ(t.vMax[0], c.vMax) << c.time;
        EXPECT_FLOAT_EQ(t.bedLevel, 0.7f);
        // Gauge level 1.5 less bed level 0.7, whatever the time and the move.
        EXPECT_NEAR(t.waterDepth, 0.8f, 1e-5);
        EXPECT_FLOAT_EQ(t.fValue, c.time < 0 ? 0.0f : 0.5f);
    }
    // A finished vertical is left as it is; otherwise the sum 2 over two readings would turn into
    // 1 and the count into 0.
    VERTICAL done{};
    done.finished = 1;
    done.readingCount[0] = 2;
    done.v[0] = 2;
    FinishPoint(done, 0, e, PointMove::Down);
    EXPECT_FLOAT_EQ(done.v[0], 2.0f);
    EXPECT_EQ(done.readingCount[0], 2u);
}

TEST(RawLog, LinesAndAppending) {
    STATION s{};
    SlotCopy(s.owner, u"ABCDE");
    SlotCopy(s.stationNumber, u"123");
    SlotCopy(s.stationName, u"M\u00FChlebach");
    // SYSTEMTIME has the weekday between month and day, so the date is the 3rd of April. The
    // opening line writes day and month without a leading zero, the time with one, and the umlaut
    // as the single byte 0xFC.
    const SYSTEMTIME t{2014, 4, 5, 3, 9, 5, 0, 0};
    EXPECT_EQ(RawLogOpeningLine(s, t), "FL\t2014\tABCDE\t123\tM\xFChlebach\t3.4.2014 09:05\r\n");
    VERTICAL v{};
    // The log writes the vertical's number and the point's index as stored, from 0, while the
    // point display adds 1 to both.
    v.number = 2;
    v.x = 1.5f;
    v.depth[1] = 0.25f;
    EXPECT_EQ(RawLogReadingLine(v, 1, 0.4567f, 0.5f, 12.0f), "F\t2/1\t1.500\t0.250\t0.457\t0.500000\t12\r\n");
    EXPECT_EQ(RawLogName(u"C:\\x\\A-1-2.dmo"), u"C:\\x\\A-1-2.dmf");

    TempDir dir("rivlog");
    const std::u16string path = FromUtf8((dir.Path() / "a.dmf").string());
    // The file is closed and opened again between the lines, so the second opening has to keep
    // what is there and write behind it: two lines of five bytes give the 10 bytes read below.
    for (const char* line : {"one\r\n", "two\r\n"}) {
        FileHandle f = OpenRawLog(path);
        ASSERT_NE(f, kNoFile);
        EXPECT_TRUE(AppendRawLog(f, line));
        FileClose(f);
    }
    FileHandle f = FileOpen(path, FILE_READ);
    char buf[32] = {};
    EXPECT_EQ(FileRead(f, buf, sizeof buf), 10);
    FileClose(f);
    EXPECT_STREQ(buf, "one\r\ntwo\r\n");
    EXPECT_FALSE(AppendRawLog(kNoFile, "x"));
}

TEST(PointDisplay, TextsOfAPoint) {
    FLUEGELMEAS m{};
    m.rodAtTouch = 1.0f;
    m.startLevel = 1.5f;
    VERTICAL v = Measure({1.0f, 1.2f, 1.4f});
    v.number = 0;
    v.x = 2.5f;
    v.pointCount = 2;
    v.depth[0] = 0.2f;
    v.calibration.diameter = 0.1f;
    v.pulsePreset = 10;
    // The percentage is the spread over the mean, 0.4 / 1.2 = 33.33%. The rod value 0.750 is 1.0
    // less the depth 0.2 and half the diameter 0.1.
    PointTexts t = PointValueTexts(v, m, 0, 13);
    EXPECT_EQ(t.header, u"Vertikale 1 bei 2.500[m]");
    EXPECT_EQ(t.title, u"Vertikale 1,Pos:1/2");
    EXPECT_EQ(t.mean, u"1.200");
    EXPECT_EQ(t.count, u"3");
    EXPECT_EQ(t.rod, u"0.750");
    EXPECT_EQ(t.contactCurrent, u"13");
    EXPECT_EQ(t.deltaPercent, u"33.33%");
    EXPECT_EQ(t.stdDev, u"0.200");
    EXPECT_TRUE(t.kreps.empty());  // f-value 0: the field stays
    EXPECT_TRUE(t.gauge.empty());  // no gauge reading: the line stays
    // after finishing: the mean, no readings
    v.v[0] = 1.2f;
    v.readingCount[0] = 0;
    EXPECT_EQ(PointValueTexts(v, m, 0, 13).mean, u"1.200");

    v.fValue = 0.8f;
    v.waterDepth = 1.0f;
    v.vSurface = 1.0f;
    v.gaugeCount = 2;
    // 3.0 over two readings gives the mean 1.5. The gauge line shows the current level, this mean,
    // and then minimum and maximum as distances from it: 1.4 - 1.5 and 1.6 - 1.5.
    v.gaugeSum = 3.0f;
    v.gaugeCur = 1.6f;
    v.gaugeMin = 1.4f;
    v.gaugeMax = 1.6f;
    t = PointValueTexts(v, m, 0, 13);
    EXPECT_EQ(t.kreps, u"0.773");
    EXPECT_EQ(t.gauge, u"1.600 / 1.500 / -0.100 / 0.100 ");
    VERTICAL still{};
    // A mean of 0 gives a dash instead of a division by it, and the point index 99 is held to the
    // last slot, shown as position 10.
    EXPECT_EQ(PointValueTexts(still, m, 0, 0).deltaPercent, u"-");
    EXPECT_EQ(PointValueTexts(still, m, 99, 0).title, u"Vertikale 1,Pos:10/0");
}

TEST(SectionGraphGeometry, ScalesOfSeveralVerticals) {
    SectionGraph g;
    g.left = 300, g.top = 29, g.right = 765, g.bottom = 351, g.mx = 15, g.my = 16;
    std::vector<SAMPLE> e;
    const float beds[] = {0.9f, 0.5f, 0.7f}, fs[] = {0.2f, 0.6f, 0.3f}, xs[] = {0.5f, 2.0f, 3.5f};
    for (int i = 0; i < 3; ++i) {
        VERTICAL v{};
        v.bedLevel = beds[i];
        v.waterDepth = 1.5f - beds[i];
        v.fValue = fs[i];
        v.x = xs[i];
        // GraphEntryOf uses a SAMPLE as carrier: time is the position in millimetres, rounded, and
        // the values are bed level, f-value and water level, here 1.5 throughout.
        e.push_back(GraphEntryOf(v));
    }
    EXPECT_EQ(e[1].time, 2000u);
    VERTICAL at{};
    at.x = 2.3f;  // 2299.99... mm in float
    EXPECT_EQ(GraphEntryOf(at).time, 2300u);
    EXPECT_FLOAT_EQ(e[1].value[2], 1.5f);
    // The level scale is stretched upwards to 1.5 + 3 x (1.5 - 0.5) = 4.5, so the water lies at
    // 1.0 of 4.0, a quarter up. The f scale is stretched downwards by a third of its maximum, to
    // -0.2, so f = 0 lies at 0.2 of 0.8, a quarter as well.
    ComputeGraphScales(g, e.data(), 3);
    EXPECT_FLOAT_EQ(g.scaleMin[0], 0.5f);
    EXPECT_NEAR(g.scaleMax[0], 1.5f + 3 * 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(g.scaleMax[1], 0.6f);
    EXPECT_NEAR(g.scaleMin[1], -0.2f, 1e-5);
    EXPECT_EQ(g.firstShownX, 500);
    EXPECT_EQ(g.lastShownX, 3500);
    // the water surface lies a quarter up, level with f = 0
    EXPECT_NEAR(GraphRow(g, 2, 1.5f), GraphRow(g, 1, 0.0f), 1);
    EXPECT_NEAR(GraphRow(g, 0, 0.5f), g.bottom, 1);
    // Columns are shifted by half of mx, 15 / 2 = 7 in whole numbers.
    EXPECT_EQ(GraphColumn(g, 500), g.left + 7);
    EXPECT_NEAR(GraphColumn(g, 3500), g.right + 7, 1);
}

TEST(SectionGraphGeometry, DegenerateScalesStayInThePicture) {
    SectionGraph g;
    g.left = 300, g.top = 29, g.right = 765, g.bottom = 351, g.mx = 15;
    VERTICAL v{};
    v.bedLevel = 1.0f;  // one vertical, no water, no f-value
    v.x = 2.0f;
    SAMPLE e = GraphEntryOf(v);
    // A single vertical without an f-value has no range in position or f. Both scales per pixel
    // become 0, and column and row must still come out inside the picture without a division by
    // them.
    ComputeGraphScales(g, &e, 1);
    EXPECT_EQ(g.timePerPixel, 0.0f);
    EXPECT_EQ(g.scalePerPixel[1], 0.0f);
    EXPECT_EQ(GraphColumn(g, 2000), g.left + 7);
    const int row = GraphRow(g, 1, 0.0f);
    EXPECT_GE(row, g.top);
    EXPECT_LE(row, g.bottom);
    ComputeGraphScales(g, nullptr, 0);  // no verticals at all
    EXPECT_EQ(g.firstShownX, 0);
    // The quotient 1e60 is held to 30000 and NaN becomes 0, since converting such a double to int
    // is undefined.
    EXPECT_EQ(PixelOffset(1e30, 1e-30), 30000);
    EXPECT_EQ(PixelOffset(std::nan(""), 1.0), 0);
    VERTICAL bad{};
    // A negative position is held to 0, because time is unsigned.
    bad.x = -4.0f;
    EXPECT_EQ(GraphEntryOf(bad).time, 0u);
}

TEST(SectionGraphGeometry, ClickPicksTheNearestVertical) {
    SectionGraph g;
    const std::int32_t px[] = {100, 140, 200};
    std::memcpy(g.verticalPixelX, px, sizeof px);
    struct Case {
        int x;
        std::uint32_t want;
    };
    const Case cases[] = {{90, 0}, {120, 0}, {121, 1}, {170, 1}, {171, 2}, {210, 2}, {211, 3}};
    for (const Case& c : cases) EXPECT_EQ(PickVertical(g, c.x, 3), c.want) << c.x;
    EXPECT_EQ(PickVertical(g, 111, 1), 1u);  // one vertical: 10 pixels to either side
    EXPECT_EQ(PickVertical(g, 110, 1), 0u);
}

TEST(ProfileGeometry, PointsLabelsAndAxis) {
    VERTICAL v{};
    v.pointCount = 2;
    v.bedLevel = 1.0f;
    v.waterDepth = 1.0f;
    v.depth[0] = 0.2f;
    v.depth[1] = 0.8f;
    v.v[0] = 1.0f;
    v.v[1] = 0.0f;
    v.vSurface = 1.0f;
    v.vBed = 0.5f;
    // The axis stands at 100 + 10 / 2 = 105, and the largest velocity, 1 m/s, lies 100 pixels to
    // its right. The depth 1.0 is spread over the rows 50 to 250, so 0.2 comes to 50 + 0.2 x 200 =
    // 90. Surface, two measured points and bed make the four points of the line.
    ProfilePlot p = PlotProfile(v, 100, 50, 200, 250, 10, 10);
    EXPECT_EQ(p.frameTop, 40);
    EXPECT_EQ(p.frameRight, 230);
    ASSERT_EQ(p.line.size(), 4u);
    EXPECT_EQ(p.line[0].x, 205);   // 1 m/s at the full width
    EXPECT_EQ(p.line[0].y, 50);    // surface
    EXPECT_EQ(p.line[1].y, 90);    // 0.2 of the depth
    EXPECT_EQ(p.line[2].x, 105);   // 0 m/s on the axis
    EXPECT_EQ(p.line[3].y, 250);   // bed
    std::vector<std::u16string> texts;
    for (const ProfileLabel& l : p.labels) texts.push_back(l.text);
    // no velocity label for the point at 0
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"1.000[m/s]", u"1.000[m/s]", u"0.200[m]", u"0.800[m]",
                                                  u"0.500[m/s]"}));
    EXPECT_EQ(p.axisCorner.y, 250);
    EXPECT_EQ(p.axisEnd.x, 210);

    v.pointCount = 1;
    EXPECT_TRUE(PlotProfile(v, 100, 50, 200, 250, 10, 10).line.empty());
    VERTICAL still{};  // all velocities and the depth 0: no division
    still.pointCount = 3;
    ProfilePlot s = PlotProfile(still, 100, 50, 200, 250, 10, 10);
    for (const PlotPoint& q : s.line) EXPECT_EQ(q.x, 105);
}
