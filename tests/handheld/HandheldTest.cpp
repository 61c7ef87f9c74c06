// The handheld start-up, main window, start dialog and terminal window, run
// in this process with the test driver playing the user.
#include "InstrumentSim.h"
#include "handheld/Handheld.h"
#include "handheld/Screen.h"
#include "handheld/TermWnd.h"
#include "link/LinkPort.h"
#include "platform/ui/Kit.h"
#include "platform/ui/TestDriver.h"
#include "stations/SettingsDialogs.h"
#include "stations/SettingsFile.h"
#include "support/TempStart.h"

#include <cstdlib>
#include <vector>

namespace {

// The third field is the day of the week: this is Wednesday, 1 January 2014, 09:00, the first day
// that the start-up accepts.
constexpr SYSTEMTIME kJan2014 = {2014, 1, 3, 1, 9, 0, 0, 0};

// Each test runs the whole program in this process, so SetUp and TearDown bring the globals, the
// clock, the port and the instance lock back to a known state.
class RivomoStart : public TempStart {
protected:
    void SetUp() override {
        TempStart::SetUp();
        // Points the per-user runtime folder at the test's own folder, so that a Rivomo running on
        // the same machine does not interfere.
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        g_MayChange = 0;
        // The address is handed over, so the time has to outlive the run; nullptr in TearDown
        // gives the real clock back.
        SetLocalTimeForTest(&kJan2014);
        LinkResetForTest();
    }
    void TearDown() override {
        // The port is closed first so that its reader can end; waiting before that could use up
        // the full time. The base class comes last, mirroring SetUp.
        ClosePort(g_hComm);
        WaitForReaderEnd(3000);
        SetLocalTimeForTest(nullptr);
        ReleaseInstanceLock();
        TempStart::TearDown();
    }
    std::u16string ProgramFile() const { return CurrentDirectory() + u"\\Rivomo.exe"; }

