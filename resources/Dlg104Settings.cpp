// "Einstellungen": template 104 of both programs. The colour list sits to
// the right of the swatches that the dialog paints (desktop x 33..77, y 225..270
// pixels; handheld x 30..80, y 169..214). The labels of the salt-dilution
// fields carry the ids 3001 and up, so that they go with their fields.
#include "platform/ui/Resource.h"
#include "resources/ids/SettingsIds.h"

namespace {
using namespace SettingsIds;
#if RIV_HANDHELD
// Handheld layout, in pixels because of DLG_PIXELS, with each rectangle given as x, y, width and
// height. The colour list starts at x 84, just right of the swatches that end at 80, and its
// scroll bar at 214, two pixels past the list's end at 212; move one and the others must follow.
// Combo heights cannot be those of the closed box: the port combo starts at y 4 with height 120,
// yet the next row begins at 26. Labels with id -1 share that id, so code can't pick one of them
// out.
const DialogTemplate kSettings = {
    IDD_SETTINGS, u"Einstellungen", {0, 0, 240, 270}, DLG_CLOSEBOX | DLG_PIXELS,
    {
        {CTL_STATIC, -1, u"Port:", {4, 6, 72, 18}},
        {CTL_COMBO, IDC_SET_PORT, u"", {80, 4, 154, 120}, CTL_EDITABLE | CTL_TABSTOP},
        {CTL_STATIC, -1, u"Messger\u00e4t:", {4, 28, 72, 18}},
        {CTL_COMBO, IDC_SET_DEVICE, u"", {80, 26, 154, 120}, CTL_EDITABLE | CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_SALT_LABEL, u"Salz:", {4, 50, 72, 18}},
        {CTL_COMBO, IDC_SET_SALT, u"", {80, 48, 154, 160}, CTL_EDITABLE | CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_START_LABEL, u"Start", {80, 70, 45, 14}},
        {CTL_STATIC, IDC_SET_END_LABEL, u"Ende", {130, 70, 45, 14}},
        {CTL_STATIC, IDC_SET_STAB_LABEL, u"Stabilit\u00e4t:", {4, 86, 72, 18}},
        {CTL_EDIT, IDC_SET_START_STAB, u"", {80, 84, 45, 20}, CTL_TABSTOP},
        {CTL_EDIT, IDC_SET_END_STAB, u"", {130, 84, 45, 20}, CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_STAB_UNIT, u"[%]", {180, 86, 50, 18}},
        {CTL_STATIC, IDC_SET_COUNT_LABEL, u"Messungen:", {4, 108, 72, 18}},
        {CTL_EDIT, IDC_SET_START_COUNT, u"", {80, 106, 45, 20}, CTL_TABSTOP},
        {CTL_EDIT, IDC_SET_END_COUNT, u"", {130, 106, 45, 20}, CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_COUNT_UNIT, u"[Anz.]", {180, 108, 50, 18}},
        {CTL_STATIC, IDC_SET_MIN_LABEL, u"Min.Wert:", {4, 130, 72, 18}},
        {CTL_EDIT, IDC_SET_MIN_VALUE, u"", {80, 128, 45, 20}, CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_MIN_UNIT, u"[uS]", {130, 130, 40, 18}},
        {CTL_STATIC, IDC_SET_LEAD_IN_LABEL, u"Vorlauf:", {4, 152, 72, 18}},
        {CTL_EDIT, IDC_SET_LEAD_IN, u"", {80, 150, 45, 20}, CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_RUN_OUT_LABEL, u"Nachlauf:", {130, 152, 55, 18}},
        {CTL_EDIT, IDC_SET_RUN_OUT, u"", {187, 150, 47, 20}, CTL_TABSTOP},
        {CTL_LISTBOX, IDC_SET_COLORS, u"", {84, 172, 128, 46}, CTL_BORDER | CTL_TABSTOP},
        {CTL_SCROLLBAR, IDC_SET_COLOR_SCROLL, u"", {214, 172, 18, 46}, CTL_VERT},
        {CTL_STATIC, -1, u"Verz\u00f6gerung:", {4, 224, 72, 18}},
        {CTL_EDIT, IDC_SET_REPLAY_DELAY, u"", {80, 222, 45, 20}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SET_PARAM, u"LX-7n setzen", {130, 222, 104, 20}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SET_DEFAULTS, u"Standart", {4, 246, 74, 22}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {82, 246, 74, 22}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {160, 246, 74, 22}, CTL_TABSTOP},
    }};
#else
// Desktop layout. Without DLG_PIXELS the numbers are not pixels: the list starts at y 135 here,
// beside swatches that start at pixel 225. Two columns run from x 7 and x 170, and a margin of 7
// closes the frame: the right buttons end at 251 + 72 = 323 of 330, the bottom row at 185 + 14 =
// 199 of 206. Every id of the handheld layout is here too, but not the reverse: the print title,
// the check boxes, the frame and curve fields, the folder and the fetch button exist only in this
// one, so shared code must allow for their absence.
const DialogTemplate kSettings = {
    IDD_SETTINGS, u"Einstellungen", {0, 0, 330, 206}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Port:", {7, 9, 45, 8}},
        {CTL_COMBO, IDC_SET_PORT, u"", {55, 7, 95, 80}, CTL_EDITABLE | CTL_TABSTOP},
        {CTL_STATIC, -1, u"Messger\u00e4t:", {7, 25, 45, 8}},
        {CTL_COMBO, IDC_SET_DEVICE, u"", {55, 23, 95, 80}, CTL_EDITABLE | CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_SALT_LABEL, u"Salz:", {7, 41, 45, 8}},
        {CTL_COMBO, IDC_SET_SALT, u"", {55, 39, 95, 100}, CTL_EDITABLE | CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_START_LABEL, u"Start", {55, 57, 35, 8}},
        {CTL_STATIC, IDC_SET_END_LABEL, u"Ende", {95, 57, 35, 8}},
        {CTL_STATIC, IDC_SET_STAB_LABEL, u"Stabilit\u00e4t:", {7, 69, 45, 8}},
        {CTL_EDIT, IDC_SET_START_STAB, u"", {55, 67, 35, 12}, CTL_TABSTOP},
        {CTL_EDIT, IDC_SET_END_STAB, u"", {95, 67, 35, 12}, CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_STAB_UNIT, u"[%]", {135, 69, 25, 8}},
        {CTL_STATIC, IDC_SET_COUNT_LABEL, u"Messungen:", {7, 85, 45, 8}},
        {CTL_EDIT, IDC_SET_START_COUNT, u"", {55, 83, 35, 12}, CTL_TABSTOP},
        {CTL_EDIT, IDC_SET_END_COUNT, u"", {95, 83, 35, 12}, CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_COUNT_UNIT, u"[Anz.]", {135, 85, 25, 8}},
        {CTL_STATIC, IDC_SET_MIN_LABEL, u"Min.Wert:", {7, 101, 45, 8}},
        {CTL_EDIT, IDC_SET_MIN_VALUE, u"", {55, 99, 35, 12}, CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_MIN_UNIT, u"[uS]", {95, 101, 25, 8}},
        {CTL_STATIC, IDC_SET_LEAD_IN_LABEL, u"Vorlauf:", {7, 117, 45, 8}},
        {CTL_EDIT, IDC_SET_LEAD_IN, u"", {55, 115, 35, 12}, CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_LEAD_IN_UNIT, u"[Anz.]", {95, 117, 25, 8}},
        {CTL_LISTBOX, IDC_SET_COLORS, u"", {56, 135, 88, 36}, CTL_BORDER | CTL_TABSTOP},
        {CTL_SCROLLBAR, IDC_SET_COLOR_SCROLL, u"", {145, 135, 10, 36}, CTL_VERT},

        {CTL_STATIC, IDC_SET_RUN_OUT_LABEL, u"Nachlauf:", {170, 9, 52, 8}},
        {CTL_EDIT, IDC_SET_RUN_OUT, u"", {225, 7, 35, 12}, CTL_TABSTOP},
        {CTL_STATIC, IDC_SET_RUN_OUT_UNIT, u"[Anz.]", {265, 9, 30, 8}},
        {CTL_STATIC, -1, u"Verz\u00f6gerung:", {170, 25, 52, 8}},
        {CTL_EDIT, IDC_SET_REPLAY_DELAY, u"", {225, 23, 35, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"[msec]", {265, 25, 30, 8}},
        {CTL_STATIC, -1, u"Drucktitel:", {170, 41, 52, 8}},
        {CTL_EDIT, IDC_SET_TITLE, u"", {225, 39, 98, 12}, CTL_TABSTOP, 255},
        {CTL_CHECKBOX, IDC_SET_LEVEL_IN_TITLE, u"Pegel im Titel", {170, 56, 100, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_SET_FLOW_IN_TITLE, u"Abfluss im Titel", {170, 68, 100, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_SET_DETAILS, u"Details", {170, 80, 100, 10}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Rahmen:", {170, 96, 52, 8}},
        {CTL_EDIT, IDC_SET_FRAME, u"", {225, 94, 25, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Ganglinien:", {170, 112, 52, 8}},
        {CTL_EDIT, IDC_SET_CURVE, u"", {225, 110, 25, 12}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SET_PARAM, u"LX-7n setzen", {170, 127, 72, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SET_FETCH, u"LX-7n holen", {251, 127, 72, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_SET_VX_CURRENT, u"VX-7n aktuell", {170, 145, 100, 10}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SET_CHOOSE_FOLDER, u"Daten..", {170, 159, 40, 14}, CTL_TABSTOP},
        {CTL_EDIT, IDC_SET_FOLDER, u"", {215, 160, 108, 12}, CTL_TABSTOP, 1023},

        {CTL_BUTTON, IDC_SET_DEFAULTS, u"Standart", {7, 185, 60, 14}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {170, 185, 72, 14}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {251, 185, 72, 14}, CTL_TABSTOP},
    }};
#endif
}  // namespace
// One line serves both programs, because each branch above defines kSettings under the same
// IDD_SETTINGS and the preprocessor keeps just one; with RIV_HANDHELD undefined or 0 that is the
// desktop layout. The template has internal linkage, so it can be named only in this source file
// and the line has to stand here, after the definition. A control added to one branch does not
// appear in the other. In both, ID_OK is the single default button, the one that Return clicks
// when no button has the focus.
RIV_DIALOG(kSettings);
