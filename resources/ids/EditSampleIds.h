// "Messwerte editieren": desktop template 134, handheld 125. The rows of
// probes 2 to 4 are hidden until the measurement has them.
#pragma once

#include "platform/Build.h"

constexpr int IDD_EDIT_SAMPLE = kHandheld ? 125 : 134;

namespace EditSampleIds {
constexpr int IDC_TIME = 1027;
// Per probe 1 to 4: the original value, the edited one and the row's label
// (probe 1's label is always shown and has no id).
constexpr int IDC_ORIGINAL1 = 1017;
constexpr int IDC_ORIGINAL2 = 1018;
constexpr int IDC_ORIGINAL3 = 1019;
constexpr int IDC_ORIGINAL4 = 1020;
constexpr int IDC_EDITED1 = 1021;
constexpr int IDC_EDITED2 = 1022;
constexpr int IDC_EDITED3 = 1023;
constexpr int IDC_EDITED4 = 1024;
constexpr int IDC_LABEL2 = kHandheld ? 1029 : 1229;
constexpr int IDC_LABEL3 = kHandheld ? 1030 : 1230;
constexpr int IDC_LABEL4 = 1031;
inline constexpr int kOriginal[4] = {IDC_ORIGINAL1, IDC_ORIGINAL2, IDC_ORIGINAL3, IDC_ORIGINAL4};
inline constexpr int kEdited[4] = {IDC_EDITED1, IDC_EDITED2, IDC_EDITED3, IDC_EDITED4};
inline constexpr int kLabel[4] = {0, IDC_LABEL2, IDC_LABEL3, IDC_LABEL4};
}  // namespace EditSampleIds
