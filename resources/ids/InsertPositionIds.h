// "Parameter für neue Vertiakle", where a new vertical goes: template 152
// (desktop). "als letzte" is command 1, "als erste" command 2.
#pragma once

constexpr int IDD_INSERT_POSITION = 152;

namespace InsertPositionIds {
constexpr int IDC_NOTE = 1017;
constexpr int IDC_BEFORE = 3;  // "vor der aktuellen"
constexpr int IDC_AFTER = 4;   // "nach der aktuellen"
}  // namespace InsertPositionIds
