// "Drucken..." of the current-meter results dialog prints its verticals.
#include "currentmeter-ui/Fixture.h"

#include "currentmeter/FluegelPrint.h"
#include "platform/ui/Kit.h"
#include "resources/ids/FluegelResultsIds.h"
#include "salt/PrintJob.h"
#include "stations/Wiring.h"

#include <set>

TEST_F(FluegelDialogTest, DruckenPrintsTheSummaryAndOnePagePerVertical) {
    TestDriver drv;
    g_Settings.printDetails = 1;
    g_Settings.marginLeft = g_Settings.marginTop = g_Settings.marginRight = g_Settings.marginBottom = 1000;
    SlotCopy(g_Station.folder, FromUtf8(dir_.string()));
    WriteMeasurement(Header(3), {MeasuredVertical(0, 1.0f, 0.5f, 0.4f), MeasuredVertical(1, 2.0f, 0.6f, 0.5f),
                                 MeasuredVertical(2, 3.0f, 0.5f, 0.3f)});
    g_Wiring.startFluegelPrint = StartFluegelPrintFromDialog;
    // An owner of -1 marks the page set-up as not done yet, so the job asks for it and the
    // driver's scripted answer below confirms it.
    g_PageSetup.owner = -1;
    drv.AnswerPageSetup([](PageSetup&) { return true; });
    RunResults([&](DialogScript& s) {
        // The job runs while the dialog stays open: the script serves the UI until no job is
        // running and clicks Close after that, so the dialog outlives the printing.
        s.Click(FluegelResultsIds::IDC_PRINT).Do([&](Window) { ASSERT_TRUE(drv.PumpUntil([] { return !PrintJobRunning(); })); }).Click(FluegelResultsIds::IDC_CLOSE);
    });
    // Join before the globals below are reset, because the job's thread may still be using them.
    JoinPrintJob();
    g_Wiring.startFluegelPrint = nullptr;
    // Free the mode before the assignment overwrites the pointer to it.
    FreePrinterMode(g_PageSetup.mode);
    g_PageSetup = PageSetup{};

    EXPECT_EQ(drv.PrintRequests(), 0);  // no print dialog for this report
    ASSERT_EQ(drv.Printouts().size(), 1u);
    const RecordingContext& rec = *drv.Printouts()[0];
    std::set<int> pages;
    for (const DrawOp& op : rec.ops()) pages.insert(op.page);
    // Page 1 is the summary; the three verticals follow on pages 2 to 4.
    EXPECT_EQ(pages, (std::set<int>{1, 2, 3, 4}));
    EXPECT_FALSE(rec.Texts(u"Testbach, ABCDE - 123").empty());
    EXPECT_FALSE(rec.Texts(u"ABCDE-123-1404031005.dmo").empty());
    for (const char16_t* t : {u"Vertikale 1 von 3", u"Vertikale 2 von 3", u"Vertikale 3 von 3"})
        EXPECT_EQ(rec.Texts(t).size(), 1u) << ToUtf8(t);
    EXPECT_EQ(rec.Texts(u"OTT C31").size(), 4u);  // once on the summary, once per vertical
}
