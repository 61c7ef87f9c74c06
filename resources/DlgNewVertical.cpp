// The two questions of a new vertical (desktop): where it goes (152) and
// whether an edge vertical is copied with reduced velocities (153).
#include "platform/ui/Resource.h"
#include "resources/ids/EdgeReductionIds.h"
#include "resources/ids/InsertPositionIds.h"

#if !RIV_HANDHELD
namespace {
using namespace EdgeReductionIds;
using namespace InsertPositionIds;
// Lays out two desktop questions that are answered by pressing a button: the place of a new
// vertical, and whether a copied edge vertical takes measured values along. Both carry the same
// caption, so only the template number tells them apart. In both, ID_CANCEL is a real answer and
// not a withdrawal: here it means "first" and ID_OK means "last", so calling code must not treat
// it as an abort.
const DialogTemplate kInsertPosition = {
    IDD_INSERT_POSITION, u"Parameter f\u00FCr neue Vertiakle", {0, 0, 220, 96}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Soll Vertikale vor oder nach der aktuellen eingesetzt werden?", {7, 7, 206, 18},
         CTL_MULTILINE},
        {CTL_EDIT, IDC_NOTE, u"", {7, 28, 206, 12}, CTL_READONLY},
        {CTL_DEFBUTTON, ID_OK, u"als letzte", {7, 48, 100, 15}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"als erste", {113, 48, 100, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_BEFORE, u"vor der aktuellen", {7, 70, 100, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_AFTER, u"nach der aktuellen", {113, 70, 100, 15}, CTL_TABSTOP},
    }};
// The percentage field starts empty. The 10 % for steel and 20 % for concrete are plain labels, so
// a default has to be set by code.
const DialogTemplate kEdgeReduction = {
    IDD_EDGE_REDUCTION, u"Parameter f\u00FCr neue Vertiakle", {0, 0, 200, 96}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Reduktion f\u00FCr Rechteckkan\u00E4le:", {7, 7, 120, 8}},
        {CTL_EDIT, IDC_REDUCTION, u"", {130, 5, 40, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"%", {174, 7, 15, 8}},
        {CTL_STATIC, -1, u"10 % f\u00FCr Stahl-Kan\u00E4le", {7, 24, 180, 8}},
        {CTL_STATIC, -1, u"20 % f\u00FCr Beton-Kan\u00E4le", {7, 36, 180, 8}},
        {CTL_DEFBUTTON, ID_OK, u"mit Messwerten", {7, 70, 85, 15}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"ohne Messwerte", {108, 70, 85, 15}, CTL_TABSTOP},
    }};
}  // namespace
// Kept under the same #if as the template, which exists only in desktop builds.
RIV_DIALOG(kInsertPosition);
RIV_DIALOG(kEdgeReduction);
#endif
