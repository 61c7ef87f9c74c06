// The measuring dialog on stored measurements: curve display on the
// recording context, cursor, probe switching, corrections and small dialogs.
#include "MeasureFixture.h"
#include "platform/ui/Controls.h"
#include "salt/Detect.h"
#include "salt/Finish.h"
#include "salt/MeasureTexts.h"
#include "salt/MeasureView.h"
#include "salt/SaltMeasureDlg.h"
#include "salt/SaltReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// The pointers lead into the context's own list of operations, so the context must outlive them.
// Callers that look at the points keep it in a local variable; a temporary will do where just the
// number of curves is read.
std::vector<const DrawOp*> Polylines(const RecordingContext& rc) {
    std::vector<const DrawOp*> out;
    for (const DrawOp& op : rc.ops())
        if (op.kind == DrawOp::POLYLINE) out.push_back(&op);
    return out;
}

// Turns one or two curves into one row per sample. The first curve sets the number of rows; where
// the second is shorter, the row keeps a single value.
std::vector<std::vector<float>> Columns(const std::vector<float>& a, const std::vector<float>& b = {}) {
    std::vector<std::vector<float>> rows;
    for (std::size_t i = 0; i < a.size(); ++i) {
        rows.push_back({a[i]});
        if (i < b.size()) rows.back().push_back(b[i]);
    }
    return rows;
}

// x of a sample for a left click (x * count / (R + 7)).
int LeftClickX(std::uint32_t sample, std::uint32_t count) {
    // Gives the largest x whose truncated x * count / 230 is not beyond the sample. For sample 70
    // of 89 that is 16329 / 89 = 183, and back again 183 * 89 / 230 = 70.
    if (kHandheld) return static_cast<int>((sample * 230 + 229) / count);
    // Aims at the middle of the sample's share of the width, so that truncation on either side
    // still lands on this sample and not on its neighbour.
    return static_cast<int>((static_cast<double>(sample) + 0.5) * g_PlotLayout.frameRight / count);
}
// Halfway between the limits for clicks, so that a click at this height counts as one in the plot.
int PlotMidY() { return (g_PlotLayout.clickTop + g_PlotLayout.clickBottom) / 2; }

}  // namespace

TEST_F(MeasureTest, ScalesOfFlatAndOfTwoProbes) {
    TestDriver drv;
    WriteMeasured(Columns(std::vector<float>(20, 100.0f)));
    RunMeasureDialog([&](Window hDlg) {
        // A flat curve has no range of its own. The scale is widened from 100 to 110, which keeps
        // the height from being divided by zero and puts the curve on the lower edge of the plot.
        EXPECT_FLOAT_EQ(g_ScaleMin[0], 100.0f);
        EXPECT_FLOAT_EQ(g_ScaleMax[0], 110.0f);
        RecordingContext rc = drv.PaintNow(hDlg);
        auto lines = Polylines(rc);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->points.size(), 20u);
        EXPECT_EQ(lines[0]->pen.width, 2);
        EXPECT_EQ(lines[0]->pen.color, g_Settings.saltColors[0]);
        // y grows downwards, so the scale minimum lies at y0 + height.
        for (const Point& p : lines[0]->points) EXPECT_NEAR(p.y, g_PlotLayout.y0 + g_PlotLayout.height, 1);
        EXPECT_EQ(lines[0]->points.front().x, g_PlotLayout.x0);
        EXPECT_NEAR(lines[0]->points.back().x, g_PlotLayout.x0 + g_PlotLayout.width, 1);
    });

    std::vector<float> a, b;
    for (int i = 0; i <= 100; ++i) {
        // The first curve runs from 100 to 200 and the second from 300 to 900. Both get the common
        // scale of 100 to 900, so that they can be compared in one plot.
        a.push_back(100.0f + static_cast<float>(i));
        b.push_back(300.0f + 6.0f * static_cast<float>(i));
    }
    WriteMeasured(Columns(a, b));
    RunMeasureDialog([&](Window hDlg) {
        for (int c = 0; c < 2; ++c) {
            EXPECT_FLOAT_EQ(g_ScaleMin[c], 100.0f) << c;
            EXPECT_FLOAT_EQ(g_ScaleMax[c], 900.0f) << c;
        }
        // the second curve joins when "Graph" is ticked for it
        drv.Click(hDlg, 1020);
        drv.Click(hDlg, kHandheld ? 1038 : 1238);
        drv.Click(hDlg, 1019);
        EXPECT_EQ(Polylines(drv.PaintNow(hDlg)).size(), 2u);
    });
}

