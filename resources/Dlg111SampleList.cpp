// "Messwertliste": desktop template 111, handheld template 113.
#include "platform/ui/Resource.h"

namespace {
const DialogTemplate kSampleList = {
    RIV_HANDHELD ? 113 : 111, u"Messwertliste", {0, 0, 240, 220}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_EDIT, 1017, u"", {4, 4, 232, 12}, CTL_READONLY},
        {CTL_LISTBOX, 1016, u"", {4, 20, 232, 174}, CTL_TABSTOP | CTL_TABSTOPS | CTL_VSCROLL},
        {CTL_BUTTON, 1023, u"<--", {4, 200, 30, 14}, CTL_HIDDEN},
        {CTL_BUTTON, 1022, u"-->", {38, 200, 30, 14}, CTL_HIDDEN},
        {CTL_DEFBUTTON, 101, u"Beenden", {186, 200, 50, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kSampleList);
