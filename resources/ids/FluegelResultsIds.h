// "Messresultate Flügelmessung": desktop template 151 with the section graph
// at the right, handheld 134 where the graph takes the place of the table.
#pragma once

#include "platform/Build.h"

constexpr int IDD_FLUEGEL_RESULTS = kHandheld ? 134 : 151;

namespace FluegelResultsIds {
constexpr int IDC_IDENTITY = 1030;
constexpr int IDC_START = 1031;
constexpr int IDC_READOUT = 1017;
// The three columns of the table.
constexpr int IDC_LABELS = 116;
constexpr int IDC_FIRST = 117;
constexpr int IDC_SECOND = 118;
constexpr int IDC_VERTICALS = kHandheld ? 1096 : 119;
constexpr int IDC_MEASURE = 1019;  // "Messung..."
constexpr int IDC_DELETE = 1021;
constexpr int IDC_SHOW = 1022;     // "Zeigen..."
constexpr int IDC_CALC = 1023;     // "Rechnen..."
constexpr int IDC_NEW = 1024;      // "Neue Vertiakle..."
constexpr int IDC_PRINT = 1025;    // desktop
constexpr int IDC_FINISHED = 1035;
constexpr int IDC_BED_TABLE = 1036;  // "Grund rechnen"
constexpr int IDC_GRAPH_BOX = 1037;  // handheld: the graph instead of the table
constexpr int IDC_BED_EXTRA = kHandheld ? 1038 : 1238;  // "Grund extrapolieren"
constexpr int IDC_SIMPSON = kHandheld ? 1039 : 1239;
constexpr int IDC_ABORT = 1018;  // "Abbrechen"
constexpr int IDC_CLOSE = 101;   // "Beenden"
}  // namespace FluegelResultsIds
