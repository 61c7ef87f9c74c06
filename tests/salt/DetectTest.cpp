#include "SaltFixture.h"

#include "platform/Text.h"

#include <cmath>
#include <cstring>

namespace {

class DetectTest : public SaltTest {};

// Base b with a triangle rising from index from to peak (height h) and
// back to the base at to.
std::vector<float> Cloud(std::size_t n, float b, std::size_t from, std::size_t peak, std::size_t to, float h) {
    std::vector<float> v(n, b);
    for (std::size_t i = from; i <= peak; ++i) v[i] = b + h * static_cast<float>(i - from) / static_cast<float>(peak - from);
    for (std::size_t i = peak; i <= to; ++i) v[i] = b + h * static_cast<float>(to - i) / static_cast<float>(to - peak);
    return v;
}

// The base re-taken at a lead-in start: the detected base counted once,
// then the 61 flat samples of the window that ends at the lead-in's start.
double LeadInBase(double risingValue) {
    double detected = (60.0 * 100.0 + risingValue) / 61.0;
    return (detected + 61.0 * 100.0) / 62.0;
}

TEST_F(DetectTest, TwoProbeTrianglesGiveTheDischargeOfTheirArea) {
    StartRecord(2.0f, 1.0f);
    // Probe 1: 400 uS/cm above the base, 200 s wide (area 40000);
    // probe 2: 300 uS/cm, 200 s (area 30000).
    StoreSamples({Cloud(900, 100.0f, 200, 300, 400, 400.0f), Cloud(900, 100.0f, 250, 350, 450, 300.0f)});
    RecorderUi ui;
    RunLive(ui, 2);

    const PROBE& p1 = g_SaltMeas.probes[0];
    const PROBE& p2 = g_SaltMeas.probes[1];
    // Starts one sample into the rise, reaching back the lead-in of 10.
    EXPECT_EQ(p1.startIndex, 191u);
    EXPECT_EQ(p2.startIndex, 241u);
    EXPECT_EQ(p1.maxIndex, 300u);
    EXPECT_EQ(p2.maxIndex, 350u);
    // Window (300 - 191) + 40 = 149: steady from 449 on, 148 more samples.
    EXPECT_EQ(p1.stopIndex, 596u);
    EXPECT_EQ(p2.stopIndex, 646u);
    EXPECT_EQ(g_SaltMeas.endCount, 149);
    // The lead-in integrates from the sample before its start: 11 steps.
    EXPECT_EQ(p1.stepCount, 11 + (596 - 201));
    // Every probe past its run-out (a third of its cloud: 135) at 782.
    EXPECT_EQ(ui.Count("stop"), 1);
    EXPECT_EQ(g_SampleCount, 783u);
    EXPECT_EQ(ui.Count("levels"), 1);
    EXPECT_EQ(ui.Count("result 0"), 1);

    struct Expect {
        const PROBE& probe;
        double area;
        double rising;  // the cloud's first value above the base, taken into the base
    } expects[] = {{p1, 40000.0, 104.0}, {p2, 30000.0, 103.0}};
    for (const auto& e : expects) {
        double bs = LeadInBase(e.rising);
        EXPECT_NEAR(e.probe.startBase, bs, 1e-4);
        EXPECT_FLOAT_EQ(e.probe.endBase, 100.0f);
        // The straight base line taken at each step's left end lies
        // (bs - 100) x 203 above the flat base over the 405 steps.
        double integral = (e.area - 203.0 * (bs - 100.0)) / 2.0;
        double byHand = 1.0e6 / integral;
        double ideal = 1.0e6 * 2.0 / e.area;
        EXPECT_NEAR(e.probe.recalcQ, byHand, byHand * 2e-5);
        EXPECT_NEAR(e.probe.recalcQ, ideal, ideal * 0.005);
        EXPECT_FLOAT_EQ(e.probe.q, e.probe.recalcQ);
    }
    EXPECT_FLOAT_EQ(g_SaltMeas.result, (p1.recalcQ + p2.recalcQ) / 2.0f);
    EXPECT_EQ(g_SaltMeas.finished, 1);
}

TEST_F(DetectTest, ReplayOfTheDataFileReproducesAOneProbeRun) {
    StartRecord(2.0f, 1.0f);
    std::vector<float> v = Cloud(900, 100.0f, 200, 300, 400, 400.0f);
    for (std::size_t i = 0; i < 200; ++i) v[i] += (i % 2) ? 0.3f : -0.3f;  // a base that is not flat
    ASSERT_TRUE(CreateDataFile());
    RecorderUi ui;
    for (std::size_t i = 0; i < v.size() && ui.link; ++i) {
        SetTickCountForTest(1000000 + static_cast<std::uint32_t>(i) * 1000);
        std::u16string line = Format(u"Q\t18.5\t%0.1f\r", v[i]);
        ASSERT_EQ(LiveDataLine(ui, line.c_str()), kParsed);
    }
    ASSERT_EQ(ui.Count("stop"), 1);
    EXPECT_EQ(g_hDataFile, kNoFile);
    const PROBE live = g_SaltMeas.probes[0];
    const float liveStability = g_SaltMeas.startStability;
    EXPECT_LT(liveStability, 1000.0f);  // computed from the noise of the base
    EXPECT_FLOAT_EQ(g_SaltMeas.startTemp, 18.5f);

    std::memset(g_Samples, 0, kSampleSlots * sizeof(SAMPLE));
    ASSERT_EQ(LoadDataFile(DataFileName(MeasFile()), &g_SaltMeas).outcome, DataLoad::kLoaded);
    EXPECT_EQ(g_SampleCount, live.stopIndex + 136);
    g_SaltMeas.probes[0].maxTime.year = 1999;
    RecorderUi replayUi;
    replayUi.link = false;
    ASSERT_TRUE(ReplayProbe(replayUi, 0, true));
    const PROBE& again = g_SaltMeas.probes[0];
    EXPECT_EQ(again.startIndex, live.startIndex);
    EXPECT_EQ(again.stopIndex, live.stopIndex);
    EXPECT_EQ(again.maxIndex, live.maxIndex);
    EXPECT_FLOAT_EQ(g_SaltMeas.startStability, liveStability);
    EXPECT_FLOAT_EQ(again.startBase, live.startBase);
    EXPECT_FLOAT_EQ(again.endBase, live.endBase);
    EXPECT_FLOAT_EQ(again.recalcQ, live.recalcQ);
    EXPECT_EQ(again.maxTime.year, 1999);  // a replay stamps no clock into a stored measurement
    // The replay's stop closes the measurement as the box's command does
    // (the handheld only finishes it).
    EXPECT_EQ(replayUi.Count("untick 0"), 1);
    EXPECT_EQ(replayUi.Count("result 0"), kHandheld ? 0 : 1);
}

TEST_F(DetectTest, ReplayCanBeCancelledBetweenSamples) {
    StartRecord(2.0f, 1.0f);
    StoreSamples({Cloud(300, 100.0f, 100, 150, 200, 300.0f)});
    g_SaltMeas.version = 0;
    RecorderUi ui;
    ui.link = false;
    ui.onReplayStep = [](unsigned n) { return n < 160; };
    EXPECT_FALSE(ReplayProbe(ui, 0, true));
    EXPECT_EQ(g_SaltMeas.version, 0u);  // no final recalculation
    EXPECT_EQ(g_SaltMeas.inCloud[0], 1);  // left as far as it got
}

TEST_F(DetectTest, ReplayShowsEachSampleAfterItsDetection) {
    StartRecord(2.0f, 1.0f);
    StoreSamples({Cloud(300, 100.0f, 100, 150, 200, 300.0f)});
    g_SaltMeas.probes[0].recalcQ = 1.0f;  // from before the replay
    RecorderUi ui;
    ui.link = false;
    std::vector<int> before(300, -1), after(300, -1);
    float lastShownQ = 0.0f;
    ui.onReplayStep = [&](unsigned n) {
        before[n] = g_SaltMeas.inCloud[0];
        return true;
    };
    ui.onReplayShown = [&](unsigned n) {
        after[n] = g_SaltMeas.inCloud[0];
        lastShownQ = g_SaltMeas.probes[0].recalcQ;
    };
    float remembered = -1.0f;
    ASSERT_TRUE(ReplayProbe(ui, 0, true, &remembered));
    // the display of the sample whose start test held already shows the cloud
    std::size_t startShown = 0;
    while (startShown < 300 && !(before[startShown] == 0 && after[startShown] == 1)) ++startShown;
    EXPECT_LT(startShown, 300u);
    EXPECT_EQ(after[299], 0);  // the last sample became the stop before it was shown
    // the change after the replay is taken against the running value of the
    // last sample, not against the value before the replay
    EXPECT_FLOAT_EQ(remembered, lastShownQ);
    EXPECT_NE(remembered, 1.0f);
}

TEST_F(DetectTest, DropFilterHoldsTwoFallsThenStaysOffForTheRun) {
    StartRecord(2.0f, 1.0f);
    std::vector<float> v(20, 500.0f);
    v[10] = v[11] = v[12] = 390.0f;
    v[14] = 300.0f;
    StoreSamples({v});
    RecorderUi ui;
    RunLive(ui, 1);
    EXPECT_EQ(g_Samples[10].value[0], 500.0f);
    EXPECT_EQ(g_Samples[11].value[0], 500.0f);
    EXPECT_EQ(g_Samples[12].value[0], 390.0f);
    EXPECT_EQ(g_Samples[14].value[0], 300.0f);

    // One counter for all probes: two probes falling together use it up at once.
    StartRecord(2.0f, 1.0f);
    std::vector<float> a(20, 500.0f), b(20, 500.0f);
    a[10] = a[11] = b[10] = b[11] = 390.0f;
    StoreSamples({a, b});
    g_SpikeCount = 0;
    RunLive(ui, 2);
    EXPECT_EQ(g_Samples[10].value[0], 500.0f);
    EXPECT_EQ(g_Samples[10].value[1], 500.0f);
    EXPECT_EQ(g_Samples[11].value[0], 390.0f);
    EXPECT_EQ(g_Samples[11].value[1], 390.0f);
}

TEST_F(DetectTest, StartTestWaitsForTheBaseWindow) {
    struct Case {
        std::int32_t startCount;
        std::uint32_t firstStart;
    } cases[] = {{60, 61}, {10, 11}, {1, 2}, {0, 0}, {-5, 0}};  // 0: no start
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "startCount " << c.startCount);
        ApplyDetectionSettings({100.0f, 100.0f, c.startCount, 40, 0, 0});
        StartRecord(2.0f, 1.0f);
        std::vector<float> ramp(100);
        for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = 100.0f + 10.0f * static_cast<float>(i);
        StoreSamples({ramp});
        RecorderUi ui;
        RunLive(ui, 1);
        // A window of the newest sample alone never lies below the newest
        // sample; a negative count must not make an empty window start at 0.
        EXPECT_EQ(g_SaltMeas.probes[0].startIndex, c.firstStart);
        EXPECT_EQ(g_SaltMeas.inCloud[0], c.firstStart > 0 ? 1 : 0);
        EXPECT_EQ(g_SaltMeas.startCount, c.startCount);  // the stored value stays
    }
}

