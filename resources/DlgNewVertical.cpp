// The two questions of a new vertical (desktop): where it goes (152) and
// whether an edge vertical is copied with reduced velocities (153).
#include "platform/ui/Resource.h"

#if !RIV_HANDHELD
namespace {
const DialogTemplate kInsertPosition = {
    152, u"Parameter f\u00FCr neue Vertiakle", {0, 0, 220, 96}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Soll Vertikale vor oder nach der aktuellen eingesetzt werden?", {7, 7, 206, 18},
         CTL_MULTILINE},
        {CTL_EDIT, 1017, u"", {7, 28, 206, 12}, CTL_READONLY},
        {CTL_DEFBUTTON, 1, u"als letzte", {7, 48, 100, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 2, u"als erste", {113, 48, 100, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 3, u"vor der aktuellen", {7, 70, 100, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 4, u"nach der aktuellen", {113, 70, 100, 15}, CTL_TABSTOP},
    }};
const DialogTemplate kEdgeReduction = {
    153, u"Parameter f\u00FCr neue Vertiakle", {0, 0, 200, 96}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Reduktion f\u00FCr Rechteckkan\u00E4le:", {7, 7, 120, 8}},
        {CTL_EDIT, 1020, u"", {130, 5, 40, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"%", {174, 7, 15, 8}},
        {CTL_STATIC, -1, u"10 % f\u00FCr Stahl-Kan\u00E4le", {7, 24, 180, 8}},
        {CTL_STATIC, -1, u"20 % f\u00FCr Beton-Kan\u00E4le", {7, 36, 180, 8}},
        {CTL_DEFBUTTON, 1, u"mit Messwerten", {7, 70, 85, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 2, u"ohne Messwerte", {108, 70, 85, 15}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kInsertPosition);
RIV_DIALOG(kEdgeReduction);
#endif
