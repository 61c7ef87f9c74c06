// "Datum setzen": desktop template 115, handheld template 120.
#include "platform/ui/Resource.h"

namespace {
const DialogTemplate kSetMeasDate = {
    RIV_HANDHELD ? 120 : 115, u"Datum setzen", {0, 0, 170, 62}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Datum Zeit:", {7, 9, 45, 8}},
        {CTL_EDIT, 1017, u"", {55, 7, 105, 12}, CTL_TABSTOP},
        {CTL_DEFBUTTON, 1, u"OK", {25, 40, 50, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 2, u"Cancel", {95, 40, 50, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kSetMeasDate);
