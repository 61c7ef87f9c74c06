// "Skalieren": desktop template 128, handheld template 123.
#include "platform/ui/Resource.h"

namespace {
const DialogTemplate kScale = {
    RIV_HANDHELD ? 123 : 128, u"Skalieren", {0, 0, 150, 96}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Max.", {7, 9, 30, 8}},
        {CTL_EDIT, 1017, u"", {40, 7, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Min.", {7, 25, 30, 8}},
        {CTL_EDIT, 1018, u"", {40, 23, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Diff.", {7, 41, 30, 8}},
        {CTL_EDIT, 1019, u"", {40, 39, 60, 12}, CTL_READONLY},
        {CTL_CHECKBOX, 1035, u"nur Wolke", {40, 55, 60, 10}, CTL_TABSTOP},
        {CTL_DEFBUTTON, 1, u"OK", {7, 74, 40, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 3, u"Default", {54, 74, 40, 14}, CTL_TABSTOP},
        {CTL_BUTTON, 2, u"Abbrechen", {101, 74, 42, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kScale);
