/*
 * Plays the password entry and change dialogs and checks their results, the message boxes and
 * which password counts afterwards. The table tests store a known password, script the dialogs and
 * boxes on a TestDriver, and then call RunDialog. The entry dialog's result is the permission
 * itself. The change dialog returns 0 for a wrong old password, but 1 even when the two new
 * entries differ, so its result alone does not tell whether the password was changed.
 */
#include "DialogFixture.h"

#include "stations/Password.h"

namespace {

class PasswordDialog : public DialogTest {};

constexpr char16_t kNoPermission[] = u"Sie haben die Berechtigung zum \u00c4ndern nicht!";

TEST_F(PasswordDialog, StartUpEntryGivesThePermissionOrNot) {
    // Without a password, OK accepts whatever was typed, yet Cancel still gives no permission.
    // With one set, upper and lower case count, so Geheim fails against geheim.
    struct Case {
        const char16_t* password;  // nullptr: none set
        const char16_t* typed;
        int button;
        intptr_t result;
    } cases[] = {
        {nullptr, u"", ID_OK, 1},           {nullptr, u"irgendwas", ID_OK, 1},
        {nullptr, u"", ID_CANCEL, 0},       {u"geheim", u"geheim", ID_OK, 1},
        {u"geheim", u"Geheim", ID_OK, 0},   {u"geheim", u"", ID_OK, 0},
        {u"geheim", u"geheim", ID_CANCEL, 0},
    };
    for (const Case& c : cases) {
        // Storing an empty text stands for having no password and also removes the one set in an
        // earlier round.
        PasswordStore(c.password ? c.password : u"");
        TestDriver drv;
        drv.OnDialog(IDD_PASSWORD).Do([](Window d) { EXPECT_EQ(ItemText(d, IDC_PW_ENTRY), u""); })
            .Type(IDC_PW_ENTRY, c.typed)
            .Click(c.button);
        EXPECT_EQ(RunDialog(IDD_PASSWORD, kNoWindow, PasswordDlgProc), c.result) << U8(c.typed);
        EXPECT_TRUE(drv.Boxes().empty()) << "a wrong entry is not reported";
    }
}

TEST_F(PasswordDialog, NoPermissionBoxHasTheDefaultCaptionAndAnErrorIcon) {
    Driver().AnswerBox(u"Berechtigung", ID_OK);
    ShowNoPermission();
    ASSERT_EQ(Driver().Boxes().size(), 1u);
    const BoxRecord& box = Driver().Boxes()[0];
    EXPECT_EQ(box.text, kNoPermission);
    EXPECT_EQ(box.caption, kDefaultBoxCaption);
    EXPECT_EQ(box.icon(), BOX_ICON_ERROR);
    EXPECT_EQ(box.buttons(), BOX_OK);
}

// The change dialog opened from the still-open start-up dialog; the entry
// typed afterwards is judged against the password then in force.
TEST_F(PasswordDialog, ChangeInTheOpenStartDialogIsJudgedAtOnce) {
    // The change from alt to neu succeeds in both rounds. So alt, which was right when the dialog
    // opened, is refused, and neu gives the permission.
    struct Case {
        const char16_t* typedAfter;
        intptr_t result;
    } cases[] = {{u"alt", 0}, {u"neu", 1}};
    for (const Case& c : cases) {
        PasswordStore(u"alt");
        TestDriver drv;
        drv.OnDialog(IDD_PASSWORD).Click(IDC_PW_CHANGE).Type(IDC_PW_ENTRY, c.typedAfter).Click(ID_OK);
        // This script is written after the outer one but runs in the middle of it: the click on
        // IDC_PW_CHANGE opens the dialog, and the outer entry is typed once it has closed.
        drv.OnDialog(IDD_CHANGE_PASSWORD)
            .Type(IDC_PW_ENTRY, u"alt")
            .Type(IDC_PW_NEW, u"neu")
            .Type(IDC_PW_CONFIRM, u"neu")
            .Click(ID_OK);
        drv.AnswerBox(u"Ihr Passwort wurde ge\u00e4ndert!", ID_OK);
        EXPECT_EQ(RunDialog(IDD_PASSWORD, kNoWindow, PasswordDlgProc), c.result) << U8(c.typedAfter);
        ASSERT_EQ(drv.Boxes().size(), 1u);
        EXPECT_EQ(drv.Boxes()[0].caption, u"Rivomo");
    }
}

TEST_F(PasswordDialog, ChangeOutcomes) {
    // The first two cases catch a comparison that ends too early: abcdefgX differs in its eighth
    // and last character, and abcd begins with all of abc. A wrong old password ends the dialog
    // without a box. Two empty new entries agree with each other and take the password away.
    struct Case {
        const char* what;
        const char16_t* old;
        const char16_t* fresh;
        const char16_t* confirm;
        intptr_t result;
        const char16_t* box;  // nullptr: none
        const char16_t* inForce;  // nullptr: no password afterwards
    } cases[] = {
        {"late difference", u"alt", u"abcdefgh", u"abcdefgX", 1, u"Ihr Passwort wurde NICHT ge\u00e4ndert!", u"alt"},
        {"confirmation longer", u"alt", u"abc", u"abcd", 1, u"Ihr Passwort wurde NICHT ge\u00e4ndert!", u"alt"},
        {"wrong old password", u"falsch", u"neu", u"neu", 0, nullptr, u"alt"},
        {"both empty", u"alt", u"", u"", 1, u"Ihr Passwort wurde ge\u00e4ndert!", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PasswordStore(u"alt");
        TestDriver drv;
        drv.OnDialog(IDD_CHANGE_PASSWORD)
            .Type(IDC_PW_ENTRY, c.old)
            .Type(IDC_PW_NEW, c.fresh)
            .Type(IDC_PW_CONFIRM, c.confirm)
            .Click(ID_OK);
        if (c.box) drv.AnswerBox(c.box, ID_OK);
        EXPECT_EQ(RunDialog(IDD_CHANGE_PASSWORD, kNoWindow, ChangePasswordDlgProc), c.result) << c.what;
        ASSERT_EQ(drv.Boxes().size(), c.box ? 1u : 0u) << c.what;
        if (c.box) {
            EXPECT_EQ(drv.Boxes()[0].text, c.box) << c.what;
        }
        // Asks the stored password itself, since a box text could claim a change that did not
        // happen, or the other way round.
        if (c.inForce) {
            EXPECT_TRUE(PasswordMatches(c.inForce)) << c.what;
        } else {
            EXPECT_FALSE(PasswordIsSet()) << c.what;
        }
    }
}

TEST_F(PasswordDialog, TheSlotNeverHoldsThePasswordAsText) {
    TestDriver drv;
    // The old password is left empty. The result of 1 shows that this is accepted while none is
    // set.
    drv.OnDialog(IDD_CHANGE_PASSWORD)
        .Type(IDC_PW_NEW, u"Pegel42")
        .Type(IDC_PW_CONFIRM, u"Pegel42")
        .Click(ID_OK);
    drv.AnswerBox(u"ge\u00e4ndert", ID_OK);
    EXPECT_EQ(RunDialog(IDD_CHANGE_PASSWORD, kNoWindow, ChangePasswordDlgProc), 1);
    // Built with an explicit length, so the search covers the whole slot, including whatever
    // follows a first null character.
    std::u16string slot(g_Settings.password, std::size(g_Settings.password));
    EXPECT_EQ(slot.find(u"Pegel42"), std::u16string::npos);
    // The slot must still recognise the password, or a slot left empty would pass the search
    // above.
    EXPECT_TRUE(PasswordMatches(u"Pegel42"));
    EXPECT_NE(drv.Boxes().at(0).text.find(u"ge\u00e4ndert"), std::u16string::npos);
    EXPECT_EQ(drv.Boxes()[0].text.find(u"Pegel42"), std::u16string::npos);
}

#if RIV_HANDHELD
TEST_F(PasswordDialog, HandheldShowsTheInputPanelWhileTyping) {
    // Hidden beforehand, so that a panel left open earlier is not taken for one shown by the
    // dialog.
    ShowInputPanel(false);
    bool shownWhileOpen = false;
    // The state is read inside the dialog, because the panel has to be hidden again by the time
    // RunDialog returns.
    Driver().OnDialog(IDD_PASSWORD).Do([&](Window) { shownWhileOpen = InputPanelShown(); }).Click(ID_OK);
    RunDialog(IDD_PASSWORD, kNoWindow, PasswordDlgProc);
    EXPECT_TRUE(shownWhileOpen);
    EXPECT_FALSE(InputPanelShown());
}
#endif

}  // namespace
