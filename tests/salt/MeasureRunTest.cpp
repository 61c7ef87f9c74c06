// The measuring run end to end: the dialog offscreen, the link on a
// pseudo-terminal to the simulated instrument, the kit's test clock.
#include "InstrumentSim.h"
#include "MeasureFixture.h"
#include "SimTool.h"
#include "link/KitLinkHost.h"
#include "link/LinkPort.h"
#include "resources/ids/ConfirmLevelIds.h"
#include "resources/ids/SaltMeasureIds.h"
#include "salt/Detect.h"
#include "salt/Finish.h"
#include "salt/MeasureView.h"
#include "salt/SaltMeasureDlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>

using namespace SaltMeasureIds;

namespace {

struct Cloud {
    std::vector<float> values;  // per sample
    float area;                 // uS/cm * s above the base of 100
};

// Two triangles on a base of 100 uS/cm, one second apart per sample.
std::vector<Cloud> TwoClouds() {
    return {{Triangle(20, 10, 20.0f, 100.0f, 90), 2000.0f}, {Triangle(30, 10, 10.0f, 100.0f, 80), 1000.0f}};
}

std::string ReadingLine(const std::vector<Cloud>& clouds, std::size_t i) {
    std::string line = "Q";
    char buf[40];
    for (const Cloud& c : clouds) {
        std::snprintf(buf, sizeof buf, "\t18.0\t%.1f", static_cast<double>(c.values[i]));
        line += buf;
    }
    return line + "\r";
}

std::string PollBytes() {
    std::string cmd = "Send/VData/1\r", out;
    for (char c : cmd) {
        out += c;
        if (!kHandheld) out += '\0';
    }
    return out;
}

// Lines that begin with start (the first sample line follows STX directly).
int CountLines(const std::string& bytes, const std::string& start) {
    int n = 0;
    for (std::size_t at = 0; (at = bytes.find(start, at)) != std::string::npos; ++at)
        if (at > 0 && (bytes[at - 1] == '\n' || bytes[at - 1] == '\x02')) ++n;
    return n;
}

class MeasureRun : public MeasureTest {
protected:
    void SetUp() override {
        MeasureTest::SetUp();
        InstallKitLinkHost();
        LinkResetForTest();
        ASSERT_TRUE(WriteSaltMeas(MeasFile(), g_SaltMeas));  // a new measurement
    }
    void TearDown() override {
        ClosePort(g_hComm.load());
        WaitForReaderEnd(3000);
        MeasureTest::TearDown();
    }
    // "Messen...", the first poll after 2000 ms, the data phase.
    void StartRun(TestDriver& drv, InstrumentSim& sim, Window hDlg) {
        drv.Click(hDlg, IDC_MEASURE);
        drv.Settle();  // the first WMU_POLL starts the polling clock
        drv.Advance(2000);
        ASSERT_TRUE(sim.WaitForCommands(1));
        ASSERT_TRUE(drv.PumpUntil([] { return g_hDataFile != kNoFile; }));
        ASSERT_TRUE(sim.WaitForCommands(2));
    }
    // Reading lines one second apart until the run ends by itself.
    void Feed(TestDriver& drv, InstrumentSim& sim, const std::vector<Cloud>& clouds, std::size_t upTo) {
        for (std::size_t i = 0; i < upTo && g_LinkState.load() == LINK_DATA; ++i) {
            std::uint32_t before = g_SampleCount;
            sim.SendBytes(ReadingLine(clouds, i));
            ASSERT_TRUE(drv.PumpUntil([&] { return g_SampleCount > before || g_LinkState.load() != LINK_DATA; }));
            drv.Advance(1000);
        }
    }
};

TEST_F(MeasureRun, TwoCloudsEndByThemselves) {
    TestDriver drv;
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetProbes(2);
    sim.SetReadingCount(0);
    SlotCopy(g_Settings.portDevice, sim.UsePort(1));
    const auto clouds = TwoClouds();
    drv.OnDialog(IDD_CONFIRM_LEVEL).Type(ConfirmLevelIds::IDC_START_LEVEL, u"0.420").Type(ConfirmLevelIds::IDC_END_LEVEL, u"0.425").Click(ID_OK);
    drv.AnswerBox(u"Messung beendet", ID_OK);
    std::uint32_t stored = 0;
    EXPECT_EQ(RunMeasureDialog([&](Window hDlg) {
                  sim.ClearReceived();
                  StartRun(drv, sim, hDlg);
                  std::vector<std::uint8_t> rx = sim.Received();
                  std::string poll = PollBytes();
                  ASSERT_GE(rx.size(), poll.size());
                  EXPECT_EQ(std::string(rx.begin(), rx.begin() + static_cast<long>(poll.size())), poll);
                  EXPECT_EQ(drv.Text(hDlg, IDC_LINKSTATUS), u"Messung l\u00E4uft");
                  Feed(drv, sim, clouds, clouds[0].values.size());
                  stored = g_SampleCount;
                  // the automatic end: "Stop", port closed, levels, result
                  EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
                  EXPECT_EQ(g_hComm.load(), -1);
                  EXPECT_EQ(g_hDataFile, kNoFile);
              }),
              0);
    ASSERT_TRUE(sim.WaitForCommands(3));
    EXPECT_EQ(sim.Commands().back(), "Stop");
    ASSERT_GT(stored, 60u);
    EXPECT_LT(stored, clouds[0].values.size());

    const BoxRecord* result = nullptr;
    for (const BoxRecord& b : drv.Boxes())
        if (b.caption == u"Abfluss") result = &b;
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text.rfind(u"Messung beendet\r\nMittelwert: ", 0), 0u);

