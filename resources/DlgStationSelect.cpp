// "Stationsliste": desktop 130, handheld 106; and the texts of the station dialogs.
#include "platform/ui/Resource.h"
#include "resources/ids/StationSelectIds.h"

namespace {
using namespace StationSelectIds;
#if RIV_HANDHELD
// Lays out the station list with two sort radios and a close button, and holds the messages about
// stations. There is no OK button and no cancel button, so a station can be picked only in the
// list itself.
const DialogTemplate kStationSelect = {
    IDD_STATION_SELECT, u"Stationsliste", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_LISTBOX, IDC_STATION_LIST, u"", {4, 4, 232, 220}, CTL_SORT | CTL_VSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, IDC_SORT_NUMBER, u"Nummer", {4, 232, 70, 28}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, IDC_SORT_NAME, u"Name", {80, 232, 70, 28}, CTL_PUSHLIKE},
        {CTL_BUTTON, IDC_SELECT_CLOSE, u"Beenden", {166, 232, 70, 28}, CTL_TABSTOP | CTL_GROUP},
    }};
#else
// CTL_GROUP on "Beenden" ends the radio group begun at "Nummer".
const DialogTemplate kStationSelect = {
    IDD_STATION_SELECT, u"Stationsliste", {40, 30, 220, 196}, DLG_CLOSEBOX,
    {
        {CTL_LISTBOX, IDC_STATION_LIST, u"", {7, 7, 206, 160}, CTL_SORT | CTL_VSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, IDC_SORT_NUMBER, u"Nummer", {7, 174, 50, 15}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, IDC_SORT_NAME, u"Name", {61, 174, 50, 15}, CTL_PUSHLIKE},
        {CTL_BUTTON, IDC_SELECT_CLOSE, u"Beenden", {163, 174, 50, 15}, CTL_TABSTOP | CTL_GROUP},
    }};
#endif
}  // namespace
RIV_DIALOG(kStationSelect);
// These texts are outside the #if and so exist in both builds. Text 40024 is a format that needs
// exactly three string arguments: the first two share a line, the third gets its own. The \r
// characters break the lines.
RIV_STRINGS({40019, u"Keine Messstellen-Informationen gefunden!\rSie m\u00FCssen zuerst mindestens eine Messstelle "
                    u"erfassen!"},
            {40020, u"W\u00E4hlen Sie eine Station in der Liste aus!"},
            {40024, u"Wollen Sie die Station \r%s %s\r%s\r wirklich l\u00F6schen?"});
