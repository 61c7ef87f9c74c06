// "Übersicht der Messungen": desktop 124, handheld 108.
#include "platform/ui/Resource.h"
#include "resources/ids/MeasOverviewIds.h"

namespace {
using namespace MeasOverviewIds;
#if RIV_HANDHELD
// IDC_NEW carries CTL_GROUP to end the sort group that IDC_SORT_DATE opens; keep one of each if
// controls are inserted between them. The radios are 56 wide on a step of 58, the last 58 wide so
// that it ends at 236 with the list. There is no close box, so IDC_CLOSE is the button for
// leaving.
const DialogTemplate kMeasOverview = {
    IDD_MEAS_OVERVIEW, u"\u00DCbersicht der Messungen", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_EDIT, IDC_TITLE, u"", {4, 2, 232, 20}, CTL_READONLY},
        {CTL_STATIC, -1, u"Letzte M.:", {4, 26, 64, 18}},
        {CTL_EDIT, IDC_LAST, u"", {70, 24, 166, 20}, CTL_READONLY},
        {CTL_LISTBOX, IDC_OVERVIEW_LIST, u"", {4, 48, 232, 126}, CTL_SORT | CTL_TABSTOPS | CTL_VSCROLL | CTL_HSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, IDC_SORT_DATE, u"Datum", {4, 178, 56, 24}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, IDC_SORT_LEVEL, u"Pegel", {62, 178, 56, 24}, CTL_PUSHLIKE},
        {CTL_RADIO, IDC_SORT_DISCHARGE, u"Abfluss", {120, 178, 56, 24}, CTL_PUSHLIKE},
        {CTL_RADIO, IDC_SORT_NUMBER, u"Nummer", {178, 178, 58, 24}, CTL_PUSHLIKE},
        {CTL_BUTTON, IDC_NEW, u"Neue...", {4, 206, 74, 28}, CTL_TABSTOP | CTL_GROUP},
        {CTL_BUTTON, IDC_SHOW, u"Zeige...", {83, 206, 74, 28}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_CLOSE, u"Beenden", {162, 206, 74, 28}, CTL_TABSTOP},
        {CTL_EDIT, IDC_STATUS, u"", {4, 240, 232, 20}, CTL_READONLY},
    }};
#else
// The sort radios stand in a column beside the list, 16 units apart, instead of below it. The
// close button ends at 190, level with the list. The list needs no horizontal scroll bar flag at
// this width, while both builds keep it sorted, so a selected row must be traced back to its
// measurement by something other than insertion order.
const DialogTemplate kMeasOverview = {
    IDD_MEAS_OVERVIEW, u"\u00DCbersicht der Messungen", {30, 20, 342, 230}, DLG_CLOSEBOX,
    {
        {CTL_EDIT, IDC_TITLE, u"", {7, 7, 328, 12}, CTL_READONLY},
        {CTL_STATIC, -1, u"Letzte Messung:", {7, 25, 60, 8}},
        {CTL_EDIT, IDC_LAST, u"", {70, 23, 265, 12}, CTL_READONLY},
        {CTL_LISTBOX, IDC_OVERVIEW_LIST, u"", {7, 40, 272, 150}, CTL_SORT | CTL_TABSTOPS | CTL_VSCROLL | CTL_TABSTOP | CTL_BORDER},
        {CTL_RADIO, IDC_SORT_DATE, u"Datum", {285, 40, 50, 14}, CTL_PUSHLIKE | CTL_GROUP | CTL_TABSTOP},
        {CTL_RADIO, IDC_SORT_LEVEL, u"Pegel", {285, 56, 50, 14}, CTL_PUSHLIKE},
        {CTL_RADIO, IDC_SORT_DISCHARGE, u"Abfluss", {285, 72, 50, 14}, CTL_PUSHLIKE},
        {CTL_RADIO, IDC_SORT_NUMBER, u"Nummer", {285, 88, 50, 14}, CTL_PUSHLIKE},
        {CTL_BUTTON, IDC_NEW, u"Neue...", {285, 120, 50, 14}, CTL_TABSTOP | CTL_GROUP},
        {CTL_BUTTON, IDC_SHOW, u"Zeige...", {285, 138, 50, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_CLOSE, u"Beenden", {285, 176, 50, 14}, CTL_TABSTOP},
        {CTL_EDIT, IDC_STATUS, u"", {7, 204, 328, 12}, CTL_READONLY},
    }};
#endif
}  // namespace
// The ids of both layouts are the same here, so list, sort and status code needs no build switch
// for missing controls.
RIV_DIALOG(kMeasOverview);
