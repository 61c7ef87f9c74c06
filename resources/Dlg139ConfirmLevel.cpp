// "Pegel bestätigen": desktop template 139, handheld template 130.
#include "platform/ui/Resource.h"
#include "resources/ids/ConfirmLevelIds.h"

namespace {
using namespace ConfirmLevelIds;
// Start and end level are separate edits that the user can correct before pressing OK. As both
// rows are editable, the confirmed values must be read back from the fields. Cancelling by button
// arrives as IDC_ABORT.
const DialogTemplate kConfirmLevel = {
    IDD_CONFIRM_LEVEL, u"Pegel best\u00E4tigen", {0, 0, 180, 78}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Der Anfangs-Pegel betr\u00E4gt:", {7, 9, 100, 8}},
        {CTL_EDIT, IDC_START_LEVEL, u"", {110, 7, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Der End-Pegel betr\u00E4gt:", {7, 27, 100, 8}},
        {CTL_EDIT, IDC_END_LEVEL, u"", {110, 25, 60, 12}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {30, 56, 50, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_ABORT, u"Abbrechen", {100, 56, 50, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kConfirmLevel);
