// A station, settings, a calibration file and a measurement file in a fresh
// folder, for the dialogs of the current-meter measurement.
#pragma once

#include "currentmeter/FluegelDialogs.h"
#include "currentmeter/FluegelMeas.h"
#include "platform/Text.h"
#include "platform/ui/TestDriver.h"
#include "stations/Settings.h"
#include "stations/Station.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class FluegelDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A vertical of "ISO 2-Pkt." with two measured points at 0.2 and 0.8 of
    // a water depth of 0.8 m on a bed at 0.7 m (gauge 1.5 m).
    static VERTICAL MeasuredVertical(std::uint32_t number, float x, float v0, float v1);
    // Header of a measurement at gauge 1.5 m with the current station's identity.
    static FLUEGELMEAS Header(std::uint32_t verticalCount);
    void WriteMeasurement(FLUEGELMEAS header, const std::vector<VERTICAL>& verticals) const;
    struct Stored {
        FLUEGELMEAS header{};
        std::vector<VERTICAL> verticals;
    };
    Stored ReadBack() const;
    // Opens the results dialog; steps run in it, then it must have ended.
    intptr_t RunResults(const std::function<void(DialogScript&)>& steps);

    std::u16string MeasFile() const { return std::u16string(SlotView(g_MeasFileName)); }
    std::filesystem::path HostFile(const char* ext) const;  // beside the measurement file
    void UseMeasurement(const std::string& name);

    std::filesystem::path dir_;
    CALIBRATION meter_{};  // the calibration file's record: v = 0.5 n, 10 cm

private:
    std::optional<TempDir> temp_;
};

// Ids of the parameters dialog in this build.
namespace ParamIds {
constexpr int kRefPoint = kHandheld ? 1086 : 1081;
constexpr int kGauge = kHandheld ? 1087 : 1082;
constexpr int kRefDist = kHandheld ? 1088 : 1080;
constexpr int kRod = kHandheld ? 1093 : 1083;
constexpr int kBankLeft = kHandheld ? 1089 : 1020;
constexpr int kWidth = kHandheld ? 1090 : 1079;
constexpr int kCount = 1024;
}  // namespace ParamIds
