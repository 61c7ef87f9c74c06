// The results dialog with its parameters and vertical dialogs: a new
// measurement, the section calculation, locking, new and deleted verticals,
// the template, and the section graph on the recording context.
#include "Fixture.h"

#include "currentmeter/Section.h"
#include "currentmeter/SectionGraph.h"
#include "platform/File.h"
#include "platform/ui/Kit.h"
#include "resources/ids/EdgeReductionIds.h"
#include "resources/ids/FluegelMeasParamIds.h"
#include "resources/ids/FluegelResultsIds.h"
#include "resources/ids/InsertPositionIds.h"
#include "resources/ids/MeasurePointsIds.h"
#include "resources/ids/VerticalParamIds.h"
#include "stations/MeasFiles.h"
#include "stations/SettingsDialogs.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <utility>

using namespace FluegelResultsIds;

namespace {

// The pointers lead into the list of rc, so rc must outlive them and record nothing more while
// they are in use.
std::vector<const DrawOp*> Ops(const RecordingContext& rc, DrawOp::Kind kind) {
    std::vector<const DrawOp*> out;
    for (const DrawOp& op : rc.ops())
        if (op.kind == kind) out.push_back(&op);
    return out;
}

}  // namespace

// The scripts are laid down first and run once RunResults opens the dialogs. A new measurement
// leads from its parameters to one vertical dialog after another until one is cancelled: three
// verticals are planned, the third dialog is cancelled, and two verticals remain in the list, in
// the global and in the file.
TEST_F(FluegelDialogTest, NewMeasurementAsksThePlannedVerticals) {
    TestDriver drv;
    using namespace FluegelMeasParamIds;
    drv.OnDialog(IDD_FLUEGEL_MEAS_PARAM)
        .Do([&](Window h) {
            EXPECT_EQ(drv.Text(h, IDC_COUNT), u"21");  // the default plan
            EXPECT_EQ(drv.Text(h, IDC_WIDTH), u"1.000");
        })
        .Type(IDC_REFPOINT, u"2.000")
        .Type(IDC_GAUGE, u"1.500")
        .Type(IDC_REFDIST, u"0")
        .Type(IDC_ROD, u"0.200")
        .Type(IDC_BANK_LEFT, u"0.300")
        .Type(IDC_WIDTH, u"6.0")
        .Type(IDC_COUNT, u"3")
        .Click(ID_OK);
    // The bed level 0.700 under the gauge level 1.500 gives the water depth 0.8 checked in the
    // file. The script itself sends the message that the bed field lost the focus, before it picks
    // the method.
    drv.OnDialog(IDD_VERTICAL_PARAM)
        .Do([&](Window h) {
            EXPECT_EQ(drv.Text(h, VerticalParamIds::IDC_TITLE), kHandheld ? u"Vertikale 1 / 3" : u"Vertikale 1");
            EXPECT_EQ(drv.Text(h, VerticalParamIds::IDC_X), u"0.050");  // no plan yet: half the meter's diameter
            EXPECT_EQ(drv.Selection(h, VerticalParamIds::IDC_METER), 0);
        })
        .Type(VerticalParamIds::IDC_BED, u"0.700")
        .Do([&](Window h) { SendMsg(h, MSG_COMMAND, MakeParam(VerticalParamIds::IDC_BED, NOTIFY_KILLFOCUS), 0); })
        .PickText(VerticalParamIds::IDC_METHOD, u"ISO 2")
        .Type(VerticalParamIds::IDC_X, u"0.5")
        .Click(ID_OK);
    drv.OnDialog(IDD_VERTICAL_PARAM)
        .Do([&](Window h) {
            // The first vertical was moved to 0.5, so 3.000 is the middle of the 6 m width: two
            // steps of 2.5 lead from 0.5 to 5.5, as far from the other end.
            EXPECT_EQ(drv.Text(h, VerticalParamIds::IDC_X), u"3.000");  // planned from the first position
            EXPECT_EQ(drv.Lines(h, VerticalParamIds::IDC_POINTS).size(), 2u);
        })
        .Click(ID_OK);
    drv.OnDialog(IDD_VERTICAL_PARAM).Click(ID_CANCEL);
    RunResults([&](DialogScript& s) {
        s.Do([&](Window h) {
            EXPECT_EQ(drv.Lines(h, IDC_VERTICALS).size(), 2u);
            EXPECT_EQ(g_FluegelMeas.verticalCount, 2u);
            EXPECT_EQ(drv.Text(h, IDC_IDENTITY), u"ABCDE 123 Testbach");
            EXPECT_EQ(drv.Text(h, IDC_START), u"3.4.2014 00:00");
            EXPECT_EQ(drv.Lines(h, IDC_LABELS).back(), u"Vertikalen:");
            EXPECT_TRUE(drv.Checked(h, IDC_BED_TABLE));
            EXPECT_FALSE(drv.Checked(h, IDC_BED_EXTRA));
        }).Click(IDC_CLOSE);
    });
    EXPECT_TRUE(drv.Boxes().empty());

    // From here on the values come from the file, so they show what was really saved and not just
    // what the dialog held.
    Stored s = ReadBack();
    EXPECT_EQ(s.header.verticalCount, 2u);
    ASSERT_EQ(s.verticals.size(), 2u);
    EXPECT_EQ(s.header.kind, DEV_VX5);
    // The 0 typed as reference distance does not stay; the file holds 0.5, the same as the
    // position of the first vertical.
    EXPECT_NEAR(s.header.refDistance, 0.5f, 1e-5);
    EXPECT_NEAR(s.header.bankDepthRight, 0.8f, 1e-5);  // from the first vertical
    EXPECT_EQ(SlotView(s.header.stationNumberCopy), u"123");
    // Numbers are stored from 0, while titles and list lines count from 1.
    EXPECT_EQ(s.verticals[1].number, 1u);
    EXPECT_NEAR(s.verticals[1].x, 3.0f, 1e-5);
    EXPECT_EQ(s.verticals[0].method, METHOD_ISO2);
    EXPECT_EQ(s.verticals[0].pointCount, 2u);
    EXPECT_NEAR(s.verticals[0].waterDepth, 0.8f, 1e-5);
    EXPECT_EQ(SlotView(s.verticals[0].calibration.name), u"OTT C31");
    // Closing leaves the path of this file as the template for the next new measurement, which
    // LastMeasurementAsTemplate relies on.
    EXPECT_EQ(SlotView(g_TemplatePath), MeasFile());
}

