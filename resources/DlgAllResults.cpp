// "Alle Messresultate": desktop 140, handheld 131.
#include "platform/ui/Resource.h"
#include "resources/ids/AllResultsIds.h"

namespace {
using namespace AllResultsIds;
#if RIV_HANDHELD
// The four sort keys are radio buttons drawn like push buttons. CTL_GROUP on the first opens the
// group, and no later control follows that would have to close it. CTL_HSCROLL lets long result
// lines be read in 232 pixels. With no button for leaving, the close box is needed.
const DialogTemplate kAllResults = {
    IDD_ALL_RESULTS, u"Alle Messresultate", {0, 0, 240, 268}, DLG_PIXELS | DLG_CLOSEBOX,
    {
        {CTL_LISTBOX, IDC_ALL_LIST, u"", {4, 4, 232, 224},
         CTL_SORT | CTL_TABSTOPS | CTL_VSCROLL | CTL_HSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, IDC_SORT_DATE, u"Datum", {4, 236, 56, 26}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, IDC_SORT_LEVEL, u"Pegel", {62, 236, 56, 26}, CTL_PUSHLIKE},
        {CTL_RADIO, IDC_SORT_DISCHARGE, u"Abfluss", {120, 236, 56, 26}, CTL_PUSHLIKE},
        {CTL_RADIO, IDC_SORT_NUMBER, u"Nummer", {178, 236, 58, 26}, CTL_PUSHLIKE},
    }};
#else
// Here a button follows the radios, so it carries CTL_GROUP too; without it, it would count as
// part of the sort group. DLG_CENTER is absent, so the position 20, 20 matters.
const DialogTemplate kAllResults = {
    IDD_ALL_RESULTS, u"Alle Messresultate", {20, 20, 450, 230}, DLG_CLOSEBOX,
    {
        {CTL_LISTBOX, IDC_ALL_LIST, u"", {7, 7, 436, 190}, CTL_SORT | CTL_TABSTOPS | CTL_VSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, IDC_SORT_DATE, u"Datum", {7, 206, 50, 14}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, IDC_SORT_LEVEL, u"Pegel", {61, 206, 50, 14}, CTL_PUSHLIKE},
        {CTL_RADIO, IDC_SORT_DISCHARGE, u"Abfluss", {115, 206, 50, 14}, CTL_PUSHLIKE},
        {CTL_RADIO, IDC_SORT_NUMBER, u"Nummer", {169, 206, 50, 14}, CTL_PUSHLIKE},
        {CTL_BUTTON, ID_CANCEL, u"Beenden", {393, 206, 50, 14}, CTL_TABSTOP | CTL_GROUP},
    }};
#endif
}  // namespace
RIV_DIALOG(kAllResults);
