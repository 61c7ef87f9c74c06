#include "shell/Routes.h"

#include "currentmeter/FluegelDialogs.h"
#include "currentmeter/FluegelPrint.h"
#include "link/DeviceParamDlg.h"
#include "salt/SaltDialogs.h"
#include "salt/SaltPrint.h"
#include "stations/MeasListDialogs.h"
#include "stations/SettingsDialogs.h"
#include "stations/StationDialogs.h"
#include "stations/Wiring.h"

namespace {
void StationSelect(Window owner) { RunDialog(IDD_STATION_SELECT, owner, StationSelectDlgProc); }
void StationAdmin(Window owner) { RunDialog(IDD_STATION_ADMIN, owner, StationAdminDlgProc); }
void AllResults(Window owner) { RunDialog(IDD_ALL_RESULTS, owner, AllResultsDlgProc); }
void Import(Window owner) { ImportStations(owner); }
}  // namespace

void InstallRoutes() {
    // A new entry of the table is filled here (and its library added to the
    // shell's DEPS); the wiring test of each build finds one left out.
    Wiring& w = g_Wiring;
    w.dataOwnerDialog = OpenDataOwnerDialog;
    w.settingsDialog = OpenSettingsDialog;
    w.saltResultsDialog = OpenSaltResultsDialog;
    w.fluegelResultsDialog = OpenFluegelResultsDialog;
    w.importStations = Import;
    w.stationSelect = StationSelect;
    w.stationAdmin = StationAdmin;
    w.allResults = AllResults;
    w.deviceParamDialog = RunDeviceParamDialog;
    w.clearFluegelTemplate = ForgetFluegelTemplate;
#if !RIV_HANDHELD
    w.startSaltPrint = StartSaltPrintFromDialog;
    w.startFluegelPrint = StartFluegelPrintFromDialog;
#endif
}
