// The handheld's menu bar (menu 450) and the texts of its three buttons.
#include "platform/ui/Resource.h"

#if RIV_HANDHELD
namespace {
const MenuTemplate kMenuBar = {
    450,
    {
        {u"&Datei",
         {
             {u"Stations-Import...", 40022},
             {u"&Einstellungen...", 40020},
             {u"LX-7n ausschalten", 40032},
             {u"&Beenden", 40015},
         }},
        {u"&Messungen",
         {
             {u"&Messungen...", 40023},
             {u"&Station bearbeiten...", 40016},
             {},
             {u"Messresultate...", 40031},
         }},
        {u"&Help",
         {
             {u"About Rivomo...", 40010},
         }},
    }};
}  // namespace
RIV_MENU(kMenuBar);
RIV_STRINGS({410, u"&Datei"}, {40014, u"&Messungen"}, {411, u"&Help"});
#endif
