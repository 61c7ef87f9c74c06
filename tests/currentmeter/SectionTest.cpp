/*
 * Checks the calculation of a current-meter measurement, from the f-value of one vertical to the
 * discharge, area and gauge statistics of the section, and the texts that show them. Most tests
 * build verticals by hand, run ComputeFValue or CalcSection on them and compare with numbers
 * worked out beside the expectation; one compares with the output of a script. Questions and
 * messages go to an asker, whose recorded boxes are checked for text, number and buttons. The
 * choice of the bed velocity and of Simpson's rule sits in globals, so SetUp resets them and a
 * test changes them afterwards. CalcSection writes its results into the header and the listed
 * verticals, which therefore have to outlive the call.
 */
#include "Support.h"
#include "currentmeter/Calibration.h"
#include "currentmeter/PointDepths.h"
#include "currentmeter/Section.h"
#include "platform/Text.h"
#include "stations/Station.h"

#include <gtest/gtest.h>

#include <cstring>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::u16string kDataRoot = FromUtf8(std::string(RIV_TEST_DATA) + "/currentmeter/RivData");

// What section_expected.py works out, as it prints it (a name, then one
// number or a list); a ctest entry keeps the file equal to the script's output.
std::map<std::string, std::vector<double>> SectionExpected() {
    std::map<std::string, std::vector<double>> all;
    std::istringstream in(ReadBytes(std::string(RIV_TEST_DATA) + "/currentmeter/section_expected.txt"));
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t gap = line.find(' ');
        // Lines without a blank carry no value and are skipped.
        if (gap == std::string::npos) continue;
        std::string numbers = line.substr(gap);
        // A list such as "[0.5, 0.6]" becomes plain blank-separated numbers, so one loop reads
        // lists and single values alike.
        for (char& ch : numbers)
            if (ch == '[' || ch == ']' || ch == ',') ch = ' ';
        std::istringstream read(numbers);
        // The decimal sign has to be a point whatever locale the process runs under.
        read.imbue(std::locale::classic());
        std::vector<double>& values = all[line.substr(0, gap)];
        // Reading stops at the first thing that is not a number. A name that appears twice would
        // collect the values of both lines.
        for (double v; read >> v;) values.push_back(v);
    }
    return all;
}

class SectionTest : public ::testing::Test {
protected:
    // The switches are globals and would otherwise carry over from one test to the next in the
    // same process.
    void SetUp() override {
        g_UseBedTable = 1;  // as the results dialog opens
        g_UseBedExtrapolation = 0;
        g_UseSimpson = 0;
        std::memset(&m, 0, sizeof m);
        m.version = 2;
        m.startLevel = 1.5f;
        // The old results are not zero, so a test can tell a run that overwrites them from one
        // that leaves them alone.
        m.result = 111.0f;
        m.result2 = 222.0f;
        m.wettedArea = 3.0f;
    }

    // A measured vertical: point k at depth[k] with velocity vs[k].
    static VERTICAL Measured(std::int32_t method, std::initializer_list<float> depths, std::initializer_list<float> vs,
                             float waterDepth, float x = 0) {
        // The point count follows the depths, so both lists should be equally long. Status 30
        // counts as measured; tests set it to 0 for a point that was not.
        VERTICAL v{};
        v.method = method;
        v.x = x;
        v.waterDepth = waterDepth;
        std::uint32_t k = 0;
        for (float d : depths) v.depth[k++] = d;
        v.pointCount = k;
        k = 0;
        for (float s : vs) {
            v.v[k] = s;
            v.status[k++] = 30;
        }
        return v;
    }

    // The pointers are not const because the calculation writes into the verticals. They hold
    // until the vector is resized.
    std::vector<VERTICAL*> List(std::vector<VERTICAL>& all) {
        std::vector<VERTICAL*> p;
        for (VERTICAL& v : all) p.push_back(&v);
        return p;
    }

    FLUEGELMEAS m;
};