    std::string dmd = ReadBytes(HostFile(u'd'));
    ASSERT_GT(dmd.size(), 10u);
    EXPECT_EQ(dmd.rfind("\x01" "DL\t2014\t000000\t000000\tABCDE\t123 0.00\t0\tTestbach\t3.4.2014 10:05\r\n\x02", 0), 0u);
    EXPECT_EQ(CountLines(dmd, "Q\t"), static_cast<int>(stored));
    EXPECT_EQ(dmd.substr(dmd.size() - 2), "\x03\x04");

    SALTMEAS rec{};
    ASSERT_EQ(ReadSaltMeas(MeasFile(), &rec), kSaltMeasSize);
    EXPECT_FLOAT_EQ(rec.startLevel, 0.42f);
    EXPECT_FLOAT_EQ(rec.endLevel, 0.425f);
    const float f = rec.salt.factor;
    ASSERT_FLOAT_EQ(f, 2.0f);
    // the same stored samples through the salt core give the same discharges
    ASSERT_TRUE(AllocSamples());
    SALTMEAS again = rec;
    ASSERT_EQ(LoadDataFile(DataFileName(MeasFile()), &again).outcome, DataLoad::kLoaded);
    EXPECT_EQ(g_SampleCount, stored);
    g_SaltMeas = rec;
    for (int p = 0; p < 2; ++p) {
        const double want = 1.0e6 * static_cast<double>(f) / static_cast<double>(clouds[static_cast<std::size_t>(p)].area);
        EXPECT_NEAR(static_cast<double>(rec.probes[p].q), want, want * 0.005) << p;
        // the file's samples count from the data phase, the record's times from "Messen..."
        PROBE& pr = g_SaltMeas.probes[p];
        pr.startTime = g_Samples[pr.startIndex].time;
        pr.stopTime = g_Samples[pr.stopIndex].time;
        RecalcProbeDischarge(f, p);
        EXPECT_NEAR(pr.recalcQ, rec.probes[p].q, rec.probes[p].q * 1e-5f) << p;
    }
    FreeSamples();
    EXPECT_FLOAT_EQ(rec.result, (rec.probes[0].q + rec.probes[1].q) / 2.0f);
}

