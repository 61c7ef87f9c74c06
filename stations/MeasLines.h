// Line texts of the measurement overview and of the list of all results,
// per build and sort key. No UI kit here.
#pragma once

#include "stations/Station.h"

#include <cstdint>
#include <string>

enum MeasListKind { MEASLIST_OVERVIEW, MEASLIST_ALL_RESULTS };

// Sort keys of g_ListSort.
enum { LISTSORT_DATE = 0, LISTSORT_LEVEL = 1, LISTSORT_DISCHARGE = 2, LISTSORT_NUMBER = 3 };

// What a line shows of a measurement file's shared prefix.
struct MeasLineValues {
    std::int32_t kind = 0;
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0;
    float startLevel = 0;
    float result = 0;
    float result2 = 0;
    std::uint32_t number = 0;  // parsed from the file name
};

// The start date as the list shows it ("%u.%02u.%02u %02d:%02d" in the
// overview, "%02u.%02u.%02u %02d:%02d" in the list of all results).
std::u16string MeasLineDate(MeasListKind list, const MeasLineValues& v);

// The discharge a list shows: the desktop overview shows result for a
// current-meter file; everything else shows result2.
float MeasLineDischarge(MeasListKind list, const MeasLineValues& v);

// The whole line; station gives owner, number and name in the list of all
// results and is not used by the overview.
std::u16string MeasLineText(MeasListKind list, int sortKey, const MeasLineValues& v, const STATION& station);
