// "Pegel bestätigen": desktop template 139, handheld template 130.
#include "platform/ui/Resource.h"

namespace {
const DialogTemplate kConfirmLevel = {
    RIV_HANDHELD ? 130 : 139, u"Pegel best\u00E4tigen", {0, 0, 180, 78}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Der Anfangs-Pegel betr\u00E4gt:", {7, 9, 100, 8}},
        {CTL_EDIT, 1017, u"", {110, 7, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Der End-Pegel betr\u00E4gt:", {7, 27, 100, 8}},
        {CTL_EDIT, 1020, u"", {110, 25, 60, 12}, CTL_TABSTOP},
        {CTL_DEFBUTTON, 1, u"OK", {30, 56, 50, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 7, u"Abbrechen", {100, 56, 50, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kConfirmLevel);