TEST_F(FluegelDialogTest, CalculationFinishesAndLocks) {
    // Each f-value is the mean of the two velocities times the water depth of 0.8 m, for the
    // middle vertical (0.8 + 0.6) / 2 x 0.8 = 0.56.
    WriteMeasurement(Header(3), {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f),
                                 MeasuredVertical(2, 3.5f, 0.5f, 0.4f)});
    TestDriver drv;
    // The answer is for the second click on the calculation, which meets a locked measurement; the
    // first one runs without a question.
    drv.AnswerBox(u"Messung bereits abgeschlossen!", ID_OK);
    RunResults([&](DialogScript& s) {
        s.Click(IDC_CALC).Do([&](Window h) {
            EXPECT_TRUE(drv.Checked(h, IDC_FINISHED));
            EXPECT_EQ(g_MeasLocked, 1);  // the reload after the save locks it
            // f-values 0.28, 0.56, 0.36 m2/s 1.5 m apart: 1.5 / 3 x (0.28 + 4 x 0.56 + 0.36) = 1.44 m3/s
            EXPECT_EQ(drv.Text(h, IDC_READOUT), u"1440 l/s");
            EXPECT_NEAR(g_FluegelMeas.result, 1440.0f, 0.01f);
            EXPECT_FALSE(drv.Visible(h, IDC_DELETE));
        });
        s.Click(IDC_CALC).Click(IDC_ABORT);
    });
    ASSERT_EQ(drv.Boxes().size(), 1u);  // the refusal; "Abbrechen" of a locked measurement says nothing
    EXPECT_EQ(drv.Boxes()[0].caption, u"Messung berechnen");
    Stored st = ReadBack();
    EXPECT_EQ(st.header.finished, 1);
    EXPECT_EQ(st.verticals[1].finished, 1);
    EXPECT_NEAR(st.verticals[1].fValue, 0.56f, 1e-4);
    const float stored = st.header.result;

    // unlocking in the dialog, then "Abbrechen": the mark is not stored
    drv.AnswerBox(u"zur Bearbeitung freigegeben", ID_YES);
    drv.AnswerBox(u"werden verworfen", ID_OK);
    RunResults([&](DialogScript& s) {
        s.Click(IDC_FINISHED).Do([&](Window h) {
            EXPECT_FALSE(drv.Checked(h, IDC_FINISHED));
            EXPECT_EQ(g_MeasLocked, 0);
        }).Click(IDC_ABORT);
    });
    EXPECT_EQ(ReadBack().header.finished, 1);
    EXPECT_FLOAT_EQ(ReadBack().header.result, stored);
}

