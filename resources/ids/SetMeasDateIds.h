// "Datum setzen": desktop template 115, handheld 120.
#pragma once

#include "platform/Build.h"

constexpr int IDD_SET_MEAS_DATE = kHandheld ? 120 : 115;

namespace SetMeasDateIds {
constexpr int IDC_DATE = 1017;
}  // namespace SetMeasDateIds