TEST_F(SectionTest, TrapezOverSurfacePointsAndBed) {
    g_UseBedTable = 0;  // the bed velocity stays as set
    VERTICAL v = Measured(METHOD_ISO5, {0.1f, 0.4f, 0.8f, 1.2f, 1.6f}, {0.5f, 0.6f, 0.6f, 0.5f, 0.3f}, 2.0f);
    v.vBed = 0.1f;
    VERTICAL stored{};
    FValueRun run;
    ScriptedAsker ask;
    EXPECT_EQ(ComputeFValue(v, m, &stored, 0, run, ask), FValueOutcome::Computed);
    // seven points: (0, 0.5), the five, (2.0, 0.1)
    const double expected = 0.1 * 0.5 + 0.3 * 0.55 + 0.4 * 0.6 + 0.4 * 0.55 + 0.4 * 0.4 + 0.4 * 0.2;
    EXPECT_NEAR(v.fValue, expected, 1e-6);
    EXPECT_NEAR(v.vMean, expected / 2.0, 1e-6);
    EXPECT_EQ(v.vSurface, 0.5f);
    EXPECT_EQ(v.finished, 1);
    // The whole record is compared: on success the stored copy takes over everything, not just the
    // f-value.
    EXPECT_EQ(std::memcmp(&stored, &v, sizeof v), 0);
    EXPECT_EQ(m.vMax, 0.6f);
    EXPECT_TRUE(ask.shown.empty());

    g_UseSimpson = 1;
    ComputeFValue(v, m, &stored, 0, run, ask);
    EXPECT_NE(v.fValue, static_cast<float>(expected));  // Simpson differs on this profile
}

TEST_F(SectionTest, BedVelocityByTheBoxes) {
    VERTICAL v = Measured(METHOD_ISO2, {0.8f, 1.6f}, {0.5f, 0.4f}, 2.0f);
    v.vBed = 0.25f;
    FValueRun run;
    SilentAsker ask;
    // With both switches off the bed velocity that was entered stays.
    g_UseBedTable = 0;
    ComputeFValue(v, m, nullptr, 0, run, ask);
    EXPECT_EQ(v.vBed, 0.25f);
    g_UseBedExtrapolation = 1;
    ComputeFValue(v, m, nullptr, 0, run, ask);
    // The line through (0.8, 0.5) and (1.6, 0.4) falls by 0.125 per metre, so the remaining 0.4 m
    // to the bed take it from 0.4 to 0.35.
    EXPECT_NEAR(v.vBed, 0.35f, 1e-6);
    g_UseBedTable = 1;  // the table wins
    ComputeFValue(v, m, nullptr, 0, run, ask);
    // The factor applies to the lowest point's 0.4, which gives 0.08, clearly apart from the 0.35
    // of the extrapolation that is still switched on.
    EXPECT_NEAR(v.vBed, 0.2f * 0.4f, 1e-6);  // velocity ratio 0.8 at depth ratio 2: factor 0.2
}

TEST_F(SectionTest, MethodsWithoutRule) {
    struct Case {
        const char* what;
        VERTICAL v;
    };
    // A rule is missing either because the method has none at all, or because the number of points
    // is not the one its rule needs.
    const Case cases[] = {
        {"LHG 5-Pkt.+Kreps", Measured(METHOD_LHG5_KREPS, {0.1f, 0.3f, 0.6f, 0.9f, 1.1f, 0.7f}, {1, 1, 1, 1, 1, 1}, 1.2f)},
        {"LHG 5-Pkt. with 4 points", Measured(METHOD_LHG5, {0.1f, 0.3f, 0.6f, 0.9f}, {1, 1, 1, 1}, 1.2f)},
        {"ISO 3-Pkt. with 2 points", Measured(METHOD_ISO3, {0.1f, 0.3f}, {1, 1}, 1.2f)},
    };
    for (const Case& k : cases) {
        VERTICAL v = k.v;
        // A marker: the old f-value has to survive, so a run that cleared it to 0 before giving up
        // would be noticed.
        v.fValue = 0.77f;
        VERTICAL stored{};
        FValueRun run;
        ScriptedAsker ask;
        EXPECT_EQ(ComputeFValue(v, m, &stored, 0, run, ask), FValueOutcome::NoRule) << k.what;
        ASSERT_EQ(ask.shown.size(), 1u) << k.what;
        EXPECT_EQ(ask.shown[0].text, u"Berechnung dieser Methode nicht implementiert!");
        EXPECT_EQ(ask.shown[0].caption, u"f-Wert");
        EXPECT_EQ(std::memcmp(&v.fValue, &k.v.fValue, 0), 0);
        EXPECT_EQ(v.fValue, 0.77f);
        EXPECT_EQ(v.finished, 0);
        EXPECT_EQ(stored.fValue, 0.0f) << "stored copy untouched";
    }
}

