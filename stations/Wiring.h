// Where one part of the program opens another that it cannot link: the
// platform-free logic opens dialogs, the main window's menu and the settings
// dialog reach the station dialogs and the instrument, the measurement
// overview resets the current-meter dialog, the results dialogs start their
// print jobs. shell/Routes.cpp fills the whole table at start-up, for both
// programs; nothing else writes it (tests aside).
//
// An entry that this build needs and that is not set is a wiring fault, not
// a feature that is missing: MissingWiring names it (a test of each build
// checks the filled table), and a call through it is reported on stderr and,
// in a debug build, stops the program.
#pragma once

#include "platform/WindowId.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

struct Wiring {
    // Opened by the platform-free logic: at start-up, and by a measurement's kind.
    int (*dataOwnerDialog)(Window owner) = nullptr;
    int (*settingsDialog)(Window owner) = nullptr;
    int (*saltResultsDialog)(Window owner, int templateId) = nullptr;
    int (*fluegelResultsDialog)(Window owner, int templateId) = nullptr;
    // The main window's menu of both programs.
    void (*importStations)(Window owner) = nullptr;  // "Stations-Import..."
    void (*stationSelect)(Window owner) = nullptr;   // "&Messungen..."
    void (*stationAdmin)(Window owner) = nullptr;    // "&Stationen bearbeiten..."
    void (*allResults)(Window owner) = nullptr;      // "Alle Messresultate..."
    // "LX-7n setzen" in the settings dialog.
    void (*deviceParamDialog)(Window owner) = nullptr;
    // The measurement overview, when it opens: forgets the measurement that
    // the current-meter results dialog offers as template.
    void (*clearFluegelTemplate)() = nullptr;
    // Desktop only: "Drucken" of the measuring dialog and "Drucken..." of
    // the current-meter results dialog start their print jobs.
    void (*startSaltPrint)(Window hDlg) = nullptr;
    void (*startFluegelPrint)(Window hDlg, uintptr_t wParam) = nullptr;
};
extern Wiring g_Wiring;

// The entries that this build needs and that are not set, by name; empty
// when the table is complete.
std::vector<std::string_view> MissingWiring();

// Reports a call through an entry that is not set.
void WiringMissing(std::string_view entry);

// Calls an entry of g_Wiring, named for the report. When it is not set the
// call is reported (see above) and, where the program goes on, gives R{}.
template <typename R, typename... P, typename... A>
R CallWired(R (*entry)(P...), std::string_view name, A&&... args) {
    if (!entry) {
        WiringMissing(name);
        return R();
    }
    return entry(std::forward<A>(args)...);
}
