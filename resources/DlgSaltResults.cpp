// "Messresultate": desktop 126, handheld 161 (probe scroll bar 1083).
#include "platform/ui/Resource.h"

namespace {
#if RIV_HANDHELD
const DialogTemplate kSaltResults = {
    161, u"Messresultate", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_EDIT, 1030, u"", {2, 2, 236, 18}, CTL_READONLY},
        {CTL_STATIC, -1, u"Messung vom:", {2, 24, 80, 16}},
        {CTL_EDIT, 1031, u"", {84, 22, 154, 18}, CTL_READONLY},
        {CTL_EDIT, 1017, u"", {2, 42, 236, 30}, CTL_READONLY | CTL_CENTER},
        {CTL_STATIC, -1, u"Beginn:", {96, 74, 60, 14}},
        {CTL_STATIC, -1, u"Ende:", {166, 74, 60, 14}},
        {CTL_LISTBOX, 116, u"", {2, 88, 94, 118}, CTL_TABSTOP | CTL_BORDER},
        {CTL_LISTBOX, 117, u"", {96, 88, 70, 118}, CTL_BORDER},
        {CTL_LISTBOX, 118, u"", {166, 88, 58, 118}, CTL_BORDER},
        {CTL_SCROLLBAR, 1028, u"", {224, 88, 14, 118}, CTL_VERT},
        {CTL_SCROLLBAR, 1083, u"", {2, 208, 236, 14}},
        {CTL_BUTTON, 1019, u"Messung...", {2, 228, 56, 28}, CTL_TABSTOP},
        {CTL_BUTTON, 1022, u"Zeigen...", {2, 228, 56, 28}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_BUTTON, 1021, u"L\u00F6schen", {62, 228, 56, 28}, CTL_TABSTOP},
        {CTL_BUTTON, 1018, u"Abbr.", {122, 228, 56, 28}, CTL_TABSTOP},
        {CTL_BUTTON, 101, u"Beenden", {182, 228, 56, 28}, CTL_TABSTOP},
    }};
#else
const DialogTemplate kSaltResults = {
    126, u"Messresultate", {30, 20, 300, 250}, DLG_CLOSEBOX,
    {
        {CTL_EDIT, 1030, u"", {7, 7, 286, 12}, CTL_READONLY},
        {CTL_STATIC, -1, u"Messung vom:", {7, 25, 50, 8}},
        {CTL_EDIT, 1031, u"", {60, 23, 120, 12}, CTL_READONLY},
        {CTL_EDIT, 1017, u"", {7, 40, 286, 24}, CTL_READONLY | CTL_CENTER},
        {CTL_STATIC, -1, u"Beginn:", {110, 69, 60, 8}},
        {CTL_STATIC, -1, u"Ende:", {200, 69, 60, 8}},
        {CTL_LISTBOX, 116, u"", {7, 79, 100, 128}, CTL_TABSTOP | CTL_BORDER},
        {CTL_LISTBOX, 117, u"", {107, 79, 90, 128}, CTL_BORDER},
        {CTL_LISTBOX, 118, u"", {197, 79, 86, 128}, CTL_BORDER},
        {CTL_SCROLLBAR, 1028, u"", {283, 79, 10, 128}, CTL_VERT},
        {CTL_SCROLLBAR, 126, u"", {7, 209, 286, 10}},
        {CTL_BUTTON, 1019, u"Messung...", {7, 227, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 1022, u"Zeigen...", {7, 227, 60, 15}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_BUTTON, 1021, u"L\u00F6schen", {82, 227, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 1018, u"Abbrechen", {157, 227, 60, 15}, CTL_TABSTOP},
        {CTL_DEFBUTTON, 101, u"Beenden", {233, 227, 60, 15}, CTL_TABSTOP},
    }};
#endif
}  // namespace
RIV_DIALOG(kSaltResults);