TEST_F(MeasureTest, CursorPagesAndProbeSwitching) {
    TestDriver drv;
    // Answers for the two ends of the probe row: going back from probe 1 and going on from probe
    // 2. The boxes are compared in this order at the end.
    drv.AnswerBox(u"Bereits 1. Messkanal!", ID_OK);
    drv.AnswerBox(u"Letzter Messkanal!", ID_OK);
    WriteMeasured(Columns(std::vector<float>(1000, 100.0f), std::vector<float>(1000, 200.0f)));
    RunMeasureDialog([&](Window hDlg) {
        EXPECT_EQ(g_CursorIndex, 0u);
        drv.Scroll(hDlg, 1028, SCROLL_PAGEDOWN);
        EXPECT_EQ(g_CursorIndex, 110u);
        drv.Scroll(hDlg, 1028, SCROLL_PAGEDOWN);
        EXPECT_EQ(g_CursorIndex, 220u);
        drv.Scroll(hDlg, 1028, SCROLL_PAGEUP);
        // Paging is not symmetrical: down adds 110 and up takes 100 away, so 220 goes back to 120
        // and not to 110.
        EXPECT_EQ(g_CursorIndex, 120u);
        EXPECT_EQ(drv.Text(hDlg, 1024), kHandheld ? u"S1 100uS/cm" : u"Sonde 1 100uS/cm");
        drv.Scroll(hDlg, 1028, SCROLL_THUMBTRACK, 700);  // dragging moves nothing
        EXPECT_EQ(g_CursorIndex, 120u);
        SendMsg(hDlg, WM_USER, WMU_GOTO_SAMPLE, 5000);
        // A target past the end is limited to the last of the 1000 samples, index 999.
        EXPECT_EQ(g_CursorIndex, 999u);

        // Probe 1 is already shown, so this brings the first message and hides the arrow.
        drv.Click(hDlg, 1019);
        EXPECT_FALSE(drv.Visible(hDlg, 1019));
        drv.Click(hDlg, 1020);
        EXPECT_EQ(g_ShownProbe, 1);
        EXPECT_EQ(g_CurProbe, 1);
        EXPECT_FALSE(drv.Visible(hDlg, 1020));
        SendMsg(hDlg, MSG_COMMAND, MakeParam(1020, NOTIFY_CLICKED), 0);  // the hidden arrow's command
        // The command still arrives although the arrow is hidden, so the handler itself has to
        // stop at the last probe; moving on would show a probe that was not measured.
        EXPECT_EQ(g_ShownProbe, 1);
    });
    ASSERT_EQ(drv.Boxes().size(), 2u);
    EXPECT_EQ(drv.Boxes()[0].caption, u"Info");
    EXPECT_EQ(drv.Boxes()[1].text, u"Letzter Messkanal!");
}

TEST_F(MeasureTest, ReadoutUnitsAndCloudOnlyView) {
    TestDriver drv;
    std::vector<float> v(500, 100.0f);
    WriteMeasured(Columns(v));
    PROBE& pr = g_SaltMeas.probes[0];
    pr.startIndex = 100;
    pr.stopIndex = 400;
    // The times must fit the indices: samples lie 10 tenths of a second apart, so sample 100 is at
    // 1000 and sample 400 at 4000.
    pr.startTime = 1000;
    pr.stopTime = 4000;
    // Large enough for the readout to change its unit: 12345.6 l/s appears as 12.35 m3/s. The
    // number behind it, 400, is the stop index.
    pr.recalcQ = 12345.6f;
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), g_SaltMeas));
    // The script has to be queued before the dialog runs, because the scale dialog opens inside
    // the click on 1022. Control 1035 switches to the view of the cloud alone.
    drv.OnDialog(IDD_SCALE).Click(1035).Click(ID_OK);
    RunMeasureDialog([&](Window hDlg) {
        EXPECT_EQ(drv.Text(hDlg, 1024), kHandheld ? u"S1 12.35[m3/s], 400" : u"Sonde 1 12.35[m3/s], 400");
        drv.Click(hDlg, 1022);
        EXPECT_EQ(g_ScaleCloudOnly, 1);
        EXPECT_EQ(g_FirstShownX, 1000u);
        EXPECT_EQ(g_LastShownX, 4000u);
        RecordingContext rc = drv.PaintNow(hDlg);
        auto lines = Polylines(rc);
        ASSERT_EQ(lines.size(), 1u);
        // samples 100 to 399 (the handheld's narrow plot joins some in one column)
        if (!kHandheld) {
            // The stop sample is left out: 400 - 100 = 300 points.
            EXPECT_EQ(lines[0]->points.size(), 300u);
        }
        ASSERT_FALSE(lines[0]->points.empty());
        EXPECT_EQ(lines[0]->points.front().x, g_PlotLayout.x0);
        // Sample 399 lies at time 3990 while the axis ends at 4000, so the curve stops short of
        // the right edge.
        EXPECT_EQ(lines[0]->points.back().x, TimeX(g_Samples[399].time));
        EXPECT_LT(lines[0]->points.back().x, g_PlotLayout.x0 + g_PlotLayout.width);
        // start and stop marks of the probe, red on the plot's background, in
        // letters of 14 pixels rather than the small font's 8
        for (const char16_t* mark : {u"B1", u"E1"}) {
            auto texts = rc.Texts(mark);
            ASSERT_EQ(texts.size(), 1u) << ToUtf8(mark);
            EXPECT_EQ(texts[0]->font.height, -14);
            EXPECT_EQ(texts[0]->textColor, RGB(255, 0, 0));
            EXPECT_EQ(texts[0]->backColor, g_Settings.saltColors[4]);
        }
    });
}

