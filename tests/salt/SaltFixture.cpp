/*
 * Puts the globals that the salt core works on into a known state and gives the tests ways to
 * start a run, fill the sample store and feed it to the detection. SetUp allocates the samples
 * before it clears records and counters, fixes both clocks and names a measurement file in a
 * scratch folder; TearDown undoes this. StartRecord clears the record again and begins a run.
 * RunLive replays what StoreSamples left in the store, so it has to come after it, and RecorderUi
 * logs the calls that the detection makes.
 */
#include "SaltFixture.h"

#include "platform/File.h"
#include "platform/Text.h"

#include <cstring>

void RecorderUi::ShowError(const char16_t* text) { calls.push_back("error " + ToUtf8(text)); }

int RecorderUi::Count(const std::string& call) const {
    int n = 0;
    // The whole string has to match, so a count of "tick 1" does not include "untick 1".
    for (const auto& c : calls) n += c == call;
    return n;
}

void ApplyDetectionSettings(const DetectionValues& v) {
    g_Settings.startStability = v.startStability;
    g_Settings.endStability = v.endStability;
    g_Settings.startCount = v.startCount;
    g_Settings.endCount = v.endCount;
    g_Settings.leadIn = v.leadIn;
    g_Settings.runOut = v.runOut;
}

void SaltTest::DefaultDetectionSettings() {
    // The wipe comes first because it also clears the values set below it.
    std::memset(&g_Settings, 0, sizeof(g_Settings));
    g_Settings.deviceType = DEV_RX5;
    g_Settings.minValue = 20.0f;
    g_Settings.replayDelay = 0;
    ApplyDetectionSettings({});
    SlotCopy(g_Settings.salts[0].name, u"NaCl");
    g_Settings.salts[0].factor = 2.0f;
}

void SaltTest::SetUp() {
    ASSERT_TRUE(AllocSamples());
    g_SampleCount = 0;
    g_ChannelCount = 0;
    for (auto& t : g_ProbeTemps) t = 0.0f;
    std::memset(&g_SaltMeas, 0, sizeof(g_SaltMeas));
    std::memset(&g_Station, 0, sizeof(g_Station));
    SlotCopy(g_Station.owner, u"TWEGo");
    SlotCopy(g_Station.stationNumber, u"2041");
    SlotCopy(g_Station.stationName, u"Rivo Brücke");
    DefaultDetectionSettings();
    ResetDetectionState();
    g_SpikeCount = 0;
    g_CurProbe = 0;
    g_SamplesEdited = g_ResultEdited = 0;
    g_hDataFile = kNoFile;
    SetTickCountForTest(1000000);
    SYSTEMTIME t{};
    t.year = 2026;
    t.month = 6;
    t.day = 9;
    t.hour = 10;
    t.minute = 5;
    t.second = 7;
    SetLocalTimeForTest(&t);

    temp_.emplace("salt_");
    dir_ = temp_->Path().string();
    // The digits of the name are the fixed clock above as year, month, day, hour and minute: 9
    // June 2026, 10:05.
    SlotCopy(g_MeasFileName, FromUtf8(dir_ + "/TWEGo-2041-2606091005.dmo"));
}

void SaltTest::TearDown() {
    // The data file is closed before temp_ gives up the folder it may lie in.
    CloseDataFile();
    FreeSamples();
    ClearTickCountForTest();
    SetLocalTimeForTest(nullptr);
    temp_.reset();
}

void SaltTest::StartRecord(float factor, float mass) {
    std::memset(&g_SaltMeas, 0, sizeof(g_SaltMeas));
    g_Settings.salts[0].factor = factor;
    g_SaltMeas.saltIndex = 0;
    g_SaltMeas.saltMass = mass;
    // The memset has left these flags at 0, so they are set again before the run begins.
    for (auto& p : g_SaltMeas.probes) p.inMean = 1;
    BeginMeasuringRun();
}

void SaltTest::StoreSamples(const std::vector<std::vector<float>>& channels, std::uint32_t secondsPerSample) {
    // The first channel sets the number of samples; the other channels must be at least as long,
    // as they are read with the same index.
    std::size_t n = channels.empty() ? 0 : channels[0].size();
    for (std::size_t i = 0; i < n; ++i) {
        SAMPLE& s = g_Samples[i];
        // Times count tenths of a second: sample 3 at 2 seconds per sample gets 60.
        s.time = static_cast<std::uint32_t>(i) * secondsPerSample * 10u;
        for (std::size_t c = 0; c < channels.size(); ++c) {
            s.value[c] = channels[c][i];
            s.valid[c] = 1;
        }
    }
    g_SampleCount = static_cast<std::uint32_t>(n);
    g_ChannelCount = static_cast<std::uint32_t>(channels.size());
}

void SaltTest::RunLive(RecorderUi& ui, std::uint32_t channels) {
    // The stored count is kept as the end of the loop, since g_SampleCount restarts at 0.
    // StopInstrument clears ui.link, which ends the replay early.
    std::uint32_t total = g_SampleCount;
    g_SampleCount = 0;
    for (std::uint32_t n = 0; n < total && ui.link; ++n) {
        g_ChannelCount = channels;
        DetectSample(ui);
        AdvanceSample();
    }
}

std::u16string SaltTest::MeasFile() const { return std::u16string(SlotView(g_MeasFileName)); }

// Without the leading :: the name would find this member instead of the helper for host files.
std::string SaltTest::ReadBytes(const std::u16string& path) const { return ::ReadBytes(HostPath(path)); }

void SaltTest::WriteBytes(const std::u16string& path, const std::string& bytes) const {
    ::WriteBytes(HostPath(path), bytes);
}
