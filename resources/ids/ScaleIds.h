// "Skalieren": desktop template 128, handheld 123.
#pragma once

#include "platform/Build.h"

constexpr int IDD_SCALE = kHandheld ? 123 : 128;

namespace ScaleIds {
constexpr int IDC_MAX = 1017;
constexpr int IDC_MIN = 1018;
constexpr int IDC_DIFF = 1019;
constexpr int IDC_CLOUD_ONLY = 1035;  // "nur Wolke"
constexpr int IDC_DEFAULT = 3;
}  // namespace ScaleIds
