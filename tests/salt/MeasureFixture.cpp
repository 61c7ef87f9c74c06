/*
 * Puts the program's global state into a known condition before each test and takes the test hooks
 * back afterwards. SetUp names a measurement file in the temporary folder but writes nothing; a
 * test then either writes an unmeasured record itself or calls WriteMeasured for a finished one.
 * RunMeasureDialog drives the dialog through the test's own TestDriver. Because the state is
 * global, whatever a test changes in it lasts until the next SetUp.
 */
#include "MeasureFixture.h"

#include "resources/ids/SaltMeasureIds.h"
#include "salt/Detect.h"
#include "salt/Finish.h"
#include "salt/SaltMeasureDlg.h"
#include "shell/Fonts.h"
#include "stations/Settings.h"

#include <cstring>

using namespace SaltMeasureIds;

void MeasureTest::SetUp() {
    // What the start-up and the measurement overview fill in.
    FillFontDescriptions();
    SlotCopy(g_DeviceName, u"VALT LX-7n");
    // The folder has to exist before dir_ and the measurement file name are derived from it.
    temp_.emplace("rivmeas");
    dir_ = temp_->Path();
    TestSettings();
    std::memset(&g_Station, 0, sizeof g_Station);
    SlotCopy(g_Station.owner, u"ABCDE");
    SlotCopy(g_Station.stationNumber, u"123");
    SlotCopy(g_Station.stationName, u"Testbach");
    SlotCopy(g_MeasFileName, FromUtf8((dir_ / "ABCDE-123-1404031005.dmo").string()));
    std::memset(&g_SaltMeas, 0, sizeof g_SaltMeas);
    // The third number is the weekday: Thursday, 3 April 2014, 10:05, the same moment as in the
    // file name and the test clock.
    g_SaltMeas.start = {2014, 4, 4, 3, 10, 5, 0, 0};
    g_SaltMeas.saltMass = g_SaltMeas.origSaltMass = 1.0f;
    g_SaltMeas.version = 2;
    for (auto& p : g_SaltMeas.probes) p.inMean = 1;
    // Static, so the address handed to the clock stays valid after SetUp returns.
    static const SYSTEMTIME now = {2014, 4, 4, 3, 10, 5, 0, 0};
    SetLocalTimeForTest(&now);
    g_SamplesEdited = g_ResultEdited = 0;
    g_CurProbe = 0;  // as the results dialog leaves it
}

// gtest also calls this after a failed ASSERT in the test body, so the hooks do not leak into the
// next test.
void MeasureTest::TearDown() {
    SetLocalTimeForTest(nullptr);
    FailFileWritesAfterForTest(-1);
    temp_.reset();
}

void MeasureTest::TestSettings() {
    std::memset(&g_Settings, 0, sizeof g_Settings);
    SlotCopy(g_Settings.salts[0].name, u"NaCl");
    // With a salt mass of 1, a cloud of area 2000 gives 1e6 * 2 / 2000 = 1000 l/s.
    g_Settings.salts[0].factor = 2.0f;
    SlotCopy(g_Settings.salts[1].name, u"KCl");
    g_Settings.salts[1].factor = 1.86f;
    g_Settings.saltIndex = 0;
    g_Settings.deviceType = DEV_LX7N;
    g_Settings.startStability = 100.0f;
    g_Settings.endStability = 10.0f;
    g_Settings.minValue = 1.0f;
    g_Settings.startCount = 10;
    g_Settings.endCount = 5;
    g_Settings.leadIn = 2;
    g_Settings.runOut = 5;
    g_Settings.replayDelay = 0;
    g_Settings.curveWidth = 2;
    for (int i = 0; i < 8; ++i) g_Settings.saltColors[i] = RGB(10 * i, 20 * i, 30 * i);
    SlotCopy(g_Settings.portDevice, u"COM1:");
}

// The outer index is the sample, the inner one the channel. All rows need the same length, since
// the channel count comes from the last one.
void MeasureTest::WriteMeasured(const std::vector<std::vector<float>>& values) {
    ASSERT_TRUE(AllocSamples());
    std::uint32_t channels = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        SAMPLE& s = g_Samples[i];
        // Times count tenths of a second, so 10 is one second.
        s.time = static_cast<std::uint32_t>(i * 10);
        for (std::size_t k = 0; k < values[i].size(); ++k) {
            s.value[k] = values[i][k];
            s.valid[k] = 1;
        }
        channels = static_cast<std::uint32_t>(values[i].size());
    }
    g_SaltMeas.end = {2014, 4, 4, 3, 10, 30, 0, 0};
    g_SaltMeas.probeCount = channels;
    g_SaltMeas.salt = g_SaltMeas.origSalt = g_Settings.salts[0];
    g_SaltMeas.startStability = g_SaltMeas.origStartStability = g_Settings.startStability;
    g_SaltMeas.endStability = g_SaltMeas.origEndStability = g_Settings.endStability;
    g_SaltMeas.startCount = g_Settings.startCount;
    g_SaltMeas.endCount = g_Settings.endCount;
    g_SaltMeas.leadIn = g_Settings.leadIn;
    g_SaltMeas.runOut = g_Settings.runOut;
    // Must come before FreeSamples, as the image is built from g_Samples.
    std::string image = DataFileImage(g_SaltMeas, g_Station, g_Samples, static_cast<std::uint32_t>(values.size()), channels);
    FreeSamples();
    WriteBytes(HostFile(u'd'), image);
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), g_SaltMeas));
}

intptr_t MeasureTest::RunMeasureDialog(const std::function<void(Window)>& steps) {
    // The test must have created its TestDriver before this call.
    TestDriver* drv = TestDriver::Current();
    // Queued before RunDialog, which returns only once the dialog has closed.
    drv->OnDialog(IDD_SALT_MEASURE).Do(steps).Click(IDC_END);
    return RunDialog(IDD_SALT_MEASURE, kNoWindow, SaltMeasureDlgProc);
}

std::string MeasureTest::HostFile(char16_t last) const {
    std::string s = ToUtf8(MeasFile());
    // Replaces a single byte, so the letter must be ASCII; 'd' turns .dmo into .dmd.
    s.back() = static_cast<char>(last);
    return s;
}

// Yields lead + 2 * rise + tail samples with an area of step * rise * rise above the base: a rise
// of 10 by steps of 20 gives 2000.
std::vector<float> Triangle(int lead, int rise, float step, float base, int tail) {
    std::vector<float> v(static_cast<std::size_t>(lead), base);
    for (int i = 1; i <= rise; ++i) v.push_back(base + step * static_cast<float>(i));
    // Starts below the peak so that it appears once, and ends with one sample on the base.
    for (int i = rise - 1; i >= 0; --i) v.push_back(base + step * static_cast<float>(i));
    v.insert(v.end(), static_cast<std::size_t>(tail), base);
    return v;
}
