/*
 * Plays scripted user sessions through the salt dialogs: the results table, the measuring
 * parameters and the salt calculator. A test first queues steps with OnDialog and replies with
 * AnswerBox, because RunDialog returns only when the dialog has ended and nested dialogs take
 * their own scripts from the queue. Afterwards it checks the record file, the globals and the
 * message boxes that appeared. Tests of the calculator's measuring button connect a simulated
 * instrument to the port. Where the handheld behaves differently, kHandheld selects the expected
 * result.
 */
#include "InstrumentSim.h"
#include "link/KitLinkHost.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "platform/ui/Kit.h"
#include "resources/ids/MeasOverviewIds.h"
#include "resources/ids/SaltCalcIds.h"
#include "resources/ids/SaltMeasParamIds.h"
#include "resources/ids/SaltResultsIds.h"
#include "salt/SaltDialogs.h"
#include "salt/SaltMeas.h"
#include "salt/SaltMeasureDlg.h"
#include "shell/Fonts.h"
#include "stations/ListsUi.h"
#include "stations/MeasListDialogs.h"
#include "stations/SettingsDialogs.h"
#include "stations/Wiring.h"

using namespace SaltResultsIds;

namespace {

// Tuesday, 6 May 2014, 09:30. The file names and record numbers below repeat it as 1405060930.
const SYSTEMTIME kNow = {2014, 5, 2, 6, 9, 30, 0, 0};

// Adds the salt part to the list dialog set-up: a fixed time, an idle link, empty calculator
// values and the station 2135 with its folder.
class SaltDialogs : public ListsUi {
protected:
    void SetUp() override {
        ListsUi::SetUp();
        FillFontDescriptions();
        SetLocalTimeForTest(&kNow);
        // Wires in the results dialog, which the first test reaches from the measurement overview.
        g_Wiring.saltResultsDialog = OpenSaltResultsDialog;
        InstallKitLinkHost();
        g_LinkState = LINK_IDLE;
        // Changes are forbidden at the start; the delete test grants the permission itself.
        g_MayChange = 0;
        // The calculator keeps its values in globals, which outlast a dialog. Cleared, they let a
        // test see the first opening with its base conductivity of 300.
        g_CalcVelocity = g_CalcBaseCond = g_CalcTopWidth = g_CalcDepth = g_CalcArea = g_CalcSaltAmount = 0;
        g_Station = Record(u"TWEGo", u"2135", u"Aare");
        fs::create_directories(StationDir());
    }
    void TearDown() override {
        // The port is closed first so that the reader can end, and the wait for it comes before
        // the rest is taken down.
        ClosePort(g_hComm.load());
        WaitForReaderEnd(3000);
        SetLocalTimeForTest(nullptr);
        ListsUi::TearDown();
    }
    fs::path StationDir() const { return dir_ / "RivData" / "TWEGo-2135"; }
    fs::path File(const char* ext) const { return StationDir() / (std::string("TWEGo-2135-1405060930.") + ext); }
    SALTMEAS ReadRecordFile() const {
        SALTMEAS m;
        // Bytes that a short file does not have stay 0, and a longer file is cut to the size of
        // the record.
        std::memset(&m, 0, sizeof m);
        std::string bytes = ReadBytes(File("dmo"));
        std::memcpy(&m, bytes.data(), std::min(bytes.size(), sizeof m));
        return m;
    }
    // A measured record of the current station with two probes.
    void WriteMeasured(const char16_t* ownerCopy, const char16_t* numberCopy) const {
        SALTMEAS m;
        std::memset(&m, 0, sizeof m);
        // Version 2 makes the inMean flags below count; an older record would have them all set
        // when it is opened.
        m.version = 2;
        m.start = {2014, 5, 2, 6, 9, 30, 0, 0};
        m.end = {2014, 5, 2, 6, 9, 52, 0, 0};
        m.result = m.result2 = 812.5f;
        m.probeCount = 2;
        m.saltMass = m.origSaltMass = 2.5f;
        m.probes[0].q = m.probes[0].recalcQ = 825.0f;
        m.probes[1].q = m.probes[1].recalcQ = 800.0f;
        m.probes[0].inMean = m.probes[1].inMean = 1;
        // The owner copy lies in the tail of the last probe, so it has its own setter instead of
        // SlotCopy.
        SetOwnerCopy(&m, ownerCopy);
        SlotCopy(m.stationNumberCopy, numberCopy);
        SlotCopy(m.stationNameCopy, u"Aare");
        m.number = m.origNumber = 1405060930u;
        WriteBytes(File("dmo"), Bytes(&m, sizeof m));
        // The dialogs open the record by this program path, which must lead to the same file that
        // was just written through File.
        SlotCopy(g_MeasFileName, u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmo");
    }
    // Selects the device type and the simulated port in the settings. It has to run before the
    // dialog tries to open the port.
    void UseInstrument(InstrumentSim& sim) {
        g_Settings.deviceType = DEV_LX7N;
        SlotCopy(g_Settings.portDevice, sim.UsePort(1));
    }
};

}  // namespace

TEST_F(SaltDialogs, NewMeasurementWithTheCalculatorsSaltAmount) {
    // The close click waits until the dialogs opened by the first click have ended, as a script
    // goes on only when its own dialog is active again.
    drv->OnDialog(IDD_MEAS_OVERVIEW).Click(MeasOverviewIds::IDC_NEW).Click(MeasOverviewIds::IDC_CLOSE);
    drv->OnDialog(IDD_SALT_MEAS_PARAM)
        .Do([&](Window h) {
            // The new record has no mass yet, and the field opens with 1 instead of 0.
            EXPECT_EQ(drv->Text(h, SaltMeasParamIds::IDC_SALT_MASS), u"1.000");
            EXPECT_EQ(drv->SelectedText(h, SaltMeasParamIds::IDC_SALT_MASS), u"1.000");  // typing replaces it
        })
        .Click(SaltMeasParamIds::IDC_CALCULATOR)
        .Do([&](Window h) {
            EXPECT_EQ(drv->Text(h, SaltMeasParamIds::IDC_SALT_MASS), u"2.8");
            EXPECT_EQ(drv->Text(h, SaltMeasParamIds::IDC_AREA), u"1.50");
            EXPECT_EQ(drv->Text(h, SaltMeasParamIds::IDC_WIDTH), u"4.00");
        })
        .Click(ID_OK);
    drv->OnDialog(IDD_SALT_CALC)
        .Do([&](Window h) {
            EXPECT_EQ(drv->Text(h, SaltCalcIds::IDC_BASE_COND), u"300");  // first opening: base conductivity 300
            EXPECT_TRUE(drv->Visible(h, SaltCalcIds::IDC_MEASURE));
            EXPECT_FALSE(drv->Visible(h, SaltCalcIds::IDC_STOP));
            EXPECT_GT(drv->PaintNow(h).Count(DrawOp::POLYLINE), 0u);  // the channel sketch
        })
        .Type(SaltCalcIds::IDC_VELOCITY, u"0.5")
        .Type(SaltCalcIds::IDC_TOP_WIDTH, u"4")
        .Type(SaltCalcIds::IDC_BOTTOM_WIDTH, u"2")
        .Type(SaltCalcIds::IDC_DEPTH, u"0.5")
        .Click(SaltCalcIds::IDC_COMPUTE)
        .Do([&](Window h) {
            // (4 + 2) / 2 * 0.5 gives 1.5 m2, and at 0.5 m/s that is 0.75 m3/s or 750 l/s. The
            // amount of about 2.7805 kg is shown as 2.8.
            EXPECT_EQ(drv->Text(h, SaltCalcIds::IDC_AREA), u"A=1.500 m2");
            EXPECT_EQ(drv->Text(h, SaltCalcIds::IDC_DISCHARGE), u"750");
            EXPECT_EQ(drv->Text(h, SaltCalcIds::IDC_AMOUNT), u"2.8");
        })
        .Click(ID_OK);
    // The question comes because the amount differs from the 1.000 in the field. Yes takes over
    // the area and the width along with the mass.
    drv->AnswerBox(u"Soll die neue Salzmenge \u00FCbernommen werden?", ID_YES);
    drv->OnDialog(IDD_SALT_RESULTS)
        .Do([&](Window h) {
            EXPECT_TRUE(drv->Visible(h, IDC_MEASURE));
            EXPECT_FALSE(drv->Visible(h, IDC_SHOW));
            EXPECT_EQ(drv->Text(h, IDC_TITLE), u"TWEGo 2135 Aare");
            EXPECT_EQ(drv->Text(h, IDC_DATE), u"6.5.2014 09:30");
            EXPECT_EQ(drv->Lines(h, IDC_FIRST).at(6), u"2.800 kg");
        })
        .Click(IDC_CLOSE);
    RunDialog(IDD_MEAS_OVERVIEW, kNoWindow, MeasOverviewDlgProc);

    // The results dialog opens second and the parameters come up on top of it, before its own
    // script runs.
    EXPECT_EQ(drv->DialogOrder(), (std::vector<int>{IDD_MEAS_OVERVIEW, IDD_SALT_RESULTS,
                                                   IDD_SALT_MEAS_PARAM, IDD_SALT_CALC}));
    ASSERT_EQ(fs::file_size(File("dmo")), sizeof(SALTMEAS));
    SALTMEAS m = ReadRecordFile();
    EXPECT_EQ(m.kind, 0);
    EXPECT_EQ(m.version, 2u);
    EXPECT_EQ(m.number, 1405060930u);
    EXPECT_EQ(m.origNumber, 1405060930u);
    EXPECT_EQ(m.start.hour, 9);
    // The record gets the 2.8 read from the field, while the calculator's global, checked at the
    // end, keeps the unrounded 2.7805.
    EXPECT_FLOAT_EQ(m.saltMass, 2.8f);
    EXPECT_FLOAT_EQ(m.origSaltMass, 2.8f);
    EXPECT_FLOAT_EQ(m.wettedArea, 1.5f);
    EXPECT_EQ(GetOwnerCopy(m), u"TWEGo");
    EXPECT_EQ(SlotView(m.stationNumberCopy), u"2135");
    for (const PROBE& p : m.probes) EXPECT_EQ(p.inMean, 1);
    EXPECT_NEAR(g_CalcSaltAmount, 2.7805, 1e-3);
}

// The calculator's amount against the mass in the field, unrounded: only an
// equal amount leaves the fields (and the velocity changed in the calculator)
// as they are.
TEST_F(SaltDialogs, CalculatorAmountIsComparedUnrounded) {
    // One run of the calculator: the mass and salt factor at the start, the four channel inputs,
    // whether the question has to appear, and the velocity shown in the parameters afterwards.
    struct Case {
        float mass, factor;
        const char16_t *velocity, *top, *bottom, *depth;
        bool asked;
        const char16_t* velocityAfter;
    } cases[] = {
        {2.8f, 2.023f, u"0.5", u"4", u"2", u"0.5", true, u"0.50"},  // 2.78 kg is shown as 2.8 but differs
        {3.0f, 2.5f, u"1", u"1", u"1", u"1", false, u"0.20"},       // exactly 3 kg
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        // Both cases run in one fixture, so the record and the calculator's width are reset to
        // keep the first case out of the second.
        std::memset(&g_SaltMeas, 0, sizeof g_SaltMeas);
        g_SaltMeas.saltMass = c.mass;
        g_SaltMeas.flowVelocity = 0.2f;
        // The factor goes into the salt slot that is in use, or the calculator would work with
        // another one.
        g_Settings.salts[SafeSaltIndex()].factor = c.factor;
        g_CalcTopWidth = 0;
        // Empties the list of boxes, so that the count at the end of the loop covers this case
        // alone.
        drv->TakeBoxes();
        // A reply is queued only where the question is due, since an unused one would be left
        // over.
        if (c.asked) drv->AnswerBox(u"Soll die neue Salzmenge \u00FCbernommen werden?", ID_YES);
        drv->OnDialog(IDD_SALT_MEAS_PARAM)
            .Click(SaltMeasParamIds::IDC_CALCULATOR)
            .Do([&](Window h) { EXPECT_EQ(drv->Text(h, SaltMeasParamIds::IDC_VELOCITY), c.velocityAfter); })
            .Click(ID_CANCEL);
        // The compute button is not pressed, so the amount has to be up to date by the time OK
        // compares it.
        drv->OnDialog(IDD_SALT_CALC)
            .Type(SaltCalcIds::IDC_VELOCITY, c.velocity)
            .Type(SaltCalcIds::IDC_TOP_WIDTH, c.top)
            .Type(SaltCalcIds::IDC_BOTTOM_WIDTH, c.bottom)
            .Type(SaltCalcIds::IDC_DEPTH, c.depth)
            .Click(ID_OK);
        RunDialog(IDD_SALT_MEAS_PARAM, kNoWindow, SaltMeasParamDlgProc);
        EXPECT_EQ(drv->Boxes().size(), c.asked ? 1u : 0u);
    }
}

TEST_F(SaltDialogs, CalculatorMeasuresTheBaseConductivity) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    // With a single reading the field cannot change again between the wait and the comparison.
    sim.SetReadingCount(1);
    UseInstrument(sim);
    std::u16string first;
    drv->OnDialog(IDD_SALT_CALC)
        .Click(SaltCalcIds::IDC_MEASURE)
        .Do([&](Window h) {
            EXPECT_TRUE(drv->Visible(h, SaltCalcIds::IDC_STOP));
            EXPECT_FALSE(drv->Visible(h, SaltCalcIds::IDC_MEASURE));
            EXPECT_EQ(g_LinkState.load(), LINK_POLL);
            // Readings go to the dialog named here, so it has to be the calculator while the link
            // polls.
            EXPECT_EQ(g_hCommDlg.load(), h);
        })
        .Wait(2000)
        .Do([&](Window h) {
            // the first reading line: "Q", temperature, then probe 1's conductivity
            ASSERT_TRUE(drv->PumpUntil([&] { return sim.ReadingsSent() >= 1 && drv->Text(h, SaltCalcIds::IDC_BASE_COND) != u"300"; }));
            std::string line = sim.ReadingLine(1);
            // The search starts at index 2 to pass the tab right behind the "Q" and finds the one
            // after the temperature. stod then stops by itself at the end of the number.
            std::string value = line.substr(line.find('\t', 2) + 1);
            // Adding 0.5 before the cast rounds to whole units: 412.6 would give 413.
            first = FromUtf8(std::to_string(static_cast<long>(std::stod(value) + 0.5)));
            EXPECT_EQ(drv->Text(h, SaltCalcIds::IDC_BASE_COND), first);
        })
        .Click(ID_CANCEL);
    EXPECT_EQ(RunDialog(IDD_SALT_CALC, kNoWindow, SaltCalcDlgProc), 0);
    // The simulator receives the commands on its own time, so the test waits for the third before
    // it compares the list.
    ASSERT_TRUE(sim.WaitForCommands(3));
    // Two polls go out while the dialog waits, and cancelling sends the stop before the port is
    // closed.
    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"Send/VData/1", "Send/VData/1", "Stop"}));
    EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
    EXPECT_EQ(g_hComm.load(), -1);
}