TEST_F(DetectTest, AutomaticStabilityFromTheBaseWindow) {
    struct Case {
        float base, swing;  // readings alternate base and base + swing
        float stability;
    } cases[] = {
        // The last value is taken at sample 69 over samples 9 to 69, 31 of
        // them raised: base B = base + swing x 31 / 61, stability B / range.
        {100.0f, 0.05f, 1000.0f},                       // a range of 0.1 or less
        {100.0f, 0.5f, (100.0f + 0.5f * 31 / 61) / 0.5f},
        {1000.0f, 0.2f, 1000.0f},                       // about 5000, limited
        {20.5f, 4.0f, (20.5f + 4.0f * 31 / 61) / 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " +" << c.swing);
        StartRecord(2.0f, 1.0f);
        std::vector<float> v(100);
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = c.base + (i % 2 ? c.swing : 0.0f);
        v[80] = c.base + 3.0f * c.swing;  // after startCount + 10 samples the value is frozen
        StoreSamples({v});
        RecorderUi ui;
        RunLive(ui, 1);
        EXPECT_NEAR(g_SaltMeas.startStability, c.stability, c.stability * 1e-3f);
        EXPECT_EQ(g_SaltMeas.probes[0].stability, g_SaltMeas.startStability);
        EXPECT_EQ(g_SaltMeas.endStability, g_SaltMeas.startStability);
    }
}

