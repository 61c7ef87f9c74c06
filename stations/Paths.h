// The data root and the fixed file paths under it, in the program's "\" form.
// A relative root resolves against the start directory (the platform's path
// base), never against the current directory of the moment.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t kPathSlot = 256;  // root, settings, register, start directory

extern char16_t g_DataRoot[kPathSlot];
extern char16_t g_SettingsPath[kPathSlot];
extern char16_t g_StationListPath[kPathSlot];
extern char16_t g_StartDir[kPathSlot];

// Set by ApplyDataRoot: the chosen data folder did not fit the root's slot
// (with the register path under it) and was not taken.
extern bool g_DataFolderRefused;

// Desktop: root ".\RivData", settings file and register under it. Returns 1.
int InitPaths();
// Desktop: a data folder of 4 or more characters becomes the root (exactly
// as stored); otherwise the data folder takes the root. Returns 1, or 0 when
// the data folder is too long for the root: then the root stays as it was.
int ApplyDataRoot();
// Remembers the current directory as the start directory and makes it the
// base of relative paths.
void RememberStartDir();

// Handheld: the root is "RivData" in the folder of the running program.
int HandheldInitPaths();
// The same from a given program file name (tests; the start-up passes the
// executable's path).
int HandheldInitPathsFrom(std::u16string_view programFile);

// Forms "<root>\Settings\RivDataL.DIR"; false when root or path do not fit.
bool FormStationListPath(std::u16string_view root, char16_t (&out)[kPathSlot]);
