// "LX-7n Parametrieren...": desktop template 135, handheld 127.
#include "platform/ui/Resource.h"
#include "resources/ids/DeviceParamIds.h"

namespace {
using namespace DeviceParamIds;
#if RIV_HANDHELD
// The list is sorted, so a station's position in it need not be the order in which it was added;
// code must not use the row as an index into its own station table. The list ends at 224 and the
// buttons run from 232 to 260 of 268.
const DialogTemplate kDeviceParam = {
    IDD_DEVICE_PARAM, u"LX-7n Parametrieren...", {0, 0, 240, 268}, DLG_CLOSEBOX | DLG_PIXELS,
    {
        {CTL_STATIC, -1, u"Autonomer Betrieb des LX-7n", {6, 6, 228, 18}},
        {CTL_EDIT, IDC_PARAM_STATUS, u"", {6, 28, 228, 22}, CTL_READONLY | CTL_BORDER},
        {CTL_STATIC, -1, u"Stationsliste f\u00fcr VX-7n", {6, 56, 228, 18}},
        {CTL_LISTBOX, IDC_PARAM_STATIONS, u"", {6, 76, 228, 148}, CTL_SORT | CTL_VSCROLL | CTL_BORDER | CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"Senden", {20, 232, 90, 28}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {130, 232, 90, 28}, CTL_TABSTOP},
    }};
#else
// The send button carries ID_OK, so sending is what confirming this dialog means. The first label
// is worded differently from the handheld's, so a change of text has to be made in both places.
const DialogTemplate kDeviceParam = {
    IDD_DEVICE_PARAM, u"LX-7n Parametrieren...", {0, 0, 200, 170}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Nur f\u00fcr Autonomen Betrieb des LX-7n", {7, 7, 186, 8}},
        {CTL_EDIT, IDC_PARAM_STATUS, u"", {7, 19, 186, 12}, CTL_READONLY | CTL_BORDER},
        {CTL_STATIC, -1, u"Stationsliste f\u00fcr VX-7n", {7, 37, 186, 8}},
        {CTL_LISTBOX, IDC_PARAM_STATIONS, u"", {7, 48, 186, 94}, CTL_SORT | CTL_VSCROLL | CTL_BORDER | CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"Senden", {34, 149, 56, 14}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {110, 149, 56, 14}, CTL_TABSTOP},
    }};
#endif
}  // namespace
RIV_DIALOG(kDeviceParam);
