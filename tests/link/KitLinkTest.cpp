// The link through the real UI kit: the reader's notifications reach a modal
// dialog as WM_USER messages, its boxes are shown from the worker, and the
// status line follows the replies.
#include "InstrumentSim.h"
#include "PortBasics.h"
#include "Recorder.h"
#include "link/Commands.h"
#include "link/KitLinkHost.h"
#include "link/LinkPort.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "platform/ui/TestDriver.h"
#include "stations/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
std::unique_ptr<TestDriver> s_BasicsDriver;
}  // namespace

// PumpTestHost dereferences the driver, so it may run only between this call and RemoveTestHost.
void InstallTestHost() {
    s_BasicsDriver = std::make_unique<TestDriver>();
    InstallKitLinkHost();
}
void RemoveTestHost() {
    SetLinkHost(nullptr);
    s_BasicsDriver.reset();
}
bool PumpTestHost(const std::function<bool()>& pred) { return s_BasicsDriver->PumpUntil(pred); }

namespace {

constexpr int kLinkDialog = 9601;
const DialogTemplate kLinkTemplate = {kLinkDialog,
                                      u"Messgerät",
                                      {0, 0, 200, 60},
                                      DLG_CLOSEBOX,
                                      {
                                          {CTL_EDIT, kLinkStatusControl, u"", {5, 5, 190, 12}, CTL_READONLY},
                                          {CTL_BUTTON, ID_CANCEL, u"Abbrechen", {75, 40, 50, 14}, CTL_TABSTOP},
                                      }};

// What the dialog under test saw.
struct LinkRun {
    std::u16string port;
    int deviceType = DEV_LX7N;
    std::size_t endAfter = 0;  // lines after which the dialog ends the measurement itself
    std::vector<std::string> lines;
    std::vector<std::u16string> replies;
    std::u16string statusAtStart;
    int phaseEnds = 0;
    bool param = false;  // the parametrisation dialogue instead of readings
    // Set on both paths that end the dialog, the failed open and EndRun; RunLinkDialog stops
    // pumping on it.
    bool ended = false;
};
// The dialog function takes no context argument, so it finds the fixture's run_ here; valid from
// SetUp to TearDown.
LinkRun* g_Run = nullptr;

// The result becomes the return value of RunDialog: 0 for cancel, 1 for a measurement or
// parametrisation that ended itself. A failed open gives 2 without coming here.
void EndRun(Window hDlg, intptr_t result) {
    g_LinkState = LINK_IDLE;
    ClosePort(g_hComm);
    g_Run->ended = true;
    EndDialog(hDlg, result);
}

// Drives the link from its notifications: the poll leads to WMU_START, which sends the next
// command, and then either WMU_DATA brings readings or WMU_PHASE_END and WMU_PARAM_REPLY carry the
// parametrisation.
intptr_t LinkTestDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case MSG_INITDIALOG:
            g_hCommDlg = hDlg;
            // An already open port is kept, since -1 in g_hComm means closed. A failed open ends
            // the dialog before anything is posted.
            if (g_hComm == -1 && !OpenPort(g_Run->port.c_str(), g_Run->deviceType)) {
                g_Run->ended = true;
                EndDialog(hDlg, 2);
                return 1;
            }
            g_RxIndex = 0;
            g_LinkState = LINK_CONNECTED;
            PostMsg(hDlg, WM_USER, WMU_POLL, 0);
            return 1;
        case MSG_COMMAND:
            if (CommandId(wParam) == ID_CANCEL && CommandCode(wParam) == NOTIFY_CLICKED) EndRun(hDlg, 0);
            return 1;
        case WM_USER:
            switch (wParam) {
                case WMU_POLL:
                    // The first WMU_POLL only moves the state to LINK_POLL and posts another; that
                    // second one clears the receive line and writes the command. The state has to
                    // change first, because an answer such as NO CARRIER is judged differently in
                    // LINK_CONNECTED and in LINK_POLL.
                    if (g_LinkState == LINK_CONNECTED) {
                        g_LinkState = LINK_POLL;
                        PostMsg(hDlg, WM_USER, WMU_POLL, 0);  // the poll timer's first tick
                    } else {
                        ResetRxLine(g_hComm);
                        WriteCommString(g_Run->param ? CmdGoPar().c_str() : CmdSendVData(true).c_str());
                    }
                    return 1;
                case WMU_START:
                    g_LinkState = LINK_DATA;
                    // Read before the next command goes out, so the text is still that of the line
                    // which caused the start, such as login.
                    g_Run->statusAtStart = ItemText(hDlg, kLinkStatusControl);
                    WriteCommString(g_Run->param ? CmdAt().c_str() : CmdSendVData(false).c_str());
                    return 1;
                case WMU_DATA:
                    g_Run->lines.push_back(Escaped(g_RxLine));
                    // The automatic end: stop, close the port inside the data send.
                    if (g_Run->lines.size() == g_Run->endAfter) {
                        // The new line is already counted, so endAfter 500 stops on the 500th and
                        // 0 never matches. EndRun closes the port, so Stop has to be written
                        // before it.
                        WriteCommString(CmdStop(false).c_str());
                        EndRun(hDlg, 1);
                    }
                    return 1;
                case WMU_PARAM_REPLY:
                    // The string is copied because lParam is only a pointer; the test compares the
                    // replies after the dialog is gone.
                    g_Run->replies.emplace_back(reinterpret_cast<const char16_t*>(lParam));
                    // A reply that begins with ok ends the dialogue with logoff; a different one
                    // is acknowledged with ok, which brings the next reply.
                    if (g_Run->replies.back().rfind(u"ok", 0) == 0) {
                        WriteCommString(CmdLogoff().c_str());
                        EndRun(hDlg, 1);
                    } else {
                        WriteCommString(CmdOk().c_str());
                    }
                    return 1;
                case WMU_PHASE_END:
                    ++g_Run->phaseEnds;
                    // In LINK_PARAM the phase end is the cue to send the parameters; in the other
                    // states it is only counted.
                    if (g_Run->param && g_LinkState == LINK_PARAM) WriteCommString(CmdParameters(g_Settings, 0).c_str());
                    return 1;
            }
            return 1;
    }
    return 0;
}