TEST_F(SaltDialogs, SilentInstrumentGivesNoProbeMessage) {
    InstrumentSim sim(InstrumentSim::Kind::Conductivity);
    sim.SetSilent(true);
    UseInstrument(sim);
    drv->AnswerBox(u"Keine Sonde angeschlossen!", ID_OK);
    drv->OnDialog(IDD_SALT_CALC)
        .Click(SaltCalcIds::IDC_MEASURE)
        .Wait(10000)
        .Do([&](Window h) {
            // The failed attempt has closed the port by itself, while the dialog is still open and
            // before anything is cancelled.
            EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
            EXPECT_EQ(g_hComm.load(), -1);
            EXPECT_TRUE(drv->Visible(h, SaltCalcIds::IDC_STOP));  // "Stop" stays and starts a new attempt
        })
        .Click(ID_CANCEL);
    RunDialog(IDD_SALT_CALC, kNoWindow, SaltCalcDlgProc);
    ASSERT_EQ(drv->Boxes().size(), 1u);
    EXPECT_EQ(drv->Boxes()[0].caption, kDefaultBoxCaption);
    EXPECT_EQ(drv->Boxes()[0].icon(), BOX_ICON_ERROR);
}

TEST_F(SaltDialogs, ModemOnThePortIsPolledAtThePaceOfTheClock) {
    if (kHandheld) GTEST_SKIP() << "the handheld takes a line \"OK\" while polling as the instrument's answer";
    InstrumentSim sim(InstrumentSim::Kind::Modem);
    UseInstrument(sim);
    drv->AnswerBox(u"Falsche Schnittstelle gew\u00E4hlt! Modem antwortet!", ID_OK);
    drv->OnDialog(IDD_SALT_CALC)
        .Click(SaltCalcIds::IDC_MEASURE)
        .Do([&](Window) {
            // The test clock moves in steps of one second, but the simulated modem answers in real
            // time. The condition that stays false keeps the messages going for the full 150 ms.
            for (unsigned ms = 1000; ms <= 8000; ms += 1000) {
                drv->Advance(1000);
                drv->PumpUntil([] { return false; }, 150);  // real time for the replies
                // At most one command per two seconds of clock time: none at 1000 ms, one at 3000
                // ms, four at 8000 ms. Polling once more for every reply line would break this
                // limit.
                EXPECT_LE(sim.Commands().size(), ms / 2000) << "at " << ms << " ms";
            }
            EXPECT_EQ(g_LinkState.load(), LINK_IDLE);
            EXPECT_EQ(g_hComm.load(), -1);
        })
        .Click(ID_CANCEL);
    RunDialog(IDD_SALT_CALC, kNoWindow, SaltCalcDlgProc);
    // The limit would allow four, but polling ends after the second command, once the modem has
    // been recognised.
    EXPECT_EQ(sim.Commands(), (std::vector<std::string>{"Send/VData/1", "Send/VData/1"}));
    ASSERT_EQ(drv->Boxes().size(), 1u);
    // The message was raised on a worker thread, not by the dialog's own.
    EXPECT_TRUE(drv->Boxes()[0].fromWorker);
}