TEST_F(FluegelDialogTest, SectionGraphAndClicks) {
    std::vector<VERTICAL> vs = {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0),
                                MeasuredVertical(2, 3.5f, 0.5f, 0.4f)};
    for (VERTICAL& v : vs) v.finished = 1;  // the point dialog then opens no port
    // The middle vertical gets the lowest bed, while 0.5 + 1.0 keeps its water level at the 1.5 of
    // its neighbours. The bed curve therefore reaches the bottom at its middle point.
    vs[1].bedLevel = 0.5f;
    vs[1].waterDepth = 1.0f;
    WriteMeasurement(Header(3), vs);
    TestDriver drv;
    drv.OnDialog(IDD_MEASURE_POINTS).Do([&](Window) { EXPECT_NEAR(g_Vertical.x, 0.5f, 1e-6); }).Click(ID_CANCEL);
    // A reference to the global, not a copy: the steps below read it while the dialog is open and
    // so get the coordinates of the graph as it was painted.
    const SectionGraph& g = g_SectionGraph;
    RunResults([&](DialogScript& s) {
        s.Pick(IDC_VERTICALS, 1).Do([&](Window h) {
            RecordingContext rc = drv.PaintNow(h);
            // ASSERT returns from the function it stands in, here the lambda; a failure ends this
            // step while the script and the test go on.
            ASSERT_FALSE(rc.ops().empty());
            const DrawOp& frame = rc.ops().front();
            EXPECT_EQ(frame.kind, DrawOp::RECTANGLE);
            EXPECT_EQ(frame.points[0].y, g.top - g.my);
            auto curves = Ops(rc, DrawOp::POLYLINE);
            ASSERT_EQ(curves.size(), 3u);
            for (int c = 0; c < 3; ++c) {
                // The curves come in the order of the values in GraphEntryOf, bed level, f-value
                // and water level, and each takes the colour of its own index. The fourth colour
                // belongs to the verticals.
                EXPECT_EQ(curves[c]->pen.color, g_Settings.fluegelColors[c]);
                EXPECT_EQ(curves[c]->pen.width, 2);
                EXPECT_EQ(curves[c]->points.size(), 3u);
            }
            // the lowest bed lies at the bottom, the water surface a quarter up
            EXPECT_NEAR(curves[0]->points[1].y, g.bottom, 1);
            EXPECT_NEAR(curves[2]->points[0].y, g.bottom - (g.bottom - g.top) / 4, 1);
            EXPECT_EQ(curves[0]->points[0].x, g.left + g.mx / 2);
            // two strokes per point; the unmeasured point of vertical 2 in the vertical colour
            auto lines = Ops(rc, DrawOp::LINE);
            // Three verticals with two points each give 6 crosses of two strokes, and the dotted
            // line of the selected vertical makes 13. They are drawn vertical by vertical: 0 to 3
            // belong to the first, 4 to 7 to the second, 8 is the dotted line, and the rest belong
            // to the third.
            ASSERT_EQ(lines.size(), 6u * 2 + 1);
            EXPECT_EQ(lines[6]->pen.color, g_Settings.fluegelColors[3]);
            EXPECT_EQ(lines[4]->pen.color, g_Settings.fluegelColors[1]);
            const DrawOp* dotted = lines[8];  // after the crosses of vertical 2
            EXPECT_EQ(dotted->pen.style, PEN_DOT);
            EXPECT_EQ(dotted->points[0].x, g.verticalPixelX[1]);
            std::vector<std::u16string> labels;
            for (const DrawOp* t : rc.Texts()) labels.push_back(t->text);
            EXPECT_EQ(labels, (std::vector<std::u16string>{u"0.50", u"2.00", u"3.50"}));
        });
        // below the graph: only the selection
        s.Do([&](Window h) { drv.Mouse(h, g.verticalPixelX[2] + 1, g.bottom + 2); })
            .Do([&](Window h) { EXPECT_EQ(drv.Selection(h, IDC_VERTICALS), 2); })
            // inside: measure the vertical clicked
            .Do([&](Window h) { drv.Mouse(h, g.verticalPixelX[0] + 1, g.top + 5); })
            .Do([&](Window h) { EXPECT_EQ(drv.Selection(h, IDC_VERTICALS), 0); })
            .Click(IDC_CLOSE);
    });
    // The points dialog appears once, so the click below the graph opened nothing.
    EXPECT_EQ(drv.DialogOrder(), (std::vector<int>{IDD_FLUEGEL_RESULTS, IDD_MEASURE_POINTS}));
}