TEST_F(DetectTest, EndTestToleranceAndItsFloor) {
    struct Case {
        float endStability;  // settings; 1.0 = automatic
        float probeStability;
        float step;
        bool steady;
    } cases[] = {
        {1.0f, 1000.0f, 0.9f, true},  // 100 / 1000 = 0.1, raised to 1.0
        {1.0f, 1000.0f, 1.0f, false},
        {1.0f, 50.0f, 1.5f, true},    // 100 / 50 = 2
        {1.0f, 50.0f, 2.0f, false},
        {1.0f, 0.0f, 300.0f, true},   // stability never computed: no limit, the window alone
        {10.0f, 0.0f, 39.0f, true},   // (500 - 100) / 10 = 40
        {10.0f, 0.0f, 40.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.endStability << " " << c.probeStability << " " << c.step);
        StartRecord(2.0f, 1.0f);
        g_Settings.endStability = c.endStability;
        g_SaltMeas.endStability = c.endStability;
        g_SaltMeas.endCount = 100;
        std::vector<float> v(130, 300.0f);
        v[121] = 300.0f + c.step;
        StoreSamples({v});
        PROBE& p = g_SaltMeas.probes[0];
        g_SaltMeas.inCloud[0] = 1;
        p.startTime = 10;
        p.startBase = 100.0f;
        p.maxValue = 500.0f;
        p.stability = c.probeStability;
        RecorderUi ui;
        for (std::uint32_t n = 120; n <= 121; ++n) {
            g_SampleCount = n;
            g_ChannelCount = 1;
            DetectSample(ui);
        }
        EXPECT_EQ(p.stopIndex, c.steady ? 2u : 0u);
    }
}