TEST_F(SaltDialogs, DeleteNeedsThePermissionAndKeepsTheBackup) {
    WriteMeasured(u"TWEGo", u"2135");
    WriteBytes(File("dmd"), "data");
    // Deleting removes the record and its data file, but this backup has to remain.
    WriteBytes(File("omd"), "backup");
    // Without the permission the delete button only shows this message; the dialog stays open and
    // the abort click ends it.
    drv->AnswerBox(u"Sie haben die Berechtigung zum \u00C4ndern nicht!", ID_OK);
    drv->OnDialog(IDD_SALT_RESULTS)
        .Do([&](Window h) { EXPECT_TRUE(drv->Visible(h, IDC_SHOW)); })
        .Click(IDC_DELETE)
        .Click(IDC_ABORT);
    RunDialog(IDD_SALT_RESULTS, kNoWindow, SaltResultsDlgProc);
    EXPECT_TRUE(fs::exists(File("dmo")));
    EXPECT_TRUE(fs::exists(File("dmd")));

    g_MayChange = 1;
    drv->AnswerBox(u"wirklich l\u00F6schen", ID_YES);
    // No closing click follows: a confirmed delete ends the dialog by itself, with the result 1.
    drv->OnDialog(IDD_SALT_RESULTS).Click(IDC_DELETE);
    EXPECT_EQ(RunDialog(IDD_SALT_RESULTS, kNoWindow, SaltResultsDlgProc), 1);
    EXPECT_FALSE(fs::exists(File("dmo")));
    EXPECT_FALSE(fs::exists(File("dmd")));
    EXPECT_TRUE(fs::exists(File("omd")));
    ASSERT_EQ(drv->Boxes().size(), 2u);
    EXPECT_EQ(drv->Boxes()[1].caption, u"Messung l\u00F6schen");
}

