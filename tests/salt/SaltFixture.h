// Shared set-up of the salt core tests: a recording UI, a clean sample
// store and record, the detection defaults, a fixed clock and a scratch
// folder for the measurement files.
#pragma once

#include "platform/Clock.h"
#include "salt/DataFile.h"
#include "salt/Detect.h"
#include "salt/Finish.h"
#include "salt/SaltMeas.h"
#include "salt/Sample.h"
#include "salt/SaltUi.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct RecorderUi : SaltUi {
    std::vector<std::string> calls;
    bool link = true;
    int shown = 0;
    std::function<void()> onLevels;
    std::function<bool(unsigned)> onReplayStep;
    std::function<void(unsigned)> onReplayShown;

    void SetCloudBox(int probe, bool ticked) override { Add(ticked ? "tick" : "untick", probe); }
    void DisableCloudBox(int probe) override { Add("disable", probe); }
    void RefreshStatusLine(int) override {}
    void ShowProbeDischarge(int probe) override { Add("discharge", probe); }
    void ShowReading() override {}
    int ShownProbe() override { return shown; }
    bool LinkActive() override { return link; }
    void StopInstrument() override {
        calls.push_back("stop");
        link = false;
    }
    void ConfirmLevels() override {
        calls.push_back("levels");
        if (onLevels) onLevels();
    }
    void ShowResult(bool withRecalc) override { Add("result", withRecalc ? 1 : 0); }
    void ShowError(const char16_t* text) override;
    bool ReplayStep(unsigned n) override { return onReplayStep ? onReplayStep(n) : true; }
    void ReplayShown(unsigned n) override {
        if (onReplayShown) onReplayShown(n);
    }

    int Count(const std::string& call) const;
    void Add(const char* what, int n) { calls.push_back(std::string(what) + " " + std::to_string(n)); }
};

class SaltTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Detection settings as shipped: automatic stabilities, 60/40, lead-in
    // 10, run-out 0 (a third of the cloud), minimum 20 uS/cm.
    static void DefaultDetectionSettings();
    // A measurement started on a clean record, salt factor and mass given.
    void StartRecord(float factor, float mass);
    // Stores samples of one tenth-second clock: value[c][i] per channel.
    void StoreSamples(const std::vector<std::vector<float>>& channels, std::uint32_t secondsPerSample = 1);
    // Runs the live detection over the stored samples as if each had just
    // arrived (same clock, link active).
    void RunLive(RecorderUi& ui, std::uint32_t channels);

    std::u16string MeasFile() const;
    // The files of program paths (which HostPath maps).
    std::string ReadBytes(const std::u16string& path) const;
    void WriteBytes(const std::u16string& path, const std::string& bytes) const;

    std::string dir_;

private:
    std::optional<TempDir> temp_;
};

// Settings values used by the tests, applied on top of the defaults.
struct DetectionValues {
    float startStability = 1.0f;
    float endStability = 1.0f;
    std::int32_t startCount = 60;
    std::int32_t endCount = 40;
    std::int32_t leadIn = 10;
    std::int32_t runOut = 0;
};
void ApplyDetectionSettings(const DetectionValues& v);
