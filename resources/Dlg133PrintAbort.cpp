// Progress dialog of a print job (desktop only): no close box, one button.
#include "platform/ui/Resource.h"
#include "resources/ids/PrintAbortIds.h"

#if !RIV_HANDHELD
namespace {
using namespace PrintAbortIds;
const DialogTemplate kPrintAbort = {
    IDD_PRINT_ABORT, u"Drucken", {0, 0, 186, 95}, DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Druckt...", {20, 20, 146, 10}, CTL_CENTER},
        {CTL_DEFBUTTON, IDC_PRINT_CANCEL, u"Abbrechen", {68, 62, 50, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kPrintAbort);
#endif
