// "Einstellungen": template 104 of both programs. The handheld's template
// holds only the port, device, salt, detection and colour controls, the
// replay delay and the buttons.
#pragma once

#include "platform/Build.h"

constexpr int IDD_SETTINGS = 104;

namespace SettingsIds {
constexpr int IDC_SET_PORT = 1011;
constexpr int IDC_SET_DEVICE = 1012;
constexpr int IDC_SET_SALT = 1013;
constexpr int IDC_SET_COLORS = 1016;
constexpr int IDC_SET_START_STAB = 1017;
constexpr int IDC_SET_END_STAB = 1018;
constexpr int IDC_SET_START_COUNT = 1019;
constexpr int IDC_SET_END_COUNT = 1020;
constexpr int IDC_SET_FOLDER = 1021;          // desktop
constexpr int IDC_SET_MIN_VALUE = 1022;
constexpr int IDC_SET_LEAD_IN = 1023;
constexpr int IDC_SET_RUN_OUT = 1024;
constexpr int IDC_SET_REPLAY_DELAY = 1025;
constexpr int IDC_SET_TITLE = 1026;           // desktop
constexpr int IDC_SET_FRAME = 1027;           // desktop
constexpr int IDC_SET_COLOR_SCROLL = 1028;
constexpr int IDC_SET_LEVEL_IN_TITLE = 1035;  // desktop
constexpr int IDC_SET_FLOW_IN_TITLE = 1036;   // desktop
constexpr int IDC_SET_PARAM = 1041;           // "LX-7n setzen"
constexpr int IDC_SET_FETCH = 12322;          // "LX-7n holen", no function (desktop)
constexpr int IDC_SET_CURVE = 1229;           // desktop
constexpr int IDC_SET_DETAILS = 1237;         // desktop
constexpr int IDC_SET_VX_CURRENT = 1238;      // "VX-7n aktuell", no function (desktop)
constexpr int IDC_SET_CHOOSE_FOLDER = 1004;   // "Daten.." (desktop)
constexpr int IDC_SET_DEFAULTS = 3;           // "Standart"
// The labels and units of the fields shown for salt dilution only, numbered
// from 3001 so that they go with their fields.
constexpr int IDC_SET_SALT_LABEL = 3001;
constexpr int IDC_SET_START_LABEL = 3002;
constexpr int IDC_SET_END_LABEL = 3003;
constexpr int IDC_SET_STAB_LABEL = 3004;
constexpr int IDC_SET_STAB_UNIT = 3005;
constexpr int IDC_SET_COUNT_LABEL = 3006;
constexpr int IDC_SET_COUNT_UNIT = 3007;
constexpr int IDC_SET_MIN_LABEL = 3008;
constexpr int IDC_SET_MIN_UNIT = 3009;
constexpr int IDC_SET_LEAD_IN_LABEL = 3010;
constexpr int IDC_SET_LEAD_IN_UNIT = 3011;  // desktop
constexpr int IDC_SET_RUN_OUT_LABEL = kHandheld ? 3011 : 3012;
constexpr int IDC_SET_RUN_OUT_UNIT = 3013;  // desktop
constexpr int IDC_SET_SALT_LABEL_FIRST = IDC_SET_SALT_LABEL;
constexpr int IDC_SET_SALT_LABEL_LAST = IDC_SET_RUN_OUT_UNIT;
}  // namespace SettingsIds
