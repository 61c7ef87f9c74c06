// One reading of the instrument, the sample store of the measuring dialog and
// the two line parsers (live instrument lines, data-file lines).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kChannelSlots = 8;

struct SAMPLE {
    float value[kChannelSlots];
    std::uint32_t time;  // tenths of a second
    std::int32_t valid[kChannelSlots];
};
static_assert(sizeof(SAMPLE) == 68);
static_assert(offsetof(SAMPLE, value) == 0);
static_assert(offsetof(SAMPLE, time) == 32);
static_assert(offsetof(SAMPLE, valid) == 36);

// The store has one slot more than MAX_SAMPLES: a full store keeps
// overwriting that last slot.
constexpr std::uint32_t MAX_SAMPLES = 44031;
constexpr std::uint32_t kSampleSlots = MAX_SAMPLES + 1;

extern SAMPLE* g_Samples;  // kSampleSlots records while the measuring dialog is open
extern std::uint32_t g_SampleCount;
extern std::uint32_t g_ChannelCount;
extern float g_ProbeTemps[kChannelSlots];
extern std::uint32_t g_StartTick;  // tick count when measuring started

// Zero-filled store; false when there is no memory.
bool AllocSamples();
void FreeSamples();

constexpr int kParsed = 1;
constexpr int kNotParsed = 4;

// Live line ("Q" pairs of temperature and value, or "S" values), ending with
// CR or a zero; stamped with the time since g_StartTick. At most len code
// units are read.
int ParseProbeLine(const char16_t* line, SAMPLE* sample, std::size_t len = SIZE_MAX);
// One 8-bit data-file line ("Q", time in seconds, values), ending with CR or
// a zero.
int ParseDataFileLine(const char* line, SAMPLE* sample, std::size_t len = SIZE_MAX);

// Tenths of a second of a time field read from a data file: the float value
// times 10 in float arithmetic, truncated.
std::uint32_t DataFileTenths(float seconds);
