// Print jobs on Qt's own printers (PDF files, no printing system).
#include "PrintFixture.h"

#if !RIV_HANDHELD

#include "currentmeter/FluegelPrint.h"
#include "platform/Text.h"
#include "salt/SaltPrint.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

constexpr char16_t kLongPrinter[] = u"Office_Colour_Laser_MFP_Floor2_USB1";  // 35 characters

std::string TempPdf(const std::string& tag) {
    return ::testing::TempDir() + "riv-" + tag + "-" + std::to_string(getpid()) + ".pdf";
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

class QtPrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        drv.UseRealPrinters(true);
        pdf = TempPdf(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::remove(pdf.c_str());
        setenv("RIVORA_PRINT_PDF", pdf.c_str(), 1);
    }
    void TearDown() override {
        PrintTest::TearDown();
        unsetenv("RIVORA_PRINT_PDF");
        std::remove(pdf.c_str());
    }
    // The page set-up is made; the jobs print with these margins (0.01 mm).
    void SetUpPage(int orientation, int margin) {
        g_Settings.orientation = orientation;
        g_Settings.marginLeft = g_Settings.marginTop = g_Settings.marginRight = g_Settings.marginBottom = margin;
        drv.AnswerPageSetup(Confirm);
    }
    std::string pdf;
};

std::function<bool(PrintRequest&)> ChoosePrinter(std::u16string name) {
    return [name](PrintRequest& r) {
        r.printerName = name;
        return true;
    };
}

}  // namespace

TEST_F(QtPrintTest, LongPrinterNameReachesTheQtPrinterWhole) {
    // Chosen in the salt report's print dialog, then taken by the
    // current-meter report from the settings.
    SetUpPage(1, 1000);
    drv.AnswerPrint(ChoosePrinter(kLongPrinter));
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
    WaitForJob();

    ASSERT_EQ(drv.RealPrinterTargets().size(), 2u);
    for (const PrintTarget& t : drv.RealPrinterTargets()) EXPECT_EQ(t.printerName, kLongPrinter);
    EXPECT_EQ(SlotView(g_Settings.printerName), kLongPrinter);
    // The printer mode keeps its 31 characters.
    ASSERT_NE(g_PageSetup.mode, nullptr);
    EXPECT_EQ(SlotView(g_PageSetup.mode->deviceName), std::u16string_view(kLongPrinter).substr(0, 31));
    EXPECT_TRUE(FileExists(pdf));
    EXPECT_TRUE(drv.Boxes().empty());
}

TEST_F(QtPrintTest, LongPrinterNameOfTheSettingsSurvivesThePageSetup) {
    SlotCopy(g_Settings.printerName, kLongPrinter);
    SetUpPage(1, 1000);
    ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
    WaitForJob();
    ASSERT_EQ(drv.RealPrinterTargets().size(), 1u);
    EXPECT_EQ(drv.RealPrinterTargets()[0].printerName, kLongPrinter);
    EXPECT_EQ(SlotView(g_Settings.printerName), kLongPrinter);
}

TEST_F(QtPrintTest, NoPrinterAtAllIsToldAndNothingIsPrinted) {
    unsetenv("RIVORA_PRINT_PDF");
    SetUpPage(1, 1000);
    drv.AnswerPrint(ChoosePrinter(u""));
    drv.AnswerBox(u"Kein Drucker", ID_OK);
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].text, kNoPrinterText);
    EXPECT_TRUE(drv.RealPrinterTargets().empty());
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(QtPrintTest, CancelAtAnyMomentGivesTheMainWindowBack) {
    g_PageSetup.owner = 0;  // set up before
    g_PageSetup.mode = NewPrinterMode();
    // At each drawing step of the job in turn, until the job runs through.
    bool ranThrough = false;
    for (int step = 0; step < 40 && !ranThrough; ++step) {
        JobGate::Arm(step);
        ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
        ASSERT_TRUE(drv.PumpUntil([] { return JobGate::Reached() || !PrintJobRunning(); }));
        ranThrough = !JobGate::Reached();
        if (!ranThrough) {
            EXPECT_FALSE(IsWindowEnabled(main)) << "step " << step;
            drv.Click(g_hAbortDlg.load(), IDC_PRINT_CANCEL);
        }
        JobGate::Release();
        WaitForJob();
        EXPECT_TRUE(IsWindowEnabled(main)) << "step " << step;
        EXPECT_EQ(g_hAbortDlg.load(), kNoWindow) << "step " << step;
    }
    EXPECT_TRUE(ranThrough);
    g_PrintStepHookForTest = nullptr;

    // The moment the progress dialog appears, again and again.
    for (int run = 0; run < 20; ++run) {
        ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
        ASSERT_TRUE(drv.PumpUntil([] { return g_hAbortDlg.load() != kNoWindow || !PrintJobRunning(); }));
        if (const Window dlg = g_hAbortDlg.load(); dlg != kNoWindow) drv.Click(dlg, IDC_PRINT_CANCEL);
        WaitForJob();
        EXPECT_TRUE(IsWindowEnabled(main)) << "run " << run;
    }
    EXPECT_TRUE(drv.Boxes().empty());
}

TEST_F(QtPrintTest, MainWindowIgnoresItsCloseBoxWhileAJobHasDisabledIt) {
    g_PageSetup.owner = 0;
    g_PageSetup.mode = NewPrinterMode();
    JobGate::Arm(1);
    ASSERT_TRUE(StartFluegelPrintJob(main, SmallFluegelMeasurement()));
    ASSERT_TRUE(drv.PumpUntil(JobGate::Reached));
    ASSERT_FALSE(IsWindowEnabled(main));
    drv.Close(main);
    EXPECT_TRUE(IsWindow(main));
    JobGate::Release();
    WaitForJob();
    EXPECT_TRUE(FileExists(pdf));
    drv.Close(main);
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(QtPrintTest, PrintDialogShowsAndHonoursTheFileTheOutputGoesTo) {
    SetUpPage(1, 1000);
    const std::string chosen = TempPdf("chosen");
    std::remove(chosen.c_str());
    std::u16string shown;
    drv.AnswerPrintOnScreen([&](std::u16string& file) {
        shown = file;
        file = FromUtf8(chosen);
        return true;
    });
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    EXPECT_EQ(shown, FromUtf8(pdf));
    EXPECT_TRUE(FileExists(chosen));
    EXPECT_FALSE(FileExists(pdf));
    ASSERT_EQ(drv.RealPrinterTargets().size(), 1u);
    EXPECT_EQ(drv.RealPrinterTargets()[0].outputFile, FromUtf8(chosen));
    // A file is no printer: the settings keep theirs.
    EXPECT_EQ(SlotView(g_Settings.printerName), u"Labordrucker");
    std::remove(chosen.c_str());
}

#endif
