// Single instance, the handheld's input panel and the external modem list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---- Single instance -------------------------------------------------------------
enum class InstanceLock { Acquired, Busy, Failed };
// Takes the per-user lock "name" in the user's runtime folder (XDG_RUNTIME_DIR,
// else the temporary folder). It is held until the process ends. The first
// instance also listens for the run flag: a second instance's
// SignalFirstInstance makes the kit post runFlagMsg (wParam 0, lParam 0) to
// every top-level window of the first.
InstanceLock TakeInstanceLock(std::u16string_view name, unsigned runFlagMsg);
// Second instance: tells the first one that it was started. Returns false when
// no first instance listens. Never waits longer than a second.
bool SignalFirstInstance(std::u16string_view name);
// Tests: drop the lock and the listener of this process.
void ReleaseInstanceLock();

// ---- Handheld input panel ----------------------------------------------------------
void ShowInputPanel(bool show);
bool InputPanelShown();

// ---- External modems -----------------------------------------------------------------
// The sub-keys of "ExtModems": a small text file of sections
//   [Name]
//   DeviceType=1
//   FriendlyName=GSM Modem
//   Port=COM9:
// read from the file that RIVOMO_EXTMODEMS names, else "ExtModems" in the
// path base (platform/File.h). Missing file: no modems.
struct ExtModem {
    std::u16string key;
    std::uint32_t deviceType = 0;
    std::u16string friendlyName;
    std::u16string port;
};
std::vector<ExtModem> ReadExtModems();
// Parses the file's text (UTF-8); exposed for tests.
std::vector<ExtModem> ParseExtModems(std::string_view text);