TEST_F(DetectTest, LeadInReachesBackAndIntegratesAtOnce) {
    struct Case {
        std::int32_t leadIn;
        std::uint32_t startIndex;
        std::int32_t steps;
    } cases[] = {{10, 190, 11}, {20, 180, 21}, {0, 200, 0}, {-4, 200, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "leadIn " << c.leadIn);
        ApplyDetectionSettings({1.0f, 1.0f, 60, 40, c.leadIn, 0});
        StartRecord(2.0f, 1.0f);
        std::vector<float> v(201, 100.0f);
        v[200] = 200.0f;
        StoreSamples({v});
        RecorderUi ui;
        RunLive(ui, 1);
        const PROBE& p = g_SaltMeas.probes[0];
        ASSERT_EQ(g_SaltMeas.inCloud[0], 1);
        EXPECT_EQ(p.startIndex, c.startIndex);
        EXPECT_EQ(p.origStartIndex, c.startIndex);
        EXPECT_EQ(p.startTime, c.startIndex * 10);
        EXPECT_EQ(p.stepCount, c.steps);
        EXPECT_EQ(p.maxIndex, 200u);
        EXPECT_EQ(ui.Count("tick 0"), 1);
        if (c.leadIn <= 0) {
            EXPECT_EQ(p.origStartBase, p.startBase);
            EXPECT_FLOAT_EQ(p.startBase, (60.0f * 100.0f + 200.0f) / 61.0f);
        }
    }
}

TEST_F(DetectTest, EndWindowCountsFromTheMaximum) {
    StartRecord(2.0f, 1.0f);
    ApplyDetectionSettings({1.0f, 1.0f, 60, 40, 0, 0});
    BeginMeasuringRun();
    std::vector<float> v(400, 100.0f);
    for (std::size_t i = 100; i <= 130; ++i) v[i] = 200.0f + 10.0f * static_cast<float>(i - 100);
    for (std::size_t i = 131; i < v.size(); ++i) v[i] = 500.0f;
    StoreSamples({v});
    RecorderUi ui;
    RunLive(ui, 1);
    const PROBE& p = g_SaltMeas.probes[0];
    EXPECT_EQ(p.startIndex, 100u);
    EXPECT_EQ(p.maxIndex, 130u);
    EXPECT_EQ(g_SaltMeas.endCount, 70);
    // The counter cannot pass 1 while the maximum is younger than 70 samples.
    EXPECT_EQ(p.stopIndex, 130u + 138u);
    EXPECT_EQ(p.origStopIndex, 268u);
    EXPECT_EQ(ui.Count("untick 0"), 1);
    EXPECT_EQ(ui.Count("disable 0"), 1);
}

