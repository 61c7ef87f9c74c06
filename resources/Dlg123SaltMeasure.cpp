// "Abflussmessung": desktop template 123, handheld template 158 (pixels; the
// plot area x 2..232, y 52..227 stays free of controls, so the handheld's
// controls share three rows above it and two below, each as wide as its label).
#include "platform/ui/Resource.h"

namespace {
#if RIV_HANDHELD
const DialogTemplate kSaltMeasure = {
    158, u"Abflussmessung", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_EDIT, 1024, u"", {0, 0, 112, 22}, CTL_READONLY},
        {CTL_EDIT, 1023, u"", {112, 0, 94, 16}, CTL_READONLY | CTL_TABSTOP},
        {CTL_BUTTON, 1019, u"<--", {206, 0, 17, 17}, CTL_TABSTOP},
        {CTL_BUTTON, 1020, u"-->", {223, 0, 17, 17}, CTL_TABSTOP},
        {CTL_EDIT, 1032, u"", {0, 22, 131, 14}, CTL_READONLY},
        {CTL_CHECKBOX, 1115, u"Sonde in Mittelwert", {131, 22, 109, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1036, u"1", {0, 36, 22, 14}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, 1039, u"2", {22, 36, 22, 14}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, 1040, u"3", {44, 36, 22, 14}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, 1041, u"4", {66, 36, 22, 14}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, 1037, u"Basis", {88, 36, 43, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1038, u"Graph", {131, 36, 47, 14}, CTL_TABSTOP},
        {CTL_EDIT, 1017, u"", {178, 36, 62, 14}, CTL_READONLY},
        {CTL_SCROLLBAR, 1028, u"", {0, 228, 240, 10}},
        {CTL_BUTTON, 1018, u"Messen...", {0, 239, 52, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1026, u"Mom", {52, 239, 28, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1025, u"Rechnen!", {80, 239, 51, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1021, u"Liste", {131, 239, 27, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1022, u"Skala", {158, 239, 31, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1027, u"Export", {189, 239, 35, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1031, u"\u00DCb", {224, 239, 16, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1035, u"Messstart u. -ende blockieren", {0, 254, 162, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1033, u"Org", {162, 254, 24, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 101, u"Beenden", {186, 254, 54, 14}, CTL_TABSTOP},
    }};
#else
const DialogTemplate kSaltMeasure = {
    123, u"Abflussmessung", {0, 0, 420, 332}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_EDIT, 1017, u"", {4, 2, 200, 12}, CTL_READONLY},
        {CTL_EDIT, 1032, u"", {210, 2, 206, 12}, CTL_READONLY},
        {CTL_EDIT, 1024, u"", {4, 16, 250, 24}, CTL_READONLY},
        {CTL_EDIT, 1023, u"", {260, 16, 100, 12}, CTL_READONLY | CTL_TABSTOP},
        {CTL_BUTTON, 1019, u"<--", {364, 16, 24, 12}, CTL_TABSTOP},
        {CTL_BUTTON, 1020, u"-->", {392, 16, 24, 12}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1036, u"Sonde 1", {260, 31, 38, 10}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, 1239, u"Sonde 2", {300, 31, 38, 10}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, 1340, u"Sonde 3", {340, 31, 38, 10}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_CHECKBOX, 1041, u"Sonde 4", {380, 31, 38, 10}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_SCROLLBAR, 1028, u"", {4, 280, 404, 10}},
        {CTL_BUTTON, 1018, u"Messen...", {4, 294, 48, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1026, u"Momentanwert", {54, 294, 56, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1025, u"Rechnen!", {112, 294, 44, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1021, u"Liste", {158, 294, 36, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1022, u"Skalieren", {196, 294, 44, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1027, u"Export", {242, 294, 40, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1133, u"Drucken", {284, 294, 40, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 101, u"Beenden", {370, 294, 46, 14}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1237, u"Basis", {4, 316, 32, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1238, u"Graph", {38, 316, 34, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1132, u"Sonde in Mittelwert", {74, 316, 78, 10}, CTL_TABSTOP},
        {CTL_CHECKBOX, 1035, u"Messstart u. -ende blockieren", {154, 316, 110, 10}, CTL_TABSTOP},
        {CTL_BUTTON, 1029, u"Default", {268, 313, 44, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1130, u"Original", {314, 313, 44, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 1131, u"\u00DCbernehmen", {360, 313, 56, 14}, CTL_TABSTOP},
    }};
#endif
}  // namespace
RIV_DIALOG(kSaltMeasure);
