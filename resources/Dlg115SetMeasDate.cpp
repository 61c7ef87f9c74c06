// "Datum setzen": desktop template 115, handheld template 120.
#include "platform/ui/Resource.h"
#include "resources/ids/SetMeasDateIds.h"

namespace {
using namespace SetMeasDateIds;
// Date and time are typed into one edit field, so whoever reads IDC_DATE gets both in a single
// string. The buttons leave 25 units at either side: 25 to 75 and 95 to 145 of 170.
const DialogTemplate kSetMeasDate = {
    IDD_SET_MEAS_DATE, u"Datum setzen", {0, 0, 170, 62}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Datum Zeit:", {7, 9, 45, 8}},
        {CTL_EDIT, IDC_DATE, u"", {55, 7, 105, 12}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {25, 40, 50, 14}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Cancel", {95, 40, 50, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kSetMeasDate);
