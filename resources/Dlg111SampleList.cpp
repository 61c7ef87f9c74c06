// "Messwertliste": desktop template 111, handheld template 113.
#include "platform/ui/Resource.h"
#include "resources/ids/SampleListIds.h"

namespace {
using namespace SampleListIds;
// One layout serves both builds. The list carries CTL_TABSTOP and CTL_TABSTOPS, two flags one
// letter apart that must not be merged. The arrow buttons start hidden and have to be shown by
// code before they can be used.
const DialogTemplate kSampleList = {
    IDD_SAMPLE_LIST, u"Messwertliste", {0, 0, 240, 220}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_EDIT, IDC_STATION, u"", {4, 4, 232, 12}, CTL_READONLY},
        {CTL_LISTBOX, IDC_SAMPLES, u"", {4, 20, 232, 174}, CTL_TABSTOP | CTL_TABSTOPS | CTL_VSCROLL},
        {CTL_BUTTON, IDC_BACK, u"<--", {4, 200, 30, 14}, CTL_HIDDEN},
        {CTL_BUTTON, IDC_FORWARD, u"-->", {38, 200, 30, 14}, CTL_HIDDEN},
        {CTL_DEFBUTTON, IDC_END, u"Beenden", {186, 200, 50, 14}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kSampleList);
