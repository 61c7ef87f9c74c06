// The header record of a salt-dilution measurement file (.dmo): one raw
// little-endian image of 2084 bytes at offset 0.
#pragma once

#include "salt/MeasPrefix.h"
#include "stations/Settings.h"
#include "stations/Station.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr int kProbeCount = 4;

struct PROBE {
    float startBase;
    float startBaseSal;
    float maxValue;
    float maxSal;
    SYSTEMTIME maxTime;
    float position;
    float stability;
    float q;
    float recalcQ;
    std::int32_t inMean;
    std::uint8_t reserved34[4];
    float integral;
    float meanConc;
    std::int32_t stepCount;
    std::uint32_t startIndex;
    std::uint32_t stopIndex;  // the end counter while the probe is in its cloud
    std::uint32_t maxIndex;
    std::uint32_t startTime;  // 0 = the cloud has not started
    std::uint32_t stopTime;
    float origStartBase;
    float origStartBaseSal;
    std::uint32_t origStartIndex;
    std::uint32_t origStopIndex;
    float endBase;
    float origEndBase;
    std::uint8_t tail70[8];  // in the fourth probe: the first 8 bytes of the owner copy
};
static_assert(offsetof(PROBE, startBase) == 0x00);
static_assert(offsetof(PROBE, startBaseSal) == 0x04);
static_assert(offsetof(PROBE, maxValue) == 0x08);
static_assert(offsetof(PROBE, maxSal) == 0x0C);
static_assert(offsetof(PROBE, maxTime) == 0x10);
static_assert(offsetof(PROBE, position) == 0x20);
static_assert(offsetof(PROBE, stability) == 0x24);
static_assert(offsetof(PROBE, q) == 0x28);
static_assert(offsetof(PROBE, recalcQ) == 0x2C);
static_assert(offsetof(PROBE, inMean) == 0x30);
static_assert(offsetof(PROBE, reserved34) == 0x34);
static_assert(offsetof(PROBE, integral) == 0x38);
static_assert(offsetof(PROBE, meanConc) == 0x3C);
static_assert(offsetof(PROBE, stepCount) == 0x40);
static_assert(offsetof(PROBE, startIndex) == 0x44);
static_assert(offsetof(PROBE, stopIndex) == 0x48);
static_assert(offsetof(PROBE, maxIndex) == 0x4C);
static_assert(offsetof(PROBE, startTime) == 0x50);
static_assert(offsetof(PROBE, stopTime) == 0x54);
static_assert(offsetof(PROBE, origStartBase) == 0x58);
static_assert(offsetof(PROBE, origStartBaseSal) == 0x5C);
static_assert(offsetof(PROBE, origStartIndex) == 0x60);
static_assert(offsetof(PROBE, origStopIndex) == 0x64);
static_assert(offsetof(PROBE, endBase) == 0x68);
static_assert(offsetof(PROBE, origEndBase) == 0x6C);
static_assert(offsetof(PROBE, tail70) == 0x70);
static_assert(sizeof(PROBE) == 120);

// The owner copy (15 characters at 0x250) begins in the fourth probe's tail;
// GetOwnerCopy and SetOwnerCopy reach it by its offset.
constexpr std::size_t kOwnerCopyOffset = 0x250;
constexpr std::size_t kOwnerCopyChars = 15;

