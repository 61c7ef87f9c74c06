// Texts of the measuring dialog's readout and status line, with their unit
// rules. Probe numbers are 1-based here.
#pragma once

#include <cstdint>
#include <string>

// Change in percent, new / old x 100 - 100; 0 when old is 0 or the quotient
// is not a number (nothing sensible to show).
double PercentChange(double now, double before);

// Discharge of a probe: above 10000 l/s in m3/s with two decimals, above
// 1000 l/s with one decimal, else two decimals (strict comparisons).
std::u16string DischargeText(unsigned probe, float q, std::int32_t stopIndex);
// The same after a correction or the replay, with the change against before.
std::u16string DischargeChangeText(unsigned probe, float q, std::int32_t stopIndex, float before);

// Status line by mode 0, 1, 2: base minus newest value, discharge, stop.
std::u16string StatusText(int mode, unsigned probe, float startBase, float newest, float q, std::int32_t stopIndex);
inline int NextStatusMode(int mode) { return mode >= 2 || mode < 0 ? 0 : mode + 1; }

// Readouts: a live sample, the momentary value, the value under the cursor.
// velocity: device types 2 and 3 show m/s.
std::u16string LiveReadout(unsigned probe, float temp, float value, bool velocity);
std::u16string MomentaryReadout(unsigned probe, float temp, float value, bool velocity);
std::u16string CursorReadout(unsigned probe, float value);