TEST_F(MeasureTest, EmptyMeasurementPaintsFrameAndCursor) {
    TestDriver drv;
    // An end date marks the measurement as finished; without it the dialog would take it for a run
    // still to be completed.
    g_SaltMeas.end = {2014, 4, 4, 3, 10, 30, 0, 0};
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), g_SaltMeas));
    drv.AnswerBox(u"Salzfaktor", ID_NO);
    RunMeasureDialog([&](Window hDlg) {
        RecordingContext rc = drv.PaintNow(hDlg);
        EXPECT_EQ(Polylines(rc).size(), 0u);
        EXPECT_EQ(rc.Count(DrawOp::RECTANGLE), 1u);
        EXPECT_EQ(g_CursorX, g_PlotLayout.x0);
        // clicks on an empty plot change nothing and never reach the store
        drv.Mouse(hDlg, 100, PlotMidY());
        SendMsg(hDlg, MSG_RBUTTONDOWN, 0, static_cast<intptr_t>(MakeParam(100, static_cast<unsigned>(PlotMidY()))));
    });
    // only the salt factor offer that every left click makes
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_NE(drv.Boxes()[0].text.find(u"Salzfaktor 2.00000"), std::u16string::npos);
}

TEST_F(MeasureTest, ClickCorrectionsMoveStopAndStart) {
    TestDriver drv;
    // 30 samples of base, 10 rising by 20 up to 300, 9 falling and 40 of base again make 89. The
    // values above the base add up to 20 * 100 = 2000, which is the area used below.
    std::vector<float> v = Triangle(30, 10, 20.0f, 100.0f, 40);  // 89 samples, peak at 39
    WriteMeasured(Columns(v));
    // A reference into g_SaltMeas, so the checks inside the dialog see the corrected fields
    // directly.
    PROBE& pr = g_SaltMeas.probes[0];
    pr.startIndex = 28;
    pr.stopIndex = 60;
    pr.maxIndex = 39;
    pr.startTime = 280;
    pr.stopTime = 600;
    pr.startBase = pr.endBase = 100.0f;
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), g_SaltMeas));
    const std::uint32_t count = static_cast<std::uint32_t>(v.size());
    // Answers in the order in which the clicks ask: the new stop with its follow-up question, the
    // new start with its own, then a start that is cancelled. "Sie haben" comes when the dialog
    // closes with unsaved changes.
    drv.AnswerBox(u"Ist dies der neue Endpunkt?", ID_YES);
    drv.AnswerBox(u"angepasst werden", ID_YES);
    drv.AnswerBox(u"Ist dies der neue Startpunkt?", ID_YES);
    drv.AnswerBox(u"angepasst werden", ID_NO);
    drv.AnswerBox(u"Ist dies der neue Startpunkt?", ID_CANCEL);
    drv.AnswerBox(u"Sie haben", ID_NO);
    RunMeasureDialog([&](Window hDlg) {
        // Sample 70 lies after the peak at 39 and on the flat base. The stop moves there with its
        // time, 700, while the peak and the base keep their values.
        drv.Mouse(hDlg, LeftClickX(70, count), PlotMidY());
        EXPECT_EQ(pr.stopIndex, 70u);
        EXPECT_EQ(pr.stopTime, 700u);
        EXPECT_FLOAT_EQ(pr.endBase, 100.0f);
        EXPECT_EQ(pr.maxIndex, 39u);
        EXPECT_FLOAT_EQ(pr.maxValue, 300.0f);
        EXPECT_EQ(g_ResultEdited, 1);
        EXPECT_EQ(g_RedefinedMarkers, 1);
        // the triangle's area 2000 uS/cm s over factor 2: 1 kg gives 1000 l/s
        EXPECT_NEAR(pr.recalcQ, 1000.0f, 1.0f);
        // The arrow separates the old value from the new one, so the readout shows that the result
        // has changed.
        EXPECT_NE(drv.Text(hDlg, 1024).find(u" -> "), std::u16string::npos);
        drv.Mouse(hDlg, LeftClickX(25, count), PlotMidY());
        EXPECT_EQ(pr.startIndex, 25u);
        // a start click below the plot, then one cancelled: nothing moves
        drv.Mouse(hDlg, LeftClickX(10, count), g_PlotLayout.clickBottom + 3);
        drv.Mouse(hDlg, LeftClickX(10, count), PlotMidY());
        EXPECT_EQ(pr.startIndex, 25u);
        RecordingContext rc = drv.PaintNow(hDlg);
        // Moved marks carry an N before the usual B1 and E1, so a corrected start or stop can be
        // told from a recorded one in the plot.
        EXPECT_EQ(rc.Texts(u"NB1").size(), 1u);
        EXPECT_EQ(rc.Texts(u"NE1").size(), 1u);
    });
}

