/*
 * Plays scripted user sessions against the station administration, edit, selection and import
 * dialogs. A test first queues its clicks, typed texts and message box answers on drv, then starts
 * RunDialog or ImportStations, which works through them, and afterwards checks the recorded boxes,
 * the dialog order and the register file. Everything must therefore be queued before the run
 * starts. Scripts for the same template are used up one per opening, in the order they were
 * queued. Checks on a list or an item go into a Do step, because the window exists only during the
 * run.
 */
#include "HeapLimit.h"
#include "ListsUi.h"
#include "platform/ui/Kit.h"
#include "stations/MeasListDialogs.h"
#include "stations/StationDialogs.h"

namespace {

std::u16string Number(const STATION& s) { return std::u16string(SlotView(s.stationNumber)); }

// The edit dialog fills in one station and confirms it.
void EditStation(TestDriver& drv, const char16_t* owner, const char16_t* number, const char16_t* name) {
    // This only queues one opening of the edit dialog; nothing happens until the administration
    // opens it. Items 148, 128 and 127 take owner, number and name, and 100 confirms.
    drv.OnDialog(kStationEditTemplate).Type(148, owner).Type(128, number).Type(127, name).Click(100);
}

}  // namespace

using StationDialogs = ListsUi;

TEST_F(StationDialogs, AdministrationWritesTheListInItsOrder) {
    auto& admin = drv->OnDialog(kStationAdminTemplate);
    // Each click on 120 opens the edit dialog for a new station, so the three clicks use up the
    // three EditStation scripts below in turn.
    admin.Click(120).Click(120).Click(120);
    EditStation(*drv, u"TWEGo", u"300", u"Zihl");
    EditStation(*drv, u"TWEGo", u"100", u"Birs");
    EditStation(*drv, u"BAFUx", u"200", u"Aare");
    // change "200 BAFUx Aare" (second by number), delete "300 TWEGo Zihl" (last)
    admin.Pick(116, 1).Click(129);
    // Only the name is typed, so owner and number must come through from the station that was
    // picked.
    drv->OnDialog(kStationEditTemplate).Type(127, u"Aare Bern").Click(100);
    admin.Do([&](Window h) { EXPECT_EQ(drv->Lines(h, 116)[1], u"200 BAFUx Aare Bern"); });
    // In number order the list reads 100, 200, 300, so index 2 is the Zihl station added first.
    admin.Pick(116, 2).Click(119);
    drv->AnswerBox(u"wirklich l\u00F6schen", ID_YES);
    // After 118 the lines are sorted by name and begin with it, so Aare Bern (200) now stands
    // before Birs (100).
    admin.Click(118).Do([&](Window h) {
        EXPECT_EQ(drv->Lines(h, 116), (std::vector<std::u16string>{u"Aare Bern BAFUx 200", u"Birs TWEGo 100"}));
    });
    admin.Click(100);
    EXPECT_EQ(RunDialog(kStationAdminTemplate, kNoWindow, StationAdminDlgProc), 1);

    // The file follows the order shown at the moment of confirming, here by name, and not the
    // order of entry or number.
    std::vector<STATION> want = {Record(u"BAFUx", u"200", u"Aare Bern"), Record(u"TWEGo", u"100", u"Birs")};
    // Comparing bytes also covers the slots the user never filled in, which a comparison of single
    // fields would miss.
    EXPECT_EQ(ReadBytes(RegisterFile()), Bytes(want.data(), want.size() * sizeof(STATION)));
    EXPECT_EQ(g_Settings.stationSort, 1);
    ASSERT_EQ(drv->Boxes().size(), 1u);
    EXPECT_EQ(drv->Boxes()[0].text, u"Wollen Sie die Station \rTWEGo 300\rZihl\r wirklich l\u00F6schen?");
    EXPECT_EQ(drv->Boxes()[0].caption, u"Frage");
}

// New and deleted stations live in the dialog until it is confirmed with 100. Closing it must drop
// them all, even a deletion that was answered Yes.
TEST_F(StationDialogs, CloseBoxLeavesTheRegisterAlone) {
    if (kHandheld) GTEST_SKIP() << "the handheld administration has no close box";
    STATION odd = Record(u"TWEGo", u"2135", u"Aare");
    SlotCopy(odd.oldNumber, u"2135");  // bytes the administration would not write
    WriteRegisterFile({odd, Record(u"TWEGo", u"2136", u"Emme")});
    // Compared as raw bytes, so even a rewrite with the same two stations in the administration's
    // own form would be noticed.
    const std::string before = ReadBytes(RegisterFile());
    auto& admin = drv->OnDialog(kStationAdminTemplate);
    admin.Click(120);
    drv->OnDialog(kStationEditTemplate).Click(101);
    admin.Pick(116, 0).Click(119);
    drv->AnswerBox(u"wirklich l\u00F6schen", ID_YES);
    admin.Close();
    RunDialog(kStationAdminTemplate, kNoWindow, StationAdminDlgProc);
    EXPECT_EQ(ReadBytes(RegisterFile()), before);
}

