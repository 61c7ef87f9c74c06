// The station register "RivDataL.DIR": STATION records back to back. Every
// access opens the file without sharing and closes it before returning.
#pragma once

#include "stations/Station.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Records of the old register "RivData.DIR".
struct STATION_OLD {
    char16_t loggerType[8];
    std::uint32_t flags;
    std::uint8_t reserved014[4];
    char16_t dateText[32];
    char16_t owner[8];
    char16_t oldNumber[7];  // the station number of the old format
    char16_t stationName[22];
    char16_t coordinates[32];
    char16_t height[22];
    char16_t password[44];
    char16_t folder[128];
    char16_t momFile[128];
    std::uint8_t reserved366[2];
};
static_assert(offsetof(STATION_OLD, oldNumber) == 0x068);
static_assert(offsetof(STATION_OLD, stationName) == 0x076);
static_assert(offsetof(STATION_OLD, momFile) == 0x266);
static_assert(offsetof(STATION_OLD, reserved366) == 0x366);
static_assert(sizeof(STATION_OLD) == kStationOldSize);

// --- Keys and the paths formed from them --------------------------------

// A data owner or station number that may become part of a folder, a file
// name or a search pattern: no \ / : * ? " < > |, no "..", no code below 0x20.
bool IsSafeKey(std::u16string_view key);

constexpr std::size_t kStationPathSlot = 128;  // folder, momFile, g_MeasFileName

// "<root>\<owner>-<number>" with g_DataRoot. False (out emptied) when a key
// is unsafe or the path does not fit 127 characters.
bool FormStationFolder(char16_t (&out)[kStationPathSlot], std::u16string_view owner, std::u16string_view number);
// "<root>\MomData\<owner>-<number>.dtm" with g_DataRoot; same rules.
bool FormMomFile(char16_t (&out)[kStationPathSlot], std::u16string_view owner, std::u16string_view number);
// Both paths of a record from its own owner and stationNumber. On failure
// neither slot is changed.
bool FormStationPaths(STATION& st);

// --- Register accesses ---------------------------------------------------

enum class RegisterOpen {
    CreateWhenMissing,  // station administration opening its list
    MustExist,          // station selection, list of all results, parametrisation
};

// Reads the whole records from the start into buffer one at a time and calls
// fn for each; a trailing partial record is dropped. False when the file
// did not open (fn never called).
bool ForEachStation(RegisterOpen mode, STATION& buffer, const std::function<void(const STATION&)>& fn);
// All whole records.
bool ReadRegister(RegisterOpen mode, std::vector<STATION>& out);
// "Beenden" of the administration: the register replaced by these records
// in this order, each with its unused bytes zero. False when it could not be
// written; the old register then stays whole.
bool WriteRegister(const std::vector<STATION>& stations);
// The import: appends behind the last whole record (a partial record at the
// end is overwritten, so the new records stay readable). Returns the number
// of records written (all or, after a failing write, those before it), or -1
// when the register could not be opened.
long AppendToRegister(const std::vector<STATION>& stations);

// The record as a writer stores it: reserved bytes, dateText and every code
// unit behind a text's terminator zero.
void StationClean(STATION& st);

// Decodes register bytes: whole 916-byte records only.
std::vector<STATION> StationsFromBytes(const void* data, std::size_t n);
// One old record as the conversion turns it into a current one.
void StationFromOld(const void* oldRecord, STATION& out);

// Once per start: builds a missing register from the old one (both created
// empty on a fresh data root). Reports nothing.
void ConvertOldRegister();