struct SALTMEAS {
    std::int32_t kind;
    std::uint32_t version;
    std::uint8_t reserved008[4];
    std::uint32_t number;
    SYSTEMTIME start;
    SYSTEMTIME end;
    std::uint8_t reserved030[8];
    float startLevel;
    float endLevel;
    float startTemp;
    float endTemp;
    float flowVelocity;
    float endFlowVelocity;
    std::int32_t saltIndex;
    float saltMass;
    float wettedArea;
    float result;
    float result2;
    std::uint32_t measuringTime;
    std::uint32_t valueCount;
    std::uint32_t probeCount;
    std::uint8_t reserved070[8];
    PROBE probes[kProbeCount];
    char16_t ownerCopyTail[kOwnerCopyChars - 4];
    char16_t stationNameCopy[22];
    std::uint8_t reserved29A[1178];
    std::int32_t inCloud[kProbeCount];
    std::uint8_t reserved744[4];
    float injectionDistance;
    float streamWidth;
    std::int32_t manualControl;
    std::int32_t finished;
    std::int32_t manualStart;
    SALT salt;
    float startStability;
    float endStability;
    std::int32_t startCount;
    std::int32_t endCount;  // the end window while measuring
    std::int32_t leadIn;
    std::int32_t runOut;
    SALT origSalt;
    float origStartStability;
    float origEndStability;
    std::int32_t origStartCount;
    std::int32_t origEndCount;
    std::int32_t origLeadIn;
    std::int32_t origRunOut;
    float origSaltMass;
    float origResult;
    char16_t stationNumberCopy[22];
    std::uint32_t origNumber;
};
static_assert(offsetof(SALTMEAS, kind) == offsetof(MEASPREFIX, kind));
static_assert(offsetof(SALTMEAS, version) == offsetof(MEASPREFIX, version));
static_assert(offsetof(SALTMEAS, reserved008) == 0x008);
static_assert(offsetof(SALTMEAS, number) == 0x00C);
static_assert(offsetof(SALTMEAS, start) == offsetof(MEASPREFIX, start));
static_assert(offsetof(SALTMEAS, end) == offsetof(MEASPREFIX, end));
static_assert(offsetof(SALTMEAS, reserved030) == 0x030);
static_assert(offsetof(SALTMEAS, startLevel) == offsetof(MEASPREFIX, startLevel));
static_assert(offsetof(SALTMEAS, endLevel) == offsetof(MEASPREFIX, endLevel));
static_assert(offsetof(SALTMEAS, startTemp) == offsetof(MEASPREFIX, startTemp));
static_assert(offsetof(SALTMEAS, endTemp) == offsetof(MEASPREFIX, endTemp));
static_assert(offsetof(SALTMEAS, flowVelocity) == 0x048);
static_assert(offsetof(SALTMEAS, endFlowVelocity) == 0x04C);
static_assert(offsetof(SALTMEAS, saltIndex) == 0x050);
static_assert(offsetof(SALTMEAS, saltMass) == 0x054);
static_assert(offsetof(SALTMEAS, wettedArea) == 0x058);
static_assert(offsetof(SALTMEAS, result) == offsetof(MEASPREFIX, result));
static_assert(offsetof(SALTMEAS, result2) == offsetof(MEASPREFIX, result2));
static_assert(offsetof(SALTMEAS, measuringTime) == 0x064);
static_assert(offsetof(SALTMEAS, valueCount) == 0x068);
static_assert(offsetof(SALTMEAS, probeCount) == 0x06C);
static_assert(offsetof(SALTMEAS, reserved070) == 0x070);
static_assert(offsetof(SALTMEAS, probes) == 0x078);
static_assert(offsetof(SALTMEAS, probes) + 1 * sizeof(PROBE) == 0x0F0);
static_assert(offsetof(SALTMEAS, probes) + 2 * sizeof(PROBE) == 0x168);
static_assert(offsetof(SALTMEAS, probes) + 3 * sizeof(PROBE) == 0x1E0);
static_assert(offsetof(SALTMEAS, probes) + 3 * sizeof(PROBE) + offsetof(PROBE, tail70) == kOwnerCopyOffset);
static_assert(offsetof(SALTMEAS, ownerCopyTail) == kOwnerCopyOffset + 8);
static_assert(offsetof(SALTMEAS, stationNameCopy) == 0x26E);
static_assert(offsetof(SALTMEAS, reserved29A) == 0x29A);
static_assert(offsetof(SALTMEAS, inCloud) == 0x734);
static_assert(offsetof(SALTMEAS, reserved744) == 0x744);
static_assert(offsetof(SALTMEAS, injectionDistance) == 0x748);
static_assert(offsetof(SALTMEAS, streamWidth) == 0x74C);
static_assert(offsetof(SALTMEAS, manualControl) == 0x750);
static_assert(offsetof(SALTMEAS, finished) == 0x754);
static_assert(offsetof(SALTMEAS, manualStart) == 0x758);
static_assert(offsetof(SALTMEAS, salt) == 0x75C);
static_assert(offsetof(SALTMEAS, salt) + offsetof(SALT, factor) == 0x788);
static_assert(offsetof(SALTMEAS, startStability) == 0x78C);
static_assert(offsetof(SALTMEAS, endStability) == 0x790);
static_assert(offsetof(SALTMEAS, startCount) == 0x794);
static_assert(offsetof(SALTMEAS, endCount) == 0x798);
static_assert(offsetof(SALTMEAS, leadIn) == 0x79C);
static_assert(offsetof(SALTMEAS, runOut) == 0x7A0);
static_assert(offsetof(SALTMEAS, origSalt) == 0x7A4);
static_assert(offsetof(SALTMEAS, origSalt) + offsetof(SALT, factor) == 0x7D0);
static_assert(offsetof(SALTMEAS, origStartStability) == 0x7D4);
static_assert(offsetof(SALTMEAS, origEndStability) == 0x7D8);
static_assert(offsetof(SALTMEAS, origStartCount) == 0x7DC);
static_assert(offsetof(SALTMEAS, origEndCount) == 0x7E0);
static_assert(offsetof(SALTMEAS, origLeadIn) == 0x7E4);
static_assert(offsetof(SALTMEAS, origRunOut) == 0x7E8);
static_assert(offsetof(SALTMEAS, origSaltMass) == 0x7EC);
static_assert(offsetof(SALTMEAS, origResult) == 0x7F0);
static_assert(offsetof(SALTMEAS, stationNumberCopy) == 0x7F4);
static_assert(offsetof(SALTMEAS, origNumber) == 0x820);
static_assert(sizeof(SALTMEAS) == 2084);

