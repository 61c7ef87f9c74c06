/*
 * Checks how the global g_Settings record is defaulted, loaded from its file, saved back and
 * guarded by a password. Most tests write a raw SETTINGS image to SettingsFile(), run the load,
 * then compare g_Settings, the dialogs that were opened, or the bytes read back. The fixture hooks
 * two recording dialogs into g_Wiring, so a start-up that would ask the user runs unattended and
 * leaves its order in g_dialogs. Because the record and the logs are globals, SetUp clears the
 * logs, and tests that loop over cases reset the record themselves.
 */
#include "support/TempStart.h"

#include "stations/SettingsFile.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <vector>

namespace {
std::vector<std::string> g_dialogs;
std::u16string g_ownerShown;

int OwnerDialog(Window) {
    g_dialogs.push_back("owner");
    // Copied while the dialog is open, so a test sees the owner the user would have been offered.
    // A second owner dialog overwrites the first value.
    g_ownerShown = std::u16string(SlotView(g_Settings.defaultOwner));
    return 1;
}
int SettingsDialog(Window) {
    g_dialogs.push_back("settings");
    return 1;
}

class Settings : public TempStart {
protected:
    void SetUp() override {
        TempStart::SetUp();
        g_dialogs.clear();
        g_ownerShown.clear();
        g_Wiring.dataOwnerDialog = OwnerDialog;
        g_Wiring.settingsDialog = SettingsDialog;
    }
    // Loads as the build's start-up does; the handheld program "lies" in dir_.
    void Load() {
#if RIV_HANDHELD
        HandheldLoadSettingsFrom(CurrentDirectory() + u"\\Rivomo.exe");
#else
        LoadSettings();
#endif
    }
    // The record is cleared first because SetDefaultSettings keeps an owner of five or more
    // characters that is already there. The local s starts uninitialised, so its bytes come from
    // SettingsImage alone; the memcmp in GermanLocaleChangesNoByte relies on that.
    static SETTINGS Defaults() {
        std::memset(&g_Settings, 0, sizeof g_Settings);
        SetDefaultSettings();
        SETTINGS s;
        SettingsImage(g_Settings, s);
        return s;
    }
};

// Builds a file image of exactly one record. COM4: and DEV_VX5 differ from the defaults COM1: and
// DEV_LX7N, so a test can tell whether the file or the defaults won. The string owns its bytes,
// and callers may patch fields in place before writing it.
std::string CompleteFile(std::u16string_view owner) {
    SETTINGS s{};
    SlotCopy(s.portDevice, u"COM4:");
    s.deviceType = DEV_VX5;
    SlotCopy(s.defaultOwner, owner);
    return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}
}  // namespace

TEST_F(Settings, FreshStartRunsDialogsAndSaveWritesWholeRecord) {
    Load();
#if RIV_HANDHELD
    EXPECT_TRUE(g_dialogs.empty());
    EXPECT_EQ(g_Settings.replayDelay, 2);
    EXPECT_EQ(SlotLen(g_Settings.defaultOwner), 0u);  // the handheld start-up asks for it later
#else
    EXPECT_EQ(g_dialogs, (std::vector<std::string>{"owner", "settings", "owner"}));
    EXPECT_EQ(g_ownerShown, u"TWEGo");
    EXPECT_EQ(std::u16string_view(g_DataRoot), u".\\RivData");
    EXPECT_EQ(SlotView(g_Settings.dataFolder), u".\\RivData");
#endif
    EXPECT_EQ(SlotView(g_Settings.portDevice), u"COM1:");
    EXPECT_EQ(g_Settings.deviceType, DEV_LX7N);
    EXPECT_FALSE(PasswordIsSet());
    // the register and the old one are created empty on a fresh root
    EXPECT_EQ(fs::file_size(dir_ / "RivData" / "Settings" / "RivDataL.DIR"), 0u);
    EXPECT_EQ(fs::file_size(dir_ / "RivData" / "Settings" / "RivData.DIR"), 0u);

    ASSERT_TRUE(SaveSettings());
    std::string bytes = ReadBytes(SettingsFile());
    // The record differs in size between the builds: 2308 bytes on the handheld, 14088 on the
    // desktop.
    EXPECT_EQ(bytes.size(), kHandheld ? 2308u : 14088u);
    // Memory and file agree here because the reserved fields are still zero after this start;
    // SaveWritesReservedBytesAsZero shows the case where they differ.
    EXPECT_EQ(bytes, Bytes(&g_Settings, sizeof g_Settings));
}

