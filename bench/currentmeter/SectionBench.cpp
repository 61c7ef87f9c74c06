// The section calculation over the largest measurement: 100 verticals of
// 10 points each, Simpson over the depth.
#include "currentmeter/Section.h"

#include <benchmark/benchmark.h>

#include <vector>

// The verticals are built outside the timed loop, so the figures cover the CalcSection calls
// alone.
static void BM_CalcSection100x10(benchmark::State& state) {
    std::vector<VERTICAL> verticals(100);
    for (std::uint32_t i = 0; i < verticals.size(); ++i) {
        VERTICAL& v = verticals[i];
        v = VERTICAL{};
        v.number = i;
        v.method = METHOD_LHG5;
        v.pointCount = 10;
        v.x = 0.5f * static_cast<float>(i);
        // The deepest point lies at 0.05 + 0.2 * 9 = 1.85, so it stays above the bed even at the
        // smallest water depth of 2.0.
        v.waterDepth = 2.0f + 0.01f * static_cast<float>(i % 7);
        for (std::uint32_t k = 0; k < 10; ++k) {
            v.depth[k] = 0.05f + 0.2f * static_cast<float>(k);
            v.v[k] = 1.0f - 0.05f * static_cast<float>(k);
            v.status[k] = 30;
        }
        v.gaugeCount = 4;
        v.gaugeSum = 6.0f;
        v.gaugeMin = v.gaugeMax = 1.5f;
    }
    std::vector<VERTICAL*> list;
    // The list points into the vector's elements, so verticals must not be resized after this.
    for (VERTICAL& v : verticals) list.push_back(&v);
    FLUEGELMEAS m{};
    m.startLevel = 1.5f;
    SilentAsker ask;
    g_UseSimpson = 1;
    for (auto _ : state) {
        m.finished = 0;
        benchmark::DoNotOptimize(CalcSection(m, list, ask));
        benchmark::DoNotOptimize(m.result);
    }
    // An item is one vertical, so the rate reads as verticals per second.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CalcSection100x10);
