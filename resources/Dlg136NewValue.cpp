// "Neuer Wert": desktop template 136 (the handheld asks no new value).
#include "platform/ui/Resource.h"

#if !RIV_HANDHELD
namespace {
const DialogTemplate kNewValue = {
    136, u"Neuer Wert", {0, 0, 150, 62}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Wert [uS/cm]:", {7, 9, 50, 8}},
        {CTL_EDIT, 1017, u"", {60, 7, 80, 12}, CTL_TABSTOP},
        {CTL_DEFBUTTON, 1, u"OK", {20, 40, 50, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 7, u"Abbrechen", {80, 40, 50, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kNewValue);
#endif