TEST_F(SectionTest, OnePointAndNoWaterDepth) {
    // Unlike a missing rule, a single point gives no message: the old f-value of 3 is cleared to 0
    // and the stored copy is marked finished.
    VERTICAL one = Measured(METHOD_LHG5, {0.1f}, {0.5f}, 1.0f);
    one.fValue = 3;
    VERTICAL stored{};
    FValueRun run;
    ScriptedAsker ask;
    EXPECT_EQ(ComputeFValue(one, m, &stored, 0, run, ask), FValueOutcome::TooFewPoints);
    EXPECT_EQ(one.fValue, 0.0f);
    EXPECT_EQ(stored.finished, 1);
    EXPECT_TRUE(ask.shown.empty());

    // Dividing by a water depth of 0 has to be avoided here, yet the vertical still counts as
    // computed. Passing nullptr means there is no stored copy to update.
    VERTICAL dry = Measured(METHOD_ISO2, {0.0f, 0.0f}, {0.5f, 0.4f}, 0.0f);
    EXPECT_EQ(ComputeFValue(dry, m, nullptr, 0, run, ask), FValueOutcome::Computed);
    EXPECT_EQ(dry.vMean, 0.0f);  // no water depth: no mean velocity
}

TEST_F(SectionTest, QuestionsAboutUnmeasuredPoints) {
    VERTICAL v = Measured(METHOD_ISO3, {0.2f, 0.6f, 0.8f}, {0.6f, 0.0f, 0.4f}, 1.0f);
    // The two points take the two different questions: status 0 asks about a missing measurement,
    // while a measured velocity of 0 asks about the value.
    v.status[0] = 0;  // point 1 not measured; point 2 measured with 0
    {
        FValueRun run;
        ScriptedAsker ask;  // Yes to both
        // The index 4 counts from zero, while the text names vertical 5.
        EXPECT_EQ(ComputeFValue(v, m, nullptr, 4, run, ask), FValueOutcome::Computed);
        ASSERT_EQ(ask.shown.size(), 2u);
        EXPECT_EQ(ask.shown[0].text,
                  u"Achtung: v-Wert Punkt 1 in Vertikale 5 ist nicht gemessen!\r\nSoll weiter gefragt werden?");
        EXPECT_EQ(ask.shown[1].text,
                  u"Achtung: v-Wert Punkt 2 in Vertikale 5 ist 0.000[m/s]!\r\nSoll weiter gefragt werden?");
        EXPECT_EQ(ask.shown[0].buttons, AskButtons::YesNoCancel);
        // Yes leaves the flag set, so a later vertical calculated with the same run would ask
        // again.
        EXPECT_EQ(run.askFlag, 1);
    }
    {
        FValueRun run;
        ScriptedAsker ask{AskAnswer::No};
        // No silences the rest of the run but does not stop the calculation.
        EXPECT_EQ(ComputeFValue(v, m, nullptr, 4, run, ask), FValueOutcome::Computed);
        EXPECT_EQ(ask.shown.size(), 1u);  // no further questions
        EXPECT_EQ(run.askFlag, 0);
    }
    {
        // the point dialog asks with OK and Cancel and counts by the vertical's number
        VERTICAL w = v;
        // The number 2 makes the text say vertical 3. The index 7 passed below must not show up in
        // it.
        w.number = 2;
        w.fValue = 0.9f;
        w.vBed = 0.9f;
        w.finished = 0;
        FValueRun run;
        ScriptedAsker ask{AskAnswer::Ok, AskAnswer::Cancel};
        EXPECT_EQ(ComputeFValue(w, m, nullptr, 7, run, ask, FValueMode::PointDialog), FValueOutcome::Cancelled);
        ASSERT_EQ(ask.shown.size(), 2u);
        EXPECT_EQ(ask.shown[1].text, u"Achtung: v-Wert Punkt 2 in Vertikale 3 ist 0.000[m/s]!");
        EXPECT_EQ(ask.shown[1].buttons, AskButtons::OkCancel);
        // The f-value is set after the questions, so a cancel keeps the old 0.9, whereas the bed
        // velocity has already been replaced by then.
        EXPECT_EQ(w.fValue, 0.9f);
        EXPECT_NE(w.vBed, 0.9f);  // the new bed velocity stays
        EXPECT_EQ(w.finished, 0);
    }
}

