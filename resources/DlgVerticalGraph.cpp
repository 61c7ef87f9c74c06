// The profile graph of one vertical (handheld only): template 142.
#include "platform/ui/Resource.h"

#if RIV_HANDHELD
namespace {
const DialogTemplate kVerticalGraph = {
    142, u"", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_EDIT, 1017, u"", {2, 2, 236, 16}, CTL_READONLY},
        {CTL_SCROLLBAR, 1083, u"", {2, 20, 120, 16}},
        {CTL_COMBO, 1037, u"", {126, 20, 112, 60}, CTL_DISABLED},
        {CTL_DEFBUTTON, 1, u"OK", {160, 250, 78, 16}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kVerticalGraph);
#endif
