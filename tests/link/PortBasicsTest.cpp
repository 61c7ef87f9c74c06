// What the port does whatever delivers the reader's notifications: these
// tests run in the binary with the stand-in UI and in the one with the real
// kit, each providing the hooks of PortBasics.h.
#include "InstrumentSim.h"
#include "PortBasics.h"
#include "link/Commands.h"
#include "link/LinkPort.h"
#include "platform/Build.h"
#include "stations/Settings.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <vector>

namespace {

// Entries in /proc/self/fd, or 0 when it cannot be read. The count includes "." and ".." and the
// descriptor opendir itself holds, so only the difference between two calls means anything.
int OpenDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> b) { return {b.begin(), b.end()}; }

class PortBasics : public testing::Test {
protected:
    void SetUp() override {
        LinkResetForTest();
        g_Settings = SETTINGS{};
        InstallTestHost();
    }
    // The order matters: closing lets the reader end, pumping keeps a host in service until it
    // has, and only then is the host removed. The peak then shows that no two readers ran at once
    // during the test.
    void TearDown() override {
        ClosePort(g_hComm);
        EXPECT_TRUE(PumpTestHost([] { return LinkReaderCount() == 0; }));
        RemoveTestHost();
        EXPECT_LE(LinkReaderPeak(), 1);
    }
    // UsePort points COM2 at the simulator's terminal. The device type goes into the settings as
    // well as the call, because the link reads it from there.
    int Open(InstrumentSim& sim, int deviceType) {
        g_Settings.deviceType = deviceType;
        return OpenPort(sim.UsePort(2).c_str(), deviceType);
    }
};

// Baud and flow control as the device reports them after the open.
TEST_F(PortBasics, LineSettingsPerDeviceType) {
    // The last two types have no constant and must get the same line as DEV_RX5. The flow columns
    // differ by build: DEV_LX7N wants RTS/CTS on the desktop but XON/XOFF on the handheld.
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
        {-1, 38400, SerialFlow::XonXoff, SerialFlow::XonXoff},
    };
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    for (const auto& c : cases) {
        ASSERT_EQ(Open(sim, c.type), 1) << c.type;
        EXPECT_EQ(sim.Baud(), c.baud) << c.type;
        // Read through the simulator's own descriptor of the same terminal, so this is what the
        // open really set.
        termios t = sim.LineSettings();
        SerialFlow want = kHandheld ? c.handheld : c.desktop;
        // Both flags are checked each time, so that None, as for DEV_GX7N on the handheld, demands
        // that both are off.
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, want == SerialFlow::RtsCts) << c.type;
        EXPECT_EQ((t.c_iflag & IXON) != 0, want == SerialFlow::XonXoff) << c.type;
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ(ClosePort(g_hComm), 1);
        EXPECT_EQ(g_hComm.load(), -1);
    }
}

TEST_F(PortBasics, CommandsLeaveAsTheBuildSendsThem) {
    InstrumentSim sim(InstrumentSim::Kind::Modem);
    // A modem would answer every command; silent, it only records.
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
        // The handheld sends one byte per character, the desktop adds a zero high byte after it:
        // "Stop\r" makes 5 bytes or 10.
        for (const char* p = c.text; *p; ++p) {
            want.push_back(static_cast<std::uint8_t>(*p));
            if (!kHandheld) want.push_back(0);
        }
        // The wait ends at this many bytes or more; the comparison below then also catches a
        // surplus that has already arrived.
        ASSERT_TRUE(sim.WaitForBytes(want.size()));
        EXPECT_EQ(sim.Received(), want) << c.text;
    }
    sim.ClearReceived();
    // The same command again with its bytes spelled out, so the check does not rest on the loop
    // above alone.
    WriteCommString(u"Stop\r");
    ASSERT_TRUE(sim.WaitForBytes(kHandheld ? 5 : 10));
    EXPECT_EQ(sim.Received(), kHandheld ? Bytes({0x53, 0x74, 0x6F, 0x70, 0x0D})
                                        : Bytes({0x53, 0, 0x74, 0, 0x6F, 0, 0x70, 0, 0x0D, 0}));
    sim.ClearReceived();
    // Only the low byte goes out, and it is not widened in either build: 0x1A5 arrives as the
    // single byte 0xA5.
    EXPECT_EQ(WriteCommByte(0x1A5), 1);
    ASSERT_TRUE(sim.WaitForBytes(1));
    EXPECT_EQ(sim.Received(), Bytes({0xA5}));
    // Closed: commands are lost without a message.
    ClosePort(g_hComm);
    WriteCommString(u"Stop\r");
    EXPECT_LT(WriteCommByte('x'), 0);
}


TEST_F(PortBasics, CloseEndsTheReaderAndTheNextFileIsNeverRead) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    EXPECT_EQ(ClosePort(-1), 0);
    ASSERT_EQ(Open(sim, DEV_VX5), 1);
    // Kept now because ClosePort sets g_hComm to -1.
    int oldFd = g_hComm;
    g_LinkState = LINK_DATA;
    EXPECT_EQ(ClosePort(g_hComm), 1);
    EXPECT_EQ(g_hComm.load(), -1);
    // The pipe below may be made only after the reader is gone, or the test would not show that a
    // finished close leaves the number alone.
    ASSERT_TRUE(PumpTestHost([] { return LinkReaderCount() == 0; }));
    // The number is free again: a file opened now may get it, and no reader
    // takes its bytes.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // New descriptors take the lowest free numbers, so one end of the pipe should get the old one;
    // otherwise the test would prove nothing about reuse.
    EXPECT_TRUE(fds[0] == oldFd || fds[1] == oldFd);
    // The pipe and the simulator get different lines, so the text read back tells which source it
    // came from.
    ASSERT_EQ(write(fds[1], "Q\t1\r", 4), 4);
    sim.SendBytes("Q\t2\r");
    // Zeroed and longer than the four bytes expected, so the text is terminated for the
    // comparison.
    char buf[8] = {};
    EXPECT_EQ(read(fds[0], buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Q\t1\r");
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(g_RxLastLine[0], 0);  // no line reached the machine
}


TEST_F(PortBasics, ThousandOpensAndClosesLeaveOneReaderAndNoDescriptor) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.UsePort(2);
    // Taken after the simulator is built, so its descriptors are in both counts.
    int before = OpenDescriptors();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(OpenPort(u"COM2:", DEV_LX7N), 1) << i;
        // Nothing is pumped inside the loop, so each open must cope with a reader whose end the
        // host has not yet served.
        ASSERT_LE(LinkReaderCount(), 1);
        ASSERT_EQ(ClosePort(g_hComm), 1);
    }
    ASSERT_TRUE(PumpTestHost([] { return LinkReaderCount() == 0; }));
    EXPECT_EQ(OpenDescriptors(), before);
    // Exactly 1: readers did run, but never two together.
    EXPECT_EQ(LinkReaderPeak(), 1);
}

}  // namespace
