// The point dialog against the simulated current meter: the exchange per
// point, readings into the statistics and the raw log, moves between points
// and verticals, "Rechnen...", the watchdog, and the profile graph.
#include "Fixture.h"

#include "InstrumentSim.h"
#include "currentmeter/PointMeasure.h"
#include "link/KitLinkHost.h"
#include "link/LinkPort.h"
#include "platform/File.h"
#include "link/LinkState.h"
#include "platform/ui/Kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Fields the steps below read by number: 1083 mean, 1084 minimum, 1085 maximum, 1088 standard
// deviation, 1091 f-value, 1092 velocity of the latest reading, 1095 the point's status.
constexpr int kMeasure = 1048, kCalc = 1049, kPointScroll = 1009, kVerticalScroll = 126;

// Compares whole commands, so a prefix such as "PPar" finds nothing.
bool Has(const std::vector<std::string>& commands, const std::string& c) {
    return std::find(commands.begin(), commands.end(), c) != commands.end();
}

// Joins the fixture to a simulated meter on a port of its own. The helpers return steps for a
// dialog script; they run later, inside the open dialog, and therefore copy their arguments and
// hold only the driver by reference. An ASSERT that fails in a step leaves that step, not the
// test.
class PointDialogTest : public FluegelDialogTest {
protected:
    void SetUp() override {
        // The base clears the settings and enters its own port name, so the simulator's port has
        // to be set after it.
        FluegelDialogTest::SetUp();
        sim_.SetReadings(InstrumentSim::Readings::S);
        sim_.SetReadingCount(0);  // the test sends each reading itself
        SlotCopy(g_Settings.portDevice, sim_.UsePort(1));
    }
    void TearDown() override {
        // Closes the port and waits for the reader to end before the base class removes the folder
        // and the fixed clock.
        if (g_hComm.load() != -1) ClosePort(g_hComm.load());
        WaitForReaderEnd(3000);
        FluegelDialogTest::TearDown();
    }
    // Waits for the meter's release of point p, then lets 3 s pass.
    std::function<void(Window)> Release(TestDriver& drv, std::uint32_t p) {
        return [&drv, p](Window) {
            // The link state alone would not do, as the link can still be in its data phase from
            // an earlier point; status 2 ties the release to point p.
            ASSERT_TRUE(drv.PumpUntil([p] { return g_LinkState.load() == LINK_DATA && g_Vertical.status[p] == 2; }));
            drv.Advance(3000);
        };
    }
    // n is the total in g_ReadingCount after these lines, not the number of lines sent.
    std::function<void(Window)> Readings(TestDriver& drv, std::string lines, std::uint32_t n) {
        return [this, &drv, lines, n](Window) {
            sim_.SendBytes(lines);
            ASSERT_TRUE(drv.PumpUntil([n] { return g_ReadingCount == n; }));
        };
    }
    // Sends a reading line and waits until the raw log holds piece.
    std::function<void(Window)> Logged(TestDriver& drv, std::string line, std::string piece) {
        // Waits on the file because a late reading changes no count. The piece must not be in the
        // log yet, or the wait ends before the new line has arrived.
        return [this, &drv, line, piece](Window) {
            sim_.SendBytes(line + "\r");
            ASSERT_TRUE(drv.PumpUntil([&] { return ReadBytes(HostFile("dmf")).find(piece) != std::string::npos; }))
                << line;
        };
    }
    // Every command sent so far has reached the meter.
    void AllSent(TestDriver& drv) {
        // Commands arrive in the order they were written, so once this marker is there the earlier
        // ones are too. The simulator keeps its list, so a second call in the same test would find
        // the old marker at once.
        WriteCommString(u"Marke\r");
        ASSERT_TRUE(drv.PumpUntil([&] { return Has(sim_.Commands(), "Marke"); }));
    }
    InstrumentSim sim_{InstrumentSim::Kind::CurrentMeter};
};

}  // namespace

