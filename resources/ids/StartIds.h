// The handheld's start dialog: template 112, a popup without caption.
// "Beenden" is command 2.
#pragma once

#include "resources/ids/MenuBarIds.h"

constexpr int IDD_START = 112;

namespace StartIds {
constexpr int IDC_PICTURE = 113;
// "Messstelle auswählen...": the menu command, passed on to the main window.
constexpr int IDC_STATIONS = IDM_MEASUREMENTS;
}  // namespace StartIds
