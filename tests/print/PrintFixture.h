// A main window, printer settings and a small salt-dilution measurement for
// the print tests.
#pragma once

#include "platform/ui/Kit.h"
#include "platform/ui/TestDriver.h"
#include "salt/PrintJob.h"
#include "salt/SaltPage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#if !RIV_HANDHELD

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Waits (serving the UI) until the running job has ended.
    void WaitForJob();

    TestDriver drv;
    Window main = kNoWindow;
};

// Settings with printer fields, margins of 10 mm and details on.
void PrintSettings();
// Two probes, 50 samples one second apart; probe 1 a triangle cloud from
// sample 5 to 40 on base 100, probe 2 flat at 120.
SALT_PRINT_DATA SmallSaltMeasurement();

// The page rectangle of the recording printer (A4, 600 dpi) with those margins.
PAGE_RECT RecorderPage(bool details);

std::vector<std::u16string> TextsOf(const RecordingContext& rec);
bool HasText(const RecordingContext& rec, std::u16string_view text);  // exactly this text

// Holds a job at its first drawing step until released.
struct JobGate {
    static void Arm();
    static void Release();
    static bool Reached();
    static void Hook();
};

#endif
