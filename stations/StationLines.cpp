/*
 * Helpers on single station records: the text of a list line, a reduced copy and the key
 * comparison. They keep no state.
 */
#include "stations/StationLines.h"

#include "platform/Text.h"

#include <cstring>

// Any stationSort other than 1 gives the order that starts with the number.
std::u16string StationLineText(const STATION& s, int stationSort) {
    std::u16string number(SlotView(s.stationNumber)), owner(SlotView(s.owner)), name(SlotView(s.stationName));
    if (stationSort == 1) return Format(u"%s %s %s", name.c_str(), owner.c_str(), number.c_str());
    return Format(u"%s %s %s", number.c_str(), owner.c_str(), name.c_str());
}

void CopyStationForSelection(STATION& dst, const STATION& src) {
    // Clears what is not copied below, so no old path survives in dst. dst and src must be
    // different records, or this would wipe the source first.
    std::memset(&dst, 0, sizeof dst);
    SlotCopy(dst.stationNumber, src.stationNumber);
    SlotCopy(dst.owner, src.owner);
    SlotCopy(dst.stationName, src.stationName);
    SlotCopy(dst.coordinates, src.coordinates);
    SlotCopy(dst.height, src.height);
    SlotCopy(dst.password, src.password);
    SlotCopy(dst.loggerType, src.loggerType);
    dst.flags = src.flags;
}

// Both parts are compared separately: owner "1" with number "23" is not owner "12" with number
// "3", though joined they read the same.
bool SameStationKey(const STATION& a, const STATION& b) {
    return SlotView(a.owner) == SlotView(b.owner) && SlotView(a.stationNumber) == SlotView(b.stationNumber);
}
