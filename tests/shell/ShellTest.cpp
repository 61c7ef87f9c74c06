// The desktop start-up and main window, run in this process with the test
// driver playing the user.
#include "platform/ui/Kit.h"
#include "platform/ui/TestDriver.h"
#include "resources/ids/AllResultsIds.h"
#include "resources/ids/DataOwnerIds.h"
#include "resources/ids/PasswordIds.h"
#include "resources/ids/SettingsIds.h"
#include "resources/ids/StationAdminIds.h"
#include "resources/ids/StationSelectIds.h"
#include "salt/PrintJob.h"
#include "shell/Frame.h"
#include "shell/Routes.h"
#include "shell/Shell.h"
#include "stations/SettingsDialogs.h"
#include "stations/SettingsFile.h"
#include "support/TempStart.h"

#include <cstdlib>
#include <vector>

namespace {

// Runs the whole program inside the test process. What a run leaves behind there, such as the
// permission flag, the main window handle and the instance lock, has to be put back by hand, or
// one test would see the state of another.
class RivoraStart : public TempStart {
protected:
    void SetUp() override {
        TempStart::SetUp();
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        g_MayChange = 0;
        g_hMainWnd = kNoWindow;
    }
    void TearDown() override {
        // The tests share one process, so a lock still held here would meet the next test's start
        // as if another instance were running.
        ReleaseInstanceLock();
        TempStart::TearDown();
    }

