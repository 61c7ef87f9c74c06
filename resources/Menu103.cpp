// Menu of the desktop main window.
#include "platform/ui/Resource.h"
#include "resources/ids/MainMenuIds.h"

namespace {
// Defines the desktop menu as three drop-downs whose entries each pair a text with a command. The
// ampersand marks the access key. The empty entry has neither text nor command and separates the
// list of all results from the items above.
const MenuTemplate kMainMenu = {
    IDR_MAIN_MENU,
    {
        {u"&Datei",
         {
             {u"Stations-Import...", IDM_IMPORT_STATIONS},
             {u"Drucker...", IDM_PRINTER_SETUP},
             {u"&Einstellungen...", IDM_SETTINGS},
             {u"&Beenden", IDM_EXIT},
         }},
        {u"&Messungen",
         {
             {u"&Messungen...", IDM_MEASUREMENTS},
             {u"&Stationen bearbeiten...", IDM_EDIT_STATIONS},
             {},
             {u"Alle Messresultate...", IDM_ALL_RESULTS},
         }},
        {u"&Help",
         {
             {u"About Rivora...", IDM_ABOUT},
         }},
    }};
}  // namespace
RIV_MENU(kMainMenu);
