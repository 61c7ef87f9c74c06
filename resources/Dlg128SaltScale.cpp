// "Skalieren": desktop template 128, handheld template 123.
#include "platform/ui/Resource.h"
#include "resources/ids/ScaleIds.h"

namespace {
using namespace ScaleIds;
// The rows step by 16 units: 7, 23, 39, then the check box at 55. IDC_DIFF is read-only, so the
// user changes it just through the other fields or code. The cancel button is 42 wide instead of
// 40, which brings it to 143 and keeps the margin of 7.
const DialogTemplate kScale = {
    IDD_SCALE, u"Skalieren", {0, 0, 150, 96}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Max.", {7, 9, 30, 8}},
        {CTL_EDIT, IDC_MAX, u"", {40, 7, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Min.", {7, 25, 30, 8}},
        {CTL_EDIT, IDC_MIN, u"", {40, 23, 60, 12}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Diff.", {7, 41, 30, 8}},
        {CTL_EDIT, IDC_DIFF, u"", {40, 39, 60, 12}, CTL_READONLY},
        {CTL_CHECKBOX, IDC_CLOUD_ONLY, u"nur Wolke", {40, 55, 60, 10}, CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {7, 74, 40, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_DEFAULT, u"Default", {54, 74, 40, 14}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {101, 74, 42, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kScale);