TEST_F(DetectTest, EndBaseSlidesOverTheRunOut) {
    struct Case {
        std::int32_t runOut;
        std::uint32_t first;  // first sample that takes the end base
        std::uint32_t window;
    } cases[] = {{0, 501, 101}, {-3, 501, 101}, {50, 451, 51}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "runOut " << c.runOut);
        ApplyDetectionSettings({1.0f, 1.0f, 60, 40, 10, c.runOut});
        StartRecord(2.0f, 1.0f);
        std::vector<float> v(600);
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = 1000.0f + static_cast<float>(i);
        StoreSamples({v});
        PROBE& p = g_SaltMeas.probes[0];
        p.startIndex = 100;
        p.stopIndex = 400;
        p.startTime = 1000;
        p.stopTime = 4000;
        p.endBase = -1.0f;
        // A second probe still in its cloud keeps the run going.
        g_SaltMeas.probeCount = 2;
        g_SaltMeas.inCloud[1] = 1;
        RecorderUi ui;
        for (std::uint32_t n = 401; n <= c.first + 1; ++n) {
            g_SampleCount = n;
            g_ChannelCount = 1;
            DetectSample(ui);
            if (n == c.first - 1) {
                EXPECT_EQ(p.endBase, -1.0f);
            }
            if (n == c.first) {
                EXPECT_FLOAT_EQ(p.endBase, 1000.0f + static_cast<float>(c.first) - static_cast<float>(c.window - 1) / 2.0f);
                EXPECT_EQ(p.origEndBase, p.endBase);
            }
        }
        EXPECT_FLOAT_EQ(p.endBase, 1000.0f + static_cast<float>(c.first + 1) - static_cast<float>(c.window - 1) / 2.0f);
        EXPECT_EQ(p.q, p.recalcQ);
        EXPECT_EQ(ui.Count("stop"), 0);
    }
}

TEST_F(DetectTest, ManualControlAndHandTickedBoxes) {
    std::vector<float> a = Cloud(600, 100.0f, 200, 250, 300, 300.0f);
    std::vector<float> b = Cloud(600, 100.0f, 300, 350, 400, 300.0f);

    // Blocked: no cloud starts or stops by itself.
    StartRecord(2.0f, 1.0f);
    g_SaltMeas.manualControl = 1;
    StoreSamples({a, b});
    RecorderUi blocked;
    RunLive(blocked, 2);
    EXPECT_EQ(g_SaltMeas.probes[0].startTime, 0u);
    EXPECT_EQ(g_SaltMeas.probes[1].startTime, 0u);
    EXPECT_TRUE(blocked.calls.empty());

    // A box ticked by hand on a flat base: the probe counts as in its cloud
    // without a start; the other probe may start by itself, none stops.
    StartRecord(2.0f, 1.0f);
    g_SaltMeas.manualControl = 1;
    StoreSamples({a, b});
    std::uint32_t total = g_SampleCount;
    RecorderUi ui;
    g_SampleCount = 0;
    for (std::uint32_t n = 0; n < total; ++n) {
        if (n == 100) HandTickCloudBox(0);
        g_ChannelCount = 2;
        DetectSample(ui);
        AdvanceSample();
    }
    EXPECT_EQ(g_HandTicked, 0);
    EXPECT_EQ(g_SaltMeas.manualStart, 1);
    EXPECT_EQ(g_SaltMeas.inCloud[0], 1);
    EXPECT_EQ(g_SaltMeas.probes[0].startTime, 0u);
    EXPECT_GT(g_SaltMeas.probes[0].integral, 0.0f);
    EXPECT_EQ(g_SaltMeas.inCloud[1], 1);
    EXPECT_EQ(g_SaltMeas.probes[1].startIndex, 291u);
    EXPECT_EQ(ui.Count("untick 1"), 0);

    // Ticked where the start test holds: the cloud starts there.
    StartRecord(2.0f, 1.0f);
    g_SaltMeas.manualControl = 1;
    StoreSamples({a});
    g_SampleCount = 0;
    for (std::uint32_t n = 0; n < 230; ++n) {
        if (n == 220) HandTickCloudBox(0);
        g_ChannelCount = 1;
        DetectSample(ui);
        AdvanceSample();
    }
    EXPECT_EQ(g_SaltMeas.probes[0].startIndex, 210u);
}

TEST_F(DetectTest, OnlyConductivityInstrumentsDetect) {
    for (std::int32_t device : {std::int32_t{DEV_GX7N}, std::int32_t{DEV_VX5}, 4, -1}) {
        SCOPED_TRACE(testing::Message() << "device " << device);
        g_Settings.deviceType = device;
        StartRecord(2.0f, 1.0f);
        std::vector<float> v = Cloud(400, 100.0f, 100, 150, 200, 400.0f);
        RecorderUi ui;
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::u16string line = Format(u"Q\t18.0\t%0.1f\r", v[i]);
            LiveDataLine(ui, line.c_str());
        }
        EXPECT_EQ(g_SampleCount, 400u);
        EXPECT_FLOAT_EQ(g_Samples[150].value[0], 500.0f);
        EXPECT_EQ(g_SaltMeas.probes[0].startTime, 0u);
        EXPECT_EQ(g_SaltMeas.inCloud[0], 0);
        g_SampleCount = 0;
        CloseDataFile();
    }
}