class KitLink : public testing::Test {
protected:
    void SetUp() override {
        LinkResetForTest();
        g_Settings = SETTINGS{};
        InstallKitLinkHost();
        g_Run = &run_;
    }
    void TearDown() override {
        ClosePort(g_hComm);
        // The reader may be waiting in a send, so the queue is pumped until it is gone; only then
        // may the host and g_Run be taken away.
        EXPECT_TRUE(drv_.PumpUntil([] { return LinkReaderCount() == 0; }));
        ClosePort(g_hComm);
        SetLinkHost(nullptr);
        g_Run = nullptr;
    }
    // Runs the dialog until it ended itself (or cond holds, then cancels it).
    intptr_t RunLinkDialog(std::function<bool()> until = {}) {
        drv_.OnDialog(kLinkDialog).Do([this, until](Window hDlg) {
            EXPECT_TRUE(drv_.PumpUntil([&] { return run_.ended || (until && until()); }));
            // Also reached when the wait timed out, so that the modal dialog ends and the test
            // fails instead of hanging.
            if (!run_.ended) drv_.Click(hDlg, ID_CANCEL);
        });
        return RunDialog(kLinkDialog, kNoWindow, LinkTestDlgProc);
    }
    TestDriver drv_;
    LinkRun run_;
};

TEST_F(KitLink, FiveHundredReadingsThroughTheKitAndAnEndInsideTheSend) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    // More readings than endAfter, so the dialog ends the measurement while the instrument still
    // has lines to send.
    sim.SetReadingCount(600);
    sim.SetProbes(2);
    run_.port = sim.UsePort(5);
    run_.endAfter = 500;
    EXPECT_EQ(RunLinkDialog(), 1);
    ASSERT_EQ(run_.lines.size(), 500u);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(run_.lines[i], Escaped(FromUtf8(sim.ReadingLine(i + 1) + "\r").c_str()));
    EXPECT_EQ(run_.statusAtStart, u"login");
    EXPECT_TRUE(drv_.PumpUntil([] { return LinkReaderCount() == 0; }));
    EXPECT_EQ(g_hComm.load(), -1);
    ASSERT_TRUE(sim.WaitForCommands(3));
    // One request comes from the second WMU_POLL, the other from WMU_START.
    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"Send/VData/1", "Send/VData/1", "Stop"}));
}

TEST_F(KitLink, ReaderBoxesComeFromTheWorker) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetPollAnswer("NO CARRIER");
    run_.port = sim.UsePort(5);
    drv_.AnswerBox(u"Kein Empfang!", ID_OK);
    // The box is shown first, the notification follows once it was closed.
    RunLinkDialog([this] { return run_.phaseEnds > 0; });
    ASSERT_EQ(drv_.Boxes().size(), 1u);
    const BoxRecord& box = drv_.Boxes()[0];
    EXPECT_TRUE(box.fromWorker);
    EXPECT_EQ(box.icon(), static_cast<unsigned>(BOX_ICON_ERROR));
    EXPECT_EQ(box.caption, kDefaultBoxCaption);
}

