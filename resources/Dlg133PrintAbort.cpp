// Progress dialog of a print job (desktop only): no close box, one button.
#include "platform/ui/Resource.h"

#if !RIV_HANDHELD
namespace {
const DialogTemplate kPrintAbort = {
    133, u"Drucken", {0, 0, 186, 95}, DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Druckt...", {20, 20, 146, 10}, CTL_CENTER},
        {CTL_DEFBUTTON, 1058, u"Abbrechen", {68, 62, 50, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kPrintAbort);
#endif
