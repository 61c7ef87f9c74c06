/*
 * Checks two ways of estimating the velocity at the bed from the two lowest points of a vertical.
 * CalcBedVelocity is checked against a table of factors chosen by depth ratio and velocity ratio,
 * ExtrapolateBedVelocity against a straight line continued down to the water depth. Both get their
 * input from one builder.
 */
#include "currentmeter/BedVelocity.h"

#include <gtest/gtest.h>

namespace {

// A vertical whose two lowest points are (d0, v0) and (d1, v1).
VERTICAL Lowest(float d0, float v0, float d1, float v1, float waterDepth = 2.0f) {
    VERTICAL v{};
    v.pointCount = 3;
    // This upper point is there to be ignored: no expected value below uses its 0.1 or 0.7.
    v.depth[0] = 0.1f;
    v.v[0] = 0.7f;
    v.depth[1] = d0;
    v.v[1] = v0;
    v.depth[2] = d1;
    v.v[2] = v1;
    v.waterDepth = waterDepth;
    return v;
}

TEST(BedVelocity, Table) {
    struct Case {
        const char* what;
        VERTICAL v;
        float expected;
    };
    // Expected values are a factor times the lowest velocity v1, for example 0.4 * 0.95 for v1/v0
    // = 0.95.
    const Case cases[] = {
        {"ratio 0.95, bed side", Lowest(1.0f, 1.0f, 1.6f, 0.95f), 0.4f * 0.95f},
        {"ratio 1.05", Lowest(1.0f, 1.0f, 1.6f, 1.05f), 0.75f * 1.05f},
        {"ratio 1.25", Lowest(1.0f, 1.0f, 1.6f, 1.25f), 1.25f},
        {"ratio 1.5", Lowest(1.0f, 1.0f, 1.6f, 1.5f), 1.5f},
        {"ratio 0.5 on a bound of depth", Lowest(1.0f, 1.0f, 0.5f, 0.5f), 0.0f},
        {"velocity ratio 1 falls into the next column", Lowest(1.0f, 1.0f, 0.25f, 1.0f), 0.95f},
        {"first row, small velocity ratio", Lowest(1.0f, 1.0f, 0.25f, 0.5f), 0.6f * 0.5f},
        {"zero velocity", Lowest(1.0f, 0.0f, 1.6f, 0.5f), 0.0f},
        {"negative velocity", Lowest(1.0f, 0.5f, 1.6f, -0.1f), 0.0f},
        {"second point at depth 0", Lowest(0.0f, 1.0f, 1.6f, 1.25f), 1.25f},  // ratio inf: last row
    };
    for (const Case& k : cases) EXPECT_NEAR(CalcBedVelocity(k.v), k.expected, 1e-6) << k.what;
}

TEST(BedVelocity, Extrapolation) {
    // The slope is (0.4 - 0.5) / (1.6 - 0.8) = -0.125 per metre; over the remaining 0.4 m that
    // gives 0.4 - 0.05 = 0.35.
    EXPECT_NEAR(ExtrapolateBedVelocity(Lowest(0.8f, 0.5f, 1.6f, 0.4f)), 0.35f, 1e-6);
    EXPECT_NEAR(ExtrapolateBedVelocity(Lowest(0.8f, 0.4f, 1.6f, 0.5f)), 0.55f, 1e-6);  // rising profile
    EXPECT_NEAR(ExtrapolateBedVelocity(Lowest(0.5f, 0.9f, 1.0f, 0.1f)), -1.5f, 1e-6);   // stays negative
    EXPECT_EQ(ExtrapolateBedVelocity(Lowest(1.6f, 0.5f, 1.6f, 0.4f)), 0.4f);           // one depth: last velocity
}

}  // namespace
