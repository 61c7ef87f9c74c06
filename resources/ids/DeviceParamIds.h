// "LX-7n Parametrieren...": desktop template 135, handheld 127. "Senden" is
// command 1.
#pragma once

#include "platform/Build.h"

constexpr int IDD_DEVICE_PARAM = kHandheld ? 127 : 135;

namespace DeviceParamIds {
constexpr int IDC_PARAM_STATUS = 1032;  // where the link shows its state
constexpr int IDC_PARAM_STATIONS = 116;
}  // namespace DeviceParamIds
