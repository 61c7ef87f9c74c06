/*
 * Drives the overview of one station's measurements and the list over all stations through
 * scripted dialogs, using real measurement and register files below dir_. A test writes its files
 * and queues its steps with drv->OnDialog; RunDialog then plays them against the dialog procedure,
 * so the script has to be queued first. Opening a measurement goes through g_Wiring to
 * RecordOpening, which notes the file and the station instead of showing results. The overview
 * works on g_Station, the all-results list on the stations in the register.
 */
#include "HeapLimit.h"
#include "ListsUi.h"
#include "currentmeter/FluegelMeas.h"
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "platform/ui/Kit.h"
#include "resources/ids/AllResultsIds.h"
#include "resources/ids/MeasOverviewIds.h"
#include "salt/SaltMeas.h"
#include "stations/MeasFiles.h"
#include "stations/MeasListDialogs.h"
#include "stations/Wiring.h"

using namespace MeasOverviewIds;

namespace {

// What the results dialogs were asked to show.
std::vector<std::u16string> g_opened;
// Grows in step with g_opened: entry i is the station folder that was current when file i was
// opened.
std::vector<std::u16string> g_openedStation;
int g_templateResets = 0;

// Copies the globals at the moment of opening, because a later pick or a new measurement changes
// them.
int RecordOpening(Window, int) {
    g_opened.emplace_back(SlotView(g_MeasFileName));
    g_openedStation.emplace_back(SlotView(g_Station.folder));
    return 1;
}

class MeasLists : public ListsUi {
protected:
    // The hooks and globals are set after the base class has done its own setup. The station
    // folder is made here, so a test may start with a station that has no measurements.
    void SetUp() override {
        ListsUi::SetUp();
        g_opened.clear();
        g_openedStation.clear();
        g_templateResets = 0;
        g_Wiring.saltResultsDialog = RecordOpening;
        g_Wiring.fluegelResultsDialog = RecordOpening;
        g_Wiring.clearFluegelTemplate = [] { ++g_templateResets; };
        g_LinkState = LINK_IDLE;
        g_Station = Record(u"TWEGo", u"2135", u"Aare");
        fs::create_directories(StationDir());
    }
    // The simulated clock is a global and would carry over into the next test, so it is taken away
    // here.
    void TearDown() override {
        SetLocalTimeForTest(nullptr);
        g_LinkState = LINK_IDLE;
        ListsUi::TearDown();
    }
    fs::path StationDir() const { return dir_ / "RivData" / "TWEGo-2135"; }
    fs::path MeasFile(std::uint32_t nr) const {
        return StationDir() / ("TWEGo-2135-" + std::to_string(nr) + ".dmo");
    }
    // A record of the measurement number nr's own date.
    void WriteMeas(std::uint32_t nr, float level, float result, float result2, std::int32_t kind = 0) const {
        // Zeroed first, so fields not set below are zero in the file. The digits of the number are
        // read in pairs as year, month, day, hour and minute: 1405060930 / 1000000 = 1405, and %
        // 100 leaves month 5; 1405060930 % 100 leaves minute 30.
        SALTMEAS m;
        std::memset(&m, 0, sizeof m);
        m.kind = kind;
        m.start.year = static_cast<std::uint16_t>(2000 + nr / 100000000);
        m.start.month = static_cast<std::uint16_t>(nr / 1000000 % 100);
        m.start.day = static_cast<std::uint16_t>(nr / 10000 % 100);
        m.start.hour = static_cast<std::uint16_t>(nr / 100 % 100);
        m.start.minute = static_cast<std::uint16_t>(nr % 100);
        m.startLevel = level;
        m.result = result;
        m.result2 = result2;
        WriteBytes(MeasFile(nr), Bytes(&m, sizeof m));
    }
};

}  // namespace