    int Start() {
        // Clearing the settings proves that what the program shows afterwards was loaded from the
        // file and not left over from an earlier start.
        std::memset(&g_Settings, 0, sizeof g_Settings);
        // Some tests start the program several times. With the lock still held, the next start
        // would take itself for a second instance and return 0.
        ReleaseInstanceLock();
        return RivomoRun(ProgramFile());
    }
};

TEST_F(RivomoStart, WindowsMenuAndStartDialog) {
    WriteSettings(u"ABCDE");
    TestDriver drv;
    drv.OnDialog(109).Click(ID_OK);
    // RivomoRun does not return until the program ends, so the user's steps are queued beforehand
    // and run from inside its main loop.
    drv.OnMainLoop().Do([&](Window) {
        Window w = MainWindow();
        ASSERT_EQ(w, g_hMainWnd);
        EXPECT_EQ(WindowText(w), u"Rivomo");
        // Menu entries are listed as "menu/entry", and a lone "-" is a separator. The order counts
        // as well.
        EXPECT_EQ(drv.MenuTexts(w), (std::vector<std::u16string>{
                                        u"&Datei/Stations-Import...", u"&Datei/&Einstellungen...",
                                        u"&Datei/LX-7n ausschalten", u"&Datei/&Beenden", u"&Messungen/&Messungen...",
                                        u"&Messungen/&Station bearbeiten...", u"&Messungen/-",
                                        u"&Messungen/Messresultate...", u"&Help/About Rivomo..."}));
        ASSERT_NE(g_hTermWnd, kNoWindow);
        EXPECT_EQ(ParentOf(g_hTermWnd), w);
        EXPECT_EQ(WindowText(g_hTermWnd), u"PSPC TTY");
        // A strip above the terminal stays for the main window's header.
        EXPECT_EQ(ClientRect(w).Height() - WindowRect(g_hTermWnd).Height(), kTermTop);
        EXPECT_EQ(ClientRect(w).Width(), WindowRect(g_hTermWnd).Width());
        EXPECT_FALSE(InputPanelShown());
        EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
        EXPECT_EQ(TermCell(0, 0), u' ');  // the buffer was cleared
        Window start = HandheldStartDialog();
        ASSERT_NE(start, kNoWindow);
        EXPECT_EQ(drv.Text(start, 40023), u"Messstelle ausw\u00e4hlen...");
        EXPECT_TRUE(drv.Visible(start, ID_CANCEL));
        RecordingContext header = drv.PaintNow(w);
        ASSERT_EQ(header.Count(DrawOp::FILL), 2u);
        EXPECT_EQ(header.ops()[1].brush.color, RGB(0, 0, 0));
    });
    // Cancelling the start dialog is enough to end the program: no menu command follows.
    drv.OnMainLoop().Do([&](Window) { drv.Click(HandheldStartDialog(), ID_CANCEL); });
    EXPECT_EQ(Start(), 1);
    // OK in dialog 109 grants the right to change things; the tests that cancel it find 0 here.
    EXPECT_EQ(g_MayChange, 1);
    EXPECT_EQ(drv.DialogOrder(), std::vector<int>{109});
    EXPECT_EQ(fs::file_size(SettingsFile()), 2308u);
    // The font handle is back to 0 once the program has ended.
    EXPECT_EQ(g_hBigFont, 0u);
}

TEST_F(RivomoStart, DataOwnerDialogOnlyWhenTheOwnerIsNotFiveCharacters) {
    struct Case {
        const char16_t* owner;
        std::vector<int> order;
    };
    // Four and six characters are the nearest misses on both sides of five. Dialog 132 then has to
    // come before 109.
    for (const Case& c : {Case{u"ABCD", {132, 109}}, Case{u"ABCDEF", {132, 109}}, Case{u"ABCDE", {109}}}) {
        WriteSettings(c.owner);
        TestDriver drv;
        // The owner dialog is scripted just for the cases that expect it.
        if (c.order.size() == 2)
            drv.OnDialog(132)
                .Do([&](Window d) { EXPECT_EQ(ItemText(d, IDC_OWNER), c.owner); })
                .Click(ID_CANCEL);
        drv.OnDialog(109).Click(ID_CANCEL);
        drv.OnMainLoop().Menu(IDM_EXIT);
        EXPECT_EQ(Start(), 1);
        EXPECT_EQ(drv.DialogOrder(), c.order) << ToUtf8(c.owner);
        // Dialog 109 was cancelled, so the start goes on but without the right to change anything.
        EXPECT_EQ(g_MayChange, 0);
    }
}

TEST_F(RivomoStart, ClockBefore2014EndsTheProgram) {
    WriteSettings(u"ABCDE");
    // One second before the limit, on Tuesday, 31 December 2013.
    const SYSTEMTIME dec2013 = {2013, 12, 2, 31, 23, 59, 59, 0};
    SetLocalTimeForTest(&dec2013);
    TestDriver drv;
    drv.OnDialog(109).Click(ID_OK);
    drv.AnswerBox(u"Bitte setzen Sie zuerst das richtige Datum!", ID_OK);
    // The program ends after the message but still returns 1; 0 is what a second instance gives.
    EXPECT_EQ(Start(), 1);
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].icon(), BOX_ICON_ERROR);
    EXPECT_EQ(drv.Boxes()[0].caption, kDefaultBoxCaption);
    EXPECT_EQ(HandheldStartDialog(), kNoWindow);
}

TEST_F(RivomoStart, ShortSettingsFileGivesDefaultsAndAsksForTheOwner) {
    // The 100 bytes are far short of the 2308 of a full file. Their value of 1 must not show up in
    // the settings.
    WriteBytes(SettingsFile(), std::string(100, '\1'));
    TestDriver drv;
    drv.OnDialog(132).Type(IDC_OWNER, u"XYZAB").Click(ID_OK);
    drv.OnDialog(109).Click(ID_OK);
    drv.OnMainLoop().Menu(IDM_EXIT);
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(drv.DialogOrder(), (std::vector<int>{132, 109}));
    EXPECT_EQ(SlotView(g_Settings.defaultOwner), u"XYZAB");
    // The default, and not a number made up of the file's bytes, which also shows that the short
    // contents were dropped.
    EXPECT_EQ(g_Settings.startCount, 60);
}

TEST_F(RivomoStart, EndingByMenuSavesAndByDestroyDoesNot) {
    struct Case {
        bool byMenu;
        bool saved;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        WriteSettings(u"ABCDE");
        std::string before = ReadBytes(SettingsFile());
        TestDriver drv;
        drv.OnDialog(109).Click(ID_OK);
        // The change exists in memory alone, so the file differs afterwards only if the way out
        // saved it.
        drv.OnMainLoop().Do([](Window) { g_Settings.startCount = 77; });
        if (c.byMenu)
            drv.OnMainLoop().Menu(IDM_EXIT);
        else
            drv.OnMainLoop().Close();
        EXPECT_EQ(Start(), 1);
        std::string after = ReadBytes(SettingsFile());
        EXPECT_EQ(after.size(), 2308u);
        EXPECT_EQ(after != before, c.saved);
    }
}

