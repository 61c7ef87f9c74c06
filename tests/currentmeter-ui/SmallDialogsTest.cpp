// The parameters dialog of a section and the vertical dialog on their own.
#include "Fixture.h"

#include "currentmeter/Calibration.h"
#include "currentmeter/SectionPlan.h"
#include "platform/ui/Kit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace {

// Number of upcoming matching allocations still to be refused; each refusal takes one off, and at
// 0 allocation works normally. The counter is shared by the whole test program, so a test that
// sets it puts it back to 0 afterwards.
std::atomic<int> s_failCalibrationCopies{0};

}  // namespace

// The vertical dialog copies each calibration with a nothrow new; a test can
// make the next such copies fail.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // The match is by size alone: any nothrow allocation of exactly this many bytes uses up one
    // refusal, whatever it is for. Plain new is unaffected, because it does not pass through this
    // overload.
    if (n == sizeof(CALIBRATION) && s_failCalibrationCopies.load() > 0) {
        s_failCalibrationCopies.fetch_sub(1);
        return nullptr;
    }
    // Forwarding to the throwing form keeps the block releasable by the ordinary delete. Its
    // exception has to be caught here, since an exception leaving a noexcept function ends the
    // program.
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}

namespace {

// Sends the dialog the notification of a field losing the focus, with id and code packed into one
// parameter. The tests call it between typing a value and checking the fields that depend on it.
void LeaveField(Window h, int id) { SendMsg(h, MSG_COMMAND, MakeParam(static_cast<unsigned>(id), NOTIFY_KILLFOCUS), 0); }

}  // namespace

// Three runs of the same dialog, each starting from the globals the run before left behind. The
// driver's list of boxes also grows over the runs, so the expected totals are 1 and then 3.
TEST_F(FluegelDialogTest, SectionParametersDefaultsGaugeAndMissingLevels) {
    using namespace ParamIds;
    TestDriver drv;
    g_FluegelMeas = {};
    // Width 0, count 120 and method 4 are not kept: the checks after the run find 1.0, 21 and 0.
    g_FluegelMeas.verticalCount = 120;
    g_FluegelMeas.defaultMethod = 4;
    g_FluegelMeas.startLevel = 1.0f;
    g_FluegelMeas.refPointLevel = 3.0f;
    g_FluegelMeas.bankDepthLeft = g_FluegelMeas.bankDepthRight = 0.4f;
    drv.OnDialog(kFluegelParamTemplate)
        .Do([&](Window h) {
            EXPECT_EQ(drv.Text(h, kWidth), u"1.000");
            EXPECT_EQ(drv.Text(h, kCount), u"21");
            EXPECT_EQ(drv.SelectedText(h, kRefPoint), u"3.000");
        })
        .Wait(0)
        .Type(kGauge, u"1.10")
        .Do([&](Window h) { LeaveField(h, kGauge); })
        .Type(kGauge, u"1.05")
        .Do([&](Window h) {
            // The bank depth follows the net change of the gauge level: 0.4 + (1.05 - 1.00) =
            // 0.45, with nothing left over from the 1.10 entered in between. The distance is
            // reference point minus gauge level, 3.0 - 1.05 = 1.95.
            LeaveField(h, kGauge);
            EXPECT_EQ(drv.Text(h, kBankLeft), u"0.450");
            EXPECT_EQ(drv.Text(h, kRefDist), u"1.950");
        })
        .Type(kRefDist, u"1.8")  // "Abstich": the gauge level follows, and the bank depths with it
        .Do([&](Window h) {
            // The same relation backwards: 3.0 - 1.8 gives a level of 1.2, which is 0.15 higher,
            // so the bank depth goes from 0.45 to 0.60.
            LeaveField(h, kRefDist);
            EXPECT_EQ(drv.Text(h, kRefDist), u"1.800");
            EXPECT_EQ(drv.Text(h, kGauge), u"1.200");
            EXPECT_EQ(drv.Text(h, kBankLeft), u"0.600");
        })
        .Click(ID_CANCEL);
    EXPECT_EQ(RunDialog(kFluegelParamTemplate, kNoWindow, FluegelMeasParamDlgProc), 0);
    // what the dialog did at once stays after "Abbrechen"
    EXPECT_FLOAT_EQ(g_FluegelMeas.surfaceWidth, 1.0f);
    EXPECT_EQ(g_FluegelMeas.verticalCount, 21u);
    EXPECT_EQ(g_FluegelMeas.defaultMethod, 0);
    EXPECT_NEAR(g_FluegelMeas.startLevel, 1.2f, 1e-5);
    EXPECT_NEAR(g_FluegelMeas.bankDepthRight, 0.6f, 1e-5);
    // The level was entered three times, yet the value is 1: it works as a flag, not as a count.
    EXPECT_EQ(g_GaugeChanged, 1);

    // With the gauge at 0 and no number in the distance field, OK brings up this box, and the
    // level then becomes 1.0. The count of 100 is the highest one accepted.
    drv.AnswerBox(u"Kein Pegel eingegeben", ID_OK);
    drv.OnDialog(kFluegelParamTemplate)
        .Type(kRefPoint, u"0")
        .Type(kGauge, u"0")
        .Type(kRefDist, u"x")
        .Type(kCount, u"100")
        .Click(ID_OK);
    EXPECT_EQ(RunDialog(kFluegelParamTemplate, kNoWindow, FluegelMeasParamDlgProc), 1);
    EXPECT_FLOAT_EQ(g_FluegelMeas.startLevel, 1.0f);
    EXPECT_EQ(g_FluegelMeas.verticalCount, 100u);
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].caption, u"Pegel");

    // a measurement holds 1 to 100 verticals: another count keeps the dialog open
    drv.AnswerBox(u"Anzahl Vertikalen von 1 bis 100", ID_OK, 0);
    drv.OnDialog(kFluegelParamTemplate)
        .Type(kCount, u"250")
        .Click(ID_OK)
        .Type(kCount, u"0")
        .Click(ID_OK)
        .Type(kCount, u"7")
        .Click(ID_OK);
    EXPECT_EQ(RunDialog(kFluegelParamTemplate, kNoWindow, FluegelMeasParamDlgProc), 1);
    EXPECT_EQ(g_FluegelMeas.verticalCount, 7u);
    ASSERT_EQ(drv.Boxes().size(), 3u);
    EXPECT_EQ(drv.Boxes()[1].caption, u"Anzahl Vertikalen");
}

