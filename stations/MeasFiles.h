// Measurement files of a station: names, numbers, the kind word and the
// choice of the results dialog.
#pragma once

#include "platform/Clock.h"
#include "platform/WindowId.h"
#include "stations/Devices.h"
#include "stations/Register.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern std::uint32_t g_MeasNumber;  // the number last formed or parsed

// YYMMDDhhmm of a local time; 0 (no number) for years outside 2000..2042 or
// fields out of range, where the number would wrap or repeat another one.
// Sets g_MeasNumber.
std::uint32_t MeasNumberFromTime(const SYSTEMTIME& t);
// The digits behind "<owner>-<number>-" in a file name without folder; 0
// when there are none (also when the name is shorter than the prefix).
// Saturates at 4294967295. Sets g_MeasNumber.
std::uint32_t MeasNumberFromFileName(std::u16string_view fileName, std::u16string_view owner,
                                     std::u16string_view number);

// "<folder>\<owner>-<number>-<measNumber>.dmo". False (out emptied) when a
// key is unsafe or the name does not fit 127 characters.
bool FormMeasFileName(char16_t (&out)[kStationPathSlot], std::u16string_view folder, std::u16string_view owner,
                      std::u16string_view number, std::uint32_t measNumber);
// g_MeasFileName for the current station g_Station, its folder formed anew
// from the data root.
bool FormCurrentMeasFileName(std::uint32_t measNumber);

// Full names ("<folder>\<file>") of the regular files matching
// "<folder>\<owner>-<number>-*.dmo", unordered. Empty for unsafe keys;
// names longer than 127 characters (which g_MeasFileName cannot hold) are
// left out.
std::vector<std::u16string> ListMeasurementFiles(std::u16string_view folder, std::u16string_view owner,
                                                 std::u16string_view number);

// The kind word of a measurement file: its first 32-bit word, or the
// settings' deviceType when the file holds fewer than 16 bytes or does not
// open. The file is opened without sharing, created empty when missing.
std::int32_t ReadMeasKind(std::u16string_view path);

struct MeasRoute {
    MeasDialog dialog;
    int templateId;  // 0 with MeasDialog::None
};
// The results dialog that fits a kind: its row's results; none for a kind
// outside the table.
MeasRoute RouteMeasKind(std::int32_t kind);
// The route of g_MeasFileName (reads its kind word); none when it is empty.
MeasRoute RouteMeasurement();
// Opens the results dialog of g_MeasFileName through the wiring table, owned
// by owner; returns when it has ended.
void OpenMeasurement(Window owner);

enum class Companion {
    DataFile,  // ".dmd": last character "d"
    Backup,    // ".omd": last character "d", third from the end "o"
    RawLog,    // ".dmf": last character "f"
};
// The companion's name beside the measurement file (same length); empty
// for a name too short to carry the rule.
std::u16string CompanionFileName(std::u16string_view measFile, Companion which);
