/*
 * Checks how far StampTime copies one SYSTEMTIME into another for each StampTo value, and that
 * StampLocalTime does the same from the local clock, which SetLocalTimeForTest pins to a known
 * moment.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool Same(const SYSTEMTIME& a, const SYSTEMTIME& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Clock, StampTakesTheDateAndTheTimeAsFarAsAskedAndKeepsTheRest) {
    const SYSTEMTIME from{2042, 12, 3, 31, 23, 59, 58, 7};
    struct Case {
        StampTo upTo;
        SYSTEMTIME want;
    } cases[] = {
        {StampTo::Day, {2042, 12, 6, 31, 4, 5, 6, 789}},
        {StampTo::Minute, {2042, 12, 6, 31, 23, 59, 6, 789}},
        {StampTo::Second, {2042, 12, 6, 31, 23, 59, 58, 789}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.upTo));
        // The third field stays 6 in every expected row although the source holds 3, and the
        // trailing 789 stays as well.
        SYSTEMTIME into{1999, 1, 6, 2, 4, 5, 6, 789};
        StampTime(into, from, c.upTo);
        EXPECT_TRUE(Same(into, c.want));
    }
}

TEST(Clock, LocalStampTakesTheLocalTime) {
    const SYSTEMTIME fixed{2031, 7, 2, 15, 8, 30, 12, 500};
    SetLocalTimeForTest(&fixed);
    SYSTEMTIME into{};
    const SYSTEMTIME taken = StampLocalTime(into, StampTo::Minute);
    SetLocalTimeForTest(nullptr);
    EXPECT_TRUE(Same(taken, fixed));
    EXPECT_TRUE(Same(into, SYSTEMTIME{2031, 7, 0, 15, 8, 30, 0, 0}));
}

}  // namespace