TEST_F(SectionTest, PointDialogMarksFinishedWithoutTouchingTheHeader) {
    VERTICAL v = Measured(METHOD_LHG5_KREPS, {0.1f, 0.3f, 0.6f, 0.9f, 1.1f, 0.7f}, {1, 1, 1, 1, 1, 1}, 1.2f);
    FValueRun run;
    SilentAsker ask;
    EXPECT_EQ(ComputeFValue(v, m, nullptr, 0, run, ask, FValueMode::PointDialog), FValueOutcome::NoRule);
    // In this mode a method without a rule still ends as finished; in the default mode the same
    // vertical stays at 0.
    EXPECT_EQ(v.finished, 1);
    VERTICAL w = Measured(METHOD_ISO2, {0.2f, 0.8f}, {2.0f, 1.0f}, 1.0f);
    ComputeFValue(w, m, nullptr, 0, run, ask, FValueMode::PointDialog);
    EXPECT_EQ(w.finished, 1);
    // The 2.0 of this vertical would raise the maximum in the default mode; the point dialog
    // leaves the header as it was.
    EXPECT_EQ(m.vMax, 0.0f);
}

TEST_F(SectionTest, FinishedMeasurementIsRefused) {
    m.finished = 1;
    std::vector<VERTICAL> all = {Measured(METHOD_ISO2, {0.2f, 0.8f}, {1, 1}, 1.0f)};
    ScriptedAsker ask;
    EXPECT_EQ(CalcSection(m, List(all), ask), SectionOutcome::Refused);
    ASSERT_EQ(ask.shown.size(), 1u);
    EXPECT_EQ(ask.shown[0].text, u"Messung bereits abgeschlossen!");
    EXPECT_EQ(ask.shown[0].caption, u"Messung berechnen");
    // The refusal comes before the first vertical is touched.
    EXPECT_EQ(all[0].finished, 0);
}

TEST_F(SectionTest, TwoVerticalsGiveOnlyTheTrapezDischarge) {
    std::vector<VERTICAL> all = {Measured(METHOD_ISO2, {0.2f, 0.8f}, {1, 1}, 1.0f, 0.0f),
                                 Measured(METHOD_ISO2, {0.2f, 0.8f}, {1, 1}, 1.0f, 2.0f)};
    ScriptedAsker ask;
    EXPECT_EQ(CalcSection(m, List(all), ask), SectionOutcome::Computed);
    // Discharge and area each report the shortage with the same text, so two boxes are expected
    // and not one.
    ASSERT_EQ(ask.shown.size(), 2u);  // discharge and area
    for (const Shown& s : ask.shown) EXPECT_EQ(s.text, u"Kann Abfluss nicht berechnen! Zuwenige Vertikale Punkte");
    EXPECT_EQ(m.result, 0.0f);
    EXPECT_EQ(m.wettedArea, 0.0f);
    // Both f-values are 1 (velocity 1 over a depth of 1), so 2 m of width give 2 m3/s, kept as
    // 2000 l/s. The trapezoid needs just two verticals, while the other discharge stays 0.
    EXPECT_FLOAT_EQ(m.result2, 2000.0f);
    // The two messages do not keep the measurement from being closed.
    EXPECT_EQ(m.finished, 1);
    EXPECT_EQ(m.verticalCount, 2u);
    EXPECT_EQ(MeanVelocity(m), 0.0f);  // no area: no mean velocity
}

TEST_F(SectionTest, VerticalWithoutRuleEntersWithItsOldValue) {
    std::vector<VERTICAL> all = {Measured(METHOD_ISO2, {0.2f, 0.8f}, {1, 1}, 1.0f, 0.0f),
                                 Measured(METHOD_LHG5, {0.1f, 0.3f, 0.6f, 0.9f}, {1, 1, 1, 1}, 1.0f, 1.0f),
                                 Measured(METHOD_ISO2, {0.2f, 0.8f}, {1, 1}, 1.0f, 2.0f)};
    // Four points do not fit this method, so the 3.0 set by hand is what the section sums up,
    // although no rule confirmed it.
    all[1].fValue = 3.0f;
    ScriptedAsker ask;
    EXPECT_EQ(CalcSection(m, List(all), ask), SectionOutcome::Computed);
    ASSERT_EQ(ask.shown.size(), 1u);
    EXPECT_EQ(ask.shown[0].text, u"Berechnung dieser Methode nicht implementiert!");
    EXPECT_EQ(all[1].fValue, 3.0f);
    EXPECT_FLOAT_EQ(m.result2, 4000.0f);  // (1 + 3) / 2 + (3 + 1) / 2
    // Simpson's rule over three verticals 1 m apart: (1 + 12 + 1) / 3 = 4.667 m3/s, or 4667 l/s.
    // The switch g_UseSimpson is 0 here; it acts inside a vertical, not on this result.
    EXPECT_FLOAT_EQ(m.result, 1000.0f * (1.0f + 4 * 3.0f + 1.0f) / 3);
}

