// The print job frame through the driver's recording printers: page set-up
// on first use, print dialog, progress dialog, main window, one job at a time.
#include "PrintFixture.h"

#include "platform/Text.h"
#include "resources/ids/ConfirmLevelIds.h"
#include "salt/SaltPrint.h"

namespace {

// Ends with 1 on OK, which RunDialog then returns to the test.
intptr_t PlainDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    if (msg == MSG_COMMAND && CommandId(wParam) == ID_OK) EndDialog(hDlg, 1);
    return msg == MSG_INITDIALOG ? 1 : 0;
}

// -1 means that no drawing step has run yet; 0 and 1 give the main window's state at the latest
// step. Atomic because the hook runs on the job's thread.
std::atomic<int> g_seenEnabled{-1};
void NoteMainEnabled() { g_seenEnabled = IsWindowEnabled(MainWindow()) ? 1 : 0; }

}  // namespace

TEST_F(PrintTest, SaltReportPrintsOnePageAfterPageSetupAndPrintDialog) {
    drv.AnswerPageSetup(Confirm);
    drv.AnswerPrint(ChoosePrinter(u"B\u00FCrodrucker"));
    g_seenEnabled = -1;
    g_PrintStepHookForTest = NoteMainEnabled;
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();

    EXPECT_EQ(drv.PageSetupRequests(), 1);
    EXPECT_EQ(drv.PrintRequests(), 1);
    ASSERT_EQ(drv.Printouts().size(), 1u);
    const RecordingContext& rec = *drv.Printouts()[0];
    ASSERT_FALSE(rec.ops().empty());
    for (const DrawOp& op : rec.ops()) {
        EXPECT_EQ(op.page, 1);
        EXPECT_EQ(op.mapping, MAP_HUNDREDTH_MM);
    }
    EXPECT_EQ(rec.Count(DrawOp::POLYLINE), 2u);
    EXPECT_TRUE(HasText(rec, u"Resultat: 950.0l/s"));
    EXPECT_FALSE(rec.Texts(u"Salzverd\u00FCnnung TWEGo 2001 Aare").empty());

    // The page set-up went back into the settings, and the chosen printer too.
    EXPECT_NE(g_PageSetup.owner, -1);
    // The settings started with "Labordrucker", so this name can only come from the print dialog's
    // answer.
    EXPECT_EQ(SlotView(g_Settings.printerName), u"B\u00FCrodrucker");
    EXPECT_EQ(g_Settings.marginLeft, 1000);

    // Disabled while printing, enabled again afterwards; the progress dialog is gone.
    EXPECT_EQ(g_seenEnabled.load(), 0);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(g_hAbortDlg.load(), kNoWindow);
    EXPECT_TRUE(drv.Boxes().empty());
}

TEST_F(PrintTest, CancelledPageSetupPrintsNothingAndIsNotAskedAgain) {
    // A value other than the fixture's 1, so the checks at the end show that the cancelled page
    // set-up did not replace it.
    g_Settings.orientation = 2;
    drv.AnswerPageSetup(Cancel);
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    EXPECT_TRUE(drv.Printouts().empty());
    EXPECT_EQ(drv.PrintRequests(), 0);
    EXPECT_TRUE(drv.Boxes().empty());

    // The next job skips the page set-up and keeps the settings' values.
    drv.AnswerPrint(ChoosePrinter(u"Labordrucker"));
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    // Still one request after two jobs: cancelling counts as having been asked.
    EXPECT_EQ(drv.PageSetupRequests(), 1);
    EXPECT_EQ(drv.Printouts().size(), 1u);
    EXPECT_EQ(g_Settings.orientation, 2);
    // The mode exists although the page set-up was cancelled; it was filled from the settings.
    ASSERT_NE(g_PageSetup.mode, nullptr);
    EXPECT_EQ(g_PageSetup.mode->orientation, 2);
}

TEST_F(PrintTest, LongPrinterNameReachesThePrinterModeCut) {
    SlotCopy(g_Settings.printerName, u"Ein sehr langer Druckername mit mehr als 31 Zeichen");
    drv.AnswerPageSetup(Cancel);
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    ASSERT_NE(g_PageSetup.mode, nullptr);
    // The mode holds 31 characters of the name, which ends it after "mit".
    EXPECT_EQ(SlotView(g_PageSetup.mode->deviceName), u"Ein sehr langer Druckername mit");
}

