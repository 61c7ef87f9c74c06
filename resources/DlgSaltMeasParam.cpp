// "Parameter für neue Messung": desktop 119, handheld 160.
#include "platform/ui/Resource.h"
#include "resources/ids/SaltMeasParamIds.h"

namespace {
using namespace SaltMeasParamIds;
#if RIV_HANDHELD
// Lays out the input form for a new salt measurement, with one set of ids for handheld and
// desktop. Each row is a label, an input field and a label for the unit; the labels have id -1 and
// cannot be addressed singly. Rows are 26 pixels apart with fields 22 high. After the probe
// position the step is 40 (132 to 172), because the unit column is just 30 pixels wide and "vom
// linken Ufer" needs a line of its own from 154 to 168. Besides OK and cancel, a third button
// leads to the salt calculator.
const DialogTemplate kSaltMeasParam = {
    IDD_SALT_MEAS_PARAM, u"Parameter f\u00FCr neue Messung", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_STATIC, -1, u"Salzmenge*", {2, 6, 120, 16}},
        {CTL_EDIT, IDC_SALT_MASS, u"", {124, 2, 80, 22}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"kg", {208, 6, 30, 16}},
        {CTL_STATIC, -1, u"Pegel", {2, 32, 120, 16}},
        {CTL_EDIT, IDC_LEVEL, u"", {124, 28, 80, 22}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"m", {208, 32, 30, 16}},
        {CTL_STATIC, -1, u"Fliessgeschwindigkeit", {2, 58, 120, 16}},
        {CTL_EDIT, IDC_VELOCITY, u"", {124, 54, 80, 22}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"m / s", {208, 58, 30, 16}},
        {CTL_STATIC, -1, u"Eingiessdistanz", {2, 84, 120, 16}},
        {CTL_EDIT, IDC_DISTANCE, u"", {124, 80, 80, 22}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"m", {208, 84, 30, 16}},
        {CTL_STATIC, -1, u"Bachbreite", {2, 110, 120, 16}},
        {CTL_EDIT, IDC_WIDTH, u"", {124, 106, 80, 22}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"m", {208, 110, 30, 16}},
        {CTL_STATIC, -1, u"Sondenposition ", {2, 136, 120, 16}},
        {CTL_EDIT, IDC_POSITION, u"", {124, 132, 80, 22}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"m", {208, 136, 30, 16}},
        {CTL_STATIC, -1, u"vom linken Ufer", {2, 154, 120, 14}},
        {CTL_STATIC, -1, u"Benetzter Querschnitt", {2, 176, 120, 16}},
        {CTL_EDIT, IDC_AREA, u"", {124, 172, 80, 22}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"m2", {208, 176, 30, 16}},
        {CTL_DEFBUTTON, ID_OK, u"OK", {2, 232, 74, 28}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_CALCULATOR, u"Salzrechner...", {82, 232, 76, 28}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {164, 232, 74, 28}, CTL_TABSTOP},
    }};
#else
// Here the bank is named in the unit label itself, which is 64 wide and ends at 229 of 232. The
// probe position counts from the left bank, whereas the x position of a vertical in the vertical
// parameter dialog counts from the right one, so the two values must not be mixed. IDC_AREA is an
// input field here but a label in the salt calculator; the ids live in separate namespaces, so
// equal names do not mean equal controls.
const DialogTemplate kSaltMeasParam = {
    IDD_SALT_MEAS_PARAM, u"Parameter f\u00FCr neue Messung", {50, 30, 232, 170}, DLG_CLOSEBOX,
    {
        {CTL_STATIC, -1, u"Salzmenge*", {7, 9, 90, 8}},
        {CTL_EDIT, IDC_SALT_MASS, u"", {100, 7, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"[kg]", {165, 9, 40, 8}},
        {CTL_STATIC, -1, u"Pegel", {7, 25, 90, 8}},
        {CTL_EDIT, IDC_LEVEL, u"", {100, 23, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"[m]", {165, 25, 40, 8}},
        {CTL_STATIC, -1, u"Fliessgeschwindigkeit", {7, 41, 90, 8}},
        {CTL_EDIT, IDC_VELOCITY, u"", {100, 39, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"[m / s]", {165, 41, 40, 8}},
        {CTL_STATIC, -1, u"Eingiessdistanz", {7, 57, 90, 8}},
        {CTL_EDIT, IDC_DISTANCE, u"", {100, 55, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"[m]", {165, 57, 40, 8}},
        {CTL_STATIC, -1, u"Bachbreite", {7, 73, 90, 8}},
        {CTL_EDIT, IDC_WIDTH, u"", {100, 71, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"[m]", {165, 73, 40, 8}},
        {CTL_STATIC, -1, u"Sondenposition ", {7, 89, 90, 8}},
        {CTL_EDIT, IDC_POSITION, u"", {100, 87, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"[m] vom linken Ufer", {165, 89, 64, 8}},
        {CTL_STATIC, -1, u"Benetzter Querschnitt", {7, 105, 90, 8}},
        {CTL_EDIT, IDC_AREA, u"", {100, 103, 60, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"[m2]", {165, 105, 40, 8}},
        {CTL_DEFBUTTON, ID_OK, u"OK", {7, 148, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_CALCULATOR, u"Salzrechner...", {80, 148, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {153, 148, 60, 15}, CTL_TABSTOP},
    }};
#endif
}  // namespace
// One registration for both platforms, as the #if leaves exactly one template of this name.
RIV_DIALOG(kSaltMeasParam);