TEST_F(MeasureTest, StartPastStopKeepsTheOrder) {
    TestDriver drv;
    std::vector<float> v(100, 100.0f);
    WriteMeasured(Columns(v));
    PROBE& pr = g_SaltMeas.probes[0];
    pr.startIndex = 10;
    pr.stopIndex = 40;
    // With no peak noted, a click at sample 80 is offered as a new start although it lies past the
    // stop at 40.
    pr.maxIndex = 0;
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), g_SaltMeas));
    drv.AnswerBox(u"Ist dies der neue Startpunkt?", ID_YES);
    drv.AnswerBox(u"angepasst werden", ID_NO);
    drv.AnswerBox(u"Sie haben", ID_NO);
    RunMeasureDialog([&](Window hDlg) {
        drv.Mouse(hDlg, LeftClickX(80, 100), PlotMidY());
        // The start may not reach the stop, or the cloud would be empty or run backwards. Sample
        // 80 is therefore cut to 40 - 1 = 39 and the stop stays where it is.
        EXPECT_EQ(pr.startIndex, 39u);
        EXPECT_EQ(pr.stopIndex, 40u);
    });
}

TEST_F(MeasureTest, NewValueByRightClickAndItsDialog) {
    TestDriver drv;
    std::vector<float> v(100, 100.0f);
    WriteMeasured(Columns(v));
    // Both right clicks refuse the value at the pointer. On the desktop each refusal then opens
    // the dialog for typing a value, cancelled the first time and filled in the second time; the
    // handheld has no such dialog and ends there.
    drv.AnswerBox(u"Ist dies der neue Wert?", ID_NO, 2);
    drv.AnswerBox(u"Sie haben", ID_NO);
    if (!kHandheld) {
        drv.OnDialog(IDD_NEW_VALUE).Click(7);
        drv.OnDialog(IDD_NEW_VALUE).Type(1017, u"155.5").Click(ID_OK);
    }
    RunMeasureDialog([&](Window hDlg) {
        // The middle of the time axis over 100 samples, which is sample 50; the checks on
        // g_EditSample and the stored value depend on it.
        const int x = g_PlotLayout.x0 + g_PlotLayout.width / 2;
        const intptr_t at = static_cast<intptr_t>(MakeParam(static_cast<unsigned>(x), static_cast<unsigned>(PlotMidY())));
        SendMsg(hDlg, MSG_RBUTTONDOWN, 0, at);  // No, then cancel: nothing changes
        EXPECT_EQ(g_SamplesEdited, 0);
        EXPECT_FLOAT_EQ(g_Samples[50].value[0], 100.0f);
        SendMsg(hDlg, MSG_RBUTTONDOWN, 0, at);
        if (!kHandheld) {
            EXPECT_EQ(g_SamplesEdited, 1);
            EXPECT_EQ(g_EditSample, 50u);
            EXPECT_FLOAT_EQ(g_Samples[50].value[0], 155.5f);
        } else {
            EXPECT_EQ(g_SamplesEdited, 0);
        }
    });
}

TEST_F(MeasureTest, ScaleDialogDefaultClearsCloudOnly) {
    TestDriver drv;
    WriteMeasured(Columns(std::vector<float>(20, 100.0f)));
    // The two scripts serve the two visits in turn. The first sets a manual maximum of 500 and the
    // cloud view.
    drv.OnDialog(IDD_SCALE).Type(1017, u"500").Type(1018, u"0").Click(1035).Click(ID_OK);
    // The second visit must find the manual value in its field before button 3 restores the
    // defaults.
    drv.OnDialog(IDD_SCALE).Do([&](Window d) { EXPECT_EQ(drv.Text(d, 1019), u"500.0"); }).Click(3);
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, 1022);
        EXPECT_EQ(g_ScaleManual[0], 1);
        EXPECT_FLOAT_EQ(g_ScaleMax[0], 500.0f);
        EXPECT_EQ(g_ScaleCloudOnly, 1);
        drv.Click(hDlg, 1022);
        EXPECT_EQ(g_ScaleManual[0], 0);
        EXPECT_EQ(g_ScaleCloudOnly, 0);
        // Back to the automatic scale of a flat curve, 100 to 110, so the manual maximum has
        // really gone.
        EXPECT_FLOAT_EQ(g_ScaleMax[0], 110.0f);
    });
}

