// "Parameter für neue Vertiakle": desktop template 145, handheld 136, whose
// "Messen..." is 1113 and which has no remark.
#pragma once

#include "platform/Build.h"

constexpr int IDD_VERTICAL_PARAM = kHandheld ? 136 : 145;

namespace VerticalParamIds {
constexpr int IDC_TITLE = 1017;
constexpr int IDC_METHOD = 1037;
constexpr int IDC_METER = 1039;
constexpr int IDC_FOOT = 1079;
constexpr int IDC_DIAMETER = 1022;
constexpr int IDC_BED = 1025;
constexpr int IDC_FROM_REF = 1006;
constexpr int IDC_FROM_ROD = 1007;
constexpr int IDC_FROM_GAUGE = 1329;
constexpr int IDC_X = 1026;
constexpr int IDC_REMARK = 1020;  // desktop
constexpr int IDC_POINTS = 1016;
constexpr int IDC_PLUS = 1018;
constexpr int IDC_MINUS = 1019;
constexpr int IDC_FINISHED = 1035;
// "Messen..": the dialog ends with this id, upon which the point dialog opens.
constexpr int IDC_MEASURE = kHandheld ? 1113 : 3;
}  // namespace VerticalParamIds
