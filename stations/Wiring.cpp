/*
 * Holds the one table of function pointers and reports its gaps in two ways: MissingWiring lists
 * them all without calling anything, while WiringMissing speaks up when CallWired meets an empty
 * entry.
 */
#include "stations/Wiring.h"

#include "platform/Build.h"

#include <cstdio>
#include <cstdlib>
#include <string>

Wiring g_Wiring;

// Adding an entry means adding it to MissingWiring too.
static_assert(sizeof(Wiring) == 12 * sizeof(void (*)()), "every entry of Wiring is checked in MissingWiring");

// On the handheld the two print entries count as set even when null, so they are never listed
// there. The returned views point at string literals and stay valid after the local array is gone.
std::vector<std::string_view> MissingWiring() {
    const Wiring& w = g_Wiring;
    const std::pair<bool, std::string_view> entries[] = {
        {w.dataOwnerDialog != nullptr, "dataOwnerDialog"},
        {w.settingsDialog != nullptr, "settingsDialog"},
        {w.saltResultsDialog != nullptr, "saltResultsDialog"},
        {w.fluegelResultsDialog != nullptr, "fluegelResultsDialog"},
        {w.importStations != nullptr, "importStations"},
        {w.stationSelect != nullptr, "stationSelect"},
        {w.stationAdmin != nullptr, "stationAdmin"},
        {w.allResults != nullptr, "allResults"},
        {w.deviceParamDialog != nullptr, "deviceParamDialog"},
        {w.clearFluegelTemplate != nullptr, "clearFluegelTemplate"},
        // the handheld prints nothing
        {kHandheld || w.startSaltPrint != nullptr, "startSaltPrint"},
        {kHandheld || w.startFluegelPrint != nullptr, "startFluegelPrint"},
    };
    std::vector<std::string_view> missing;
    for (const auto& [set, name] : entries)
        if (!set) missing.push_back(name);
    return missing;
}

void WiringMissing(std::string_view entry) {
    // Copied into a string because a string_view need not end in the zero that %s relies on.
    std::fprintf(stderr, "wiring: nothing is wired to %s\n", std::string(entry).c_str());
#ifndef NDEBUG
    // Comes after the message, so the name of the entry is written before the program stops. With
    // NDEBUG defined the function returns and CallWired yields its default value.
    std::abort();
#endif
}
