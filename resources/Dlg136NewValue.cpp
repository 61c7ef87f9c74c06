// "Neuer Wert": desktop template 136 (the handheld asks no new value).
#include "platform/ui/Resource.h"
#include "resources/ids/NewValueIds.h"

#if !RIV_HANDHELD
namespace {
using namespace NewValueIds;
// The unit is part of the label, so the edit holds the bare number. The cancel button uses
// IDC_ABORT, not ID_CANCEL, and a handler has to test for that id.
const DialogTemplate kNewValue = {
    IDD_NEW_VALUE, u"Neuer Wert", {0, 0, 150, 62}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Wert [uS/cm]:", {7, 9, 50, 8}},
        {CTL_EDIT, IDC_VALUE, u"", {60, 7, 80, 12}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {20, 40, 50, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_ABORT, u"Abbrechen", {80, 40, 50, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kNewValue);
#endif
