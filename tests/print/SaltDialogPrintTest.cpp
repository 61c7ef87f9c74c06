// "Drucken" of the measuring dialog prints what the dialog shows.
#include "salt/MeasureFixture.h"

#include "platform/ui/Kit.h"
#include "resources/ids/SaltMeasureIds.h"
#include "salt/MeasureView.h"
#include "salt/PrintJob.h"
#include "salt/SaltMeasureDlg.h"
#include "salt/SaltPrint.h"
#include "stations/Wiring.h"

TEST_F(MeasureTest, DruckenPrintsTheShownCurveWithItsScale) {
    TestDriver drv;
    std::vector<std::vector<float>> values;
    // A sawtooth from 100 to 109 with 30 samples, each of which must become one point of the
    // printed curve.
    for (int i = 0; i < 30; ++i) values.push_back({100.0f + static_cast<float>(i % 10)});
    WriteMeasured(values);
    g_Settings.printDetails = 1;
    g_Settings.marginLeft = g_Settings.marginTop = g_Settings.marginRight = g_Settings.marginBottom = 1000;
    SlotCopy(g_Settings.saltPrintTitle, u"Messung");
    // The dialog's print button reaches the job through this pointer, so it is set before the
    // dialog runs and cleared afterwards.
    g_Wiring.startSaltPrint = StartSaltPrintFromDialog;
    g_PageSetup.owner = -1;
    drv.AnswerPageSetup([](PageSetup&) { return true; });
    drv.AnswerPrint([](PrintRequest& r) {
        r.printerName = u"Labor";
        return true;
    });
    std::u16string scaleText;
    RunMeasureDialog([&](Window hDlg) {
        // Taken while the dialog is open, so that the paper is compared with the scale the dialog
        // really uses and not with a fixed number.
        scaleText = Format(u"%.1f [%s]", g_ScaleMax[0], u"uS/cm");
        drv.Click(hDlg, SaltMeasureIds::IDC_PRINT);
        ASSERT_TRUE(drv.PumpUntil([] { return !PrintJobRunning(); }));
    });
    JoinPrintJob();
    g_Wiring.startSaltPrint = nullptr;
    // The mode is freed before the structure is reset, since the reset drops the pointer. Later
    // tests then start without this page set-up.
    FreePrinterMode(g_PageSetup.mode);
    g_PageSetup = PageSetup{};

    ASSERT_EQ(drv.Printouts().size(), 1u);
    const RecordingContext& rec = *drv.Printouts()[0];
    ASSERT_EQ(rec.Count(DrawOp::POLYLINE), 1u);
    for (const DrawOp& op : rec.ops()) {
        if (op.kind == DrawOp::POLYLINE) {
            EXPECT_EQ(op.points.size(), 30u);
        }
    }
    EXPECT_FALSE(rec.Texts(scaleText).empty());
    EXPECT_FALSE(rec.Texts(u"Messung ABCDE 123 Testbach").empty());
    EXPECT_FALSE(rec.Texts(u"Datum:    3.4.2014 10:05").empty());
}