TEST_F(MeasureRun, ReopenedMeasurementReplaysAndAcceptsEdits) {
    TestDriver drv;
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetReadingCount(0);
    SlotCopy(g_Settings.portDevice, sim.UsePort(2));
    auto clouds = TwoClouds();
    clouds.resize(1);
    drv.OnDialog(IDD_CONFIRM_LEVEL).Click(ID_OK);
    drv.AnswerBox(u"Messung beendet", ID_OK, 0);
    RunMeasureDialog([&](Window hDlg) {
        StartRun(drv, sim, hDlg);
        Feed(drv, sim, clouds, clouds[0].values.size());
        EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
    });
    SALTMEAS live{};
    ASSERT_EQ(ReadSaltMeas(MeasFile(), &live), kSaltMeasSize);
    const std::string recorded = ReadBytes(HostFile(u'd'));
    const std::string backup = ToUtf8(BackupFileName(MeasFile()));

    g_SaltMeas = live;
    drv.OnDialog(IDD_CONFIRM_LEVEL).Click(ID_OK);  // the replay closes the measurement again
    drv.AnswerBox(u"Ist dies der neue Wert?", ID_YES, 2);
    drv.AnswerBox(u"Ist dies der neue Endpunkt?", ID_YES);
    drv.AnswerBox(u"angepasst werden", ID_NO);
    RunMeasureDialog([&](Window hDlg) {
        EXPECT_FALSE(drv.Visible(hDlg, IDC_MEASURE));
        drv.Click(hDlg, IDC_REPLAY);
        EXPECT_NEAR(g_SaltMeas.probes[0].recalcQ, live.probes[0].q, live.probes[0].q * 0.001f);
        EXPECT_EQ(g_SaltMeas.probes[0].stopIndex, live.probes[0].stopIndex);

        // a value set by hand, then "Übernehmen": the backup keeps the recording
        const PLOT_LAYOUT& lay = g_PlotLayout;
        SendMsg(hDlg, MSG_RBUTTONDOWN, 0,
                static_cast<intptr_t>(MakeParam(static_cast<unsigned>(lay.x0 + lay.width / 4),
                                                static_cast<unsigned>(lay.y0 + lay.height / 2))));
        EXPECT_EQ(g_SamplesEdited, 1);
        drv.Click(hDlg, IDC_ACCEPT);
        EXPECT_EQ(g_SamplesEdited, 0);
        EXPECT_EQ(ReadBytes(backup), recorded);
        struct stat first {};
        ASSERT_EQ(::stat(backup.c_str(), &first), 0);

        // a stop moved by hand and a second edit: the backup stays untouched
        const std::uint32_t count = g_SampleCount;
        drv.Mouse(hDlg, static_cast<int>((count - 3) * static_cast<std::uint32_t>(lay.frameRight) / count), lay.y0 + 5);
        EXPECT_EQ(g_ResultEdited, 1);
        SendMsg(hDlg, MSG_RBUTTONDOWN, 0,
                static_cast<intptr_t>(MakeParam(static_cast<unsigned>(lay.x0 + lay.width / 3),
                                                static_cast<unsigned>(lay.y0 + lay.height / 2))));
        drv.Click(hDlg, IDC_ACCEPT);
        struct stat second {};
        ASSERT_EQ(::stat(backup.c_str(), &second), 0);
        EXPECT_EQ(ReadBytes(backup), recorded);
        EXPECT_EQ(second.st_mtim.tv_sec, first.st_mtim.tv_sec);
        EXPECT_EQ(second.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
        EXPECT_NE(ReadBytes(HostFile(u'd')), recorded);
    });
}

TEST_F(MeasureRun, SilentInstrumentIsReportedAfterTenSeconds) {
    TestDriver drv;
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetSilent(true);
    SlotCopy(g_Settings.portDevice, sim.UsePort(3));
    drv.AnswerBox(u"kann nicht gemessen werden", ID_OK);
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, IDC_MEASURE);
        drv.Settle();  // the first WMU_POLL starts the polling clock
        EXPECT_FALSE(drv.Visible(hDlg, IDC_MEASURE));
        drv.Advance(9999);
        EXPECT_TRUE(drv.Boxes().empty());
        EXPECT_NE(g_hComm.load(), -1);
        drv.Advance(1);
        EXPECT_EQ(g_hComm.load(), -1);
        EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
        EXPECT_EQ(drv.Text(hDlg, IDC_LINKSTATUS), u"Keine Verbindung zur Sonde!");
        EXPECT_TRUE(drv.Visible(hDlg, IDC_MEASURE));  // "Messen..." can be pressed again
    });
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].text, u"ABCDE 123 kann nicht gemessen werden. Keine Sonde angeschlossen!");
    EXPECT_EQ(drv.Boxes()[0].icon(), BOX_ICON_ERROR);
    ASSERT_TRUE(sim.WaitForCommands(4));
    for (const std::string& c : sim.Commands()) EXPECT_EQ(c, "Send/VData/1");
}

