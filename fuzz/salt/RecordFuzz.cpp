// A record file of any content, read and then used as the measuring dialog
// uses it: recalculation from its indices, the means, a replay.
#include "platform/File.h"
#include "platform/Text.h"
#include "salt/DataFile.h"
#include "salt/Detect.h"
#include "salt/Finish.h"
#include "salt/SaltMeas.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::u16string path = FromUtf8("/tmp/salt_record_fuzz_" + std::to_string(::getpid()) + ".dmo");
    if (!g_Samples && !AllocSamples()) return 0;
    SlotCopy(g_MeasFileName, path);
    FileHandle f = FileOpen(path, FILE_WRITE | FILE_CREATE_ALWAYS);
    if (f == kNoFile) return 0;
    FileWrite(f, data, size);
    FileClose(f);
    ReadSaltMeas(path, &g_SaltMeas);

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
