// "Stationen zum Ändern": desktop template 131, handheld 155. Its list and
// sort radios are those of the station selection, filled by the same code.
#pragma once

#include "platform/Build.h"
#include "resources/ids/StationSelectIds.h"

constexpr int IDD_STATION_ADMIN = kHandheld ? 155 : 131;

namespace StationAdminIds {
using StationSelectIds::IDC_STATION_LIST;
using StationSelectIds::IDC_SORT_NUMBER;
using StationSelectIds::IDC_SORT_NAME;
constexpr int IDC_DELETE = 119;
constexpr int IDC_NEW = 120;
constexpr int IDC_CHANGE = 129;
constexpr int IDC_ADMIN_CLOSE = 100;  // "Beenden": writes the register
}  // namespace StationAdminIds
