// "Station Erfassen": desktop 129, handheld 105. Password and logger type
// are kept hidden; the password field masks its text all the same.
#include "platform/ui/Resource.h"
#include "resources/ids/StationEditIds.h"

namespace {
using namespace StationEditIds;
#if RIV_HANDHELD
// Lays out the form for entering or changing a station, with the same ids on both platforms. The
// password and logger type rows keep their place between the check box and the buttons but are
// hidden, and they have no CTL_TABSTOP. Their labels have id -1, so code can reach the two fields
// by id but not their captions. The buttons use IDC_EDIT_OK and IDC_EDIT_CANCEL, not the general
// ID_OK and ID_CANCEL, and must be handled under those names.
const DialogTemplate kStationEdit = {
    IDD_STATION_EDIT, u"Station Erfassen", {0, 0, 240, 268}, DLG_PIXELS,
    {
        {CTL_STATIC, -1, u"DatenHerr:", {4, 8, 90, 20}},
        {CTL_EDIT, IDC_OWNER, u"", {98, 4, 138, 24}, CTL_TABSTOP | CTL_BORDER, 6},
        {CTL_STATIC, -1, u"Stations.Nr:", {4, 36, 90, 20}},
        {CTL_EDIT, IDC_NUMBER, u"", {98, 32, 138, 24}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Name:", {4, 64, 90, 20}},
        {CTL_EDIT, IDC_NAME, u"", {98, 60, 138, 24}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Koordinaten:", {4, 92, 90, 20}},
        {CTL_EDIT, IDC_COORDINATES, u"", {98, 88, 138, 24}, CTL_TABSTOP | CTL_BORDER, 30},
        {CTL_STATIC, -1, u"H\u00F6he \u00FC.M.:", {4, 120, 90, 20}},
        {CTL_EDIT, IDC_HEIGHT, u"", {98, 116, 138, 24}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_CHECKBOX, IDC_SEND_TO_DEVICE, u"Station ins LX-7n laden", {4, 146, 232, 24}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Passwort:", {4, 178, 90, 20}, CTL_HIDDEN},
        {CTL_EDIT, IDC_PASSWORD, u"", {98, 174, 138, 24}, CTL_HIDDEN | CTL_PASSWORD | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Logger-Typ:", {4, 206, 90, 20}, CTL_HIDDEN},
        {CTL_COMBO, IDC_LOGGER_TYPE, u"", {98, 202, 138, 100}, CTL_HIDDEN | CTL_SORT},
        {CTL_DEFBUTTON, IDC_EDIT_OK, u"OK", {4, 236, 110, 28}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_EDIT_CANCEL, u"Abbrechen", {126, 236, 110, 28}, CTL_TABSTOP},
    }};
#else
// The logger combo runs past the dialog's lower edge (119 + 60 = 179 against 170; on the handheld
// 202 + 100 = 302 against 268). As in Windows dialog templates, a combo's height includes its
// opened list, so this is no sign of a wrong position. The check box asks for the station to be
// loaded into the device as well; the template does not set its initial state.
const DialogTemplate kStationEdit = {
    IDD_STATION_EDIT, u"Station Erfassen", {60, 40, 220, 170}, DLG_CLOSEBOX,
    {
        {CTL_STATIC, -1, u"DatenHerr:", {7, 9, 60, 8}},
        {CTL_EDIT, IDC_OWNER, u"", {72, 7, 140, 12}, CTL_TABSTOP | CTL_BORDER, 6},
        {CTL_STATIC, -1, u"Stations.Nr:", {7, 25, 60, 8}},
        {CTL_EDIT, IDC_NUMBER, u"", {72, 23, 140, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Name:", {7, 41, 60, 8}},
        {CTL_EDIT, IDC_NAME, u"", {72, 39, 140, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Koordinaten:", {7, 57, 60, 8}},
        {CTL_EDIT, IDC_COORDINATES, u"", {72, 55, 140, 12}, CTL_TABSTOP | CTL_BORDER, 30},
        {CTL_STATIC, -1, u"H\u00F6he \u00FC.M.:", {7, 73, 60, 8}},
        {CTL_EDIT, IDC_HEIGHT, u"", {72, 71, 140, 12}, CTL_TABSTOP | CTL_BORDER, 20},
        {CTL_CHECKBOX, IDC_SEND_TO_DEVICE, u"Station ins LX-7n laden", {72, 88, 140, 10}, CTL_TABSTOP},
        {CTL_STATIC, -1, u"Passwort:", {7, 105, 60, 8}, CTL_HIDDEN},
        {CTL_EDIT, IDC_PASSWORD, u"", {72, 103, 140, 12}, CTL_HIDDEN | CTL_PASSWORD | CTL_BORDER, 20},
        {CTL_STATIC, -1, u"Logger-Typ:", {7, 121, 60, 8}, CTL_HIDDEN},
        {CTL_COMBO, IDC_LOGGER_TYPE, u"", {72, 119, 70, 60}, CTL_HIDDEN | CTL_SORT},
        {CTL_DEFBUTTON, IDC_EDIT_OK, u"OK", {40, 148, 60, 15}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_EDIT_CANCEL, u"Abbrechen", {120, 148, 60, 15}, CTL_TABSTOP},
    }};
#endif
}  // namespace
// Registers the one layout that the build has compiled.
RIV_DIALOG(kStationEdit);
