// Cost of the reply state machine per received byte: a burst of reading
// lines in the data phase, with a host that drops the notifications.
#include "link/LinkState.h"
#include "stations/Settings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class DropHost : public LinkHost {
public:
    void Post(LinkTarget, int) override {}
    void Send(LinkTarget, int, const char16_t*) override {}
    void ShowStatus(const char16_t*) override {}
    void Box(BoxOwner, const char16_t*, const char16_t*, bool) override {}
};

void DataLines(benchmark::State& state, std::int32_t deviceType, const char* line) {
    std::string burst;
    for (int i = 0; i < 100; ++i) burst += line;
    DropHost host;
    LinkResetForTest();
    g_Settings.deviceType = deviceType;
    for (auto _ : state) {
        g_LinkState = LINK_DATA;
        LinkFeed(host, burst.data(), burst.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * burst.size()));
}

void BM_FourProbeLines(benchmark::State& s) {
    DataLines(s, DEV_LX7N, "Q\t20.10\t512.300\t20.20\t498.100\t20.00\t505.700\t19.90\t501.000\r");
}
void BM_BareVelocityLines(benchmark::State& s) { DataLines(s, DEV_GX7N, "0.512\r"); }

}  // namespace

BENCHMARK(BM_FourProbeLines);
BENCHMARK(BM_BareVelocityLines);
