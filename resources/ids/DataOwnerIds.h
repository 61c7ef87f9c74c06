// "Datenherr setzen": desktop template 141, handheld 132.
#pragma once

#include "platform/Build.h"

constexpr int IDD_DATA_OWNER = kHandheld ? 132 : 141;

namespace DataOwnerIds {
constexpr int IDC_OWNER = 1017;
}  // namespace DataOwnerIds
