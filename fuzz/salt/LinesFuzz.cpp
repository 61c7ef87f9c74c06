// Instrument lines, data-file lines and whole data files from any bytes.
#include "salt/DataFile.h"
#include "salt/Sample.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The sample buffer is allocated once and kept for the following runs.
    if (!g_Samples && !AllocSamples()) return 0;
    SAMPLE s{};
    std::u16string wide(data, data + size);
    // Each parser gets the same bytes twice, first bounded by an explicit length, then up to a
    // terminating zero.
    ParseProbeLine(wide.data(), &s, wide.size());
    wide.push_back(0);
    ParseProbeLine(wide.data(), &s);
    std::string narrow(reinterpret_cast<const char*>(data), size);
    ParseDataFileLine(narrow.data(), &s, narrow.size());
    ParseDataFileLine(narrow.c_str(), &s);
    SALTMEAS rec{};
    LoadDataBytes(data, size, &rec);
    if (g_SampleCount > MAX_SAMPLES || rec.probeCount > 4) __builtin_trap();
    return 0;
}
