#include "salt/SaltCalc.h"

#include <gtest/gtest.h>

TEST(SaltCalc, ChannelExample) {
    double a = TrapezoidArea(4.0, 2.0, 0.5);
    EXPECT_DOUBLE_EQ(a, 1.5);
    double q = a * 0.5;  // m3/s
    EXPECT_DOUBLE_EQ(q * 1000.0, 750.0);
    EXPECT_NEAR(SaltAmountFor(q, 300.0, 2.023), 2.7805, 1e-4);
    // the user's own estimate of 200 l/s
    EXPECT_NEAR(SaltAmountFor(0.2, 300.0, 2.023), 0.74147, 1e-4);
}

TEST(SaltCalc, BaseConductivityLimits) {
    EXPECT_DOUBLE_EQ(SaltAmountFor(1.0, 20.0, 2.0), SaltAmountFor(1.0, 50.0, 2.0));
    EXPECT_DOUBLE_EQ(EffectiveBaseCond(20.0), 50.0);
    EXPECT_DOUBLE_EQ(EffectiveBaseCond(51.0), 51.0);
    const double opening[][2] = {{0, 300}, {49.9, 300}, {50, 50}, {2000, 2000}, {2000.5, 300}};
    for (const auto& c : opening) EXPECT_DOUBLE_EQ(OpeningBaseCond(c[0]), c[1]) << c[0];
    // a salt factor of 0 from a damaged settings file proposes nothing
    EXPECT_DOUBLE_EQ(SaltAmountFor(1.0, 300.0, 0.0), 0.0);
}
