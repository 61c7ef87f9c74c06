// Line texts of the station lists and the helpers the station dialogs share
// with the import. No UI kit here.
#pragma once

#include "stations/Station.h"

#include <string>
#include <string_view>

// "%s %s %s": number, owner, name; name, owner, number when sortByName.
std::u16string StationLineText(const STATION& s, int stationSort);

// The block a line of the station selection owns: the register fields
// without the stored paths (they are formed anew from the data root).
void CopyStationForSelection(STATION& dst, const STATION& src);

// Exact, case-sensitive comparison of (owner, stationNumber).
bool SameStationKey(const STATION& a, const STATION& b);