TEST_F(Settings, ShortFileTakesTheDefaultsAndEmptiesThePassword) {
    // a handheld image (or any short file) in place of the desktop's
    SETTINGS s{};
    SlotCopy(s.portDevice, u"COM7:");
    SlotCopy(s.password, u"geheim");
    s.deviceType = DEV_VX5;
    s.saltIndex = 5;
    s.startCount = 3;
    s.salts[0].factor = 9.0f;
    // Each size is below its build's full record: 2000 of 2308 bytes, or 2308 of 14088. Both still
    // contain the password slot, which ends at byte 300, so an empty password afterwards is not
    // just the effect of the cut.
    std::size_t shortSize = kHandheld ? 2000 : 2308;
    WriteBytes(SettingsFile(), Bytes(&s, shortSize));
    Load();
    EXPECT_EQ(SlotView(g_Settings.portDevice), u"COM1:");
    EXPECT_EQ(g_Settings.deviceType, DEV_LX7N);
    EXPECT_EQ(g_Settings.saltIndex, 0);
    EXPECT_EQ(g_Settings.startCount, 60);
    EXPECT_FLOAT_EQ(g_Settings.salts[0].factor, 2.023f);
    EXPECT_FALSE(PasswordIsSet());
    if (!kHandheld) {
        EXPECT_EQ(g_dialogs, (std::vector<std::string>{"owner", "settings", "owner"}));
    }
}

#if !RIV_HANDHELD
TEST_F(Settings, CompleteFileKeepsAFiveCharacterOwnerOnly) {
    struct Case {
        std::u16string_view stored, want;
        std::size_t dialogs;
    };
    // Loading wants exactly five characters: four and six both give way to the default and bring
    // up one dialog. Five blanks count as an owner, since only the length decides.
    for (const Case& c : {Case{u"ABCD", u"TWEGo", 1}, Case{u"ABCDEF", u"TWEGo", 1}, Case{u"ABCDE", u"ABCDE", 0},
                          Case{u"     ", u"     ", 0}}) {
        g_dialogs.clear();
        // Without this the owner of the previous case would still be in the record when the next
        // file is loaded.
        std::memset(&g_Settings, 0, sizeof g_Settings);
        WriteBytes(SettingsFile(), CompleteFile(c.stored));
        LoadSettings();
        EXPECT_EQ(SlotView(g_Settings.defaultOwner), c.want) << ToUtf8(c.stored);
        EXPECT_EQ(g_dialogs.size(), c.dialogs) << ToUtf8(c.stored);
        EXPECT_EQ(SlotView(g_Settings.portDevice), u"COM4:");  // no defaults over a complete file
    }
}

TEST_F(Settings, ACutFileAppliesNothingOfItsRecord) {
    // the data folder lies outside; the file ends where its text reaches an
    // existing folder
    TempDir temp("rivout");
    const fs::path& outside = temp.Path();
    std::u16string cut = FromUtf8(outside.string());
    std::string file = CompleteFile(u"ABCDE");
    SETTINGS* s = reinterpret_cast<SETTINGS*>(file.data());
    SlotCopy(s->dataFolder, cut + u"\\Hydro");
    SlotCopy(s->printerName, u"Drucker");
    // A character takes two bytes, so the file ends right after the text of the outside folder and
    // before "\Hydro". A loader that took over the partial record would find a usable folder there
    // and could start writing into it.
    WriteBytes(SettingsFile(), file.substr(0, offsetof(SETTINGS, dataFolder) + 2 * cut.size()));
    LoadSettings();
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(std::u16string_view(g_DataRoot), u".\\RivData");
    EXPECT_EQ(SlotView(g_Settings.printerName), u"");
    EXPECT_EQ(SlotView(g_Settings.portDevice), u"COM1:");
    EXPECT_EQ(g_dialogs, (std::vector<std::string>{"owner", "settings", "owner"}));
}

// A width or height of zero replaces the rectangle, so left becomes 100 and width 600 even where
// the other size was given. With both sizes set the values stay, including a left edge of -20,
// which is valid on a screen to the left of the main one.
TEST_F(Settings, WindowRectangleDefaultsOnlyWithoutASize) {
    struct Case {
        std::int32_t l, t, w, h, wantL, wantW;
    };
    for (const Case& c : {Case{5, 6, 0, 300, 100, 600}, Case{5, 6, 700, 0, 100, 600}, Case{-20, 6, 700, 500, -20, 700}}) {
        g_Settings.windowLeft = c.l;
        g_Settings.windowTop = c.t;
        g_Settings.windowWidth = c.w;
        g_Settings.windowHeight = c.h;
        ApplyDefaultWindowRect();
        EXPECT_EQ(g_Settings.windowLeft, c.wantL);
        EXPECT_EQ(g_Settings.windowWidth, c.wantW);
    }
    EXPECT_EQ(g_Settings.windowHeight, 500);
}

