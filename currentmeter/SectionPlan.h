// The section's header values as the parameters dialog completes them, the
// plan of the verticals' positions across the water surface, the results
// table of the results dialog, and the pieces of the vertical dialog.
#pragma once

#include "currentmeter/FluegelMeas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Planned positions [m] by vertical number; not stored in the file.
extern float g_PlannedX[kProfilePoints];
// Factor of the velocities of a copied edge vertical.
extern float g_EdgeReduction;

// After vertical i got its position: mirrors it about the middle of the
// water surface and spaces the verticals between evenly. Counts beyond the
// plan's 100 places are bounded. Returns 1.
int DistributeVerticals(std::uint32_t count, std::uint32_t i);

// What the parameters dialog sets in the header when it opens: a usable
// width and a planned count of 1..99 (else 21 with the first method).
void ParamOpeningDefaults(FLUEGELMEAS& m);
// The levels completed from each other on OK; true when none was given and
// the gauge level was set to 1 (the caller shows the message).
bool CompleteLevels(FLUEGELMEAS& m);
// The bank depths follow a changed gauge level; refGauge is the level they
// were last adjusted to and becomes startLevel.
void BankDepthsFollowGauge(FLUEGELMEAS& m, float& refGauge);

// The factor of "mit Messwerten" for a reduction typed in percent.
float EdgeReductionFactor(double percent);
// A copied edge vertical: velocities times the factor, and its remark.
void ReduceEdgeVertical(VERTICAL& v, float factor);

// The rows of the results table: label, first and second column.
std::vector<std::array<std::u16string, 3>> FluegelResultsRows(const FLUEGELMEAS& m);
// "%u.%u.%u %02d:%02d" of the start.
std::u16string FluegelStartText(const FLUEGELMEAS& m);

// The three distances from the bed level B shown in the vertical dialog.
struct BedDistances {
    float fromRefPoint;  // "Abstich:"
    float fromRod;       // "von Stange:"
    float fromGauge;     // "von Pegel:"
};
BedDistances BedDistancesOf(float bedLevel, const VERTICAL& v, const FLUEGELMEAS& m);
float BedFromRefPoint(float distance, const FLUEGELMEAS& m);
float BedFromRod(float distance, const VERTICAL& v, const FLUEGELMEAS& m);
float BedFromGauge(float distance, const FLUEGELMEAS& m);
// OK of the vertical dialog: an edge vertical with water gives its depth to
// the bank depth of its side.
void TakeBankDepth(const VERTICAL& v, FLUEGELMEAS& m);
// A line of the point list of the vertical dialog.
std::u16string PointListLine(const VERTICAL& v, std::uint32_t i);