// The water level is bed plus depth, 0.9 + 0.6 = 1.5. Entering a depth of 0.8 therefore moves the
// bed level to 1.5 - 0.8 = 0.7.
TEST_F(FluegelDialogTest, VerticalBedFromDistancesAndBankDepth) {
    TestDriver drv;
    g_FluegelMeas = Header(5);
    g_FluegelMeas.rodAtTouch = 0.2f;
    g_Vertical = MeasuredVertical(0, 0.5f, 0.4f, 0.3f);
    g_Vertical.bedLevel = 0.9f;
    drv.OnDialog(kVerticalParamTemplate)
        .Do([&](Window h) {
            EXPECT_EQ(drv.Text(h, 1025), u"0.900");
            EXPECT_EQ(drv.Text(h, 1329), u"0.600");
        })
        .Type(1329, u"0.800")
        .Do([&](Window h) {
            LeaveField(h, 1329);
            EXPECT_EQ(drv.Text(h, 1025), u"0.700");
            EXPECT_EQ(drv.Text(h, 1006), u"1.300");
            EXPECT_EQ(drv.Text(h, 1007), u"-0.550");
        })
        .Do([&](Window h) {
            // Inside the lambda a failed ASSERT leaves only the lambda, which is enough to protect
            // the index below.
            ASSERT_EQ(drv.Lines(h, 1016).size(), 2u);
            EXPECT_EQ(drv.Lines(h, 1016)[0].substr(0, 4), u"01: ");
        })
        .Click(ID_OK);
    EXPECT_EQ(RunDialog(kVerticalParamTemplate, kNoWindow, VerticalParamDlgProc), 1);
    EXPECT_NEAR(g_Vertical.waterDepth, 0.8f, 1e-5);
    // Vertical 0 is an edge vertical, so its new depth is carried over into the bank depth of the
    // header as well.
    EXPECT_NEAR(g_FluegelMeas.bankDepthRight, 0.8f, 1e-5);
    EXPECT_EQ(g_Vertical.pulsePreset, PulsePresetFromCalibration(meter_, 10));
}

