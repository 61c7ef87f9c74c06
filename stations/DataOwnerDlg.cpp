/*
 * Lets the user edit the default data owner. The field starts with the stored value, and OK writes
 * it back to g_Settings only after IsValidOwner accepts it. The dialog ends with 1 when a value
 * was taken and 0 on cancel; writing the settings file is not done here.
 */
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "resources/ids/DataOwnerIds.h"
#include "stations/SettingsDialogs.h"
#include "stations/SettingsEdit.h"

using namespace DataOwnerIds;

intptr_t DataOwnerDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        if (kHandheld) ShowInputPanel(true);
        SetItemText(hDlg, IDC_OWNER, SlotView(g_Settings.defaultOwner));
        FocusItem(hDlg, IDC_OWNER);
        return 0;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK: {
            if (kHandheld) ShowInputPanel(false);
            // One unit more than the field length, for the closing zero.
            char16_t text[kFieldChars + 1];
            GetItemText(hDlg, IDC_OWNER, text);
            if (IsValidOwner(text)) {
                SlotCopy(g_Settings.defaultOwner, std::u16string_view(text));
                EndDialog(hDlg, 1);
                return 1;
            }
            // At start-up there is no main window yet: the box has no owner.
            ShowMessage(MainWindow(), u"Der Datenherr muss 5 Zeichen enthalten.\r\nBitte nochmals eingeben!",
                        u"Fehler", BOX_OK);
            // The rejected text is replaced by the stored owner, and the dialog stays open for
            // another try.
            SetItemText(hDlg, IDC_OWNER, SlotView(g_Settings.defaultOwner));
            if (kHandheld) ShowInputPanel(true);
            return 1;
        }
        case ID_CANCEL:
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    return 0;
}
