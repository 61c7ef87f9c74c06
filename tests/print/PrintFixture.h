// A main window, printer settings and a small salt-dilution measurement for
// the print tests.
#pragma once

#include "platform/ui/Kit.h"
#include "platform/ui/TestDriver.h"
#include "salt/PrintJob.h"
#include "salt/SaltPage.h"
#include "currentmeter/FluegelPage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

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

// Four verticals: a bank vertical with one point, one of 5 points (the
// fifth not measured, one at 0 m/s) and one of 3 points with meter "F1",
// one of 2 points with meter "F2".
FLUEGEL_PRINT_DATA SmallFluegelMeasurement();

// The page rectangle of the recording printer (A4, 600 dpi) with those margins.
PAGE_RECT RecorderPage(bool details);

std::vector<std::u16string> TextsOf(const RecordingContext& rec);
bool HasText(const RecordingContext& rec, std::u16string_view text);  // exactly this text

inline bool Confirm(PageSetup&) { return true; }
inline bool Cancel(PageSetup&) { return false; }
// A print dialog answered with this printer.
inline std::function<bool(PrintRequest&)> ChoosePrinter(std::u16string name) {
    return [name](PrintRequest& r) {
        r.printerName = name;
        return true;
    };
}

// Holds a job at a drawing step until released.
struct JobGate {
    static void Arm(int skip = 0);  // lets skip steps pass first
    static void Release();
    static bool Reached();
    static void Hook();
};
