// "Messresultate Flügelmessung": desktop 151 with the section graph at the
// right, handheld 134 where the graph shares the place of the table.
#include "platform/ui/Resource.h"

namespace {
#if RIV_HANDHELD
const DialogTemplate kFluegelResults = {
    134, u"", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_EDIT, 1030, u"", {2, 2, 236, 14}, CTL_READONLY},
        {CTL_STATIC, -1, u"Messung vom:", {2, 18, 74, 12}},
        {CTL_EDIT, 1031, u"", {78, 17, 160, 14}, CTL_READONLY},
        {CTL_EDIT, 1017, u"", {2, 32, 236, 14}, CTL_READONLY | CTL_CENTER},
        {CTL_LISTBOX, 116, u"", {2, 48, 94, 114}, CTL_TABSTOP | CTL_BORDER},
        {CTL_LISTBOX, 117, u"", {96, 48, 76, 114}, CTL_BORDER},
        {CTL_LISTBOX, 118, u"", {172, 48, 66, 114}, CTL_BORDER},
        {CTL_LISTBOX, 1096, u"", {2, 166, 236, 36}, CTL_TABSTOP | CTL_BORDER | CTL_VSCROLL},
        {CTL_CHECKBOX, 1035, u"Fertig", {2, 203, 54, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1037, u"Graph", {58, 203, 56, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1036, u"Grund rechnen", {116, 203, 122, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1038, u"Grund extrapolieren", {2, 218, 150, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1039, u"Simpson", {154, 218, 84, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1019, u"Messung...", {2, 234, 58, 16}, CTL_TABSTOP},
        {CTL_BUTTON, 1022, u"Zeigen...", {61, 234, 58, 16}, CTL_TABSTOP},
        {CTL_BUTTON, 1024, u"Neue Vert.", {120, 234, 58, 16}, CTL_TABSTOP},
        {CTL_BUTTON, 1023, u"Rechnen...", {179, 234, 59, 16}, CTL_TABSTOP},
        {CTL_BUTTON, 1021, u"L\u00F6schen", {2, 251, 78, 16}, CTL_TABSTOP},
        {CTL_BUTTON, 1018, u"Abbrechen", {81, 251, 78, 16}, CTL_TABSTOP},
        {CTL_DEFBUTTON, 101, u"Beenden", {160, 251, 78, 16}, CTL_TABSTOP},
    }};
#else
const DialogTemplate kFluegelResults = {
    151, u"Messresultate Fl\u00FCgelmessung", {10, 10, 530, 330}, DLG_CLOSEBOX,
    {
        {CTL_EDIT, 1030, u"", {7, 7, 186, 12}, CTL_READONLY},
        {CTL_STATIC, -1, u"Messung vom:", {7, 23, 50, 8}},
        {CTL_EDIT, 1031, u"", {60, 21, 133, 12}, CTL_READONLY},
        {CTL_EDIT, 1017, u"", {7, 37, 186, 24}, CTL_READONLY | CTL_CENTER},
        {CTL_STATIC, -1, u"Beginn:", {99, 65, 50, 8}},
        {CTL_STATIC, -1, u"Ende:", {149, 65, 44, 8}},
        {CTL_LISTBOX, 116, u"", {7, 75, 92, 104}, CTL_TABSTOP | CTL_BORDER},
        {CTL_LISTBOX, 117, u"", {99, 75, 50, 104}, CTL_BORDER},
        {CTL_LISTBOX, 118, u"", {149, 75, 44, 104}, CTL_BORDER},
        {CTL_CHECKBOX, 1035, u"Fertig", {7, 184, 90, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1036, u"Grund rechnen", {7, 196, 90, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1238, u"Grund extrapolieren", {100, 196, 93, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1239, u"f-Wert n. Simpson", {7, 208, 90, 10}, CTL_TABSTOP},
        {CTL_LISTBOX, 119, u"", {7, 242, 516, 60}, CTL_TABSTOP | CTL_BORDER | CTL_VSCROLL},
        {CTL_BUTTON, 1019, u"Messung...", {7, 308, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 1022, u"Zeigen...", {72, 308, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 1024, u"Neue Vertiakle...", {137, 308, 66, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 1023, u"Rechnen...", {208, 308, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 1021, u"L\u00F6schen", {273, 308, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 1025, u"Drucken...", {338, 308, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, 1018, u"Abbrechen", {403, 308, 55, 15}, CTL_TABSTOP},
        {CTL_DEFBUTTON, 101, u"Beenden", {463, 308, 60, 15}, CTL_TABSTOP},
    }};
#endif
}  // namespace
RIV_DIALOG(kFluegelResults);