TEST_F(DetectTest, SecondProbeWithoutCloudKeepsTheRunGoing) {
    StartRecord(2.0f, 1.0f);
    StoreSamples({Cloud(1500, 100.0f, 200, 300, 400, 400.0f), std::vector<float>(1500, 100.0f)});
    RecorderUi ui;
    RunLive(ui, 2);
    EXPECT_EQ(g_SaltMeas.probes[0].stopIndex, 596u);
    EXPECT_EQ(g_SaltMeas.inCloud[0], 0);
    EXPECT_EQ(ui.Count("stop"), 0);
    EXPECT_EQ(g_SampleCount, 1500u);
}

TEST_F(DetectTest, LowReadingsAreHeld) {
    // Before the data file: at most five in a row, and never sample 0 or 1.
    std::vector<float> v = {10, 100, 5, 5, 5, 5, 5, 5, 5, 100, 5};
    StoreSamples({v});
    for (std::uint32_t n = 0; n < v.size(); ++n) {
        g_ChannelCount = 1;
        HoldInvalidReadings(n);
    }
    std::vector<float> want = {10, 100, 100, 100, 100, 100, 100, 5, 5, 100, 100};
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(g_Samples[i].value[0], want[i]) << i;

    // In the cloud a low reading is held and leaves the end counter alone.
    StartRecord(2.0f, 1.0f);
    StoreSamples({std::vector<float>(10, 300.0f)});
    g_Samples[9].value[0] = 3.0f;
    PROBE& p = g_SaltMeas.probes[0];
    g_SaltMeas.inCloud[0] = 1;
    p.startTime = 10;
    p.stopIndex = 7;
    p.integral = 5.0f;
    g_SampleCount = 9;
    RecorderUi ui;
    DetectSample(ui);
    EXPECT_EQ(g_Samples[9].value[0], 300.0f);
    EXPECT_EQ(p.stopIndex, 7u);
    EXPECT_EQ(p.integral, 5.0f);
}

TEST_F(DetectTest, StopByHandTakesTheNewestSampleAndFinishes) {
    StartRecord(2.0f, 1.0f);
    StoreSamples({std::vector<float>(50, 100.0f), std::vector<float>(50, 100.0f)});
    for (int k = 0; k < 2; ++k) {
        g_SaltMeas.inCloud[k] = 1;
        g_SaltMeas.probes[k].startTime = 100;
        g_SaltMeas.probes[k].startIndex = 10;
        g_SaltMeas.probes[k].startBase = 100.0f;
    }
    g_Samples[30].value[0] = 300.0f;
    g_SaltMeas.probeCount = 2;
    RecorderUi ui;
    StopProbe(ui, 0);
    const PROBE& p = g_SaltMeas.probes[0];
    EXPECT_EQ(p.stopIndex, 49u);
    EXPECT_EQ(p.origStopIndex, 49u);
    EXPECT_EQ(ui.Count("disable 0"), 1);
    if (!kHandheld) {
        EXPECT_FLOAT_EQ(p.endBase, 100.0f);
        // 200 uS/cm for one sample: 200 x 1 s / 2.0 = 100 (mg/l)s.
        EXPECT_FLOAT_EQ(p.integral, 100.0f);
        EXPECT_FLOAT_EQ(p.q, 10000.0f);
    }
    EXPECT_EQ(g_SaltMeas.finished, 0);  // probe 2 is still in its cloud

    ui.link = false;
    StopProbe(ui, 1);
    EXPECT_EQ(g_SaltMeas.finished, 1);
    // the link is idle: a stop index that lies before the start is no stop,
    // the last stored sample is
    EXPECT_EQ(g_SaltMeas.probes[1].stopIndex, 49u);
    EXPECT_EQ(ui.Count("levels"), kHandheld ? 0 : 1);

    // With a velocity probe the first box only records its state.
    g_Settings.deviceType = DEV_GX7N;
    g_SaltMeas.inCloud[0] = 1;
    RecorderUi quiet;
    StopProbe(quiet, 0);
    EXPECT_EQ(g_SaltMeas.inCloud[0], 0);
    EXPECT_TRUE(quiet.calls.empty());
}

