// The profile graph of one vertical (handheld only): template 142.
#include "platform/ui/Resource.h"
#include "resources/ids/VerticalGraphIds.h"

#if RIV_HANDHELD
namespace {
using namespace VerticalGraphIds;
// Lays out the frame of the profile graph, leaving y = 36 to 250 free for drawing; the method
// combo is disabled, so it shows the method without letting the user change it.
const DialogTemplate kVerticalGraph = {
    IDD_VERTICAL_GRAPH, u"", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_EDIT, IDC_TITLE, u"", {2, 2, 236, 16}, CTL_READONLY},
        {CTL_SCROLLBAR, IDC_SCROLL, u"", {2, 20, 120, 16}},
        {CTL_COMBO, IDC_METHOD, u"", {126, 20, 112, 60}, CTL_DISABLED},
        {CTL_DEFBUTTON, ID_OK, u"OK", {160, 250, 78, 16}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kVerticalGraph);
#endif
