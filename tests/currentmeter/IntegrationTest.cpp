/*
 * Runs each integration rule over small profiles whose area can be worked out by hand, then over
 * profiles with too few points and with a damaged count. All rules are called through one function
 * signature, so a single table of cases serves them all. The asker passed to each call records the
 * boxes, which keeps a silent result of 0 apart from a reported one.
 */
#include "Support.h"
#include "currentmeter/Integration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Points keep the order given; nothing is sorted, which the case with positions out of order
// relies on to get -1.
PROFILE Profile(std::initializer_list<std::pair<float, float>> points) {
    PROFILE p{};
    for (auto [x, y] : points) ProfileAppend(p, x, y);
    return p;
}

TEST(Integration, Values) {
    struct Case {
        const char* what;
        float (*rule)(const PROFILE&, Asker&);
        PROFILE p;
        double expected;
    };
    // Fixes the exponent so that the rule fits the signature in Case. The lambda must stay without
    // captures, or it would no longer convert to a function pointer.
    auto power15 = [](const PROFILE& p, Asker& a) { return IntegratePower(p, 1.5f, a); };
    // In the ISO and Kreps cases the 9 at both ends must not enter the result; the last position
    // only supplies the depth. ISO 3-point: (0.4 + 2 * 0.5 + 0.3) / 4 = 0.425, times 2 m gives
    // 0.85. Power with a negative value: the first interval adds 0, the second 4 to the power 1.5,
    // which is 8.
    const Case cases[] = {
        {"Simpson parabola", IntegrateSimpson, Profile({{0, 1}, {1, 4}, {2, 1}}), 6.0},
        {"Simpson line, four points", IntegrateSimpson, Profile({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), 4.5},
        {"Simpson constant, unequal spacing", IntegrateSimpson,
         Profile({{0, 2}, {0.5f, 2}, {1.5f, 2}, {2, 2}, {3, 2}}), 6.0},
        {"Simpson line, unequal spacing", IntegrateSimpson,
         Profile({{0, 0}, {0.5f, 1}, {1.5f, 3}, {2, 4}, {3, 6}, {3.25f, 6.5f}}), 3.25 * 6.5 / 2},
        {"Simpson cubic, equal spacing", IntegrateSimpson,
         Profile({{0, 0}, {1, 1}, {2, 8}, {3, 27}, {4, 64}, {5, 125}, {6, 216}}), 324.0},
        {"Trapez", IntegrateTrapez, Profile({{0, 0}, {2, 1}}), 1.0},
        {"Trapez keeps negative values", IntegrateTrapez, Profile({{0, -1}, {1, -1}}), -1.0},
        {"Trapez, positions out of order", IntegrateTrapez, Profile({{1, 1}, {0, 1}}), -1.0},
        {"Power: the first value never enters", power15, Profile({{0, 1}, {1, 1}, {2, 8}}), 1.0 + std::pow(8.0, 1.5)},
        {"Power: negative right ends count 0", power15, Profile({{0, 4}, {1, -4}, {2, 4}}), 8.0},
        {"ISO 3-point", CalcIso3Point, Profile({{0, 9}, {0.4f, 0.4f}, {1.2f, 0.5f}, {1.6f, 0.3f}, {2, 9}}), 0.85},
        {"ISO 2-point", CalcIso2Point, Profile({{0, 9}, {0.3f, 0.6f}, {1.2f, 0.4f}, {1.5f, 9}}), 0.75},
        {"Kreps 2-point", CalcKreps2Point, Profile({{0, 9}, {0.05f, 1.0f}, {0.9f, 0.8f}, {1.5f, 9}}), 1.2258},
    };
    for (const Case& k : cases) {
        ScriptedAsker ask;
        // The tolerance is relative for values above 1, as float results get coarser: 324 is
        // allowed about 0.00065.
        EXPECT_NEAR(k.rule(k.p, ask), k.expected, 2e-6 * std::max(1.0, std::fabs(k.expected))) << k.what;
        EXPECT_TRUE(ask.shown.empty()) << k.what;
    }
}

TEST(Integration, TooFewPoints) {
    const PROFILE two = Profile({{0, 1}, {1, 1}});
    const PROFILE one = Profile({{0, 1}});
    ScriptedAsker ask;
    // Simpson needs at least three points; with two it returns 0 and shows the only box expected
    // here.
    EXPECT_EQ(IntegrateSimpson(two, ask), 0.0f);
    EXPECT_EQ(IntegrateTrapez(two, ask), 1.0f);  // two points are enough here
    ASSERT_EQ(ask.shown.size(), 1u);
    EXPECT_EQ(ask.shown[0].text, u"Kann Abfluss nicht berechnen! Zuwenige Vertikale Punkte");
    EXPECT_EQ(ask.shown[0].caption, u"");  // the platform's default error caption

    ask.shown.clear();
    EXPECT_EQ(IntegrateTrapez(one, ask), 0.0f);
    EXPECT_EQ(IntegratePower(one, 1.5f, ask), 0.0f);
    EXPECT_EQ(CalcIso3Point(one, ask), 0.0f);
    EXPECT_EQ(CalcIso2Point(one, ask), 0.0f);
    EXPECT_EQ(CalcKreps2Point(one, ask), 0.0f);
    ASSERT_EQ(ask.shown.size(), 5u);  // each call shows its own box
    for (const Shown& s : ask.shown) EXPECT_EQ(s.text, u"Kann Trapez nicht berechnen! Zuwenige Punkte");
}

TEST(Integration, DamagedCountUsesTheHundredPositions) {
    PROFILE p{};
    for (std::uint32_t i = 0; i < kProfilePoints; ++i) ProfileAppend(p, static_cast<float>(i), 1.0f);
    ProfileAppend(p, 500.0f, 1.0f);  // a full profile takes no more points
    EXPECT_EQ(p.count, 100u);
    // The count now claims far more points than there are. The rules have to stop at the hundred
    // stored positions, whose 99 intervals of height 1 give 99.
    p.count = 0xFFFFFFFFu;
    SilentAsker ask;
    EXPECT_FLOAT_EQ(IntegrateTrapez(p, ask), 99.0f);
    EXPECT_FLOAT_EQ(IntegrateSimpson(p, ask), 99.0f);
}

}  // namespace
