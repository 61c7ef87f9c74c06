// "Messresultate": desktop 126, handheld 161 (probe scroll bar 1083).
#include "platform/ui/Resource.h"
#include "resources/ids/SaltResultsIds.h"

namespace {
using namespace SaltResultsIds;
#if RIV_HANDHELD
// Lays out the result view of a salt measurement: a read-only head, a table and a row of command
// buttons. The table is three list boxes set edge to edge (2 + 94 = 96, 96 + 70 = 166, 166 + 58 =
// 224) with a separate scroll bar at 224. None of the lists has a scroll bar of its own, so code
// must move all three together to keep the rows aligned. Measure and Show share one rectangle;
// Show starts hidden.
const DialogTemplate kSaltResults = {
    IDD_SALT_RESULTS, u"Messresultate", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_EDIT, IDC_TITLE, u"", {2, 2, 236, 18}, CTL_READONLY},
        {CTL_STATIC, -1, u"Messung vom:", {2, 24, 80, 16}},
        {CTL_EDIT, IDC_DATE, u"", {84, 22, 154, 18}, CTL_READONLY},
        {CTL_EDIT, IDC_READOUT, u"", {2, 42, 236, 30}, CTL_READONLY | CTL_CENTER},
        {CTL_STATIC, -1, u"Beginn:", {96, 74, 60, 14}},
        {CTL_STATIC, -1, u"Ende:", {166, 74, 60, 14}},
        {CTL_LISTBOX, IDC_LABELS, u"", {2, 88, 94, 118}, CTL_TABSTOP | CTL_BORDER},
        {CTL_LISTBOX, IDC_FIRST, u"", {96, 88, 70, 118}, CTL_BORDER},
        {CTL_LISTBOX, IDC_SECOND, u"", {166, 88, 58, 118}, CTL_BORDER},
        {CTL_SCROLLBAR, IDC_TABLE_SCROLL, u"", {224, 88, 14, 118}, CTL_VERT},
        {CTL_SCROLLBAR, IDC_PROBE_SCROLL, u"", {2, 208, 236, 14}},
        {CTL_BUTTON, IDC_MEASURE, u"Messung...", {2, 228, 56, 28}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SHOW, u"Zeigen...", {2, 228, 56, 28}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_BUTTON, IDC_DELETE, u"L\u00F6schen", {62, 228, 56, 28}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_ABORT, u"Abbr.", {122, 228, 56, 28}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_CLOSE, u"Beenden", {182, 228, 56, 28}, CTL_TABSTOP},
    }};
#else
// The columns again meet without gaps (107, 197, 283), so a change of one width shifts its
// neighbours and the headings. Only the label column is a tab stop. "Beenden" is the default
// button here but a plain one on the handheld. The probe scroll bar lacks CTL_VERT and lies across
// the full width.
const DialogTemplate kSaltResults = {
    IDD_SALT_RESULTS, u"Messresultate", {30, 20, 300, 250}, DLG_CLOSEBOX,
    {
        {CTL_EDIT, IDC_TITLE, u"", {7, 7, 286, 12}, CTL_READONLY},
        {CTL_STATIC, -1, u"Messung vom:", {7, 25, 50, 8}},
        {CTL_EDIT, IDC_DATE, u"", {60, 23, 120, 12}, CTL_READONLY},
        {CTL_EDIT, IDC_READOUT, u"", {7, 40, 286, 24}, CTL_READONLY | CTL_CENTER},
        {CTL_STATIC, -1, u"Beginn:", {110, 69, 60, 8}},
        {CTL_STATIC, -1, u"Ende:", {200, 69, 60, 8}},
        {CTL_LISTBOX, IDC_LABELS, u"", {7, 79, 100, 128}, CTL_TABSTOP | CTL_BORDER},
        {CTL_LISTBOX, IDC_FIRST, u"", {107, 79, 90, 128}, CTL_BORDER},
        {CTL_LISTBOX, IDC_SECOND, u"", {197, 79, 86, 128}, CTL_BORDER},
        {CTL_SCROLLBAR, IDC_TABLE_SCROLL, u"", {283, 79, 10, 128}, CTL_VERT},
        {CTL_SCROLLBAR, IDC_PROBE_SCROLL, u"", {7, 209, 286, 10}},
        {CTL_BUTTON, IDC_MEASURE, u"Messung...", {7, 227, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_SHOW, u"Zeigen...", {7, 227, 60, 15}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_BUTTON, IDC_DELETE, u"L\u00F6schen", {82, 227, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_ABORT, u"Abbrechen", {157, 227, 60, 15}, CTL_TABSTOP},
        {CTL_DEFBUTTON, IDC_CLOSE, u"Beenden", {233, 227, 60, 15}, CTL_TABSTOP},
    }};
#endif
}  // namespace
// Registers whichever of the two layouts was compiled.
RIV_DIALOG(kSaltResults);
