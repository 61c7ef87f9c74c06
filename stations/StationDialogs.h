// The station selection, the station administration and the station edit
// dialog, and the station import with its questions.
#pragma once

#include "platform/Build.h"
#include "platform/ui/Window.h"
#include "resources/ids/StationAdminIds.h"
#include "resources/ids/StationEditIds.h"
#include "resources/ids/StationSelectIds.h"

#include <cstdint>

intptr_t StationSelectDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t StationAdminDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t StationEditDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);

// The open-file dialog, then every station of the chosen file with its
// questions; 0 when the user cancelled a station question, else 1.
int ImportStations(Window owner);

// The refused characters of a data owner or station number, as the
// messages name them.
inline constexpr char16_t kUnsafeKeyCharsText[] = u"\\ / : * ? \" < > | und \"..\"";