    // A complete settings file, so that the start shows no first-start dialog.
    void WriteCompleteSettings(const std::function<void(SETTINGS&)>& change = {}) {
        // The change callback runs last, so a test can override the window rectangle set here as
        // well as add fields of its own.
        WriteSettings(u"ABCDE", [&](SETTINGS& s) {
            s.windowLeft = 40;
            s.windowTop = 30;
            s.windowWidth = 640;
            s.windowHeight = 480;
            if (change) change(s);
        });
    }
    // Runs the program as a second run of the same process would start it.
    int Start() {
        // Wipes what the earlier run left in memory, so that a value found afterwards comes from
        // the file or from the program's own defaults. Without this, a setting that was never
        // saved would still look stored.
        std::memset(&g_Settings, 0, sizeof g_Settings);
        ReleaseInstanceLock();
        return RivoraRun();
    }
};

TEST_F(RivoraStart, FreshDataRootWalkBeendenAndTheNextStartAtTheStoredRectangle) {
    // Rect takes edges, not sizes: 150 + 720 puts the right edge at 870 and 120 + 540 the bottom
    // edge at 660.
    const Rect moved{150, 120, 150 + 720, 120 + 540};
    {
        // Each run gets a driver of its own, so DialogOrder lists the dialogs of that run alone
        // and scripts left from the first start cannot answer in the second.
        TestDriver drv;
        // The owner dialog is scripted twice and the scripts are used in order. The first accepts
        // the proposed TWEGo; the second, shown after the settings dialog, types the ABCDE that
        // the next start must find on file.
        drv.OnDialog(IDD_DATA_OWNER).Do([](Window d) { EXPECT_EQ(ItemText(d, DataOwnerIds::IDC_OWNER), u"TWEGo"); }).Click(ID_OK);
        drv.OnDialog(IDD_SETTINGS).Do([](Window d) { EXPECT_EQ(ItemText(d, SettingsIds::IDC_SET_START_COUNT), u"60"); }).Click(ID_OK);
        drv.OnDialog(IDD_DATA_OWNER).Type(DataOwnerIds::IDC_OWNER, u"ABCDE").Click(ID_OK);
        drv.OnDialog(IDD_PASSWORD).Click(ID_OK);
        drv.OnMainLoop()
            .Do([&](Window) {
                Window w = MainWindow();
                ASSERT_NE(w, kNoWindow);
                EXPECT_EQ(WindowText(w), u"Rivora");
                EXPECT_TRUE(IsWindowVisible(w));
                const std::vector<std::u16string> menu = {
                    u"&Datei/Stations-Import...",  u"&Datei/Drucker...",
                    u"&Datei/&Einstellungen...",   u"&Datei/&Beenden",
                    u"&Messungen/&Messungen...",   u"&Messungen/&Stationen bearbeiten...",
                    u"&Messungen/Alle Messresultate...", u"&Help/About Rivora...",
                };
                std::vector<std::u16string> shown = drv.MenuTexts(w);
                // Looks for the presence of these items; further items or another order would pass
                // too.
                for (const std::u16string& item : menu)
                    EXPECT_NE(std::find(shown.begin(), shown.end(), item), shown.end()) << ToUtf8(item);
                Rect r = WindowRect(w);
                // The first start has no stored rectangle and opens at 100, 100 with 600 by 400.
                // All four values differ from the moved rectangle, so the second start cannot pass
                // by falling back to these.
                EXPECT_EQ(r.left, 100);
                EXPECT_EQ(r.top, 100);
                EXPECT_EQ(r.Width(), 600);
                EXPECT_EQ(r.Height(), 400);
                // The move has to come before IDM_EXIT, because leaving through that command is
                // what stores the rectangle.
                MoveWindow(w, moved);
            })
            .Menu(IDM_EXIT);
        EXPECT_EQ(Start(), 1);
        EXPECT_EQ(drv.DialogOrder(), (std::vector<int>{IDD_DATA_OWNER, IDD_SETTINGS, IDD_DATA_OWNER, IDD_PASSWORD}));
        EXPECT_EQ(g_MayChange, 1);
    }
    // Stops the test when no file was written, since asking for the size of a missing file would
    // throw.
    ASSERT_TRUE(fs::exists(SettingsFile()));
    EXPECT_EQ(fs::file_size(SettingsFile()), 14088u);
    {
        TestDriver drv;
        drv.OnDialog(IDD_PASSWORD).Click(ID_OK);
        drv.OnMainLoop()
            .Do([&](Window) {
                Rect r = WindowRect(MainWindow());
                EXPECT_EQ(r.left, moved.left);
                EXPECT_EQ(r.top, moved.top);
                EXPECT_EQ(r.Width(), moved.Width());
                EXPECT_EQ(r.Height(), moved.Height());
            })
            .Close();
        EXPECT_EQ(Start(), 1);
        EXPECT_EQ(drv.DialogOrder(), std::vector<int>{IDD_PASSWORD}) << "no first-start dialogs";
        // The owner typed in the first run. Start cleared g_Settings in between, so the value has
        // made the trip through the file.
        EXPECT_EQ(SlotView(g_Settings.defaultOwner), u"ABCDE");
    }
}

TEST_F(RivoraStart, CloseBoxWritesNothing) {
    WriteCompleteSettings();
    // The file is compared byte for byte, so a save that altered a single field would show.
    const std::string before = ReadBytes(SettingsFile());
    TestDriver drv;
    drv.OnDialog(IDD_PASSWORD).Click(ID_OK);
    drv.OnMainLoop()
        .Do([](Window) {
            // Gives an unwanted save something to write: the window leaves the stored 40, 30 for
            // 300, 200 and the start count in memory becomes 99. With nothing changed, a save
            // could produce the same bytes and go unnoticed.
            MoveWindow(MainWindow(), {300, 200, 700, 500});
            g_Settings.startCount = 99;
        })
        .Close();
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
}

TEST_F(RivoraStart, PermissionDecidesWhetherTheSettingsOpen) {
    // An empty password means that none is set. OK then grants the permission without an entry,
    // while Cancel withholds it even so. With geheim set, the typed text decides.
    struct Case {
        const char16_t* password;
        const char16_t* typed;
        int button;
        bool settingsOpen;
    } cases[] = {
        {u"", u"", ID_OK, true},
        {u"", u"", ID_CANCEL, false},
        {u"geheim", u"falsch", ID_OK, false},
        {u"geheim", u"geheim", ID_OK, true},
    };
    for (const Case& c : cases) {
        WriteCompleteSettings();
        std::memset(&g_Settings, 0, sizeof g_Settings);
        TestDriver drv;
        drv.OnDialog(IDD_PASSWORD)
            .Do([&](Window) { PasswordStore(c.password); })
            .Type(PasswordIds::IDC_PW_ENTRY, c.typed)
            .Click(c.button);
        // With permission the menu command must open the settings dialog; without it, the same
        // command must end in the error box and leave the dialog closed. The script is prepared
        // for the expected way, and DialogOrder below confirms it.
        if (c.settingsOpen)
            drv.OnDialog(IDD_SETTINGS).Click(ID_CANCEL);
        else
            drv.AnswerBox(u"Berechtigung", ID_OK);
        drv.OnMainLoop().Menu(IDM_SETTINGS).Close();
        // The password is set inside the dialog's script: the load before it
        // leaves the slot of the complete file empty.
        SetPasswordCostForTest(1);
        ReleaseInstanceLock();
        EXPECT_EQ(RivoraRun(), 1);
        // The flag is not reset between rounds. The second case follows one that left it at 1, so
        // the start itself has to bring it back to 0.
        EXPECT_EQ(g_MayChange, c.settingsOpen ? 1 : 0);
        const std::vector<int> opened = c.settingsOpen ? std::vector<int>{IDD_PASSWORD, IDD_SETTINGS} : std::vector<int>{IDD_PASSWORD};
        EXPECT_EQ(drv.DialogOrder(), opened);
        if (!c.settingsOpen) {
            ASSERT_EQ(drv.Boxes().size(), 1u);
            EXPECT_EQ(drv.Boxes()[0].text, u"Sie haben die Berechtigung zum \u00c4ndern nicht!");
            EXPECT_EQ(drv.Boxes()[0].icon(), BOX_ICON_ERROR);
        }
    }
}

TEST_F(RivoraStart, AboutBox) {
    WriteCompleteSettings();
    TestDriver drv;
    drv.OnDialog(IDD_PASSWORD).Click(ID_OK);
    // A part of the text is enough to pick the box to answer; the caption, the opening line and
    // the buttons are checked after the run.
    drv.AnswerBox(u"Salzverd\u00fcnnung und Fl\u00fcgelmessung", ID_OK);
    drv.OnMainLoop().Menu(IDM_ABOUT).Close();
    Start();
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].caption, u"About Rivora");
    EXPECT_TRUE(drv.Boxes()[0].text.starts_with(u"Rivora V 2.1.0\r\n"));
    EXPECT_EQ(drv.Boxes()[0].buttons(), BOX_OK);
}

