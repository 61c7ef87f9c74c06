/*
 * Times one FormatText call that writes a tab-separated line of five numbers into a stack buffer.
 */
#include "platform/Text.h"

#include <benchmark/benchmark.h>

static void BM_FormatSampleLine(benchmark::State& state) {
    char16_t buf[256];
    for (auto _ : state) {
        FormatText(buf, 256, u"Q\t%u\t%0.1f\t%0.1f\t%0.1f\t%0.1f\r\n", 12345u, 101.5, 230.25, 99.0, 100.125);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_FormatSampleLine);
