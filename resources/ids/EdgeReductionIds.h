// "Parameter für neue Vertiakle", the reduction of a copied edge vertical:
// template 153 (desktop). "mit Messwerten" is command 1, "ohne Messwerte"
// command 2.
#pragma once

constexpr int IDD_EDGE_REDUCTION = 153;

namespace EdgeReductionIds {
constexpr int IDC_REDUCTION = 1020;
}  // namespace EdgeReductionIds