TEST_F(SaltDialogs, MeasuredRecordTakesTheStationAndShowsEachProbe) {
    // Both copies differ from the current station. The owner is changed only after a question, the
    // one-character number without one.
    WriteMeasured(u"OLDxx", u"9");
    drv->AnswerBox(u"Soll Datenherr in der Messung OLDxx auf TWEGo ge\u00E4ndert werden?", ID_YES);
    drv->OnDialog(IDD_SALT_RESULTS)
        .Do([&](Window h) {
            auto labels = drv->Lines(h, IDC_LABELS);
            ASSERT_EQ(labels.size(), 25u);
            EXPECT_EQ(labels[10], u"Resultat 1:");
            EXPECT_EQ(drv->Lines(h, IDC_FIRST)[10], u"825.0l/s");
            EXPECT_EQ(drv->Text(h, IDC_READOUT), u"812.5l/s");
        })
        .Click(IDC_CLOSE);
    RunDialog(IDD_SALT_RESULTS, kNoWindow, SaltResultsDlgProc);
    SALTMEAS m = ReadRecordFile();
    // The handheld neither asks about the owner nor changes it, hence the old name and the count
    // of no boxes.
    EXPECT_EQ(GetOwnerCopy(m), kHandheld ? u"OLDxx" : u"TWEGo");
    EXPECT_EQ(SlotView(m.stationNumberCopy), u"2135");  // a copy of one character is replaced unasked
    EXPECT_EQ(drv->Boxes().size(), kHandheld ? 0u : 1u);

    // The second session queues no reply, because the first one has settled the owner and the
    // number.
    drv->OnDialog(IDD_SALT_RESULTS)
        .Scroll(IDC_PROBE_SCROLL, SCROLL_LINEDOWN)
        .Do([&](Window h) {
            EXPECT_EQ(drv->Lines(h, IDC_LABELS)[10], u"Resultat 2:");
            EXPECT_EQ(drv->Lines(h, IDC_FIRST)[10], u"800.0l/s");
        })
        .Scroll(IDC_PROBE_SCROLL, SCROLL_LINEDOWN)  // there is no third probe
        .Do([&](Window h) { EXPECT_EQ(drv->Lines(h, IDC_LABELS)[10], u"Resultat 2:"); })
        .Click(IDC_ABORT);
    RunDialog(IDD_SALT_RESULTS, kNoWindow, SaltResultsDlgProc);
}

