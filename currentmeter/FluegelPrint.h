// Printing of the current-meter report from the results dialog (desktop).
#pragma once

#include "currentmeter/FluegelPage.h"
#include "platform/ui/Window.h"

#include <cstdint>

#if !RIV_HANDHELD

// Starts the job on its own copy; false when it did not start.
bool StartFluegelPrintJob(Window hDlg, FLUEGEL_PRINT_DATA data);
// The copy of what the results dialog hDlg shows: g_FluegelMeas, the
// verticals of its list, its section graph.
FLUEGEL_PRINT_DATA TakeFluegelPrintData(Window hDlg);
// "Drucken..." of the results dialog.
void StartFluegelPrintFromDialog(Window hDlg, uintptr_t wParam);

#endif
