// Defaults, start-up load and save of the settings record g_Settings.
#pragma once

#include "stations/Settings.h"

#include <string_view>

inline constexpr char16_t kDefaultOwnerCode[] = u"TWEGo";

// Desktop: both colour tables; handheld: the salt colours only.
void SetDefaultColors();
// Applies the defaults. Desktop: derives the data paths again and returns
// the result of ApplyDataRoot; handheld: touches no path and returns 1.
int SetDefaultSettings();

#if RIV_HANDHELD
// Handheld start-up load of "RivData.SET"; a short read applies the
// defaults and empties the password, without a dialog. Returns 1.
int HandheldLoadSettings();
// The same for a given program file name (tests).
int HandheldLoadSettingsFrom(std::u16string_view programFile);
#else
// Desktop start-up load of "RivDataWin.SET", the data-owner and short-read
// rules (their dialogs through the wiring table), the data root and the
// one-time register conversion. Returns 1.
int LoadSettings();
#endif

// The save of "&Beenden": the whole image (reserved bytes zero) replaces the
// settings file. The desktop caller stores the window rectangle first.
// False when the file could not be written; the old file then stays whole.
bool SaveSettings();

// After the start-up load turned a clear-text password into its digest: the
// settings file with the digest in its password slot, every other byte as
// the file holds it. False when it could not be written (the old file stays).
bool StoreConvertedPassword();

#if !RIV_HANDHELD
// When the main window is created: a stored width or height of 0 makes the
// rectangle 100, 100, 600 x 400 (written into the record at once).
void ApplyDefaultWindowRect();
#endif

// The settings image as it is written: reserved bytes zero.
void SettingsImage(const SETTINGS& in, SETTINGS& out);