TEST_F(DetectTest, StopInsideTheRunOutIntegratesUpToTheStopSample) {
    // Fixed stabilities of 10 %, a base window of 4, no lead-in, end window 3.
    ApplyDetectionSettings({10.0f, 10.0f, 4, 3, 0, 5});
    StartRecord(2.0f, 1.0f);
    // The start at 6 takes the base (4 x 100 + 200) / 5 = 120. The maximum at
    // 7 widens the end window to (7 - 6) + 3 = 4 with a tolerance of
    // (300 - 120) / 10 = 18; steady from 9 on, the probe stops at 13, and the
    // run ends two samples later, inside the run-out of 5.
    StoreSamples({{100, 100, 100, 100, 100, 100, 200, 300, 200, 130, 130, 130, 130, 120, 120, 120}});
    RecorderUi ui;
    RunLive(ui, 1);
    const PROBE& p = g_SaltMeas.probes[0];
    ASSERT_EQ(p.startIndex, 6u);
    ASSERT_EQ(p.stopIndex, 13u);
    EXPECT_FLOAT_EQ(p.startBase, 120.0f);
    if (!kHandheld) {
        EXPECT_FLOAT_EQ(p.endBase, 120.0f);  // the stop sample alone
    }
    // Trapezoids above the flat base of 120, 1 s each, divided by F = 2 (the
    // handheld keeps the running integral, which covers the same steps):
    // 6-7: 130/2, 7-8: 130/2, 8-9: 45/2, 9-12: 3 x 10/2, 12-13: 5/2.
    EXPECT_FLOAT_EQ(p.integral, 170.0f);
    EXPECT_NEAR(p.recalcQ, 1.0e6 / 170.0, 1e-3);
    EXPECT_FLOAT_EQ(p.q, p.recalcQ);
    EXPECT_FLOAT_EQ(g_SaltMeas.result, p.recalcQ);
    EXPECT_EQ(ui.Count("stop"), 0);  // no automatic end within the run-out
}

TEST_F(DetectTest, StopAfterTheLinkWentAwayTakesTheLastStoredSample) {
    // End window 20 + 2 from the maximum at 5: the end counter runs up to 12
    // by sample 17, which lies after the start at 3.
    ApplyDetectionSettings({10.0f, 10.0f, 2, 20, 0, 5});
    std::vector<float> v = {100, 100, 100, 200, 300, 400};
    v.resize(18, 140.0f);
    float reference = 0.0f;
    for (bool linkActive : {true, false}) {
        SCOPED_TRACE(linkActive ? "link active" : "link gone");
        StartRecord(2.0f, 1.0f);
        ResetDetectionState();
        StoreSamples({v});
        RecorderUi ui;
        RunLive(ui, 1);
        const PROBE& p = g_SaltMeas.probes[0];
        ASSERT_EQ(g_SaltMeas.inCloud[0], 1);
        ASSERT_EQ(p.startIndex, 3u);
        ASSERT_EQ(p.stopIndex, 12u);  // still the end counter
        ui.link = linkActive;
        StopProbe(ui, 0);
        EXPECT_EQ(p.stopIndex, 17u);
        EXPECT_EQ(p.origStopIndex, 17u);
        EXPECT_EQ(p.startIndex, 3u);
        EXPECT_GT(p.recalcQ, 0.0f);
        if (linkActive) reference = p.recalcQ;
        EXPECT_FLOAT_EQ(p.recalcQ, reference);
    }
}

