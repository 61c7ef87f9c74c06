// One live sample through the measuring dialog's core (parse, hold, append,
// detect) and one full repaint of four curves of 44031 samples, on the
// recording context and on the dialog's real raster surface.
// Targets: under 100 us per sample, under 16 ms per repaint.
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/ui/Draw.h"
#include "platform/ui/TestDriver.h"
#include "salt/DataFile.h"
#include "salt/Detect.h"
#include "salt/MeasurePaint.h"
#include "salt/MeasureView.h"
#include "salt/SaltMeas.h"
#include "salt/SaltMeasureDlg.h"
#include "shell/Fonts.h"
#include "stations/Settings.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// The comma expression runs setenv while the statics are initialised, before main, and then yields
// 0. The last argument 0 leaves a platform that is already set in the environment as it is.
const int kOffscreen = (setenv("QT_QPA_PLATFORM", "offscreen", 0), 0);

// The data file is written through to the disk; on a memory file system the
// benchmark measures the program's own work, not the disk.
std::filesystem::path TempFolder() {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                      : std::filesystem::temp_directory_path();
    // The process id keeps runs at the same time apart. Benchmarks of one process share the
    // folder, and each one that uses it removes it at its end.
    auto dir = base / ("rivbench" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

void Settings() {
    FillFontDescriptions();
    SlotCopy(g_DeviceName, u"VALT LX-7n");
    // The clear has to come before the assignments to g_Settings; fields not set below stay 0.
    std::memset(&g_Settings, 0, sizeof g_Settings);
    SlotCopy(g_Settings.salts[0].name, u"NaCl");
    g_Settings.salts[0].factor = 2.0f;
    g_Settings.deviceType = DEV_LX7N;
    g_Settings.startStability = g_Settings.endStability = 1.0f;
    g_Settings.minValue = 1.0f;
    g_Settings.startCount = 60;
    g_Settings.endCount = 40;
    g_Settings.leadIn = 10;
    g_Settings.curveWidth = 1;
    for (int i = 0; i < 8; ++i) g_Settings.saltColors[i] = RGB(40 * i, 0, 255 - 30 * i);
    SlotCopy(g_Station.owner, u"ABCDE");
    SlotCopy(g_Station.stationNumber, u"123");
    SlotCopy(g_Station.stationName, u"Bench");
}

// A full store: four probes, a cloud in each.
void FillStore() {
    AllocSamples();
    for (std::uint32_t i = 0; i < MAX_SAMPLES; ++i) {
        SAMPLE& s = g_Samples[i];
        s.time = i * 10;
        for (int c = 0; c < 4; ++c) {
            // Each probe gets a bell curve centred on sample 10000 * (c + 1), so the last peak at
            // 40000 still fits in the store. Probe 0 rises from about 100 to 500 at sample 10000
            // and is back to about 247 at 10800, where x is 1. The i % 7 term adds a ripple of at
            // most 0.6.
            double x = (static_cast<double>(i) - 10000.0 * (c + 1)) / 800.0;
            s.value[c] = static_cast<float>(100.0 + 400.0 * std::exp(-x * x) + (i % 7) * 0.1);
            s.valid[c] = 1;
        }
    }
    g_SampleCount = MAX_SAMPLES;
    g_ChannelCount = 4;
    g_SaltMeas.probeCount = 4;
    for (int c = 0; c < 4; ++c) {
        PROBE& pr = g_SaltMeas.probes[c];
        // Each probe's window is 2000 samples long. The last one runs from 36000 to 38000, inside
        // the store, and the times follow the samples' own rule of index times 10.
        pr.startIndex = 9000u * static_cast<unsigned>(c + 1);
        pr.stopIndex = pr.startIndex + 2000;
        pr.startTime = pr.startIndex * 10;
        pr.stopTime = pr.stopIndex * 10;
        pr.startBase = pr.endBase = 100.0f;
        g_CurveShown[c] = 1;
    }
}

// Each iteration formats one line and passes it to LiveDataLine. Store, detection state and data
// file are set up before the loop and released after it, so that work is not timed.
void BM_LiveSample(benchmark::State& state) {
    Settings();
    auto dir = TempFolder();
    SlotCopy(g_MeasFileName, FromUtf8((dir / "ABCDE-123-1404031005.dmo").string()));
    std::memset(&g_SaltMeas, 0, sizeof g_SaltMeas);
    g_SaltMeas.saltMass = 1.0f;
    AllocSamples();
    g_SampleCount = 0;
    ResetDetectionState();
    BeginMeasuringRun();
    CreateDataFile();
    SilentSaltUi ui;
    std::uint32_t i = 0;
    for (auto _ : state) {
        char16_t line[64];
        double v = 100.0 + ((i / 200) % 2 ? 50.0 * std::sin(i * 0.05) : 0.0);
        FormatText(line, 64, u"Q\t18.2\t%0.1f\t18.4\t%0.1f\r", v, v + 3.0);
        LiveDataLine(ui, line, 64);
        // The library chooses the number of iterations, which may exceed the store. Setting the
        // count back to 100 before the last slot lets the run go on over old samples, while i
        // keeps counting and the signal continues.
        if (g_SampleCount >= MAX_SAMPLES - 1) g_SampleCount = 100;
        ++i;
    }
    // The rate is iterations per second; inverted, it becomes the time for one iteration, which is
    // one sample.
    state.counters["us_per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("target: under 100 us per sample");
    CloseDataFile();
    FreeSamples();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LiveSample)->Unit(benchmark::kMicrosecond);

void BM_RepaintRecording(benchmark::State& state) {
    Settings();
    // This clear must precede FillStore, which writes the probe count and the probes into
    // g_SaltMeas.
    std::memset(&g_SaltMeas, 0, sizeof g_SaltMeas);
    g_PlotLayout = DesktopPlotLayout(12, 8, 600, 362);
    FillStore();
    RefreshDisplay(true);
    // The point buffer is allocated once and reused, so no repaint pays for it.
    std::unique_ptr<Point[]> poly(new Point[kSampleSlots]);
    RecordingContext rc;
    for (auto _ : state) {
        // The context is emptied first so that the operations of earlier repaints do not pile up
        // in it.
        rc.Clear();
        PaintMeasurePlot(rc, poly.get(), true);
        benchmark::DoNotOptimize(rc.ops().size());
    }
    state.SetLabel("four curves of 44031 samples; target: under 16 ms");
    FreeSamples();
}
BENCHMARK(BM_RepaintRecording)->Unit(benchmark::kMillisecond);

void BM_RepaintRaster(benchmark::State& state) {
    (void)kOffscreen;
    Settings();
    auto dir = TempFolder();
    SlotCopy(g_MeasFileName, FromUtf8((dir / "ABCDE-123-1404031005.dmo").string()));
    std::memset(&g_SaltMeas, 0, sizeof g_SaltMeas);
    g_SaltMeas.end = {2014, 4, 4, 3, 10, 30, 0, 0};
    FillStore();
    // The copy is taken after FillStore so that it carries the four probes. The image is built
    // before FreeSamples because it reads g_Samples.
    SALTMEAS rec = g_SaltMeas;
    std::string image = DataFileImage(rec, g_Station, g_Samples, MAX_SAMPLES, 4);
    FreeSamples();
    std::ofstream((dir / "ABCDE-123-1404031005.dmd").string(), std::ios::binary)
        .write(image.data(), static_cast<std::streamsize>(image.size()));
    WriteSaltMeas(SlotView(g_MeasFileName), rec);
    g_SaltMeas = rec;

    TestDriver drv;
    // The answer is registered before the dialog is created, so a box that appears while it opens
    // finds its reply waiting.
    drv.AnswerBox(u"nicht alle Daten", ID_OK, 0);
    Window dlg = CreateModelessDialog(IDD_SALT_MEASURE, kNoWindow, SaltMeasureDlgProc);
    ShowWindow(dlg, true);
    drv.Settle();
    // Set once the dialog has settled, so the timed repaints have all four curves switched on
    // whatever its opening left here.
    for (int c = 0; c < 4; ++c) g_CurveShown[c] = 1;
    for (auto _ : state) {
        InvalidateWindow(dlg, nullptr, true);
        UpdateWindow(dlg);
    }
    // To be held against the number of iterations, which shows whether each request led to a
    // paint.
    state.counters["paints"] = drv.PaintCount(dlg);
    state.SetLabel("four curves of 44031 samples on the dialog's surface; target: under 16 ms");
    DestroyWindow(dlg);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RepaintRaster)->Unit(benchmark::kMillisecond);

}  // namespace