TEST_F(StationDialogs, EditChecksInOrderAndKeepsTheStation) {
    g_EditStation = Record(u"TWEGo", u"2135", u"Aare");
    const STATION before = g_EditStation;
    // One click on 100 runs all three checks, and each fault gets its own box in the order number,
    // owner, name. The dialog then stays open for correction, which the IsWindow step confirms.
    drv->AnswerBox(u"Stationsnummer muss", ID_OK);
    drv->AnswerBox(u"Datenherr muss", ID_OK);
    drv->AnswerBox(u"Stationsname muss", ID_OK);
    drv->OnDialog(kStationEditTemplate)
        .Type(128, u"12")
        .Type(148, u"ABCD")
        .Type(127, u"Ab")
        .Click(100)
        .Do([&](Window h) { EXPECT_TRUE(IsWindow(h)); })
        .Click(101);
    // The result is 1 even though the dialog is left through 101, so the result does not tell
    // whether the station was confirmed; the untouched g_EditStation does.
    EXPECT_EQ(RunDialog(kStationEditTemplate, kNoWindow, StationEditDlgProc), 1);
    ASSERT_EQ(drv->Boxes().size(), 3u);
    EXPECT_EQ(drv->Boxes()[0].text, u"Stationsnummer muss mindestens drei Zeichen lang sein!\r\nStationsnummer: 12");
    EXPECT_EQ(drv->Boxes()[1].text, u"Datenherr muss f\u00FCnf Zeichen lang sein!\r\nDatenherr: ABCD");
    EXPECT_EQ(drv->Boxes()[2].text, u"Stationsname muss mindestens drei Zeichen lang sein!\r\nStationsname: Ab");
    for (const auto& b : drv->Boxes()) {
        EXPECT_EQ(b.caption, u"Stationserfassung");
        EXPECT_EQ(b.icon(), BOX_ICON_ERROR);
    }
    EXPECT_EQ(std::memcmp(&g_EditStation, &before, sizeof before), 0);
}

TEST_F(StationDialogs, EditRefusesKeysThatCannotNameAFolder) {
    g_EditStation = Record(u"TWEGo", u"2135", u"Aare");
    drv->AnswerBox(u"nicht enthalten", ID_OK);
    // The text "..\21" has five characters and passes the length check, so the refusal comes from
    // the check for folder names alone. The dialog stays open, and the corrected number is
    // accepted by the second click.
    drv->OnDialog(kStationEditTemplate).Type(128, u"..\\21").Click(100).Type(128, u"2135").Click(100);
    RunDialog(kStationEditTemplate, kNoWindow, StationEditDlgProc);
    ASSERT_EQ(drv->Boxes().size(), 1u);
    EXPECT_NE(drv->Boxes()[0].text.find(u"Stationsnummer: ..\\21"), std::u16string::npos);
    EXPECT_EQ(drv->Boxes()[0].caption, u"Stationserfassung");
}

TEST_F(StationDialogs, LoggerTypeAndFlagAfterOk) {
    // A known type is matched without regard to case and stored in its own spelling, so nq-8
    // becomes NQ-8. An unknown one such as XY-1 is emptied on confirming, even if the user did not
    // touch it.
    struct Case {
        const char16_t* stored;
        const char16_t* after;
    } cases[] = {{u"NQ-9", u"NQ-9"}, {u"nq-8", u"NQ-8"}, {u"", u""}, {u"XY-1", u""}};
    for (const Case& c : cases) {
        g_EditStation = Record(u"TWEGo", u"2135", u"Aare");
        SlotCopy(g_EditStation.loggerType, c.stored);
        g_EditStation.flags = 0x6;  // bits the dialog must keep
        // The click on 1035 sets the lowest bit: 0x6 becomes 0x7, with the two upper bits carried
        // through. The station is rebuilt for each case, because a second click on a set flag
        // would clear it again.
        drv->OnDialog(kStationEditTemplate).Click(1035).Click(100);
        RunDialog(kStationEditTemplate, kNoWindow, StationEditDlgProc);
        EXPECT_EQ(SlotView(g_EditStation.loggerType), c.after) << ToUtf8(c.stored);
        EXPECT_EQ(g_EditStation.flags, 0x7u);
    }
}

