/*
 * Plays a user in the data owner and salt type dialogs and checks what ends up in g_Settings. The
 * clicks and entries are scripted on a TestDriver first, then RunDialog works through them and
 * returns 1 for an accepted OK and 0 for Cancel. DialogTest supplies default settings for each
 * test; inside a loop, each round sets the fields it depends on again, because the round before
 * may have stored something.
 */
#include "DialogFixture.h"

namespace {

class DataOwnerDialog : public DialogTest {};

constexpr char16_t kOwnerRefused[] = u"Der Datenherr muss 5 Zeichen enthalten.\r\nBitte nochmals eingeben!";

TEST_F(DataOwnerDialog, FiveCharactersAreTakenOthersRefusedWithTheOldCodeShownAgain) {
    struct Case {
        const char16_t* typed;
        bool taken;
    } cases[] = {{u"ABCDE", true}, {u"     ", true}, {u"ABCD", false}, {u"ABCDEF", false}, {u"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.typed));
        // An entry accepted in the round before would otherwise stand here as the old code.
        SlotCopy(g_Settings.defaultOwner, u"TWEGo");
        TestDriver drv;
        DialogScript& s = drv.OnDialog(IDD_DATA_OWNER);
        s.Do([](Window d) { EXPECT_EQ(ItemText(d, IDC_OWNER), u"TWEGo"); }).Type(IDC_OWNER, c.typed).Click(ID_OK);
        // A refused entry leaves the dialog open with TWEGo back in the field, so the script has
        // to continue and leave by Cancel.
        if (!c.taken) {
            drv.AnswerBox(u"5 Zeichen", ID_OK);
            s.Do([](Window d) { EXPECT_EQ(ItemText(d, IDC_OWNER), u"TWEGo"); }).Click(ID_CANCEL);
        }
        intptr_t r = RunDialog(IDD_DATA_OWNER, kNoWindow, DataOwnerDlgProc);
        EXPECT_EQ(r, c.taken ? 1 : 0) << U8(c.typed);
        EXPECT_EQ(SlotView(g_Settings.defaultOwner), c.taken ? std::u16string_view(c.typed) : u"TWEGo");
        if (!c.taken) {
            ASSERT_EQ(drv.Boxes().size(), 1u);
            EXPECT_EQ(drv.Boxes()[0].text, kOwnerRefused);
            EXPECT_EQ(drv.Boxes()[0].caption, u"Fehler");
            EXPECT_EQ(drv.Boxes()[0].icon(), 0u);
            EXPECT_EQ(drv.Boxes()[0].owner, kNoWindow) << "no main window yet";
        }
    }
}

class SaltTypeDialog : public DialogTest {};

TEST_F(SaltTypeDialog, OpensTheEntryAtTheSaltIndex) {
    g_Settings.saltIndex = 0;
    Driver().OnDialog(IDD_SALT_TYPE)
        .Do([](Window d) {
            EXPECT_EQ(ItemText(d, IDC_SALT_NAME), u"NaCl (VavOvi)@25\u00b0C");
            // The stored factor is shown with five decimals, unlike the shorter 2.023 that the
            // default button puts in the same field.
            EXPECT_EQ(ItemText(d, IDC_SALT_FACTOR), u"2.02300");
        })
        .Click(ID_CANCEL);
    EXPECT_EQ(RunDialog(IDD_SALT_TYPE, kNoWindow, SaltTypeDlgProc), 0);
}

TEST_F(SaltTypeDialog, StandartShowsTheDefaultFactorAndStoresNothing) {
    struct Case {
        int index;
        const char16_t* shown;
    } cases[] = {{0, u"2.023"}, {1, u"1.8600"}, {5, u"1.00000"}};
    for (const Case& c : cases) {
        g_Settings.saltIndex = c.index;
        // A factor of 3.5 matches none of the three defaults. If the button stored what it shows,
        // the check after Cancel would find the default instead.
        g_Settings.salts[c.index].factor = 3.5f;
        // A new driver for each round; Driver() would hand back the one from the round before.
        TestDriver drv;
        drv.OnDialog(IDD_SALT_TYPE)
            .Click(IDC_SALT_DEFAULT)
            .Do([&](Window d) { EXPECT_EQ(ItemText(d, IDC_SALT_FACTOR), c.shown); })
            .Click(ID_CANCEL);
        RunDialog(IDD_SALT_TYPE, kNoWindow, SaltTypeDlgProc);
        EXPECT_FLOAT_EQ(g_Settings.salts[c.index].factor, 3.5f) << c.index;
    }
}

TEST_F(SaltTypeDialog, OkStoresNameAndFactorAsTheyAreRead) {
    // The factor is read up to the first character that does not fit, so 2,5 stores 2 and kein
    // stores 0, while a negative value is taken as it is. A name of 25 letters is cut to 20. None
    // of these is refused.
    struct Case {
        const char16_t* name;
        const char16_t* factor;
        const char16_t* storedName;
        float storedFactor;
    } cases[] = {
        {u"Kochsalz", u"2,5", u"Kochsalz", 2.0f},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXY", u"1.75", u"ABCDEFGHIJKLMNOPQRST", 1.75f},
        {u"Neu", u"kein", u"Neu", 0.0f},
        {u"Neu", u"-3", u"Neu", -3.0f},
    };
    for (const Case& c : cases) {
        g_Settings.saltIndex = 3;
        TestDriver drv;
        drv.OnDialog(IDD_SALT_TYPE).Type(IDC_SALT_NAME, c.name).Type(IDC_SALT_FACTOR, c.factor).Click(ID_OK);
        EXPECT_EQ(RunDialog(IDD_SALT_TYPE, kNoWindow, SaltTypeDlgProc), 1);
        EXPECT_EQ(SlotView(g_Settings.salts[3].name), c.storedName);
        EXPECT_FLOAT_EQ(g_Settings.salts[3].factor, c.storedFactor) << U8(c.factor);
        EXPECT_EQ(SlotView(g_Settings.salts[2].name), u"Neu 1") << "only the entry at the index";
    }
}

TEST_F(SaltTypeDialog, DamagedSaltIndexEditsTheFirstEntry) {
    // Stands for an index outside the salt list, as a damaged file could hold. The dialog must
    // fall back to entry 0 instead of reaching past the array.
    g_Settings.saltIndex = 77;
    Driver().OnDialog(IDD_SALT_TYPE).Type(IDC_SALT_NAME, u"Salz").Click(ID_OK);
    RunDialog(IDD_SALT_TYPE, kNoWindow, SaltTypeDlgProc);
    EXPECT_EQ(SlotView(g_Settings.salts[0].name), u"Salz");
}

}  // namespace
