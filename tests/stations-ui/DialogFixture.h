// A fresh start directory with the default settings and the settings
// dialogs in the wiring table, and the test driver playing the user.
#pragma once

#include "platform/ui/Kit.h"
#include "platform/ui/TestDriver.h"
#include "stations/SettingsDialogs.h"
#include "stations/SettingsFile.h"
#include "support/TempStart.h"

#include <string>

class DialogTest : public TempStart {
protected:
    void SetUp() override {
        TempStart::SetUp();
        g_Wiring.dataOwnerDialog = OpenDataOwnerDialog;
        g_Wiring.settingsDialog = OpenSettingsDialog;
        g_MayChange = 0;
#if !RIV_HANDHELD
        InitPaths();
        RememberStartDir();
#endif
        SetDefaultSettings();
    }
    void TearDown() override {
        drv_.reset();
        TempStart::TearDown();
    }
    TestDriver& Driver() {
        if (!drv_) drv_ = std::make_unique<TestDriver>();
        return *drv_;
    }
    static std::string U8(std::u16string_view s) { return ToUtf8(s); }

    std::unique_ptr<TestDriver> drv_;
};
