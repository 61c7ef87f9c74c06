// "Messresultate" of a salt-dilution measurement: desktop template 126,
// handheld 161.
#pragma once

#include "platform/Build.h"

constexpr int IDD_SALT_RESULTS = kHandheld ? 161 : 126;

namespace SaltResultsIds {
constexpr int IDC_TITLE = 1030;
constexpr int IDC_DATE = 1031;
constexpr int IDC_READOUT = 1017;
// The three columns of the table.
constexpr int IDC_LABELS = 116;
constexpr int IDC_FIRST = 117;
constexpr int IDC_SECOND = 118;
constexpr int IDC_TABLE_SCROLL = 1028;
constexpr int IDC_PROBE_SCROLL = kHandheld ? 1083 : 126;
constexpr int IDC_MEASURE = 1019;  // "Messung..."
constexpr int IDC_SHOW = 1022;     // "Zeigen...", in the place of "Messung..."
constexpr int IDC_DELETE = 1021;
constexpr int IDC_ABORT = 1018;    // "Abbrechen"
constexpr int IDC_CLOSE = 101;     // "Beenden"
}  // namespace SaltResultsIds