TEST_F(RivomoStart, BeendenThatCannotWriteShowsTheShortAboutBox) {
    WriteSettings(u"ABCDE");
    TestDriver drv;
    drv.OnDialog(109).Click(ID_OK);
    drv.AnswerBox(u"Rivomo V 2.1.0", ID_OK);
    // The failure is switched on inside the main loop, after the start-up, so that it hits the
    // save made on leaving.
    drv.OnMainLoop().Do([](Window) { FailFileWritesAfterForTest(0); }).Menu(IDM_EXIT);
    EXPECT_EQ(Start(), 1);
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].caption, u"About Rivomo");
}

TEST_F(RivomoStart, CommandsOpenTheirDialogs) {
    WriteSettings(u"ABCDE");
    TestDriver drv;
    // Cancelling leaves the user without permission, so the settings command below answers with a
    // box and opens no dialog.
    drv.OnDialog(109).Click(ID_CANCEL);
    drv.AnswerBox(u"Berechtigung", ID_OK);
    drv.AnswerBox(u"Rivomo V 2.1.0\r\nSalzverd\u00fcnnung und Fl\u00fcgelmessung", ID_OK);
    // Dialogs are matched by their template number, so this one may be scripted first although it
    // opens last.
    drv.OnDialog(106).Click(101);  // "Beenden"
    drv.OnDialog(155).Click(100);
    drv.OnDialog(131).Close();
    drv.OnMainLoop()
        .Menu(IDM_SETTINGS)  // no permission
        .Menu(IDM_ABOUT)
        .Menu(IDM_EDIT_STATIONS)
        .Menu(IDM_ALL_RESULTS)
        .Do([&](Window) { drv.Click(HandheldStartDialog(), IDM_MEASUREMENTS); })
        .Menu(IDM_EXIT);
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(drv.DialogOrder(), (std::vector<int>{109, 155, 131, 106}));
    // A dialog with another owner would leave the main window usable behind it.
    for (const DialogRecord& d : drv.Dialogs()) EXPECT_EQ(d.owner, g_hMainWnd) << d.templateId;
    ASSERT_EQ(drv.Boxes().size(), 2u);
    EXPECT_EQ(drv.Boxes()[1].caption, u"About Rivomo");
}

// The handheld's screen is 240 pixels wide: boxes wrap their text to it. The
// about box names the data folder as the host has it.
TEST_F(RivomoStart, BoxesFitTheScreenAndTheAboutBoxShowsTheRealDataFolder) {
    WriteSettings(u"ABCDE");
    TestDriver drv;
    drv.OnDialog(109).Click(ID_OK);
    drv.AnswerBox(u"Rivomo V 2.1.0", ID_OK);
    drv.AnswerBox(u"Port", ID_OK);
    // Boxes are matched by a part of their text, so one word is enough to tell the question from
    // the other two.
    drv.AnswerBox(u"Frage", ID_CANCEL);
    drv.OnMainLoop()
        .Do([&](Window) { EXPECT_FALSE(drv.HasTitleBar(HandheldStartDialog())); })
        .Menu(IDM_ABOUT)
        .Do([](Window w) {
            ShowMessage(w, u"Kann Port nicht \u00F6ffnen: COM1: - das Messger\u00e4t ist nicht angeschlossen oder "
                           u"der Port wird von einem anderen Programm verwendet.",
                        nullptr, BOX_OK | BOX_ICON_ERROR);
            ShowMessage(w, u"Frage", u"Eine recht lange \u00dcberschrift der Frage", BOX_YESNOCANCEL | BOX_ICON_QUESTION);
        })
        .Menu(IDM_EXIT);
    EXPECT_EQ(Start(), 1);
    ASSERT_EQ(drv.Boxes().size(), 3u);
    for (const BoxRecord& b : drv.Boxes()) {
        EXPECT_LE(b.size.cx, 240) << ToUtf8(b.caption);
        EXPECT_GT(b.size.cx, 0) << ToUtf8(b.text);
    }
    const std::u16string& about = drv.Boxes()[0].text;
    // The canonical path resolves links in the temporary folder's name, since the box shows the
    // real location.
    EXPECT_NE(about.find(FromUtf8((fs::canonical(dir_) / "RivData").string())), std::u16string::npos) << ToUtf8(about);
    EXPECT_EQ(about.find(u'\\'), std::u16string::npos) << ToUtf8(about);
}

