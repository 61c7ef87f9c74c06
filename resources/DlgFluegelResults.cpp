// "Messresultate Flügelmessung": desktop 151 with the section graph at the
// right, handheld 134 where the graph shares the place of the table.
#include "platform/ui/Resource.h"
#include "resources/ids/FluegelResultsIds.h"

namespace {
using namespace FluegelResultsIds;
#if RIV_HANDHELD
// Three list boxes side by side form one table: labels from 2 to 96, first values to 172, second
// to 238. They share top and height, and none has a scroll bar, so their rows stay level as long
// as code adds a line to all three in the same order. IDC_GRAPH_BOX exists in this layout alone,
// and IDC_PRINT does not exist here. The lower button row ends at 267 of 268, so nothing can be
// added below it.
const DialogTemplate kFluegelResults = {
    IDD_FLUEGEL_RESULTS, u"", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_EDIT, IDC_IDENTITY, u"", {2, 2, 236, 14}, CTL_READONLY},
        {CTL_STATIC, -1, u"Messung vom:", {2, 18, 74, 12}},
        {CTL_EDIT, IDC_START, u"", {78, 17, 160, 14}, CTL_READONLY},
        {CTL_EDIT, IDC_READOUT, u"", {2, 32, 236, 14}, CTL_READONLY | CTL_CENTER},
        {CTL_LISTBOX, IDC_LABELS, u"", {2, 48, 94, 114}, CTL_TABSTOP | CTL_BORDER},
        {CTL_LISTBOX, IDC_FIRST, u"", {96, 48, 76, 114}, CTL_BORDER},
        {CTL_LISTBOX, IDC_SECOND, u"", {172, 48, 66, 114}, CTL_BORDER},
        {CTL_LISTBOX, IDC_VERTICALS, u"", {2, 166, 236, 36}, CTL_TABSTOP | CTL_BORDER | CTL_VSCROLL},
        {CTL_CHECKBOX, IDC_FINISHED, u"Fertig", {2, 203, 54, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_GRAPH_BOX, u"Graph", {58, 203, 56, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_BED_TABLE, u"Grund rechnen", {116, 203, 122, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_BED_EXTRA, u"Grund extrapolieren", {2, 218, 150, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_SIMPSON, u"Simpson", {154, 218, 84, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_MEASURE, u"Messung...", {2, 234, 58, 16}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SHOW, u"Zeigen...", {61, 234, 58, 16}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_NEW, u"Neue Vert.", {120, 234, 58, 16}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_CALC, u"Rechnen...", {179, 234, 59, 16}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_DELETE, u"L\u00F6schen", {2, 251, 78, 16}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_ABORT, u"Abbrechen", {81, 251, 78, 16}, CTL_TABSTOP},
        {CTL_DEFBUTTON, IDC_CLOSE, u"Beenden", {160, 251, 78, 16}, CTL_TABSTOP},
    }};
#else
// The table works as on the handheld, with column heads at x 99 and 149 that must move with the
// second and third list. The controls at the left end at x 193 and the list of verticals starts at
// y 242, which leaves the area to the right of the one and above the other for the graph. The
// eight buttons fill 7 to 523 with gaps of 5; the wider "new" button is made up for by a narrower
// abort button. Abort and close have separate ids, neither of them ID_CANCEL, so a handler can
// tell the two ways out apart.
const DialogTemplate kFluegelResults = {
    IDD_FLUEGEL_RESULTS, u"Messresultate Fl\u00FCgelmessung", {10, 10, 530, 330}, DLG_CLOSEBOX,
    {
        {CTL_EDIT, IDC_IDENTITY, u"", {7, 7, 186, 12}, CTL_READONLY},
        {CTL_STATIC, -1, u"Messung vom:", {7, 23, 50, 8}},
        {CTL_EDIT, IDC_START, u"", {60, 21, 133, 12}, CTL_READONLY},
        {CTL_EDIT, IDC_READOUT, u"", {7, 37, 186, 24}, CTL_READONLY | CTL_CENTER},
        {CTL_STATIC, -1, u"Beginn:", {99, 65, 50, 8}},
        {CTL_STATIC, -1, u"Ende:", {149, 65, 44, 8}},
        {CTL_LISTBOX, IDC_LABELS, u"", {7, 75, 92, 104}, CTL_TABSTOP | CTL_BORDER},
        {CTL_LISTBOX, IDC_FIRST, u"", {99, 75, 50, 104}, CTL_BORDER},
        {CTL_LISTBOX, IDC_SECOND, u"", {149, 75, 44, 104}, CTL_BORDER},
        {CTL_CHECKBOX, IDC_FINISHED, u"Fertig", {7, 184, 90, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_BED_TABLE, u"Grund rechnen", {7, 196, 90, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_BED_EXTRA, u"Grund extrapolieren", {100, 196, 93, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, IDC_SIMPSON, u"f-Wert n. Simpson", {7, 208, 90, 10}, CTL_TABSTOP},
        {CTL_LISTBOX, IDC_VERTICALS, u"", {7, 242, 516, 60}, CTL_TABSTOP | CTL_BORDER | CTL_VSCROLL},
        {CTL_BUTTON, IDC_MEASURE, u"Messung...", {7, 308, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SHOW, u"Zeigen...", {72, 308, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_NEW, u"Neue Vertiakle...", {137, 308, 66, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_CALC, u"Rechnen...", {208, 308, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_DELETE, u"L\u00F6schen", {273, 308, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_PRINT, u"Drucken...", {338, 308, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_ABORT, u"Abbrechen", {403, 308, 55, 15}, CTL_TABSTOP},
        {CTL_DEFBUTTON, IDC_CLOSE, u"Beenden", {463, 308, 60, 15}, CTL_TABSTOP},
    }};
#endif
}  // namespace
RIV_DIALOG(kFluegelResults);