TEST_F(MeasLists, OverviewListsOldestFirstAndShowsTheNewest) {
    // Written out of order, so the expected order has to come from the list and not from the order
    // in which the files were made.
    WriteMeas(1405060930u, 1.25f, 812.5f, 812.5f);
    WriteMeas(1406011000u, 1.5f, 99.0f, 99.0f);
    WriteMeas(1312240815u, 0.5f, 7.0f, 7.0f);
    drv->OnDialog(IDD_MEAS_OVERVIEW)
        .Do([&](Window h) {
            auto lines = drv->Lines(h, IDC_OVERVIEW_LIST);
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[0].substr(0, 10), u"2013.12.24");
            EXPECT_EQ(lines[1].substr(0, 10), u"2014.05.06");
            EXPECT_EQ(lines[2].substr(0, 10), u"2014.06.01");
            // Index 2 is the last line and so the newest measurement; the field for the last
            // measurement repeats the same text.
            EXPECT_EQ(drv->Selection(h, IDC_OVERVIEW_LIST), 2);
            EXPECT_EQ(drv->Text(h, IDC_LAST), lines[2]);
            EXPECT_EQ(drv->Text(h, IDC_TITLE), u"TWEGo 2135 Aare");
            EXPECT_EQ(drv->Text(h, IDC_STATUS), u"Bereit: VALT LX-7n an COM1:");
        })
        .Click(IDC_CLOSE);
    EXPECT_EQ(RunDialog(IDD_MEAS_OVERVIEW, kNoWindow, MeasOverviewDlgProc), 1);
    EXPECT_EQ(SlotView(g_DeviceName), u"VALT LX-7n");
    EXPECT_EQ(g_templateResets, 1) << "the current-meter template is forgotten as the overview opens";
    // Filling the list and selecting its newest line must not open anything by itself.
    EXPECT_TRUE(g_opened.empty());
}

// Each type shows its own name; a type outside the list keeps the name shown
// before.
TEST_F(MeasLists, OverviewNamesTheConfiguredInstrument) {
    // The order of the rows matters: types 4 and -1 match no instrument, so they expect the name
    // that the third row left in g_DeviceName.
    const struct {
        std::int32_t type;
        const char16_t* shown;
    } cases[] = {{DEV_RX5, u"VALT RX-5"}, {DEV_GX7N, u"VALT Velomax GX-7n"},
                 {DEV_VX5, u"VALT Rotamo VX-5"}, {4, u"VALT Rotamo VX-5"}, {-1, u"VALT Rotamo VX-5"}};
    for (const auto& c : cases) {
        g_Settings.deviceType = c.type;
        drv->OnDialog(IDD_MEAS_OVERVIEW).Click(IDC_CLOSE);
        EXPECT_EQ(RunDialog(IDD_MEAS_OVERVIEW, kNoWindow, MeasOverviewDlgProc), 1);
        EXPECT_EQ(SlotView(g_DeviceName), std::u16string_view(c.shown)) << c.type;
    }
}

TEST_F(MeasLists, EmptyFileAndCurrentMeterDischargePerList) {
    // A file of zero bytes is still listed, as a record of zeros with the number taken from its
    // name.
    WriteBytes(MeasFile(1405060930u), "");
    // The two discharges differ, so the line shows which one was used: 812.4 in the desktop
    // overview, 809.9 on the handheld and in the all-results list.
    WriteMeas(1406011000u, 1.5f, 812.4f, 809.9f, DEV_GX7N);
    fs::create_directories(StationDir() / "TWEGo-2135-1407011000.dmo");  // a folder is never listed
    // Needed for the second dialog only: the overview takes its station from g_Station, while the
    // all-results list goes through the register.
    WriteRegisterFile({Record(u"TWEGo", u"2135", u"Aare")});
    const std::u16string sep = kHandheld ? u" " : u"\t";
    drv->OnDialog(IDD_MEAS_OVERVIEW)
        .Do([&](Window h) {
            auto lines = drv->Lines(h, IDC_OVERVIEW_LIST);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0], u"0.00.00 00:00" + sep + u"0.000m" + sep + u" 0.0l/s" + sep + u"( Nr: 1405060930)");
            EXPECT_NE(lines[1].find(kHandheld ? u"809.9l/s" : u"812.4l/s"), std::u16string::npos) << ToUtf8(lines[1]);
        })
        .Click(IDC_CLOSE);
    RunDialog(IDD_MEAS_OVERVIEW, kNoWindow, MeasOverviewDlgProc);
    drv->OnDialog(IDD_ALL_RESULTS)
        .Do([&](Window h) {
            auto lines = drv->Lines(h, AllResultsIds::IDC_ALL_LIST);
            ASSERT_EQ(lines.size(), 2u);
            // The zero date takes 14 characters here, since this list writes a two-digit year; the
            // overview line above starts with "0.00.00".
            EXPECT_EQ(lines[0].substr(0, 14), u"00.00.00 00:00");
            EXPECT_NE(lines[1].find(u"809.9l/s"), std::u16string::npos) << ToUtf8(lines[1]);
        })
        .Close();
    RunDialog(IDD_ALL_RESULTS, kNoWindow, AllResultsDlgProc);
}

