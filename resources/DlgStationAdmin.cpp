// "Stationen zum Ändern": desktop 131, handheld 155 (no close box).
#include "platform/ui/Resource.h"
#include "resources/ids/StationAdminIds.h"

namespace {
using namespace StationAdminIds;
#if RIV_HANDHELD
// Lays out the station administration: a sorted list, two push-like radios for the sort key and
// buttons to add, change, delete and close. CTL_GROUP on the first radio and on the next button
// brackets the radios as one group, so a control put between them would join it. Neither radio is
// preselected by the template.
const DialogTemplate kStationAdmin = {
    IDD_STATION_ADMIN, u"Stationen zum \u00C4ndern", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_LISTBOX, IDC_STATION_LIST, u"", {4, 4, 232, 186}, CTL_SORT | CTL_VSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, IDC_SORT_NUMBER, u"Nummer", {4, 196, 70, 28}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, IDC_SORT_NAME, u"Name", {80, 196, 70, 28}, CTL_PUSHLIKE},
        {CTL_BUTTON, IDC_DELETE, u"L\u00F6schen", {166, 196, 70, 28}, CTL_TABSTOP | CTL_GROUP},
        {CTL_BUTTON, IDC_NEW, u"Neu...", {4, 232, 70, 28}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_CHANGE, u"\u00C4ndern...", {80, 232, 70, 28}, CTL_TABSTOP},
        {CTL_DEFBUTTON, IDC_ADMIN_CLOSE, u"Beenden", {166, 232, 70, 28}, CTL_TABSTOP},
    }};
#else
// The delete button comes last here but first on the handheld, so CTL_GROUP sits on "Neu..."
// instead. Whoever reorders the buttons must move the flag to the one that follows the radios.
const DialogTemplate kStationAdmin = {
    IDD_STATION_ADMIN, u"Stationen zum \u00C4ndern", {40, 30, 270, 196}, DLG_CLOSEBOX,
    {
        {CTL_LISTBOX, IDC_STATION_LIST, u"", {7, 7, 200, 182}, CTL_SORT | CTL_VSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, IDC_SORT_NUMBER, u"Nummer", {213, 7, 50, 15}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, IDC_SORT_NAME, u"Name", {213, 25, 50, 15}, CTL_PUSHLIKE},
        {CTL_BUTTON, IDC_NEW, u"Neu...", {213, 60, 50, 15}, CTL_TABSTOP | CTL_GROUP},
        {CTL_BUTTON, IDC_CHANGE, u"\u00C4ndern...", {213, 78, 50, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_DELETE, u"L\u00F6schen", {213, 96, 50, 15}, CTL_TABSTOP},
        {CTL_DEFBUTTON, IDC_ADMIN_CLOSE, u"Beenden", {213, 174, 50, 15}, CTL_TABSTOP},
    }};
#endif
}  // namespace
// Registers the layout chosen by the #if above.
RIV_DIALOG(kStationAdmin);
