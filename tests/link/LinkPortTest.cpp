/*
 * Tests the serial link over a simulated instrument's port, without the UI kit. FakeUi takes the
 * host's place: the reader thread notifies it, and the test thread must pump it, since a data send
 * blocks the reader until it is handled. The dialog functions here answer by writing commands,
 * changing g_LinkState or closing the port. The tests then compare the recorded events, the
 * received lines and the commands the instrument saw.
 */
#include "FakeUi.h"
#include "InstrumentSim.h"
#include "PortBasics.h"
#include "PortFixture.h"
#include "link/Commands.h"
#include "link/LinkPort.h"
#include "platform/Build.h"
#include "platform/Text.h"
#include "stations/Settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
FakeUi s_BasicsUi;
}  // namespace

void InstallTestHost() {
    // Drops the events and the dialog function of an earlier test; with an empty function FakeUi
    // takes items off the queue without calling anything.
    s_BasicsUi.Clear();
    s_BasicsUi.SetDialog({});
    SetLinkHost(&s_BasicsUi);
}
void RemoveTestHost() { SetLinkHost(nullptr); }
bool PumpTestHost(const std::function<bool()>& pred) { return s_BasicsUi.Pump(pred); }

namespace {

// What a dialog of a conductivity instrument does with the notifications.
void PollingDialog(FakeUi& ui, std::vector<std::string>* lines) {
    // The function keeps a reference to ui and the bare pointer, so both must outlive its use; a
    // null lines leaves readings unrecorded.
    ui.SetDialog([&ui, lines](int code, const char16_t*) {
        switch (code) {
            case WMU_POLL:
                if (g_LinkState == LINK_CONNECTED) {
                    g_LinkState = LINK_POLL;
                    ui.PostToSelf(WMU_POLL);  // the first tick of the poll timer
                } else {
                    ResetRxLine(g_hComm);
                    WriteCommString(CmdSendVData(true).c_str());
                }
                break;
            case WMU_START:
                g_LinkState = LINK_DATA;
                WriteCommString(CmdSendVData(false).c_str());
                break;
            case WMU_DATA:
                if (lines) lines->push_back(Escaped(g_RxLine));
                break;
        }
    });
}

class LinkPort : public PortFixture {
protected:
    int Open(InstrumentSim& sim, int deviceType) {
        // The line handling reads the type from g_Settings, so it is set there as well as passed
        // to the open.
        g_Settings.deviceType = deviceType;
        return OpenPort(sim.UsePort(2).c_str(), deviceType);
    }
};

TEST(SerialNames, ProgramNamesMapToHostDevices) {
    // COM1 to COM8 map to ttyS0 to ttyS7, so the number drops by one; case and one final colon do
    // not matter, and a RIVORA_COM variable overrides the default. Other names give an empty
    // device.
    unsetenv("RIVORA_COM1");
    unsetenv("RIVORA_COM8");
    setenv("RIVORA_COM3", "/dev/ttyUSB0", 1);
    struct {
        const char16_t* name;
        const char* device;
    } cases[] = {
        {u"COM1:", "/dev/ttyS0"}, {u"com8", "/dev/ttyS7"}, {u"COM3:", "/dev/ttyUSB0"}, {u"COM0:", ""},
        {u"COM9:", ""},           {u"LPT1:", ""},          {u"", ""},                  {u"COM1::", ""},
        {u"/dev/ttyS0", ""},      {u"COM12:", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SerialHostDevice(c.name), c.device) << ToUtf8(c.name);
    unsetenv("RIVORA_COM3");
}

TEST_F(LinkPort, FailedOpensShowTheirBoxAndALaterOpenTriesAgain) {
    setenv("RIVORA_COM4", "/nonexistent/tty", 1);
    EXPECT_EQ(OpenPort(u"COM4:", DEV_RX5), 0);
    EXPECT_EQ(OpenPort(u"LPT1:", DEV_RX5), 0);
    // exists, but is no serial line; a file of its own, since the other
    // build's test may hold a shared device such as /dev/null at this moment
    char notTty[] = "/tmp/riv-notty-XXXXXX";
    int fd = mkstemp(notTty);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("RIVORA_COM4", notTty, 1);
    EXPECT_EQ(OpenPort(u"COM4:", DEV_RX5), 0);
    unlink(notTty);
    EXPECT_EQ(g_hComm.load(), -1);
    EXPECT_EQ(LinkReaderCount(), 0);
    // A missing device and an unknown port name give the same box; the plain file can be opened
    // but not configured, which gives the other.
    EXPECT_EQ(ui_.Events(), (std::vector<std::string>{
                                "box Kann Comm-Port nicht \\xF6ffnen | Fehler",
                                "box Kann Comm-Port nicht \\xF6ffnen | Fehler",
                                "box Unable to configure the serial port | Error",
                            }));
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    setenv("RIVORA_COM4", sim.DevicePath().c_str(), 1);
    EXPECT_EQ(OpenPort(u"COM4:", DEV_RX5), 1);
    EXPECT_NE(g_hComm.load(), -1);
    // Exclusive: the open port cannot be opened a second time, and the
    // attempt leaves it open.
    EXPECT_EQ(SerialPort::OpenDevice(sim.DevicePath()), nullptr);
    int open = g_hComm;
    EXPECT_EQ(OpenPort(u"COM4:", DEV_RX5), 0);
    EXPECT_EQ(g_hComm.load(), open);
    EXPECT_EQ(LinkReaderCount(), 1);
}

TEST_F(LinkPort, PollLoginThenFiveHundredReadingsInOrder) {
    for (int type : {DEV_LX7N, DEV_RX5}) {
        InstrumentSim sim(InstrumentSim::Kind::Conductivity);
        sim.SetReadingCount(500);
        sim.SetProbes(4);
        std::vector<std::string> lines;
        PollingDialog(ui_, &lines);
        ASSERT_EQ(Open(sim, type), 1);
        g_hCommDlg = 7;
        g_LinkState = LINK_CONNECTED;
        // No dialog procedure starts things here, so the test sets the state and posts the first
        // poll itself.
        ui_.PostToSelf(WMU_POLL);
        ASSERT_TRUE(ui_.Pump([&] { return lines.size() >= 500; })) << lines.size() << ::testing::PrintToString(ui_.Events()) << ::testing::PrintToString(sim.Commands());
        ASSERT_TRUE(sim.WaitUntilIdle());
        // The predicate is never true, so this handles whatever arrives for another 20 ms; a
        // surplus line would break the count of 500 below.
        ui_.Pump([] { return false; }, 20);
        ASSERT_EQ(lines.size(), 500u);
        for (int i = 0; i < 500; ++i) ASSERT_EQ(lines[i], Escaped(FromUtf8(sim.ReadingLine(i + 1) + "\r").c_str()));
        EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"Send/VData/1", "Send/VData/1"}));
        WriteCommString(CmdStop(false).c_str());
        g_LinkState = LINK_IDLE;
        EXPECT_EQ(ClosePort(g_hComm), 1);
        ASSERT_TRUE(ui_.Pump([] { return LinkReaderCount() == 0; }));
        ASSERT_TRUE(sim.WaitForCommands(3));
        EXPECT_EQ(sim.Commands().back(), "Stop");
        ui_.Clear();
    }
}