TEST_F(StationDialogs, NewTwiceAsksUntilTheKeyIsUnique) {
    auto& admin = drv->OnDialog(kStationAdminTemplate);
    // Two clicks for a new station lead to three edit dialogs: the second A000 collides with the
    // first, and the edit comes back until the key differs.
    admin.Click(120).Click(120).Click(100);
    drv->OnDialog(kStationEditTemplate).Click(100);
    drv->OnDialog(kStationEditTemplate).Click(100);                       // same A000 again
    drv->OnDialog(kStationEditTemplate).Type(128, u"A001").Click(100);  // asked again
    drv->AnswerBox(u"Station bereits erfasst", ID_OK);
    RunDialog(kStationAdminTemplate, kNoWindow, StationAdminDlgProc);
    EXPECT_EQ(drv->DialogOrder(), (std::vector<int>{kStationAdminTemplate, kStationEditTemplate,
                                                   kStationEditTemplate, kStationEditTemplate}));
    ASSERT_EQ(drv->Boxes().size(), 1u);
    EXPECT_EQ(drv->Boxes()[0].text, u"Station bereits erfasst:\r\nA000 TWEGo Neue Station");
    auto reg = RegisterRecords();
    ASSERT_EQ(reg.size(), 2u);
    EXPECT_EQ(Number(reg[0]), u"A000");
    EXPECT_EQ(Number(reg[1]), u"A001");
}

TEST_F(StationDialogs, SelectionWithoutRegisterLeadsToTheAdministration) {
    drv->AnswerBox(u"Keine Messstellen-Informationen", ID_OK);
    // The administration is confirmed without any entry, and yet a register file exists
    // afterwards.
    drv->OnDialog(kStationAdminTemplate).Click(100);
    EXPECT_EQ(RunDialog(kStationSelectTemplate, kNoWindow, StationSelectDlgProc), 1);
    EXPECT_EQ(drv->DialogOrder(), (std::vector<int>{kStationSelectTemplate, kStationAdminTemplate}));
    EXPECT_TRUE(fs::exists(RegisterFile()));
}

// Stored folders of an old data root: the selection forms each from the root
// in force, and every change of the line (mouse or arrow key) opens the
// overview of that station.
TEST_F(StationDialogs, SelectionOpensEachStationUnderTheRootInForce) {
    STATION a = Record(u"TWEGo", u"100", u"Aare"), b = Record(u"BAFUx", u"200", u"Birs");
    SlotCopy(a.folder, u"D:\\Alt\\TWEGo-100");
    SlotCopy(b.folder, u"D:\\Alt\\BAFUx-200");
    // Written with 200 first, while the list shows 100 first. Index 0 is therefore the Aare
    // station, and the lines are shown to be sorted rather than taken in file order.
    WriteRegisterFile({b, a});
    std::vector<std::u16string> titles, folders;
    // Runs inside each overview and notes both its heading and the folder in g_Station at that
    // moment, since the next selection overwrites the global.
    auto seen = [&](Window h) {
        titles.push_back(ItemText(h, 1030));
        folders.emplace_back(SlotView(g_Station.folder));
    };
    // Two openings are expected, one for the pick and one for the arrow key.
    for (int i = 0; i < 2; ++i) drv->OnDialog(kMeasOverviewTemplate).Do(seen).Click(101);
    drv->OnDialog(kStationSelectTemplate)
        .Do([&](Window h) { EXPECT_EQ(drv->Lines(h, 116), (std::vector<std::u16string>{u"100 TWEGo Aare", u"200 BAFUx Birs"})); })
        .Pick(116, 0)
        .Key(KEY_DOWN)
        .Click(101);
    EXPECT_EQ(RunDialog(kStationSelectTemplate, kNoWindow, StationSelectDlgProc), 0);
    EXPECT_EQ(titles, (std::vector<std::u16string>{u"TWEGo 100 Aare", u"BAFUx 200 Birs"}));
    EXPECT_EQ(folders, (std::vector<std::u16string>{u".\\RivData\\TWEGo-100", u".\\RivData\\BAFUx-200"}));
    EXPECT_EQ(SlotView(g_Station.momFile), u".\\RivData\\MomData\\BAFUx-200.dtm");
}

// "Löschen" keeps the line when answered No; either way the line above the
// deleted or kept one is selected next (the first when the first was chosen).
TEST_F(StationDialogs, DeleteSelectsTheLineAbove) {
    WriteRegisterFile({Record(u"TWEGo", u"100", u"Aare"), Record(u"TWEGo", u"200", u"Birs"),
                       Record(u"TWEGo", u"300", u"Emme")});
    // The fragments name the station, so an answer fits only if the question is about the line
    // that was picked.
    drv->AnswerBox(u"TWEGo 300", ID_NO);
    drv->AnswerBox(u"TWEGo 100", ID_YES);
    drv->OnDialog(kStationAdminTemplate)
        .Pick(116, 2)
        .Click(119)
        .Do([&](Window h) {
            EXPECT_EQ(ListCount(h, 116), 3);
            // The line at index 2 was kept, but the selection still moves up to 1.
            EXPECT_EQ(ListSelection(h, 116), 1);
        })
        .Pick(116, 0)
        .Click(119)
        .Do([&](Window h) {
            EXPECT_EQ(drv->Lines(h, 116), (std::vector<std::u16string>{u"200 TWEGo Birs", u"300 TWEGo Emme"}));
            // There is no line above the first, so index 0 stays selected and now stands for
            // station 200.
            EXPECT_EQ(ListSelection(h, 116), 0);
        })
        .Click(100);
    RunDialog(kStationAdminTemplate, kNoWindow, StationAdminDlgProc);
    EXPECT_EQ(RegisterRecords().size(), 2u);
}

