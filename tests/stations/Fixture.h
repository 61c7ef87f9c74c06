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

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

class TempStart : public ::testing::Test {
protected:
    void SetUp() override {
        // Noted before the assertion below can leave SetUp, because TearDown still runs then and
        // returns to this directory.
        saved_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "rivXXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs the writable buffer of the string; the
        // finished name is read from it afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::current_path(dir_);
        SetPathBase(u"");
        std::memset(&g_Settings, 0, sizeof g_Settings);
        std::memset(&g_Station, 0, sizeof g_Station);
        std::memset(&g_EditStation, 0, sizeof g_EditStation);
        // The elements are pointers here, so sizeof would give the pointer's size; the length is
        // kPathSlot characters of two bytes each.
        for (auto* slot : {g_DataRoot, g_SettingsPath, g_StationListPath, g_StartDir}) std::memset(slot, 0, kPathSlot * 2);
        // Drops the callbacks an earlier test has set.
        g_Wiring = Wiring{};
        SetPasswordCostForTest(1);
    }
    void TearDown() override {
        FailFileWritesAfterForTest(-1);
        // The working directory is left before it is deleted.
        fs::current_path(saved_);
        SetPathBase(u"");
        // With an error code remove_all does not throw on file system errors, so a failed cleanup
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static std::string ReadHost(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteHost(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Taking the length explicitly keeps zero bytes, which records contain in plenty.
    static std::string Bytes(const void* p, std::size_t n) { return {static_cast<const char*>(p), n}; }

    fs::path dir_;
    fs::path saved_;
};
