// "Alle Messresultate": desktop template 140, handheld 131. Its sort radios
// are those of the measurement overview, handled by the same code; the
// desktop's "Beenden" is command 2.
#pragma once

#include "platform/Build.h"
#include "resources/ids/MeasOverviewIds.h"

constexpr int IDD_ALL_RESULTS = kHandheld ? 131 : 140;

namespace AllResultsIds {
constexpr int IDC_ALL_LIST = kHandheld ? 1084 : 1003;
using MeasOverviewIds::IDC_SORT_DATE;
using MeasOverviewIds::IDC_SORT_LEVEL;
using MeasOverviewIds::IDC_SORT_DISCHARGE;
using MeasOverviewIds::IDC_SORT_NUMBER;
// No control: the command closes the list as it closes the overview.
using MeasOverviewIds::IDC_CLOSE;
}  // namespace AllResultsIds
