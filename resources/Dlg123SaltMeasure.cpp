// "Abflussmessung": desktop template 123, handheld template 158 (pixels; the
// plot area x 2..232, y 52..227 stays free of controls, so the handheld's
// controls share three rows above it and two below, each as wide as its label).
#include "platform/ui/Resource.h"
#include "resources/ids/SaltMeasureIds.h"

namespace {
using namespace SaltMeasureIds;
#if RIV_HANDHELD
// The rows are packed without gaps, so widening one control means narrowing a neighbour. The top
// row is 112 + 94 + 17 + 17 = 240, and the first button row is 52 + 28 + 51 + 27 + 31 + 35 + 16 =
// 240. Vertically the upper rows end at 50, the scroll bar runs from 228 to 238, and the last row
// ends at 268, the dialog's height. IDC_PRINT and IDC_DEFAULT have no control here, so shared code
// must not count on them. There is no close box either; IDC_END is the button for leaving.
const DialogTemplate kSaltMeasure = {
    IDD_SALT_MEASURE, u"Abflussmessung", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_EDIT, IDC_READOUT, u"", {0, 0, 112, 22}, CTL_READONLY},
        {CTL_EDIT, IDC_STATUS, u"", {112, 0, 94, 16}, CTL_READONLY | CTL_TABSTOP},
        {CTL_BUTTON, IDC_PREV, u"<--", {206, 0, 17, 17}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_NEXT, u"-->", {223, 0, 17, 17}, CTL_TABSTOP},
        {CTL_EDIT, IDC_LINKSTATUS, u"", {0, 22, 131, 14}, CTL_READONLY},
        {CTL_CHECKBOX, IDC_INMEAN, u"Sonde in Mittelwert", {131, 22, 109, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_CLOUD1, u"1", {0, 36, 22, 14}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, IDC_CLOUD2, u"2", {22, 36, 22, 14}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, IDC_CLOUD3, u"3", {44, 36, 22, 14}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, IDC_CLOUD4, u"4", {66, 36, 22, 14}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, IDC_BASE, u"Basis", {88, 36, 43, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_GRAPH, u"Graph", {131, 36, 47, 14}, CTL_TABSTOP},
        {CTL_EDIT, IDC_TITLE, u"", {178, 36, 62, 14}, CTL_READONLY},
        {CTL_SCROLLBAR, IDC_SCROLL, u"", {0, 228, 240, 10}},
        {CTL_BUTTON, IDC_MEASURE, u"Messen...", {0, 239, 52, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_MOMENTARY, u"Mom", {52, 239, 28, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_REPLAY, u"Rechnen!", {80, 239, 51, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_LIST, u"Liste", {131, 239, 27, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SCALE, u"Skala", {158, 239, 31, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_EXPORT, u"Export", {189, 239, 35, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_ACCEPT, u"\u00DCb", {224, 239, 16, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_MANUAL, u"Messstart u. -ende blockieren", {0, 254, 162, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_ORIGINAL, u"Org", {162, 254, 24, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_END, u"Beenden", {186, 254, 54, 14}, CTL_TABSTOP},
    }};
#else
// No control lies between y 41, where the probe boxes end, and y 280, where the scroll bar starts,
// and that band is the room for the plot. The four probe boxes are 38 wide on a step of 40, from
// 260 to 418 of 420, so a fifth would not fit. They start hidden in both layouts and are shown by
// id. IDC_STATUS is read-only yet a tab stop, unlike the other read-only fields, so the keyboard
// can reach it. Neither layout has a CTL_DEFBUTTON.
const DialogTemplate kSaltMeasure = {
    IDD_SALT_MEASURE, u"Abflussmessung", {0, 0, 420, 332}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_EDIT, IDC_TITLE, u"", {4, 2, 200, 12}, CTL_READONLY},
        {CTL_EDIT, IDC_LINKSTATUS, u"", {210, 2, 206, 12}, CTL_READONLY},
        {CTL_EDIT, IDC_READOUT, u"", {4, 16, 250, 24}, CTL_READONLY},
        {CTL_EDIT, IDC_STATUS, u"", {260, 16, 100, 12}, CTL_READONLY | CTL_TABSTOP},
        {CTL_BUTTON, IDC_PREV, u"<--", {364, 16, 24, 12}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_NEXT, u"-->", {392, 16, 24, 12}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_CLOUD1, u"Sonde 1", {260, 31, 38, 10}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, IDC_CLOUD2, u"Sonde 2", {300, 31, 38, 10}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, IDC_CLOUD3, u"Sonde 3", {340, 31, 38, 10}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, IDC_CLOUD4, u"Sonde 4", {380, 31, 38, 10}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_SCROLLBAR, IDC_SCROLL, u"", {4, 280, 404, 10}},
        {CTL_BUTTON, IDC_MEASURE, u"Messen...", {4, 294, 48, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_MOMENTARY, u"Momentanwert", {54, 294, 56, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_REPLAY, u"Rechnen!", {112, 294, 44, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_LIST, u"Liste", {158, 294, 36, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SCALE, u"Skalieren", {196, 294, 44, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_EXPORT, u"Export", {242, 294, 40, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_PRINT, u"Drucken", {284, 294, 40, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_END, u"Beenden", {370, 294, 46, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_BASE, u"Basis", {4, 316, 32, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_GRAPH, u"Graph", {38, 316, 34, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_INMEAN, u"Sonde in Mittelwert", {74, 316, 78, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_MANUAL, u"Messstart u. -ende blockieren", {154, 316, 110, 10}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_DEFAULT, u"Default", {268, 313, 44, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_ORIGINAL, u"Original", {314, 313, 44, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_ACCEPT, u"\u00DCbernehmen", {360, 313, 56, 14}, CTL_TABSTOP},
    }};
#endif
}  // namespace
// The two layouts differ in their set of controls as well as in their coordinates: the desktop
// adds the print and default buttons. A new control used by shared code has to go into both.
RIV_DIALOG(kSaltMeasure);
