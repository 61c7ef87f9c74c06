/*
 * Builds the text line that stands for one measurement in the overview or in the list of all
 * results. MeasLineText formats date, level and discharge into strings first, then picks a format
 * by list, build and sort key and passes the strings in the order that format expects. The value
 * sorted by leads the line, but no sorting happens here. Nothing is kept between calls.
 */
#include "stations/MeasLines.h"

#include "platform/Build.h"
#include "platform/Text.h"
#include "stations/Devices.h"
#include "stations/ShownNumber.h"

std::u16string MeasLineDate(MeasListKind list, const MeasLineValues& v) {
    const char16_t* fmt = list == MEASLIST_OVERVIEW ? u"%u.%02u.%02u %02d:%02d" : u"%02u.%02u.%02u %02d:%02d";
    return Format(RuntimeFormat(fmt), v.year, v.month, v.day, static_cast<int>(v.hour), static_cast<int>(v.minute));
}

namespace {

// The kind word compared unsigned: outside the table it counts as a current meter's.
bool CurrentMeterKind(std::int32_t kind) {
    const DeviceInfo* d = FindDevice(kind);
    return !d || d->results == MeasDialog::FluegelResults;
}

}  // namespace

float MeasLineDischarge(MeasListKind list, const MeasLineValues& v) {
    // A kind without a row, such as 7, also takes result here, although RouteMeasKind opens no
    // dialog for it.
    if (list == MEASLIST_OVERVIEW && !kHandheld && CurrentMeterKind(v.kind)) return v.result;
    return v.result2;
}

namespace {

// Indexed by the LISTSORT_ keys 0 to 3. The formats are chosen at run time, so the order and type
// of the placeholders must be kept in step by hand with the argument lists in MeasLineText.
struct LineFormats {
    const char16_t* byKey[4];
};

// Date, level, Q, number in the overview; the list of all results adds
// owner, number and name of the station. Level and Q come formatted
// ("%2.3fm", "%4.1fl/s"), so a value that is no number shows as "-".
constexpr LineFormats kOverviewDesktop = {{
    u"%s\t%s\t%s\t( Nr: %lu)",
    u"%s\t%s\t%s\t( Nr: %lu)",
    u"%s\t%s\t%s\t( Nr: %lu)",
    u"Nr: %lu:\t%s\t%s\t%s",
}};
constexpr LineFormats kOverviewHandheld = {{
    u"%s %s %s ( Nr: %lu)",
    u"%s %s %s ( Nr: %lu)",
    u"%s %s %s ( Nr: %lu)",
    u"Nr: %lu: %s %s %s",
}};
// Seven values instead of four. The first three formats end with the number; the fourth starts
// with the station and puts the number before level and discharge.
constexpr LineFormats kAllDesktop = {{
    u"%s\t%s\t%s\t%s\t%s\t%s\t(Nr:%lu)",
    u"%s\t%s\t%s\t%s\t%s\t%s\t(Nr:%lu)",
    u"%s\t%s\t%s\t%s\t%s\t%s\t(Nr:%lu)",
    u"%s\t%s\t%s\t%s\tNr:%lu:\t%s\t%s",
}};
constexpr LineFormats kAllHandheld = {{
    u"%s\t%s\t%s\t%s %s\t%s\t(Nr: %lu)",
    u"%s\t%s\t%s\t%s %s\t%s\t(Nr:%lu)",
    u"%s\t%s\t%s\t%s %s\t%s\t(Nr:%lu)",
    u"%s %s\t%s\t%s\tNr:%lu:\t%s\t%s",
}};

}  // namespace

std::u16string MeasLineText(MeasListKind list, int sortKey, const MeasLineValues& v, const STATION& station) {
    // The key indexes byKey below, so any other value must become a valid one first.
    if (sortKey < 0 || sortKey > 3) sortKey = LISTSORT_DATE;
    const std::u16string date = MeasLineDate(list, v);
    const std::u16string levelText = ShownNumber(u"%2.3fm", v.startLevel);
    const std::u16string qText = ShownNumber(u"%4.1fl/s", MeasLineDischarge(list, v));
    // These pointers lead into the strings above, which must therefore stay named locals until
    // Format has returned.
    const char16_t *level = levelText.c_str(), *q = qText.c_str();
    const std::uint32_t nr = v.number;
    const char16_t* d = date.c_str();
    if (list == MEASLIST_OVERVIEW) {
        const char16_t* fmt = (kHandheld ? kOverviewHandheld : kOverviewDesktop).byKey[sortKey];
        switch (sortKey) {
        // With level 1.234 and discharge 12.3 the desktop line reads 1.234m, date, 12.3l/s and (
        // Nr: 2403071405), separated by tabs.
        case LISTSORT_LEVEL: return Format(RuntimeFormat(fmt), level, d, q, nr);
        case LISTSORT_DISCHARGE: return Format(RuntimeFormat(fmt), q, d, level, nr);
        case LISTSORT_NUMBER: return Format(RuntimeFormat(fmt), nr, d, level, q);
        default: return Format(RuntimeFormat(fmt), d, level, q, nr);
        }
    }
    const std::u16string owner(SlotView(station.owner)), number(SlotView(station.stationNumber)),
        name(SlotView(station.stationName));
    const char16_t *o = owner.c_str(), *n = number.c_str(), *s = name.c_str();
    const char16_t* fmt = (kHandheld ? kAllHandheld : kAllDesktop).byKey[sortKey];
    switch (sortKey) {
    case LISTSORT_LEVEL: return Format(RuntimeFormat(fmt), level, d, q, o, n, s, nr);
    case LISTSORT_DISCHARGE: return Format(RuntimeFormat(fmt), q, d, level, o, n, s, nr);
    case LISTSORT_NUMBER: return Format(RuntimeFormat(fmt), o, n, s, d, nr, level, q);
    default: return Format(RuntimeFormat(fmt), d, level, q, o, n, s, nr);
    }
}