// An instrument that misses the first three polls and answers the fourth,
// inside the ten seconds of the watchdog: the run begins as usual.
TEST_F(MeasureRun, MissedPollsRecoverBeforeTheWatchdog) {
    TestDriver drv;
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetUnansweredPolls(3);
    sim.SetReadingCount(3);
    SlotCopy(g_Settings.portDevice, sim.UsePort(3));
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, IDC_MEASURE);
        drv.Settle();  // the first WMU_POLL starts the polling clock
        for (std::size_t polls = 1; polls <= 3; ++polls) {
            drv.Advance(2000);
            ASSERT_TRUE(sim.WaitForCommands(polls));
            drv.Settle();
            EXPECT_EQ(g_LinkState.load(), LINK_POLL) << polls;
        }
        drv.Advance(2000);
        ASSERT_TRUE(drv.PumpUntil([] { return g_SampleCount == 3; }));
        EXPECT_EQ(sim.Commands(), std::vector<std::string>(5, "Send/VData/1"));  // four polls, the data phase's
        EXPECT_EQ(g_LinkState.load(), LINK_DATA);
        drv.Advance(4000);  // past the watchdog's ten seconds
        EXPECT_EQ(g_LinkState.load(), LINK_DATA);
        EXPECT_EQ(drv.Text(hDlg, IDC_LINKSTATUS), u"Messung l\u00E4uft");
    });
    EXPECT_TRUE(drv.Boxes().empty());
    ASSERT_TRUE(drv.PumpUntil([&] { return !sim.Commands().empty() && sim.Commands().back() == "Stop"; }));
}

// tools/instrument-sim, a process of its own, serves the real dialog.
TEST_F(MeasureRun, TheSeparateToolServesARun) {
    TestDriver drv;
    SimTool tool({"--count", "3", "--interval", "0"});
    std::string path = tool.Path();
    ASSERT_FALSE(path.empty()) << tool.Err();
    setenv("RIVORA_COM8", path.c_str(), 1);
    SlotCopy(g_Settings.portDevice, u"COM8:");
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, IDC_MEASURE);
        drv.Settle();  // the first WMU_POLL starts the polling clock
        drv.Advance(2000);
        ASSERT_TRUE(drv.PumpUntil([] { return g_SampleCount == 3; })) << tool.Err();
        EXPECT_EQ(drv.Text(hDlg, IDC_LINKSTATUS), u"Messung l\u00E4uft");
    });
    ASSERT_TRUE(tool.WaitForCommands(3));
    EXPECT_NE(tool.Err().find("< Send/VData/1\n< Send/VData/1\n< Stop\n"), std::string::npos) << tool.Err();
    EXPECT_TRUE(drv.Boxes().empty());
}

