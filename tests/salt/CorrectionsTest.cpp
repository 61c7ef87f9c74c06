/*
 * Checks the arithmetic behind correcting a salt measurement by hand. Small sample stores are
 * built in memory and read through a SampleReader, which keeps its indices inside the store.
 * PlaceStartOrStop sets the indices and times of a probe's cloud; BasesFromPoints and FindMaximum
 * then work from those indices, so they have to come after it. KeepAsFirstValues stores the values
 * that RestoreFirstValues later brings back, so restoring makes sense only after keeping.
 */
#include "salt/Corrections.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Samples of probe p with the given values, one per second.
std::vector<SAMPLE> Samples(const std::vector<float>& values, int p = 0) {
    std::vector<SAMPLE> s(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        s[i].value[p] = values[i];
        // Times count tenths of a second, so sample 2 has the time 20. The other probes' values
        // stay 0.
        s[i].time = static_cast<std::uint32_t>(i * 10);
    }
    return s;
}

// The reader points into the vector, which must outlive it and must not grow meanwhile.
SampleReader Reader(const std::vector<SAMPLE>& s) { return {s.data(), static_cast<std::uint32_t>(s.size())}; }

TEST(SampleReader, ReadsPastTheEndAsTheLastSampleAndAnEmptyStoreAsZero) {
    std::vector<SAMPLE> s = Samples({1.0f, 2.0f, 3.0f});
    s[2].value[kChannelSlots - 1] = 8.0f;
    const SampleReader r = Reader(s);
    EXPECT_FLOAT_EQ(r.ValueAt(1, 0), 2.0f);
    // Index 500 reads sample 2, the last one. Channels are limited in the same way: one past the
    // last slot reads the last, -1 reads channel 0.
    EXPECT_FLOAT_EQ(r.ValueAt(500, 0), 3.0f);
    EXPECT_EQ(r.TimeAt(500), 20u);
    EXPECT_FLOAT_EQ(r.ValueAt(2, kChannelSlots + 3), 8.0f);
    EXPECT_FLOAT_EQ(r.ValueAt(0, -1), 1.0f);
    // The count decides, not the pointer: with 0 samples nothing is read even though the data are
    // there.
    const SampleReader none{s.data(), 0};
    EXPECT_FLOAT_EQ(none.ValueAt(0, 0), 0.0f);
    EXPECT_EQ(SampleReader{}.TimeAt(3), 0u);
}

