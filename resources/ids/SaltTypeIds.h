// "Salzarten": desktop template 122, handheld 159.
#pragma once

#include "platform/Build.h"

constexpr int IDD_SALT_TYPE = kHandheld ? 159 : 122;

namespace SaltTypeIds {
constexpr int IDC_SALT_NAME = 1017;
constexpr int IDC_SALT_FACTOR = 1018;
constexpr int IDC_SALT_DEFAULT = 3;  // "Standart"
}  // namespace SaltTypeIds
