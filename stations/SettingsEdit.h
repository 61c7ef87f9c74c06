// What the settings, salt types and data-owner dialogs read from and show in
// their fields. No UI here, so the rules run on plain texts.
#pragma once

#include "stations/Devices.h"
#include "stations/Settings.h"

#include <cstdint>
#include <string>
#include <string_view>

// Fields are read with at most this many characters (the title and the data
// folder excepted).
constexpr std::size_t kFieldChars = 79;

// The record keeps a stability as the divisor 100 / percent; exactly 1.0 is
// the automatic mode, shown as "Auto".
std::u16string StabilityText(float divisor);
// "Auto", "auto" or "AUTO" at the start give 1.0; a number above 0 gives
// 100 / number; anything else gives 10000.0.
float StabilityFromText(std::u16string_view text);

// Counts and widths: leading blanks and a sign, no digits give 0; kept within
// the record's 32-bit range.
std::int32_t FieldToInt(std::u16string_view text);
// Line widths are single bytes: the low 8 bits of the number (300 -> 44).
std::uint8_t FieldToByte(std::u16string_view text);
// A decimal number with a point; no number gives 0.
float FieldToFloat(std::u16string_view text);

// A data owner is valid with exactly five characters, whatever they are.
constexpr std::size_t kOwnerChars = 5;
bool IsValidOwner(std::u16string_view text);

// Salt types: the name keeps its first 20 characters, the factor is read from
// at most 20 characters with a point as the decimal mark ("2,5" gives 2).
constexpr std::size_t kSaltNameChars = 20;
constexpr std::size_t kSaltFactorChars = 20;
void StoreSaltName(SALT& salt, std::u16string_view text);
float SaltFactorFromText(std::u16string_view text);
std::u16string SaltFactorText(float factor);  // "%1.5f"
// The factor text "Standart" shows for an entry: the default texts of the
// first two entries as given, "1.00000" for the others.
std::u16string DefaultSaltFactorText(int index, std::u16string_view first, std::u16string_view second);

// The port names offered in the port list: "COM1:" to "COM8:".
constexpr int kComPortCount = 8;
std::u16string ComPortName(int number);

// The data folder: the field keeps at most 1023 characters and loses one
// trailing backslash before the folder chooser opens.
constexpr std::size_t kDataFolderChars = 1023;
std::u16string DataFolderFromField(std::u16string_view field);
// File name proposed in the folder chooser: "Datenfile.rdt" when the folder
// reads "NULL" in any case, else the folder followed by "\file.rdt".
std::u16string ProposedDataFile(std::u16string_view folder);
// The chosen folder: the returned path up to and including its last
// backslash (empty when it has none).
std::u16string FolderOfChosenFile(std::u16string_view path);

// Names of the eight editable colour entries of the kind in force: the salt
// dilution's for device types below 2, the current meter's otherwise.
constexpr int kEditableColors = 8;
const char16_t* ColorEntryName(std::int32_t deviceType, int entry);
bool IsSaltKind(std::int32_t deviceType);  // device type below 2 (the nearest row's kind)

// Names of the instrument list, at the positions of the device types; empty
// outside them.
const char16_t* DeviceTypeName(int deviceType);

// The colour list's scroll bar: its position after a move, or -1 when the
// move changes nothing (thumb tracking).
enum class ColorScroll { LineUp, LineDown, PageUp, PageDown, ThumbDone, ThumbTrack, Top, Bottom };
constexpr int kColorScrollMax = 31;
constexpr int kColorScrollPage = 7;
int ColorScrollPosition(int position, ColorScroll move, int thumb);
