// The handheld's menu bar (menu 450) and the texts of its three buttons.
#include "platform/ui/Resource.h"
#include "resources/ids/MenuBarIds.h"

#if RIV_HANDHELD
namespace {
// Defines the handheld's drop-downs, which include a command to switch the device off but none for
// a printer. The empty entry separates the results from the items above it.
const MenuTemplate kMenuBar = {
    IDR_MENU_BAR,
    {
        {u"&Datei",
         {
             {u"Stations-Import...", IDM_IMPORT_STATIONS},
             {u"&Einstellungen...", IDM_SETTINGS},
             {u"LX-7n ausschalten", IDM_DEVICE_OFF},
             {u"&Beenden", IDM_EXIT},
         }},
        {u"&Messungen",
         {
             {u"&Messungen...", IDM_MEASUREMENTS},
             {u"&Station bearbeiten...", IDM_EDIT_STATIONS},
             {},
             {u"Messresultate...", IDM_ALL_RESULTS},
         }},
        {u"&Help",
         {
             {u"About Rivomo...", IDM_ABOUT},
         }},
    }};
}  // namespace
RIV_MENU(kMenuBar);
// These repeat the three drop-down titles above, so a renamed title must be changed here too.
RIV_STRINGS({410, u"&Datei"}, {40014, u"&Messungen"}, {411, u"&Help"});
#endif
