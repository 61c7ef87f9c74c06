// The measurement overview of one station and the list of all results.
#pragma once

#include "platform/Build.h"
#include "platform/ui/Window.h"
#include "resources/ids/AllResultsIds.h"
#include "resources/ids/MeasOverviewIds.h"

#include <cstdint>

// WM_USER code that makes a list fill itself again.
constexpr int WMU_RELOAD = 40015;

extern int g_ListSort;            // 0 date, 1 level, 2 discharge, 3 number

intptr_t MeasOverviewDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t AllResultsDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);

