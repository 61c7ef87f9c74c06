// The instrument exchanges end to end over a pseudo-terminal: a stand-in
// dialog on the UI side, the simulated instrument on the other.
#include "FakeUi.h"
#include "InstrumentSim.h"
#include "link/Commands.h"
#include "link/LinkPort.h"
#include "platform/Text.h"
#include "stations/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kDialog = 42;

// Each test installs a handler that plays the dialog, then calls Start. The handler answers link
// messages with commands, the simulated instrument replies, and Pump runs the UI side until the
// awaited condition holds.
class Exchange : public testing::Test {
protected:
    // The link's state and the settings are globals, so both are reset before each test; otherwise
    // one exchange would begin in the state where the last one stopped.
    void SetUp() override {
        LinkResetForTest();
        g_Settings = SETTINGS{};
        SetLinkHost(&ui_);
        g_hCommDlg = kDialog;
    }
    // The host is detached only after the reader count has dropped to 0. A reader still running
    // could otherwise post to ui_ while the fixture is being destroyed.
    void TearDown() override {
        ClosePort(g_hComm);
        EXPECT_TRUE(ui_.Pump([] { return LinkReaderCount() == 0; }));
        SetLinkHost(nullptr);
    }
    // The handler must be installed before this call, because the poll posted at the end is what
    // sets the exchange going. The state is set to LINK_CONNECTED first, as the handlers treat a
    // poll in that state as the opening one.
    void Start(InstrumentSim& sim, int deviceType) {
        g_Settings.deviceType = deviceType;
        ASSERT_EQ(OpenPort(sim.UsePort(3).c_str(), deviceType), 1);
        g_LinkState = LINK_CONNECTED;
        ui_.PostToSelf(WMU_POLL);
    }
    FakeUi ui_;
};

TEST_F(Exchange, ParametrisationDialogue) {
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    sim.SetExtraReply("Ger\x84t");
    SlotCopy(g_Settings.salts[0].name, u"KCl");
    g_Settings.salts[0].factor = 1.86f;
    g_Settings.startStability = g_Settings.endStability = 1.0f;
    int step = 0;
    bool done = false;
    std::vector<std::u16string> replies;
    ui_.SetDialog([&](int code, const char16_t* lParam) {
        // The state is read once on entry, so the branches judge the state in which the message
        // was found, even though some of them change it.
        std::int32_t s = g_LinkState;
        if (code == WMU_POLL && s == LINK_CONNECTED) {
            // The first poll only moves the state on and posts another; GoPar goes out with the
            // second.
            g_LinkState = LINK_POLL;
            ui_.PostToSelf(WMU_POLL);
        } else if (code == WMU_POLL) {
            ResetRxLine(g_hComm);
            WriteCommString(CmdGoPar().c_str());
        } else if (code == WMU_START) {
            // The state changes before the command is written, so that even a quick reply already
            // finds LINK_DATA.
            g_LinkState = LINK_DATA;
            WriteCommString(CmdAt().c_str());
        } else if (code == WMU_PHASE_END && s == LINK_PARAM) {
            WriteCommString(CmdParameters(g_Settings, 2).c_str());
        } else if (code == WMU_PARAM_REPLY) {
            // The text is copied into a string, since replies are still examined after the handler
            // has returned.
            replies.emplace_back(lParam);
            // rfind with position 0 tests for the prefix "ok". Any other reply is acknowledged
            // with "ok", and only the instrument's own "ok" leads to the next step: date and time
            // at step 0, the stations at steps 1 and 2, logoff at step 3.
            if (replies.back().rfind(u"ok", 0) != 0) {
                WriteCommString(CmdOk().c_str());
            } else if (step == 0) {
                ++step;
                WriteCommString(CmdDateTime(5, 3, 2014, 8, 7, 9).c_str());
            } else if (step <= 2) {
                WriteCommString(CmdStation(static_cast<unsigned>(step), u"AB123", u"00" + std::u16string(1, char16_t(u'0' + step)), u"Bach").c_str());
                ++step;
            } else {
                WriteCommString(CmdLogoff().c_str());
                g_LinkState = LINK_IDLE;
                done = true;
            }
        }
    });
    Start(sim, DEV_LX7N);
    ASSERT_TRUE(ui_.Pump([&] { return done; }));
    // done is set as soon as logoff is written, which may be before the instrument has read it, so
    // the eleven commands are awaited separately.
    ASSERT_TRUE(sim.WaitForCommands(11));
    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{
                                  "GoPar", "at", "PPar/L/1/0/KCl/1.860/2/0/100.00/100.00/0/0/0/0", "ok",
                                  "PDaz/Z/05.03.2014/08:07:09", "ok", "PPar/S/1/0/AB123/001/Bach/0", "ok",
                                  "PPar/S/2/0/AB123/002/Bach/0", "ok", "logoff"}));
    // The instrument's own code 0x84 reaches the dialog as the host's Ñ.
    ASSERT_GE(replies.size(), 1u);
    EXPECT_EQ(replies[0], u"Ger\u00D1t");
}

