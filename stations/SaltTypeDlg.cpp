/*
 * Edits the name and factor of the salt selected in g_Settings. The fields are filled when the
 * dialog opens, and until OK changes stay in the fields. OK then puts both values into g_Settings
 * in memory, while Cancel leaves the record as it was.
 */
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "resources/ids/SaltTypeIds.h"
#include "stations/SettingsDialogs.h"
#include "stations/SettingsEdit.h"

using namespace SaltTypeIds;

namespace {
// A stored index outside 0..9 edits the first salt: with saltIndex 12 this is salts[0].
SALT& EditedSalt() { return g_Settings.salts[SafeSaltIndex()]; }
}  // namespace

intptr_t SaltTypeDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        SetItemText(hDlg, IDC_SALT_NAME, SlotView(EditedSalt().name));
        SetItemText(hDlg, IDC_SALT_FACTOR, SaltFactorText(EditedSalt().factor));
        if (kHandheld) {
            ShowInputPanel(true);
            FocusItem(hDlg, IDC_SALT_NAME);
            // The focus was placed by hand, so 0 is returned; the desktop branch returns 1 and
            // leaves it to the dialog system.
            return 0;
        }
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case IDC_SALT_DEFAULT:
            // Only the factor field; nothing is stored before "OK".
            SetItemText(hDlg, IDC_SALT_FACTOR,
                        DefaultSaltFactorText(SafeSaltIndex(), ResourceString(IDS_FACTOR_NACL),
                                              ResourceString(IDS_FACTOR_KCL)));
            return 1;
        case ID_OK: {
            // One unit more for the terminator.
            char16_t name[kSaltNameChars + 1];
            char16_t factor[kSaltFactorChars + 1];
            GetItemText(hDlg, IDC_SALT_NAME, name);
            GetItemText(hDlg, IDC_SALT_FACTOR, factor);
            StoreSaltName(EditedSalt(), name);
            EditedSalt().factor = SaltFactorFromText(factor);
            if (kHandheld) ShowInputPanel(false);
            EndDialog(hDlg, 1);
            return 1;
        }
        case ID_CANCEL:
            if (kHandheld) ShowInputPanel(false);
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    return 0;
}
