// "Stationen zum Ändern": desktop 131, handheld 155 (no close box).
#include "platform/ui/Resource.h"

namespace {
#if RIV_HANDHELD
const DialogTemplate kStationAdmin = {
    155, u"Stationen zum \u00C4ndern", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_LISTBOX, 116, u"", {4, 4, 232, 186}, CTL_SORT | CTL_VSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, 117, u"Nummer", {4, 196, 70, 28}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, 118, u"Name", {80, 196, 70, 28}, CTL_PUSHLIKE},
        {CTL_BUTTON, 119, u"L\u00F6schen", {166, 196, 70, 28}, CTL_TABSTOP | CTL_GROUP},
        {CTL_BUTTON, 120, u"Neu...", {4, 232, 70, 28}, CTL_TABSTOP},
        {CTL_BUTTON, 129, u"\u00C4ndern...", {80, 232, 70, 28}, CTL_TABSTOP},
        {CTL_DEFBUTTON, 100, u"Beenden", {166, 232, 70, 28}, CTL_TABSTOP},
    }};
#else
const DialogTemplate kStationAdmin = {
    131, u"Stationen zum \u00C4ndern", {40, 30, 270, 196}, DLG_CLOSEBOX,
    {
        {CTL_LISTBOX, 116, u"", {7, 7, 200, 182}, CTL_SORT | CTL_VSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, 117, u"Nummer", {213, 7, 50, 15}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, 118, u"Name", {213, 25, 50, 15}, CTL_PUSHLIKE},
        {CTL_BUTTON, 120, u"Neu...", {213, 60, 50, 15}, CTL_TABSTOP | CTL_GROUP},
        {CTL_BUTTON, 129, u"\u00C4ndern...", {213, 78, 50, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 119, u"L\u00F6schen", {213, 96, 50, 15}, CTL_TABSTOP},
        {CTL_DEFBUTTON, 100, u"Beenden", {213, 174, 50, 15}, CTL_TABSTOP},
    }};
#endif
}  // namespace
RIV_DIALOG(kStationAdmin);
