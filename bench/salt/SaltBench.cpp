// A replay of a full store and the read of a full data file.
#include "platform/File.h"
#include "platform/Text.h"
#include "salt/DataFile.h"
#include "salt/Detect.h"
#include "salt/Finish.h"
#include "salt/SaltMeas.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {


// 44031 samples of four probes: a slightly noisy base of 100 uS/cm and one
// triangular cloud per probe, shifted by 200 samples from probe to probe.
std::vector<SAMPLE> FullStore() {
    std::vector<SAMPLE> s(kSampleSlots);
    for (std::uint32_t i = 0; i < MAX_SAMPLES; ++i) {
        s[i].time = i * 10;
        for (int p = 0; p < 4; ++p) {
            // The sign of the noise alternates with sample and probe: probe 0 starts at 99.8, then
            // 100.2, while probe 1 starts at 100.2.
            float v = 100.0f + ((i + p) % 2 ? 0.2f : -0.2f);
            // The cloud rises over 150 samples and falls over 300. For probe 0 it starts at 500,
            // peaks at 650 with 400 above the base and ends at 950; samples 575 and 800 both lie
            // 200 above it. Probe 3 runs from 1100 to 1550.
            long from = 500 + 200 * p, peak = from + 150, to = from + 450;
            long k = static_cast<long>(i);
            if (k >= from && k <= peak) v += 400.0f * static_cast<float>(k - from) / 150.0f;
            if (k > peak && k <= to) v += 400.0f * static_cast<float>(to - k) / 300.0f;
            s[i].value[p] = v;
            s[i].valid[p] = 1;
        }
    }
    return s;
}

void Prepare() {
    // Both benchmarks call this, and the library may call each of them repeatedly, so the flag
    // keeps the sample store from being allocated again.
    static bool done = false;
    if (done) return;
    done = true;
    AllocSamples();
    std::memset(&g_Settings, 0, sizeof(g_Settings));
    g_Settings.deviceType = DEV_RX5;
    g_Settings.minValue = 20.0f;
    g_Settings.startStability = g_Settings.endStability = 1.0f;
    g_Settings.startCount = 60;
    g_Settings.endCount = 40;
    g_Settings.leadIn = 10;
    g_Settings.runOut = 0;
    SlotCopy(g_Station.owner, u"TWEGo");
    SlotCopy(g_Station.stationNumber, u"2041");
    SlotCopy(g_Station.stationName, u"Bench");
    SlotCopy(g_MeasFileName, FromUtf8("/dev/shm/salt_bench_" + std::to_string(::getpid()) + ".dmo"));
}

void BM_ReplayFullStore(benchmark::State& state) {
    Prepare();
    const std::vector<SAMPLE> store = FullStore();
    SilentSaltUi ui;
    for (auto _ : state) {
        // Every pass starts from the same samples and a cleared g_SaltMeas, so no result of the
        // previous replay carries over. The copying is kept out of the measured time.
        state.PauseTiming();
        std::memcpy(g_Samples, store.data(), store.size() * sizeof(SAMPLE));
        g_SampleCount = MAX_SAMPLES;
        g_ChannelCount = 4;
        std::memset(&g_SaltMeas, 0, sizeof(g_SaltMeas));
        g_SaltMeas.probeCount = 4;
        g_SaltMeas.salt.factor = 2.0f;
        g_SaltMeas.saltMass = 1.0f;
        state.ResumeTiming();
        // One iteration covers all four probes, so the reported time is for the whole store.
        for (int p = 0; p < 4; ++p) ReplayProbe(ui, p, true);
        benchmark::DoNotOptimize(g_SaltMeas.probes[3].recalcQ);
    }
    DeleteFileAt(SlotView(g_MeasFileName));
}
BENCHMARK(BM_ReplayFullStore)->Unit(benchmark::kMillisecond);

void BM_ReadFullDataFile(benchmark::State& state) {
    Prepare();
    const std::vector<SAMPLE> store = FullStore();
    // The image is made from g_SaltMeas as it stands here, which includes the results of the
    // replay benchmark when that ran earlier in the process.
    std::string image = DataFileImage(g_SaltMeas, g_Station, store.data(), MAX_SAMPLES, 4);
    std::u16string path = FromUtf8("/tmp/salt_bench_" + std::to_string(::getpid()) + ".dmd");
    ReplaceFile(path, image.data(), image.size());
    for (auto _ : state) {
        DataLoadResult r = LoadDataFile(path, &g_SaltMeas);
        benchmark::DoNotOptimize(r);
    }
    // The count after the last load, for comparison with MAX_SAMPLES.
    state.counters["samples"] = static_cast<double>(g_SampleCount);
    DeleteFileAt(path);
}
BENCHMARK(BM_ReadFullDataFile)->Unit(benchmark::kMillisecond);

}  // namespace
