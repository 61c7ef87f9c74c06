// "Abflussmessung": desktop template 123, handheld 158; the handheld uses
// other numbers for some controls and has neither "Default" nor "Drucken".
#pragma once

#include "platform/Build.h"

constexpr int IDD_SALT_MEASURE = kHandheld ? 158 : 123;

namespace SaltMeasureIds {
constexpr int IDC_END = 101;  // "Beenden"
constexpr int IDC_TITLE = 1017;
constexpr int IDC_MEASURE = 1018;
constexpr int IDC_PREV = 1019;
constexpr int IDC_NEXT = 1020;
constexpr int IDC_LIST = 1021;
constexpr int IDC_SCALE = 1022;
constexpr int IDC_STATUS = 1023;
constexpr int IDC_READOUT = 1024;
constexpr int IDC_REPLAY = 1025;     // "Rechnen!"
constexpr int IDC_MOMENTARY = 1026;  // "Momentanwert"
constexpr int IDC_EXPORT = 1027;
constexpr int IDC_SCROLL = 1028;
constexpr int IDC_DEFAULT = 1029;     // desktop
constexpr int IDC_LINKSTATUS = 1032;  // where the link shows its state
constexpr int IDC_MANUAL = 1035;      // "Messstart u. -ende blockieren"
constexpr int IDC_PRINT = 1133;       // desktop
constexpr int IDC_ORIGINAL = kHandheld ? 1033 : 1130;
constexpr int IDC_ACCEPT = kHandheld ? 1031 : 1131;  // "Übernehmen"
constexpr int IDC_INMEAN = kHandheld ? 1115 : 1132;  // "Sonde in Mittelwert"
constexpr int IDC_BASE = kHandheld ? 1037 : 1237;
constexpr int IDC_GRAPH = kHandheld ? 1038 : 1238;
// "Sonde 1" to "Sonde 4": the probe is in its salt cloud.
constexpr int IDC_CLOUD1 = 1036;
constexpr int IDC_CLOUD2 = kHandheld ? 1039 : 1239;
constexpr int IDC_CLOUD3 = kHandheld ? 1040 : 1340;
constexpr int IDC_CLOUD4 = 1041;
inline constexpr int kCloudBox[4] = {IDC_CLOUD1, IDC_CLOUD2, IDC_CLOUD3, IDC_CLOUD4};
}  // namespace SaltMeasureIds
