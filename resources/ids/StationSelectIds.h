// "Stationsliste": desktop template 130, handheld 106.
#pragma once

#include "platform/Build.h"

constexpr int IDD_STATION_SELECT = kHandheld ? 106 : 130;

namespace StationSelectIds {
constexpr int IDC_STATION_LIST = 116;
constexpr int IDC_SORT_NUMBER = 117;
constexpr int IDC_SORT_NAME = 118;
constexpr int IDC_SELECT_CLOSE = 101;  // "Beenden"
}  // namespace StationSelectIds