TEST_F(FluegelDialogTest, NewVerticalsAtTheirPlaces) {
    WriteMeasurement(Header(2), {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)});
    TestDriver drv;
    if (kHandheld) {
        // with a selection the new one goes before it, at its position
        drv.OnDialog(IDD_VERTICAL_PARAM).Click(ID_OK);
        RunResults([&](DialogScript& s) { s.Pick(IDC_VERTICALS, 1).Click(IDC_NEW).Click(IDC_CLOSE); });
        Stored st = ReadBack();
        ASSERT_EQ(st.verticals.size(), 3u);
        // The new vertical and the one it was put before share the position 2.0; the velocity 0
        // tells that index 1 is the new one.
        EXPECT_FLOAT_EQ(st.verticals[1].x, 2.0f);
        EXPECT_EQ(st.verticals[1].v[0], 0.0f);
        EXPECT_EQ(st.header.verticalCount, 3u);
        return;
    }
    // Scripts for the same dialog are used up in the order given here, so the three for the
    // position match the three clicks on the new button below: "before" without a selection, which
    // is refused, then as the first, then after the selected one.
    drv.OnDialog(IDD_INSERT_POSITION).Click(InsertPositionIds::IDC_BEFORE);
    drv.AnswerBox(u"Keine Vertikale ausgew\u00E4hlt", ID_OK);
    drv.OnDialog(IDD_INSERT_POSITION).Close();  // Esc: "als erste"
    // A vertical added as the first is offered as a reduced copy of its neighbour. With 10 % the
    // velocities 0.4 and 0.3 become 0.4 x 0.9 = 0.36 and 0.3 x 0.9 = 0.27.
    drv.OnDialog(IDD_EDGE_REDUCTION).Type(EdgeReductionIds::IDC_REDUCTION, u"10").Click(ID_OK);
    drv.OnDialog(IDD_VERTICAL_PARAM).Click(ID_OK);
    drv.OnDialog(IDD_INSERT_POSITION).Click(InsertPositionIds::IDC_AFTER);
    drv.OnDialog(IDD_VERTICAL_PARAM).Do([&](Window h) { EXPECT_EQ(drv.Text(h, VerticalParamIds::IDC_X), u"0.500"); }).Click(ID_OK);
    RunResults([&](DialogScript& s) {
        // Without a selection "before" has no place to go; the list must still have two lines
        // after the message.
        s.Do([&](Window h) { ListSelect(h, IDC_VERTICALS, -1); })
            .Click(IDC_NEW)
            .Do([&](Window h) { EXPECT_EQ(drv.Lines(h, IDC_VERTICALS).size(), 2u); })
            .Pick(IDC_VERTICALS, 1)
            .Click(IDC_NEW)  // as the first, even with a selection
            .Do([&](Window h) {
                EXPECT_EQ(drv.Lines(h, IDC_VERTICALS).size(), 3u);
                // The first ten characters are the number and the position, which leaves the rest
                // of the line free to change.
                EXPECT_EQ(drv.Lines(h, IDC_VERTICALS)[0].substr(0, 10), u"01   0.500");
            })
            .Pick(IDC_VERTICALS, 0)
            .Click(IDC_NEW)  // after the first
            .Click(IDC_CLOSE);
    });
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].caption, u"Neue Vertikale");
    Stored st = ReadBack();
    // The order is now the reduced copy, the empty vertical, the first original and the one at
    // 2.0. Three of them stand at 0.5, so the velocities have to tell them apart. The numbers
    // follow the order: the last vertical, once number 1, is now 3.
    ASSERT_EQ(st.verticals.size(), 4u);
    EXPECT_EQ(st.header.verticalCount, 4u);
    EXPECT_NEAR(st.verticals[0].v[0], 0.36f, 1e-5);
    EXPECT_NEAR(st.verticals[0].v[1], 0.27f, 1e-5);
    EXPECT_EQ(SlotView(st.verticals[0].remark), u"Kopiert und 10.0% reduzierte Randvertikale");
    EXPECT_NEAR(st.verticals[1].x, 0.5f, 1e-6);  // the one after the first
    EXPECT_EQ(st.verticals[1].v[0], 0.0f);
    EXPECT_EQ(st.verticals[3].number, 3u);
}

