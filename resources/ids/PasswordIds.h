// The start-up password dialog "Passwort": desktop template 108, handheld 109.
#pragma once

#include "platform/Build.h"

constexpr int IDD_PASSWORD = kHandheld ? 109 : 108;

namespace PasswordIds {
constexpr int IDC_PW_ENTRY = 1017;
constexpr int IDC_PW_CHANGE = 3;  // "Ändern..."
}  // namespace PasswordIds