// The instrument goes away while both probes are in their clouds, and the
// user ends the measurement: every probe stops at the last stored sample, as
// it does when the same instrument merely falls silent.
TEST_F(MeasureRun, VanishInTwoCloudsGivesTheDischargeOfASilentStop) {
    const SALTMEAS fresh = g_SaltMeas;
    const auto clouds = TwoClouds();
    auto run = [&](bool vanish, int port) {
        g_SaltMeas = fresh;
        std::error_code ec;
        fs::remove(HostFile(u'd'), ec);
        EXPECT_TRUE(WriteSaltMeas(MeasFile(), g_SaltMeas));
        LinkResetForTest();
        TestDriver drv;
        InstrumentSim sim(InstrumentSim::Kind::Conductivity);
        sim.SetReadingCount(0);
        SlotCopy(g_Settings.portDevice, sim.UsePort(port));
        if (vanish) drv.AnswerBox(u"Verbindung zum Messger\u00E4t unterbrochen!", ID_OK);
        if (!kHandheld) drv.AnswerBox(u"Messung noch nicht beendet", ID_YES);
        drv.OnDialog(IDD_CONFIRM_LEVEL).Click(ID_OK);
        drv.AnswerBox(u"Messung beendet", ID_OK);
        RunMeasureDialog([&](Window hDlg) {
            StartRun(drv, sim, hDlg);
            Feed(drv, sim, clouds, 48);  // probe 2 on its way down
            ASSERT_EQ(g_SampleCount, 48u);
            ASSERT_EQ(g_SaltMeas.inCloud[0], 1);
            ASSERT_EQ(g_SaltMeas.inCloud[1], 1);
            if (vanish) {
                sim.VanishAfter("");
                ASSERT_TRUE(drv.PumpUntil([] { return g_hComm.load() == -1; }));
                drv.Settle();
            } else {
                sim.SetSilent(true);
            }
        });
        SALTMEAS rec{};
        EXPECT_EQ(ReadSaltMeas(MeasFile(), &rec), kSaltMeasSize);
        return rec;
    };
    const SALTMEAS silent = run(false, 1);
    const SALTMEAS vanished = run(true, 2);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(silent.probes[p].stopIndex, 47u);
        EXPECT_EQ(vanished.probes[p].stopIndex, 47u);
        EXPECT_EQ(vanished.probes[p].startIndex, silent.probes[p].startIndex);
        const float q = vanished.probes[p].q;
        ASSERT_TRUE(std::isfinite(q));
        EXPECT_GT(q, 0.0f);
        EXPECT_NEAR(q, silent.probes[p].q, silent.probes[p].q * 0.02f);
    }
    EXPECT_NEAR(vanished.result, silent.result, silent.result * 0.02f);
}

TEST_F(MeasureRun, VanishedInstrumentKeepsTheSamples) {
    TestDriver drv;
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetReadingCount(0);
    SlotCopy(g_Settings.portDevice, sim.UsePort(4));
    auto clouds = TwoClouds();
    clouds.resize(1);
    drv.AnswerBox(u"Verbindung zum Messger\u00E4t unterbrochen!", ID_OK);
    if (!kHandheld) drv.AnswerBox(u"Messung noch nicht beendet", ID_NO);
    RunMeasureDialog([&](Window hDlg) {
        StartRun(drv, sim, hDlg);
        Feed(drv, sim, clouds, 25);  // inside the cloud
        ASSERT_EQ(g_SampleCount, 25u);
        sim.VanishAfter("Q\t18.0\t12");
        ASSERT_TRUE(drv.PumpUntil([] { return g_hComm.load() == -1; }));
        drv.Settle();
        EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
        EXPECT_EQ(CountLines(ReadBytes(HostFile(u'd')), "Q\t"), 25);
        EXPECT_TRUE(drv.Visible(hDlg, IDC_END));
    });
    std::string dmd = ReadBytes(HostFile(u'd'));
    EXPECT_EQ(CountLines(dmd, "Q\t"), 25);
    EXPECT_EQ(dmd.substr(dmd.size() - 2), "\x03\x04");
}