TEST_F(FluegelDialogTest, NewVerticalPointsAndRefusalsWhenFinished) {
    TestDriver drv;
    g_FluegelMeas = Header(5);
    g_Vertical = {};
    g_Vertical.number = 2;
    g_Vertical.method = METHOD_ISO3;
    g_Vertical.bedLevel = 0.5f;
    // The planned positions are indexed by the vertical's number, here 2.
    g_PlannedX[2] = 2.25f;
    drv.OnDialog(kVerticalParamTemplate)
        .Do([&](Window h) {
            // The count was zeroed above; opening the dialog fills in three points for this
            // method.
            EXPECT_EQ(g_Vertical.pointCount, 3u);
            EXPECT_EQ(drv.Text(h, 1026), u"2.250");  // the planned position
            EXPECT_EQ(drv.Text(h, 1079), u"0.050");  // half the meter's diameter
            EXPECT_EQ(drv.Lines(h, 1016).size(), 3u);
            // 0.2, 0.6 and 0.8 of the water depth of 1 m
            EXPECT_NEAR(g_Vertical.depth[0], 0.2f, 1e-5);
            EXPECT_NEAR(g_Vertical.depth[1], 0.6f, 1e-5);
            EXPECT_NEAR(g_Vertical.depth[2], 0.8f, 1e-5);
        })
        .Click(1019)
        .Click(1019)
        .Click(1019)  // at one point "-" changes nothing more
        .Do([&](Window h) { EXPECT_EQ(drv.Lines(h, 1016).size(), 1u); })
        .Click(1018)
        .Do([&](Window) { EXPECT_EQ(g_Vertical.pointCount, 2u); })
        .Click(kVerticalMeasureResult);
    // The three presses of 1019 take the count from 3 to 2 to 1 and leave it there, and 1018
    // brings it back to 2. The dialog ends with the result of the button pressed, not with 1.
    EXPECT_EQ(RunDialog(kVerticalParamTemplate, kNoWindow, VerticalParamDlgProc), kVerticalMeasureResult);
    EXPECT_NEAR(g_Vertical.x, 2.25f, 1e-6);
    EXPECT_EQ(g_Vertical.meterIndex, 0);
    EXPECT_EQ(g_FluegelMeas.bankDepthLeft, 0.0f);  // vertical 3 of 5 is no edge vertical

    g_Vertical.finished = 1;
    // A velocity to recognise: it would be lost if a refused change still set up the points again.
    g_Vertical.v[0] = 0.7f;
    drv.AnswerBox(u"Keine \u00C4nderungen werden zugelassen!", ID_OK, 0);
    drv.OnDialog(kVerticalParamTemplate)
        .Click(1018)
        .PickText(1037, u"LHG 5")
        .Do([&](Window h) { EXPECT_EQ(drv.Selection(h, 1037), METHOD_ISO3); })
        .Type(1026, u"9")
        .Click(ID_OK);
    EXPECT_EQ(RunDialog(kVerticalParamTemplate, kNoWindow, VerticalParamDlgProc), 1);
    // Only the point button and the method choice bring up a box. The 9 typed as position is
    // dropped silently, and OK still returns 1.
    ASSERT_EQ(drv.Boxes().size(), 2u);
    EXPECT_EQ(drv.Boxes()[0].caption, u"Vertikale Punkte +");
    EXPECT_EQ(drv.Boxes()[1].caption, u"Vertikale Methode");
    EXPECT_EQ(g_Vertical.pointCount, 2u);
    EXPECT_FLOAT_EQ(g_Vertical.v[0], 0.7f);
    EXPECT_NEAR(g_Vertical.x, 2.25f, 1e-6);  // a finished vertical takes no entries
}

TEST_F(FluegelDialogTest, AVerticalDialogWithoutMemoryEndsAsACancel) {
    // The header announces two verticals but only one is stored, which leaves the second to be set
    // up from the results dialog.
    WriteMeasurement(Header(2), {MeasuredVertical(0, 0.5f, 0.4f, 0.3f)});
    TestDriver drv;
    drv.AnswerBox(u"Out of memory", ID_OK);
    s_failCalibrationCopies = 1;  // the missing second vertical's dialog cannot copy its meter
    RunResults([&](DialogScript& s) { s.Click(101); });
    s_failCalibrationCopies = 0;
    // Read from the stored measurement, so the checks cover what was saved and not just what is in
    // memory. The count in the header has gone from 2 to 1 to match the one vertical present.
    Stored st = ReadBack();
    EXPECT_EQ(st.verticals.size(), 1u);  // no half set-up vertical taken over
    EXPECT_EQ(st.header.verticalCount, 1u);
    ASSERT_EQ(drv.Boxes().size(), 1u);
}
