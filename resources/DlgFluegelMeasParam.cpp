// "Parameter für neue Messung" of a current-meter measurement: desktop 144,
// handheld 135.
#include "platform/ui/Resource.h"
#include "resources/ids/FluegelMeasParamIds.h"

namespace {
using namespace FluegelMeasParamIds;
#if RIV_HANDHELD
// Fields step by 18 pixels from y 2, so the eleventh row, the temperature, is at 2 + 10 * 18 =
// 182. The combo box's height of 60 would reach from 146 to 206, across the count and temperature
// rows; it has to be read as the opened height, with a closed box of about one row. Units are left
// out for want of width, so the values must be taken to be in those the desktop labels show.
// IDC_SECTION and IDC_COORDS alone give a sixth value, 255; the other entries leave that member at
// its default.
const DialogTemplate kFluegelMeasParam = {
    IDD_FLUEGEL_MEAS_PARAM, u"Parameter f\u00FCr neue Messung", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_STATIC, -1, u"Abstichpunkt", {2, 4, 96, 14}},
        {CTL_EDIT, IDC_REFPOINT, u"", {100, 2, 80, 16}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Pegel", {2, 22, 96, 14}},
        {CTL_EDIT, IDC_GAUGE, u"", {100, 20, 80, 16}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Abstich", {2, 40, 96, 14}},
        {CTL_EDIT, IDC_REFDIST, u"", {100, 38, 80, 16}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Stange:", {2, 58, 96, 14}},
        {CTL_EDIT, IDC_ROD, u"", {100, 56, 80, 16}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Ufertiefe li / re", {2, 76, 96, 14}},
        {CTL_EDIT, IDC_BANK_LEFT, u"", {100, 74, 66, 16}, CTL_TABSTOP},
        {CTL_EDIT, IDC_BANK_RIGHT, u"", {170, 74, 66, 16}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Wasserbreite", {2, 94, 96, 14}},
        {CTL_EDIT, IDC_WIDTH, u"", {100, 92, 80, 16}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Messquersch.", {2, 112, 96, 14}},
        {CTL_EDIT, IDC_SECTION, u"", {100, 110, 136, 16}, CTL_TABSTOP, 255},
        {CTL_STATIC, -1, u"Koordinaten", {2, 130, 96, 14}},
        {CTL_EDIT, IDC_COORDS, u"", {100, 128, 136, 16}, CTL_TABSTOP, 255},
        {CTL_STATIC, -1, u"Montageart", {2, 148, 96, 14}},
        {CTL_COMBO, IDC_MOUNTING, u"", {100, 146, 136, 60}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Anzahl Vertikalen", {2, 166, 96, 14}},
        {CTL_EDIT, IDC_COUNT, u"", {100, 164, 50, 16}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Wassertemp.", {2, 184, 96, 14}},
        {CTL_EDIT, IDC_TEMP, u"", {100, 182, 50, 16}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {30, 230, 80, 24}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {130, 230, 80, 24}, CTL_TABSTOP},
    }};
#else
// Fields step by 16 units from 7 to 167. Unit labels stand at 185, 5 units after a 60 wide field.
// The bank row holds two fields, 120 to 168 and 172 to 220, which pushes its unit to 224. The
// mounting combo comes last here but before the count on the handheld, so code should go by id and
// not by position in the array. Its opened height, 167 + 60 = 227, even passes the dialog's 224.
// The range "( 1..99 )" is label text and puts no bound on the edit itself.
const DialogTemplate kFluegelMeasParam = {
    IDD_FLUEGEL_MEAS_PARAM, u"Parameter f\u00FCr neue Messung", {0, 0, 250, 224}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Abstichpunkt", {7, 9, 100, 8}},
        {CTL_EDIT, IDC_REFPOINT, u"", {120, 7, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"[m\u00FCM]", {185, 9, 40, 8}},
        {CTL_STATIC, -1, u"Pegel", {7, 25, 100, 8}},
        {CTL_EDIT, IDC_GAUGE, u"", {120, 23, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"[m]", {185, 25, 40, 8}},
        {CTL_STATIC, -1, u"Abstich", {7, 41, 100, 8}},
        {CTL_EDIT, IDC_REFDIST, u"", {120, 39, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"[m]", {185, 41, 40, 8}},
        {CTL_STATIC, -1, u"Stangenposition \"Fl\u00FCgel touchiert\"", {7, 57, 110, 8}},
        {CTL_EDIT, IDC_ROD, u"", {120, 55, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"[m]", {185, 57, 40, 8}},
        {CTL_STATIC, -1, u"Ufertiefe li / re", {7, 73, 100, 8}},
        {CTL_EDIT, IDC_BANK_LEFT, u"", {120, 71, 48, 12}, CTL_TABSTOP},
        {CTL_EDIT, IDC_BANK_RIGHT, u"", {172, 71, 48, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"[m]", {224, 73, 20, 8}},
        {CTL_STATIC, -1, u"Wasserspiegelbreite", {7, 89, 100, 8}},
        {CTL_EDIT, IDC_WIDTH, u"", {120, 87, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"[m]", {185, 89, 40, 8}},
        {CTL_STATIC, -1, u"Messquerschnitt", {7, 105, 100, 8}},
        {CTL_EDIT, IDC_SECTION, u"", {120, 103, 123, 12}, CTL_TABSTOP, 255},
        {CTL_STATIC, -1, u"Koordinaten", {7, 121, 100, 8}},
        {CTL_EDIT, IDC_COORDS, u"", {120, 119, 123, 12}, CTL_TABSTOP, 255},
        {CTL_STATIC, -1, u"Anzahl Vertikalen", {7, 137, 70, 8}},
        {CTL_STATIC, -1, u"( 1..99 )", {78, 137, 40, 8}},
        {CTL_EDIT, IDC_COUNT, u"", {120, 135, 40, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Wassertemp:", {7, 153, 100, 8}},
        {CTL_EDIT, IDC_TEMP, u"", {120, 151, 40, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"[\u00B0C]", {165, 153, 40, 8}},
        {CTL_STATIC, -1, u"Montage-Art", {7, 169, 100, 8}},
        {CTL_COMBO, IDC_MOUNTING, u"", {120, 167, 123, 60}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {50, 200, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {140, 200, 60, 15}, CTL_TABSTOP},
    }};
#endif
}  // namespace
// Both layouts use the same eleven input ids and one combo among them, so the values can be filled
// and read without regard to the build.
RIV_DIALOG(kFluegelMeasParam);
