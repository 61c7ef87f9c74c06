// A station, settings and a measurement file in a fresh temporary folder,
// for the tests of the measuring dialog.
#pragma once

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/ui/TestDriver.h"
#include "salt/DataFile.h"
#include "salt/SaltMeas.h"
#include "salt/Sample.h"
#include "stations/Settings.h"
#include "stations/Station.h"
#include "support/Files.h"
#include "support/Strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class MeasureTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings for two triangle clouds: base window 10, lead-in 2, end
    // window 5, run-out 5, stabilities 1 % and 10 %, NaCl with factor 2.
    static void TestSettings();
    // Writes g_SaltMeas and a data file with these samples (times 1 s apart
    // unless given) and marks the record measured.
    void WriteMeasured(const std::vector<std::vector<float>>& values);
    // Opens the measuring dialog; steps run inside it, then "Beenden".
    intptr_t RunMeasureDialog(const std::function<void(Window)>& steps);

    std::u16string MeasFile() const { return SlotView(g_MeasFileName).data(); }
    std::string HostFile(char16_t last) const;  // ".dm?" with its last letter replaced

    fs::path dir_;

private:
    std::optional<TempDir> temp_;
};

// A triangle over `rise` samples up by `step`, then back down, on `base`.
std::vector<float> Triangle(int lead, int rise, float step, float base, int tail);
