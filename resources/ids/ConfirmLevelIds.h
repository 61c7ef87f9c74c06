// "Pegel bestätigen": desktop template 139, handheld 130.
#pragma once

#include "platform/Build.h"

constexpr int IDD_CONFIRM_LEVEL = kHandheld ? 130 : 139;

namespace ConfirmLevelIds {
constexpr int IDC_START_LEVEL = 1017;
constexpr int IDC_END_LEVEL = 1020;
constexpr int IDC_ABORT = 7;  // "Abbrechen"
}  // namespace ConfirmLevelIds
