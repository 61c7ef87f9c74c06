// The salt measuring dialog "Abflussmessung" and its small dialogs.
#pragma once

#include "platform/ui/Window.h"
#include "resources/ids/ConfirmLevelIds.h"
#include "resources/ids/EditSampleIds.h"
#include "resources/ids/NewValueIds.h"
#include "resources/ids/SaltMeasureIds.h"
#include "resources/ids/SampleListIds.h"
#include "resources/ids/ScaleIds.h"
#include "resources/ids/SetMeasDateIds.h"

#include <cstdint>

// WM_USER code from the sample list: lParam is a 1-based sample number.
constexpr int WMU_GOTO_SAMPLE = 10010;

extern Window g_hMeasureDlg;     // set when the measuring dialog opens the sample list
extern int g_MomentaryMode;      // "Momentanwert" runs
extern int g_FirstData;          // data phase started, no line handled yet
extern std::uint32_t g_EditSample;
extern float g_NewValue;         // [uS/cm]
extern int g_PrintBaseLine;      // "Basis" when "Drucken" was pressed

// Result 0 after "Beenden", 1 when it ends at its start.
intptr_t SaltMeasureDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t ScaleDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t SampleListDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t EditSampleDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t NewValueDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t SetMeasDateDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t ConfirmLevelDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);

// The box "Abfluss" with the mean and each probe's discharge.
void ShowSaltResult(Window owner, int withRecalc);
// The text export through the save dialog (desktop) or beside the
// measurement file (handheld).
void ExportSaltText(Window owner);