// Follows a whole vertical from the first release to the stored file. A reading is the time of one
// revolution, so v = 0.5 / reading: 0.5, 1 and 2 give 1.0, 0.5 and 0.25 m/s.
TEST_F(PointDialogTest, MeasuringTwoPointsAndTheFValue) {
    FLUEGELMEAS h = Header(2);
    h.start.hour = h.start.minute = 0;  // the first release stamps the start
    VERTICAL first = MeasuredVertical(0, 0.5f, 0, 0);
    // A preset of 0 brings up the question; OK puts 50 in its place, which must reach both the
    // meter and the file.
    first.pulsePreset = 0;
    WriteMeasurement(h, {first, MeasuredVertical(1, 2.0f, 0.8f, 0.6f)});
    TestDriver drv;
    InstallKitLinkHost();
    drv.AnswerBox(u"Vorwahl wird von 0 auf 50", ID_OK);
    // Scripts are recorded before RunResults, which opens the results dialog and from there, with
    // 1019, this one.
    drv.OnDialog(kMeasurePointsTemplate)
        .Do([&](Window w) {
            EXPECT_EQ(drv.Text(w, 1018), u"Vertikale 1 bei 0.500[m]");
            EXPECT_EQ(drv.Text(w, 1429), u"12");
        })
        .Click(kMeasure)
        .Do(Release(drv, 0))
        .Do(Readings(drv, "S\t0.5\rS\t1\rS\t2\r", 3))
        .Do([&](Window w) {
            // The mean is 1.75 / 3 = 0.583. Field 1092 holds the last velocity, 0.5 / 2 = 0.250,
            // which here is also the minimum.
            EXPECT_EQ(drv.Text(w, 1083), u"0.583");
            EXPECT_EQ(drv.Text(w, 1086), u"3");
            EXPECT_EQ(drv.Text(w, 1092), u"0.250");
            EXPECT_EQ(drv.Text(w, 1095), u"3");
            EXPECT_EQ(drv.Text(w, 1084), u"0.250");
            EXPECT_EQ(drv.Text(w, 1085), u"1.000");
            EXPECT_FALSE(drv.Visible(w, kMeasure));
        })
        .Scroll(kPointScroll, SCROLL_LINEDOWN)
        .Do([&](Window w) {
            EXPECT_EQ(drv.Text(w, 1017), u"Vertikale 1,Pos:2/2");
            EXPECT_TRUE(drv.Visible(w, kMeasure));
            EXPECT_NEAR(g_Vertical.v[0], 0.58333f, 1e-4);
            // Leaving the point closes its sum: v holds the mean and the count goes back to 0.
            EXPECT_EQ(g_Vertical.readingCount[0], 0u);
            // "Messen..." flushes the port's output: the move's "PowerOff" must
            // have reached the meter first, as it has by the time a hand clicks
            ASSERT_TRUE(drv.PumpUntil([&] { return Has(sim_.Commands(), "PowerOff"); }));
        })
        .Click(kMeasure)
        .Do(Release(drv, 1))
        .Do(Readings(drv, "S\t1\rS\t1\r", 2))
        .Click(kCalc)  // while the point runs: it enters with its mean
        .Do([&](Window) {  // a late reading changes nothing
            sim_.SendBytes("S\t4\r");
            // First waits until the line has been received, then lets the dialog work it off;
            // without both, the checks below could pass before the reading was handled.
            ASSERT_TRUE(drv.PumpUntil([] { return std::u16string_view(g_RxLastLine).substr(0, 3) == u"S\t4"; }));
            drv.Settle();
        })
        .Do([&](Window w) {
            EXPECT_EQ(g_Vertical.finished, 1);
            EXPECT_NEAR(g_Vertical.v[1], 0.5f, 1e-5);
            EXPECT_GT(g_Vertical.fValue, 0.0f);
            // The f-value is velocity times depth, so dividing by the water depth of 0.8 m gives
            // the mean velocity back.
            EXPECT_NEAR(g_Vertical.vMean, g_Vertical.fValue / 0.8f, 1e-5);
            // ISO 2-Pkt.: (0.583 + 0.5) / 2 x 0.8 m
            EXPECT_EQ(drv.Text(w, 1091), u"0.433");
            EXPECT_FALSE(drv.Visible(w, kMeasure));
            if (!kHandheld) {
                RecordingContext rc = drv.PaintNow(w);
                EXPECT_EQ(rc.Count(DrawOp::POLYLINE), 1u);
                EXPECT_EQ(rc.Texts(u"[m/s]").size(), 4u);  // surface, two points, bed
                EXPECT_EQ(rc.Texts(u"[m]").size(), 2u);  // the depths
            }
        })
        // to the next vertical: this one goes back into the list; past the last nothing moves
        .Scroll(kVerticalScroll, SCROLL_LINEDOWN)
        .Scroll(kVerticalScroll, SCROLL_PAGEDOWN)
        .Do([&](Window w) {
            EXPECT_EQ(g_Vertical.number, 1u);
            EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
            EXPECT_EQ(drv.Text(w, 1018), u"Vertikale 2 bei 2.000[m]");
        })
        .Click(ID_CANCEL);
    RunResults([&](DialogScript& s) { s.Click(1019).Click(101); });
    ASSERT_EQ(drv.Boxes().size(), 1u);

    Stored st = ReadBack();
    const VERTICAL& v = st.verticals[0];
    EXPECT_EQ(v.finished, 1);
    EXPECT_NEAR(v.v[0], 0.58333f, 1e-4);
    EXPECT_NEAR(v.v[1], 0.5f, 1e-5);
    // Both points end at 3 although one took three readings and the other two: the status follows
    // the 3 s that Release lets pass.
    EXPECT_EQ(v.status[0], 3u);
    EXPECT_EQ(v.status[1], 3u);
    // The sample deviation of 1.0, 0.5 and 0.25: the squares sum to 0.2917, divided by 3 - 1, and
    // the root is 0.3819.
    EXPECT_NEAR(v.vStdDev[0], 0.3819f, 1e-3);
    EXPECT_EQ(v.pulsePreset, 50u);
    // Start and end come from the fixture's fixed clock, 10:05:07, which does not move when the
    // driver advances its time.
    EXPECT_EQ(st.header.start.hour, 10);
    EXPECT_EQ(st.header.start.minute, 5);
    EXPECT_EQ(st.header.end.hour, 10);
    EXPECT_EQ(st.header.end.second, 7);

    // The simulator receives on its own side of the port, so the list is read only after enough
    // commands have come in.
    sim_.WaitForCommands(10);
    const std::vector<std::string> c = sim_.Commands();
    EXPECT_TRUE(Has(c, "PPar/P/1/1/12")) << c.size();
    EXPECT_TRUE(Has(c, "PPar/V/50/0"));
    EXPECT_EQ(std::count(c.begin(), c.end(), std::string("Freigabe")), 2);
    // two moves of vertical, one of point, "Rechnen..."; the one of "Abbrechen" may still be on its way when the port closes
    EXPECT_GE(std::count(c.begin(), c.end(), std::string("PowerOff")), 4);

    const std::string log = ReadBytes(HostFile("dmf"));
    EXPECT_EQ(log.substr(0, 43), "FL\t2014\tABCDE\t123\tTestbach\t3.4.2014 10:05\r\n");
    // Vertical and point counted from 0, then position, depth, velocity and the reading itself.
    EXPECT_NE(log.find("F\t0/0\t0.500\t0.160\t1.000\t0.500000\t0\r\n"), std::string::npos);
    EXPECT_NE(log.find("F\t0/1\t0.500\t0.640\t0.500\t1.000000\t0\r\n"), std::string::npos);
    // the late reading changed nothing, but the raw log keeps it
    EXPECT_NE(log.find("F\t0/1\t0.500\t0.640\t"), log.rfind("F\t0/1\t0.500\t0.640\t"));
    EXPECT_NE(log.find("\t4.000000\t0\r\n"), std::string::npos);
    // One heading, three readings at the first point, two at the second and the late one.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 7);
}

