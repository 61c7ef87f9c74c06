// Single instance and the handheld's input panel.
#pragma once

#include <string>
#include <string_view>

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
