// "Parameter für neue Messung" of a salt-dilution measurement: desktop
// template 119, handheld 160.
#pragma once

#include "platform/Build.h"

constexpr int IDD_SALT_MEAS_PARAM = kHandheld ? 160 : 119;

namespace SaltMeasParamIds {
constexpr int IDC_SALT_MASS = 1081;
constexpr int IDC_LEVEL = 1082;
constexpr int IDC_VELOCITY = 1080;
constexpr int IDC_DISTANCE = 1020;
constexpr int IDC_WIDTH = 1079;
constexpr int IDC_POSITION = 1022;
constexpr int IDC_AREA = 1023;
constexpr int IDC_CALCULATOR = 3;  // "Salzrechner..."
}  // namespace SaltMeasParamIds
