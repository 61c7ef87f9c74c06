// "Salzmengenrechner": desktop template 137, handheld 129.
#pragma once

#include "platform/Build.h"

constexpr int IDD_SALT_CALC = kHandheld ? 129 : 137;

namespace SaltCalcIds {
constexpr int IDC_BASE_COND = 1024;
constexpr int IDC_VELOCITY = 1021;
constexpr int IDC_TOP_WIDTH = 1017;
constexpr int IDC_BOTTOM_WIDTH = 1020;
constexpr int IDC_DEPTH = 1018;
constexpr int IDC_AREA = 1025;
constexpr int IDC_DISCHARGE = 1022;
constexpr int IDC_AMOUNT = 1023;
constexpr int IDC_MEASURE = 1026;  // "Basisleitfähigkeit messen"
constexpr int IDC_STOP = 1027;     // in the same place, while it measures
constexpr int IDC_COMPUTE = 3;     // "Rechnen"
}  // namespace SaltCalcIds