// The automatic end of a measurement closes the port from inside the
// reader's data send; the reader then ends, and the next open runs.
TEST_F(LinkPort, CloseFromInsideADataSend) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    int seen = 0;
    ui_.SetDialog([&](int code, const char16_t*) {
        if (code == WMU_DATA && ++seen == 3) {
            WriteCommString(CmdStop(false).c_str());
            g_LinkState = LINK_IDLE;
            ClosePort(g_hComm);
        }
    });
    ASSERT_EQ(Open(sim, DEV_RX5), 1);
    g_LinkState = LINK_DATA;
    std::string burst;
    for (int i = 1; i <= 50; ++i) burst += "Q\t" + std::to_string(i) + "\r";
    sim.SendBytes(burst);
    ASSERT_TRUE(ui_.Pump([&] { return seen >= 3 && LinkReaderCount() == 0; }));
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(g_hComm.load(), -1);
    ASSERT_EQ(Open(sim, DEV_RX5), 1);
}

// Faults from the instrument: garbage, an over-long line, silence. The
// reader keeps taking lines, and the next good line arrives whole.
TEST_F(LinkPort, GarbageAndOverlongLinesThroughThePort) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetSilent(true);
    std::vector<std::string> lines;
    ui_.SetDialog([&](int code, const char16_t*) {
        if (code == WMU_DATA) lines.push_back(Escaped(g_RxLine));
    });
    ASSERT_EQ(Open(sim, DEV_VX5), 1);
    g_LinkState = LINK_DATA;
    sim.SendGarbage(5000, 7);
    // Ends whatever line the garbage left open, so the over-long line starts fresh.
    sim.SendBytes("\r");
    sim.SendOverlongLine(1000);
    sim.SendBytes("S\t99\r");
    ASSERT_TRUE(ui_.Pump([&] { return !lines.empty() && lines.back() == "S\\t99\\r"; }));
    ASSERT_GE(lines.size(), 2u);
    std::string cut;
    for (int i = 0; i < kRxMaxChars; ++i) cut.push_back(static_cast<char>('0' + i % 10));
    // Garbage may hold CRs of its own, so the number of lines before is open and the check counts
    // from the end.
    EXPECT_EQ(lines[lines.size() - 2], cut + "\\r");
    EXPECT_NE(g_hComm.load(), -1) << ::testing::PrintToString(ui_.Events());
}

