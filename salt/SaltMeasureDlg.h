// The salt measuring dialog "Abflussmessung" and its small dialogs.
#pragma once

#include "platform/ui/Window.h"

#include <cstdint>

// Templates of this build.
#if RIV_HANDHELD
constexpr int IDD_SALT_MEASURE = 158;
constexpr int IDD_SCALE = 123;
constexpr int IDD_SAMPLE_LIST = 113;
constexpr int IDD_EDIT_SAMPLE = 125;
constexpr int IDD_SET_DATE = 120;
constexpr int IDD_CONFIRM_LEVEL = 130;
#else
constexpr int IDD_SALT_MEASURE = 123;
constexpr int IDD_SCALE = 128;
constexpr int IDD_SAMPLE_LIST = 111;
constexpr int IDD_EDIT_SAMPLE = 134;
constexpr int IDD_SET_DATE = 115;
constexpr int IDD_CONFIRM_LEVEL = 139;
#endif
constexpr int IDD_NEW_VALUE = 136;  // desktop only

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