// Takes the refusals in turn: a preset question that is cancelled, a meter that falls silent, and
// a finished vertical. Three boxes in all also means that the second "Messen..." does not repeat
// the preset question.
TEST_F(PointDialogTest, PresetCancelledWatchdogAndRefusals) {
    std::vector<VERTICAL> vs = {MeasuredVertical(0, 0.5f, 0, 0), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)};
    vs[0].pulsePreset = 0;
    vs[1].finished = 1;
    WriteMeasurement(Header(2), vs);
    TestDriver drv;
    InstallKitLinkHost();
    drv.AnswerBox(u"Vorwahl wird von 0 auf 50", ID_CANCEL);
    drv.AnswerBox(u"Keine Sonde angeschlossen!", ID_OK);
    drv.AnswerBox(u"Keine \u00C4nderungen werden zugelassen!", ID_OK);
    drv.OnDialog(kMeasurePointsTemplate)
        .Click(kMeasure)
        .Do([&](Window) {
            // Cancel keeps the preset at 0, and the measurement starts with it all the same.
            ASSERT_TRUE(drv.PumpUntil([&] { return Has(sim_.Commands(), "PPar/V/0/0"); }));
            ASSERT_TRUE(drv.PumpUntil([] { return g_LinkState.load() == LINK_DATA; }));
            // Silent only once the first point runs, so that the next start gets no answer.
            sim_.SetSilent(true);
        })
        .Scroll(kPointScroll, SCROLL_LINEDOWN)
        .Click(kMeasure)
        .Do([&](Window) { g_LinkState = LINK_POLL; })  // the first "ok" came, the second does not
        .Wait(10000)
        .Do([&](Window w) {
            EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
            EXPECT_FALSE(drv.Visible(w, kMeasure));
        })
        .Scroll(kVerticalScroll, SCROLL_LINEDOWN)  // a finished vertical: no measuring
        .Do([&](Window w) { EXPECT_FALSE(drv.Visible(w, kMeasure)); })
        .Do([&](Window w) { SendMsg(w, MSG_COMMAND, MakeParam(kMeasure, NOTIFY_CLICKED), 0); })
        .Click(ID_OK);
    RunResults([&](DialogScript& s) { s.Click(1019).Click(101); });
    ASSERT_EQ(drv.Boxes().size(), 3u);
    EXPECT_EQ(drv.Boxes()[1].text, u"ABCDE 123 kann nicht gemessen werden. Keine Sonde angeschlossen!");
    EXPECT_EQ(drv.Boxes()[2].caption, u"Messen");
    EXPECT_EQ(ReadBack().verticals[0].pulsePreset, 0u);
}

