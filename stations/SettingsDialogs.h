// The dialogs of the settings record: program password and change
// permission, data owner, settings and salt types.
#pragma once

#include "platform/Build.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>
#include <vector>

// Templates; the handheld numbers its own.
constexpr int IDD_SETTINGS = 104;
constexpr int IDD_PASSWORD = kHandheld ? 109 : 108;
constexpr int IDD_CHANGE_PASSWORD = kHandheld ? 110 : 109;
constexpr int IDD_DATA_OWNER = kHandheld ? 132 : 141;
constexpr int IDD_SALT_TYPE = kHandheld ? 159 : 122;
constexpr int IDD_DEVICE_PARAM = kHandheld ? 127 : 135;

// String table entries.
constexpr int IDS_SALT_PRINT_TITLE = 412;
constexpr int IDS_FLUEGEL_PRINT_TITLE = 413;
constexpr int IDS_DEFAULT_OWNER = 40018;
constexpr int IDS_FACTOR_NACL = 40035;
constexpr int IDS_FACTOR_KCL = 40036;
constexpr int IDS_VERSION = 40037;

// Controls of the password dialogs.
constexpr int IDC_PW_ENTRY = 1017;     // start-up entry, old password
constexpr int IDC_PW_NEW = 1018;
constexpr int IDC_PW_CONFIRM = 1019;
constexpr int IDC_PW_CHANGE = 3;       // "Ändern..."
// Data owner.
constexpr int IDC_OWNER = 1017;
// Salt types.
constexpr int IDC_SALT_NAME = 1017;
constexpr int IDC_SALT_FACTOR = 1018;
constexpr int IDC_SALT_DEFAULT = 3;
// Settings.
constexpr int IDC_SET_PORT = 1011;
constexpr int IDC_SET_DEVICE = 1012;
constexpr int IDC_SET_SALT = 1013;
constexpr int IDC_SET_COLORS = 1016;
constexpr int IDC_SET_START_STAB = 1017;
constexpr int IDC_SET_END_STAB = 1018;
constexpr int IDC_SET_START_COUNT = 1019;
constexpr int IDC_SET_END_COUNT = 1020;
constexpr int IDC_SET_FOLDER = 1021;
constexpr int IDC_SET_MIN_VALUE = 1022;
constexpr int IDC_SET_LEAD_IN = 1023;
constexpr int IDC_SET_RUN_OUT = 1024;
constexpr int IDC_SET_REPLAY_DELAY = 1025;
constexpr int IDC_SET_TITLE = 1026;
constexpr int IDC_SET_FRAME = 1027;
constexpr int IDC_SET_COLOR_SCROLL = 1028;
constexpr int IDC_SET_LEVEL_IN_TITLE = 1035;
constexpr int IDC_SET_FLOW_IN_TITLE = 1036;
constexpr int IDC_SET_PARAM = 1041;      // "LX-7n setzen"
constexpr int IDC_SET_FETCH = 12322;     // "LX-7n holen", no function
constexpr int IDC_SET_CURVE = 1229;
constexpr int IDC_SET_DETAILS = 1237;
constexpr int IDC_SET_VX_CURRENT = 1238; // "VX-7n aktuell", no function
constexpr int IDC_SET_CHOOSE_FOLDER = 1004;
constexpr int IDC_SET_DEFAULTS = 3;      // "Standart"
// The labels and units of the fields shown for salt dilution only.
constexpr int IDC_SET_SALT_LABEL_FIRST = 3001;
constexpr int IDC_SET_SALT_LABEL_LAST = 3013;

// The settings dialog refreshes its controls from the record with this
// user message code.
constexpr std::uintptr_t WMU_REFRESH_SETTINGS = 1041;

// 1 when the start-up password was accepted; changes need it.
extern std::int32_t g_MayChange;

intptr_t PasswordDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t ChangePasswordDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
// "Sie haben die Berechtigung zum Ändern nicht!" over the foreground window.
void ShowNoPermission();

intptr_t DataOwnerDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t SettingsDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
intptr_t SaltTypeDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);

// Handheld: reads the external modems ("ExtModems") and lets the serial
// port open the ports of those with device type 1. The port list of the
// settings dialog offers the same modems. Returns them in list order.
struct ModemEntry {
    std::u16string friendlyName;
    std::u16string port;
};
std::vector<ModemEntry> RegisterModemPorts();

// The data-owner and the settings dialog, owned by owner: what the start-up
// load shows through the wiring table.
int OpenDataOwnerDialog(Window owner);
int OpenSettingsDialog(Window owner);