TEST_F(FluegelDialogTest, DeletingVerticalsAndTheMeasurement) {
    WriteMeasurement(Header(2), {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)});
    TestDriver drv;
    drv.AnswerBox(u"Vertikale l\u00F6schen?", ID_YES);
    drv.AnswerBox(u"Vertikale l\u00F6schen?", ID_NO, 0);
    drv.AnswerBox(u"ganze Messung", ID_NO);
    drv.AnswerBox(u"Berechtigung", ID_OK);
    RunResults([&](DialogScript& s) {
        // The vertical that is left moves up and is numbered anew, so the one at 2.000 now shows
        // as 01.
        s.Pick(IDC_VERTICALS, 0).Click(IDC_DELETE).Do([&](Window h) {
            ASSERT_EQ(drv.Lines(h, IDC_VERTICALS).size(), 1u);
            EXPECT_EQ(drv.Lines(h, IDC_VERTICALS)[0].substr(0, 10), u"01   2.000");
        });
        s.Click(IDC_DELETE).Click(IDC_CLOSE);  // not this vertical: then the whole measurement, answered No
    });
    EXPECT_EQ(ReadBack().verticals.size(), 1u);
    EXPECT_EQ(ReadBack().header.verticalCount, 1u);

    // Without the right to change, the same click ends in a message and the measurement stays. The
    // flag is a global and has to go back to 1 before the deletion below.
    g_MayChange = 0;
    RunResults([&](DialogScript& s) { s.Click(IDC_DELETE).Click(IDC_CLOSE); });
    EXPECT_NE(drv.Boxes().back().text.find(u"Berechtigung"), std::u16string::npos);
    g_MayChange = 1;
    drv.AnswerBox(u"ganze Messung", ID_YES);
    // The script has no click on the close button: once the question is answered with Yes the
    // dialog ends by itself and returns 1.
    EXPECT_EQ(RunResults([&](DialogScript& s) { s.Click(IDC_DELETE); }), 1);
    EXPECT_FALSE(FileExists(MeasFile()));
}

TEST_F(FluegelDialogTest, LastMeasurementAsTemplate) {
    std::vector<VERTICAL> vs = {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)};
    // Result, f-value and finished marks are set so that the template has something to clear.
    vs[1].finished = 1;
    vs[1].fValue = 0.5f;
    FLUEGELMEAS h = Header(2);
    h.result = 250;
    h.finished = 1;
    WriteMeasurement(h, vs);
    TestDriver drv;
    // Opening and closing the old measurement is enough to make it the template.
    RunResults([&](DialogScript& s) { s.Click(IDC_CLOSE); });
    ASSERT_EQ(SlotView(g_TemplatePath), MeasFile());

    // Nothing has been written under this name, so the measurement counts as new and the last one
    // is offered as its template. No script for a vertical dialog is needed, as the verticals come
    // from the template.
    UseMeasurement("ABCDE-123-1404051200.dmo");
    drv.AnswerBox(u"als Vorlage", ID_YES);
    drv.OnDialog(IDD_FLUEGEL_MEAS_PARAM)
        .Do([&](Window w) { EXPECT_EQ(drv.Text(w, FluegelMeasParamIds::IDC_COUNT), u"2"); })
        .Wait(0)
        .Type(FluegelMeasParamIds::IDC_GAUGE, u"1.600")
        .Do([&](Window w) { SendMsg(w, MSG_COMMAND, MakeParam(FluegelMeasParamIds::IDC_GAUGE, NOTIFY_KILLFOCUS), 0); })
        .Click(ID_OK);
    RunResults([&](DialogScript& s) {
        s.Do([&](Window w) { EXPECT_EQ(drv.Lines(w, IDC_VERTICALS).size(), 2u); }).Click(IDC_CLOSE);
    });
    // The template hands on the number of verticals and their positions. Marks, result, velocities
    // and measuring times start again from nothing.
    Stored st = ReadBack();
    ASSERT_EQ(st.verticals.size(), 2u);
    EXPECT_EQ(st.header.finished, 0);
    EXPECT_EQ(st.header.result, 0.0f);
    EXPECT_EQ(st.header.start.day, 3);
    EXPECT_FLOAT_EQ(st.header.startLevel, 1.6f);
    EXPECT_EQ(g_GaugeChanged, 1);
    EXPECT_EQ(st.header.start.hour, 0);
    EXPECT_FLOAT_EQ(st.verticals[1].x, 2.0f);
    EXPECT_EQ(st.verticals[1].finished, 0);
    EXPECT_EQ(st.verticals[1].v[0], 0.0f);
    EXPECT_EQ(st.verticals[1].status[0], 0u);
    // the gauge moved: water depth and points follow
    EXPECT_NEAR(st.verticals[1].waterDepth, 0.9f, 1e-5);
    // 0.1 m more gauge over the same bed turns 0.8 m of water into 0.9 m. The lower point lay at
    // 0.8 x 0.8 = 0.64; the same share of 0.9 is 0.72.
    EXPECT_GT(st.verticals[1].depth[1], 0.64f);
}

