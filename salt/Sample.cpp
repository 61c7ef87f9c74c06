#include "salt/Sample.h"

#include "platform/Clock.h"
#include "platform/Text.h"
#include "salt/SaltMath.h"

#include <cstdlib>
#include <new>

SAMPLE* g_Samples = nullptr;
std::uint32_t g_SampleCount = 0;
std::uint32_t g_ChannelCount = 0;
float g_ProbeTemps[kChannelSlots] = {};
std::uint32_t g_StartTick = 0;

bool AllocSamples() {
    FreeSamples();
    g_Samples = static_cast<SAMPLE*>(std::calloc(kSampleSlots, sizeof(SAMPLE)));
    return g_Samples != nullptr;
}

void FreeSamples() {
    std::free(g_Samples);
    g_Samples = nullptr;
}

std::uint32_t DataFileTenths(float seconds) { return TruncToU32(static_cast<double>(seconds * 10.0f)); }

namespace {

// Longest field text that is converted; a longer field is no reading of
// these instruments and is cut.
constexpr std::size_t kFieldMax = 64;

template <typename Ch>
bool EndsLine(Ch c) { return c == Ch('\r') || c == Ch(0); }

// Reads the field at pos up to the next TAB or the line end and leaves pos
// on the character behind it.
template <typename Ch>
float ReadField(const Ch* s, std::size_t len, std::size_t& pos) {
    char buf[kFieldMax];
    std::size_t n = 0;
    while (pos < len && s[pos] != Ch('\t') && !EndsLine(s[pos])) {
        if (n < kFieldMax - 1) {
            auto c = static_cast<std::uint32_t>(s[pos]) & (sizeof(Ch) == 1 ? 0xFFu : 0xFFFFu);
            buf[n++] = c < 0x80 ? static_cast<char>(c) : '?';
        }
        ++pos;
    }
    buf[n] = 0;
    return NarrowReading(Text8ToDouble(buf));
}

// Moves over the TAB behind a field; false when the line is done.
template <typename Ch>
bool NextField(const Ch* s, std::size_t len, std::size_t& pos) {
    if (pos < len && s[pos] == Ch('\t')) { ++pos; return true; }
    return false;
}

template <typename Ch>
bool IsReading(const Ch* s, std::size_t len, Ch kind) {
    return s && len >= 2 && s[0] == kind && s[1] == Ch('\t');
}

void ClearValid(SAMPLE* sample) {
    for (auto& v : sample->valid) v = 0;
    g_ChannelCount = 0;
}

template <typename Ch>
void ReadValues(const Ch* s, std::size_t len, std::size_t pos, SAMPLE* sample) {
    for (int k = 0; k < kChannelSlots; ++k) {
        sample->value[k] = ReadField(s, len, pos);
        sample->valid[k] = 1;
        ++g_ChannelCount;
        if (!NextField(s, len, pos)) break;
    }
}

}  // namespace

int ParseProbeLine(const char16_t* line, SAMPLE* sample, std::size_t len) {
    const bool q = IsReading(line, len, u'Q');
    if (!q && !IsReading(line, len, u'S')) return kNotParsed;
    ClearValid(sample);
    sample->time = (TickCount() - g_StartTick) / 100u;
    std::size_t pos = 2;
    if (!q) {
        ReadValues(line, len, pos, sample);
        return kParsed;
    }
    for (int k = 0; k < kChannelSlots; ++k) {
        float temp = ReadField(line, len, pos);
        g_ProbeTemps[k] = temp;
        if (!NextField(line, len, pos)) break;  // a temperature without its value is no channel
        sample->value[k] = ReadField(line, len, pos);
        sample->valid[k] = 1;
        ++g_ChannelCount;
        if (!NextField(line, len, pos)) break;
    }
    return kParsed;
}

int ParseDataFileLine(const char* line, SAMPLE* sample, std::size_t len) {
    if (!IsReading(line, len, 'Q')) return kNotParsed;
    ClearValid(sample);
    std::size_t pos = 2;
    sample->time = DataFileTenths(ReadField(line, len, pos));
    if (NextField(line, len, pos)) ReadValues(line, len, pos, sample);
    return kParsed;
}