// A register from elsewhere may fill the owner slot to its last unit; the
// titles end there and never run on into the old number behind it.
TEST_F(MeasureTest, TitlesEndAtAFullOwnerSlot) {
    TestDriver drv;
    WriteMeasured(Columns(std::vector<float>(20, 100.0f)));
    // Copies exactly eight units and no closing zero, so the slot is full. Reading it as an
    // ordinary string would run on into the slot behind it.
    std::copy_n(u"TWEGoXYZ", 8, g_Station.owner);
    // Makes an overrun visible: the title would then read "TWEGoXYZ21" instead of ending after the
    // owner.
    SlotCopy(g_Station.oldNumber, u"21");
    drv.OnDialog(IDD_SAMPLE_LIST)
        .Do([&](Window d) { EXPECT_EQ(drv.Text(d, 1017), u"TWEGoXYZ 123 Testbach"); })
        .Click(101);
    RunMeasureDialog([&](Window hDlg) {
        EXPECT_EQ(drv.Text(hDlg, 1017), u"TWEGoXYZ 123 Testbach");
        drv.Click(hDlg, 1021);
    });
    EXPECT_TRUE(drv.Problems().empty()) << Joined(drv.Problems());
}

TEST_F(MeasureTest, SampleListMarkersLeadToTheirSamples) {
    TestDriver drv;
    std::vector<float> v(30, 100.0f);
    WriteMeasured(Columns(v, v));
    g_SaltMeas.probes[0].startIndex = 10;  // probe 2 starts before probe 1
    g_SaltMeas.probes[0].stopIndex = 20;
    g_SaltMeas.probes[1].startIndex = 5;
    g_SaltMeas.probes[1].stopIndex = 25;
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), g_SaltMeas));
    drv.OnDialog(IDD_SAMPLE_LIST)
        .Do([&](Window d) {
            auto lines = drv.Lines(d, 1016);
            // 30 samples plus a start and a stop line for each of the two probes.
            ASSERT_EQ(lines.size(), 34u);
            EXPECT_EQ(lines[5], u"Beginn S2 mit Basis 0.0");
            EXPECT_EQ(lines[6], u" 5.0\t100.0\t100.0\t");
            EXPECT_EQ(lines[11], u"Beginn S1 mit Basis 0.0");
            EXPECT_EQ(drv.Selection(d, 1016), 11);  // the last "Beginn" line
        })
        .Pick(1016, 5)
        .Do([&](Window) { EXPECT_EQ(g_CursorIndex, 5u); })
        .Pick(1016, 11)
        .Do([&](Window) { EXPECT_EQ(g_CursorIndex, 10u); })
        .DoubleClick(1016, 13)
        .Click(101);
    drv.OnDialog(IDD_EDIT_SAMPLE)
        .Do([&](Window d) {
            EXPECT_EQ(drv.Text(d, 1027), u"11.0[sec]");
            // Two channels were measured, so the second field is offered and the third stays
            // hidden.
            EXPECT_TRUE(drv.Visible(d, 1022));
            EXPECT_FALSE(drv.Visible(d, 1023));
        })
        .Type(1021, u"111.1")
        .Type(1022, u"222.2")
        .Click(ID_OK);
    drv.AnswerBox(u"Sie haben", ID_NO);
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, 1021);
        EXPECT_FLOAT_EQ(g_Samples[11].value[0], 111.1f);
        EXPECT_FLOAT_EQ(g_Samples[11].value[1], 222.2f);
        EXPECT_EQ(g_SamplesEdited, 1);
    });
}

TEST_F(MeasureTest, DateAndLevelDialogs) {
    TestDriver drv;
    // The run crosses midnight, from 23:50 to 0:10, which makes it 20 minutes long. The third
    // number of each date is the weekday, not the day.
    g_SaltMeas.start = {2013, 6, 0, 20, 23, 50, 0, 0};
    g_SaltMeas.end = {2013, 6, 0, 21, 0, 10, 0, 0};
    drv.OnDialog(IDD_SET_DATE).Type(1017, u"3.4.2014 22:00").Click(ID_OK);
    EXPECT_EQ(RunDialog(IDD_SET_DATE, kNoWindow, SetMeasDateDlgProc), 1);
    EXPECT_EQ(g_SaltMeas.start.day, 3);
    EXPECT_EQ(g_SaltMeas.start.year, 2014);
    // The length of the run is kept: the new start at 22:00 plus 20 minutes gives 22:20. Taking
    // 0:10 minus 23:50 without regard to midnight would give a negative length.
    EXPECT_EQ(g_SaltMeas.end.hour, 22);
    EXPECT_EQ(g_SaltMeas.end.minute, 20);
    EXPECT_EQ(g_SaltMeas.end.day, 21);  // the end date stays

    // An impossible hour is reported, but the rest of the entry still counts: day 4 and minute 10
    // are taken over while the hour stays at 22.
    drv.AnswerBox(u"Stunde 25", ID_OK);
    drv.OnDialog(IDD_SET_DATE).Type(1017, u"4.4.2014 25:10").Click(ID_OK);
    EXPECT_EQ(RunDialog(IDD_SET_DATE, kNoWindow, SetMeasDateDlgProc), 1);
    EXPECT_EQ(g_SaltMeas.start.day, 4);
    EXPECT_EQ(g_SaltMeas.start.hour, 22);
    EXPECT_EQ(g_SaltMeas.start.minute, 10);

    g_SaltMeas.startLevel = 0.5f;
    g_SaltMeas.endLevel = 0.6f;
    drv.OnDialog(IDD_CONFIRM_LEVEL).Do([&](Window d) { EXPECT_EQ(drv.Text(d, 1020), u"0.600"); }).Type(1017, u"0.55").Type(1020, u"0.7").Click(ID_OK);
    EXPECT_EQ(RunDialog(IDD_CONFIRM_LEVEL, kNoWindow, ConfirmLevelDlgProc), 1);
    EXPECT_FLOAT_EQ(g_SaltMeas.startLevel, 0.55f);
    EXPECT_FLOAT_EQ(g_SaltMeas.endLevel, 0.7f);
    // Button 7 drops the typed 0.9 and sets the end level equal to the start level, 0.55, instead
    // of keeping the 0.7 from before. The return value 0 tells the caller which way was chosen.
    drv.OnDialog(IDD_CONFIRM_LEVEL).Type(1020, u"0.9").Click(7);
    EXPECT_EQ(RunDialog(IDD_CONFIRM_LEVEL, kNoWindow, ConfirmLevelDlgProc), 0);
    EXPECT_FLOAT_EQ(g_SaltMeas.endLevel, 0.55f);
}