TEST_F(FluegelDialogTest, OpeningTakesTheStationAndShowsAFinishedEdit) {
    FLUEGELMEAS h = Header(1);
    // The owner in the file differs from that of the station. No keeps the one in the file, and
    // the station takes it over, as the identity line shows.
    SlotCopy(h.ownerCopy, u"XYZAB");
    h.stationNumberCopy[0] = 0;  // older files: no number, taken without a question
    h.finished = 1;
    WriteMeasurement(h, {MeasuredVertical(0, 0.5f, 0.4f, 0.3f)});
    TestDriver drv;
    drv.AnswerBox(u"Soll Datenherr in der Messung XYZAB auf ABCDE", ID_NO);
    // The dialog is closed with OK and a new position, yet the list and the file have to stay at
    // 0.500.
    drv.OnDialog(IDD_VERTICAL_PARAM).Type(VerticalParamIds::IDC_X, u"1.25").Click(ID_OK);
    RunResults([&](DialogScript& s) {
        s.Do([&](Window w) {
             EXPECT_EQ(drv.Text(w, IDC_IDENTITY), u"XYZAB 123 Testbach");
             EXPECT_EQ(g_MeasLocked, 1);
             EXPECT_FALSE(drv.Visible(w, IDC_DELETE));
         })
            .DoubleClick(IDC_VERTICALS, 0)  // "Zeigen...": taken, but a locked file is not saved
            .Do([&](Window w) { EXPECT_EQ(drv.Lines(w, IDC_VERTICALS)[0].substr(0, 10), u"01   0.500"); })
            .Click(IDC_ABORT);
    });
    EXPECT_EQ(drv.Boxes().size(), 1u);
    Stored st = ReadBack();
    EXPECT_EQ(SlotView(st.header.stationNumberCopy), u"123");  // rewritten although finished
    EXPECT_EQ(SlotView(st.header.ownerCopy), u"XYZAB");
    EXPECT_EQ(st.header.finished, 1);
    EXPECT_FLOAT_EQ(st.verticals[0].x, 0.5f);

    // an identity that cannot name a file leaves the station as it is
    SlotCopy(g_Station.owner, u"ABCDE");
    h = Header(1);
    // With this owner the same No would carry a path into the station identity, from which file
    // names are made; a message comes instead, and the station keeps ABCDE.
    SlotCopy(h.ownerCopy, u"..\\x");
    WriteMeasurement(h, {MeasuredVertical(0, 0.5f, 0.4f, 0.3f)});
    drv.AnswerBox(u"Soll Datenherr", ID_NO);
    drv.AnswerBox(u"unzul\u00E4ssige Stationskennung", ID_OK);
    RunResults([&](DialogScript& s) { s.Click(IDC_CLOSE); });
    EXPECT_EQ(SlotView(g_Station.owner), u"ABCDE");
    EXPECT_NE(drv.Boxes().back().text.find(u"unzul\u00E4ssige"), std::u16string::npos);
}

TEST_F(FluegelDialogTest, StepsInAFinishedMeasurementWriteNothingBack) {
    std::vector<VERTICAL> vs = {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)};
    for (VERTICAL& v : vs) v.finished = 1;
    // A method other than that of the first vertical makes the step visible in the method list.
    vs[1].method = METHOD_KREPS2;
    FLUEGELMEAS h = Header(2);
    h.finished = 1;
    WriteMeasurement(h, vs);
    TestDriver drv;
    drv.OnDialog(IDD_MEASURE_POINTS)
        .Do([&](Window w) {
            EXPECT_EQ(drv.Selection(w, MeasurePointsIds::IDC_METHOD), METHOD_ISO2);
            // Changes the working copy directly. If the step wrote back the vertical it leaves,
            // 9.0 would turn up again after scrolling back; both the copy loaded then and the file
            // must say 0.5.
            g_Vertical.x = 9.0f;
        })
        .Scroll(MeasurePointsIds::IDC_VERTICAL_SCROLL, SCROLL_LINEDOWN)
        .Do([&](Window w) {
            EXPECT_EQ(drv.Selection(w, MeasurePointsIds::IDC_METHOD), METHOD_KREPS2);  // the method of the vertical shown
            EXPECT_EQ(g_Vertical.number, 1u);
            // The list of the results dialog behind follows each step, so the selection there
            // matches the vertical shown.
            EXPECT_EQ(drv.Selection(g_hVerticalList, IDC_VERTICALS), 1);
            EXPECT_FALSE(drv.Visible(w, MeasurePointsIds::IDC_MEASURE));
        })
        .Scroll(MeasurePointsIds::IDC_VERTICAL_SCROLL, SCROLL_LINEUP)
        .Scroll(MeasurePointsIds::IDC_VERTICAL_SCROLL, SCROLL_LINEUP)  // before the first: stays
        .Do([&](Window) { EXPECT_FLOAT_EQ(g_Vertical.x, 0.5f); })
        .Click(ID_OK);
    RunResults([&](DialogScript& s) { s.Click(IDC_MEASURE).Click(IDC_CLOSE); });
    EXPECT_FLOAT_EQ(ReadBack().verticals[0].x, 0.5f);
}

