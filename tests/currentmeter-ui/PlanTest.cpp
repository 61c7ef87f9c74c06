// Section plan, parameters, results table and the vertical dialog's
// distances, without a window system.
#include "currentmeter/Section.h"
#include "currentmeter/SectionPlan.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The braces pick the vector's iterator-pair constructor, because pointers do not convert to
// float. The result is a copy of the first n places, so n must not exceed the plan's size.
std::vector<float> Plan(std::uint32_t n) { return {g_PlannedX, g_PlannedX + n}; }

// The tolerance of 0.0005 fits expected values written to three decimals, such as 3.667 for
// 3.6667.
void ExpectPlan(std::uint32_t n, std::vector<float> want) {
    std::vector<float> got = Plan(n);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.0005) << "vertical " << i;
}

}  // namespace

// The second argument is the index of the last place that is given. The places up to it are
// mirrored at the width and the rest spread evenly between: with width 10 and the first at 1, the
// last is at 9 and five verticals lie (9 - 1) / 4 = 2 apart.
TEST(DistributeVerticals, MirrorsAndSpacesEvenly) {
    g_FluegelMeas = {};
    g_FluegelMeas.surfaceWidth = 10;
    std::memset(g_PlannedX, 0, sizeof g_PlannedX);
    g_PlannedX[0] = 1;
    DistributeVerticals(5, 0);
    ExpectPlan(5, {1, 3, 5, 7, 9});
    DistributeVerticals(4, 0);
    ExpectPlan(4, {1, 3.667f, 6.333f, 9});
    g_PlannedX[1] = 2.5f;
    // Places 0 and 1 are now given, so 2.5 is mirrored to 7.5 and the one place left falls midway
    // at 5.
    DistributeVerticals(5, 1);
    ExpectPlan(5, {1, 2.5f, 5, 7.5f, 9});
    // counts past the section's 100 places and calls past the middle write nothing outside the plan
    g_PlannedX[0] = 0.5f;
    DistributeVerticals(250, 0);
    // 250 is cut to 100 verticals, so the mirrored end 10 - 0.5 stands in the last place, index
    // 99.
    EXPECT_FLOAT_EQ(g_PlannedX[99], 9.5f);
    DistributeVerticals(5, 4);
    DistributeVerticals(2, 0);
    EXPECT_FLOAT_EQ(g_PlannedX[1], 9.5f);
}

// Opening values out of range are replaced, here width 0 by 1 and count 120 by 21, and the method
// falls back to 0 with them. The second call has a usable width and count, so its method 3 stays.
TEST(SectionParameters, OpeningDefaultsAndLevelCompletion) {
    FLUEGELMEAS m{};
    m.verticalCount = 120;
    m.defaultMethod = 3;
    ParamOpeningDefaults(m);
    EXPECT_FLOAT_EQ(m.surfaceWidth, 1.0f);
    EXPECT_EQ(m.verticalCount, 21u);
    EXPECT_EQ(m.defaultMethod, 0);
    m.verticalCount = 7;
    m.defaultMethod = 3;
    m.surfaceWidth = 4;
    ParamOpeningDefaults(m);
    EXPECT_EQ(m.verticalCount, 7u);
    EXPECT_EQ(m.defaultMethod, 3);

    struct Case {
        float gauge, ref, dist;
        float wantGauge, wantDist;
        bool message;
    };
    // Gauge, reference level and distance are tied by gauge = reference - distance, and a missing
    // one is filled from the others: 412.35 - 1.2 = 411.15, and 412.35 - 0.85 = 411.5. With
    // nothing given the gauge becomes 1.0 and a message is due.
    const Case cases[] = {
        {0, 412.35f, 1.2f, 411.15f, 1.2f, false},
        {0.85f, 412.35f, 0, 0.85f, 411.5f, false},
        {0, 0, 0, 1.0f, 0, true},
        {1.1f, 0, 0.3f, 1.1f, 0.3f, false},  // stays as typed
    };
    for (const Case& c : cases) {
        FLUEGELMEAS h{};
        h.startLevel = c.gauge;
        h.refPointLevel = c.ref;
        h.refDistance = c.dist;
        EXPECT_EQ(CompleteLevels(h), c.message);
        EXPECT_NEAR(h.startLevel, c.wantGauge, 0.0005);
        EXPECT_NEAR(h.refDistance, c.wantDist, 0.0005);
    }
}

// The reference passed in moves along with each change, so only the latest step is added: 0.4 +
// 0.10 = 0.5, then 0.5 - 0.05 = 0.45. Were it left at 1.00, the second call would add 0.05 and
// give 0.55.
TEST(SectionParameters, BankDepthsFollowEachGaugeChange) {
    FLUEGELMEAS m{};
    m.startLevel = 1.0f;
    m.bankDepthLeft = m.bankDepthRight = 0.4f;
    float ref = 1.0f;
    m.startLevel = 1.10f;
    BankDepthsFollowGauge(m, ref);
    EXPECT_NEAR(m.bankDepthLeft, 0.5f, 1e-5);
    m.startLevel = 1.05f;
    BankDepthsFollowGauge(m, ref);
    EXPECT_NEAR(m.bankDepthLeft, 0.45f, 1e-5);
    EXPECT_NEAR(m.bankDepthRight, 0.45f, 1e-5);
    EXPECT_FLOAT_EQ(ref, 1.05f);
}

