// A record of any content, taken as the reader takes a file (cleared, then
// at most its size from the start) and then used as the measuring dialog
// uses it: recalculation from its indices, the means, a replay. The bytes
// never pass through a file: the reader's file access is not what is
// searched here, and a file per run would cost most of the time.
#include "platform/Text.h"
#include "salt/DataFile.h"
#include "salt/Detect.h"
#include "salt/Finish.h"
#include "salt/SaltMeas.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!g_Samples && !AllocSamples()) return 0;
    // what the replay stores finds no folder: the store fails at once, as
    // on a missing disk, and is reported to the silent dialog
    SlotCopy(g_MeasFileName, u"/nonexistent-folder-of-the-salt-record-fuzzer/x.dmo");
    std::memset(&g_SaltMeas, 0, sizeof g_SaltMeas);
    std::memcpy(&g_SaltMeas, data, size < sizeof g_SaltMeas ? size : sizeof g_SaltMeas);

    // Samples behind the record image, as a data file would give them.
    std::size_t head = size < sizeof(SALTMEAS) ? size : sizeof(SALTMEAS);
    SALTMEAS scratch = g_SaltMeas;
    LoadDataBytes(data + head, size - head, &scratch);
    g_Settings.startCount = static_cast<std::int32_t>(g_SaltMeas.startCount % 200);
    g_Settings.leadIn = static_cast<std::int32_t>(g_SaltMeas.leadIn % 50);
    g_Settings.endCount = static_cast<std::int32_t>(g_SaltMeas.endCount % 200);
    g_Settings.runOut = static_cast<std::int32_t>(g_SaltMeas.runOut % 200);
    std::memcpy(&g_Settings.minValue, &g_SaltMeas.wettedArea, sizeof(float));
    SilentSaltUi ui;
    for (int p = 0; p < kProbeCount; ++p) {
        RecalcProbeDischarge(g_SaltMeas.salt.factor, p);
        FinishProbeEndBase(p);
    }
    (void)MeanQ(g_SaltMeas);
    (void)MeanRecalcQ(g_SaltMeas);
    ReplayProbe(ui, static_cast<int>(g_SaltMeas.number % 4), (g_SaltMeas.number & 4) != 0);
    return 0;
}