TEST_F(Settings, LongerFileIsReadAsComplete) {
    // The surplus 100 bytes are ignored; only a file shorter than the record counts as incomplete.
    WriteBytes(SettingsFile(), CompleteFile(u"ABCDE") + std::string(100, 'x'));
    LoadSettings();
    EXPECT_TRUE(g_dialogs.empty());
    EXPECT_EQ(g_Settings.deviceType, DEV_VX5);
}
#endif

TEST_F(Settings, DefaultFactorsAndOwnerRule) {
    SETTINGS s = Defaults();
    EXPECT_EQ(s.salts[0].factor, 2.023f);
    EXPECT_EQ(s.salts[1].factor, 1.86f);
    // The two named salts come first, so numbering starts at index 2: salts[2] is "Neu 1",
    // salts[3] is "Neu 2".
    for (int i = 2; i < kSaltCount; ++i) {
        EXPECT_EQ(s.salts[i].factor, 1.0f);
        EXPECT_EQ(SlotView(s.salts[i].name), Format(u"Neu %u", static_cast<unsigned>(i - 1)));
    }
    EXPECT_EQ(SlotView(s.salts[0].name), u"NaCl (VavOvi)@25\u00b0C");
    EXPECT_EQ(s.saltColors[0], RGB(0, 255, 0));
    EXPECT_EQ(s.saltColors[11], RGB(0, 128, 192));
    EXPECT_EQ(s.saltColors[12], 0u);
#if !RIV_HANDHELD
    EXPECT_EQ(s.fluegelColors[0], 0u);
    EXPECT_EQ(s.fluegelColors[1], RGB(0, 128, 128));
    EXPECT_EQ(SlotView(s.saltPrintTitle), u"Salzverd\u00fcnnungsmessung");
    EXPECT_EQ(s.frameWidth, 2);
    // Here only a minimum applies: fewer than five characters become TWEGo, while seven are kept.
    // That is looser than loading a complete file, which replaces any length other than five.
    for (std::u16string_view owner : {u"", u"ABCD", u"ABCDE", u"ABCDEFG"}) {
        std::memset(&g_Settings, 0, sizeof g_Settings);
        SlotCopy(g_Settings.defaultOwner, owner);
        SetDefaultSettings();
        EXPECT_EQ(SlotView(g_Settings.defaultOwner), owner.size() < 5 ? u"TWEGo" : owner);
    }
#else
    EXPECT_EQ(s.fluegelColors[1], 0u);  // the handheld defaults leave them alone
#endif
}

TEST_F(Settings, SaveWritesReservedBytesAsZero) {
    Load();
    // The marker goes into memory only. The save has to blank these ranges in what it writes, so
    // stray bytes in the record do not reach the disk.
    std::memset(g_Settings.reserved0C0, 0xAB, sizeof g_Settings.reserved0C0);
    std::memset(g_Settings.reserved1AC, 0xAB, sizeof g_Settings.reserved1AC);
    ASSERT_TRUE(SaveSettings());
    std::string bytes = ReadBytes(SettingsFile());
    // The offsets are written out as numbers rather than taken from the struct, so a shifted field
    // makes the test fail instead of moving along with it.
    EXPECT_EQ(bytes.substr(0xC0, 64), std::string(64, '\0'));
    EXPECT_EQ(bytes.substr(0x1AC, 1104), std::string(1104, '\0'));
}

TEST_F(Settings, FailedSaveLeavesTheOldFileWhole) {
    Load();
    ASSERT_TRUE(SaveSettings());
    std::string before = ReadBytes(SettingsFile());
    // The record must differ from the saved one, or a save that did overwrite the file would go
    // unnoticed.
    g_Settings.deviceType = DEV_VX5;
    // The writes break off before the first byte, early in the record, and one byte before its
    // end. The last case catches a save that replaces the old file before the new one is complete.
    for (long budget : {0L, 100L, static_cast<long>(sizeof(SETTINGS)) - 1}) {
        FailFileWritesAfterForTest(budget);
        EXPECT_FALSE(SaveSettings()) << budget;
        FailFileWritesAfterForTest(-1);
        EXPECT_EQ(ReadBytes(SettingsFile()), before) << budget;
    }
    // no temporary file left beside it
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(SettingsFile().parent_path())) files += e.is_regular_file();
    EXPECT_EQ(files, 3u);  // settings, register, old register
}