TEST_F(RivomoStart, SecondStartEndsAndBringsTheFirstToTheFront) {
    WriteSettings(u"ABCDE");
    TestDriver drv;
    drv.OnDialog(109).Click(ID_OK);
    drv.OnMainLoop()
        .Do([&](Window) {
            // The window is hidden first, so that being visible later can only come from the
            // signal.
            ShowWindow(g_hMainWnd, false);
            // What a second program start sends.
            ASSERT_TRUE(SignalFirstInstance(kInstanceName));
            // The signal arrives as a message, so the loop has to be pumped until it has been
            // handled.
            EXPECT_TRUE(drv.PumpUntil([] { return IsWindowVisible(g_hMainWnd); }));
        })
        .Menu(IDM_EXIT);
    EXPECT_EQ(Start(), 1);
}

TEST_F(RivomoStart, SecondInstanceEndsWithZeroBeforeAnyWindow) {
    WriteSettings(u"ABCDE");
    TestDriver drv;
    // The test itself plays the first instance by holding the lock under the program's name.
    ASSERT_EQ(TakeInstanceLock(kInstanceName, RegisterAppMessage(u"RIVOMI_RUNNING")), InstanceLock::Acquired);
    // Called directly because Start() would release the lock first. 0 sets this ending apart from
    // the 1 of a normal run.
    EXPECT_EQ(RivomoRun(ProgramFile()), 0);
    EXPECT_EQ(MainWindow(), kNoWindow);
}

TEST_F(RivomoStart, ResizeLetsTheTerminalCoverTheHeader) {
    WriteSettings(u"ABCDE");
    TestDriver drv;
    drv.OnDialog(109).Click(ID_OK);
    drv.OnMainLoop()
        .Do([&](Window) {
            Rect outer = WindowRect(g_hMainWnd);
            // Just the width grows, yet the terminal also gains height: on a resize it takes over
            // the strip that the start-up had left free for the header.
            MoveWindow(g_hMainWnd, {outer.left, outer.top, outer.right + 40, outer.bottom});
            drv.Settle();
            Rect term = WindowRect(g_hTermWnd);
            Rect main = WindowRect(g_hMainWnd);
            EXPECT_EQ(term.Width(), ClientRect(g_hMainWnd).Width());
            EXPECT_EQ(term.Height(), ClientRect(g_hMainWnd).Height());
            EXPECT_EQ(main.bottom - term.bottom, main.right - term.right);  // only the frame below

            // A view smaller than the buffer gets its scroll bars, and they scroll it.
            MoveWindow(g_hMainWnd, {outer.left, outer.top, outer.left + 90, outer.top + 150});
            drv.Settle();
            // A view that still showed all rows would have nothing to scroll, and the checks below
            // would prove nothing.
            ASSERT_LT(g_TermScreen.visibleRows, kTermRows);
            EXPECT_TRUE(WindowScrollBarShown(g_hTermWnd, true));
            EXPECT_TRUE(WindowScrollBarShown(g_hTermWnd, false));
            SendMsg(g_hTermWnd, MSG_VSCROLL, MakeParam(SCROLL_BOTTOM, 0), 0);
            // The last row sits at the lower edge: the top row goes no further than the rows that
            // do not fit.
            EXPECT_EQ(g_TermScreen.topRow, kTermRows - g_TermScreen.visibleRows);
            EXPECT_EQ(WindowScrollBar(g_hTermWnd, true).pos, g_TermScreen.topRow);
            // The position travels in the upper half of the parameter and is taken as the new top
            // row directly.
            SendMsg(g_hTermWnd, MSG_VSCROLL, MakeParam(SCROLL_THUMBPOSITION, 1), 0);
            EXPECT_EQ(g_TermScreen.topRow, 1);
        })
        .Menu(IDM_EXIT);
    EXPECT_EQ(Start(), 1);
}

TEST_F(RivomoStart, DeviceOffLogsOffTwiceWithOrWithoutAnOpenPort) {
    // With the port closed the command has to open it itself; with the port open it uses what is
    // there. Both have to look the same to the instrument.
    for (bool open : {false, true}) {
        InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
        // The simulator's device goes into the settings file, since the start-up loads the
        // settings from there.
        WriteSettings(u"ABCDE", [&](SETTINGS& s) { SlotCopy(s.portDevice, sim.UsePort(1)); });
        TestDriver drv;
        drv.OnDialog(109).Click(ID_OK);
        drv.OnMainLoop()
            .Do([&](Window) {
                if (open) {
                    ASSERT_EQ(OpenPort(g_Settings.portDevice, g_Settings.deviceType), 1);
                }
                // A busy state, so that the return to idle below is a real change.
                g_LinkState = LINK_POLL;
            })
            .Menu(IDM_DEVICE_OFF)
            .Do([&](Window) {
                EXPECT_EQ(g_hComm.load(), -1);
                EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
            })
            .Menu(IDM_EXIT);
        EXPECT_EQ(Start(), 1);
        // The commands reach the simulator with a delay, so they are awaited before being
        // compared.
        ASSERT_TRUE(sim.WaitForCommands(2));
        EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"logoff", "logoff"})) << open;
    }
}