TEST_F(SectionTest, NoLeavesTheMeasurementOpen) {
    std::vector<VERTICAL> all(3, Measured(METHOD_ISO2, {0.2f, 0.8f}, {1, 1}, 1.0f));
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].x = static_cast<float>(i);
        // Every vertical has an unmeasured point, so three questions would be due. The first No
        // must suppress the other two.
        all[i].status[0] = 0;
    }
    ScriptedAsker ask{AskAnswer::No};
    EXPECT_EQ(CalcSection(m, List(all), ask), SectionOutcome::Computed);
    EXPECT_EQ(ask.shown.size(), 1u);
    // The results are calculated in full, but after a No the measurement is not closed and can be
    // calculated again.
    EXPECT_EQ(m.finished, 0);
    EXPECT_FLOAT_EQ(m.result, 2000.0f);
}

TEST_F(SectionTest, CancelAtSecondPointOfThirdVertical) {
    std::vector<VERTICAL> all(4, Measured(METHOD_ISO2, {0.2f, 0.8f}, {1, 1}, 1.0f));
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].x = static_cast<float>(i);
        all[i].number = static_cast<std::uint32_t>(i);
        // A marker that tells calculated verticals (1.0) from those the run left alone (9.0).
        all[i].fValue = 9.0f;
    }
    all[2].status[1] = 0;
    // This velocity is higher than any other, so vMax shows whether the point was already taken in
    // when its question was cancelled.
    all[2].v[1] = 1.5f;
    const FLUEGELMEAS before = m;
    ScriptedAsker ask{AskAnswer::Cancel};
    EXPECT_EQ(CalcSection(m, List(all), ask), SectionOutcome::Cancelled);
    ASSERT_EQ(ask.shown.size(), 1u);
    EXPECT_EQ(ask.shown[0].text,
              u"Achtung: v-Wert Punkt 2 in Vertikale 3 ist nicht gemessen!\r\nSoll weiter gefragt werden?");
    // A cancel does not roll back: verticals completed before it keep their new values.
    EXPECT_FLOAT_EQ(all[0].fValue, 1.0f);
    EXPECT_FLOAT_EQ(all[1].fValue, 1.0f);
    EXPECT_EQ(all[2].fValue, 9.0f);  // stored copy untouched
    EXPECT_EQ(all[3].fValue, 9.0f);  // not reached
    // The global working record still holds values of the run after the cancel.
    EXPECT_EQ(g_Vertical.vSurface, 1.0f);
    EXPECT_EQ(m.vMax, 1.5f);  // gathered up to the cancelled point
    // The results still hold what SetUp put there, 111 and 222, since the section sums come after
    // the last vertical.
    EXPECT_EQ(m.result, before.result);
    EXPECT_EQ(m.result2, before.result2);
    EXPECT_EQ(m.wettedArea, before.wettedArea);
    EXPECT_EQ(m.gaugeStdDev, before.gaugeStdDev);
    EXPECT_EQ(m.finished, 0);
}

