// Records of a current-meter measurement: the .dmo header FLUEGELMEAS, one
// VERTICAL per measuring vertical, the CALIBRATION of a current meter inside
// each vertical, and PROFILE, the in-memory buffer of the integrations.
// The records are raw little-endian file images; the layout below is the
// file format and is proven field by field.
#pragma once

#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>


constexpr std::size_t kCalibrationPoints = 50;
constexpr std::size_t kVerticalPoints = 10;
constexpr std::size_t kProfilePoints = 100;  // also the most verticals a section holds

struct CALIBRATION {
    char16_t name[198];
    char16_t text1[22];
    char16_t text2[22];
    float diameter;                  // [m]
    std::int32_t diameterRaised;
    char16_t text3[66];
    float vTable[kCalibrationPoints];  // [m/s]
    float nTable[kCalibrationPoints];  // revolutions per second
    std::uint8_t reserved400[60];
    std::uint32_t pointCount;
    std::uint8_t reserved440[8];
    std::uint32_t contactCurrent;
};
static_assert(offsetof(CALIBRATION, name) == 0);
static_assert(offsetof(CALIBRATION, text1) == 396);
static_assert(offsetof(CALIBRATION, text2) == 440);
static_assert(offsetof(CALIBRATION, diameter) == 484);
static_assert(offsetof(CALIBRATION, diameterRaised) == 488);
static_assert(offsetof(CALIBRATION, text3) == 492);
static_assert(offsetof(CALIBRATION, vTable) == 624);
static_assert(offsetof(CALIBRATION, nTable) == 824);
static_assert(offsetof(CALIBRATION, reserved400) == 1024);
static_assert(offsetof(CALIBRATION, pointCount) == 1084);
static_assert(offsetof(CALIBRATION, reserved440) == 1088);
static_assert(offsetof(CALIBRATION, contactCurrent) == 1096);
static_assert(sizeof(CALIBRATION) == 1100);

enum POINT_METHOD : std::int32_t {
    METHOD_LHG5 = 0,
    METHOD_LHG5_KREPS = 1,
    METHOD_ISO5 = 2,
    METHOD_ISO3 = 3,
    METHOD_ISO2 = 4,
    METHOD_KREPS2 = 5,
};
constexpr int kMethodCount = 6;
// The method texts in the order of the method combo boxes.
extern const char16_t* const kMethodNames[kMethodCount];
// The point count a method starts with; another value keeps current.
std::uint32_t DefaultPointCount(std::int32_t method, std::uint32_t current);

struct VERTICAL {
    std::uint32_t number;
    char16_t remark[50];
    std::int32_t method;
    std::uint32_t pointCount;
    float x;
    float bedLevel;
    float vMean;
    float depth[kVerticalPoints];
    float v[kVerticalPoints];
    float startTime[kVerticalPoints];
    float vMin[kVerticalPoints];
    float vMax[kVerticalPoints];
    float vDelta[kVerticalPoints];
    float vStdDev[kVerticalPoints];
    std::uint32_t readingCount[kVerticalPoints];
    std::uint32_t status[kVerticalPoints];
    float vBed;
    float vSurface;
    float fValue;
    float waterDepth;
    std::uint32_t pulsePreset;
    std::int32_t finished;
    std::int32_t meterIndex;
    CALIBRATION calibration;
    float footDistance;
    float gaugeCur;
    float gaugeMax;
    float gaugeMin;
    float gaugeSum;
    std::uint32_t gaugeCount;
};
static_assert(offsetof(VERTICAL, number) == 0x000);
static_assert(offsetof(VERTICAL, remark) == 0x004);
static_assert(offsetof(VERTICAL, method) == 0x068);
static_assert(offsetof(VERTICAL, pointCount) == 0x06C);
static_assert(offsetof(VERTICAL, x) == 0x070);
static_assert(offsetof(VERTICAL, bedLevel) == 0x074);
static_assert(offsetof(VERTICAL, vMean) == 0x078);
static_assert(offsetof(VERTICAL, depth) == 0x07C);
static_assert(offsetof(VERTICAL, v) == 0x0A4);
static_assert(offsetof(VERTICAL, startTime) == 0x0CC);
static_assert(offsetof(VERTICAL, vMin) == 0x0F4);
static_assert(offsetof(VERTICAL, vMax) == 0x11C);
static_assert(offsetof(VERTICAL, vDelta) == 0x144);
static_assert(offsetof(VERTICAL, vStdDev) == 0x16C);
static_assert(offsetof(VERTICAL, readingCount) == 0x194);
static_assert(offsetof(VERTICAL, status) == 0x1BC);
static_assert(offsetof(VERTICAL, vBed) == 0x1E4);
static_assert(offsetof(VERTICAL, vSurface) == 0x1E8);
static_assert(offsetof(VERTICAL, fValue) == 0x1EC);
static_assert(offsetof(VERTICAL, waterDepth) == 0x1F0);
static_assert(offsetof(VERTICAL, pulsePreset) == 0x1F4);
static_assert(offsetof(VERTICAL, finished) == 0x1F8);
static_assert(offsetof(VERTICAL, meterIndex) == 0x1FC);
static_assert(offsetof(VERTICAL, calibration) == 0x200);
static_assert(offsetof(VERTICAL, footDistance) == 0x64C);
static_assert(offsetof(VERTICAL, gaugeCur) == 0x650);
static_assert(offsetof(VERTICAL, gaugeMax) == 0x654);
static_assert(offsetof(VERTICAL, gaugeMin) == 0x658);
static_assert(offsetof(VERTICAL, gaugeSum) == 0x65C);
static_assert(offsetof(VERTICAL, gaugeCount) == 0x660);
static_assert(sizeof(VERTICAL) == 1636);

