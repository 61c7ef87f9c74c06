// "Salzarten": desktop template 122, handheld 159 (without the unit text).
#include "platform/ui/Resource.h"
#include "resources/ids/SaltTypeIds.h"

namespace {
using namespace SaltTypeIds;
#if RIV_HANDHELD
// The factor field ends at x 170, which leaves 70 pixels to the dialog's edge. Both branches offer
// the same five ids, including IDC_SALT_DEFAULT, which closes the button row and has an id of its
// own beside OK and cancel.
const DialogTemplate kSaltType = {
    IDD_SALT_TYPE, u"Salzarten", {0, 40, 240, 100}, DLG_CLOSEBOX | DLG_PIXELS,
    {
        {CTL_STATIC, -1, u"Name", {6, 10, 60, 18}},
        {CTL_EDIT, IDC_SALT_NAME, u"", {70, 8, 164, 20}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Faktor", {6, 36, 60, 18}},
        {CTL_EDIT, IDC_SALT_FACTOR, u"", {70, 34, 100, 20}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {6, 66, 70, 24}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {85, 66, 70, 24}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SALT_DEFAULT, u"Standart", {164, 66, 70, 24}, CTL_TABSTOP},
    }};
#else
const DialogTemplate kSaltType = {
    IDD_SALT_TYPE, u"Salzarten", {0, 0, 220, 70}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Name", {7, 9, 40, 8}},
        {CTL_EDIT, IDC_SALT_NAME, u"", {50, 7, 110, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Faktor", {7, 27, 40, 8}},
        {CTL_EDIT, IDC_SALT_FACTOR, u"", {50, 25, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"[ (uS/cm)/(mg/l) ] @ 25\u00b0C", {115, 27, 100, 8}},
        {CTL_DEFBUTTON, ID_OK, u"OK", {7, 49, 60, 14}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {80, 49, 60, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SALT_DEFAULT, u"Standart", {153, 49, 60, 14}, CTL_TABSTOP},
    }};
#endif
}  // namespace
RIV_DIALOG(kSaltType);