TEST_F(PointDialogTest, ProfileDialogOfTheHandheld) {
    if (!kHandheld) GTEST_SKIP() << "the desktop draws the profile in the point dialog";
    std::vector<VERTICAL> vs = {MeasuredVertical(0, 0.5f, 0.4f, 0.0f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)};
    for (VERTICAL& v : vs) v.finished = 1;
    // MeasuredVertical leaves a point with velocity 0 unmeasured, so the status is set here.
    vs[0].status[1] = 30;  // measured at 0 m/s
    WriteMeasurement(Header(2), vs);
    TestDriver drv;
    drv.OnDialog(kVerticalGraphTemplate)
        .Do([&](Window w) {
            EXPECT_EQ(drv.Text(w, 1017), u"Vertikale 1,Pos:1/2");
            RecordingContext rc = drv.PaintNow(w);
            EXPECT_EQ(rc.Count(DrawOp::POLYLINE), 1u);
            // Surface, first point and bed carry a velocity; both depths are labelled
            // nevertheless.
            EXPECT_EQ(rc.Texts(u"[m/s]").size(), 3u);  // none for the point at 0
            EXPECT_EQ(rc.Texts(u"[m]").size(), 2u);
        })
        .Scroll(1083, SCROLL_LINEDOWN)
        .Scroll(1083, SCROLL_LINEDOWN)
        .Do([&](Window w) { EXPECT_EQ(drv.Text(w, 1017), u"Vertikale 2,Pos:1/2"); })
        .Click(ID_OK);
    // Scripts are found by their dialog, so this one may be recorded after the graph that it opens
    // with 1114.
    drv.OnDialog(kMeasurePointsTemplate).Click(1114).Click(ID_CANCEL);
    RunResults([&](DialogScript& s) { s.Click(1019).Click(101); });
}