TEST_F(SaltDialogs, AFailedSaveIsReportedAndKeepsTheOldRecord) {
    WriteMeasured(u"TWEGo", u"2135");
    SALTMEAS m = ReadRecordFile();
    m.version = 1;  // closing stores version 2: the record changes
    WriteBytes(File("dmo"), Bytes(&m, sizeof m));
    // Taken after the version was set back, so this is exactly what the failed save has to leave
    // in the file.
    const std::string before = ReadBytes(File("dmo"));
    drv->AnswerBox(u"Die Messung konnte nicht gespeichert werden!", ID_OK);
    // The limit is set from inside the script, when the dialog is already open, so it hits the
    // save on closing. 1000 bytes are fewer than the record's 2084, and the write breaks off
    // midway.
    drv->OnDialog(IDD_SALT_RESULTS).Do([](Window) { FailFileWritesAfterForTest(1000); }).Click(IDC_CLOSE);
    RunDialog(IDD_SALT_RESULTS, kNoWindow, SaltResultsDlgProc);
    // Lifted before the checks and before later tests write files of their own.
    FailFileWritesAfterForTest(-1);
    EXPECT_EQ(ReadBytes(File("dmo")), before);
    ASSERT_EQ(drv->Boxes().size(), 1u);
    EXPECT_EQ(drv->Boxes()[0].icon(), BOX_ICON_ERROR);
}

