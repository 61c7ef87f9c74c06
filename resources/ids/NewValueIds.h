// "Neuer Wert": desktop template 136 (the handheld asks no new value).
#pragma once

constexpr int IDD_NEW_VALUE = 136;

namespace NewValueIds {
constexpr int IDC_VALUE = 1017;
constexpr int IDC_ABORT = 7;  // "Abbrechen"
}  // namespace NewValueIds
