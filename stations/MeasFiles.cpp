/*
 * Names a station's measurement files, finds them on disk, and picks the results dialog for one
 * from the first word in it. Paths have the form folder, then owner, station number and
 * measurement number joined by hyphens. Control runs through g_MeasFileName: a form function fills
 * it, RouteMeasurement reads the kind word of the file it names, and OpenMeasurement calls the
 * matching dialog. So the name must be set before a measurement is opened, and a refused name is
 * left empty so that nothing opens.
 */
#include "stations/MeasFiles.h"

#include "platform/File.h"
#include "platform/Text.h"
#include "resources/ids/FluegelResultsIds.h"
#include "resources/ids/SaltResultsIds.h"
#include "stations/Devices.h"
#include "stations/Paths.h"
#include "stations/Settings.h"
#include "stations/Wiring.h"

#include <cstring>

std::uint32_t g_MeasNumber;

// Each step shifts the number two decimal places and adds the next field: 2024-03-07 14:05 runs
// 24, 2403, 240307, 24030714, 2403071405. The year 2042 is the last that fits 32 bits, since 2043
// would start at 4301010000, above 4294967295. A valid time gives at least 1010000, so 0 is free
// to mean "no number".
std::uint32_t MeasNumberFromTime(const SYSTEMTIME& t) {
    bool ok = t.year >= 2000 && t.year <= 2042 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 &&
              t.hour <= 23 && t.minute <= 59;
    std::uint32_t n = 0;
    if (ok) {
        n = static_cast<std::uint32_t>(t.year - 2000u);
        n = n * 100u + t.month;
        n = n * 100u + t.day;
        n = n * 100u + t.hour;
        n = n * 100u + t.minute;
    }
    g_MeasNumber = n;
    return n;
}

std::uint32_t MeasNumberFromFileName(std::u16string_view fileName, std::u16string_view owner,
                                     std::u16string_view number) {
    // The 2 stands for the two hyphens: owner "AB" and number "12" skip the six characters of
    // "AB-12-". The prefix is skipped by length alone and not compared, so the caller must pass
    // the keys the name was formed with.
    std::size_t skip = owner.size() + number.size() + 2;
    std::uint64_t v = 0;
    for (std::size_t i = skip; i < fileName.size(); ++i) {
        char16_t c = fileName[i];
        if (c < u'0' || c > u'9') break;
        v = v * 10 + static_cast<unsigned>(c - u'0');
        // Clamping at every digit keeps v at 4294967296 or less before the next multiplication by
        // ten, so even a very long run of digits cannot overflow the 64 bits.
        if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull + 1;  // saturated, stays above the limit
    }
    std::uint32_t n = v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
    g_MeasNumber = n;
    return n;
}

bool FormMeasFileName(char16_t (&out)[kStationPathSlot], std::u16string_view folder, std::u16string_view owner,
                      std::u16string_view number, std::uint32_t measNumber) {
    if (!IsSafeKey(owner) || !IsSafeKey(number)) {
        std::memset(out, 0, sizeof out);
        return false;
    }
    // The copies supply the terminating zero that %s needs; a string_view does not promise one.
    std::u16string f(folder), o(owner), n(number);
    if (!FormatFits(out, kStationPathSlot, u"%s\\%s-%s-%lu.dmo", f.c_str(), o.c_str(), n.c_str(), measNumber)) {
        std::memset(out, 0, sizeof out);
        return false;
    }
    return true;
}

bool FormCurrentMeasFileName(std::uint32_t measNumber) {
    char16_t folder[kStationPathSlot];
    std::u16string owner(SlotView(g_Station.owner)), number(SlotView(g_Station.stationNumber));
    if (!FormStationFolder(folder, owner, number)) {
        // Clearing the name keeps an earlier station's file from being opened by a later
        // RouteMeasurement.
        std::memset(g_MeasFileName, 0, sizeof g_MeasFileName);
        return false;
    }
    return FormMeasFileName(g_MeasFileName, SlotView(folder), owner, number, measNumber);
}

std::vector<std::u16string> ListMeasurementFiles(std::u16string_view folder, std::u16string_view owner,
                                                 std::u16string_view number) {
    std::vector<std::u16string> out;
    if (!IsSafeKey(owner) || !IsSafeKey(number)) return out;
    std::u16string f(folder), o(owner), n(number);
    for (const std::u16string& name : FindFiles(Format(u"%s\\%s-%s-*.dmo", f.c_str(), o.c_str(), n.c_str()))) {
        std::u16string full = Format(u"%s\\%s", f.c_str(), name.c_str());
        // Strictly less, because the slot also has to hold the terminating zero.
        if (full.size() < kStationPathSlot) out.push_back(std::move(full));
    }
    return out;
}

std::int32_t ReadMeasKind(std::u16string_view path) {
    // Opening creates a missing file, which then has no bytes and takes the settings' deviceType
    // below. A new measurement gets its route this way.
    FileHandle f = FileOpen(path, FILE_READ | FILE_WRITE | FILE_OPEN_ALWAYS | FILE_EXCLUSIVE);
    if (f == kNoFile) return g_Settings.deviceType;
    unsigned char head[16] = {};
    long n = FileRead(f, head, sizeof head);
    FileClose(f);
    // The size is cast to long so that a negative count from a failed read compares as smaller;
    // compared unsigned, it would pass as a huge length.
    if (n < static_cast<long>(sizeof head)) return g_Settings.deviceType;
    // The word is put together low byte first, whatever the machine's byte order: 02 00 00 00
    // gives 2, and FF FF FF FF gives -1, for which FindDevice has no row.
    std::uint32_t kind = static_cast<std::uint32_t>(head[0]) | (static_cast<std::uint32_t>(head[1]) << 8) |
                         (static_cast<std::uint32_t>(head[2]) << 16) | (static_cast<std::uint32_t>(head[3]) << 24);
    return static_cast<std::int32_t>(kind);
}

MeasRoute RouteMeasKind(std::int32_t kind) {
    const DeviceInfo* d = FindDevice(kind);
    if (!d) return {MeasDialog::None, 0};
    if (d->results == MeasDialog::SaltResults) return {MeasDialog::SaltResults, IDD_SALT_RESULTS};
    return {MeasDialog::FluegelResults, IDD_FLUEGEL_RESULTS};
}

MeasRoute RouteMeasurement() {
    // no name (a refused path) opens nothing rather than a dialog on no file
    if (SlotLen(g_MeasFileName) == 0) return {MeasDialog::None, 0};
    return RouteMeasKind(ReadMeasKind(SlotView(g_MeasFileName)));
}

void OpenMeasurement(Window owner) {
    MeasRoute r = RouteMeasurement();
    if (r.dialog == MeasDialog::SaltResults)
        CallWired(g_Wiring.saltResultsDialog, "saltResultsDialog", owner, r.templateId);
    else if (r.dialog == MeasDialog::FluegelResults)
        CallWired(g_Wiring.fluegelResultsDialog, "fluegelResultsDialog", owner, r.templateId);
}

std::u16string CompanionFileName(std::u16string_view measFile, Companion which) {
    std::u16string out(measFile);
    // Also keeps the index size() - 3 below from wrapping around.
    if (out.size() < 3) return {};  // never the measurement file itself
    switch (which) {
    case Companion::DataFile: out.back() = u'd'; break;
    case Companion::Backup: out.back() = u'd'; out[out.size() - 3] = u'o'; break;
    case Companion::RawLog: out.back() = u'f'; break;
    }
    return out;
}
