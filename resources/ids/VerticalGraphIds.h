// The profile graph of one vertical: template 142 (handheld).
#pragma once

constexpr int IDD_VERTICAL_GRAPH = 142;

namespace VerticalGraphIds {
constexpr int IDC_TITLE = 1017;
constexpr int IDC_SCROLL = 1083;
constexpr int IDC_METHOD = 1037;
}  // namespace VerticalGraphIds
