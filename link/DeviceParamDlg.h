// "LX-7n Parametrieren...": loads the conductivity logger for autonomous
// operation with the settings' parameters, the clock and the flagged stations.
#pragma once

#include "platform/Build.h"
#include "platform/ui/Window.h"
#include "resources/ids/DeviceParamIds.h"

#include <cstdint>

// Slots the instrument keeps; the entry after the last one is refused with
// the number in the message.
constexpr unsigned kParamStationSlots = 31;

// 0: the date is due, 1: a station is due, other: the logoff is due.
extern int g_ParamStep;
// List entries, taken when the parameters are sent.
extern unsigned g_ParamStationCount;

intptr_t DeviceParamDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
// Runs the dialog, owned by owner.
void RunDeviceParamDialog(Window owner);
