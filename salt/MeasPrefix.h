// The leading 100 bytes that both measurement-file header records share at
// the same offsets; the measurement lists read only this prefix.
#pragma once

#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>

struct MEASPREFIX {
    std::int32_t kind;  // DEVICE_TYPE; below 2 = salt dilution
    std::uint32_t version;
    std::uint8_t kindSpecific008[8];
    SYSTEMTIME start;
    SYSTEMTIME end;  // day and month 0 = not yet measured
    std::uint8_t kindSpecific030[8];
    float startLevel;
    float endLevel;
    float startTemp;
    float endTemp;
    std::uint8_t kindSpecific048[20];
    float result;
    float result2;
};
static_assert(offsetof(MEASPREFIX, kind) == 0x000);
static_assert(offsetof(MEASPREFIX, version) == 0x004);
static_assert(offsetof(MEASPREFIX, kindSpecific008) == 0x008);
static_assert(offsetof(MEASPREFIX, start) == 0x010);
static_assert(offsetof(MEASPREFIX, end) == 0x020);
static_assert(offsetof(MEASPREFIX, kindSpecific030) == 0x030);
static_assert(offsetof(MEASPREFIX, startLevel) == 0x038);
static_assert(offsetof(MEASPREFIX, endLevel) == 0x03C);
static_assert(offsetof(MEASPREFIX, startTemp) == 0x040);
static_assert(offsetof(MEASPREFIX, endTemp) == 0x044);
static_assert(offsetof(MEASPREFIX, kindSpecific048) == 0x048);
static_assert(offsetof(MEASPREFIX, result) == 0x05C);
static_assert(offsetof(MEASPREFIX, result2) == 0x060);
static_assert(sizeof(MEASPREFIX) == 100);

inline bool IsMeasured(const SYSTEMTIME& end) { return end.day != 0 || end.month != 0; }