TEST_F(FluegelDialogTest, StationNumberQuestionFromTwoCharacters) {
    // A stored number of two characters raises the question, and the answer decides which number
    // is kept. A single character is replaced by the station's number without asking.
    struct Case {
        const char16_t* stored;
        int answer;  // 0: no question
        const char16_t* kept;
    };
    // finished, so only a number taken over makes the file be written
    const Case cases[] = {{u"45", ID_YES, u"123"}, {u"45", ID_NO, u"45"}, {u"7", 0, u"123"}};
    for (const Case& c : cases) {
        // The station is a global that an earlier round may have changed, so each round sets its
        // number again.
        SlotCopy(g_Station.stationNumber, u"123");
        FLUEGELMEAS h = Header(1);
        SlotCopy(h.stationNumberCopy, c.stored);
        h.finished = 1;
        WriteMeasurement(h, {MeasuredVertical(0, 0.5f, 0.4f, 0.3f)});
        // A new driver in each round starts with no boxes, so the count below belongs to one case.
        TestDriver drv;
        if (c.answer) drv.AnswerBox(u"Soll die Stationsnummer in der Messung 45 auf 123 ge\u00E4ndert werden?", c.answer);
        RunResults([&](DialogScript& s) { s.Click(IDC_CLOSE); });
        // A stream does not print char16_t text as characters, hence the conversion.
        EXPECT_EQ(drv.Boxes().size(), c.answer ? 1u : 0u) << ToUtf8(c.stored);
        EXPECT_EQ(SlotView(ReadBack().header.stationNumberCopy), c.kept);
    }
}

TEST_F(FluegelDialogTest, ANewMeasurementWithAStartDateAsksToMeasureToday) {
    for (int answer : {ID_YES, ID_NO}) {
        FLUEGELMEAS h{};
        h.version = kFluegelMeasVersion;
        // The fields run year, month, weekday, day, so this is the 28th of March, 9:30.
        h.start = {2014, 3, 5, 28, 9, 30, 0, 0};
        WriteBytes(ToUtf8(MeasFile()), Bytes(&h, 100));  // a header cut short: the measurement counts as new
        TestDriver drv;
        drv.AnswerBox(u"Soll Messung vom", answer);
        drv.OnDialog(IDD_FLUEGEL_MEAS_PARAM).Type(FluegelMeasParamIds::IDC_GAUGE, u"1.5").Type(FluegelMeasParamIds::IDC_COUNT, u"1").Click(ID_OK);
        drv.OnDialog(IDD_VERTICAL_PARAM).Click(ID_CANCEL);
        RunResults([&](DialogScript& s) { s.Click(IDC_CLOSE); });
        ASSERT_EQ(drv.Boxes().size(), 1u);
        // The start date still reaches the question, although the file holds just the first 100
        // bytes of the header.
        EXPECT_EQ(drv.Boxes()[0].text, u"Soll Messung vom\r\n28.03.2014 09:30\r\ngemessen werden?");
        const SYSTEMTIME st = ReadBack().header.start;
        // Yes moves the date to the current day of the test, the 3rd of April; No keeps the 28th
        // of March.
        EXPECT_EQ(st.day, answer == ID_YES ? 3 : 28);
        EXPECT_EQ(st.month, answer == ID_YES ? 4 : 3);
        EXPECT_EQ(st.hour, 9);  // the time stays either way
        EXPECT_EQ(st.minute, 30);
    }
}

