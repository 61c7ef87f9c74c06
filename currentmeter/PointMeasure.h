// The point measuring of a vertical without the dialog: the readings'
// statistics and gauge values, the finishing of a point, the raw reading
// log (.dmf) and the texts of the point display.
#pragma once

#include "currentmeter/FluegelMeas.h"
#include "platform/File.h"
#include "salt/Sample.h"

#include <cstdint>
#include <string>

struct STATION;

constexpr std::uint32_t kReadingSlots = 44032;

extern std::uint32_t g_CurPoint;        // current point, 0..9
extern SAMPLE* g_Readings;              // kReadingSlots while the point dialog is open
extern std::uint32_t g_ReadingCount;    // readings of the current run
extern std::uint32_t g_ContactCurrent;  // for "PPar/P/1/1/%u"
extern float g_GaugeOffset;             // gauge level less the instrument's gauge channel
extern float g_SessionStartSec;         // tick count / 1000 at the meter's release

// The current point bounded to the vertical's slots.
inline std::uint32_t CurPoint() { return g_CurPoint < kVerticalPoints ? g_CurPoint : kVerticalPoints - 1; }

// Copies the local date and time into the header's end unless it is finished. Returns 1.
int StampFluegelEndTime();

// Statistics of point p for reading x, which is reading k of the run
// (readings 0..k in value[2] of the readings).
void AddPointReading(VERTICAL& v, std::uint32_t p, float x, const SAMPLE* readings, std::uint32_t k);
// A gauge channel value into the vertical's gauge fields.
void AddGaugeReading(VERTICAL& v, const FLUEGELMEAS& m, float channel, float& offset);
// Velocity of a reading from its revolution period [s]; false for a period
// that gives no revolutions (0, negative or not a number).
bool ReadingVelocity(const CALIBRATION& c, float period, float& velocity);
// Measuring time of the point in whole seconds since its start.
std::uint32_t PointSeconds(float nowSec, float startSec);

// The typed fields read when a point is finished.
struct PointEntries {
    float bedLevel = 0;   // "Sohle"
    float gaugeAbs = 0;   // "Pegel Abs."
    float depth = 0;      // "Pos y"
    long time = 0;        // "Messzeit", as typed
    float mean = 0;       // "Mittelwert:"
    float vMin = 0, vMax = 0, stdDev = 0;
    float fValue = 0;     // "f-Wert:"
};
enum class PointMove { Down, Other };
// Finishing point p at a move (nothing for a finished vertical).
void FinishPoint(VERTICAL& v, std::uint32_t p, const PointEntries& e, PointMove move);

// The raw log beside the measurement file: its name, the opening line and a
// reading line (8-bit, CR LF).
std::u16string RawLogName(std::u16string_view measFile);
std::string RawLogOpeningLine(const STATION& s, const SYSTEMTIME& now);
std::string RawLogReadingLine(const VERTICAL& v, std::uint32_t p, float velocity, float value0, float value1);
// Opens the log for appending (created when missing, write-through); kNoFile on failure.
FileHandle OpenRawLog(std::u16string_view path);
bool AppendRawLog(FileHandle f, const std::string& line);

// Texts of the point display for point p.
struct PointTexts {
    std::u16string header, title, rod, contactCurrent, posX, posY, waterDepth, bed, gaugeAbs, mean, count, vMin,
        vMax, vDelta, deltaPercent, stdDev, vMeanV, vBed, fValue, pulsePreset, time;
    std::u16string kreps;  // empty: the field stays as it was
    std::u16string gauge;  // empty: the field stays as it was
};
PointTexts PointValueTexts(const VERTICAL& v, const FLUEGELMEAS& m, std::uint32_t p, std::uint32_t contactCurrent);
// "Vertikale %u,Pos:%u/%u"
std::u16string PointTitle(const VERTICAL& v, std::uint32_t p);
