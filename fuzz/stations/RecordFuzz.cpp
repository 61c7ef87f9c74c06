// The readers of stored records: the settings image, register records and
// old register records, with what is derived from them after loading.
#include "platform/Text.h"
#include "stations/MeasFiles.h"
#include "stations/Password.h"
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
        SetPasswordCostForTest(1);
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
    if (size >= 0x100 + 44 && g_Settings.password[0] != 0 && size < 4096) {
        PasswordConvertPlainText();
        if (PasswordSlotIsPlainText()) __builtin_trap();
        (void)PasswordMatches(u"x");
    }
#if !RIV_HANDHELD
    char16_t list[kPathSlot];
    (void)FormStationListPath(SlotView(g_Settings.dataFolder), list);
#endif

    // register records, and the same bytes as old records
    for (const STATION& st : StationsFromBytes(data, size)) CheckStation(st);
    for (std::size_t off = 0; off + kStationOldSize <= size; off += kStationOldSize) {
        STATION st;
        StationFromOld(data + off, st);
        CheckStation(st);
    }
    return 0;
}