// Ending a running point must turn its sum into a mean exactly once. The late reading of 4 is
// worth 0.125 m/s; had it been counted, the mean would be 1.875 / 4 = 0.469 instead of 0.583.
TEST_F(PointDialogTest, FertigOnARunningPointEndsItWithItsMean) {
    WriteMeasurement(Header(2), {MeasuredVertical(0, 0.5f, 0, 0), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)});
    TestDriver drv;
    InstallKitLinkHost();
    drv.OnDialog(kMeasurePointsTemplate)
        .Click(kMeasure)
        .Do(Release(drv, 0))
        .Do(Readings(drv, "S\t0.5\rS\t1\rS\t2\r", 3))
        .Click(1035)
        .Do([&](Window w) {
            EXPECT_EQ(drv.Text(w, 1083), u"0.583");
            EXPECT_EQ(drv.Text(w, 1086), u"0");
            EXPECT_EQ(g_Vertical.finished, 1);
            // The stop has to reach the meter first, so that the reading sent next is really a
            // late one.
            ASSERT_TRUE(drv.PumpUntil([&] { return Has(sim_.Commands(), "PowerOff"); }));
        })
        .Do(Logged(drv, "S\t4", "\t4.000000\t"))  // on its way before the meter stopped
        .Do([&](Window) { EXPECT_NEAR(g_Vertical.v[0], 0.58333f, 1e-4); })
        .Click(ID_OK);
    RunResults([&](DialogScript& s) { s.Click(1019).Click(101); });
    const VERTICAL v = ReadBack().verticals[0];
    EXPECT_EQ(v.finished, 1);
    EXPECT_NEAR(v.v[0], 0.58333f, 1e-4);  // the mean, not the sum 1.75
    EXPECT_EQ(v.readingCount[0], 0u);
    EXPECT_EQ(v.v[1], 0.0f);
    EXPECT_NE(ReadBytes(HostFile("dmf")).find("\t4.000000\t0\r\n"), std::string::npos);
}

// A point can be closed while the meter goes on sending. Such readings belong in the raw log under
// the point that was released, and must alter neither its mean nor the point now shown.
TEST_F(PointDialogTest, LateReadingsAreCreditedToNoOtherPoint) {
    WriteMeasurement(Header(1), {MeasuredVertical(0, 0.5f, 0, 0)});
    TestDriver drv;
    InstallKitLinkHost();
    // Cancel breaks off the calculation: the vertical stays unfinished, but point 1 has already
    // been closed with its mean.
    drv.AnswerBox(u"Punkt 2 in Vertikale 1 ist nicht gemessen", ID_CANCEL);
    drv.OnDialog(kMeasurePointsTemplate)
        .Click(kMeasure)
        .Do(Release(drv, 0))
        .Do(Readings(drv, "S\t1\r", 1))
        .Click(kCalc)  // cancelled at the unmeasured point 2
        .Do([&](Window) {
            EXPECT_EQ(g_Vertical.finished, 0);
            EXPECT_NEAR(g_Vertical.v[0], 0.5f, 1e-6);
        })
        .Do(Logged(drv, "S\t0.25", "\t0.250000\t"))
        .Do([&](Window) {
            EXPECT_NEAR(g_Vertical.v[0], 0.5f, 1e-6);
            EXPECT_EQ(g_Vertical.readingCount[0], 0u);
        })
        .Scroll(kPointScroll, SCROLL_LINEDOWN)  // the link stays in its data phase
        .Do([&](Window) { drv.Advance(5000); })
        .Do(Logged(drv, "S\t0.5", "\t0.500000\t"))
        .Do([&](Window w) {
            EXPECT_EQ(g_LinkState.load(), LINK_DATA);
            EXPECT_EQ(g_Vertical.status[1], 0u);
            EXPECT_EQ(g_Vertical.v[1], 0.0f);
            EXPECT_EQ(drv.Text(w, 1095), u"0");
        })
        .Click(ID_OK);
    RunResults([&](DialogScript& s) { s.Click(1019).Click(101); });
    const VERTICAL v = ReadBack().verticals[0];
    EXPECT_NEAR(v.v[0], 0.5f, 1e-6);
    EXPECT_EQ(v.status[1], 0u);  // never measured: the f-value will ask for it
    EXPECT_EQ(v.v[1], 0.0f);
    // both late readings are in the raw log, with the point they were measured at
    const std::string log = ReadBytes(HostFile("dmf"));
    EXPECT_NE(log.find("F\t0/0\t0.500\t0.160\t2.000\t0.250000\t0\r\n"), std::string::npos);
    EXPECT_NE(log.find("F\t0/0\t0.500\t0.160\t1.000\t0.500000\t0\r\n"), std::string::npos);
    // Point 2 was on screen when the second late reading came, yet no line may name it.
    EXPECT_EQ(log.find("F\t0/1"), std::string::npos);
}