// The poll clock that was running when the instrument answered sends one
// more request in the data phase; a reading on its way then stays whole.
TEST_F(MeasureRun, LatePollKeepsAReadingOnItsWay) {
    TestDriver drv;
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetReadingCount(0);
    SlotCopy(g_Settings.portDevice, sim.UsePort(5));
    RunMeasureDialog([&](Window hDlg) {
        StartRun(drv, sim, hDlg);
        sim.SendBytes("Q\t18.0\t12");
        ASSERT_TRUE(sim.WaitUntilRead());
        ASSERT_TRUE(drv.PumpUntil([] { return g_RxIndex.load() == 9; }));
        drv.Advance(2000);  // the late poll
        ASSERT_TRUE(sim.WaitForCommands(3));
        sim.SendBytes("3.5\r");
        ASSERT_TRUE(drv.PumpUntil([] { return g_SampleCount == 1; }));
        EXPECT_FLOAT_EQ(g_Samples[0].value[0], 123.5f);
    });
}

// An instrument that falls silent in the data phase: the link status line
// says so after 10 s and counts on; the next reading clears it and the
// measurement goes on as before.
TEST_F(MeasureRun, SilenceInTheDataPhaseIsShownAndCounted) {
    TestDriver drv;
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetReadingCount(0);
    SlotCopy(g_Settings.portDevice, sim.UsePort(6));
    auto clouds = TwoClouds();
    clouds.resize(1);
    RunMeasureDialog([&](Window hDlg) {
        StartRun(drv, sim, hDlg);
        // before the first reading as after the last one
        drv.Advance(9000);
        EXPECT_EQ(drv.Text(hDlg, IDC_LINKSTATUS), u"Messung l\u00E4uft");
        drv.Advance(1000);
        EXPECT_TRUE(drv.Visible(hDlg, IDC_LINKSTATUS));
        EXPECT_EQ(drv.Text(hDlg, IDC_LINKSTATUS), u"Keine Messwerte seit 10 s");
        Feed(drv, sim, clouds, 3);
        EXPECT_FALSE(drv.Visible(hDlg, IDC_LINKSTATUS));
        drv.Advance(8000);  // 9 s after the last reading
        EXPECT_FALSE(drv.Visible(hDlg, IDC_LINKSTATUS));
        drv.Advance(1000);
        EXPECT_TRUE(drv.Visible(hDlg, IDC_LINKSTATUS));
        EXPECT_EQ(drv.Text(hDlg, IDC_LINKSTATUS), u"Keine Messwerte seit 10 s");
        drv.Advance(5000);
        EXPECT_EQ(drv.Text(hDlg, IDC_LINKSTATUS), u"Keine Messwerte seit 15 s");
        EXPECT_EQ(g_LinkState.load(), LINK_DATA);
        std::vector<Cloud> rest = {{std::vector<float>(clouds[0].values.begin() + 3, clouds[0].values.end()), 0.0f}};
        Feed(drv, sim, rest, 1);
        EXPECT_FALSE(drv.Visible(hDlg, IDC_LINKSTATUS));
        EXPECT_EQ(g_SampleCount, 4u);
    });
    EXPECT_EQ(CountLines(ReadBytes(HostFile(u'd')), "Q\t"), 4);
}

// A modem on the chosen port answers every poll. The polls keep the pace of
// the poll clock, the link gives the modem's message, and nothing is measured.
struct ModemCase {
    const char* reply;
    const char16_t* box;
    std::size_t polls;  // until the link gives up
};

class ModemOnThePort : public MeasureRun, public testing::WithParamInterface<ModemCase> {};

