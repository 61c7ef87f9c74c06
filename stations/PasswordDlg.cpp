/*
 * Runs two password dialogs: one checks an entry and ends with 1 or 0, the other replaces the
 * stored password. Both read typed text through Entry and judge it with Accepted against the slot
 * as it is at that moment. The entry dialog can run the change dialog and stays open afterwards,
 * so a new password already counts for its own OK.
 */
#include "platform/ui/Kit.h"
#include "resources/ids/ChangePasswordIds.h"
#include "resources/ids/PasswordIds.h"
#include "stations/Password.h"
#include "stations/SettingsDialogs.h"
#include "stations/SettingsEdit.h"

#include <algorithm>

std::int32_t g_MayChange = 0;

using namespace ChangePasswordIds;
using namespace PasswordIds;

namespace {

// An entry as typed, at most 79 characters; wiped when it goes out of scope.
struct Entry {
    // One unit more than the field's characters, for the terminator.
    char16_t text[kFieldChars + 1] = {};
    Entry(Window hDlg, int id) { GetItemText(hDlg, id, text); }
    ~Entry() {
        // Without volatile the compiler may drop these stores, since the array dies right after
        // them.
        volatile char16_t* p = text;
        for (std::size_t i = 0; i < std::size(text); ++i) p[i] = 0;
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    // Ends at the first terminator and is valid only while the Entry lives.
    std::u16string_view view() const { return std::u16string_view(text); }
};

// The first test is needed because PasswordMatches is false when no password is set; without it
// nobody could get in or set a first one.
bool Accepted(std::u16string_view typed) { return !PasswordIsSet() || PasswordMatches(typed); }

}  // namespace

void ShowNoPermission() {
    ShowMessage(ForegroundWindow(), u"Sie haben die Berechtigung zum \u00c4ndern nicht!", nullptr,
                BOX_OK | BOX_ICON_ERROR);
}

intptr_t PasswordDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        if (kHandheld) ShowInputPanel(true);
        SetItemText(hDlg, IDC_PW_ENTRY, u"");
        FocusItem(hDlg, IDC_PW_ENTRY);
        // As in Win32, 0 says that the focus was already placed here.
        return 0;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK: {
            if (kHandheld) ShowInputPanel(false);
            // No second try: a wrong entry simply runs without the permission.
            Entry entry(hDlg, IDC_PW_ENTRY);
            EndDialog(hDlg, Accepted(entry.view()) ? 1 : 0);
            return 1;
        }
        case ID_CANCEL:
            EndDialog(hDlg, 0);
            return 1;
        case IDC_PW_CHANGE:
            // The entry is judged later against the password then in force.
            RunDialog(IDD_CHANGE_PASSWORD, MainWindow(), ChangePasswordDlgProc);
            return 1;
        }
        break;
    }
    return 0;
}

intptr_t ChangePasswordDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        if (kHandheld) ShowInputPanel(true);
        FocusItem(hDlg, IDC_PW_OLD);
        return 0;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK: {
            {
                // The inner block ends this entry early, so the old password is wiped before the
                // new fields are read and a message box waits.
                Entry old(hDlg, IDC_PW_OLD);
                if (!Accepted(old.view())) {
                    EndDialog(hDlg, 0);
                    return 1;
                }
            }
            Entry fresh(hDlg, IDC_PW_NEW);
            Entry confirm(hDlg, IDC_PW_CONFIRM);
            // Two empty fields also match; PasswordStore then clears the password.
            if (fresh.view() == confirm.view()) {
                PasswordStore(fresh.view());
                ShowMessage(MainWindow(), u"Ihr Passwort wurde ge\u00e4ndert!", u"Rivomo", BOX_OK);
            } else {
                ShowMessage(MainWindow(), u"Ihr Passwort wurde NICHT ge\u00e4ndert!", u"Rivomo", BOX_OK);
            }
            EndDialog(hDlg, 1);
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
