// The parametrisation dialog against the simulated instrument, driven by the
// test driver on the test clock.
#include "InstrumentSim.h"
#include "link/DeviceParamDlg.h"
#include "link/KitLinkHost.h"
#include "link/LinkPort.h"
#include "platform/ui/Kit.h"
#include "platform/ui/TestDriver.h"
#include "resources/ids/DeviceParamIds.h"
#include "resources/ids/SettingsIds.h"
#include "shell/Routes.h"
#include "stations/SettingsDialogs.h"
#include "stations/SettingsFile.h"
#include "support/Strings.h"
#include "support/TempStart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace DeviceParamIds;

namespace {

// Runs the dialog from opening to closing and judges it by the commands the simulator recorded,
// the boxes shown and the link's global state. A test writes the register, points COM1 at a
// simulator and queues its steps with the driver before calling Run, because Run blocks until the
// dialog has ended and the steps play meanwhile. Wait and Advance move the test clock, but bytes
// travel in real time between threads, so a step that depends on a reply pumps until its condition
// holds. Port, settings and link state are globals, which the fixture resets around each test.
struct Site {
    const char16_t* owner;
    const char16_t* number;
    const char16_t* name;
    bool toDevice;
};

// Keeps empty fields, so n separators always give n + 1 parts and the positions in a command stay
// fixed; an empty string gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

class DeviceParam : public TempStart {
protected:
    void SetUp() override {
        // Comes first because the directory made below lies under the base fixture's dir_.
        TempStart::SetUp();
#if RIV_HANDHELD
        HandheldInitPathsFrom(CurrentDirectory() + u"\\Rivomo.exe");
#else
        InitPaths();
        RememberStartDir();
#endif
        SetDefaultSettings();
        fs::create_directories(dir_ / "RivData" / "Settings");
        LinkResetForTest();
        g_Settings.deviceType = DEV_LX7N;
        drv_ = std::make_unique<TestDriver>();
        InstallKitLinkHost();
        // The third value is the day of the week and the fourth the day of the month, so the tests
        // expect "05.03.2014/08:07:09" in the clock command. It is static because its address is
        // handed over and has to outlast SetUp.
        static const SYSTEMTIME kNow = {2014, 3, 3, 5, 8, 7, 9, 0};
        SetLocalTimeForTest(&kNow);
    }
    void TearDown() override {
        // The reader works on a thread of its own and can put up boxes, so it has to be finished
        // before the driver goes.
        ClosePort(g_hComm);
        EXPECT_TRUE(WaitForReaderEnd(3000));
        drv_.reset();
        SetLocalTimeForTest(nullptr);
        TempStart::TearDown();
    }
    void Register(const std::vector<Site>& sites) {
        std::vector<STATION> all;
        for (const Site& s : sites) {
            // Zeroed first, so that fields a Site does not carry have a defined value in the file.
            STATION st{};
            SlotCopy(st.owner, s.owner);
            SlotCopy(st.stationNumber, s.number);
            SlotCopy(st.stationName, s.name);
            st.flags = s.toDevice ? STATION_SEND_TO_DEVICE : 0;
            all.push_back(st);
        }
        // A failed assertion here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(WriteRegister(all));
    }
    // Must come before Run: the dialog opens the port as it starts, not at "Senden". The simulator
    // has to outlive the dialog.
    void UseSim(InstrumentSim& sim) { SlotCopy(g_Settings.portDevice, sim.UsePort(1)); }
    // Returns the dialog's result: 0 after a normal end, 1 when there is no register to show.
    intptr_t Run() { return RunDialog(IDD_DEVICE_PARAM, kNoWindow, DeviceParamDlgProc); }
    // Serves the link until the dialog has closed the port.
    std::function<void(Window)> UntilPortClosed() {
        // A g_hComm of -1 means closed. The wait is in real time, as the remaining replies need no
        // further step of the test clock.
        return [this](Window) { EXPECT_TRUE(drv_->PumpUntil([] { return g_hComm == -1; })); };
    }
    std::vector<std::string> Without(const std::vector<std::string>& cmds, const std::string& drop) {
        std::vector<std::string> out;
        for (const std::string& c : cmds)
            if (c != drop) out.push_back(c);
        return out;
    }

