// The readers of stored records: the settings image, register records and
// old register records, with what is derived from them after loading. The
// password slot's mark has a target of its own: the key derivation it
// leads to costs what the input asks for and would slow this one down.
#include "platform/Text.h"
#include "stations/MeasFiles.h"
#include "stations/Paths.h"
#include "stations/Register.h"
#include "stations/Settings.h"

#include <cstdint>
#include <cstring>

namespace {
void CheckStation(const STATION& in) {
    STATION st = in;
    std::u16string_view owner = SlotView(st.owner), number = SlotView(st.stationNumber);
    bool safe = IsSafeKey(owner) && IsSafeKey(number);
    char16_t folder[kStationPathSlot];
    bool formed = FormStationFolder(folder, owner, number);
    if (formed && !safe) __builtin_trap();  // an unsafe key never forms a path
    if (formed && SlotLen(folder) > kStationPathSlot - 1) __builtin_trap();
    (void)FormStationPaths(st);
    (void)MeasNumberFromFileName(SlotView(st.momFile), owner, number);
    StationClean(st);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool init = [] {
        InitPaths();
        return true;
    }();
    (void)init;

    // settings image, possibly short
    std::memset(&g_Settings, 0, sizeof g_Settings);
    std::memcpy(&g_Settings, data, size < sizeof g_Settings ? size : sizeof g_Settings);
    int idx = SafeSaltIndex();
    if (idx < 0 || idx >= kSaltCount) __builtin_trap();
    for (float f : {g_Settings.startStability, g_Settings.endStability}) {
        float d = SafeStability(f);
        if (!(d > 0.0f) || d != d) __builtin_trap();
    }
    (void)SlotView(g_Settings.salts[idx].name);
    (void)SlotLen(g_Settings.defaultOwner);
#if !RIV_HANDHELD
    // the data folder lies far behind what short inputs reach: the input is
    // also its text
    std::memset(g_Settings.dataFolder, 0, sizeof g_Settings.dataFolder);
    std::memcpy(g_Settings.dataFolder, data, size < sizeof g_Settings.dataFolder ? size : sizeof g_Settings.dataFolder);
    char16_t list[kPathSlot];
    (void)FormStationListPath(SlotView(g_Settings.dataFolder), list);
#endif

    // The input as one record of each register, missing bytes zero, so a
    // short input reaches every field; then as the records back to back.
    STATION one;
    std::memset(&one, 0, sizeof one);
    std::memcpy(&one, data, size < sizeof one ? size : sizeof one);
    CheckStation(one);
    unsigned char old[kStationOldSize] = {};
    std::memcpy(old, data, size < sizeof old ? size : sizeof old);
    StationFromOld(old, one);
    CheckStation(one);
    for (const STATION& st : StationsFromBytes(data, size)) CheckStation(st);
    for (std::size_t off = 0; off + kStationOldSize <= size; off += kStationOldSize) {
        STATION st;
        StationFromOld(data + off, st);
        CheckStation(st);
    }
    return 0;
}