TEST_F(Exchange, ParametersRefused) {
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    sim.SetRefuseParameters(true);
    ui_.SetDialog([&](int code, const char16_t*) {
        std::int32_t s = g_LinkState;
        if (code == WMU_POLL && s == LINK_CONNECTED) {
            g_LinkState = LINK_POLL;
            ui_.PostToSelf(WMU_POLL);
        } else if (code == WMU_POLL) {
            WriteCommString(CmdGoPar().c_str());
        } else if (code == WMU_START) {
            g_LinkState = LINK_DATA;
            WriteCommString(CmdAt().c_str());
        } else if (code == WMU_PHASE_END && s == LINK_PARAM) {
            WriteCommString(CmdParameters(g_Settings, 0).c_str());
        }
    });
    Start(sim, DEV_LX7N);
    ASSERT_TRUE(ui_.Pump([&] { return !ui_.Events().empty() && ui_.Events().back() == "post fg PHASE_END"; }));
    EXPECT_EQ(g_LinkState.load(), LINK_DONE);
    auto ev = ui_.Events();
    ASSERT_GE(ev.size(), 2u);
    // The message box must come directly before the closing PHASE_END. That last message finds
    // LINK_DONE rather than LINK_PARAM, so the handler does not send the parameters again.
    EXPECT_EQ(ev[ev.size() - 2], "box Parametrierung abgebrochen:Unbk Parameter");
    EXPECT_EQ(ev.back(), "post fg PHASE_END");
}

TEST_F(Exchange, CurrentMeterPoint) {
    InstrumentSim sim(InstrumentSim::Kind::CurrentMeter);
    sim.SetReadings(InstrumentSim::Readings::S);
    sim.SetReadingCount(5);
    std::vector<std::string> lines;
    ui_.SetDialog([&](int code, const char16_t*) {
        std::int32_t s = g_LinkState;
        if (code == WMU_POLL && s == LINK_CONNECTED) {
            // This handler leaves the state alone here. The instrument's "ok" makes the link move
            // on and post the next poll, which then sends the pulse preset.
            WriteCommString(CmdContactCurrent(5).c_str());
        } else if (code == WMU_POLL) {
            ResetRxLine(g_hComm);
            WriteCommString(CmdPulsePreset(50).c_str());
        } else if (code == WMU_START) {
            g_LinkState = LINK_DATA;
            WriteCommString(CmdFreigabe().c_str());
        } else if (code == WMU_DATA) {
            lines.push_back(ToUtf8(g_RxLine));
            // Testing for exactly five lines sends PowerOff once, even if a further reading should
            // still arrive.
            if (lines.size() == 5) WriteCommString(CmdPowerOff().c_str());
        }
    });
    Start(sim, DEV_VX5);
    ASSERT_TRUE(ui_.Pump([&] { return lines.size() == 5; }));
    ASSERT_TRUE(sim.WaitForCommands(4));
    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"PPar/P/1/1/5", "PPar/V/50/0", "Freigabe", "PowerOff"}));
    EXPECT_EQ(lines.front(), "S\t1\r");
    EXPECT_EQ(lines.back(), "S\t5\r");
    // The "ok" replies went to the registered dialog.
    auto ev = ui_.Events();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "post reg POLL"), ev.end());
    EXPECT_NE(std::find(ev.begin(), ev.end(), "post reg START"), ev.end());
}

TEST_F(Exchange, ModemAnswersInsteadOfTheInstrument) {
    for (const char* reply : {"OK", "NO CARRIER"}) {
        InstrumentSim sim(InstrumentSim::Kind::Modem);
        sim.SetModemReply(reply);
        ui_.Clear();
        // A command sent before the first poll: the modem answers in LINK_CONNECTED.
        ui_.SetDialog([](int code, const char16_t*) {
            if (code == WMU_POLL && g_LinkState == LINK_CONNECTED) WriteCommString(u"ATZ\r");
        });
        Start(sim, DEV_RX5);
        ASSERT_TRUE(ui_.Pump([&] { return ui_.Events().size() >= 3; })) << reply;
        EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
        auto ev = ui_.Events();
        // Exactly three events are allowed, so the warning appears once and the exchange stops
        // there.
        ASSERT_EQ(ev.size(), 3u) << reply;
        // The doubled backslash is meant: the recorded text holds the umlaut as a written-out
        // escape.
        EXPECT_EQ(ev[1], "box Falsche Schnittstelle gew\\xE4hlt! Modem antwortet!");
        // Closing and waiting here lets the second reply start without a reader from the first
        // pass. TearDown calls ClosePort again afterwards.
        ClosePort(g_hComm);
        ASSERT_TRUE(ui_.Pump([] { return LinkReaderCount() == 0; }));
    }
}

TEST_F(Exchange, SilentInstrumentGetsOnlyPolls) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetSilent(true);
    int polls = 0;
    ui_.SetDialog([&](int code, const char16_t*) {
        if (code != WMU_POLL) return;
        if (g_LinkState == LINK_CONNECTED) g_LinkState = LINK_POLL;
        WriteCommString(CmdSendVData(true).c_str());
        ++polls;
    });
    Start(sim, DEV_LX7N);
    // The poll from Start is awaited first, so the three ticks below bring the count to exactly 4.
    ASSERT_TRUE(ui_.Pump([&] { return polls == 1; }));
    for (int i = 0; i < 3; ++i) ui_.PostToSelf(WMU_POLL);  // the poll timer's ticks
    ASSERT_TRUE(ui_.Pump([&] { return polls == 4; }));
    ASSERT_TRUE(sim.WaitForCommands(4));
    EXPECT_EQ(g_LinkState.load(), LINK_POLL);
    // Polls posted with PostToSelf are not recorded as events, so an empty list means the link
    // itself reported nothing.
    EXPECT_TRUE(ui_.Events().empty());
}

}  // namespace
