// "Parameter für neue Vertiakle": desktop 145, handheld 136 ("Messen..." is
// 1113 there and there is no remark).
#include "platform/ui/Resource.h"
#include "resources/ids/VerticalParamIds.h"

namespace {
using namespace VerticalParamIds;
#if RIV_HANDHELD
// Lays out the parameters of a vertical: method, meter, bed, x position and the list of measuring
// points with its plus and minus buttons. The bed can be given in four editable fields, as an
// absolute height or as a distance from one of three references; the template does not link them,
// so agreement between them is up to the code. The propeller diameter is read-only and filled by
// code. In the points list, CTL_TABSTOPS is not CTL_TABSTOP: it concerns tab-separated columns
// within an entry, not keyboard focus.
const DialogTemplate kVerticalParam = {
    IDD_VERTICAL_PARAM, u"Parameter f\u00FCr neue Vertiakle", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_EDIT, IDC_TITLE, u"", {2, 2, 236, 16}, CTL_READONLY},
        {CTL_STATIC, -1, u"Methode", {2, 22, 70, 14}},
        {CTL_COMBO, IDC_METHOD, u"", {74, 20, 164, 80}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Messger\u00E4t", {2, 40, 70, 14}},
        {CTL_COMBO, IDC_METER, u"", {74, 38, 164, 80}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Fussdistanz", {2, 58, 70, 14}},
        {CTL_EDIT, IDC_FOOT, u"", {74, 56, 50, 16}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Fl\u00FCgeld.", {128, 58, 50, 14}},
        {CTL_EDIT, IDC_DIAMETER, u"", {180, 56, 58, 16}, CTL_READONLY},
        {CTL_STATIC, -1, u"Sohle absolut:", {2, 76, 70, 14}},
        {CTL_EDIT, IDC_BED, u"", {74, 74, 60, 16}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Abstich:", {2, 94, 78, 14}},
        {CTL_STATIC, -1, u"von Stange:", {80, 94, 78, 14}},
        {CTL_STATIC, -1, u"von Pegel:", {160, 94, 78, 14}},
        {CTL_EDIT, IDC_FROM_REF, u"", {2, 108, 76, 16}, CTL_TABSTOP},
        {CTL_EDIT, IDC_FROM_ROD, u"", {80, 108, 78, 16}, CTL_TABSTOP},
        {CTL_EDIT, IDC_FROM_GAUGE, u"", {160, 108, 78, 16}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"x-Position", {2, 128, 70, 14}},
        {CTL_EDIT, IDC_X, u"", {74, 126, 60, 16}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"y-Positionen:", {2, 146, 80, 14}},
        {CTL_LISTBOX, IDC_POINTS, u"", {2, 160, 196, 70}, CTL_SORT | CTL_TABSTOPS | CTL_VSCROLL | CTL_BORDER},
        {CTL_BUTTON, IDC_PLUS, u"+", {202, 160, 36, 22}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_MINUS, u"-", {202, 186, 36, 22}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_FINISHED, u"Messung abgeschlossen", {2, 232, 200, 14}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {2, 248, 76, 18}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_MEASURE, u"Messen...", {82, 248, 76, 18}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {162, 248, 76, 18}, CTL_TABSTOP},
    }};
#else
// The desktop has room for units and for the hint that x counts from the right orographic bank;
// the handheld field takes the same value without saying so. IDC_REMARK has a control only here,
// so shared code must not expect it on the handheld. The points list is sorted, and a
// Windows-style list box sorts by text: "10.0" would come before "2.0" unless the numbers are
// padded. The combos are 80 high although the rows are 16 apart, since that height covers the
// opened list.
const DialogTemplate kVerticalParam = {
    IDD_VERTICAL_PARAM, u"Parameter f\u00FCr neue Vertiakle", {0, 0, 260, 250}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_EDIT, IDC_TITLE, u"", {7, 5, 246, 12}, CTL_READONLY},
        {CTL_STATIC, -1, u"Methode", {7, 23, 60, 8}},
        {CTL_COMBO, IDC_METHOD, u"", {70, 21, 120, 80}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Messger\u00E4t", {7, 39, 60, 8}},
        {CTL_COMBO, IDC_METER, u"", {70, 37, 183, 80}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Fussdistanz", {7, 55, 60, 8}},
        {CTL_EDIT, IDC_FOOT, u"", {70, 53, 50, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Fl\u00FCgeldurchm.", {130, 55, 60, 8}},
        {CTL_EDIT, IDC_DIAMETER, u"", {193, 53, 60, 12}, CTL_READONLY},
        {CTL_STATIC, -1, u"Sohle absolut:", {7, 71, 60, 8}},
        {CTL_EDIT, IDC_BED, u"", {70, 69, 50, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"[m\u00FCM]", {124, 71, 30, 8}},
        {CTL_STATIC, -1, u"Abstich:", {70, 86, 55, 8}},
        {CTL_STATIC, -1, u"von Stange:", {130, 86, 55, 8}},
        {CTL_STATIC, -1, u"von Pegel:", {190, 86, 55, 8}},
        {CTL_STATIC, -1, u"Sohle:", {7, 98, 60, 8}},
        {CTL_EDIT, IDC_FROM_REF, u"", {70, 96, 55, 12}, CTL_TABSTOP},
        {CTL_EDIT, IDC_FROM_ROD, u"", {130, 96, 55, 12}, CTL_TABSTOP},
        {CTL_EDIT, IDC_FROM_GAUGE, u"", {190, 96, 55, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"x-Position", {7, 116, 60, 8}},
        {CTL_EDIT, IDC_X, u"", {70, 114, 50, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"[m] von rechtem orogr. Ufer", {124, 116, 120, 8}},
        {CTL_STATIC, -1, u"Bemerkung:", {7, 132, 60, 8}},
        {CTL_EDIT, IDC_REMARK, u"", {70, 130, 183, 12}, CTL_TABSTOP, 48},
        {CTL_STATIC, -1, u"y-Positionen:", {7, 148, 60, 8}},
        {CTL_LISTBOX, IDC_POINTS, u"", {70, 148, 150, 60}, CTL_SORT | CTL_TABSTOPS | CTL_VSCROLL | CTL_BORDER},
        {CTL_BUTTON, IDC_PLUS, u"+", {226, 148, 27, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_MINUS, u"-", {226, 166, 27, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_FINISHED, u"Messung abgeschlossen", {70, 212, 120, 10}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {30, 228, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_MEASURE, u"Messen..", {100, 228, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {170, 228, 60, 15}, CTL_TABSTOP},
    }};
#endif
}  // namespace
// Registers the template under its shared name; the number behind IDD_VERTICAL_PARAM differs by
// platform.
RIV_DIALOG(kVerticalParam);