    std::unique_ptr<TestDriver> drv_;
};

// The register holds 300, 100, 150 and 200 in that order. The list sorts by number and leaves out
// 150, which lacks the flag, and the stations are then sent as 1 to 3 in the order of the list.
TEST_F(DeviceParam, LoadsParametersClockAndFlaggedStationsInListOrder) {
    Register({{u"TWEGo", u"300", u"Cbach", true},
              {u"TWEGo", u"100", u"Abach", true},
              {u"TWEGo", u"150", u"Nicht", false},
              {u"ABCDE", u"200", u"Bbach", true}});
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    sim.SetExtraReply("Ger\x84t");  // every such line is acknowledged and does not advance
    UseSim(sim);
    drv_->OnDialog(IDD_DEVICE_PARAM)
        .Do([&](Window hDlg) {
            EXPECT_EQ(drv_->Lines(hDlg, IDC_PARAM_STATIONS),
                      (std::vector<std::u16string>{u"100 TWEGo Abach", u"200 ABCDE Bbach", u"300 TWEGo Cbach"}));
            EXPECT_EQ(drv_->Text(hDlg, IDC_PARAM_STATUS), u"Direkte Verbindung zu LX-7n");
        })
        .Click(ID_OK)
        .Wait(1000)
        .Do(UntilPortClosed());
    EXPECT_EQ(Run(), 0);
    // The register's last record stays in the read buffer.
    EXPECT_EQ(SlotView(g_Station.stationNumber), u"200");
    EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
    EXPECT_EQ(g_ParamStationCount, 3u);

    // Eight commands of the dialogue: "GoPar", "at", parameters, clock, three stations and
    // "logoff". The extra line comes before six replies, but the one after "at" is not
    // acknowledged, which leaves five "ok".
    ASSERT_TRUE(sim.WaitForCommands(8 + 5)) << Joined(sim.Commands());
    std::vector<std::string> cmds = sim.Commands();
    // One per extra line of the dialogue; the one before the "ok" to "at" is
    // no reply of the dialogue yet.
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "ok"), 5);
    cmds = Without(cmds, "ok");
    ASSERT_EQ(cmds.size(), 8u);
    EXPECT_EQ(cmds[0], "GoPar");
    EXPECT_EQ(cmds[1], "at");
    std::vector<std::string> fields = Split(cmds[2], '/');
    ASSERT_EQ(fields.size(), 14u) << cmds[2];
    EXPECT_EQ(fields[0] + fields[1] + fields[2] + fields[3], "PParL10");
    // The number of stations to come; the test with an empty list finds "0" in the same field.
    EXPECT_EQ(fields[6], "3");
    EXPECT_EQ(cmds[3], "PDaz/Z/05.03.2014/08:07:09");
    EXPECT_EQ(cmds[4], "PPar/S/1/0/TWEGo/100/Abach/0");
    EXPECT_EQ(cmds[5], "PPar/S/2/0/ABCDE/200/Bbach/0");
    EXPECT_EQ(cmds[6], "PPar/S/3/0/TWEGo/300/Cbach/0");
    EXPECT_EQ(cmds[7], "logoff");
}

// A '/' would add a field to the command and a CR would end it early, so both go out as spaces,
// while the list shows the text unchanged.
TEST_F(DeviceParam, NameFirstListAndUserTextCannotSplitACommand) {
    g_Settings.stationSort = 1;
    Register({{u"TWEGo", u"7/1", u"Aare\rBern", true}});
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    UseSim(sim);
    drv_->OnDialog(IDD_DEVICE_PARAM)
        .Do([&](Window hDlg) {
            ASSERT_EQ(drv_->Lines(hDlg, IDC_PARAM_STATIONS).size(), 1u);
            EXPECT_EQ(drv_->Lines(hDlg, IDC_PARAM_STATIONS)[0], u"Aare\rBern TWEGo 7/1");
        })
        .Click(ID_OK)
        .Wait(1000)
        .Do(UntilPortClosed());
    EXPECT_EQ(Run(), 0);
    ASSERT_TRUE(sim.WaitForCommands(6)) << Joined(sim.Commands());
    EXPECT_EQ(sim.Commands()[4], "PPar/S/1/0/TWEGo/7 1/Aare Bern/0");
}

