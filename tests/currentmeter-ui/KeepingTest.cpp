// The results dialog never loses a stored measurement: a file it could not
// read, a save that failed, a file with more verticals than it can hold.
#include "Fixture.h"

#include "link/LinkState.h"
#include "platform/File.h"
#include "platform/ui/Kit.h"

#include <gtest/gtest.h>

namespace {

constexpr int kList = kVerticalListId;

}  // namespace

TEST_F(FluegelDialogTest, AMeasurementThatCannotBeReadIsNeverWritten) {
    WriteMeasurement(Header(2), {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)});
    const std::string stored = ReadBytes(HostFile("dmo"));
    ASSERT_EQ(stored.size(), 2536u + 2 * 1636u);
    g_MeasLocked = 0;  // as an open measurement before leaves it
    // another program holds the file while the dialog opens, and lets it go afterwards
    FileHandle other = FileOpen(MeasFile(), FILE_READ | FILE_WRITE | FILE_EXCLUSIVE);
    ASSERT_NE(other, kNoFile);
    auto release = [&] {
        if (other != kNoFile) FileClose(other);
        other = kNoFile;
    };
    TestDriver drv;
    drv.AnswerBox(u"kann nicht gelesen werden", ID_OK);
    EXPECT_EQ(RunResults([&](DialogScript& s) { s.Do([&](Window) { release(); }).Click(101); }), 1);
    release();
    EXPECT_EQ(ReadBytes(HostFile("dmo")), stored);
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_NE(drv.Boxes()[0].text.find(u"bleibt unver\u00E4ndert"), std::u16string::npos);
    EXPECT_EQ(drv.UnusedScripts(), 1);  // it ended before the user could do anything

    // the next opening reads it afresh
    RunResults([&](DialogScript& s) {
        s.Do([&](Window h) { EXPECT_EQ(drv.Lines(h, kList).size(), 2u); }).Click(101);
    });
    EXPECT_EQ(ReadBack().verticals.size(), 2u);
}

TEST_F(FluegelDialogTest, AFailedSaveKeepsTheEditAndSaysSo) {
    WriteMeasurement(Header(2), {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)});
    TestDriver drv;
    drv.AnswerBox(u"Die Messung konnte nicht gespeichert werden!", ID_OK, 0);
    drv.OnDialog(kVerticalParamTemplate).Type(1026, u"1.25").Click(ID_OK);
    RunResults([&](DialogScript& s) {
        s.Do([&](Window) { FailFileWritesAfterForTest(0); })
            .Pick(kList, 0)
            .Click(1022)  // "Zeigen...": x 0.5 -> 1.25, then the save fails
            .Do([&](Window h) {
                ASSERT_EQ(drv.Boxes().size(), 1u);
                EXPECT_EQ(drv.Lines(h, kList)[0].substr(0, 10), u"01   1.250");
            })
            .Click(101)  // still failing: the dialog stays, nothing measured is lost
            .Do([&](Window h) {
                EXPECT_EQ(drv.Boxes().size(), 2u);
                EXPECT_EQ(drv.Lines(h, kList).size(), 2u);
                FailFileWritesAfterForTest(-1);
            })
            .Click(101);
    });
    Stored st = ReadBack();
    ASSERT_EQ(st.verticals.size(), 2u);
    EXPECT_FLOAT_EQ(st.verticals[0].x, 1.25f);
    EXPECT_FLOAT_EQ(st.verticals[1].x, 2.0f);
}

TEST_F(FluegelDialogTest, AHundredVerticalsAtMostAndAFileWithMoreStaysWhole) {
    std::vector<VERTICAL> vs;
    for (std::uint32_t i = 0; i < 100; ++i) vs.push_back(MeasuredVertical(i, 0.5f + 0.05f * static_cast<float>(i), 0.4f, 0.3f));
    WriteMeasurement(Header(100), vs);
    TestDriver drv;
    drv.AnswerBox(u"h\u00F6chstens 100 Vertikalen", ID_OK);
    RunResults([&](DialogScript& s) { s.Click(1024).Click(101); });
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].caption, u"Neue Vertikale");
    EXPECT_EQ(drv.DialogOrder().size(), 1u);  // no position or vertical dialog
    EXPECT_EQ(ReadBack().verticals.size(), 100u);

    vs.push_back(MeasuredVertical(100, 5.5f, 0.4f, 0.3f));
    WriteMeasurement(Header(101), vs);
    const std::string stored = ReadBytes(HostFile("dmo"));
    ASSERT_EQ(stored.size(), 167772u);
    drv.TakeBoxes();
    drv.AnswerBox(u"mehr als 100 Vertikalen", ID_OK, 2);
    RunResults([&](DialogScript& s) {
        s.Do([&](Window h) {
             EXPECT_EQ(drv.Lines(h, kList).size(), 100u);
             for (int id : {1019, 1023, 1024, 1021, 1035}) EXPECT_FALSE(drv.Enabled(h, id)) << id;
             EXPECT_TRUE(drv.Enabled(h, 101));
         }).Click(1018);
    });
    EXPECT_EQ(ReadBytes(HostFile("dmo")), stored);
    RunResults([&](DialogScript& s) { s.Click(101); });
    EXPECT_EQ(ReadBytes(HostFile("dmo")), stored);
    ASSERT_EQ(drv.Boxes().size(), 2u);  // one per opening; "Abbrechen" says nothing to discard
}

TEST_F(FluegelDialogTest, NoSelectionStaysAfterAReloadAndTheTableOpensTheParameters) {
    WriteMeasurement(Header(3), {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f),
                                 MeasuredVertical(2, 3.5f, 0.5f, 0.4f)});
    TestDriver drv;
    drv.AnswerBox(u"Vertikale l\u00F6schen?", ID_YES);
    drv.OnDialog(kFluegelParamTemplate).Click(ID_CANCEL);
    RunResults([&](DialogScript& s) {
        if (kHandheld) s.Click(1037);  // the table instead of the graph
        s.Do([&](Window h) { EXPECT_EQ(drv.Selection(h, kList), 0); })  // line 1 when it opens
            .Pick(kList, 1)
            .Click(1021)
            .Do([&](Window h) {
                ASSERT_EQ(drv.Lines(h, kList).size(), 2u);
                EXPECT_EQ(drv.Selection(h, kList), -1);
                g_LinkState = LINK_DATA;  // while the link runs the table opens nothing
            })
            .DoubleClick(116, 0)
            .Do([&](Window) { g_LinkState = LINK_IDLE; })
            .DoubleClick(116, 0)  // the parameters, then save and reload also after Cancel
            .Do([&](Window h) {
                EXPECT_EQ(drv.Selection(h, kList), -1);
                EXPECT_EQ(drv.Lines(h, kList).size(), 2u);
            })
            .Click(101);
    });
    EXPECT_EQ(drv.DialogOrder(), (std::vector<int>{kFluegelResultsTemplate, kFluegelParamTemplate}));
    EXPECT_EQ(ReadBack().verticals.size(), 2u);
}