TEST_F(StationDialogs, SortInAnEmptyAdministrationWritesNothing) {
    drv->AnswerBox(u"Keine Messstellen-Informationen", ID_OK);
    drv->OnDialog(kStationAdminTemplate).Click(117);
    EXPECT_EQ(RunDialog(kStationAdminTemplate, kNoWindow, StationAdminDlgProc), 1);
    EXPECT_EQ(ReadBytes(RegisterFile()), "");
}

// Of four lines the first two are stored. Cancel at the third ends the import, so the fourth is
// not asked about. Station 2136 needs a second answer because its type is not the known one.
TEST_F(StationDialogs, ImportAsksPerStationAndCancelKeepsTheFirstTwo) {
    WriteBytes(dir_ / "import.txt",
              "TWEGo\t2135\tx\tAare Bern\tFerndat\t600000/200000\t-\t502\t\r\n"
              "TWEGo\t2136\tx\tEmme\tNQ-9\r"
              "TWEGo\t2137\tx\tReuss\tferndat\r\n"
              "TWEGo\t2138\tx\tLimmat\tFerndat");
    drv->AnswerFile(u".\\import.txt");
    drv->AnswerBox(u"Station TWEGo 2135 Aare Bern importieren?", ID_YES);
    drv->AnswerBox(u"Station TWEGo 2136 Emme importieren?", ID_YES);
    drv->AnswerBox(u"Soll Typ NQ-9 (TWEGo 2136 Emme)wirklich importiert werden?", ID_YES);
    drv->AnswerBox(u"Station TWEGo 2137 Reuss importieren?", ID_CANCEL);
    drv->AnswerBox(u"Import Abgebrochen", ID_OK);
    EXPECT_EQ(ImportStations(kNoWindow), 0);
    auto reg = RegisterRecords();
    ASSERT_EQ(reg.size(), 2u);
    EXPECT_EQ(SlotView(reg[0].loggerType), u"JQ-5");
    // Yes to the type question imports the station but not the type: the slot stays empty.
    EXPECT_EQ(SlotView(reg[1].loggerType), u"");
    ASSERT_EQ(drv->FileRequests().size(), 1u);
    EXPECT_EQ(drv->FileRequests()[0].title, u"Open File");
    EXPECT_EQ(drv->Boxes()[0].caption, u"Import-Frage");
    EXPECT_EQ(drv->Boxes()[0].buttons(), BOX_YESNOCANCEL);
    EXPECT_EQ(drv->Boxes()[2].caption, u"Import-Frage 2");
    EXPECT_EQ(drv->Boxes().back().caption, u"Info");
}

TEST_F(StationDialogs, ImportOfEmptyLinesStaysInLittleMemory) {
    // megabytes of line ends and empty fields, then one station
    std::string file(2 << 20, '\r');
    for (int i = 0; i < 100000; ++i) file += "\t\t\r\n";
    file += "TWEGo\t2135\tx\tAare\tFerndat";
    WriteBytes(dir_ / "import.txt", file);
    drv->AnswerFile(u".\\import.txt");
    drv->AnswerBox(u"Station TWEGo 2135 Aare importieren?", ID_YES);
    drv->AnswerBox(u"Import beendet!", ID_OK);
    {
        // The file is over 2 MB and the limit 1 MB, and the peak has to stay under 256 KB, so the
        // import must work through the file in pieces.
        HeapLimit limit(1 << 20);  // far less than the file
        EXPECT_EQ(ImportStations(kNoWindow), 1);
        EXPECT_LT(limit.Peak(), 256u << 10);
    }
    EXPECT_EQ(drv->Boxes().size(), 2u);  // one question, no other word
    ASSERT_EQ(RegisterRecords().size(), 1u);
}

TEST_F(StationDialogs, ImportCancelledFileChoiceEndsAtOnce) {
    drv->AnswerFile(std::nullopt);
    drv->AnswerBox(u"Import beendet!", ID_OK);
    // A cancelled file choice still returns 1 and reports the end, so this result does not mean
    // that a station was stored. Only a cancel during the questions gives 0.
    EXPECT_EQ(ImportStations(kNoWindow), 1);
    EXPECT_FALSE(fs::exists(RegisterFile()));
}