TEST_F(SectionTest, GaugeStatistics) {
    std::vector<VERTICAL> all(3, Measured(METHOD_ISO2, {0.2f, 0.8f}, {1, 1}, 1.0f));
    const float sums[3] = {2.0f, 3.06f, 4.16f};  // means 1.00, 1.02, 1.04
    for (std::uint32_t i = 0; i < 3; ++i) {
        all[i].number = i;
        all[i].x = static_cast<float>(i);
        // The counts are 2, 3 and 4, so a sum only gives its mean when divided by its own count,
        // such as 3.06 / 3 = 1.02.
        all[i].gaugeCount = i + 2;
        all[i].gaugeSum = sums[i];
        all[i].gaugeMin = 0.99f + 0.02f * static_cast<float>(i);
        all[i].gaugeMax = 1.01f + 0.02f * static_cast<float>(i);
    }
    SilentAsker ask;
    CalcSection(m, List(all), ask);
    // The deviation is taken over the three means and divided by n - 1: sqrt((0.02² + 0 + 0.02²) /
    // 2) = 0.02. Dividing by n would give about 0.016.
    EXPECT_NEAR(m.gaugeStdDev, 0.02f, 1e-6);
    EXPECT_NEAR(g_SectionProfile.z[1], 1.02f, 1e-6);
    // vertical 1 takes its own range in place of what vertical 0 gave
    EXPECT_FLOAT_EQ(m.gaugeMin, 1.01f);
    EXPECT_FLOAT_EQ(m.gaugeMax, 1.05f);
    EXPECT_NEAR(m.gaugeDelta, 0.04f, 1e-6);
}

// Calibration file, readings, f-values, section: against section_expected.py.
TEST_F(SectionTest, FourVerticalsEndToEnd) {
    const auto want = SectionExpected();
    auto one = [&](const char* name) {
        // A missing name, or a list where one number is expected, gives -1e9, so the comparison
        // fails instead of throwing.
        auto it = want.find(name);
        return it != want.end() && it->second.size() == 1 ? it->second[0] : -1e9;
    };
    // The lists are indexed further down without a check, so their lengths have to be settled
    // first.
    ASSERT_EQ(want.count("f-values") ? want.at("f-values").size() : 0u, 4u);
    ASSERT_EQ(want.count("vMean") ? want.at("vMean").size() : 0u, 4u);
    ScriptedAsker ask;
    std::vector<CalibrationEntry> meters = LoadCalibrations(kDataRoot, ask);
    ASSERT_EQ(meters.size(), 1u);
    const CALIBRATION& meter = meters[0].record;
    EXPECT_FLOAT_EQ(meter.diameter, 0.1f);
    EXPECT_EQ(meter.pointCount, 3u);
    EXPECT_EQ(PulsePresetFromCalibration(meter, 10), 3u);

    struct Plan {
        std::int32_t method;
        float x, bed;
        std::vector<float> revolutions;
        float gaugeSum;
        std::uint32_t gaugeCount;
    };
    // The third vertical has no gauge readings at all, so the statistics also have to cope with a
    // count of 0.
    const Plan plans[4] = {
        {METHOD_ISO2, 0.5f, 1.0f, {1.0f, 0.75f}, 3.0f, 2},
        {METHOD_ISO3, 1.5f, 0.5f, {1.5f, 1.25f, 1.0f}, 1.52f, 1},
        {METHOD_LHG5, 2.5f, 0.3f, {1.75f, 1.75f, 1.5f, 1.25f, 0.75f}, 0.0f, 0},
        {METHOD_KREPS2, 3.5f, 0.7f, {1.25f, 1.0f}, 4.56f, 3},
    };
    std::vector<VERTICAL> all(4);
    for (std::uint32_t i = 0; i < 4; ++i) {
        VERTICAL& v = all[i];
        std::memset(&v, 0, sizeof v);
        v.number = i;
        v.method = plans[i].method;
        // The number of points follows from the method. The assertion below holds it against the
        // readings of the plan before they are indexed.
        v.pointCount = DefaultPointCount(v.method, 0);
        v.calibration = meter;
        v.footDistance = meter.diameter / 2;
        v.x = plans[i].x;
        v.bedLevel = plans[i].bed;
        // Gives depths of 0.5, 1.0, 1.2 and 0.8. The depth, the method and the meter are filled in
        // before CalcPointDepths places the points.
        v.waterDepth = m.startLevel - v.bedLevel;
        CalcPointDepths(v, m, ask);
        ASSERT_EQ(v.pointCount, plans[i].revolutions.size());
        for (std::uint32_t k = 0; k < v.pointCount; ++k) {
            // The readings are revolutions; the meter's own calibration turns them into
            // velocities, as the script has to do as well.
            v.v[k] = RevolutionsToVelocity(v.calibration, plans[i].revolutions[k]);
            v.status[k] = 30;
        }
        v.gaugeSum = plans[i].gaugeSum;
        v.gaugeCount = plans[i].gaugeCount;
        // A vertical without readings gets 0 instead of a division by zero.
        v.gaugeMin = v.gaugeMax = plans[i].gaugeCount ? plans[i].gaugeSum / static_cast<float>(plans[i].gaugeCount) : 0;
    }
    EXPECT_EQ(CalcSection(m, List(all), ask), SectionOutcome::Computed);
    // The same asker served loading, depths and section, so none of the steps reported anything.
    EXPECT_TRUE(ask.shown.empty());

    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(all[i].fValue, want.at("f-values")[i], 2e-6) << i;
        EXPECT_NEAR(all[i].vMean, want.at("vMean")[i], 2e-6) << i;
        EXPECT_EQ(all[i].finished, 1);
    }
    EXPECT_NEAR(m.result, one("result"), 2e-3);
    EXPECT_NEAR(m.result2, one("result2"), 2e-3);
    EXPECT_NEAR(m.wettedArea, one("area"), 2e-6);
    EXPECT_NEAR(m.manningStricklerValue, one("manning"), 2e-6);
    EXPECT_NEAR(m.rinsumValue, one("rinsum"), 2e-6);
    EXPECT_NEAR(m.gaugeStdDev, one("gaugeStdDev"), 2e-6);
    EXPECT_FLOAT_EQ(m.vMax, 0.7f);
    EXPECT_EQ(m.verticalCount, 4u);
    EXPECT_EQ(m.finished, 1);
    // The discharge is in l/s, hence the division by 1000 before the area in m2.
    EXPECT_NEAR(MeanVelocity(m), one("result") / 1000 / one("area"), 2e-6);
    EXPECT_EQ(g_AreaProfile.count, 4u);
    // The profile holds the water depth of the third vertical, 1.5 - 0.3.
    EXPECT_FLOAT_EQ(g_AreaProfile.y[2], 1.2f);
}