// With the only station unflagged, the "ok" to the clock command finds nothing to send and brings
// up the box instead.
TEST_F(DeviceParam, EmptyListAsksForAStationThenTheNextOkLogsOff) {
    Register({{u"TWEGo", u"100", u"Abach", false}});
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    UseSim(sim);
    // Sent by hand while the box is up: the simulator has received no command it could answer, and
    // the dialogue moves on only with another "ok".
    drv_->AnswerBox(u"W\u00e4hlen Sie eine Station", ID_OK, 1, [&] { sim.SendBytes("ok\r"); });
    drv_->OnDialog(IDD_DEVICE_PARAM).Click(ID_OK).Wait(1000).Do(UntilPortClosed());
    EXPECT_EQ(Run(), 0);
    ASSERT_TRUE(sim.WaitForCommands(5)) << Joined(sim.Commands());
    std::vector<std::string> cmds = sim.Commands();
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_EQ(Split(cmds[2], '/')[6], "0");
    EXPECT_EQ(cmds[3].substr(0, 7), "PDaz/Z/");
    EXPECT_EQ(cmds[4], "logoff");
    ASSERT_EQ(drv_->Boxes().size(), 1u);
    EXPECT_EQ(drv_->Boxes()[0].icon(), BOX_ICON_ERROR);
}

TEST_F(DeviceParam, StationLimitLogsOffAndKeepsTheDialogOpen) {
    std::vector<Site> sites;
    std::vector<std::u16string> numbers;
    // All strings are made before the loop below takes their c_str(). Doing both in one loop would
    // leave dangling pointers whenever the vector grew and moved its strings.
    for (int i = 0; i < 32; ++i) numbers.push_back(Format(u"%03d", 100 + i));
    for (const std::u16string& n : numbers) sites.push_back({u"TWEGo", n.c_str(), u"Bach", true});
    Register(sites);
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    UseSim(sim);
    drv_->AnswerBox(u"Es k\u00f6nnen nur 31 Stationen im LX-7n erfasst werden!", ID_OK);
    drv_->OnDialog(IDD_DEVICE_PARAM)
        .Click(ID_OK)
        .Wait(1000)
        .Do(UntilPortClosed())
        .Do([&](Window hDlg) { EXPECT_EQ(drv_->Text(hDlg, IDC_PARAM_STATUS), u"Ausloggen"); })
        .Click(ID_CANCEL);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(drv_->Boxes().size(), 1u);
    EXPECT_EQ(drv_->Boxes()[0].caption, u"Fehler!");
    // Four commands lead up to the stations, then come 31 stations and "logoff". The numbers start
    // at 100, so the 31st is 130, at index 34; 131 is the one too many.
    ASSERT_TRUE(sim.WaitForCommands(4 + 31 + 1)) << Joined(sim.Commands());
    std::vector<std::string> cmds = sim.Commands();
    EXPECT_EQ(cmds[3 + 31], "PPar/S/31/0/TWEGo/130/Bach/0");
    EXPECT_EQ(cmds[4 + 31], "logoff");
    // "Abbrechen" afterwards finds the port closed.
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "logoff"), 1);
}