struct FLUEGELMEAS {
    std::int32_t kind;
    std::uint32_t version;
    std::int32_t meterIndex;
    std::uint8_t reserved00C[4];
    SYSTEMTIME start;
    SYSTEMTIME end;
    std::int32_t finished;
    std::uint8_t reserved034[4];
    float startLevel;
    float endLevel;
    float startTemp;
    float endTemp;
    float gaugeDelta;
    float gaugeStdDev;
    std::uint8_t reserved050[4];
    float refPointLevel;
    float rodAtTouch;
    float result;   // [l/s]
    float result2;  // [l/s]
    float refDistance;
    float bankDepthRight;
    float bankDepthLeft;
    float wettedArea;
    std::uint8_t reserved074[4];
    std::uint32_t verticalCount;
    char16_t section[256];
    char16_t coordinates[256];
    std::uint8_t reserved47C[4];
    float meterDiameter;
    std::uint8_t reserved484[8];
    std::int32_t defaultMethod;
    std::uint8_t reserved490[4];
    char16_t ownerCopy[15];
    char16_t stationNameCopy[22];
    std::uint8_t reserved4DE[1194];
    float surfaceWidth;
    std::uint8_t reserved98C[24];
    float vMax;
    std::uint32_t lastVertical;
    float gaugeMin;
    float gaugeMax;
    float rinsumValue;
    float manningStricklerValue;
    char16_t stationNumberCopy[22];
};
static_assert(offsetof(FLUEGELMEAS, kind) == 0x000);
static_assert(offsetof(FLUEGELMEAS, version) == 0x004);
static_assert(offsetof(FLUEGELMEAS, meterIndex) == 0x008);
static_assert(offsetof(FLUEGELMEAS, start) == 0x010);
static_assert(offsetof(FLUEGELMEAS, end) == 0x020);
static_assert(offsetof(FLUEGELMEAS, finished) == 0x030);
static_assert(offsetof(FLUEGELMEAS, startLevel) == 0x038);
static_assert(offsetof(FLUEGELMEAS, endLevel) == 0x03C);
static_assert(offsetof(FLUEGELMEAS, startTemp) == 0x040);
static_assert(offsetof(FLUEGELMEAS, endTemp) == 0x044);
static_assert(offsetof(FLUEGELMEAS, gaugeDelta) == 0x048);
static_assert(offsetof(FLUEGELMEAS, gaugeStdDev) == 0x04C);
static_assert(offsetof(FLUEGELMEAS, refPointLevel) == 0x054);
static_assert(offsetof(FLUEGELMEAS, rodAtTouch) == 0x058);
static_assert(offsetof(FLUEGELMEAS, result) == 0x05C);
static_assert(offsetof(FLUEGELMEAS, result2) == 0x060);
static_assert(offsetof(FLUEGELMEAS, refDistance) == 0x064);
static_assert(offsetof(FLUEGELMEAS, bankDepthRight) == 0x068);
static_assert(offsetof(FLUEGELMEAS, bankDepthLeft) == 0x06C);
static_assert(offsetof(FLUEGELMEAS, wettedArea) == 0x070);
static_assert(offsetof(FLUEGELMEAS, verticalCount) == 0x078);
static_assert(offsetof(FLUEGELMEAS, section) == 0x07C);
static_assert(offsetof(FLUEGELMEAS, coordinates) == 0x27C);
static_assert(offsetof(FLUEGELMEAS, meterDiameter) == 0x480);
static_assert(offsetof(FLUEGELMEAS, reserved484) == 0x484);
static_assert(offsetof(FLUEGELMEAS, defaultMethod) == 0x48C);
static_assert(offsetof(FLUEGELMEAS, ownerCopy) == 0x494);
static_assert(offsetof(FLUEGELMEAS, stationNameCopy) == 0x4B2);
static_assert(offsetof(FLUEGELMEAS, reserved4DE) == 0x4DE);
static_assert(offsetof(FLUEGELMEAS, surfaceWidth) == 0x988);
static_assert(offsetof(FLUEGELMEAS, vMax) == 0x9A4);
static_assert(offsetof(FLUEGELMEAS, lastVertical) == 0x9A8);
static_assert(offsetof(FLUEGELMEAS, gaugeMin) == 0x9AC);
static_assert(offsetof(FLUEGELMEAS, gaugeMax) == 0x9B0);
static_assert(offsetof(FLUEGELMEAS, rinsumValue) == 0x9B4);
static_assert(offsetof(FLUEGELMEAS, manningStricklerValue) == 0x9B8);
static_assert(offsetof(FLUEGELMEAS, stationNumberCopy) == 0x9BC);
static_assert(sizeof(FLUEGELMEAS) == 2536);

