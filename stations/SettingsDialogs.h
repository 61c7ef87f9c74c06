// The dialogs of the settings record: program password and change
// permission, data owner, settings and salt types.
#pragma once

#include "platform/Build.h"
#include "platform/ui/Window.h"
#include "resources/ids/ChangePasswordIds.h"
#include "resources/ids/DataOwnerIds.h"
#include "resources/ids/PasswordIds.h"
#include "resources/ids/SaltTypeIds.h"
#include "resources/ids/SettingsIds.h"

#include <cstdint>
#include <string>
#include <vector>

// String table entries.
constexpr int IDS_SALT_PRINT_TITLE = 412;
constexpr int IDS_FLUEGEL_PRINT_TITLE = 413;
constexpr int IDS_DEFAULT_OWNER = 40018;
constexpr int IDS_FACTOR_NACL = 40035;
constexpr int IDS_FACTOR_KCL = 40036;
constexpr int IDS_VERSION = 40037;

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
