/*
 * Gives the print tests a main window, freshly filled global settings, fixed sample measurements
 * and a gate that holds the printing thread at a chosen step. A test arms the gate, starts a job,
 * serves the UI until the gate is reached, acts, and releases it. SetUp and TearDown reset the
 * page set-up and the step hook, which are globals shared with the job, so TearDown first lets the
 * job end. The sample measurements are returned by value for tests to alter, and many expected
 * texts and counts are derived from their numbers.
 */
#include "PrintFixture.h"

#include "platform/Text.h"
#include "stations/Station.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {
intptr_t MainProc(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(hWnd, msg, wParam, lParam);
}
// Atomic because the test's thread sets them while the job's thread reads them in Hook.
std::atomic<bool> g_gateArmed{false}, g_gateReached{false}, g_gateOpen{true};
std::atomic<int> g_gateSkip{0};
}  // namespace

// The hook is installed and the armed flag set after the other values, so a step that finds the
// gate armed also finds it closed and the skip count ready.
void JobGate::Arm(int skip) {
    g_gateSkip = skip;
    g_gateOpen = false;
    g_gateReached = false;
    g_gateArmed = true;
    g_PrintStepHookForTest = Hook;
}
void JobGate::Release() { g_gateOpen = true; }
bool JobGate::Reached() { return g_gateReached.load(); }
void JobGate::Hook() {
    if (!g_gateArmed.load()) return;
    // fetch_sub returns the count before the subtraction: after Arm(2) the first two steps see 2
    // and 1 and pass, and the third sees 0 and is held.
    if (g_gateSkip.fetch_sub(1) > 0) return;
    // Disarmed at the first hold, so one Arm stops the job once and later steps run through.
    g_gateArmed = false;
    g_gateReached = true;
    while (!g_gateOpen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PrintTest::SetUp() {
    RegisterWindowClass({u"PrintTestMain", MainProc});
    main = CreateAppWindow(u"PrintTestMain", u"Rivora", WIN_OVERLAPPED, {100, 100, 700, 500});
    // The tests and the job look at the main window through MainWindow(), so it has to be this
    // one.
    ASSERT_EQ(MainWindow(), main);
    FreePrinterMode(g_PageSetup.mode);
    g_PageSetup = PageSetup{};
    g_PrintStepHookForTest = nullptr;
    PrintSettings();
}

void PrintTest::TearDown() {
    // A test that ended early may have left the job held in Hook; without the release the wait
    // below could not succeed.
    JobGate::Release();
    WaitForJob();
    g_PrintStepHookForTest = nullptr;
    FreePrinterMode(g_PageSetup.mode);
    g_PageSetup = PageSetup{};
    DestroyWindow(main);
}

void PrintTest::WaitForJob() {
    // The UI must be served while waiting, since the job depends on its dialogs. The join comes
    // after that, when the thread has no more need of them.
    ASSERT_TRUE(drv.PumpUntil([] { return !PrintJobRunning(); }));
    JoinPrintJob();
}

void PrintSettings() {
    // Clears what an earlier test left; fields not set below stay 0.
    std::memset(&g_Settings, 0, sizeof g_Settings);
    SETTINGS& s = g_Settings;
    SlotCopy(s.printerName, u"Labordrucker");
    s.orientation = 1;
    s.paperSize = 9;
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = 1000;
    SlotCopy(s.saltPrintTitle, u"Salzverd\u00FCnnung");
    s.levelInTitle = 1;
    s.flowInTitle = 1;
    s.printDetails = 1;
    s.frameWidth = 1;
    s.curveWidth = 2;
    // Eight distinct colours, so that a drawn line can be traced to its entry.
    for (int i = 0; i < 8; ++i) s.saltColors[i] = RGB(10 * i + 1, 0, 0);
    std::memset(&g_Station, 0, sizeof g_Station);
    SlotCopy(g_Station.owner, u"TWEGo");
    SlotCopy(g_Station.stationNumber, u"2001");
    SlotCopy(g_Station.stationName, u"Aare");
}

SALT_PRINT_DATA SmallSaltMeasurement() {
    SALT_PRINT_DATA p;
    p.channelCount = 2;
    for (int i = 0; i < 50; ++i) {
        SAMPLE s{};
        s.time = static_cast<std::uint32_t>(i * 10);
        // Rises from 0 at sample 5 to 15 at sample 20, stands at 19 at sample 21 and falls to 0 at
        // sample 40. The highest value is thus 100 + 20 * 19 = 480, below the scale's maximum of
        // 500.
        const int up = i < 5 || i > 40 ? 0 : (i <= 20 ? i - 5 : 40 - i);
        s.value[0] = 100.0f + 20.0f * static_cast<float>(up);
        s.value[1] = 120.0f;
        s.valid[0] = s.valid[1] = 1;
        p.samples.push_back(s);
    }
    p.shownProbe = 0;
    p.curProbe = 0;
    p.curveShown[1] = 1;
    p.plotLeft = 10;
    p.plotWidth = 500;
    p.plotHeight = 400;
    for (int c = 0; c < 2; ++c) {
        p.scaleMax[c] = 500.0f;
        p.scaleRange[c] = 400.0f;
        p.scalePerPixel[c] = 1.0f;
    }
    p.firstShownX = 0;
    p.lastShownX = 500;
    p.timePerPixel = 1.0f;
    p.cursorX = 110;
    p.printBaseLine = 1;
    SALTMEAS& m = p.meas;
    m.version = 2;
    m.number = 2406011030;
    m.start = {2024, 6, 0, 1, 10, 30, 0, 0};
    m.end = {2024, 6, 0, 1, 11, 5, 0, 0};
    m.startLevel = 1.25f;
    m.endLevel = 1.5f;
    m.saltMass = m.origSaltMass = 5.0f;
    m.result = 950.0f;
    m.result2 = 1010.0f;
    m.measuringTime = 125;
    m.valueCount = 50;
    m.probeCount = 2;
    SlotCopy(m.salt.name, u"NaCl");
    m.salt.factor = m.origSalt.factor = 2.0f;
    SlotCopy(m.origSalt.name, u"NaCl");
    m.startStability = m.origStartStability = 100.0f;
    m.endStability = m.origEndStability = 10.0f;
    for (int k = 0; k < 2; ++k) {
        PROBE& pr = m.probes[k];
        pr.startBase = 100.0f;
        pr.endBase = 110.0f;
        // Times are in tenths of a second, ten per sample, so 50 and 400 belong to the indexes 5
        // and 40 below. Change them together.
        pr.startTime = 50;
        pr.stopTime = 400;
        pr.startIndex = 5;
        pr.stopIndex = 40;
        // Both probes count in the mean: (900 + 1000) / 2 = 950, the result set above.
        pr.q = k == 0 ? 900.0f : 1000.0f;
        pr.recalcQ = 1010.0f;
        pr.inMean = 1;
    }
    SetOwnerCopy(&m, u"TWEGo");
    SlotCopy(m.stationNumberCopy, u"2001");
    SlotCopy(p.title, u"Salzverd\u00FCnnung");
    p.levelInTitle = p.flowInTitle = p.printDetails = 1;
    for (int i = 0; i < 8; ++i) p.colors[i] = RGB(10 * i + 1, 0, 0);
    p.frameWidth = 1;
    p.curveWidth = 2;
    SlotCopy(p.owner, u"TWEGo");
    SlotCopy(p.stationNumber, u"2001");
    SlotCopy(p.stationName, u"Aare");
    p.version = u"V 2.1.0";
    return p;
}

FLUEGEL_PRINT_DATA SmallFluegelMeasurement() {
    FLUEGEL_PRINT_DATA p;
    FLUEGELMEAS& m = p.meas;
    m.start = {2024, 6, 0, 3, 9, 5, 0, 0};
    m.end = {2024, 6, 0, 3, 10, 40, 0, 0};
    m.startLevel = 500.0f;
    m.result = 850.0f;
    m.wettedArea = 2.0f;
    m.verticalCount = 4;
    m.refPointLevel = 1.0f;
    SlotCopy(m.section, u"Br\u00FCcke");
    const float xs[4] = {0.5f, 1.5f, 2.5f, 3.5f};
    const std::uint32_t points[4] = {1, 5, 3, 2};
    const char16_t* meters[4] = {u"F0", u"F1", u"F1", u"F2"};
    for (int i = 0; i < 4; ++i) {
        VERTICAL v{};
        v.number = static_cast<std::uint32_t>(i);
        v.method = i == 3 ? 4 : 2;
        v.pointCount = points[i];
        v.x = xs[i];
        v.bedLevel = 499.0f;
        v.waterDepth = 1.0f;
        v.vSurface = 0.5f;
        v.vBed = 0.1f;
        v.vMean = 0.4f;
        v.pulsePreset = 20;
        for (std::uint32_t k = 0; k < points[i]; ++k) {
            // Depths 0.1, 0.3, 0.5 and so on, with velocities falling from 0.6 in steps of 0.1.
            v.depth[k] = 0.2f * static_cast<float>(k + 1) - 0.1f;
            v.v[k] = 0.6f - 0.1f * static_cast<float>(k);
            v.status[k] = 30;
        }
        if (i == 1) {
            v.status[4] = 0;  // not measured
            v.v[2] = 0.0f;
            v.gaugeCount = 2;
            // The sum of two readings; the report prints their mean, 500.1.
            v.gaugeSum = 1000.2f;
        }
        SlotCopy(v.calibration.name, meters[i]);
        SlotCopy(v.calibration.text1, u"T1");
        SlotCopy(v.calibration.text2, u"T2");
        SlotCopy(v.calibration.text3, u"Ott");
        p.verticals.push_back(v);
        SAMPLE s{};
        // For this report a sample carries bed level, f-value and water level in its three values,
        // here 499, 0.3 and 500.
        s.value[0] = v.bedLevel;
        s.value[1] = 0.3f;
        s.value[2] = v.bedLevel + v.waterDepth;
        // The time field holds the position in thousandths: 0.5 becomes 500 and 3.5 becomes 3500,
        // the first and last shown x below.
        s.time = static_cast<std::uint32_t>(xs[i] * 1000.0f);
        s.valid[0] = s.valid[1] = s.valid[2] = 1;
        p.entries.push_back(s);
    }
    p.scaleMax[0] = 503.0f;
    p.scaleMin[0] = 499.0f;
    // Each range must equal maximum minus minimum: 503 - 499 = 4, and 0.3 + 0.1 = 0.4 for the
    // second scale.
    p.scaleRange[0] = 4.0f;
    p.scaleMax[1] = 0.3f;
    p.scaleMin[1] = -0.1f;
    p.scaleRange[1] = 0.4f;
    p.firstShownX = 500;
    p.lastShownX = 3500;
    for (int i = 0; i < 8; ++i) p.colors[i] = RGB(0, 20 * i + 1, 0);
    p.frameWidth = 1;
    p.curveWidth = 2;
    p.printDetails = 1;
    SlotCopy(p.stationName, u"Aare");
    SlotCopy(p.owner, u"TWEGo");
    SlotCopy(p.stationNumber, u"2001");
    p.fileName = u"TWEGo-2001-2406030905.dmo";
    return p;
}

PAGE_RECT RecorderPage(bool details) {
    // 4960 x 7016 pixels at 600 dpi: 209 x 297 mm printable.
    return MakePageRect(209, 297, 1000, 1000, 1000, 1000, details);
}

// Copies the strings, so the result does not depend on rec's lifetime.
std::vector<std::u16string> TextsOf(const RecordingContext& rec) {
    std::vector<std::u16string> out;
    for (const DrawOp* op : rec.Texts()) out.push_back(op->text);
    return out;
}

bool HasText(const RecordingContext& rec, std::u16string_view text) {
    for (const DrawOp* op : rec.Texts())
        if (op->text == text) return true;
    return false;
}