TEST_P(ModemOnThePort, PollsAtThePaceOfTheClockAndNothingIsMeasured) {
    const ModemCase& c = GetParam();
    if (kHandheld && std::string(c.reply) == "OK")
        GTEST_SKIP() << "the handheld takes a line \"OK\" while polling as the instrument's answer";
    TestDriver drv;
    InstrumentSim sim(InstrumentSim::Kind::Modem);
    sim.SetModemReply(c.reply);
    SlotCopy(g_Settings.portDevice, sim.UsePort(7));
    drv.AnswerBox(c.box, ID_OK);
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, IDC_MEASURE);
        drv.Settle();
        for (unsigned ms = 1000; ms <= 12000; ms += 1000) {
            drv.Advance(1000);
            // real time for the replies and whatever they cause
            drv.PumpUntil([] { return false; }, 150);
            const std::size_t polls = sim.Commands().size();
            EXPECT_LE(polls, ms / 2000) << "at " << ms << " ms";
        }
        EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
        EXPECT_EQ(g_hComm.load(), -1);
        EXPECT_TRUE(drv.Visible(hDlg, IDC_MEASURE));  // "Messen..." can be pressed again
        EXPECT_EQ(g_hDataFile, kNoFile);
    });
    EXPECT_EQ(sim.Commands(), std::vector<std::string>(c.polls, "Send/VData/1")) << Joined(sim.Commands());
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].text, c.box);
    EXPECT_TRUE(drv.Boxes()[0].fromWorker);
    EXPECT_FALSE(fs::exists(HostFile(u'd')));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ModemOnThePort,
    testing::Values(ModemCase{"OK", u"Falsche Schnittstelle gew\u00E4hlt! Modem antwortet!", 2},
                    ModemCase{"NO CARRIER", u"Kein Empfang!", 1}),
    [](const testing::TestParamInfo<ModemCase>& p) { return std::string(p.param.reply) == "OK" ? "Ok" : "NoCarrier"; });

TEST_F(MeasureRun, OverlongLineBetweenReadingsIsNoSample) {
    TestDriver drv;
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetReadingCount(0);
    SlotCopy(g_Settings.portDevice, sim.UsePort(8));
    auto clouds = TwoClouds();
    clouds.resize(1);
    RunMeasureDialog([&](Window hDlg) {
        StartRun(drv, sim, hDlg);
        Feed(drv, sim, clouds, 5);
        // a reading line that runs on past the buffer: its head would parse
        std::string garbage = "Q";
        while (garbage.size() < 386) garbage += "\t18.0\t777.0";
        garbage.resize(386);
        sim.SendBytes(garbage + "\r");
        std::vector<Cloud> rest = {{std::vector<float>(clouds[0].values.begin() + 5, clouds[0].values.end()), 0.0f}};
        Feed(drv, sim, rest, 3);
        EXPECT_EQ(g_SampleCount, 8u);
    });
    const std::string dmd = ReadBytes(HostFile(u'd'));
    EXPECT_EQ(CountLines(dmd, "Q\t"), 8);
    EXPECT_EQ(dmd.find("777.0"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(MeasureRun, MomentaryReadoutStoresNothing) {
    TestDriver drv;
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetReadingCount(3);
    SlotCopy(g_Settings.portDevice, sim.UsePort(5));
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, IDC_MOMENTARY);
        drv.Settle();
        EXPECT_FALSE(drv.Visible(hDlg, IDC_MOMENTARY));
        EXPECT_TRUE(drv.Visible(hDlg, IDC_MEASURE));  // "Messen..." can take the run over
        drv.Advance(2000);
        ASSERT_TRUE(drv.PumpUntil([&] { return drv.Text(hDlg, IDC_READOUT).find(u" 3.0uS") != std::u16string::npos || drv.Text(hDlg, IDC_READOUT).find(u":3.0uS") != std::u16string::npos; }));
        EXPECT_EQ(drv.Text(hDlg, IDC_READOUT), kHandheld ? u"M 1:3.0uS 20.0\u00B0C" : u"Mom 1:20.0\u00B0C 3.0uS/cm");
        EXPECT_EQ(g_SampleCount, 0u);
        EXPECT_EQ(g_hDataFile, kNoFile);
    });
    EXPECT_EQ(g_hComm.load(), -1);
    ASSERT_TRUE(sim.WaitForCommands(3));
    EXPECT_EQ(sim.Commands().back(), "Stop");
    EXPECT_FALSE(fs::exists(HostFile(u'd')));
}