// A start message can wait in the queue while the user changes the vertical. When it is handled it
// must not release a point of the new vertical, whose stored values would be overwritten.
TEST_F(PointDialogTest, AStartHandledAfterAVerticalMoveReleasesNothing) {
    WriteMeasurement(Header(2), {MeasuredVertical(0, 0.5f, 0, 0), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)});
    TestDriver drv;
    InstallKitLinkHost();
    drv.OnDialog(kMeasurePointsTemplate)
        .Click(kMeasure)
        .Do(Release(drv, 0))
        .Do([&](Window w) {
            PostMsg(w, WM_USER, WMU_START, 0);  // still queued when the user moves on
            drv.Scroll(w, kVerticalScroll, SCROLL_LINEDOWN);
            // Lets the dialog handle the queued start; AllSent then makes sure that a wrong
            // release would already be in the list when it is counted.
            drv.Settle();
            AllSent(drv);
            const std::vector<std::string> c = sim_.Commands();
            EXPECT_EQ(std::count(c.begin(), c.end(), std::string("Freigabe")), 1);
        })
        .Do([&](Window w) {
            EXPECT_EQ(g_Vertical.number, 1u);
            EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
            // Still the stored status; a release would have made it 2.
            EXPECT_EQ(g_Vertical.status[0], 30u);
            EXPECT_TRUE(drv.Visible(w, kMeasure));
        })
        .Click(ID_CANCEL);
    RunResults([&](DialogScript& s) { s.Click(1019).Click(101); });
    EXPECT_EQ(ReadBack().verticals[1].status[0], 30u);
}