TEST_F(DeviceParam, SilentInstrumentEndsTheAttemptAndSendenTriesAgain) {
    Register({{u"TWEGo", u"100", u"Abach", true}, {u"ABCDE", u"999", u"Letzte", false}});
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    sim.SetSilent(true);
    UseSim(sim);
    // The box names 999, the register's last record, and not station 100 from the list. Its action
    // lets the simulator speak again, so the second "Senden" gets its answers.
    drv_->AnswerBox(u"ABCDE 999 kann nicht gemessen werden. Keine Sonde angeschlossen!", ID_OK, 1,
                    [&] { sim.SetSilent(false); });
    drv_->OnDialog(IDD_DEVICE_PARAM)
        .Click(ID_OK)
        .Wait(4999)
        .Do([&](Window hDlg) {
            // One millisecond before the watchdog's 5000 ms: two polls have gone out and the port
            // is still open.
            EXPECT_TRUE(sim.WaitForCommands(2));  // the polls at 1000 and 3000 ms
            EXPECT_NE(g_hComm.load(), -1);
            EXPECT_EQ(drv_->Text(hDlg, IDC_PARAM_STATUS), u"Direkte Verbindung zu LX-7n");
        })
        .Wait(1)
        .Do([&](Window hDlg) {
            EXPECT_EQ(g_hComm.load(), -1);
            EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
            EXPECT_EQ(drv_->Text(hDlg, IDC_PARAM_STATUS), u"Keine Verbindung zum RX-7n!");
        })
        .Wait(10000)  // no more polls into the closed port
        .Click(ID_OK)
        .Wait(1000)
        .Do(UntilPortClosed());
    EXPECT_EQ(Run(), 0);
    // Three "GoPar" in all, then "at", parameters, clock, one station and "logoff".
    ASSERT_TRUE(sim.WaitForCommands(3 + 5)) << Joined(sim.Commands());
    std::vector<std::string> cmds = sim.Commands();
    // Polls at 1000 and 3000 ms (the one due at 5000 ms meets the watchdog), then the new attempt.
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "GoPar"), 3) << cmds.size();
    EXPECT_EQ(cmds.back(), "logoff");
    ASSERT_EQ(drv_->Boxes().size(), 1u);
    EXPECT_EQ(drv_->Boxes()[0].caption, kDefaultBoxCaption);
}

// The poll clock that was running when the instrument answered runs out once
// more: its "GoPar\r" starts the dialogue over, with the date and the stations
// again from the first entry, and it is not armed again.
TEST_F(DeviceParam, LatePollStartsTheDialogueOverFromTheFirstStation) {
    Register({{u"TWEGo", u"100", u"Abach", true}, {u"TWEGo", u"200", u"Bbach", true}});
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    sim.SetSilent(true);  // the test answers for the instrument
    UseSim(sim);
    // The second argument is the total number of commands since the start, not an increase.
    // Waiting for it keeps the replies in step, so that each "ok" answers the command before it.
    auto answer = [&](const char* line, std::size_t commands) {
        sim.SendBytes(std::string(line) + "\r");
        EXPECT_TRUE(drv_->PumpUntil([&] { return sim.Commands().size() >= commands; })) << line;
    };
    drv_->OnDialog(IDD_DEVICE_PARAM)
        .Click(ID_OK)
        .Wait(1000)
        .Do([&](Window) {
            ASSERT_TRUE(drv_->PumpUntil([&] { return sim.Commands().size() >= 1; }));
            answer("login", 2);  // "at"
            answer("ok", 3);     // parameters
            answer("ok", 4);     // date
            answer("ok", 5);     // first station
        })
        .Wait(2000)
        .Do([&](Window) {
            // The clock set at 1000 ms runs out at 3000 ms, which makes the sixth command the
            // second "GoPar".
            EXPECT_TRUE(drv_->PumpUntil([&] { return sim.Commands().size() >= 6; }));
            // This "ok" answers the repeated "GoPar" and brings the clock command straight away,
            // without "at" or the parameters.
            answer("ok", 7);
            answer("ok", 8);
            answer("ok", 9);
        })
        .Wait(6000)
        .Do([&](Window) {
            // Another 6000 ms would have room for three polls, so a count still at 9 shows that
            // the clock is not running.
            drv_->Settle();
            EXPECT_EQ(sim.Commands().size(), 9u) << Joined(sim.Commands());
            sim.SendBytes("ok\r");
        })
        .Do(UntilPortClosed());
    EXPECT_EQ(Run(), 0);
    ASSERT_TRUE(sim.WaitForCommands(10)) << Joined(sim.Commands());
    std::vector<std::string> cmds = sim.Commands();
    ASSERT_EQ(cmds.size(), 10u) << Joined(cmds);
    EXPECT_EQ(cmds[0], "GoPar");
    EXPECT_EQ(cmds[1], "at");
    EXPECT_EQ(cmds[2].substr(0, 7), "PPar/L/");
    EXPECT_EQ(cmds[3], "PDaz/Z/05.03.2014/08:07:09");
    EXPECT_EQ(cmds[4], "PPar/S/1/0/TWEGo/100/Abach/0");
    EXPECT_EQ(cmds[5], "GoPar");
    EXPECT_EQ(cmds[6], "PDaz/Z/05.03.2014/08:07:09");
    EXPECT_EQ(cmds[7], "PPar/S/1/0/TWEGo/100/Abach/0");
    EXPECT_EQ(cmds[8], "PPar/S/2/0/TWEGo/200/Bbach/0");
    EXPECT_EQ(cmds[9], "logoff");
}

