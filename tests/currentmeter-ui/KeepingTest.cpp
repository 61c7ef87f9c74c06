// The results dialog never loses a stored measurement: a file it could not
// read, a save that failed, a file with more verticals than it can hold.
#include "Fixture.h"

#include "link/LinkState.h"
#include "platform/File.h"
#include "platform/ui/Kit.h"
#include "resources/ids/FluegelResultsIds.h"
#include "resources/ids/VerticalParamIds.h"

#include <gtest/gtest.h>

using namespace FluegelResultsIds;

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
    EXPECT_EQ(RunResults([&](DialogScript& s) { s.Do([&](Window) { release(); }).Click(IDC_CLOSE); }), 1);
    release();
    EXPECT_EQ(ReadBytes(HostFile("dmo")), stored);
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_NE(drv.Boxes()[0].text.find(u"bleibt unver\u00E4ndert"), std::u16string::npos);
    EXPECT_EQ(drv.UnusedScripts(), 1);  // it ended before the user could do anything

    // the next opening reads it afresh
    RunResults([&](DialogScript& s) {
        s.Do([&](Window h) { EXPECT_EQ(drv.Lines(h, IDC_VERTICALS).size(), 2u); }).Click(IDC_CLOSE);
    });
    EXPECT_EQ(ReadBack().verticals.size(), 2u);
}

TEST_F(FluegelDialogTest, AFailedSaveKeepsTheEditAndSaysSo) {
    WriteMeasurement(Header(2), {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)});
    TestDriver drv;
    drv.AnswerBox(u"Die Messung konnte nicht gespeichert werden!", ID_OK, 0);
    drv.OnDialog(IDD_VERTICAL_PARAM).Type(VerticalParamIds::IDC_X, u"1.25").Click(ID_OK);
    RunResults([&](DialogScript& s) {
        s.Do([&](Window) { FailFileWritesAfterForTest(0); })
            .Pick(IDC_VERTICALS, 0)
            .Click(IDC_SHOW)  // "Zeigen...": x 0.5 -> 1.25, then the save fails
            .Do([&](Window h) {
                ASSERT_EQ(drv.Boxes().size(), 1u);
                EXPECT_EQ(drv.Lines(h, IDC_VERTICALS)[0].substr(0, 10), u"01   1.250");
            })
            .Click(IDC_CLOSE)  // still failing: the dialog stays, nothing measured is lost
            .Do([&](Window h) {
                EXPECT_EQ(drv.Boxes().size(), 2u);
                EXPECT_EQ(drv.Lines(h, IDC_VERTICALS).size(), 2u);
                FailFileWritesAfterForTest(-1);
            })
            .Click(IDC_CLOSE);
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
    RunResults([&](DialogScript& s) { s.Click(IDC_NEW).Click(IDC_CLOSE); });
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
             EXPECT_EQ(drv.Lines(h, IDC_VERTICALS).size(), 100u);
             for (int id : {IDC_MEASURE, IDC_CALC, IDC_NEW, IDC_DELETE, IDC_FINISHED}) EXPECT_FALSE(drv.Enabled(h, id)) << id;
             EXPECT_TRUE(drv.Enabled(h, IDC_CLOSE));
         }).Click(IDC_ABORT);
    });
    EXPECT_EQ(ReadBytes(HostFile("dmo")), stored);
    RunResults([&](DialogScript& s) { s.Click(IDC_CLOSE); });
    EXPECT_EQ(ReadBytes(HostFile("dmo")), stored);
    ASSERT_EQ(drv.Boxes().size(), 2u);  // one per opening; "Abbrechen" says nothing to discard
}

TEST_F(FluegelDialogTest, NoSelectionStaysAfterAReloadAndTheTableOpensTheParameters) {
    WriteMeasurement(Header(3), {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f),
                                 MeasuredVertical(2, 3.5f, 0.5f, 0.4f)});
    TestDriver drv;
    drv.AnswerBox(u"Vertikale l\u00F6schen?", ID_YES);
    drv.OnDialog(IDD_FLUEGEL_MEAS_PARAM).Click(ID_CANCEL);
    RunResults([&](DialogScript& s) {
        if (kHandheld) s.Click(IDC_GRAPH_BOX);  // the table instead of the graph
        s.Do([&](Window h) { EXPECT_EQ(drv.Selection(h, IDC_VERTICALS), 0); })  // line 1 when it opens
            .Pick(IDC_VERTICALS, 1)
            .Click(IDC_DELETE)
            .Do([&](Window h) {
                ASSERT_EQ(drv.Lines(h, IDC_VERTICALS).size(), 2u);
                EXPECT_EQ(drv.Selection(h, IDC_VERTICALS), -1);
                g_LinkState = LINK_DATA;  // while the link runs the table opens nothing
            })
            .DoubleClick(IDC_LABELS, 0)
            .Do([&](Window) { g_LinkState = LINK_IDLE; })
            .DoubleClick(IDC_LABELS, 0)  // the parameters, then save and reload also after Cancel
            .Do([&](Window h) {
                EXPECT_EQ(drv.Selection(h, IDC_VERTICALS), -1);
                EXPECT_EQ(drv.Lines(h, IDC_VERTICALS).size(), 2u);
            })
            .Click(IDC_CLOSE);
    });
    EXPECT_EQ(drv.DialogOrder(), (std::vector<int>{IDD_FLUEGEL_RESULTS, IDD_FLUEGEL_MEAS_PARAM}));
    EXPECT_EQ(ReadBack().verticals.size(), 2u);
}
