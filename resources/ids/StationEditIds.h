// "Station Erfassen": desktop template 129, handheld 105.
#pragma once

#include "platform/Build.h"

constexpr int IDD_STATION_EDIT = kHandheld ? 105 : 129;

namespace StationEditIds {
constexpr int IDC_OWNER = 148;
constexpr int IDC_NUMBER = 128;
constexpr int IDC_NAME = 127;
constexpr int IDC_COORDINATES = 121;
constexpr int IDC_HEIGHT = 125;
constexpr int IDC_SEND_TO_DEVICE = 1035;  // "Station ins LX-7n laden"
constexpr int IDC_PASSWORD = 126;         // hidden
constexpr int IDC_LOGGER_TYPE = 1039;     // hidden
constexpr int IDC_EDIT_OK = 100;
constexpr int IDC_EDIT_CANCEL = 101;
}  // namespace StationEditIds
