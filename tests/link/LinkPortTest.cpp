#include "FakeUi.h"
#include "InstrumentSim.h"
#include "link/Commands.h"
#include "link/LinkPort.h"
#include "platform/Build.h"
#include "platform/Text.h"
#include "stations/Settings.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

int OpenDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> b) { return {b.begin(), b.end()}; }

// What a dialog of a conductivity instrument does with the notifications.
void PollingDialog(FakeUi& ui, std::vector<std::string>* lines) {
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

class LinkPort : public testing::Test {
protected:
    void SetUp() override {
        LinkResetForTest();
        g_Settings = SETTINGS{};
        SetLinkHost(&ui_);
    }
    void TearDown() override {
        ClosePort(g_hComm);
        EXPECT_TRUE(ui_.Pump([] { return LinkReaderCount() == 0; }));
        ClosePort(g_hComm);  // lets go of a port that vanished
        SetLinkHost(nullptr);
        EXPECT_LE(LinkReaderPeak(), 1);
    }
    int Open(InstrumentSim& sim, int deviceType) {
        g_Settings.deviceType = deviceType;
        return OpenPort(sim.UsePort(2).c_str(), deviceType);
    }
    FakeUi ui_;
};

TEST(SerialNames, ProgramNamesMapToHostDevices) {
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

// Baud and flow control as the device reports them after the open.
TEST_F(LinkPort, LineSettingsPerDeviceType) {
    struct {
        int type;
        int baud;
        SerialFlow desktop;
        SerialFlow handheld;
    } cases[] = {
        {DEV_RX5, 38400, SerialFlow::XonXoff, SerialFlow::XonXoff},
        {DEV_LX7N, 38400, SerialFlow::RtsCts, SerialFlow::XonXoff},
        {DEV_GX7N, 4800, SerialFlow::RtsCts, SerialFlow::None},
        {DEV_VX5, 38400, SerialFlow::RtsCts, SerialFlow::XonXoff},
        {17, 38400, SerialFlow::XonXoff, SerialFlow::XonXoff},
    };
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    for (const auto& c : cases) {
        ASSERT_EQ(Open(sim, c.type), 1) << c.type;
        EXPECT_EQ(sim.Baud(), c.baud) << c.type;
        termios t = sim.LineSettings();
        SerialFlow want = kHandheld ? c.handheld : c.desktop;
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, want == SerialFlow::RtsCts) << c.type;
        EXPECT_EQ((t.c_iflag & IXON) != 0, want == SerialFlow::XonXoff) << c.type;
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ(ClosePort(g_hComm), 1);
        EXPECT_EQ(g_hComm.load(), -1);
    }
}

TEST_F(LinkPort, CommandsLeaveAsTheBuildSendsThem) {
    InstrumentSim sim(InstrumentSim::Kind::Modem);
    sim.SetSilent(true);
    ASSERT_EQ(Open(sim, DEV_LX7N), 1);
    struct {
        std::u16string cmd;
        const char* text;
    } cases[] = {
        {CmdStop(true), "Stop\r"},
        {CmdGoPar(), "GoPar\r"},
        {CmdDateTime(5, 3, 2014, 8, 7, 9), "PDaz/Z/05.03.2014/08:07:09\r"},
        {u"\u00B0\r", "\xB0\r"},  // user text in the host's codes
    };
    for (const auto& c : cases) {
        sim.ClearReceived();
        WriteCommString(c.cmd.c_str());
        std::vector<std::uint8_t> want;
        for (const char* p = c.text; *p; ++p) {
            want.push_back(static_cast<std::uint8_t>(*p));
            if (!kHandheld) want.push_back(0);
        }
        ASSERT_TRUE(sim.WaitForBytes(want.size()));
        EXPECT_EQ(sim.Received(), want) << c.text;
    }
    sim.ClearReceived();
    WriteCommString(u"Stop\r");
    ASSERT_TRUE(sim.WaitForBytes(kHandheld ? 5 : 10));
    EXPECT_EQ(sim.Received(), kHandheld ? Bytes({0x53, 0x74, 0x6F, 0x70, 0x0D})
                                        : Bytes({0x53, 0, 0x74, 0, 0x6F, 0, 0x70, 0, 0x0D, 0}));
    sim.ClearReceived();
    EXPECT_EQ(WriteCommByte(0x1A5), 1);
    ASSERT_TRUE(sim.WaitForBytes(1));
    EXPECT_EQ(sim.Received(), Bytes({0xA5}));
    // Closed: commands are lost without a message.
    ClosePort(g_hComm);
    WriteCommString(u"Stop\r");
    EXPECT_LT(WriteCommByte('x'), 0);
}

TEST_F(LinkPort, FailedOpensShowTheirBoxAndALaterOpenTriesAgain) {
    setenv("RIVORA_COM4", "/nonexistent/tty", 1);
    EXPECT_EQ(OpenPort(u"COM4:", DEV_RX5), 0);
    EXPECT_EQ(OpenPort(u"LPT1:", DEV_RX5), 0);
    setenv("RIVORA_COM4", "/dev/null", 1);  // exists, but is no serial line
    EXPECT_EQ(OpenPort(u"COM4:", DEV_RX5), 0);
    EXPECT_EQ(g_hComm.load(), -1);
    EXPECT_EQ(LinkReaderCount(), 0);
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
        ui_.PostToSelf(WMU_POLL);
        ASSERT_TRUE(ui_.Pump([&] { return lines.size() >= 500; })) << lines.size() << ::testing::PrintToString(ui_.Events()) << ::testing::PrintToString(sim.Commands());
        ASSERT_TRUE(sim.WaitUntilIdle());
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

TEST_F(LinkPort, CloseEndsTheReaderAndTheNextFileIsNeverRead) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    EXPECT_EQ(ClosePort(-1), 0);
    ASSERT_EQ(Open(sim, DEV_VX5), 1);
    int oldFd = g_hComm;
    g_LinkState = LINK_DATA;
    EXPECT_EQ(ClosePort(g_hComm), 1);
    EXPECT_EQ(g_hComm.load(), -1);
    ASSERT_TRUE(ui_.Pump([] { return LinkReaderCount() == 0; }));
    // The number is free again: a file opened now may get it, and no reader
    // takes its bytes.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_TRUE(fds[0] == oldFd || fds[1] == oldFd);
    ASSERT_EQ(write(fds[1], "Q\t1\r", 4), 4);
    sim.SendBytes("Q\t2\r");
    char buf[8] = {};
    EXPECT_EQ(read(fds[0], buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Q\t1\r");
    close(fds[0]);
    close(fds[1]);
    EXPECT_TRUE(ui_.DataLines().empty());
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
    sim.SendBytes("\r");
    sim.SendOverlongLine(1000);
    sim.SendBytes("S\t99\r");
    ASSERT_TRUE(ui_.Pump([&] { return !lines.empty() && lines.back() == "S\\t99\\r"; }));
    ASSERT_GE(lines.size(), 2u);
    std::string cut;
    for (int i = 0; i < kRxMaxChars; ++i) cut.push_back(static_cast<char>('0' + i % 10));
    EXPECT_EQ(lines[lines.size() - 2], cut + "\\r");
    EXPECT_NE(g_hComm.load(), -1) << ::testing::PrintToString(ui_.Events());
}

TEST_F(LinkPort, VanishingMidLineEndsTheReaderCleanly) {
    auto sim = std::make_unique<InstrumentSim>(InstrumentSim::Kind::Conductivity);
    ASSERT_EQ(Open(*sim, DEV_RX5), 1);
    g_LinkState = LINK_DATA;
    sim->SendBytes("Q\t20.0");
    ASSERT_TRUE(ui_.Pump([] { return g_RxIndex == 6; }));
    sim->VanishAfter("");
    ASSERT_TRUE(ui_.Pump([] { return LinkReaderCount() == 0; }));
    EXPECT_EQ(g_hComm.load(), -1);
    EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
    EXPECT_EQ(g_RxIndex.load(), 6);
    EXPECT_EQ(ui_.Events(), (std::vector<std::string>{"box " + Escaped(kPortLostText), "post fg PHASE_END"}));
    // A dialog's close afterwards changes nothing; a new instrument opens.
    EXPECT_EQ(ClosePort(g_hComm), 0);
    sim = std::make_unique<InstrumentSim>(InstrumentSim::Kind::Conductivity);
    EXPECT_EQ(Open(*sim, DEV_RX5), 1);
}

TEST_F(LinkPort, ThousandOpensAndClosesLeaveOneReaderAndNoDescriptor) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.UsePort(2);
    int before = OpenDescriptors();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(OpenPort(u"COM2:", DEV_LX7N), 1) << i;
        ASSERT_LE(LinkReaderCount(), 1);
        ASSERT_EQ(ClosePort(g_hComm), 1);
    }
    ASSERT_TRUE(ui_.Pump([] { return LinkReaderCount() == 0; }));
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(LinkReaderPeak(), 1);
}

}  // namespace
