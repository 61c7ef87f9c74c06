// The handheld's start dialog (template 112): a popup without caption with
// the program's picture and the two most used commands.
#include "platform/ui/Resource.h"
#include "resources/ids/StartIds.h"

#if RIV_HANDHELD
namespace {
using namespace StartIds;
const DialogTemplate kStart = {
    IDD_START, u"", {0, 0, 200, 190}, DLG_PIXELS | DLG_CENTER | DLG_NOCAPTION,
    {
        {CTL_FRAME, IDC_PICTURE, u"", {10, 10, 180, 90}, CTL_BORDER},
        {CTL_STATIC, -1, u"Rivomo", {20, 40, 160, 24}, CTL_CENTER},
        {CTL_DEFBUTTON, IDC_STATIONS, u"Messstelle ausw\u00e4hlen...", {10, 110, 180, 32}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Beenden", {10, 150, 180, 32}, CTL_TABSTOP},
    }};
}  // namespace
RIV_DIALOG(kStart);
#endif
