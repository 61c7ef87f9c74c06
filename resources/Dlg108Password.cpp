// The start-up password dialog and the dialog that changes the password.
// Desktop templates 108 and 109; the handheld's are 109 and 110.
#include "platform/ui/Resource.h"
#include "resources/ids/PasswordIds.h"
#include "resources/ids/ChangePasswordIds.h"

namespace {
using namespace PasswordIds;
using namespace ChangePasswordIds;
#if RIV_HANDHELD
// All three buttons are 70 pixels wide and start at 6, 85 and 164, so 9 pixels lie between them
// and the last ends at 234, level with the entry field (118 + 116). A fourth button would not fit
// this row.
const DialogTemplate kPassword = {
    IDD_PASSWORD, u"Passwort", {0, 40, 240, 90}, DLG_CLOSEBOX | DLG_PIXELS,
    {
        {CTL_STATIC, -1, u"Ihr Passwort bitte:", {6, 10, 110, 18}},
        {CTL_EDIT, IDC_PW_ENTRY, u"", {118, 8, 116, 20}, CTL_PASSWORD | CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {6, 56, 70, 24}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_PW_CHANGE, u"\u00c4ndern...", {85, 56, 70, 24}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {164, 56, 70, 24}, CTL_TABSTOP},
    }};
// Handheld counterpart of the change dialog. At 110 pixels the confirm label needs two lines,
// hence CTL_MULTILINE and a height of 30. It spans y 60 to 90, so the OK row must stay below 90;
// it starts at 104.
const DialogTemplate kChangePassword = {
    IDD_CHANGE_PASSWORD, u"Passwort \u00e4ndern", {0, 20, 240, 140}, DLG_CLOSEBOX | DLG_PIXELS,
    {
        {CTL_STATIC, -1, u"altes Passwort:", {6, 10, 110, 18}},
        {CTL_EDIT, IDC_PW_OLD, u"", {118, 8, 116, 20}, CTL_PASSWORD | CTL_TABSTOP},
        {CTL_STATIC, -1, u"neues Passwort:", {6, 36, 110, 18}},
        {CTL_EDIT, IDC_PW_NEW, u"", {118, 34, 116, 20}, CTL_PASSWORD | CTL_TABSTOP},
        {CTL_STATIC, -1, u"neues Passwort best\u00e4tigen:", {6, 60, 110, 30}, CTL_MULTILINE},
        {CTL_EDIT, IDC_PW_CONFIRM, u"", {118, 62, 116, 20}, CTL_PASSWORD | CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {30, 104, 80, 24}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {130, 104, 80, 24}, CTL_TABSTOP},
    }};
#else
// Without DLG_PIXELS these numbers are not pixels and must not be copied to the handheld branch.
// Each label sits 2 units below the top of its edit: 9 + 8/2 and 7 + 12/2 both give 13, so text
// and field share a centre line.
const DialogTemplate kPassword = {
    IDD_PASSWORD, u"Passwort", {0, 0, 190, 50}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"Ihr Passwort bitte:", {7, 9, 70, 8}},
        {CTL_EDIT, IDC_PW_ENTRY, u"", {80, 7, 103, 12}, CTL_PASSWORD | CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {7, 29, 54, 14}, CTL_TABSTOP},
        {CTL_BUTTON, IDC_PW_CHANGE, u"\u00c4ndern...", {68, 29, 54, 14}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {129, 29, 54, 14}, CTL_TABSTOP},
    }};
// Rows step by 18 units (7, 25, 43). The label column is wide enough here for the confirm text on
// one line. Control ids match the handheld branch, so one handler can serve both layouts.
const DialogTemplate kChangePassword = {
    IDD_CHANGE_PASSWORD, u"Passwort \u00e4ndern", {0, 0, 200, 86}, DLG_CLOSEBOX | DLG_CENTER,
    {
        {CTL_STATIC, -1, u"altes Passwort:", {7, 9, 95, 8}},
        {CTL_EDIT, IDC_PW_OLD, u"", {105, 7, 88, 12}, CTL_PASSWORD | CTL_TABSTOP},
        {CTL_STATIC, -1, u"neues Passwort:", {7, 27, 95, 8}},
        {CTL_EDIT, IDC_PW_NEW, u"", {105, 25, 88, 12}, CTL_PASSWORD | CTL_TABSTOP},
        {CTL_STATIC, -1, u"neues Passwort best\u00e4tigen:", {7, 45, 95, 8}},
        {CTL_EDIT, IDC_PW_CONFIRM, u"", {105, 43, 88, 12}, CTL_PASSWORD | CTL_TABSTOP},
        {CTL_DEFBUTTON, ID_OK, u"OK", {40, 65, 54, 14}, CTL_TABSTOP},
        {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {106, 65, 54, 14}, CTL_TABSTOP},
    }};
#endif
}  // namespace
// Both branches define the same name and the preprocessor keeps one, so this line serves either
// build.
RIV_DIALOG(kPassword);
RIV_DIALOG(kChangePassword);