// The raw log takes readings that the statistics refuse: zero, negative, and those beyond the
// buffer. A failed write is reported, and the measurement goes on.
TEST_F(PointDialogTest, RawLogKeepsEveryReadingAndTellsOfAFailedWrite) {
    WriteMeasurement(Header(1), {MeasuredVertical(0, 0.5f, 0, 0)});
    TestDriver drv;
    InstallKitLinkHost();
    drv.OnDialog(kMeasurePointsTemplate)
        .Click(kMeasure)
        .Do(Release(drv, 0))
        .Do(Readings(drv, "S\t1\r", 1))
        .Do(Logged(drv, "S\t0", "\t0.000000\t"))  // no revolution period: no velocity
        .Do(Logged(drv, "S\t-1", "\t-1.000000\t"))
        .Do([&](Window) {
            EXPECT_EQ(g_Vertical.readingCount[0], 1u);
            EXPECT_NEAR(g_Vertical.v[0], 0.5f, 1e-6);
            // Only the buffer's fill count is moved, so one more reading takes the last slot. The
            // point's own count is separate and goes from 1 to 2.
            g_ReadingCount = kReadingSlots - 1;  // as after a very long run
        })
        .Do(Readings(drv, "S\t0.5\r", kReadingSlots))
        .Do(Logged(drv, "S\t2", "\t2.000000\t"))  // the buffer is full: no statistics
        .Do([&](Window w) {
            EXPECT_EQ(g_ReadingCount, kReadingSlots);
            EXPECT_EQ(g_Vertical.readingCount[0], 2u);
            // The reading is still shown, 0.5 / 2 = 0.250, though it no longer enters the
            // statistics.
            EXPECT_EQ(drv.Text(w, 1092), u"0.250");
            EXPECT_EQ(drv.Text(w, 1023), u"");
            FailFileWritesAfterForTest(0);
        })
        .Do([&](Window w) {
            sim_.SendBytes("S\t1.5\r");
            ASSERT_TRUE(drv.PumpUntil([&] { return drv.Text(w, 1023).find(u".dmf") != std::u16string::npos; }));
            // Cleared by hand, so that a second message would be noticed.
            SetItemText(w, 1023, u"");
            sim_.SendBytes("S\t1.25\r");  // fails as well
            // Field 1092 shows 0.5 / 1.25 = 0.400 once the second failed reading has been handled;
            // only then does the empty message field prove anything.
            ASSERT_TRUE(drv.PumpUntil([&] { return drv.Text(w, 1092) == u"0.400"; }));
            EXPECT_EQ(drv.Text(w, 1023), u"");  // told once per point
            // Writing must work again before the dialogs close and save.
            FailFileWritesAfterForTest(-1);
        })
        .Click(ID_CANCEL);
    RunResults([&](DialogScript& s) { s.Click(1019).Click(101); });
    const std::string log = ReadBytes(HostFile("dmf"));
    for (const char* line : {"F\t0/0\t0.500\t0.160\t0.500\t1.000000\t0\r\n", "F\t0/0\t0.500\t0.160\t0.000\t0.000000\t0\r\n",
                             "F\t0/0\t0.500\t0.160\t0.000\t-1.000000\t0\r\n", "F\t0/0\t0.500\t0.160\t1.000\t0.500000\t0\r\n",
                             "F\t0/0\t0.500\t0.160\t0.250\t2.000000\t0\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // The heading and five readings; the two whose write failed are missing.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6);
}

// Values typed by hand count only when they are taken over: the rod reading when its field loses
// the focus, the others when the user moves to another point.
TEST_F(PointDialogTest, TypedValuesRodAndTheDroppedPartialLine) {
    WriteMeasurement(Header(1), {MeasuredVertical(0, 0.5f, 0, 0)});
    TestDriver drv;
    InstallKitLinkHost();
    drv.OnDialog(kMeasurePointsTemplate)
        .Type(1094, u"0.300")
        .Do([&](Window w) { SendMsg(w, MSG_COMMAND, MakeParam(1094, NOTIFY_KILLFOCUS), 0); })
        .Do([&](Window w) {
            EXPECT_NEAR(g_FluegelMeas.rodAtTouch, 0.3f + 0.16f + 0.05f, 1e-5);
            EXPECT_EQ(drv.Text(w, 1094), u"0.300");
        })
        .Type(1083, u"0.8")
        .Type(1084, u"0.6")
        .Type(1085, u"1.0")
        .Type(1088, u"0.1")
        .Type(1091, u"0.5")
        .Type(1095, u"1")
        .Type(1027, u"0.650")
        .Scroll(kPointScroll, SCROLL_LINEDOWN)
        .Do([&](Window) {
            const VERTICAL& v = g_Vertical;
            EXPECT_FLOAT_EQ(v.v[0], 0.8f);
            EXPECT_EQ(v.status[0], 1u);
            EXPECT_FLOAT_EQ(v.fValue, 0.5f);
            EXPECT_FLOAT_EQ(v.bedLevel, 0.65f);
            // The water depth follows the typed bed level: gauge 1.5 - 0.65 = 0.85.
            EXPECT_NEAR(v.waterDepth, 0.85f, 1e-5);
            // the handheld's moves take no min, max or standard deviation from the fields
            EXPECT_FLOAT_EQ(v.vMax[0], kHandheld ? 0.0f : 1.0f);
            EXPECT_FLOAT_EQ(v.vStdDev[0], kHandheld ? 0.0f : 0.1f);
            // The spread is derived from the fields, maximum 1.0 minus minimum 0.6.
            EXPECT_NEAR(v.vDelta[0], kHandheld ? 0.0f : 0.4f, 1e-6);
        })
        // a partial line received before the first command does not spoil its "ok"
        .Do([&](Window) { AllSent(drv); })  // "Messen..." discards what is not yet sent
        .Do([&](Window w) {
            SendMsg(w, MSG_COMMAND, MakeParam(kMeasure, NOTIFY_CLICKED), 0);  // the first poll still queued
            sim_.SendBytes("zz");
            // Sleeps instead of pumping, because pumping would send the queued poll before the two
            // bytes are in. The loop gives up after about 5 s of real time.
            for (int i = 0; i < 500 && g_RxIndex.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_EQ(g_RxIndex.load(), 2);
        })
        .Do(Release(drv, 1))
        .Click(ID_CANCEL);
    RunResults([&](DialogScript& s) { s.Click(1019).Click(101); });
    EXPECT_TRUE(Has(sim_.Commands(), "Freigabe"));
}

// The profile dialog can change the point and the vertical behind the point dialog. Its fields
// must be filled afresh on return, since the next move writes them into the current vertical.
TEST_F(PointDialogTest, BackFromTheProfileTheFieldsShowWhatTheyWillWrite) {
    if (!kHandheld) GTEST_SKIP() << "the profile dialog belongs to the handheld";
    std::vector<VERTICAL> vs = {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0, 0.6f)};
    // Bed, depth and method differ from the first vertical, so a field left over from there would
    // show.
    vs[1].bedLevel = 0.5f;
    vs[1].waterDepth = 1.0f;
    vs[1].method = METHOD_KREPS2;
    WriteMeasurement(Header(2), vs);
    TestDriver drv;
    InstallKitLinkHost();
    // Two scripts for the same dialog are used in turn, one for each opening.
    drv.OnDialog(kVerticalGraphTemplate).Click(ID_OK);
    drv.OnDialog(kVerticalGraphTemplate)
        .Scroll(1083, SCROLL_LINEDOWN)
        .Do([&](Window w) { EXPECT_EQ(drv.Selection(w, 1037), METHOD_KREPS2); })
        .Click(ID_OK);
    drv.OnDialog(kMeasurePointsTemplate)
        .Scroll(kPointScroll, SCROLL_LINEDOWN)
        .Click(1114)  // back at the first point
        .Do([&](Window w) { EXPECT_EQ(drv.Text(w, 1081), u"0.160"); })
        .Scroll(kPointScroll, SCROLL_LINEDOWN)
        .Do([&](Window) { EXPECT_FLOAT_EQ(g_Vertical.depth[0], 0.16f); })
        .Click(1114)  // steps to the second vertical
        .Do([&](Window w) {
            EXPECT_EQ(g_Vertical.number, 1u);
            EXPECT_EQ(drv.Text(w, 1027), u"0.500");
            EXPECT_EQ(drv.Text(w, 1018), u"Vertikale 2 bei 2.000[m]");
            EXPECT_EQ(drv.Selection(w, 1037), METHOD_KREPS2);
        })
        .Scroll(kPointScroll, SCROLL_LINEDOWN)  // finishes its unmeasured first point
        .Do([&](Window) {
            // A bed field left over from the first vertical would have stored 0.7 here and a water
            // depth of 0.8.
            EXPECT_FLOAT_EQ(g_Vertical.bedLevel, 0.5f);
            EXPECT_NEAR(g_Vertical.waterDepth, 1.0f, 1e-6);
        })
        .Click(ID_OK);
    RunResults([&](DialogScript& s) { s.Click(1019).Click(101); });
    Stored st = ReadBack();
    EXPECT_FLOAT_EQ(st.verticals[0].depth[0], 0.16f);
    EXPECT_FLOAT_EQ(st.verticals[1].bedLevel, 0.5f);
}