constexpr std::size_t kFluegelMeasSize = sizeof(FLUEGELMEAS);
constexpr std::size_t kFluegelMeasV1Size = 2492;  // versions 0 and 1: no station number copy
static_assert(offsetof(FLUEGELMEAS, stationNumberCopy) == kFluegelMeasV1Size);
constexpr std::uint32_t kFluegelMeasVersion = 2;

struct PROFILE {
    std::uint32_t count;
    float x[kProfilePoints];
    float y[kProfilePoints];
    float z[kProfilePoints];
};

extern FLUEGELMEAS g_FluegelMeas;  // header of the open measurement
extern VERTICAL g_Vertical;        // the vertical being edited or measured
extern PROFILE g_SectionProfile;   // per vertical: x, f-value, mean gauge level
extern PROFILE g_AreaProfile;      // per vertical: x, water depth

// Counts taken from files are bounded wherever they index; the stored
// values stay as read.
inline std::uint32_t PointsOf(const VERTICAL& v) {
    return v.pointCount < kVerticalPoints ? v.pointCount : static_cast<std::uint32_t>(kVerticalPoints);
}
inline std::uint32_t PointsOf(const CALIBRATION& c) {
    return c.pointCount < kCalibrationPoints ? c.pointCount : static_cast<std::uint32_t>(kCalibrationPoints);
}
inline std::uint32_t PointsOf(const PROFILE& p) {
    return p.count < kProfilePoints ? p.count : static_cast<std::uint32_t>(kProfilePoints);
}

// Terminates every text slot of a record read from a file at its last unit.
void TerminateTexts(CALIBRATION& c);
void TerminateTexts(VERTICAL& v);
void TerminateTexts(FLUEGELMEAS& m);

// Clears the measured values of a vertical and keeps its set-up.
void ClearVertical(VERTICAL& v);
// A new measurement file starts without verticals: the working vertical's
// number and position and the header's last vertical are cleared.
void StartWithoutVerticals();

struct FluegelReadResult {
    bool opened = false;    // false: the file could not be opened or read, nothing was read
    bool existing = false;  // at least the older header size was read
    bool upgraded = false;  // the header was of version 0 or 1
    // More verticals than a section holds: only the first 100 were read,
    // so a rewrite would lose the others.
    bool overfull = false;
};

enum class VerticalLimit {
    Planned,  // as many as the header's verticalCount (the measurement file)
    All,      // every complete record (a template, whose count the user may change)
};

// Reads a measurement: the header (upgraded to version 2) and, in order,
// the complete vertical records behind it, as many as the limit and the
// section's 100 positions allow (overfull tells of more). The same read
// serves the measurement file and a template.
FluegelReadResult ReadFluegelMeas(std::u16string_view path, FLUEGELMEAS& header, std::vector<VERTICAL>& verticals,
                                  VerticalLimit limit = VerticalLimit::Planned);
// The same on a file image.
FluegelReadResult ParseFluegelMeas(std::span<const std::uint8_t> image, FLUEGELMEAS& header,
                                   std::vector<VERTICAL>& verticals, VerticalLimit limit = VerticalLimit::Planned);

// The file image of a measurement: the whole header, then the verticals in
// list order, each numbered by its list position. verticalCount becomes the
// number of verticals unless keepPlannedCount (the rewrite after a load).
std::vector<std::uint8_t> FluegelMeasImage(FLUEGELMEAS& header, std::span<const VERTICAL* const> verticals,
                                           bool keepPlannedCount = false);
// Writes the image as the whole new content of path; on any failure the old
// file stays and false is returned.
bool WriteFluegelMeas(std::u16string_view path, FLUEGELMEAS& header, std::span<const VERTICAL* const> verticals,
                      bool keepPlannedCount = false);