// A modem on the port answers every "GoPar": the link says what answered
// after at most one poll more, and polling stops with the port closed.
TEST_F(DeviceParam, ModemOnThePortIsPolledAtThePaceOfTheClock) {
    Register({{u"TWEGo", u"100", u"Abach", true}});
    struct Case {
        const char* reply;
        const char16_t* box;
        // The most polls that may go out: "NO CARRIER" ends the attempt on the first reply, "OK"
        // only after a second poll.
        std::size_t polls;
    } cases[] = {{"OK", u"Falsche Schnittstelle gew\u00E4hlt! Modem antwortet!", 2}, {"NO CARRIER", u"Kein Empfang!", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        if (kHandheld && std::string(c.reply) == "OK") continue;  // the handheld takes it for an answer
        InstrumentSim sim(InstrumentSim::Kind::Modem);
        sim.SetModemReply(c.reply);
        UseSim(sim);
        // Empties the record of the previous case, so that the count of one box below holds for
        // each round.
        drv_->TakeBoxes();
        drv_->AnswerBox(c.box, ID_OK);
        drv_->OnDialog(IDD_DEVICE_PARAM)
            .Click(ID_OK)
            .Do([&](Window) {
                for (int i = 0; i < 12; ++i) {
                    drv_->Advance(1000);
                    // The condition is never true, so this pumps for the full 150 ms. Without it
                    // the test clock would outrun the modem's replies and more polls could go out
                    // before the first was answered.
                    drv_->PumpUntil([] { return false; }, 150);  // real time for the replies
                    EXPECT_LE(sim.Commands().size(), c.polls);
                }
                EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
                EXPECT_EQ(g_hComm.load(), -1);
            })
            .Click(ID_CANCEL);
        EXPECT_EQ(Run(), 0);
        std::vector<std::string> cmds = sim.Commands();
        EXPECT_EQ(cmds, std::vector<std::string>(c.polls, "GoPar")) << Joined(cmds);
        ASSERT_EQ(drv_->Boxes().size(), 1u);
        EXPECT_EQ(drv_->Boxes()[0].text, c.box);
    }
}

// "Senden" starts a fresh line: the rest of an over-long line that was
// being dropped does not swallow the first reply after it.
TEST_F(DeviceParam, SendenAfterAnOverlongLineTakesTheNextReply) {
    Register({{u"TWEGo", u"100", u"Abach", true}});
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    sim.SetSilent(true);  // the test answers for the instrument
    UseSim(sim);
    drv_->AnswerBox(u"Kein Empfang!", ID_OK);
    drv_->OnDialog(IDD_DEVICE_PARAM)
        .Click(ID_OK)
        .Do([&](Window) {
            // no CR yet; the LF at its end is dropped in any state
            sim.SendBytes(std::string(300, 'x') + "\n");
            ASSERT_TRUE(sim.WaitUntilRead());
            // WaitUntilRead may return with the last byte still inside the reader; a full buffer
            // shows that the line has really become over-long.
            ASSERT_TRUE(drv_->PumpUntil([] { return g_RxIndex.load() == kRxMaxChars; }));
        })
        .Click(ID_OK)
        .Do([&](Window) {
            // before the first poll: no poll has discarded the line since
            sim.SendBytes("NO CARRIER\r");
            // If the reader were still dropping the old line, "NO CARRIER" would vanish with it
            // and the link would not get to idle here.
            EXPECT_TRUE(drv_->PumpUntil([] { return g_LinkState.load() == LINK_IDLE; }));
            // the reader gives its box after the state: wait for it too
            drv_->PumpUntil([&] { return !drv_->Boxes().empty(); });
            drv_->Settle();
        })
        .Click(ID_CANCEL);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(drv_->Boxes().size(), 1u);
    EXPECT_EQ(drv_->Boxes()[0].text, u"Kein Empfang!");
    std::vector<std::string> cmds = sim.Commands();
    // An "at" would mean that the reply had been taken for the instrument's answer.
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "at"), 0) << Joined(cmds);
}