TEST_F(MeasLists, NothingOpensWhileTheLinkIsBusy) {
    WriteMeas(1405060930u, 1.25f, 812.5f, 812.5f);
    WriteMeas(1406011000u, 1.5f, 99.0f, 99.0f);
    // With an exchange running, picking a line, showing it and starting a new measurement all have
    // to do nothing.
    g_LinkState = LINK_POLL;
    drv->OnDialog(IDD_MEAS_OVERVIEW).Pick(IDC_OVERVIEW_LIST, 0).Click(IDC_SHOW).Click(IDC_NEW).Click(IDC_CLOSE);
    RunDialog(IDD_MEAS_OVERVIEW, kNoWindow, MeasOverviewDlgProc);
    EXPECT_TRUE(g_opened.empty());
    // Still the two files written above, so the click on the new button created none.
    EXPECT_EQ(std::distance(fs::directory_iterator(StationDir()), fs::directory_iterator()), 2);
    EXPECT_EQ(g_LinkState.load(), LINK_IDLE);  // closing the overview ends any exchange
}

TEST_F(MeasLists, LinesOpenAndNewCreatesTheFile) {
    WriteMeas(1405060930u, 1.25f, 812.5f, 812.5f);
    // The third value is the weekday and the fourth the day, so this is 1 July 2014, 12:34, and
    // the new measurement gets the number 1407011234.
    SYSTEMTIME t{2014, 7, 2, 1, 12, 34, 0, 0};
    SetLocalTimeForTest(&t);
    drv->OnDialog(IDD_MEAS_OVERVIEW)
        .Pick(IDC_OVERVIEW_LIST, 0)
        .Click(IDC_NEW)
        .Do([&](Window h) { EXPECT_EQ(drv->Lines(h, IDC_OVERVIEW_LIST).size(), 2u); })
        .Click(IDC_CLOSE);
    RunDialog(IDD_MEAS_OVERVIEW, kNoWindow, MeasOverviewDlgProc);
    // One opening from the pick and one from the new measurement, in that order.
    ASSERT_EQ(g_opened.size(), 2u);
    EXPECT_EQ(g_opened[0], u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmo");
    EXPECT_EQ(g_opened[1], u".\\RivData\\TWEGo-2135\\TWEGo-2135-1407011234.dmo");
    EXPECT_TRUE(fs::exists(MeasFile(1407011234u)));
}

// "Neue..." for a current meter starts the measurement without verticals;
// a salt-dilution one leaves the current-meter records alone.
TEST_F(MeasLists, NewCurrentMeterMeasurementStartsWithoutVerticals) {
    SYSTEMTIME t{2014, 7, 2, 1, 12, 34, 0, 0};
    SetLocalTimeForTest(&t);
    for (std::int32_t device : {DEV_VX5, DEV_LX7N}) {
        SCOPED_TRACE(device);
        // Both passes run at the same simulated minute and so form the same number; emptying the
        // folder keeps the second pass from meeting the first one's file.
        fs::remove_all(StationDir());
        fs::create_directories(StationDir());
        g_Settings.deviceType = device;
        // Values other than zero make a reset visible. The expectations below separate the fields
        // a new current-meter measurement clears from those it has to leave as they are.
        g_Vertical = {};
        g_Vertical.number = 4;
        g_Vertical.x = 2.5f;
        g_Vertical.bedLevel = 0.75f;
        g_FluegelMeas = {};
        g_FluegelMeas.lastVertical = 4;
        g_FluegelMeas.verticalCount = 6;
        drv->OnDialog(IDD_MEAS_OVERVIEW).Click(IDC_NEW).Click(IDC_CLOSE);
        RunDialog(IDD_MEAS_OVERVIEW, kNoWindow, MeasOverviewDlgProc);
        const bool fluegel = device == DEV_VX5;
        EXPECT_EQ(g_Vertical.number, fluegel ? 0u : 4u);
        EXPECT_EQ(g_Vertical.x, fluegel ? 0.0f : 2.5f);
        EXPECT_EQ(g_FluegelMeas.lastVertical, fluegel ? 0u : 4u);
        EXPECT_EQ(g_Vertical.bedLevel, 0.75f) << "the rest of the working vertical stays";
        EXPECT_EQ(g_FluegelMeas.verticalCount, 6u);
    }
    // One opening per pass: both kinds of device go on to a results dialog.
    EXPECT_EQ(g_opened.size(), 2u);
}

// A station without measurements shows "keine" until its first one exists.
TEST_F(MeasLists, LastMeasurementFollowsTheFirstNewOne) {
    SYSTEMTIME t{2014, 7, 2, 1, 12, 34, 0, 0};
    SetLocalTimeForTest(&t);
    drv->OnDialog(IDD_MEAS_OVERVIEW)
        .Do([&](Window h) { EXPECT_EQ(drv->Text(h, IDC_LAST), u"keine"); })
        .Click(IDC_NEW)
        .Do([&](Window h) {
            auto lines = drv->Lines(h, IDC_OVERVIEW_LIST);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(drv->Text(h, IDC_LAST), lines[0]);
        })
        .Click(IDC_CLOSE);
    RunDialog(IDD_MEAS_OVERVIEW, kNoWindow, MeasOverviewDlgProc);
    ASSERT_EQ(g_opened.size(), 1u);
}

TEST_F(MeasLists, NewRefusesAClockOutsideTheNumbers) {
    // The year 2043 would give the number 4301011200, above 4294967295, the largest value of the
    // 32-bit numbers used here.
    SYSTEMTIME t{2043, 1, 2, 1, 12, 0, 0, 0};
    SetLocalTimeForTest(&t);
    // The answer is set up before the dialog runs, because the message box appears in the middle
    // of the script.
    drv->AnswerBox(u"zwischen 2000 und 2042", ID_OK);
    drv->OnDialog(IDD_MEAS_OVERVIEW).Click(IDC_NEW).Click(IDC_CLOSE);
    RunDialog(IDD_MEAS_OVERVIEW, kNoWindow, MeasOverviewDlgProc);
    EXPECT_TRUE(g_opened.empty());
    EXPECT_EQ(drv->Boxes().size(), 1u);
    // The refusal comes before any file is created, so no empty measurement stays behind.
    EXPECT_TRUE(fs::is_empty(StationDir()));
}

TEST_F(MeasLists, AllResultsMakeTheLinesStationCurrent) {
    // Three stations: one whose stored folder is out of date on the desktop, one with a
    // measurement of its own, and one whose number is "..". The list is expected to hold two
    // lines, one from each of the first two.
    STATION moved = Record(u"TWEGo", u"2135", u"Aare");
    if (!kHandheld) SlotCopy(moved.folder, u"D:\\Alt\\TWEGo-2135");  // an old data root
    STATION other = Record(u"BAFUx", u"77", u"Limmat");
    STATION unsafe = Record(u"BAFUx", u"78", u"Reuss");
    SlotCopy(unsafe.stationNumber, u"..");
    WriteRegisterFile({moved, other, unsafe});
    WriteMeas(1405060930u, 1.25f, 812.5f, 812.5f);
    fs::create_directories(dir_ / "RivData" / "BAFUx-77");
    SALTMEAS m;
    std::memset(&m, 0, sizeof m);
    // The year alone is enough to put this line behind the one from 2014, so it is the last and
    // the selected one.
    m.start.year = 2015;
    WriteBytes(dir_ / "RivData" / "BAFUx-77" / "BAFUx-77-1501010000.dmo", Bytes(&m, sizeof m));
    drv->OnDialog(IDD_ALL_RESULTS)
        .Do([&](Window h) {
            auto lines = drv->Lines(h, AllResultsIds::IDC_ALL_LIST);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(drv->Selection(h, AllResultsIds::IDC_ALL_LIST), 1);
        })
        .Pick(AllResultsIds::IDC_ALL_LIST, 0)
        .Close();
    RunDialog(IDD_ALL_RESULTS, kNoWindow, AllResultsDlgProc);
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmo");
    if (!kHandheld) {
        // The folder formed from the data root and the station's keys has replaced the stored one
        // by the time the results open.
        EXPECT_EQ(g_openedStation[0], u".\\RivData\\TWEGo-2135");
    }
}

TEST_F(MeasLists, AllResultsOpenNothingOutsideTheDataRoot) {
    // a register from elsewhere: the stored folder leads out of the data root
    const fs::path outside = dir_ / "Outside";
    SALTMEAS m;
    std::memset(&m, 0, sizeof m);
    // Each folder's file has its own level, 6.5 outside, 9.875 in Alt and 1.25 in the station's
    // folder, so the level in a line tells which folder was read.
    m.startLevel = 6.5f;
    WriteBytes(outside / "TWEGo-2135-1501010000.dmo", Bytes(&m, sizeof m));
    m.startLevel = 9.875f;
    WriteBytes(dir_ / "RivData" / "Alt" / "TWEGo-2135-1406011000.dmo", Bytes(&m, sizeof m));
    WriteMeas(1405060930u, 1.25f, 812.5f, 812.5f);
    struct Case {
        std::u16string folder;
        std::u16string listed;  // the folder whose file is listed and opened
        std::u16string level;   // what its line shows
    };
    const Case station{u"", u".\\RivData\\TWEGo-2135", u"1.250m"};
    // A folder outside the data root is replaced by the station's own, whether it is given in
    // full, by way of "..", or as a bare slash.
    const Case cases[] = {
        {FromUtf8(outside.string()), station.listed, station.level},
        {u".\\RivData\\..\\Outside", station.listed, station.level},
        {u"/", station.listed, station.level},
        // inside the data root the handheld keeps a stored folder
        kHandheld ? Case{u".\\RivData\\Alt", u".\\RivData\\Alt", u"9.875m"}
                  : Case{u".\\RivData\\Alt", station.listed, station.level},
    };
    const int list = AllResultsIds::IDC_ALL_LIST;
    for (const Case& c : cases) {
        STATION st = Record(u"TWEGo", u"2135", u"Aare");
        SlotCopy(st.folder, c.folder);
        WriteRegisterFile({st});
        // Both records are emptied for each case, since the checks below look at entry 0.
        g_opened.clear();
        g_openedStation.clear();
        drv->OnDialog(IDD_ALL_RESULTS)
            .Do([&](Window h) {
                auto lines = drv->Lines(h, list);
                ASSERT_EQ(lines.size(), 1u) << ToUtf8(c.folder);
                EXPECT_NE(lines[0].find(c.level), std::u16string::npos) << ToUtf8(lines[0]);
            })
            .Pick(list, 0)
            .Close();
        RunDialog(IDD_ALL_RESULTS, kNoWindow, AllResultsDlgProc);
        ASSERT_EQ(g_opened.size(), 1u) << ToUtf8(c.folder);
        EXPECT_EQ(g_openedStation[0], c.listed) << ToUtf8(c.folder);
        // The added backslash makes the match end at a folder name; without it a folder that
        // merely starts with the same letters would pass.
        EXPECT_TRUE(g_opened[0].starts_with(c.listed + u"\\")) << ToUtf8(g_opened[0]);
    }
}

TEST_F(MeasLists, ARefillWithoutMemoryEndsTheListWithItsBox) {
    WriteRegisterFile({Record(u"TWEGo", u"2135", u"Aare")});
    // The numbers run from 1405060000 to 1405060399, which gives 400 separate files.
    for (std::uint32_t i = 0; i < 400; ++i) WriteMeas(1405060000u + i, 1.0f, 2.0f, 2.0f);
    std::unique_ptr<HeapLimit> limit;
    drv->AnswerBox(u"Out of memory", ID_OK);
    drv->OnDialog(IDD_ALL_RESULTS)
        .Do([&](Window h) {
            EXPECT_EQ(drv->Lines(h, AllResultsIds::IDC_ALL_LIST).size(), 400u);
            // Set only after the first fill has succeeded, so that it is the refill that runs out
            // of memory.
            limit = std::make_unique<HeapLimit>(64u << 10);  // far less than the lines take
        })
        .Click(AllResultsIds::IDC_SORT_LEVEL);  // sorted by level: a refill
    // The script has no closing step: the dialog must end by itself after the box and still return
    // 1.
    EXPECT_EQ(RunDialog(IDD_ALL_RESULTS, kNoWindow, AllResultsDlgProc), 1);
    // Lifted before the checks, which allocate memory themselves.
    limit.reset();
    ASSERT_EQ(drv->Boxes().size(), 1u);
    EXPECT_EQ(drv->Boxes()[0].icon(), BOX_ICON_ERROR);
    // An exclusive open fails while another handle is open, so success shows that the register was
    // closed on the way out.
    FileHandle reg = FileOpen(SlotView(g_StationListPath), FILE_READ | FILE_EXCLUSIVE);
    EXPECT_NE(reg, kNoFile);  // not left locked
    FileClose(reg);
}