TEST_F(DetectTest, RecalculationOnAStraightBaseLine) {
    struct Case {
        const char* name;
        float endBase;
        std::uint32_t startIndex, stopIndex;
        float integral, meanConc, recalcQ;
        std::uint32_t startAfter;
    } cases[] = {
        {"equal bases", 100.0f, 0, 2, 100.0f, 50.0f, 10000.0f, 0},
        // the line rises 1 per tenth: bases 100 and 110 at the steps' left ends,
        // (0 + 200) / 2 / 2 + (190 + -10) / 2 / 2 = 50 + 45
        {"rising base", 120.0f, 0, 2, 95.0f, 47.5f, 1.0e6f / 95.0f, 0},
        {"start at stop", 100.0f, 2, 2, 0.0f, -1.0f, -2.0f, 2},
        {"start after stop", 100.0f, 50, 2, 100.0f, 50.0f, 10000.0f, 0},
        {"stop past the samples", 100.0f, 0, 900, 100.0f, 50.0f, 10000.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_SaltMeas.saltMass = 1.0f;
        StoreSamples({{100.0f, 300.0f, 100.0f}});
        for (std::uint32_t i = 0; i < 3; ++i) g_Samples[i].time = 10 + 10 * i;
        PROBE& p = g_SaltMeas.probes[0];
        p = PROBE{};
        p.startBase = 100.0f;
        p.endBase = c.endBase;
        p.startIndex = c.startIndex;
        p.stopIndex = c.stopIndex;
        p.startTime = 10;
        p.stopTime = 30;
        p.meanConc = -1.0f;
        p.recalcQ = -2.0f;
        RecalcProbeDischarge(2.0f, 0);
        EXPECT_FLOAT_EQ(p.integral, c.integral);
        EXPECT_FLOAT_EQ(p.meanConc, c.meanConc);
        EXPECT_FLOAT_EQ(p.recalcQ, c.recalcQ);
        EXPECT_EQ(p.startIndex, c.startAfter);
    }
}

TEST_F(DetectTest, IntegralStepsAddTermByTermInFloat) {
    // At 2^24 a float holds only even numbers: adding the step's two halves
    // of 1 one after the other leaves the sum where it was, adding their
    // sum of 2 would not.
    const float big = 16777216.0f;

    // Running integral on the start base: (101 - 100) x 1 s + (103 - 101) / 2.
    StartRecord(1.0f, 1.0f);
    StoreSamples({{101.0f, 103.0f}});
    PROBE& p = g_SaltMeas.probes[0];
    g_SaltMeas.inCloud[0] = 1;
    p.startTime = 10;
    p.startBase = 100.0f;
    p.maxValue = 500.0f;
    p.integral = big;
    g_SampleCount = 1;
    g_ChannelCount = 1;
    RecorderUi ui;
    DetectSample(ui);
    EXPECT_EQ(p.integral, big);

    // Recalculation on a flat base of 0: the first step brings the sum to
    // 2^24 exactly, the second (0.1 s) adds 10 x 0.1 and (30 - 10) x 0.1 / 2.
    StoreSamples({{33554422.0f, 10.0f, 30.0f}});
    g_Samples[0].time = 10;
    g_Samples[1].time = 20;
    g_Samples[2].time = 21;
    p = PROBE{};
    p.startIndex = 0;
    p.stopIndex = 2;
    p.startTime = 10;
    p.stopTime = 21;
    RecalcProbeDischarge(1.0f, 0);
    EXPECT_EQ(p.integral, big);
}

TEST_F(DetectTest, ZeroSaltFactorNeverReachesTheRecordAsInfinity) {
    StartRecord(0.0f, 1.0f);
    StoreSamples({Cloud(900, 100.0f, 200, 300, 400, 400.0f)});
    RecorderUi ui;
    RunLive(ui, 1);
    const PROBE& p = g_SaltMeas.probes[0];
    for (float f : {p.integral, p.meanConc, p.q, p.recalcQ, p.maxSal, p.startBaseSal, g_SaltMeas.result})
        EXPECT_TRUE(std::isfinite(f));
}

}  // namespace

namespace {

TEST_F(DetectTest, DataLinesRecordIntoTheDataFile) {
    StartRecord(2.0f, 1.0f);
    RecorderUi ui;
    SetTickCountForTest(1000000);
    // No file open while the link is active: this line creates it and gets no line.
    LiveDataLine(ui, u"Q\t18.0\t100.0\t18.1\t90.0\r");
    EXPECT_NE(g_hDataFile, kNoFile);
    EXPECT_EQ(g_SaltMeas.probeCount, 2u);
    SetTickCountForTest(1001000);
    LiveDataLine(ui, u"Q\t18.0\t100.0\t18.1\t90.0\r");
    SetTickCountForTest(1002000);
    LiveDataLine(ui, u"Q\t18.0\t5.0\t18.1\t91.0\r");  // a low reading is held before it is written
    SetTickCountForTest(1003000);
    EXPECT_EQ(LiveDataLine(ui, u"Q18.0\t100.0\r"), kNotParsed);  // no reading: count advances, nothing written
    EXPECT_EQ(g_SampleCount, 4u);
    EXPECT_EQ(g_SaltMeas.probeCount, 2u);
    CloseDataFile();
    EXPECT_EQ(ReadBytes(DataFileName(MeasFile())),
              DataHeaderLine(g_SaltMeas, g_Station) + "Q\t1.0\t100.0\t90.0\r\nQ\t2.0\t100.0\t91.0\r\n\x03\x04");
}

}  // namespace