TEST_F(Settings, SafeIndexAndStability) {
    // Index 10 is the first one past the end and 9 the last valid one; everything outside falls
    // back to salt 0.
    for (int idx : {-1, 10, 1000000, std::numeric_limits<int>::min()}) {
        g_Settings.saltIndex = idx;
        EXPECT_EQ(SafeSaltIndex(), 0) << idx;
    }
    g_Settings.saltIndex = 9;
    EXPECT_EQ(SafeSaltIndex(), 9);
    const float inf = std::numeric_limits<float>::infinity();
    // Only a finite value above zero is usable. NaN is listed because each ordered comparison with
    // it is false, so a plain "<= 0" check would let it through.
    for (float bad : {0.0f, -0.0f, -2.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(SafeStability(bad), 10000.0f) << bad;
    EXPECT_EQ(SafeStability(1.0f), 1.0f);
    EXPECT_EQ(SafeStability(0.5f), 0.5f);
}

TEST_F(Settings, GermanLocaleChangesNoByte) {
    SETTINGS c = Defaults();
    std::locale before = std::locale::global(std::locale::classic());
    // This has to follow the switch to the classic locale, since setting a named global C++ locale
    // also sets the C library's locale and would undo it.
    bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::exception&) {
        // no German locale installed: a decimal comma through the C++ locale
        struct Comma : std::numpunct<char> {
            char do_decimal_point() const override { return ','; }
        };
        // The locale takes ownership of the facet and deletes it, so the bare new needs no
        // matching delete.
        std::locale::global(std::locale(std::locale::classic(), new Comma));
    }
    SETTINGS de = Defaults();
    // A parser that followed the locale would stop at the point and return 2.
    double parsed = TextToDouble(u"2.023");
    // Both locales are put back before the checks, so a failing check cannot leave the comma in
    // force for later tests.
    std::locale::global(before);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(std::memcmp(&c, &de, sizeof c), 0) << "german C library locale: " << german;
    EXPECT_EQ(parsed, 2.023);
}

TEST_F(Settings, PasswordDigestForm) {
    EXPECT_FALSE(PasswordIsSet());
    // With no password stored, even the empty text does not match.
    EXPECT_FALSE(PasswordMatches(u""));
    PasswordStore(u"Fluss");
    ASSERT_TRUE(PasswordIsSet());
    EXPECT_FALSE(PasswordSlotIsPlainText());
    EXPECT_GE(g_Settings.password[0], 0xDC00);  // a lone low surrogate: never typed text
    EXPECT_TRUE(PasswordMatches(u"Fluss"));
    for (std::u16string_view wrong : {u"", u"fluss", u"Flus", u"Flusss", u"Fluss "})
        EXPECT_FALSE(PasswordMatches(wrong)) << ToUtf8(wrong);
    // the slot holds no trace of the text, and a fresh salt each time
    std::u16string slot1(g_Settings.password, 22);
    EXPECT_EQ(slot1.find(u"Fluss"), std::u16string::npos);
    PasswordStore(u"Fluss");
    EXPECT_NE(std::u16string(g_Settings.password, 22), slot1);
    EXPECT_TRUE(PasswordMatches(u"Fluss"));
    // the cost travels with the digest: one made cheaper still verifies
    SetPasswordCostForTest(3);
    PasswordStore(u"Pegel");
    // The current cost is lowered again before checking, so the match has to take its cost from
    // the slot. The first unit carries the cost less one: cost 3 is stored as 0xDC02.
    SetPasswordCostForTest(1);
    EXPECT_EQ(g_Settings.password[0], 0xDC00 + 2);
    EXPECT_EQ(PasswordSlotCost(), 3u);
    EXPECT_TRUE(PasswordMatches(u"Pegel"));
    PasswordStore(u"");
    EXPECT_FALSE(PasswordIsSet());
    EXPECT_EQ(PasswordSlotCost(), 0u);
    // Storing the empty text removes the password and clears all 22 units.
    EXPECT_EQ(std::u16string(g_Settings.password, 22), std::u16string(22, u'\0'));
}

TEST_F(Settings, PlainTextPasswordIsConvertedAfterLoading) {
    std::string file = CompleteFile(u"ABCDE");
    SETTINGS* s = reinterpret_cast<SETTINGS*>(file.data());
    SlotCopy(s->password, u"alt123");
    s->reserved1AC[7] = 0x5A;  // anything else of the file stays as it was
    WriteBytes(SettingsFile(), file);
    Load();
    ASSERT_TRUE(PasswordIsSet());
    EXPECT_FALSE(PasswordSlotIsPlainText());
    EXPECT_TRUE(PasswordMatches(u"alt123"));
    // the clear text is gone from the file at once, not only at "&Beenden"
    std::string after = ReadBytes(SettingsFile());
    EXPECT_EQ(after.find(Bytes(u"alt123", 12)), std::string::npos);
    ASSERT_EQ(after.size(), file.size());
    EXPECT_EQ(after.substr(0, 0x100), file.substr(0, 0x100));
    // The slot covers bytes 0x100 to 0x12B, and only those may change. The 0x5A set in reserved1AC
    // lies in this tail: an ordinary save would have zeroed it, so the conversion must leave the
    // rest of the file alone.
    EXPECT_EQ(after.substr(0x12C), file.substr(0x12C));
    EXPECT_EQ(after.substr(0x100, 44), Bytes(g_Settings.password, 44));
}
