// tools/instrument-sim as a process of its own, with its faults from the
// command line, against the real port and reader of this build.
#include "InstrumentSim.h"
#include "PortFixture.h"
#include "SimTool.h"
#include "link/LinkPort.h"
#include "stations/Settings.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<std::string> args;
    int deviceType;
    const char16_t* poll;   // the host's poll, sent until something arrives (three times at most)
    const char16_t* start;  // sent when the data phase begins, or nullptr
    int answeredAt;         // the poll that gets the first event; 0: none
    std::vector<std::string> events;
    bool vanishes;  // the tool ends by itself
};

std::string Digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + i % 10));
    return s;
}

const std::vector<std::string> kLogin = {"status login", "post fg START"};
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ToolThroughTheLink : public PortFixture, public testing::WithParamInterface<Case> {};

TEST_P(ToolThroughTheLink, FaultsFromTheCommandLine) {
    const Case& c = GetParam();
    std::vector<std::string> args = {"--interval", "0"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SimTool tool(args);
    std::string path = tool.Path();
    ASSERT_FALSE(path.empty()) << tool.Err();
    setenv("RIVORA_COM3", path.c_str(), 1);
    g_Settings.deviceType = c.deviceType;
    ASSERT_EQ(OpenPort(u"COM3:", c.deviceType), 1);
    g_hCommDlg = 7;
    ui_.SetDialog([&](int code, const char16_t*) {
        if (code != WMU_START) return;
        g_LinkState = LINK_DATA;
        if (c.start) WriteCommString(c.start);
    });
    g_LinkState = LINK_POLL;
    int answered = 0;
    for (int k = 1; k <= 3 && answered == 0; ++k) {
        WriteCommString(c.poll);
        ASSERT_TRUE(tool.WaitForCommands(static_cast<std::size_t>(k))) << tool.Err();
        // the reply, when one comes, was queued before the trace showed the poll
        if (ui_.Pump([&] { return !ui_.Events().empty(); }, k == c.answeredAt ? 5000 : 100)) answered = k;
    }
    EXPECT_EQ(answered, c.answeredAt);
    ui_.Pump([&] { return ui_.Events().size() >= c.events.size(); });
    ui_.Pump([] { return false; }, 50);  // nothing more comes
    EXPECT_EQ(ui_.Events(), c.events);
    if (c.vanishes) {
        EXPECT_EQ(tool.Wait(), 0) << tool.Err();
    }
}

const char16_t kPoll[] = u"Send/VData/1\r";
const std::string kCut = "send reg DATA " + Digits(kRxMaxChars) + "\\r [cut]";

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolThroughTheLink,
    testing::Values(
        Case{"Readings", {"--count", "2"}, DEV_RX5, kPoll, kPoll, 1,
             kLogin + std::vector<std::string>{"send reg DATA Q\\t20.00\\t1.000\\r", "send reg DATA Q\\t20.00\\t2.000\\r"},
             false},
        // the real dialogs poll every 2 s; the third poll is answered
        Case{"UnansweredPollsRecover", {"--unanswered-polls", "2", "--count", "1", "--probes", "2"}, DEV_LX7N, kPoll,
             kPoll, 3, kLogin + std::vector<std::string>{"send reg DATA Q\\t20.00\\t1.000\\t21.00\\t1.001\\r"}, false},
        Case{"Silent", {"--silent"}, DEV_RX5, kPoll, kPoll, 0, {}, false},
        Case{"ModemNoCarrier", {"--kind", "modem", "--modem-reply", "NO CARRIER"}, DEV_RX5, kPoll, nullptr, 1,
             {"status NO CARRIER", "box Kein Empfang!", "post fg PHASE_END"}, false},
        Case{"VanishesAfterAReading", {"--count", "5", "--vanish-after", "2", "--partial", "Q\\t20.0"}, DEV_RX5, kPoll,
             kPoll, 1,
             kLogin + std::vector<std::string>{"send reg DATA Q\\t20.00\\t1.000\\r", "send reg DATA Q\\t20.00\\t2.000\\r",
                                               "box " + Escaped(kPortLostText), "post fg PHASE_END"},
             true},
        Case{"OverlongLineAfterTheFirstReading", {"--count", "2", "--readings", "s", "--overlong", "300@1"}, DEV_VX5,
             kPoll, kPoll, 1, {"status login", "post fg START", "send reg DATA S\\t1\\r", kCut, "send reg DATA S\\t2\\r"},
             false},
        Case{"CurrentMeter", {"--kind", "current-meter", "--count", "1"}, DEV_VX5, u"PPar/P/1/1/5\r", u"Freigabe\r", 1,
             {"status ok", "post reg START", "send reg DATA S\\t1\\r"}, false},
        Case{"Parametrisation", {"--kind", "parametrisation"}, DEV_LX7N, u"GoPar\r", nullptr, 1,
             {"status Parametrierung bereit", "post fg START"}, false}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(ToolUsage, BadOptionsEndWithAMessageAndStatusTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--kind", "thermometer"}, {"--probes", "5"},       {"--count", "-1"},   {"--garbage", "10@x"},
        {"--poll-answer", "\\q"},  {"--partial", "Q"},      {"--baud", "4800"},  {"--kind"},
        {"--unknown"},            {"--device", "/nonexistent/tty", "--baud", "12345"},
    };
    for (const auto& args : bad) {
        SimTool tool(args);
        EXPECT_EQ(tool.Wait(), 2) << args[0];
        EXPECT_EQ(tool.Out(), "") << args[0];
        EXPECT_NE(tool.Err().find("instrument-sim: "), std::string::npos) << tool.Err();
    }
    SimTool missing({"--device", "/nonexistent/tty"});
    EXPECT_EQ(missing.Wait(), 1);
    EXPECT_NE(missing.Err().find("/nonexistent/tty"), std::string::npos) << missing.Err();
    SimTool help({"--help"});
    EXPECT_EQ(help.Wait(), 0);
    EXPECT_NE(help.Out().find("--unanswered-polls N"), std::string::npos);
}

// What a tool wrote before it ended is read even when it ended before the
// wait began, as a loaded machine can make happen any time.
TEST(ToolUsage, WhatAnEndedToolWroteIsKept) {
    SimTool tool({"--unknown"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(tool.Wait(), 2);
    EXPECT_NE(tool.Err().find("instrument-sim: "), std::string::npos) << tool.Err();
}

// A pseudo-terminal the test holds, raw; name is its other side.
void OpenRawPty(int& master, std::string& name) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    char buf[128];
    ASSERT_EQ(ptsname_r(master, buf, sizeof buf), 0);
    name = buf;
    termios t{};
    tcgetattr(master, &t);
    cfmakeraw(&t);
    tcsetattr(master, TCSANOW, &t);
}

// --device: the tool speaks on a terminal it is given; here the other side
// of a pseudo-terminal that the test holds.
TEST(ToolDevice, ServesAGivenTerminal) {
    int master = -1;
    std::string name;
    ASSERT_NO_FATAL_FAILURE(OpenRawPty(master, name));
    {
        SimTool tool({"--device", name, "--baud", "4800", "--interval", "0", "--count", "1", "--readings", "bare"});
        ASSERT_EQ(tool.Path(), name) << tool.Err();
        const std::string cmd = "Send/VData/1\r";
        ASSERT_EQ(::write(master, cmd.data(), cmd.size()), static_cast<ssize_t>(cmd.size()));
        ASSERT_TRUE(tool.WaitForCommands(1));
        ASSERT_EQ(::write(master, cmd.data(), cmd.size()), static_cast<ssize_t>(cmd.size()));
        std::string got;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (got.size() < 12 && std::chrono::steady_clock::now() < deadline) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buf[64];
                ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0) got.append(buf, static_cast<std::size_t>(n));
            }
        }
        EXPECT_EQ(got, "login\r1.512\r");
    }
    ::close(master);
}

// On a given terminal the host's side is unknown: waiting until the host has
// read all comes down to waiting until idle.
TEST(ToolDevice, WaitUntilReadOnAGivenTerminalWaitsUntilIdle) {
    int master = -1;
    std::string name;
    ASSERT_NO_FATAL_FAILURE(OpenRawPty(master, name));
    {
        InstrumentSim sim(InstrumentSim::Kind::Conductivity, name, 38400);
        EXPECT_TRUE(sim.WaitUntilRead(1000));
    }
    ::close(master);
}

}  // namespace
