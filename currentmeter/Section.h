// Specific discharge (f-value) of a vertical and the section results: the
// arithmetic a gauging is signed off with.
#pragma once

#include "currentmeter/Ask.h"
#include "currentmeter/FluegelMeas.h"

#include <cstdint>
#include <span>
#include <string>

struct STATION;

// The method boxes shared by the results dialog and the point dialog.
extern std::int32_t g_UseBedTable;           // "Grund rechnen"
extern std::int32_t g_UseBedExtrapolation;   // "Grund extrapolieren"
extern std::int32_t g_UseSimpson;            // "f-Wert n. Simpson"

// State of one calculation across its verticals.
struct FValueRun {
    std::int32_t askFlag = 1;  // 1: questions about unmeasured points are shown
    std::int32_t answer = 1;   // 1: go on, 2: cancelled
};

enum class FValueMode {
    Section,      // "Rechnen..." of the results dialog: Yes/No/Cancel, updates vMax and the stored copy
    PointDialog,  // "Rechnen..." of the point dialog: OK/Cancel, neither vMax nor a stored copy
};

enum class FValueOutcome { Computed, TooFewPoints, NoRule, Cancelled };

// f-value of v by its method, with the bed velocity chosen by the flags.
// index is the vertical's list position for the questions; stored, when
// given, receives a copy of the result.
FValueOutcome ComputeFValue(VERTICAL& v, FLUEGELMEAS& m, VERTICAL* stored, std::uint32_t index, FValueRun& run,
                            Asker& ask, FValueMode mode = FValueMode::Section);

enum class SectionOutcome { Refused, Cancelled, Computed };

// "Rechnen...": the f-value of every vertical in list order (each loaded into
// g_Vertical), then discharge, wetted area, profile values and gauge
// statistics into m; fills g_SectionProfile and g_AreaProfile. The list
// holds the stored copies, none of them null.
SectionOutcome CalcSection(FLUEGELMEAS& m, std::span<VERTICAL* const> verticals, Asker& ask);

// Mean velocity of the section [m/s]; 0 while there is no wetted area.
float MeanVelocity(const FLUEGELMEAS& m);
// Display of a discharge in l/s ("%4.1f l/s", "%4.0f l/s", "%3.2f m3/s").
std::u16string DischargeText(float litresPerSecond);
// Display of the wetted area ("%0.3f m2", "%0.2f m2", "%0.1f m2").
std::u16string WettedAreaText(float area);
// The line of a vertical in the verticals list; the meter's name is cut to
// 21 characters in the line only.
std::u16string FormatVerticalLine(const VERTICAL& v);

// The identity copies of the header from a station, and back; each copy is
// bounded by the smaller slot.
void IdentityFromStation(FLUEGELMEAS& m, const STATION& s);
void IdentityToStation(const FLUEGELMEAS& m, STATION& s);