// A settings file that cannot be written: the short about box says so and
// the program still ends.
TEST_F(RivoraStart, BeendenThatCannotWriteShowsTheShortAboutBox) {
    WriteCompleteSettings();
    const std::string before = ReadBytes(SettingsFile());
    TestDriver drv;
    drv.OnDialog(IDD_PASSWORD).Click(ID_OK);
    drv.AnswerBox(u"nicht gespeichert", ID_OK);
    // Writes begin to fail once the main loop is running, so the start is undisturbed and the save
    // behind IDM_EXIT is the one that fails.
    drv.OnMainLoop().Do([](Window) { FailFileWritesAfterForTest(0); }).Menu(IDM_EXIT);
    EXPECT_EQ(Start(), 1);
    // Switched off again right after the run, because the setting is process-wide and would make
    // the settings files of later tests fail as well.
    FailFileWritesAfterForTest(-1);
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].caption, u"About Rivora");
    EXPECT_EQ(drv.Boxes()[0].text, ShortAboutText(u"V 2.1.0"));
    EXPECT_EQ(ReadBytes(SettingsFile()), before) << "the old file stays whole";
}

TEST_F(RivoraStart, PrinterSetupCancelledTakesTheDefaultPrinterOnly) {
    // Seeds a printer name that must give way to the default printer, next to an orientation and a
    // margin that must survive the cancelled dialog unchanged.
    WriteCompleteSettings([](SETTINGS& s) {
        SlotCopy(s.printerName, u"Alter Drucker");
        s.orientation = 1;
        s.paperSize = 9;
        s.marginLeft = 1500;
    });
    TestDriver drv;
    drv.OnDialog(IDD_PASSWORD).Click(ID_OK);
    // Returning false plays the user cancelling the page setup; the print dialog must then not be
    // asked for at all.
    drv.AnswerPageSetup([](PageSetup&) { return false; });
    drv.OnMainLoop().Menu(IDM_PRINTER_SETUP).Do([](Window) {
        EXPECT_NE(g_PageSetup.owner, -1) << "counts as made";
    }).Close();
    Start();
    EXPECT_EQ(SlotView(g_Settings.printerName), DefaultPrinterName());
    EXPECT_EQ(g_Settings.orientation, 1);
    EXPECT_EQ(g_Settings.marginLeft, 1500);
    EXPECT_EQ(drv.PrintRequests(), 0);
}