// The percentage turns into a factor, 1 - 10 / 100 = 0.9. Applying a factor touches only the first
// pointCount velocities, and the remark turns it back: (1 - 0.8) x 100 = 20.0%.
TEST(SectionParameters, EdgeReduction) {
    EXPECT_FLOAT_EQ(EdgeReductionFactor(10), 0.9f);
    EXPECT_FLOAT_EQ(EdgeReductionFactor(0), 1.0f);
    VERTICAL v{};
    v.pointCount = 2;
    v.v[0] = 1.0f;
    v.v[1] = 0.5f;
    v.v[2] = 7.0f;  // not a point of the vertical
    ReduceEdgeVertical(v, 0.8f);
    EXPECT_FLOAT_EQ(v.v[0], 0.8f);
    EXPECT_FLOAT_EQ(v.v[1], 0.4f);
    EXPECT_FLOAT_EQ(v.v[2], 7.0f);
    EXPECT_EQ(SlotView(v.remark), u"Kopiert und 20.0% reduzierte Randvertikale");
}

TEST(ResultsTable, RowsAndFormats) {
    FLUEGELMEAS m{};
    m.start = {2014, 4, 4, 3, 9, 5, 0, 0};
    m.end = {2014, 4, 4, 3, 11, 45, 0, 0};
    // Exactly 1000 l/s still prints in litres, while 12345 l/s prints as 12.35 m3/s. The mean
    // velocity is 1 m3/s over 2 m2, hence 0.500.
    m.result = 1000.0f;
    m.result2 = 12345.0f;
    m.wettedArea = 2.0f;
    m.vMax = 0.8f;
    m.startTemp = 12.5f;
    m.bankDepthRight = 0.3f;
    m.bankDepthLeft = 0.4f;
    m.refPointLevel = 412.35f;
    m.verticalCount = 21;
    auto rows = FluegelResultsRows(m);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0][0], u"Zeit:");
    EXPECT_EQ(rows[0][1], u"09:05");
    EXPECT_EQ(rows[0][2], u"11:45");
    EXPECT_EQ(rows[1][1], u"1000 l/s");
    EXPECT_EQ(rows[2][1], u"12.35 m3/s");
    EXPECT_EQ(rows[3][1], u"0.500 m/s");
    EXPECT_EQ(rows[3][2], u"0.800 m/s");
    EXPECT_EQ(rows[7][1], u"12.50 \u00B0C");
    EXPECT_EQ(rows[8][1], u"0.300 m");  // the right bank first
    EXPECT_EQ(rows[9][1], u"2.00 m2");
    EXPECT_EQ(rows[10][1], u"412.350 m\u00FCM");
    EXPECT_EQ(rows[11][1], u"21");
    EXPECT_EQ(FluegelStartText(m), u"3.4.2014 09:05");
    // An empty area must not be divided by; the mean then reads 0.
    m.wettedArea = 0;
    EXPECT_EQ(FluegelResultsRows(m)[3][1], u"0.000 m/s");
}

// All distances describe one bed level: 1.50 - 0.80 = 0.70, then 2.00 - 0.70 = 1.30 from the
// reference point. The rod gives 0.20 + 0.05 - 0.80 = -0.55, so a negative reading is valid. The
// way back must give 0.70 again.
TEST(VerticalDistances, FromEachMeasuredDistance) {
    FLUEGELMEAS m{};
    m.startLevel = 1.50f;
    m.refPointLevel = 2.00f;
    m.rodAtTouch = 0.20f;
    VERTICAL v{};
    v.footDistance = 0.05f;
    const float bed = BedFromGauge(0.80f, m);
    EXPECT_NEAR(bed, 0.70f, 1e-5);
    BedDistances d = BedDistancesOf(bed, v, m);
    EXPECT_NEAR(d.fromRefPoint, 1.30f, 1e-5);
    EXPECT_NEAR(d.fromRod, -0.55f, 1e-5);
    EXPECT_NEAR(d.fromGauge, 0.80f, 1e-5);
    EXPECT_NEAR(BedFromRefPoint(1.30f, m), 0.70f, 1e-5);
    EXPECT_NEAR(BedFromRod(-0.55f, v, m), 0.70f, 1e-5);
}

// The first two verticals set the right bank and the last two the left, provided their water depth
// is above 0. The 9 marks a bank that was left alone.
TEST(VerticalDistances, BankDepthOfEdgeVerticals) {
    struct Case {
        std::uint32_t number, count;
        float depth;
        float right, left;
    };
    const Case cases[] = {
        {0, 5, 0.8f, 0.8f, 9},  {1, 5, 0.8f, 0.8f, 9}, {3, 5, 0.6f, 9, 0.6f}, {4, 5, 0.6f, 9, 0.6f},
        {2, 5, 0.6f, 9, 9},     {0, 5, 0.0f, 9, 9},    {0, 0, -1, 9, 9},
        {1, 1, 0.5f, 0.5f, 9},  // a count below 2 wraps nothing
    };
    for (const Case& c : cases) {
        FLUEGELMEAS m{};
        m.verticalCount = c.count;
        m.bankDepthRight = m.bankDepthLeft = 9;
        VERTICAL v{};
        v.number = c.number;
        v.waterDepth = c.depth;
        TakeBankDepth(v, m);
        EXPECT_FLOAT_EQ(m.bankDepthRight, c.right) << c.number << "/" << c.count;
        EXPECT_FLOAT_EQ(m.bankDepthLeft, c.left) << c.number << "/" << c.count;
    }
}

// Lines count from 1 while the index counts from 0. The second point has neither velocity nor
// status, so its line stops after the depth.
TEST(VerticalDistances, PointListLines) {
    VERTICAL v{};
    v.depth[0] = 0.16f;
    v.v[0] = 0.412f;
    v.status[0] = 30;
    v.depth[1] = 0.64f;
    EXPECT_EQ(PointListLine(v, 0), u"01: 0.160 [m]\t0.412 [m/s]");
    EXPECT_EQ(PointListLine(v, 1), u"02: 0.640 [m]");
}
