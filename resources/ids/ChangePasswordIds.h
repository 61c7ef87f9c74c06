// "Passwort ändern": desktop template 109, handheld 110.
#pragma once

#include "platform/Build.h"

constexpr int IDD_CHANGE_PASSWORD = kHandheld ? 110 : 109;

namespace ChangePasswordIds {
constexpr int IDC_PW_OLD = 1017;
constexpr int IDC_PW_NEW = 1018;
constexpr int IDC_PW_CONFIRM = 1019;
}  // namespace ChangePasswordIds
