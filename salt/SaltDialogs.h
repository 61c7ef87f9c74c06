// The salt results dialog, the parameters of a new measurement and the
// salt-amount calculator.
#pragma once

#include "platform/Build.h"
#include "platform/ui/Window.h"
#include "resources/ids/SaltCalcIds.h"
#include "resources/ids/SaltMeasParamIds.h"
#include "resources/ids/SaltResultsIds.h"

#include <cstdint>

intptr_t SaltResultsDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t SaltMeasParamDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t SaltCalcDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);

// The salt results dialog of template templateId, owned by owner: what
// OpenMeasurement opens through the wiring table.
int OpenSaltResultsDialog(Window owner, int templateId);

// The calculator's values, kept for the whole run.
extern double g_CalcVelocity;
extern double g_CalcBaseCond;
extern double g_CalcTopWidth;
extern double g_CalcDepth;
extern double g_CalcArea;
extern double g_CalcSaltAmount;
