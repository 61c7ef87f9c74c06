// Calibration files of the current meters (.flf, 8-bit text made elsewhere)
// and the conversion of revolutions to velocity through their tables.
#pragma once

#include "currentmeter/Ask.h"
#include "currentmeter/FluegelMeas.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern CALIBRATION g_Calibration;  // the meter chosen in the vertical dialog

// Reads the text of one calibration file into a cleared record. Shows the
// message about too many table points (and keeps the first 50).
void ParseCalibration(std::string_view bytes, CALIBRATION& out, Asker& ask);
// Opens and reads one file; false when it cannot be opened.
bool ReadCalibrationFile(std::u16string_view path, CALIBRATION& out, Asker& ask);

struct CalibrationEntry {
    std::u16string text;  // "%s %s %s": name, text3, text1
    CALIBRATION record;
};

std::u16string CalibrationListText(const CALIBRATION& c);
// Inserts by the list's case-insensitive order of the text (after equal
// texts) and returns the position.
std::size_t InsertCalibrationSorted(std::vector<CalibrationEntry>& list, const CALIBRATION& c);
// Every "%s\Settings\FluegelFile\*.flf" under the data root, in the order of
// the folder listing, as the sorted meter list: the position of an entry is
// the meter index stored in the vertical and the header.
std::vector<CalibrationEntry> LoadCalibrations(std::u16string_view dataRoot, Asker& ask);
// The same under g_DataRoot.
std::vector<CalibrationEntry> LoadCalibrations(Asker& ask);

// Velocity [m/s] for n revolutions per second; extrapolates with the first
// segment below the table and with the last one above it.
float RevolutionsToVelocity(const CALIBRATION& c, float n);
// Revolutions per metre of the highest rising table point, plus 1; current
// when the table gives none.
std::uint32_t PulsePresetFromCalibration(const CALIBRATION& c, std::uint32_t current);