TEST_F(MeasureTest, DefectiveDataFileEndsTheDialog) {
    TestDriver drv;
    g_SaltMeas.end = {2014, 4, 4, 3, 10, 30, 0, 0};
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), g_SaltMeas));
    // A single value line, with neither the header before it nor the end bytes that a complete
    // data file has.
    std::ofstream(HostFile(u'd'), std::ios::binary) << "Q\t0.0\t100.0\r\n";
    drv.AnswerBox(u"Datenfile defekt!", ID_OK);
    EXPECT_EQ(RunDialog(IDD_SALT_MEASURE, kNoWindow, SaltMeasureDlgProc), 1);
    EXPECT_EQ(g_Samples, nullptr);  // the store went with the dialog
}

TEST_F(MeasureTest, StoredSamplesOfAnUnfinishedRunMayBeDeleted) {
    TestDriver drv;
    WriteMeasured(Columns(std::vector<float>(10, 100.0f)));
    // An empty end is what makes the dialog ask about the stored samples. It has to be written to
    // the record file as well, since WriteMeasured has already run.
    g_SaltMeas.end = {};  // never finished
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), g_SaltMeas));
    drv.AnswerBox(u"Sollen diese Messwerte gel\u00F6scht werden?", ID_YES);
    RunMeasureDialog([&](Window hDlg) {
        EXPECT_EQ(g_SampleCount, 0u);
        // With the old samples deleted, the controls for a new measurement are offered again.
        EXPECT_TRUE(drv.Visible(hDlg, 1018));
        EXPECT_TRUE(drv.Visible(hDlg, 1026));
    });
    EXPECT_FALSE(fs::exists(HostFile(u'd')));

    // The first part has deleted the data file, so it must be written anew before the other answer
    // can be tried.
    WriteMeasured(Columns(std::vector<float>(10, 100.0f)));
    g_SaltMeas.end = {};
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), g_SaltMeas));
    drv.AnswerBox(u"Sollen diese Messwerte gel\u00F6scht werden?", ID_NO);
    // Keeping the samples leads to a second question, which names the start of the run. Agreeing
    // closes the measurement with that start as its end.
    drv.AnswerBox(u"Soll Messung vom\r\n03.04.2014 10:05\r\nabgeschlossen werden?", ID_YES);
    RunMeasureDialog([&](Window hDlg) {
        EXPECT_EQ(g_SampleCount, 10u);
        EXPECT_FALSE(drv.Visible(hDlg, 1018));
        EXPECT_EQ(g_SaltMeas.end.day, 3);  // the end equals the start
        // the status line steps its content when it gets the focus
        SendMsg(hDlg, MSG_COMMAND, MakeParam(1023, NOTIFY_SETFOCUS), 0);
        EXPECT_EQ(g_StatusMode, 1);
        EXPECT_EQ(drv.Text(hDlg, 1023), u" 0.00[l/s], 0");
        // a paint queues no further paint
        drv.Settle();
        // Counted after the queue has drained, so earlier paints do not disturb the comparison.
        // Exactly one more paint may follow; a handler that invalidates its own window would go on
        // painting without end.
        int paints = drv.PaintCount(hDlg);
        InvalidateWindow(hDlg, nullptr, true);
        UpdateWindow(hDlg);
        drv.Settle();
        EXPECT_EQ(drv.PaintCount(hDlg), paints + 1);
    });
}