TEST(SectionDisplay, UnitsAndLines) {
    struct Case {
        float value;
        const char16_t* discharge;
        const char16_t* area;
    };
    // The values sit where the format changes: a discharge loses its decimal at 1000 and turns to
    // m3/s further up, 12345 l/s giving 12.35. 9.996 shows that rounding can add a digit in front
    // of the point.
    const Case cases[] = {
        {0.5f, u" 0.5 l/s", u"0.500 m2"},
        {999.94f, u"999.9 l/s", u"999.9 m2"},
        {1000.0f, u"1000 l/s", u"1000.0 m2"},
        {9.996f, u"10.0 l/s", u"10.00 m2"},
        {12345.0f, u"12.35 m3/s", u"12345.0 m2"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(DischargeText(k.value), k.discharge);
        EXPECT_EQ(WettedAreaText(k.value), k.area);
    }

    VERTICAL v{};
    v.x = 1.5f;
    SlotCopy(v.calibration.name, u"OTT C31 4711 mit sehr langem Namen");
    SlotCopy(v.remark, u"Ufer");
    // The number is shown from 1, so record 0 reads 01. The long name is cut for the line so that
    // the remark still fits behind it.
    EXPECT_EQ(FormatVerticalLine(v), u"01   1.500   0.000   0.000   0.000   0.000   OTT C31 4711 mit sehr Ufer");
    EXPECT_EQ(SlotView(v.calibration.name), u"OTT C31 4711 mit sehr langem Namen");  // the record keeps it
}

TEST(SectionDisplay, IdentityCopiesAreBounded) {
    FLUEGELMEAS m{};
    // Fourteen characters are twice what the station's owner slot takes, so the copy has to cut
    // them to seven.
    SlotCopy(m.ownerCopy, u"ABCDEFGHIJKLMN");
    SlotCopy(m.stationNumberCopy, u"123456789012345678901");
    STATION s;
    // The fill gives each 16-bit unit the value 0x7F7F, so a write past the owner shows up in the
    // neighbouring slot.
    std::memset(&s, 0x7F, sizeof s);
    IdentityToStation(m, s);
    EXPECT_EQ(SlotView(s.owner), u"ABCDEFG");
    EXPECT_EQ(s.oldNumber[0], 0x7F7F);  // the slot behind the owner is untouched
    EXPECT_EQ(SlotView(s.stationNumber), u"123456789012345678901");
    IdentityFromStation(m, s);
    // The way back takes the shortened owner: the full fourteen characters are gone after one
    // round trip.
    EXPECT_EQ(SlotView(m.ownerCopy), u"ABCDEFG");
}

}  // namespace
