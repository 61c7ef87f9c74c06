// "Messwerte editieren": desktop template 134, handheld template 125. The
// rows of probes 2 to 4 show when the measurement has them.
#include "platform/ui/Resource.h"
#include "resources/ids/EditSampleIds.h"

namespace {
using namespace EditSampleIds;
// Probe n has its fields at y 32 + 16 * (n - 1), so probe 3 is at 64. The labels of probes 2 to 4
// have ids of their own, while the first has -1 because it is never hidden here. To show a row,
// its label, original and edited field must all be shown; missing one leaves a gap in the row. The
// buttons are placed at 104, below the fourth row's end at 92, so hidden rows leave empty space
// instead of shrinking the dialog.
const DialogTemplate kEditSample = {
    IDD_EDIT_SAMPLE, u"Messwerte editieren", {0, 0, 190, 126}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Zeit:", {7, 7, 30, 8}},
        {CTL_STATIC, IDC_TIME, u"", {40, 7, 80, 8}},
        {CTL_STATIC, -1, u"Originalwert", {50, 20, 60, 8}},
        {CTL_STATIC, -1, u"Editierter Wert", {120, 20, 60, 8}},
        {CTL_STATIC, -1, u"Sonde 1", {7, 34, 40, 8}},
        {CTL_EDIT, IDC_ORIGINAL1, u"", {50, 32, 60, 12}, CTL_READONLY},
        {CTL_EDIT, IDC_EDITED1, u"", {120, 32, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, IDC_LABEL2, u"Sonde 2", {7, 50, 40, 8}, CTL_HIDDEN},
        {CTL_EDIT, IDC_ORIGINAL2, u"", {50, 48, 60, 12}, CTL_READONLY | CTL_HIDDEN},
        {CTL_EDIT, IDC_EDITED2, u"", {120, 48, 60, 12}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_STATIC, IDC_LABEL3, u"Sonde 3", {7, 66, 40, 8}, CTL_HIDDEN},
        {CTL_EDIT, IDC_ORIGINAL3, u"", {50, 64, 60, 12}, CTL_READONLY | CTL_HIDDEN},
        {CTL_EDIT, IDC_EDITED3, u"", {120, 64, 60, 12}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_STATIC, IDC_LABEL4, u"Sonde 4", {7, 82, 40, 8}, CTL_HIDDEN},
        {CTL_EDIT, IDC_ORIGINAL4, u"", {50, 80, 60, 12}, CTL_READONLY | CTL_HIDDEN},
        {CTL_EDIT, IDC_EDITED4, u"", {120, 80, 60, 12}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_DEFBUTTON, ID_OK, u"\u00DCbernehmen", {30, 104, 60, 14}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {100, 104, 60, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kEditSample);