// One way for the instrument to break off after the parameters: "Unbk" when refuse is set,
// "logoff" otherwise. A null box means that none may appear.
struct EarlyEnd {
    bool refuse;
    const char16_t* box;  // the link's own box, if any
};

class DeviceParamEarlyEnd : public DeviceParam, public testing::WithParamInterface<EarlyEnd> {};

TEST_P(DeviceParamEarlyEnd, InstrumentEndsTheDialogueAndAbbrechenCloses) {
    Register({{u"TWEGo", u"100", u"Abach", true}});
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    if (GetParam().refuse) sim.SetRefuseParameters(true);
    else sim.SetLogoffAfterParameters(true);
    UseSim(sim);
    if (GetParam().box) drv_->AnswerBox(GetParam().box, ID_OK);
    drv_->OnDialog(IDD_DEVICE_PARAM)
        .Click(ID_OK)
        .Wait(1000)
        .Do([&](Window) {
            EXPECT_TRUE(drv_->PumpUntil([] { return g_LinkState == LINK_DONE; }));
            drv_->Settle();
        })
        .Wait(20000)  // nothing more happens: the link drops every reply
        .Do([&](Window) { EXPECT_NE(g_hComm.load(), -1); })
        .Click(ID_CANCEL);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_hComm.load(), -1);
    EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
    if (GetParam().box) {
        ASSERT_EQ(drv_->Boxes().size(), 1u);
        // The box comes from the reader's thread and not from the dialog.
        EXPECT_TRUE(drv_->Boxes()[0].fromWorker);
    }
    // The poll clock runs out once more after the answer; after "logoff" the
    // link asks for one more poll; "Abbrechen" logs off on the desktop only.
    std::vector<std::string> expected;
    // On the desktop a refusal leaves "GoPar", "logoff" and an early "logoff" leaves "GoPar",
    // "GoPar", "logoff"; the handheld has the same without the last entry. With the three commands
    // before them that makes 5 or 6 on the desktop.
    if (!GetParam().refuse) expected.push_back("GoPar");
    expected.push_back("GoPar");
    if (!kHandheld) expected.push_back("logoff");
    ASSERT_TRUE(sim.WaitForCommands(3 + expected.size())) << Joined(sim.Commands());
    std::vector<std::string> cmds = sim.Commands();
    EXPECT_EQ(cmds[2].substr(0, 7), "PPar/L/");
    std::vector<std::string> tail(cmds.begin() + 3, cmds.end());
    EXPECT_EQ(tail, expected);
}

INSTANTIATE_TEST_SUITE_P(Ends, DeviceParamEarlyEnd,
                         testing::Values(EarlyEnd{true, u"Parametrierung abgebrochen:Unbk"}, EarlyEnd{false, nullptr}));

