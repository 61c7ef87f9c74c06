// "Messwertliste": desktop template 111, handheld 113.
#pragma once

#include "platform/Build.h"

constexpr int IDD_SAMPLE_LIST = kHandheld ? 113 : 111;

namespace SampleListIds {
constexpr int IDC_STATION = 1017;
constexpr int IDC_SAMPLES = 1016;
constexpr int IDC_BACK = 1023;     // "<--", hidden
constexpr int IDC_FORWARD = 1022;  // "-->", hidden
constexpr int IDC_END = 101;       // "Beenden"
}  // namespace SampleListIds
