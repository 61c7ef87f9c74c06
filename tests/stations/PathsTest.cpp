/*
 * Checks how the data root, the settings path and the register path are formed from the start
 * directory, the configured data folder or, on the handheld, the program's own path. InitPaths
 * sets the defaults and ApplyDataRoot then lays the configured folder over them, so the tests call
 * them in that order. The results are globals, which the register functions use afterwards.
 */
#include "support/TempStart.h"

#include "stations/SettingsFile.h"

class Paths : public TempStart {};

#if !RIV_HANDHELD
TEST_F(Paths, DataFolderBecomesTheRootFromFourCharacters) {
    fs::create_directories(dir_ / "c" / "Hydro");  // the root itself is not made here
    MapDrive(u'C', (dir_ / "c").string());
    struct Case {
        std::u16string_view folder, root, list;
    };
    // An empty folder or a bare drive root falls back to the default, while "C:\a" with its four
    // characters is accepted. A trailing backslash is kept, which doubles it in the register path.
    const Case cases[] = {
        {u"", u".\\RivData", u".\\RivData\\Settings\\RivDataL.DIR"},
        {u"C:\\", u".\\RivData", u".\\RivData\\Settings\\RivDataL.DIR"},
        {u"C:\\a", u"C:\\a", u"C:\\a\\Settings\\RivDataL.DIR"},
        {u"C:\\Hydro\\", u"C:\\Hydro\\", u"C:\\Hydro\\\\Settings\\RivDataL.DIR"},
    };
    for (const Case& c : cases) {
        SlotCopy(g_Settings.dataFolder, c.folder);
        EXPECT_EQ(InitPaths(), 1);
        EXPECT_EQ(ApplyDataRoot(), 1);
        EXPECT_EQ(SlotView(g_DataRoot), c.root) << ToUtf8(c.folder);
        EXPECT_EQ(SlotView(g_StationListPath), c.list) << ToUtf8(c.folder);
        // The settings file does not follow the data folder; it stays under the default root.
        EXPECT_EQ(SlotView(g_SettingsPath), u".\\RivData\\Settings\\RivDataWin.SET");
        if (c.folder.size() <= 3) {
            EXPECT_EQ(SlotView(g_Settings.dataFolder), u".\\RivData");
        }
    }
    // the doubled backslash names the same file, in the Settings folder made under the root
    EXPECT_TRUE(fs::is_directory(dir_ / "c" / "Hydro" / "Settings"));
    // 916 zero bytes are one whole record. The last case left the register path pointing at this
    // folder.
    WriteBytes(dir_ / "c" / "Hydro" / "Settings" / "RivDataL.DIR", std::string(916, '\0'));
    std::vector<STATION> st;
    EXPECT_TRUE(ReadRegister(RegisterOpen::MustExist, st));
    EXPECT_EQ(st.size(), 1u);
}

TEST_F(Paths, TooLongDataFolderIsRefusedNotCut) {
    InitPaths();
    // 3 + 240 characters plus 22 for "\Settings\RivDataL.DIR" make 265; the accepted folder
    // further down comes to 225.
    std::u16string longFolder = u"C:\\" + std::u16string(240, u'x');  // the register path would not fit
    SlotCopy(g_Settings.dataFolder, longFolder);
    EXPECT_EQ(ApplyDataRoot(), 0);
    EXPECT_TRUE(g_DataFolderRefused);
    EXPECT_EQ(SlotView(g_DataRoot), u".\\RivData");
    EXPECT_EQ(SlotView(g_Settings.dataFolder), longFolder);  // kept for the dialog to show
    SlotCopy(g_Settings.dataFolder, u"C:\\" + std::u16string(200, u'x'));
    EXPECT_EQ(ApplyDataRoot(), 1);
    EXPECT_FALSE(g_DataFolderRefused);
}

TEST_F(Paths, FilesStayUnderTheStartDirectoryAfterTheCurrentOneMoved) {
    fs::create_directories(dir_ / "c");
    MapDrive(u'C', (dir_ / "c").string());
    // a first start, whose dialogs are not looked at here
    g_Wiring.settingsDialog = g_Wiring.dataOwnerDialog = [](Window) { return 0; };
    // Records the start directory, so it has to run before the current directory is changed.
    LoadSettings();
    EXPECT_EQ(SlotView(g_StartDir), CurrentDirectory());
    fs::create_directories(dir_ / "elsewhere");
    fs::current_path(dir_ / "elsewhere");  // as a file dialog does
    SlotCopy(g_Settings.dataFolder, u"C:\\a");
    InitPaths();
    ApplyDataRoot();
    ASSERT_TRUE(SaveSettings());
    // Neither the data folder on C: nor the changed current directory may move the settings file.
    EXPECT_EQ(fs::file_size(dir_ / "RivData" / "Settings" / "RivDataWin.SET"), sizeof(SETTINGS));
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "RivData"));
    // the default root's register is still found from another directory
    InitPaths();
    SlotCopy(g_Settings.dataFolder, u"");
    ApplyDataRoot();
    fs::current_path(dir_ / "elsewhere");
    std::vector<STATION> st;
    EXPECT_TRUE(ReadRegister(RegisterOpen::MustExist, st));
}
#endif

TEST_F(Paths, HandheldRootIsBesideTheProgram) {
    HandheldInitPathsFrom(u"\\Programme\\Feld\\Rivomo.exe");
    EXPECT_EQ(SlotView(g_DataRoot), u"\\Programme\\Feld\\RivData");
    EXPECT_EQ(SlotView(g_SettingsPath), u"\\Programme\\Feld\\RivData\\Settings\\RivData.SET");
    EXPECT_EQ(SlotView(g_StationListPath), u"\\Programme\\Feld\\RivData\\Settings\\RivDataL.DIR");
    // Only the program's folder counts, not the name of its file.
    HandheldInitPathsFrom(u"\\Programme\\Feld\\anders.exe");
    EXPECT_EQ(SlotView(g_DataRoot), u"\\Programme\\Feld\\RivData");
    // a folder too deep leaves no cut path behind
    HandheldInitPathsFrom(u"\\" + std::u16string(300, u'p') + u"\\Rivomo.exe");
    EXPECT_EQ(SlotLen(g_DataRoot), 0u);
}