TEST(Corrections, NewStartOrStopKeepsTheOrderInsideTheStore) {
    struct Case {
        const char* name;
        std::uint32_t start, stop, i;
        // askedEnd tells whether the question was about the end, yes how it was answered. The stop
        // moves when the two are equal, otherwise the start does.
        bool askedEnd, yes;
        std::uint32_t wantStart, wantStop;
    } cases[] = {
        {"end asked, yes moves the stop", 28, 60, 70, true, true, 28, 70},
        {"end asked, no moves the start", 28, 60, 50, true, false, 50, 60},
        {"start asked, yes moves the start", 28, 60, 10, false, true, 10, 60},
        {"start asked, no moves the stop", 28, 60, 40, false, false, 28, 40},
        {"a stop past the store is clamped", 28, 60, 500, true, true, 28, 99},
        {"a stop before the start goes one after it", 50, 60, 30, true, true, 50, 51},
        {"a start on the last sample goes one before the stop", 99, 99, 10, false, false, 9, 10},
        {"a start past the stop goes one before it", 10, 40, 80, false, true, 39, 40},
        {"a start past a stop never set sends the stop to the end", 0, 0, 80, false, true, 80, 99},
        {"as the end answer, a start past a stop of 0 stays at 0", 5, 0, 80, true, false, 0, 0},
    };
    // 100 samples, so 99 is the last valid index. The values are all the same because only
    // positions count here.
    const std::vector<SAMPLE> s = Samples(std::vector<float>(100, 50.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PROBE pr{};
        pr.startIndex = c.start;
        pr.stopIndex = c.stop;
        PlaceStartOrStop(pr, Reader(s), c.i, c.askedEnd, c.yes);
        EXPECT_EQ(pr.startIndex, c.wantStart);
        EXPECT_EQ(pr.stopIndex, c.wantStop);
        // The times must follow the indices, also for the point that was pushed aside to keep the
        // order.
        EXPECT_EQ(pr.startTime, c.wantStart * 10);
        EXPECT_EQ(pr.stopTime, c.wantStop * 10);
    }
}

TEST(Corrections, NoStoreNoMove) {
    PROBE pr{};
    pr.startIndex = 3;
    pr.stopIndex = 7;
    pr.startTime = 30;
    // These answers would move the stop to 5 if there were samples.
    PlaceStartOrStop(pr, SampleReader{}, 5, true, true);
    EXPECT_EQ(pr.stopIndex, 7u);
    EXPECT_EQ(pr.startTime, 30u);
}

TEST(Corrections, BasesAndMaximumFromTheNewPoints) {
    //                               0     1     2     3     4     5     6
    const std::vector<SAMPLE> s = Samples({10.0f, 12.0f, 30.0f, 40.0f, 40.0f, 20.0f, 50.0f}, 1);
    PROBE pr{};
    // Start and stop pick samples 1 and 5: the bases are 12 and 20, and the concentration is 12 /
    // 2 = 6. The old maximum index 6 lies outside, so leaving it unchanged would show.
    pr.startIndex = 1;
    pr.stopIndex = 5;
    pr.maxIndex = 6;
    BasesFromPoints(pr, Reader(s), 1, 2.0f);
    EXPECT_FLOAT_EQ(pr.startBase, 12.0f);
    EXPECT_FLOAT_EQ(pr.endBase, 20.0f);
    EXPECT_FLOAT_EQ(pr.startBaseSal, 6.0f);
    // the first of two equal peaks; the sample after the stop does not count
    FindMaximum(pr, Reader(s), 1, 2.0f);
    EXPECT_FLOAT_EQ(pr.maxValue, 40.0f);
    EXPECT_EQ(pr.maxIndex, 3u);
    EXPECT_FLOAT_EQ(pr.maxSal, 20.0f);

    // the stop sample is the highest: its value, and maxIndex as it was
    pr.startIndex = 0;
    pr.stopIndex = 6;
    pr.maxIndex = 2;
    FindMaximum(pr, Reader(s), 1, 0.0f);
    EXPECT_FLOAT_EQ(pr.maxValue, 50.0f);
    EXPECT_EQ(pr.maxIndex, 2u);
    EXPECT_FLOAT_EQ(pr.maxSal, 0.0f);  // no salt factor: no concentration
}

TEST(Corrections, FirstValuesAreKeptAndRestoredForTheSelectedProbe) {
    SALTMEAS m{};
    m.probeCount = 2;
    m.salt.factor = 2.0f;
    m.startStability = 50.0f;
    m.endStability = 40.0f;
    m.startCount = 60;
    m.endCount = 30;
    m.leadIn = 10;
    m.runOut = 5;
    m.saltMass = 3.0f;
    m.result = 77.0f;
    for (int p = 0; p < kProbeCount; ++p) {
        // All probes are filled in the same way, so probe 2 can be left out only because of
        // probeCount.
        m.probes[p].inMean = 1;
        m.probes[p].startTime = 5;
        m.probes[p].q = 1.0f;
        m.probes[p].recalcQ = 10.0f * static_cast<float>(p + 1);
    }
    PROBE& pr = m.probes[1];
    pr.startIndex = 12;
    pr.stopIndex = 30;
    pr.startBase = 101.0f;
    pr.endBase = 102.0f;
    pr.startBaseSal = 50.5f;

    // The old mean 77 is kept before the new one is formed. After that q takes over recalcQ for
    // probes 0 and 1, and the mean is (10 + 20) / 2 = 15.
    KeepAsFirstValues(m, 1);
    EXPECT_FLOAT_EQ(m.origSalt.factor, 2.0f);
    EXPECT_FLOAT_EQ(m.origStartStability, 50.0f);
    EXPECT_EQ(m.origRunOut, 5);
    EXPECT_FLOAT_EQ(m.origSaltMass, 3.0f);
    EXPECT_FLOAT_EQ(m.origResult, 77.0f);  // the mean as it was before this step
    EXPECT_EQ(pr.origStartIndex, 12u);
    EXPECT_FLOAT_EQ(pr.origEndBase, 102.0f);
    EXPECT_EQ(m.probes[0].origStartIndex, 0u);  // only the selected probe
    // q := recalcQ below probeCount, and both means over the two probes
    EXPECT_FLOAT_EQ(m.probes[1].q, 20.0f);
    EXPECT_FLOAT_EQ(m.probes[2].q, 1.0f);
    EXPECT_FLOAT_EQ(m.result, 15.0f);
    EXPECT_FLOAT_EQ(m.result2, 15.0f);

    // corrections change everything, "Original" brings it back
    m.salt.factor = 1.86f;
    m.startStability = m.endStability = 1.0f;
    m.startCount = m.endCount = m.leadIn = m.runOut = 1;
    m.saltMass = 9.0f;
    pr.startIndex = 1;
    pr.stopIndex = 2;
    pr.startBase = pr.endBase = pr.startBaseSal = 0.0f;
    // A change to the probe that is not selected; restoring probe 1 must leave it alone.
    m.probes[0].startIndex = 44;
    RestoreFirstValues(m, 1);
    EXPECT_FLOAT_EQ(m.salt.factor, 2.0f);
    EXPECT_FLOAT_EQ(m.startStability, 50.0f);
    EXPECT_FLOAT_EQ(m.endStability, 40.0f);
    EXPECT_EQ(m.startCount, 60);
    EXPECT_EQ(m.endCount, 30);
    EXPECT_EQ(m.leadIn, 10);
    EXPECT_EQ(m.runOut, 5);
    EXPECT_FLOAT_EQ(m.saltMass, 3.0f);
    // The mean goes back to the kept 77, not to the 15 computed while keeping.
    EXPECT_FLOAT_EQ(m.result, 77.0f);
    EXPECT_EQ(pr.startIndex, 12u);
    EXPECT_EQ(pr.stopIndex, 30u);
    EXPECT_FLOAT_EQ(pr.startBase, 101.0f);
    EXPECT_FLOAT_EQ(pr.endBase, 102.0f);
    EXPECT_FLOAT_EQ(pr.startBaseSal, 50.5f);
    EXPECT_EQ(m.probes[0].startIndex, 44u);
}

TEST(Corrections, DetectionValuesFromTheSettingsAndNothingElse) {
    SETTINGS s{};
    // Six different numbers, so that two fields mixed up in copying would be noticed.
    s.startStability = 1.0f;
    s.endStability = 25.0f;
    s.startCount = 33;
    s.endCount = 44;
    s.leadIn = 7;
    s.runOut = 9;
    SALTMEAS m{};
    m.salt.factor = 2.0f;
    m.origStartStability = 5.0f;
    TakeDetectionValues(m, s);
    EXPECT_FLOAT_EQ(m.startStability, 1.0f);
    EXPECT_FLOAT_EQ(m.endStability, 25.0f);
    EXPECT_EQ(m.startCount, 33);
    EXPECT_EQ(m.endCount, 44);
    EXPECT_EQ(m.leadIn, 7);
    EXPECT_EQ(m.runOut, 9);
    // The salt and the kept first values are not detection settings and stay as they were.
    EXPECT_FLOAT_EQ(m.salt.factor, 2.0f);
    EXPECT_FLOAT_EQ(m.origStartStability, 5.0f);
}

}  // namespace
