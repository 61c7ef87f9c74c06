// The 25-row table of the salt results dialog: labels and the two value
// columns of the whole measurement and of one probe. No UI kit here.
#pragma once

#include "salt/SaltMeas.h"
#include "stations/Settings.h"

#include <array>
#include <string>

constexpr int kSaltResultRows = 25;

// Rows the dialog acts on when they are double-clicked.
enum { SALTROW_TIME = 0, SALTROW_RESULT = 1, SALTROW_LEVEL = 3, SALTROW_SALTMASS = 6 };

struct SaltResultRow {
    std::u16string label, first, second;
};

struct SaltResultsTable {
    std::array<SaltResultRow, kSaltResultRows> rows;
    std::u16string readout;  // the big result readout
};

// Discharge v by the unit rule with magnitude m: below 1000 "%4.1fl/s",
// below 10000 "%4.0fl/s", else "%3.2fm3/s" of v / 1000.
std::u16string DischargeText(double v, double m);

// Whole seconds as "%02umin %02u'".
std::u16string MinSecText(unsigned seconds);

// Seconds from a to b (local date-times, year to second); -1 when either has
// no date.
long long SecondsBetween(const SYSTEMTIME& a, const SYSTEMTIME& b);

// The table of probe `probe` (0-based; outside 0..3 shows the first).
SaltResultsTable BuildSaltResultsTable(const SALTMEAS& m, int probe, const SETTINGS& settings);

// "%u.%u.%u %02d:%02d" (day, month, year, hour, minute) of start.
std::u16string SaltStartDateText(const SALTMEAS& m);
