// "Parameter für neue Messung" of a current-meter measurement: desktop
// template 144, handheld 135.
#pragma once

#include "platform/Build.h"

constexpr int IDD_FLUEGEL_MEAS_PARAM = kHandheld ? 135 : 144;

namespace FluegelMeasParamIds {
constexpr int IDC_REFPOINT = kHandheld ? 1086 : 1081;  // "Abstichpunkt"
constexpr int IDC_GAUGE = kHandheld ? 1087 : 1082;
constexpr int IDC_REFDIST = kHandheld ? 1088 : 1080;   // "Abstich"
constexpr int IDC_ROD = kHandheld ? 1093 : 1083;
constexpr int IDC_BANK_LEFT = kHandheld ? 1089 : 1020;
constexpr int IDC_BANK_RIGHT = 1021;
constexpr int IDC_WIDTH = kHandheld ? 1090 : 1079;
constexpr int IDC_SECTION = kHandheld ? 1091 : 1022;
constexpr int IDC_COORDS = kHandheld ? 1092 : 1023;
constexpr int IDC_COUNT = 1024;
constexpr int IDC_TEMP = kHandheld ? 1094 : 1025;
constexpr int IDC_MOUNTING = 1037;  // "Montageart", neither filled nor read
}  // namespace FluegelMeasParamIds