TEST_F(RivomoStart, TerminalKeysGoToTheBufferOrToTheInstrument) {
    InstrumentSim sim(InstrumentSim::Kind::Modem);
    // An answer from the simulator would be written to the same buffer and move the cursor that is
    // checked here.
    sim.SetSilent(true);
    WriteSettings(u"ABCDE", [&](SETTINGS& s) { SlotCopy(s.portDevice, sim.UsePort(1)); });
    TestDriver drv;
    drv.OnDialog(109).Click(ID_OK);
    drv.OnMainLoop()
        .Do([&](Window) {
            Window t = g_hTermWnd;
            // The port is closed, so the characters land in the buffer. Cells hold one byte: 0x141
            // is cut to 0x41, an A.
            for (char16_t c : std::u16string(u"ab\u0141")) SendMsg(t, MSG_CHAR, c, 0);
            EXPECT_EQ(TermCell(0, 0), u'a');
            EXPECT_EQ(TermCell(0, 2), u'A');  // the low byte of U+0141
            EXPECT_EQ(g_TermScreen.cursorColumn, 3);

            ASSERT_EQ(OpenPort(g_Settings.portDevice, g_Settings.deviceType), 1);
            SendMsg(t, MSG_CHAR, u'z', 0);
            EXPECT_TRUE(sim.WaitForBytes(1));
            EXPECT_EQ(sim.Received(), std::vector<std::uint8_t>{'z'});
            // With the port open the key goes out and is not echoed locally, so the cursor and the
            // cell under it stay as they were.
            EXPECT_EQ(g_TermScreen.cursorColumn, 3);
            EXPECT_EQ(TermCell(0, 3), u' ');
            ClosePort(g_hComm);

            // The screen holds more than the buffer: scrolling changes nothing.
            for (unsigned code : {SCROLL_LINEDOWN, SCROLL_PAGEDOWN, SCROLL_BOTTOM}) {
                // The top and left positions must stay at 0 and not turn negative when the view is
                // larger than the buffer.
                SendMsg(t, MSG_VSCROLL, MakeParam(code, 0), 0);
                SendMsg(t, MSG_HSCROLL, MakeParam(code, 0), 0);
            }
            EXPECT_EQ(g_TermScreen.topRow, 0);
            EXPECT_EQ(g_TermScreen.leftColumn, 0);
            EXPECT_EQ(WindowScrollBar(t, true).max, kTermRows);
            EXPECT_FALSE(WindowScrollBarShown(t, true));
            EXPECT_FALSE(WindowScrollBarShown(t, false));
        })
        .Menu(IDM_EXIT);
    EXPECT_EQ(Start(), 1);
}

TEST_F(RivomoStart, CaretFollowsTheFocusAndStaysAfterAPaint) {
    WriteSettings(u"ABCDE");
    TestDriver drv;
    drv.OnDialog(109).Click(ID_OK);
    drv.OnMainLoop()
        .Do([&](Window) {
            Window t = g_hTermWnd;
            SendMsg(t, MSG_CHAR, u'x', 0);
            // The carriage return also moves down a line, so after "y" the cursor stands in column
            // 1 of row 1, one cell width and one cell height from the corner.
            SendMsg(t, MSG_CHAR, u'\r', 0);
            SendMsg(t, MSG_CHAR, u'y', 0);
            SendMsg(t, MSG_SETFOCUS, 0, 0);
            TermCaret c = TermCaretState();
            ASSERT_TRUE(c.visible);
            int w = g_TermScreen.cellWidth, h = g_TermScreen.cellHeight;
            EXPECT_EQ(c.cell.left, w);
            EXPECT_EQ(c.cell.top, h);
            EXPECT_EQ(c.cell.Width(), w);
            RecordingContext paint = drv.PaintNow(t);
            // The single fill is the caret being drawn again after the text; without the focus the
            // same paint has none.
            EXPECT_EQ(paint.Count(DrawOp::FILL), 1u);
            EXPECT_TRUE(TermCaretState().visible);
            SendMsg(t, MSG_KILLFOCUS, 0, 0);
            // Losing the focus removes the caret altogether instead of just hiding it.
            EXPECT_FALSE(TermCaretState().exists);
            EXPECT_EQ(drv.PaintNow(t).Count(DrawOp::FILL), 0u);
        })
        .Menu(IDM_EXIT);
    EXPECT_EQ(Start(), 1);
}

}  // namespace