// Leaving the program with the port open (or its reader still on the way
// out) ends cleanly.
TEST(LinkPortExit, ExitWithThePortOpen) {
    // This style runs the child as a fresh process instead of a bare fork, which matters because
    // reader threads are in play.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Code 7 shows that the open worked and the exit came through; a failed open gives 1.
    // std::exit runs static destructors but does not unwind sim, so nothing in the block closes
    // the port beforehand.
    EXPECT_EXIT(
        {
            InstrumentSim sim(InstrumentSim::Kind::Conductivity);
            g_LinkState = LINK_DATA;
            if (OpenPort(sim.UsePort(2).c_str(), DEV_RX5) != 1) std::exit(1);
            sim.SendBytes("Q\t1\rQ\t2\r");
            std::exit(7);
        },
        testing::ExitedWithCode(7), "");
}

TEST_F(LinkPort, VanishingMidLineEndsTheReaderCleanly) {
    auto sim = std::make_unique<InstrumentSim>(InstrumentSim::Kind::Conductivity);
    ASSERT_EQ(Open(*sim, DEV_RX5), 1);
    g_LinkState = LINK_DATA;
    sim->SendBytes("Q\t20.0");
    // Q, the tab and 20.0 make 6 characters, so the whole fragment is stored before the instrument
    // goes.
    ASSERT_TRUE(ui_.Pump([] { return g_RxIndex == 6; }));
    sim->VanishAfter("");
    ASSERT_TRUE(ui_.Pump([] { return LinkReaderCount() == 0; }));
    EXPECT_EQ(g_hComm.load(), -1);
    EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
    // The fragment stays in the buffer without being delivered: the events below hold no DATA.
    EXPECT_EQ(g_RxIndex.load(), 6);
    EXPECT_EQ(ui_.Events(), (std::vector<std::string>{"box " + Escaped(kPortLostText), "post fg PHASE_END"}));
    // A dialog's close afterwards changes nothing; a new instrument opens.
    EXPECT_EQ(ClosePort(g_hComm), 0);
    sim = std::make_unique<InstrumentSim>(InstrumentSim::Kind::Conductivity);
    EXPECT_EQ(Open(*sim, DEV_RX5), 1);
}

}  // namespace
