// Menu of the desktop main window.
#include "platform/ui/Resource.h"

namespace {
const MenuTemplate kMainMenu = {
    103,
    {
        {u"&Datei",
         {
             {u"Stations-Import...", 40022},
             {u"Drucker...", 40009},
             {u"&Einstellungen...", 40020},
             {u"&Beenden", 40015},
         }},
        {u"&Messungen",
         {
             {u"&Messungen...", 40023},
             {u"&Stationen bearbeiten...", 40016},
             {},
             {u"Alle Messresultate...", 40010},
         }},
        {u"&Help",
         {
             {u"About Rivora...", 40011},
         }},
    }};
}  // namespace
RIV_MENU(kMainMenu);
