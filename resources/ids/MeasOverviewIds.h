// "Übersicht der Messungen": desktop template 124, handheld 108.
#pragma once

#include "platform/Build.h"

constexpr int IDD_MEAS_OVERVIEW = kHandheld ? 108 : 124;

namespace MeasOverviewIds {
constexpr int IDC_TITLE = 1030;
constexpr int IDC_LAST = 1031;
constexpr int IDC_STATUS = 1032;  // where the link shows its state
constexpr int IDC_OVERVIEW_LIST = 116;
constexpr int IDC_SORT_DATE = 1038;
constexpr int IDC_SORT_LEVEL = kHandheld ? 1040 : 1339;
constexpr int IDC_SORT_DISCHARGE = kHandheld ? 1041 : 1440;
constexpr int IDC_SORT_NUMBER = kHandheld ? 1042 : 1041;
constexpr int IDC_NEW = 1018;
constexpr int IDC_SHOW = 1019;
constexpr int IDC_CLOSE = 101;  // "Beenden"
}  // namespace MeasOverviewIds