TEST_F(MeasureTest, ExportWritesTheFileOrSaysWhyNot) {
    TestDriver drv;
    WriteMeasured(Columns(std::vector<float>(3, 100.0f)));
    const std::string out = (dir_ / "export.txt").string();
    if (!kHandheld) {
        // the chooser gives the program's "\" form of the path
        std::u16string chosen = FromUtf8(out);
        std::replace(chosen.begin(), chosen.end(), u'/', u'\\');
        // One answer for each of the two exports; both choose the same file, so the second would
        // replace the first.
        drv.AnswerFile(chosen);
        drv.AnswerFile(chosen);
    }
    // The handheld shows no file chooser and takes the name derived from the measurement file.
    const std::string written = kHandheld ? ToUtf8(ExportFileName(MeasFile())) : out;
    drv.AnswerBox(u"Exportiert in File:", ID_OK);
    drv.AnswerBox(u"Fehler beim Schreiben", ID_OK);
    // Kept outside the dialog's function, because it is compared with the file once the failed
    // second export is over.
    std::string first;
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, 1027);
        first = ReadBytes(written);
        EXPECT_NE(first.find("D\t 2.0\t 100.0\r\n"), std::string::npos) << first << (drv.Boxes().empty() ? std::string("-") : ToUtf8(drv.Boxes().back().text));
        // Makes the second export fail part of the way through. The limit is taken off right after
        // the click, so that later writes are not hit by it.
        FailFileWritesAfterForTest(50);
        drv.Click(hDlg, 1027);
        FailFileWritesAfterForTest(-1);
    });
    ASSERT_EQ(drv.Boxes().size(), 2u);
    EXPECT_EQ(drv.Boxes()[0].caption, u"Daten-Export");
    // the box names the file as the host has it
    EXPECT_EQ(drv.Boxes()[0].text, u"Exportiert in File:\r\n" + FromUtf8(written));
    EXPECT_EQ(drv.Boxes()[1].icon(), BOX_ICON_ERROR);
    EXPECT_EQ(ReadBytes(written), first);  // nothing half-written: the earlier export stays whole
    if (!kHandheld) {
        ASSERT_EQ(drv.FileRequests().size(), 2u);
        EXPECT_EQ(drv.FileRequests()[0].title, u"Speichere Datenfile");
    }
}

TEST_F(MeasureTest, LongReplayDelayAsksBeforeEverySample) {
    TestDriver drv;
    WriteMeasured(Columns(Triangle(30, 10, 20.0f, 100.0f, 40)));
    // Long enough for the replay to ask before each sample instead of waiting. Two answers let
    // points 0 and 1 through, and the third cancels at point 2.
    g_Settings.replayDelay = 6000;
    drv.AnswerBox(u"Weiter rechnen Punkt", ID_YES, 2);
    drv.AnswerBox(u"Weiter rechnen Punkt", ID_CANCEL);
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, 1025);
        EXPECT_TRUE(drv.Visible(hDlg, 1023));
        EXPECT_EQ(g_ResultEdited, 1);
        // The cancelled replay still counts as a change. Clearing the flag keeps the question
        // about unsaved changes away on closing, which would be a fourth box.
        g_ResultEdited = 0;
    });
    ASSERT_EQ(drv.Boxes().size(), 3u) << ToUtf8(drv.Boxes()[0].text);  // cancelled: no result message
    EXPECT_EQ(drv.Boxes()[0].text, u"Weiter rechnen Punkt 0 mit Abfrage");
    EXPECT_EQ(drv.Boxes()[2].text, u"Weiter rechnen Punkt 2 mit Abfrage");
    EXPECT_EQ(drv.Boxes()[0].buttons(), BOX_YESNOCANCEL);
}

// The replay's change on the readout is taken against the probe's value from
// before the replay (its stop on the way has recalculated it already), and
// its result message gives the mean of the recalculated values.
TEST_F(MeasureTest, ReplayShowsTheChangeSinceBeforeTheReplayAndTheNewMean) {
    TestDriver drv;
    // Far from what the replay works out, so the reference value is easy to recognise in the
    // readout. Taking it after the stop would compare the new value with itself and show no
    // change.
    g_SaltMeas.probes[0].recalcQ = 2000.0f;  // a value from before the replay
    g_SaltMeas.result2 = 2000.0f;
    std::vector<float> v = Triangle(30, 10, 20.0f, 100.0f, 40);
    // Samples after the stop that differ from the base of 100. The value worked out at the end of
    // the replay can thus differ from the one at the stop, and the checks tell the two apart.
    std::fill(v.end() - 10, v.end(), 106.0f);  // the end base slides on after the stop
    WriteMeasured(Columns(v));
    if (!kHandheld) drv.OnDialog(IDD_CONFIRM_LEVEL).Click(ID_OK);  // the stop on the way closes the measurement
    drv.AnswerBox(u"Messung beendet", ID_OK, 0);
    PROBE done{};
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, 1025);
        done = g_SaltMeas.probes[0];
        // Without a real change the comparison of the texts would prove nothing.
        ASSERT_NE(done.recalcQ, 2000.0f);
        EXPECT_EQ(drv.Text(hDlg, 1024),
                  DischargeChangeText(1, done.recalcQ, static_cast<std::int32_t>(done.stopIndex), 2000.0f));
        EXPECT_EQ(drv.Caret(hDlg, 1024), 0);  // the big readout shows its beginning
        // With a single probe the mean is that probe's own recalculated value.
        EXPECT_FLOAT_EQ(g_SaltMeas.result2, done.recalcQ);
        // Keeps the question about unsaved changes from coming up on closing, so that the last box
        // is still the result message examined below.
        g_ResultEdited = 0;
    });
    ASSERT_FALSE(drv.Boxes().empty());
    const std::u16string& last = drv.Boxes().back().text;
    EXPECT_NE(last.find(Format(u" / %0.2f [l/s]", done.recalcQ)), std::u16string::npos)
        << ToUtf8(last);
}