constexpr long kSaltMeasSize = sizeof(SALTMEAS);
// A read shorter than this makes the record new.
constexpr long kSaltMeasShortRead = 2040;

extern SALTMEAS g_SaltMeas;

// Clears the record, then reads at most its size from offset 0. Returns the
// bytes read, or -1 when the file could not be opened (the record stays
// cleared). The file is created when missing, as every access does.
long ReadSaltMeas(std::u16string_view path, SALTMEAS* rec);
// Writes the whole record at offset 0 by a whole-file rewrite (bytes behind
// the record stay); false when the file is held elsewhere or the write
// failed, and the old file is then unchanged.
bool WriteSaltMeas(std::u16string_view path, const SALTMEAS& rec);

// New: a short read, or no end date yet.
bool IsNewSaltMeas(const SALTMEAS& rec, long bytesRead);
// A record below version 2 gets version 2 and all four probes in the mean
// (older versions carry no valid flags).
void RaiseSaltMeasVersion(SALTMEAS* rec);

// The creation steps of a new record before its parameters are entered:
// number (when 0) from the local time, origNumber (when 0) from it, the start
// to the minute, the settings' salt index, the version, the identity of
// g_Station.
void PrepareNewSaltMeas(SALTMEAS* rec);

// The identity copies: at most 14, 21 and 21 characters.
void SetOwnerCopy(SALTMEAS* rec, std::u16string_view owner);
std::u16string GetOwnerCopy(const SALTMEAS& rec);
void TakeStationIdentity(SALTMEAS* rec, const STATION& station);

// probeCount as far as the record holds probes.
inline std::uint32_t ProbeLimit(const SALTMEAS& rec) {
    return rec.probeCount < kProbeCount ? rec.probeCount : static_cast<std::uint32_t>(kProbeCount);
}