TEST_F(KitLink, PortThatDoesNotOpenShowsItsBoxAndALaterOpenWorks) {
    setenv("RIVORA_COM6", "/nonexistent/tty", 1);
    run_.port = u"COM6:";
    drv_.AnswerBox(u"Kann Comm-Port nicht", ID_OK);
    // No script is needed: the failed open ends the dialog with 2 during MSG_INITDIALOG.
    EXPECT_EQ(RunDialog(kLinkDialog, kNoWindow, LinkTestDlgProc), 2);
    ASSERT_EQ(drv_.Boxes().size(), 1u);
    EXPECT_EQ(drv_.Boxes()[0].text, u"Kann Comm-Port nicht öffnen");
    EXPECT_EQ(drv_.Boxes()[0].caption, u"Fehler");
    EXPECT_EQ(g_hComm.load(), -1);

    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetReadingCount(3);
    // Clears ended from the first attempt, which would otherwise finish the next wait at once.
    run_ = LinkRun{};
    run_.port = sim.UsePort(6);
    run_.endAfter = 3;
    EXPECT_EQ(RunLinkDialog(), 1);
    EXPECT_EQ(run_.lines.size(), 3u);
}

TEST_F(KitLink, VanishingInstrumentEndsTheReaderWithItsBox) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetReadingCount(0);
    run_.port = sim.UsePort(5);
    drv_.AnswerBox(u"unterbrochen", ID_OK);
    RunLinkDialog([&] {
        // The condition is evaluated again and again while pumping; Vanished() keeps the loss from
        // being requested twice. Waiting for LINK_DATA puts it in the middle of a data line, as
        // the text has no CR.
        if (g_LinkState == LINK_DATA && !sim.Vanished()) sim.VanishAfter("Q\t20.0");
        return run_.phaseEnds > 0;
    });
    EXPECT_TRUE(drv_.PumpUntil([] { return LinkReaderCount() == 0; }));
    ASSERT_EQ(drv_.Boxes().size(), 1u);
    EXPECT_EQ(drv_.Boxes()[0].text, kPortLostText);
    EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
}

// A data line completes, the reader waits in its send, and the UI thread
// closes and at once reopens the port before it got to that send: the open
// serves the send while it waits for the old reader, so the line arrives
// once, the old reader ends, and only then the new one starts.
TEST_F(KitLink, ReopenWhileTheReaderWaitsInASend) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetReadingCount(0);
    run_.port = sim.UsePort(5);
    drv_.OnDialog(kLinkDialog).Do([&](Window hDlg) {
        ASSERT_TRUE(drv_.PumpUntil([] { return g_LinkState == LINK_DATA; }));
        sim.SendBytes("Q\t1\r");
        // Not serving the queue: wait until the reader holds the line.
        for (int i = 0; i < 20000 && std::u16string_view(g_RxLastLine) != u"Q\t1"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(std::u16string_view(g_RxLastLine), u"Q\t1");
        EXPECT_EQ(ClosePort(g_hComm), 1);
        EXPECT_EQ(OpenPort(run_.port.c_str(), run_.deviceType), 1);
        // Checked without pumping in between: the line must have been delivered before OpenPort
        // returned.
        EXPECT_EQ(run_.lines, (std::vector<std::string>{"Q\\t1\\r"}));
        EXPECT_EQ(LinkReaderCount(), 1);
        drv_.Click(hDlg, ID_CANCEL);
    });
    EXPECT_EQ(RunDialog(kLinkDialog, kNoWindow, LinkTestDlgProc), 0);
    EXPECT_TRUE(drv_.Boxes().empty());
}

TEST_F(KitLink, ParametrisationRepliesArriveConvertedWithTheLine) {
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    sim.SetExtraReply("Salz \x84 gesetzt");
    run_.port = sim.UsePort(5);
    run_.param = true;
    EXPECT_EQ(RunLinkDialog(), 1);
    EXPECT_EQ(run_.replies, (std::vector<std::u16string>{u"Salz \u00D1 gesetzt", u"ok"}));
    EXPECT_EQ(run_.phaseEnds, 1);
    ASSERT_TRUE(sim.WaitForCommands(5));
    auto cmds = sim.Commands();
    // The commands follow the notifications: GoPar on the poll, at on the start, PPar on the phase
    // end, ok for the extra reply, logoff for the final ok. For PPar only the beginning is
    // compared, since the command is built from g_Settings.
    EXPECT_EQ(cmds[0], "GoPar");
    EXPECT_EQ(cmds[1], "at");
    EXPECT_EQ(cmds[2].rfind("PPar/L/1/0/", 0), 0u);
    EXPECT_EQ(cmds[3], "ok");
    EXPECT_EQ(cmds[4], "logoff");
}

}  // namespace

RIV_DIALOG(kLinkTemplate);
