/*
 * Turns the measurement files of the station in g_Station into list lines and hands each to a
 * sink. For every path found it sets g_MeasFileName, reads the record into g_SaltMeas and parses
 * the number from the name. The shared buffers thus end up holding the last file handled, and
 * g_Station must have its folder and keys set beforehand.
 */
#include "stations/MeasListing.h"

#include "platform/File.h"
#include "platform/Text.h"
#include "salt/SaltMeas.h"
#include "stations/MeasFiles.h"

#include <cstring>

bool ReadMeasLineValues(MeasLineValues& v) {
    FileHandle f = FileOpen(SlotView(g_MeasFileName), FILE_READ | FILE_EXCLUSIVE);
    if (f == kNoFile) return false;
    // A file shorter than the record is accepted, and its missing fields then read as zero instead
    // of keeping the previous file's values.
    std::memset(&g_SaltMeas, 0, sizeof g_SaltMeas);
    long n = FileRead(f, &g_SaltMeas, sizeof g_SaltMeas);
    FileClose(f);
    if (n < 0) return false;
    const SALTMEAS& m = g_SaltMeas;
    v.kind = m.kind;
    v.year = m.start.year;
    v.month = m.start.month;
    v.day = m.start.day;
    v.hour = m.start.hour;
    v.minute = m.start.minute;
    v.startLevel = m.startLevel;
    v.result = m.result;
    v.result2 = m.result2;
    return true;
}

bool ListStationMeasurements(MeasListKind list, int sortKey, const MeasLineSink& sink) {
    const std::u16string folder(SlotView(g_Station.folder)), owner(SlotView(g_Station.owner)),
        number(SlotView(g_Station.stationNumber));
    for (const std::u16string& path : ListMeasurementFiles(folder, owner, number)) {
        SlotCopy(g_MeasFileName, path);
        MeasLineValues v;
        if (!ReadMeasLineValues(v)) continue;
        // Cuts off the folder and the backslash behind it, since the parser expects a bare file
        // name.
        v.number = MeasNumberFromFileName(std::u16string_view(path).substr(folder.size() + 1), owner, number);
        // Must come before the sink call: the list of all results copies g_Station, with this
        // date, into the line's block there.
        SlotCopy(g_Station.dateText, MeasLineDate(list, v));
        if (!sink(MeasLineText(list, sortKey, v, g_Station), path)) return false;
    }
    return true;
}