TEST_F(MeasureRun, DataPhaseStartsBehindAnotherDialog) {
    TestDriver drv;
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetReadingCount(0);
    SlotCopy(g_Settings.portDevice, sim.UsePort(6));
    // "Skalieren" is in front while the instrument answers: its WMU_START is not for it
    drv.OnDialog(IDD_SCALE)
        .Wait(2000)
        .Do([&](Window) {
            ASSERT_TRUE(sim.WaitForCommands(1));
            ASSERT_TRUE(drv.PumpUntil([] { return g_LinkState.load() == LINK_DATA; }));
        })
        .Wait(2000)
        .Click(ID_CANCEL);
    drv.AnswerBox(u"Keine Daten", ID_OK);
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, IDC_MEASURE);
        drv.Settle();
        drv.Click(hDlg, IDC_SCALE);
        EXPECT_EQ(g_LinkState.load(), LINK_DATA);
        EXPECT_NE(g_hDataFile, kNoFile);
        ASSERT_TRUE(sim.WaitForCommands(3));
        EXPECT_EQ(drv.Text(hDlg, IDC_LINKSTATUS), u"Messung l\u00E4uft");
        // "Beenden" with a cloud running and Cancel: the run goes on
        g_SaltMeas.inCloud[0] = 1;
        if (!kHandheld) {
            drv.AnswerBox(u"Messung noch nicht beendet", ID_CANCEL);
            drv.Click(hDlg, IDC_END);
            EXPECT_EQ(g_LinkState.load(), LINK_DATA);
            drv.AnswerBox(u"Messung noch nicht beendet", ID_NO);
        }
        g_SaltMeas.inCloud[0] = 0;
    });
    EXPECT_EQ(g_hComm.load(), -1);
}

}  // namespace

namespace {

// The handheld's current meter: its own poll and start commands; the samples
// are stored and shown, and written only while the box of probe 1 is ticked.
class HandheldCurrentMeter : public MeasureRun {
protected:
    void Run(std::int32_t type, std::u16string_view readout) {
        TestDriver drv;
        InstrumentSim sim(InstrumentSim::Kind::CurrentMeter);
        sim.SetReadings(InstrumentSim::Readings::S);
        sim.SetReadingCount(5);
        SlotCopy(g_Settings.portDevice, sim.UsePort(7));
        g_Settings.deviceType = type;
        RunMeasureDialog([&](Window hDlg) {
            drv.Click(hDlg, IDC_MEASURE);
            drv.Settle();
            drv.Advance(2000);
            ASSERT_TRUE(drv.PumpUntil([] { return g_SampleCount == 5; }));
            EXPECT_EQ(drv.Text(hDlg, IDC_READOUT), readout);
            EXPECT_EQ(g_SaltMeas.probes[0].startTime, 0u);  // no cloud detection
        });
        ASSERT_TRUE(sim.WaitForCommands(3));
        EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"PPar/V/1/0", "Freigabe", "Stop"}));
        EXPECT_EQ(CountLines(ReadBytes(HostFile(u'd')), "Q\t"), 0);
    }
};

TEST_F(HandheldCurrentMeter, StoresUnevaluatedSamples) {
    if (!kHandheld) GTEST_SKIP() << "the desktop polls every instrument alike";
    Run(DEV_VX5, u"Sonde 1:5.000[m/s]");
}

// A stored type above the list polls as the current meter does but shows its
// readings as conductivities.
TEST_F(HandheldCurrentMeter, TypeAboveTheListPollsAsTheCurrentMeter) {
    if (!kHandheld) GTEST_SKIP() << "the desktop polls every instrument alike";
    Run(4, u"S 1:5.0uS 20.0\u00b0C");
}

}  // namespace