TEST_F(FluegelDialogTest, BedBoxesExcludeEachOtherInBothDialogs) {
    VERTICAL v = MeasuredVertical(0, 0.5f, 0.4f, 0.3f);
    v.finished = 1;  // the point dialog then opens no port
    WriteMeasurement(Header(1), {v});
    TestDriver drv;
    // Both flags are compared as one pair, so a click that sets one and leaves the other standing
    // fails as well.
    auto flags = [] { return std::pair{g_UseBedTable, g_UseBedExtrapolation}; };
    // The extrapolation box must be clear on entry, because the first click is meant to set it.
    // Each click has to clear the other box and move both flags along; at the end the table box is
    // set, (1, 0).
    auto exclusive = [&](Window h, int table, int extra) {
        drv.Click(h, extra);
        EXPECT_FALSE(drv.Checked(h, table));
        EXPECT_TRUE(drv.Checked(h, extra));
        EXPECT_EQ(flags(), std::pair(0, 1));
        drv.Click(h, table);
        EXPECT_TRUE(drv.Checked(h, table));
        EXPECT_FALSE(drv.Checked(h, extra));
        EXPECT_EQ(flags(), std::pair(1, 0));
    };
    drv.OnDialog(IDD_MEASURE_POINTS)
        .Do([&](Window w) {
            EXPECT_TRUE(drv.Checked(w, MeasurePointsIds::IDC_BED_EXTRA));  // the flags as the results dialog left them
            EXPECT_FALSE(drv.Checked(w, MeasurePointsIds::IDC_BED_TABLE));
            drv.Click(w, MeasurePointsIds::IDC_BED_EXTRA);
            EXPECT_EQ(flags(), std::pair(0, 0));  // clearing one sets nothing
            exclusive(w, MeasurePointsIds::IDC_BED_TABLE, MeasurePointsIds::IDC_BED_EXTRA);
        })
        .Click(ID_CANCEL);
    // After the check the extrapolation box is clicked once more, so the point dialog opens with
    // the flags at (0, 1) and not with the (1, 0) that the check leaves behind.
    RunResults([&](DialogScript& s) {
        s.Do([&](Window h) {
             EXPECT_EQ(drv.Text(h, IDC_BED_TABLE), u"Grund rechnen");
             EXPECT_EQ(drv.Text(h, IDC_BED_EXTRA), u"Grund extrapolieren");
             exclusive(h, IDC_BED_TABLE, IDC_BED_EXTRA);
             drv.Click(h, IDC_BED_EXTRA);
         })
            .Click(IDC_MEASURE)
            .Click(IDC_CLOSE);
    });
}

TEST_F(FluegelDialogTest, AsLastWithAReducedCopyOfTheLastVertical) {
    if (kHandheld) GTEST_SKIP() << "the handheld asks no position";
    WriteMeasurement(Header(2), {MeasuredVertical(0, 0.5f, 0.4f, 0.3f), MeasuredVertical(1, 2.0f, 0.8f, 0.6f)});
    TestDriver drv;
    // OK in the position dialog means as the last, whatever is selected: the first vertical is
    // picked below, but the copy is made from the last one. With 20 % its velocities 0.8 and 0.6
    // become 0.8 x 0.8 = 0.64 and 0.6 x 0.8 = 0.48.
    drv.OnDialog(IDD_INSERT_POSITION).Click(ID_OK);
    drv.OnDialog(IDD_EDGE_REDUCTION).Click(ID_OK);  // 20 %, as it opens
    drv.OnDialog(IDD_VERTICAL_PARAM).Type(VerticalParamIds::IDC_X, u"2.5").Click(ID_OK);
    RunResults([&](DialogScript& s) { s.Pick(IDC_VERTICALS, 0).Click(IDC_NEW).Click(IDC_CLOSE); });
    Stored st = ReadBack();
    ASSERT_EQ(st.verticals.size(), 3u);
    const VERTICAL& copy = st.verticals[2];
    EXPECT_EQ(copy.number, 2u);
    EXPECT_FLOAT_EQ(copy.x, 2.5f);
    EXPECT_NEAR(copy.v[0], 0.64f, 1e-6);
    EXPECT_NEAR(copy.v[1], 0.48f, 1e-6);
    // The measuring time is copied unreduced; the percentage applies to the velocities.
    EXPECT_EQ(copy.status[0], 30u);
    EXPECT_EQ(SlotView(copy.remark), u"Kopiert und 20.0% reduzierte Randvertikale");
    EXPECT_FLOAT_EQ(st.verticals[1].v[0], 0.8f);  // the original stays
}
