// "Salzmengenrechner": desktop 137, handheld 129. The channel sketch is
// drawn by the dialog into the room left at the top.
#include "platform/ui/Resource.h"
#include "resources/ids/SaltCalcIds.h"

namespace {
using namespace SaltCalcIds;
#if RIV_HANDHELD
// Lays out the salt calculator once for each platform under one name, so the registration at the
// end serves both. The user enters conductivity, velocity and the channel's measures, or a rough
// discharge, and reads the salt amount from a read-only field. Velocity in m/s times area in m2
// gives m3/s, but the discharge field is in l/s: 0.5 m/s through 2 m2 is 1000 l/s. Measure and
// Stop share one rectangle and Stop starts hidden, so code must show one and hide the other. The
// controls start at y = 70, below the sketch.
const DialogTemplate kSaltCalc = {
    IDD_SALT_CALC, u"Salzmengenrechner", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_STATIC, -1, u"Basisleitf\u00E4higkeit [ uS/cm ]", {2, 74, 150, 16}},
        {CTL_EDIT, IDC_BASE_COND, u"", {156, 70, 82, 20}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Fliessgeschwindigkeit [ m/s ]", {2, 96, 150, 16}},
        {CTL_EDIT, IDC_VELOCITY, u"", {156, 92, 82, 20}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Breite oben [ m ]", {2, 118, 150, 16}},
        {CTL_EDIT, IDC_TOP_WIDTH, u"", {156, 114, 82, 20}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Breite [ m ]", {2, 140, 150, 16}},
        {CTL_EDIT, IDC_BOTTOM_WIDTH, u"", {156, 136, 82, 20}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Pegel [ m ]", {2, 162, 150, 16}},
        {CTL_EDIT, IDC_DEPTH, u"", {156, 158, 82, 20}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, IDC_AREA, u"", {2, 182, 236, 14}},
        {CTL_STATIC, -1, u"Ungef\u00E4hrer Abfluss [ l/s ]", {2, 202, 150, 16}},
        {CTL_EDIT, IDC_DISCHARGE, u"", {156, 198, 82, 20}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Ungef\u00E4hre Salzmenge [ kg ]", {2, 224, 150, 16}},
        {CTL_EDIT, IDC_AMOUNT, u"", {156, 220, 82, 20}, CTL_READONLY | CTL_BORDER},
        {CTL_BUTTON, IDC_MEASURE, u"Basisleitf\u00E4higkeit messen", {2, 244, 128, 22}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_STOP, u"Stop", {2, 244, 128, 22}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_BUTTON, IDC_COMPUTE, u"Rechnen", {132, 244, 48, 22}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {182, 244, 24, 22}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbr.", {208, 244, 30, 22}, CTL_TABSTOP},
    }};
#else
// Desktop layout with the same controls and ids as the handheld one, so a control added to one
// branch is needed in the other if shared code uses it. DLG_PIXELS is not set, so coordinates
// cannot be copied between the two. The field captioned just "Breite" is IDC_BOTTOM_WIDTH, beside
// "Breite oben" for IDC_TOP_WIDTH. The area line is a label with an id and no text, to be filled
// by code.
const DialogTemplate kSaltCalc = {
    IDD_SALT_CALC, u"Salzmengenrechner", {50, 30, 190, 250}, DLG_CLOSEBOX,
    {
        {CTL_STATIC, -1, u"Basisleitf\u00E4higkeit [ uS/cm ]", {7, 76, 110, 8}},
        {CTL_EDIT, IDC_BASE_COND, u"", {120, 74, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Fliessgeschwindigkeit [ m/s ]", {7, 92, 110, 8}},
        {CTL_EDIT, IDC_VELOCITY, u"", {120, 90, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Breite oben [ m ]", {7, 108, 110, 8}},
        {CTL_EDIT, IDC_TOP_WIDTH, u"", {120, 106, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Breite [ m ]", {7, 124, 110, 8}},
        {CTL_EDIT, IDC_BOTTOM_WIDTH, u"", {120, 122, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Pegel [ m ]", {7, 140, 110, 8}},
        {CTL_EDIT, IDC_DEPTH, u"", {120, 138, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, IDC_AREA, u"", {7, 156, 173, 8}},
        {CTL_STATIC, -1, u"Ungef\u00E4hrer Abfluss [ l/s ]", {7, 172, 110, 8}},
        {CTL_EDIT, IDC_DISCHARGE, u"", {120, 170, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Ungef\u00E4hre Salzmenge [ kg ]", {7, 188, 110, 8}},
        {CTL_EDIT, IDC_AMOUNT, u"", {120, 186, 60, 12}, CTL_READONLY | CTL_BORDER},
        {CTL_BUTTON, IDC_MEASURE, u"Basisleitf\u00E4higkeit messen", {7, 206, 173, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_STOP, u"Stop", {7, 206, 173, 14}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_BUTTON, IDC_COMPUTE, u"Rechnen", {7, 228, 52, 15}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {67, 228, 52, 15}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {128, 228, 52, 15}, CTL_TABSTOP},
    }};
#endif
}  // namespace
// Stands outside the #if because each branch defines a template of this name.
RIV_DIALOG(kSaltCalc);
