// "Datenherr setzen": desktop template 141, handheld 132.
#include "platform/ui/Resource.h"
#include "resources/ids/DataOwnerIds.h"

namespace {
using namespace DataOwnerIds;
#if RIV_HANDHELD
// Placed at y 40 and as wide as the other full-width handheld dialogs. Both buttons are 80 wide
// with 30 pixels left outside each: 30 to 110 and 130 to 210.
const DialogTemplate kDataOwner = {
    IDD_DATA_OWNER, u"Datenherr setzen", {0, 40, 240, 80}, DLG_CLOSEBOX | DLG_PIXELS,
    {
        {CTL_STATIC, -1, u"Standartdatenherr:", {6, 10, 110, 18}},
        {CTL_EDIT, IDC_OWNER, u"", {118, 8, 80, 20}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {30, 46, 80, 24}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {130, 46, 80, 24}, CTL_TABSTOP},
    }};
#else
// The owner field ends at 140 of 160, short of the right margin. Both buttons leave 20 units
// outside: 20 to 74 and 86 to 140.
const DialogTemplate kDataOwner = {
    IDD_DATA_OWNER, u"Datenherr setzen", {0, 0, 160, 50}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Standartdatenherr:", {7, 9, 70, 8}},
        {CTL_EDIT, IDC_OWNER, u"", {80, 7, 60, 12}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {20, 29, 54, 14}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {86, 29, 54, 14}, CTL_TABSTOP},
    }};
#endif
}  // namespace
RIV_DIALOG(kDataOwner);
