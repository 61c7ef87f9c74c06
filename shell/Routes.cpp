#include "shell/Routes.h"

#include "stations/SettingsDialogs.h"

ShellRoutes g_ShellRoutes;

namespace {
void DeviceParamRoute(Window owner) {
    if (g_ShellRoutes.deviceParamDialog) g_ShellRoutes.deviceParamDialog(owner);
}
}  // namespace

void InstallRoutes() {
    // Each part adds its entry here as it joins the program, for example
    //   g_ShellRoutes.stationSelect = [](Window o) { RunDialog(kStationSelectTemplate, o, StationSelectDlgProc); };
    // and its library to the DEPS of the shell.
    g_SettingsDialogLinks.deviceParamDialog = DeviceParamRoute;
}
