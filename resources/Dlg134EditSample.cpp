// "Messwerte editieren": desktop template 134, handheld template 125. The
// rows of probes 2 to 4 show when the measurement has them.
#include "platform/ui/Resource.h"

namespace {
constexpr int kLabel2 = RIV_HANDHELD ? 1029 : 1229;
constexpr int kLabel3 = RIV_HANDHELD ? 1030 : 1230;
const DialogTemplate kEditSample = {
    RIV_HANDHELD ? 125 : 134, u"Messwerte editieren", {0, 0, 190, 126}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Zeit:", {7, 7, 30, 8}},
        {CTL_STATIC, 1027, u"", {40, 7, 80, 8}},
        {CTL_STATIC, -1, u"Originalwert", {50, 20, 60, 8}},
        {CTL_STATIC, -1, u"Editierter Wert", {120, 20, 60, 8}},
        {CTL_STATIC, -1, u"Sonde 1", {7, 34, 40, 8}},
        {CTL_EDIT, 1017, u"", {50, 32, 60, 12}, CTL_READONLY},
        {CTL_EDIT, 1021, u"", {120, 32, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, kLabel2, u"Sonde 2", {7, 50, 40, 8}, CTL_HIDDEN},
        {CTL_EDIT, 1018, u"", {50, 48, 60, 12}, CTL_READONLY | CTL_HIDDEN},
        {CTL_EDIT, 1022, u"", {120, 48, 60, 12}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_STATIC, kLabel3, u"Sonde 3", {7, 66, 40, 8}, CTL_HIDDEN},
        {CTL_EDIT, 1019, u"", {50, 64, 60, 12}, CTL_READONLY | CTL_HIDDEN},
        {CTL_EDIT, 1023, u"", {120, 64, 60, 12}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_STATIC, 1031, u"Sonde 4", {7, 82, 40, 8}, CTL_HIDDEN},
        {CTL_EDIT, 1020, u"", {50, 80, 60, 12}, CTL_READONLY | CTL_HIDDEN},
        {CTL_EDIT, 1024, u"", {120, 80, 60, 12}, CTL_TABSTOP | CTL_HIDDEN},
        {CTL_DEFBUTTON, 1, u"\u00DCbernehmen", {30, 104, 60, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 2, u"Abbrechen", {100, 104, 60, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kEditSample);
