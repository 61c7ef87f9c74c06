// "Punkte in Vertikale messen": desktop template 150 with the profile graph
// at the right, handheld 140 with the button "G" for the profile dialog.
// "Beenden" is command 1.
#pragma once

#include "platform/Build.h"

constexpr int IDD_MEASURE_POINTS = kHandheld ? 140 : 150;

namespace MeasurePointsIds {
constexpr int IDC_HEADER = 1018;
constexpr int IDC_TITLE = 1017;
constexpr int IDC_METHOD = 1037;
constexpr int IDC_POS_X = 1079;
constexpr int IDC_POS_Y = 1081;
constexpr int IDC_POINT_SCROLL = 1009;
constexpr int IDC_WATER = 1080;
constexpr int IDC_BED = 1027;
constexpr int IDC_GAUGE_ABS = 1014;
constexpr int IDC_ROD = 1094;
constexpr int IDC_MEAN = 1083;
constexpr int IDC_COUNT = 1086;
constexpr int IDC_MIN = 1084;
constexpr int IDC_MAX = 1085;
constexpr int IDC_DELTA = 1087;
constexpr int IDC_DELTA_PCT = 1093;
constexpr int IDC_STDDEV = 1088;
constexpr int IDC_VMEAN = 1089;
constexpr int IDC_VBED = 1090;
constexpr int IDC_FVALUE = 1091;
constexpr int IDC_KREPS = 1020;
constexpr int IDC_PRESET = 1028;   // "Pulsvorwahl"
constexpr int IDC_CONTACT = 1429;  // "Kontaktstrom"
constexpr int IDC_TIME = 1095;
constexpr int IDC_ACTUAL = 1092;   // "Ist-Wert"
constexpr int IDC_GAUGE = 1082;
constexpr int IDC_STATUS = 1023;
constexpr int IDC_FINISHED = 1035;
constexpr int IDC_BED_TABLE = 1036;  // "Grund rechnen"
constexpr int IDC_BED_EXTRA = kHandheld ? 1038 : 1238;  // "Grund extrapolieren"
constexpr int IDC_SIMPSON = kHandheld ? 1039 : 1239;
constexpr int IDC_VERTICAL_SCROLL = 126;
constexpr int IDC_MEASURE = 1048;  // "Messen..."
constexpr int IDC_CALC = 1049;     // "Rechnen..."
constexpr int IDC_GRAPH = 1114;    // handheld: "G", the profile graph dialog
}  // namespace MeasurePointsIds