TEST_F(RivoraStart, PrinterSetupConfirmedStoresTheChoicesAndOpensThePrintDialogOnce) {
    WriteCompleteSettings([](SETTINGS& s) {
        s.orientation = 1;
        s.paperSize = 9;
        s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = 1000;
    });
    TestDriver drv;
    drv.OnDialog(IDD_PASSWORD).Click(ID_OK);
    int seenOrientation = 0;
    Rect seenMargins;
    drv.AnswerPageSetup([&](PageSetup& ps) {
        // A missing mode is recorded as -1, so the expectation of 1 fails after the run instead of
        // the callback following a null pointer.
        seenOrientation = ps.mode ? ps.mode->orientation : -1;
        seenMargins = ps.margins;
        if (ps.mode) ps.mode->orientation = 2;
        // Four different margins, so that two swapped sides would be noticed. The right one equals
        // the stored 1000; the other three have to change.
        ps.margins = {2000, 1500, 1000, 500};
        return true;
    });
    // The print dialog that follows is cancelled, and the choices made in the page setup must be
    // stored all the same.
    drv.AnswerPrint([](PrintRequest&) { return false; });
    drv.OnMainLoop().Menu(IDM_PRINTER_SETUP).Close();
    Start();
    EXPECT_EQ(seenOrientation, 1);
    EXPECT_EQ(seenMargins.left, 1000);
    EXPECT_EQ(g_Settings.orientation, 2);
    EXPECT_EQ(g_Settings.marginLeft, 2000);
    EXPECT_EQ(g_Settings.marginTop, 1500);
    EXPECT_EQ(g_Settings.marginRight, 1000);
    EXPECT_EQ(g_Settings.marginBottom, 500);
    EXPECT_EQ(drv.PrintRequests(), 1);
}

TEST_F(RivoraStart, MenuCommandsOpenTheirDialogsOwnedByTheMainWindow) {
    WriteCompleteSettings();
    TestDriver drv;
    drv.OnDialog(IDD_PASSWORD).Click(ID_OK);
    drv.OnDialog(IDD_STATION_SELECT).Close();
    drv.OnDialog(IDD_STATION_ADMIN).Close();
    drv.OnDialog(IDD_ALL_RESULTS).Close();
    // The file dialog is left without a choice. The recorded request alone shows that the import
    // command was reached.
    drv.AnswerFile(std::nullopt);
    drv.AnswerBox(u"Import", ID_OK, 0);
    drv.OnMainLoop()
        .Menu(IDM_MEASUREMENTS)
        .Menu(IDM_EDIT_STATIONS)
        .Menu(IDM_ALL_RESULTS)
        .Menu(IDM_IMPORT_STATIONS)
        .Close();
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(drv.DialogOrder(), (std::vector<int>{IDD_PASSWORD, IDD_STATION_SELECT, IDD_STATION_ADMIN, IDD_ALL_RESULTS}));
    // The password dialog is among these records too, so it has to belong to the main window just
    // like the dialogs opened from the menu.
    for (const DialogRecord& d : drv.Dialogs())
        EXPECT_EQ(d.owner, g_hMainWnd) << d.templateId;
    EXPECT_EQ(drv.FileRequests().size(), 1u) << "the import asks for its file";
}

TEST_F(RivoraStart, AnUnknownCommandDoesNothing) {
    constexpr int kNoSuchCommand = 12345;
    WriteCompleteSettings();
    TestDriver drv;
    drv.OnDialog(IDD_PASSWORD).Click(ID_OK);
    // The message goes straight to the window rather than through Menu, since kNoSuchCommand
    // stands for an entry the menu does not have. The program must go on to the Close that follows
    // and end with 1 as usual.
    drv.OnMainLoop()
        .Do([](Window) { SendMsg(MainWindow(), MSG_COMMAND, MakeParam(kNoSuchCommand, NOTIFY_CLICKED), 0); })
        .Close();
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(drv.DialogOrder(), std::vector<int>{IDD_PASSWORD});
}

}  // namespace