// The status line follows a stop and the probe shown.
TEST_F(MeasureTest, StatusLineFollowsTheStopAndTheShownProbe) {
    TestDriver drv;
    // The curves differ in base, 100 and 300, and in height, so the status texts of the two probes
    // cannot be mistaken for each other.
    WriteMeasured(Columns(Triangle(30, 10, 20.0f, 100.0f, 40), Triangle(30, 10, 10.0f, 300.0f, 40)));
    if (!kHandheld) drv.OnDialog(IDD_CONFIRM_LEVEL).Click(ID_OK);
    drv.AnswerBox(u"Messung beendet", ID_OK, 0);
    // Builds the expected line from the record as it stands when called, so it must be called
    // after the replay. The text numbers probes from 1, the arrays from 0.
    auto status = [](int p) {
        const PROBE& pr = g_SaltMeas.probes[p];
        return StatusText(0, static_cast<unsigned>(p + 1), pr.startBase, g_Samples[g_SampleCount - 1].value[p],
                          pr.recalcQ, static_cast<std::int32_t>(pr.stopIndex));
    };
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, 1025);
        // The peak is at sample 39, so a stop beyond 40 shows that the replay really found the end
        // of the cloud.
        ASSERT_GT(g_SaltMeas.probes[0].stopIndex, 40u);
        EXPECT_EQ(drv.Text(hDlg, 1023), status(0));
        drv.Click(hDlg, 1020);
        EXPECT_EQ(drv.Text(hDlg, 1023), status(1));
        g_ResultEdited = 0;
    });
}

TEST_F(MeasureTest, OriginalAndDefaultWriteTheRecord) {
    TestDriver drv;
    WriteMeasured(Columns(std::vector<float>(50, 100.0f)));
    SALTMEAS& m = g_SaltMeas;
    PROBE& pr = m.probes[0];
    // The original values all differ from the current ones, so each field read back at the end
    // shows whether it was restored.
    pr.origStartIndex = 12;
    pr.origStopIndex = 30;
    pr.origStartBase = 101.0f;
    pr.origEndBase = 102.0f;
    pr.startIndex = 5;
    pr.stopIndex = 40;
    m.origSaltMass = 2.5f;
    m.saltMass = 3.0f;
    m.origStartStability = 50.0f;
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), m));
    // The question names the original salt mass of 2.5 kg and gives the stability of 50 as 2.0%.
    drv.AnswerBox(u"Salz:NaCl: 2.00000 -> 2.500kg\r\nStabilit\u00E4t: 2.0%;", ID_YES);
    RunMeasureDialog([&](Window hDlg) {
        drv.Click(hDlg, kHandheld ? 1033 : 1130);
        if (!kHandheld) {
            // Settings that differ from the record. The default button is to copy them over, and
            // with salt index 1 the factor becomes 1.86 instead of 2.
            g_Settings.saltIndex = 1;
            g_Settings.startCount = 33;
            drv.Click(hDlg, 1029);
        }
    });
    // Read from the file and not from g_SaltMeas, since both buttons are expected to store the
    // record themselves. The restored start, stop and mass must also survive the default button
    // pressed after them.
    SALTMEAS rec{};
    ASSERT_EQ(ReadSaltMeas(MeasFile(), &rec), kSaltMeasSize);
    EXPECT_EQ(rec.probes[0].startIndex, 12u);
    EXPECT_EQ(rec.probes[0].stopIndex, 30u);
    EXPECT_FLOAT_EQ(rec.probes[0].startBase, 101.0f);
    EXPECT_FLOAT_EQ(rec.probes[0].endBase, 102.0f);
    EXPECT_FLOAT_EQ(rec.saltMass, 2.5f);
    if (!kHandheld) {
        EXPECT_EQ(rec.saltIndex, 1);
        EXPECT_FLOAT_EQ(rec.salt.factor, 1.86f);
        EXPECT_EQ(rec.startCount, 33);
    }
}
