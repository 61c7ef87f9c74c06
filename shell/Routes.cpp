#include "shell/Routes.h"

#include "currentmeter/FluegelDialogs.h"
#include "currentmeter/FluegelPrint.h"
#include "link/DeviceParamDlg.h"
#include "salt/SaltDialogs.h"
#include "salt/SaltMeasureDlg.h"
#include "salt/SaltPrint.h"
#include "stations/MeasListDialogs.h"
#include "stations/SettingsDialogs.h"
#include "stations/StationDialogs.h"

ShellRoutes g_ShellRoutes;

namespace {
void DeviceParamRoute(Window owner) {
    if (g_ShellRoutes.deviceParamDialog) g_ShellRoutes.deviceParamDialog(owner);
}
void StationSelect(Window owner) { RunDialog(IDD_STATION_SELECT, owner, StationSelectDlgProc); }
void StationAdmin(Window owner) { RunDialog(IDD_STATION_ADMIN, owner, StationAdminDlgProc); }
void AllResults(Window owner) { RunDialog(IDD_ALL_RESULTS, owner, AllResultsDlgProc); }
void Import(Window owner) { ImportStations(owner); }
}  // namespace

void InstallRoutes() {
    // Each part adds its entry here as it joins the program (and its
    // library to the shell's DEPS).
    g_ShellRoutes.importStations = Import;
    g_ShellRoutes.stationSelect = StationSelect;
    g_ShellRoutes.stationAdmin = StationAdmin;
    g_ShellRoutes.allResults = AllResults;
    InstallSaltResultsDialog();
    InstallFluegelResultsDialog();
    g_ShellRoutes.deviceParamDialog = RunDeviceParamDialog;
    g_SettingsDialogLinks.deviceParamDialog = DeviceParamRoute;
#if !RIV_HANDHELD
    g_StartSaltPrint = StartSaltPrintFromDialog;
    g_StartFluegelPrint = StartFluegelPrintFromDialog;
#endif
}
