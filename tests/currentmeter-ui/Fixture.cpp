/*
 * Puts the program's globals into a known state and gives the dialog tests their data. The order
 * in SetUp matters: the calibration file must lie under the data root before it is loaded, and the
 * folder must be known before the measurement file is named. A test then builds a header and
 * verticals with the static helpers, writes them, runs the results dialog from a recorded script
 * and reads the file back, each step finding the file through one global name.
 */
#include "Fixture.h"

#include "currentmeter/Calibration.h"
#include "currentmeter/PointMeasure.h"
#include "currentmeter/Section.h"
#include "currentmeter/SectionPlan.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/ui/Draw.h"
#include "shell/Fonts.h"
#include "stations/Paths.h"
#include "stations/Settings.h"
#include "stations/SettingsDialogs.h"
#include "stations/Station.h"

#include <cstring>

namespace {

// Tab-separated lines in a single-byte encoding. The last two rows give v and n, 0.5 at 1.0 and
// 2.0 at 4.0, so v = 0.5 n. The escape \xFC ends before the g only because g is no hex digit.
const char kCalibration[] =
    "Kalibrierung\tFl\xFCgel\r\n"
    "Name\tOTT C31\r\n"
    "Typ\tC31\r\n"
    "Schaufel\tNr. 1\tx\r\n"
    "Eichung\t2019\r\n"
    "Labor\tBern\r\n"
    "Ort\tKanal\r\n"
    "-\t-\r\n"
    "Durchmesser\t10.0\r\n"
    "Durchmesser 2\t8\r\n"
    "-\t-\r\n"
    "-\t-\r\n"
    "Kontaktstrom\t12\r\n"
    "Nr\t-\t-\t-\tv\tn\r\n"
    "1\ta\tb\tc\t0.5\t1.0\r\n"
    "2\ta\tb\tc\t2.0\t4.0\r\n";

}  // namespace

void FluegelDialogTest::SetUp() {
    FillFontDescriptions();  // as the start-up does
    temp_.emplace("rivcmui");
    dir_ = temp_->Path();
    WriteBytes(dir_ / "RivData" / "Settings" / "FluegelFile" / "c31.flf", kCalibration);
    SlotCopy(g_DataRoot, FromUtf8((dir_ / "RivData").string()));
    SilentAsker silent;
    std::vector<CalibrationEntry> meters = LoadCalibrations(silent);
    // Leaves SetUp before meters[0] could be read from an empty list.
    ASSERT_EQ(meters.size(), 1u);
    meter_ = meters[0].record;

    std::memset(&g_Settings, 0, sizeof g_Settings);
    g_Settings.deviceType = DEV_VX5;
    g_Settings.curveWidth = 2;
    for (int i = 0; i < 8; ++i) g_Settings.fluegelColors[i] = RGB(10 + 20 * i, 200 - 20 * i, 30 * i);
    SlotCopy(g_Settings.portDevice, u"COM1:");
    std::memset(&g_Station, 0, sizeof g_Station);
    SlotCopy(g_Station.owner, u"ABCDE");
    SlotCopy(g_Station.stationNumber, u"123");
    SlotCopy(g_Station.stationName, u"Testbach");
    UseMeasurement("ABCDE-123-1404031005.dmo");
    // Static because only its address is handed over, which must stay valid after SetUp returns.
    static const SYSTEMTIME now = {2014, 4, 5, 3, 10, 5, 7, 0};
    SetLocalTimeForTest(&now);
    g_MayChange = 1;
    g_TemplatePath[0] = 0;
    std::memset(g_PlannedX, 0, sizeof g_PlannedX);
    g_FluegelMeas = {};
    g_Vertical = {};
    g_GaugeOffset = 0;
}

void FluegelDialogTest::TearDown() {
    // A test that ended early may have left writes failing, and this switch would reach the next
    // test.
    FailFileWritesAfterForTest(-1);
    SetLocalTimeForTest(nullptr);
    temp_.reset();
}

void FluegelDialogTest::UseMeasurement(const std::string& name) {
    SlotCopy(g_MeasFileName, FromUtf8((dir_ / name).string()));
}

std::filesystem::path FluegelDialogTest::HostFile(const char* ext) const {
    std::string s = ToUtf8(MeasFile());
    // Cuts the last three characters, so the measurement name must end in a three-letter
    // extension.
    return s.substr(0, s.size() - 3) + ext;
}

FLUEGELMEAS FluegelDialogTest::Header(std::uint32_t verticalCount) {
    FLUEGELMEAS m{};
    m.kind = DEV_VX5;
    m.version = kFluegelMeasVersion;
    m.start = {2014, 4, 4, 3, 10, 5, 0, 0};
    m.startLevel = 1.5f;
    m.refPointLevel = 2.0f;
    m.refDistance = 0.5f;
    m.surfaceWidth = 6.0f;
    m.verticalCount = verticalCount;
    m.defaultMethod = METHOD_ISO2;
    IdentityFromStation(m, g_Station);
    return m;
}

VERTICAL FluegelDialogTest::MeasuredVertical(std::uint32_t number, float x, float v0, float v1) {
    VERTICAL v{};
    v.number = number;
    v.method = METHOD_ISO2;
    v.pointCount = 2;
    v.x = x;
    v.bedLevel = 0.7f;
    v.waterDepth = 0.8f;
    v.depth[0] = 0.16f;
    v.depth[1] = 0.64f;
    v.v[0] = v0;
    v.v[1] = v1;
    // A velocity of 0 makes the point unmeasured; a test that needs a measured 0 m/s sets the
    // status itself.
    v.status[0] = v0 != 0 ? 30 : 0;
    v.status[1] = v1 != 0 ? 30 : 0;
    v.pulsePreset = 10;
    SilentAsker silent;
    std::vector<CalibrationEntry> meters = LoadCalibrations(silent);
    if (!meters.empty()) v.calibration = meters[0].record;
    v.footDistance = 0.05f;
    return v;
}

void FluegelDialogTest::WriteMeasurement(FLUEGELMEAS header, const std::vector<VERTICAL>& verticals) const {
    std::vector<const VERTICAL*> list;
    for (const VERTICAL& v : verticals) list.push_back(&v);
    ASSERT_TRUE(WriteFluegelMeas(MeasFile(), header, list, true));
}

FluegelDialogTest::Stored FluegelDialogTest::ReadBack() const {
    Stored s;
    FluegelReadResult r = ReadFluegelMeas(MeasFile(), s.header, s.verticals);
    // EXPECT, since ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(r.existing);
    return s;
}

intptr_t FluegelDialogTest::RunResults(const std::function<void(DialogScript&)>& steps) {
    // The steps are recorded before RunDialog, which returns only when the dialog has ended. A
    // TestDriver must already exist.
    DialogScript& script = TestDriver::Current()->OnDialog(IDD_FLUEGEL_RESULTS);
    steps(script);
    return RunDialog(IDD_FLUEGEL_RESULTS, kNoWindow, FluegelResultsDlgProc);
}
