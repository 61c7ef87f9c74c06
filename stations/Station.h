// The station register's record: 916 bytes, raw little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint32_t STATION_SEND_TO_DEVICE = 1u << 0;

struct STATION {
    char16_t loggerType[8];
    std::uint32_t flags;
    std::uint8_t reserved014[4];
    char16_t dateText[32];
    char16_t owner[8];
    char16_t oldNumber[7];
    char16_t stationName[22];
    char16_t coordinates[32];
    char16_t height[22];
    char16_t password[44];
    char16_t folder[128];
    char16_t momFile[128];
    char16_t stationNumber[23];
};

static_assert(offsetof(STATION, loggerType) == 0x000);
static_assert(offsetof(STATION, flags) == 0x010);
static_assert(offsetof(STATION, dateText) == 0x018);
static_assert(offsetof(STATION, owner) == 0x058);
static_assert(offsetof(STATION, oldNumber) == 0x068);
static_assert(offsetof(STATION, stationName) == 0x076);
static_assert(offsetof(STATION, coordinates) == 0x0A2);
static_assert(offsetof(STATION, height) == 0x0E2);
static_assert(offsetof(STATION, password) == 0x10E);
static_assert(offsetof(STATION, folder) == 0x166);
static_assert(offsetof(STATION, momFile) == 0x266);
static_assert(offsetof(STATION, stationNumber) == 0x366);
static_assert(sizeof(STATION) == 916);

constexpr std::size_t kStationOldSize = 872;  // records of the old register

extern STATION g_Station;      // the current station
extern STATION g_EditStation;  // working station of the administration and the conversion

// g_MeasFileName is the momFile slot of the current station.
#define g_MeasFileName (g_Station.momFile)