TEST_F(SaltDialogs, UnmeasuredRecordWithADateAsksFirst) {
    SALTMEAS m;
    std::memset(&m, 0, sizeof m);
    // Only the start is filled in. Without an end date the record counts as unmeasured.
    m.start = {2014, 4, 0, 3, 8, 15, 0, 0};
    WriteBytes(File("dmo"), Bytes(&m, sizeof m));
    const std::string before = ReadBytes(File("dmo"));
    SlotCopy(g_MeasFileName, u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmo");
    drv->AnswerBox(u"Soll Messung vom\r\n03.04.2014 08:15\r\ngemessen werden?", ID_NO);
    // After a No the handheld still opens the table and needs a click to leave it. Elsewhere the
    // dialog ends while opening, and a script for it would stay unused.
    if (kHandheld) drv->OnDialog(IDD_SALT_RESULTS).Click(IDC_ABORT);
    EXPECT_EQ(RunDialog(IDD_SALT_RESULTS, kNoWindow, SaltResultsDlgProc), 1);
    if (!kHandheld) {
        EXPECT_EQ(ReadBytes(File("dmo")), before);
    }
    EXPECT_EQ(drv->Boxes().size(), 1u);
}

TEST_F(SaltDialogs, RowActionsOfTheTable) {
    WriteMeasured(u"TWEGo", u"2135");
    SALTMEAS m = ReadRecordFile();
    // A recalculated result that differs from the 812.5 in the record gives the double click
    // something to take over.
    m.result2 = 790.0f;
    m.version = 1;  // older flags are not valid
    m.probes[0].inMean = 0;
    WriteBytes(File("dmo"), Bytes(&m, sizeof m));
    if (!kHandheld) drv->AnswerBox(u"Soll das nachgerechnete Resultat \u00FCbernommen werden?", ID_YES);
    drv->OnDialog(IDD_SALT_RESULTS)
        .Do([&](Window h) {
            // Both the table and the large readout prefer the recalculated value to the measured
            // one.
            EXPECT_EQ(drv->Lines(h, IDC_FIRST)[2], u"790.0l/s");
            EXPECT_EQ(drv->Text(h, IDC_READOUT), u"790.0l/s");
            EXPECT_EQ(drv->Lines(h, IDC_SECOND)[9], u"");  // raised to version 2: every probe counts
        })
        .DoubleClick(IDC_LABELS, 1)
        .Do([&](Window h) {
            if (!kHandheld) {
                // Once taken over, the two results are equal and the row for the recalculated one
                // is blank.
                EXPECT_EQ(drv->Lines(h, IDC_FIRST)[2], u" ");
            }
            // Raising the version had changed the flags in memory only. The file still holds 0 for
            // the first probe.
            EXPECT_EQ(drv->Lines(h, IDC_SECOND)[9], u"nicht im Mittelwert!");  // the refresh shows the file's flags
        })
        .Click(IDC_ABORT);
    RunDialog(IDD_SALT_RESULTS, kNoWindow, SaltResultsDlgProc);
    // The dialog was left with abort, so the double click itself must have written the new result.
    EXPECT_FLOAT_EQ(ReadRecordFile().result, kHandheld ? 812.5f : 790.0f);
}

TEST_F(SaltDialogs, RowOfAnUnmeasuredRecordRestartsIt) {
    SALTMEAS m;
    std::memset(&m, 0, sizeof m);
    m.version = 2;
    m.start = {2014, 4, 0, 3, 8, 15, 0, 0};
    m.saltMass = 0.05f;  // below 0.1: the parameters open with 1
    WriteBytes(File("dmo"), Bytes(&m, sizeof m));
    SlotCopy(g_MeasFileName, u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmo");
    // Part of the question is enough for a reply to match; the full text also names the date.
    drv->AnswerBox(u"gemessen werden?", ID_YES);
    // Two scripts wait for the same dialog and are used in order: this one at opening, the one
    // below for the double click on row 7.
    drv->OnDialog(IDD_SALT_MEAS_PARAM).Click(ID_CANCEL);  // at opening: cancelled, the mass stays raised
    drv->OnDialog(IDD_SALT_RESULTS).DoubleClick(IDC_LABELS, 7).Click(IDC_ABORT);
    drv->OnDialog(IDD_SALT_MEAS_PARAM)
        .Do([&](Window h) { EXPECT_EQ(drv->Text(h, SaltMeasParamIds::IDC_SALT_MASS), u"1.000"); })
        .Type(SaltMeasParamIds::IDC_SALT_MASS, u"3.5")
        .Click(ID_OK);
    RunDialog(IDD_SALT_RESULTS, kNoWindow, SaltResultsDlgProc);
    SALTMEAS after = ReadRecordFile();
    // The restart stores the mass as both current and original value, and does so at once, since
    // the table is left with abort.
    EXPECT_FLOAT_EQ(after.saltMass, 3.5f);
    EXPECT_FLOAT_EQ(after.origSaltMass, 3.5f);
    EXPECT_EQ(after.start.day, 6);  // the local time of the restart
    EXPECT_EQ(after.start.hour, 9);
}

TEST_F(SaltDialogs, ShowOpensTheMeasuringDialogAndRereadsTheRecord) {
    WriteMeasured(u"TWEGo", u"2135");
    // The script ends the measuring dialog itself, so control returns to the table with the
    // changed value still in memory.
    drv->OnDialog(IDD_SALT_MEASURE).Do([](Window h) {
        g_SaltMeas.result = 1.0f;  // changed in memory only: the refresh reads the file again
        EndDialog(h, 0);
    });
    drv->OnDialog(IDD_SALT_RESULTS)
        .Click(IDC_SHOW)
        .Do([&](Window h) { EXPECT_EQ(drv->Text(h, IDC_READOUT), u"812.5l/s"); })
        .Click(IDC_ABORT);
    RunDialog(IDD_SALT_RESULTS, kNoWindow, SaltResultsDlgProc);
    EXPECT_EQ(drv->DialogOrder(), (std::vector<int>{IDD_SALT_RESULTS, IDD_SALT_MEASURE}));
}
