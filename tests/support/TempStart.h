// A fresh temporary start directory per test, with the program's globals
// reset, so each test sees a first start.
#pragma once

#include "platform/File.h"
#include "platform/Text.h"
#include "stations/Password.h"
#include "stations/Paths.h"
#include "stations/Register.h"
#include "stations/Settings.h"
#include "stations/Wiring.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace fs = std::filesystem;

class TempStart : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings file of this build under the start directory.
    fs::path SettingsFile() const;
    // Writes the settings file as the program saves it: the defaults with
    // this data owner, then change; g_Settings is left cleared, as before a start.
    void WriteSettings(std::u16string_view owner, const std::function<void(SETTINGS&)>& change = {}) const;

    fs::path dir_;
    fs::path saved_;

private:
    std::optional<TempDir> temp_;
};
