// The one place where the platform-free logic opens a dialog. The UI kit
// fills these at start-up; a missing entry skips the dialog (tests, tools).
#pragma once

// owner: the owning window as the UI kit knows it, nullptr for none.
struct DialogSeam {
    int (*dataOwnerDialog)(void* owner) = nullptr;
    int (*settingsDialog)(void* owner) = nullptr;
    int (*saltResultsDialog)(void* owner, int templateId) = nullptr;
    int (*fluegelResultsDialog)(void* owner, int templateId) = nullptr;
};

extern DialogSeam g_DialogSeam;

inline int RunDataOwnerDialog(void* owner) { return g_DialogSeam.dataOwnerDialog ? g_DialogSeam.dataOwnerDialog(owner) : 0; }
inline int RunSettingsDialog(void* owner) { return g_DialogSeam.settingsDialog ? g_DialogSeam.settingsDialog(owner) : 0; }
