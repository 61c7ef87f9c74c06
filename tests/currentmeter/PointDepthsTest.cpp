/*
 * Checks at which depths the measuring points of a vertical are placed for each method, and when
 * points are added with a message. Compute turns a short layout into a vertical and a measurement,
 * runs the calculation and returns the vertical. The cases then compare point count, depths and
 * number of boxes.
 */
#include "Support.h"
#include "currentmeter/PointDepths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// T goes in as the water level, d as the meter's diameter and f as the foot distance, all in
// metres; n is the point count before the calculation.
struct Layout {
    float T, d, f;
    std::int32_t method;
    std::uint32_t n;
};

VERTICAL Compute(const Layout& s, ScriptedAsker& ask) {
    FLUEGELMEAS m{};
    m.startLevel = s.T;
    VERTICAL v{};
    // With the bed at level 0 the water level is also the water depth.
    v.bedLevel = 0;
    v.calibration.diameter = s.d;
    v.footDistance = s.f;
    v.method = s.method;
    v.pointCount = s.n;
    for (float& x : v.depth) x = -1;  // shows which slots were written
    // The return value is 1 in all cases here, including an unknown method and a meter larger than
    // the water.
    EXPECT_EQ(CalcPointDepths(v, m, ask), 1);
    return v;
}

TEST(PointDepths, EveryMethod) {
    struct Case {
        const char* what;
        Layout s;
        std::uint32_t points;
        std::vector<float> depths;
        bool message;
    };
    // LHG at 2 m: the first point lies at half the diameter, 0.05, the last at 2 - 0.05 = 1.95,
    // and the inner ones at 0.2, 0.5 and 0.8 of the 1.9 m between them, so 0.05 + 0.38 = 0.43. The
    // second Kreps point is 0.05 + 0.62 * 1.95 = 1.259. A -1 after the zeros shows that only as
    // many slots as points were cleared.
    const Case cases[] = {
        {"LHG, 2 m", {2.0f, 0.1f, 0.05f, METHOD_LHG5, 5}, 5, {0.05f, 0.43f, 1.0f, 1.57f, 1.95f}, false},
        {"LHG, 4 m adds two points", {4.0f, 0.1f, 0.05f, METHOD_LHG5, 5}, 7,
         {0.05f, 0.5375f, 1.26875f, 2.0f, 2.73125f, 3.4625f, 3.95f}, true},
        {"LHG, gap exactly 0.5 m", {3.0f, 0.5f, 0.25f, METHOD_LHG5, 5}, 5, {0.25f, 0.75f, 1.5f, 2.25f, 2.75f}, false},
        {"LHG, 20 m ends at 10 points", {20.0f, 0.1f, 0.05f, METHOD_LHG5, 5}, 10,
         {0.05f, 1.642f, 4.03f, 6.418f, 8.806f, 11.194f, 13.582f, 15.97f, 18.358f, 19.95f}, true},
        {"LHG, 3 points and a small span", {0.5f, 0.1f, 0.05f, METHOD_LHG5, 3}, 3, {0, 0, 0, -1}, false},
        {"LHG+Kreps", {2.0f, 0.1f, 0.05f, METHOD_LHG5_KREPS, 6}, 6, {0.05f, 0.43f, 1.0f, 1.57f, 1.95f, 1.259f}, false},
        {"ISO 5", {2.0f, 0.1f, 0.05f, METHOD_ISO5, 5}, 5, {0.05f, 0.62f, 1.19f, 1.57f, 1.95f}, false},
        {"ISO 3", {0.5f, 0.1f, 0.05f, METHOD_ISO3, 3}, 3, {0.1f, 0.3f, 0.4f}, false},
        {"ISO 2", {0.5f, 0.1f, 0.05f, METHOD_ISO2, 2}, 2, {0.1f, 0.4f}, false},
        {"Kreps 2", {2.0f, 0.1f, 0.05f, METHOD_KREPS2, 2}, 2, {0.05f, 1.259f}, false},
        {"meter larger than the water", {0.08f, 0.1f, 0.05f, METHOD_ISO3, 3}, 1, {0, 0, 0, -1}, false},
        {"meter as large as the water", {0.1f, 0.1f, 0.0f, METHOD_KREPS2, 2}, 2, {0.05f, 0.081f}, false},
        {"unknown method", {2.0f, 0.1f, 0.05f, 9, 3}, 3, {0, 0, 0, -1}, false},
        {"damaged point count", {0.5f, 0.1f, 0.05f, METHOD_ISO2, 4000}, 4000, {0.1f, 0.4f, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& k : cases) {
        ScriptedAsker ask;
        VERTICAL v = Compute(k.s, ask);
        EXPECT_EQ(v.pointCount, k.points) << k.what;
        // Only the listed depths are compared, so a case can leave out slots it says nothing
        // about.
        for (std::size_t i = 0; i < k.depths.size(); ++i) EXPECT_NEAR(v.depth[i], k.depths[i], 2e-5 * std::max(1.0, static_cast<double>(k.depths[i]))) << k.what << " " << i;
        EXPECT_EQ(ask.shown.size(), k.message ? 1u : 0u) << k.what;
    }
}

// All ten places are taken before the call, so no point can be added; the message about the
// spacing comes all the same.
TEST(PointDepths, SpacingMessageEvenAtTenPoints) {
    ScriptedAsker ask;
    VERTICAL v = Compute({30.0f, 0.1f, 0.05f, METHOD_LHG5, 10}, ask);
    EXPECT_EQ(v.pointCount, 10u);
    ASSERT_EQ(ask.shown.size(), 1u);
    EXPECT_EQ(ask.shown[0].text,
              u"Differenz zwischen zwei Punkten > 0.5m resp. > 0.8m!\r\nEs werden zusätzliche Punkte eingefügt!");
    EXPECT_EQ(ask.shown[0].caption, u"y-Positionen");
}

}  // namespace