TEST_F(DeviceParam, AbbrechenBeforeSenden) {
    Register({{u"TWEGo", u"100", u"Abach", true}});
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    UseSim(sim);
    drv_->OnDialog(IDD_DEVICE_PARAM).Click(ID_CANCEL);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_hComm.load(), -1);
    if (kHandheld) {
        // Expects the wait to run out, so its length is added to every run on the handheld; hence
        // 300 ms and not the default 5000.
        EXPECT_FALSE(sim.WaitForCommands(1, 300));
    } else {
        ASSERT_TRUE(sim.WaitForCommands(1)) << Joined(sim.Commands());
        EXPECT_EQ(sim.Commands(), std::vector<std::string>{"logoff"});
    }
}

// No register is written, so Run ends by itself and no steps are queued for the dialog.
TEST_F(DeviceParam, MissingRegisterEndsWithOne) {
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    UseSim(sim);
    drv_->AnswerBox(u"Keine Messstellen-Informationen gefunden!", ID_OK);
    EXPECT_EQ(Run(), 1);
    // Nothing is left open behind the dialog.
    EXPECT_EQ(g_hComm.load(), -1);
    EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
    ASSERT_EQ(drv_->Boxes().size(), 1u);
    EXPECT_EQ(drv_->Boxes()[0].icon(), BOX_ICON_ERROR);
}

TEST_F(DeviceParam, PortThatCannotOpenIsNamedInTheStatusLine) {
    Register({{u"TWEGo", u"100", u"Abach", true}});
    // UsePort is not called, so this test maps no terminal to the name.
    SlotCopy(g_Settings.portDevice, u"COM9:");
    std::size_t opens = 0;
    drv_->AnswerBox(u"", ID_OK, 0);  // the port's own boxes
    drv_->OnDialog(IDD_DEVICE_PARAM)
        .Do([&](Window hDlg) {
            EXPECT_EQ(drv_->Text(hDlg, IDC_PARAM_STATUS), u"Kann Port nicht \u00f6ffnen: COM9: ");
            EXPECT_EQ(g_hComm.load(), -1);
        })
        .Do([&](Window) { opens = drv_->Boxes().size(); })
        // "Senden" tries the port again; without it nothing polls.
        .Click(ID_OK)
        .Wait(6000)
        .Click(ID_CANCEL);
    EXPECT_EQ(Run(), 0);
    ASSERT_GT(opens, 0u);
    EXPECT_EQ(drv_->Boxes().size(), 2 * opens);
    // This is the text of the watchdog's box, which must not appear when no attempt got as far as
    // polling.
    for (const BoxRecord& b : drv_->Boxes()) EXPECT_EQ(b.text.find(u"Keine Sonde"), std::u16string::npos);
}

}  // namespace

namespace {

TEST_F(DeviceParam, SettingsButtonOpensItOverTheSettings) {
    Register({{u"TWEGo", u"100", u"Abach", true}});
    InstrumentSim sim(InstrumentSim::Kind::Parametrisation);
    UseSim(sim);
    InstallRoutes();
    Window settings = kNoWindow;
    // Both scripts are queued before RunDialog: the settings click opens the second dialog, whose
    // own "Abbrechen" has to be ready, and the settings close after it. The handle is kept to
    // check that the second dialog is owned by this one.
    drv_->OnDialog(IDD_SETTINGS).Do([&](Window d) { settings = d; }).Click(SettingsIds::IDC_SET_PARAM).Click(ID_CANCEL);
    drv_->OnDialog(IDD_DEVICE_PARAM).Click(ID_CANCEL);
    RunDialog(IDD_SETTINGS, kNoWindow, SettingsDlgProc);
    EXPECT_EQ(drv_->DialogOrder(), (std::vector<int>{IDD_SETTINGS, IDD_DEVICE_PARAM}));
    ASSERT_EQ(drv_->Dialogs().size(), 2u);
    EXPECT_EQ(drv_->Dialogs()[1].owner, settings);
}

}  // namespace