TEST_F(PrintTest, CancelledPrintDialogPrintsNothingAndKeepsThePrinterFields) {
    drv.AnswerPageSetup(Confirm);
    // Returns false without choosing a printer, so the name in the settings has to stay as it was.
    drv.AnswerPrint([](PrintRequest&) { return false; });
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    EXPECT_TRUE(drv.Printouts().empty());
    EXPECT_TRUE(drv.Boxes().empty());
    EXPECT_EQ(SlotView(g_Settings.printerName), u"Labordrucker");
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(PrintTest, NoPrinterIsReportedNotPassedOverSilently) {
    drv.SetNoPrinter(true);
    drv.AnswerPageSetup(Confirm);
    drv.AnswerPrint(ChoosePrinter(u"Labordrucker"));
    // Both dialogs are answered as usual, so the missing printer shows up after them. The answer
    // to the box is registered before the start because the box appears while WaitForJob serves
    // the UI.
    drv.AnswerBox(u"Kein Drucker", ID_OK);
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    WaitForJob();
    ASSERT_EQ(drv.Boxes().size(), 1u);
    EXPECT_EQ(drv.Boxes()[0].text, kNoPrinterText);
    EXPECT_EQ(drv.Boxes()[0].icon(), unsigned(BOX_ICON_ERROR));
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(PrintTest, OneJobAtATime) {
    drv.AnswerPageSetup(Confirm);
    drv.AnswerPrint(ChoosePrinter(u"Labordrucker"));
    // With no steps to skip, the job is held at its first step, before anything is drawn.
    JobGate::Arm();
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    ASSERT_TRUE(drv.PumpUntil(JobGate::Reached));
    // The first job is certain to be running here, as the gate holds it. The second start must be
    // refused with a message box.
    drv.AnswerBox(u"Es wird noch gedruckt", ID_OK);
    EXPECT_FALSE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    ASSERT_EQ(drv.Boxes().size(), 1u);
    JobGate::Release();
    WaitForJob();
    EXPECT_EQ(drv.Printouts().size(), 1u);
    // The refused start did not get as far as the print dialog.
    EXPECT_EQ(drv.PrintRequests(), 1);
}

TEST_F(PrintTest, CancelWhileSpoolingAbortsAndGivesTheMainWindowBack) {
    drv.AnswerPageSetup(Confirm);
    drv.AnswerPrint(ChoosePrinter(u"Labordrucker"));
    JobGate::Arm();
    ASSERT_TRUE(StartSaltPrintJob(main, SmallSaltMeasurement()));
    ASSERT_TRUE(drv.PumpUntil(JobGate::Reached));
    // Read the handle while the job is held; the progress dialog is destroyed by the click below.
    const Window dlg = g_hAbortDlg.load();
    ASSERT_NE(dlg, kNoWindow);
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_FALSE(IsWindowEnabled(main));
    drv.Click(dlg, PrintAbortIds::IDC_PRINT_CANCEL);
    // Checked before the release: Cancel closes the dialog and enables the main window at once,
    // without waiting for the job's thread.
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_TRUE(IsWindowEnabled(main));
    JobGate::Release();
    WaitForJob();
    ASSERT_EQ(drv.Printouts().size(), 1u);
    // The printout was opened, so it is listed, but the job was held before its first drawing
    // operation and drew nothing after the cancel.
    EXPECT_TRUE(drv.Printouts()[0]->ops().empty());
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(PrintTest, MainWindowIsEnabledAfterAJobThatOutlivedTheStartingDialog) {
    drv.AnswerPageSetup(Confirm);
    drv.AnswerPrint(ChoosePrinter(u"Labordrucker"));
    JobGate::Arm();
    // The job is started with this dialog as its parent and held, and OK then closes the dialog.
    // The parent is therefore gone while the job is still running.
    drv.OnDialog(IDD_CONFIRM_LEVEL)
        .Do([&](Window hDlg) { ASSERT_TRUE(StartSaltPrintJob(hDlg, SmallSaltMeasurement())); })
        .Do([&](Window) { ASSERT_TRUE(drv.PumpUntil(JobGate::Reached)); })
        .Click(ID_OK);
    EXPECT_EQ(RunDialog(IDD_CONFIRM_LEVEL, main, PlainDlgProc), 1);
    // Released after RunDialog has returned, so the job ends without the window that started it
    // and must still give the main window back.
    JobGate::Release();
    WaitForJob();
    EXPECT_EQ(drv.Printouts().size(), 1u);
    EXPECT_TRUE(IsWindowEnabled(main));
}
