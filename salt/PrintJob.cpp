#include "salt/PrintJob.h"

#if !RIV_HANDHELD

#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "resources/ids/PrintAbortIds.h"
#include "stations/Settings.h"

#include <algorithm>
#include <system_error>
#include <thread>

PageSetup g_PageSetup;
std::atomic<std::int32_t> g_PrintAbort{0};
std::atomic<Window> g_hAbortDlg{kNoWindow};
void (*g_PrintStepHookForTest)() = nullptr;

namespace {

std::atomic<bool> g_JobRunning{false};
// The job's thread (UI thread only), joined once its job has ended; one
// never joined is let go at exit rather than ending the program.
struct JobThread {
    std::thread t;
    ~JobThread() {
        if (t.joinable()) t.detach();
    }
} g_JobThread;
// Clear from the moment a job disabled the main window until it is given back.
std::atomic<bool> g_MainRestored{true};

std::int16_t Low16(std::int32_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); }

// The kit keeps the disabling by modal dialogs apart from this flag, and no
// one but a print job clears it: giving it back means setting it again, so
// the main window ends up exactly as enabled as before the job (still
// disabled while a modal dialog runs on it, enabled once that has closed).
void RestoreMainWindow() {
    if (g_MainRestored.exchange(true)) return;
    EnableWindow(MainWindow(), true);
}

}  // namespace

void PreparePageSetup(Window owner) {
    SETTINGS& s = g_Settings;
    FreePrinterMode(g_PageSetup.mode);
    PrinterMode* mode = NewPrinterMode();
    mode->size = 220;
    mode->specVersion = 0x400;
    mode->fields = PRINTER_FIELD_ORIENTATION | PRINTER_FIELD_PAPERSIZE;
    mode->orientation = Low16(s.orientation);
    mode->paperSize = Low16(s.paperSize);
    SlotCopy(mode->deviceName, s.printerName);
    g_PageSetup.mode = mode;
    g_PageSetup.margins = {s.marginLeft, s.marginTop, s.marginRight, s.marginBottom};
    g_PageSetup.flags = PAGE_USE_MARGINS | PAGE_HUNDREDTH_MM;
    // Set up from now on, whatever the dialog returns.
    g_PageSetup.owner = static_cast<intptr_t>(owner);
}

void TakePageSetupIntoSettings() {
    SETTINGS& s = g_Settings;
    if (const PrinterMode* mode = g_PageSetup.mode) {
        s.orientation = mode->orientation;
        s.paperSize = mode->paperSize;
        // The mode holds 31 characters of the name: a longer name that it
        // begins with is still the same printer and stays whole.
        const std::u16string_view cut = SlotView(mode->deviceName);
        const std::u16string_view full = SlotView(s.printerName);
        if (!(cut.size() == std::size(mode->deviceName) - 1 && full.substr(0, cut.size()) == cut))
            SlotCopy(s.printerName, mode->deviceName);
    }
    s.marginLeft = g_PageSetup.margins.left;
    s.marginTop = g_PageSetup.margins.top;
    s.marginRight = g_PageSetup.margins.right;
    s.marginBottom = g_PageSetup.margins.bottom;
}

namespace {

void Tell(Window owner, const char16_t* text) {
    ShowMessage(IsWindow(owner) ? owner : MainWindow(), text, nullptr, BOX_OK | BOX_ICON_ERROR);
}

void RunJob(Window owner, PrintJob& job) {
    const Window main = MainWindow();
    if (g_PageSetup.owner == -1) {
        PreparePageSetup(main);
        if (!ShowPageSetup(main, g_PageSetup)) return;
    }
    TakePageSetupIntoSettings();

    PrintTarget target;
    if (job.AsksForPrinter()) {
        PrintRequest req;
        if (!ShowPrintDialog(main, req)) return;
        target.outputFile = req.outputFile;
        // A file chosen in the dialog is no printer: the printer fields stay.
        if (req.outputFile.empty()) {
            SlotCopy(g_Settings.printerName, std::u16string_view(req.printerName));
            // The page set-up names that printer too, so that the next job
            // of either kind goes to it.
            if (g_PageSetup.mode) SlotCopy(g_PageSetup.mode->deviceName, g_Settings.printerName);
        }
    }
    // The context takes the whole name; the printer mode keeps only 31 characters.
    target.printerName = std::u16string(SlotView(g_Settings.printerName));
    std::unique_ptr<PrinterContext> dc = OpenPrinter(g_PageSetup, target);
    if (!dc) {
        Tell(owner, kNoPrinterText);
        return;
    }

    g_PrintAbort = 0;
    // The dialog disables the main window as it is made, on the UI thread,
    // so that no "Abbrechen" can come before it.
    const Window dlg = CreateModelessDialog(IDD_PRINT_ABORT, main, PrintAbortDlgProc);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetMapping(MAP_HUNDREDTH_MM);

    const Size mm = dc->PrintableSizeMm();
    const Rect& mg = g_PageSetup.margins;
    const PAGE_RECT page = MakePageRect(mm.cx, mm.cy, mg.left, mg.top, mg.right, mg.bottom, job.Details());
    g_PrintUnit = page.height / 30;
    job.PrepareScales(page);

    bool failed = false;
    if (PrintGoOn()) {
        failed = !dc->StartDocument(job.DocumentName());
        if (!failed && PrintGoOn()) {
            dc->StartPage();
            job.DrawPages(*dc, page);
            if (PrintGoOn()) {
                dc->EndPage();
                failed = !dc->EndDocument();
            }
        }
    }
    if (PrintCancelled() || failed) dc->Abort();
    dc.reset();

    // Every way out gives the main window back, a cancel at any moment too.
    RestoreMainWindow();
    if (!PrintCancelled()) {
        DestroyWindow(dlg);
        if (failed) Tell(owner, kPrintFailedText);
    }
}

void PrintThread(Window owner, std::unique_ptr<PrintJob> job) {
    RunJob(owner, *job);
    job.reset();
    g_JobRunning = false;
}

}  // namespace

bool PrintGoOn() {
    if (g_PrintStepHookForTest) g_PrintStepHookForTest();
    return !PrintCancelled();
}

std::u16string PrintDocumentName(std::u16string_view owner, std::u16string_view number, std::u16string_view name) {
    return Format(u"%s %s %s", std::u16string(owner).c_str(), std::u16string(number).c_str(),
                  std::u16string(name).c_str());
}

bool PrintJobRunning() { return g_JobRunning.load(); }

void JoinPrintJob() {
    if (g_JobThread.t.joinable()) g_JobThread.t.join();
}

bool StartPrintJob(Window owner, std::unique_ptr<PrintJob> job) {
    if (!job) return false;
    if (g_JobRunning.exchange(true)) {
        ShowMessage(owner, kPrintBusyText, u"Info", BOX_OK | BOX_ICON_INFO);
        return false;
    }
    // The previous job has ended (the flag was clear); its thread only returns.
    if (g_JobThread.t.joinable()) g_JobThread.t.join();
    try {
        g_JobThread.t = std::thread(PrintThread, owner, std::move(job));
    } catch (const std::system_error&) {
        g_JobRunning = false;
        ShowMessage(owner, kPrintThreadError, kPrintThreadErrorCaption, BOX_OK | BOX_ICON_ERROR);
        return false;
    }
    return true;
}

intptr_t PrintAbortDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        g_hAbortDlg = hDlg;
        // Before the dialog shows: the main window is disabled and its
        // restore armed in this one step.
        g_MainRestored = false;
        EnableWindow(MainWindow(), false);
        return 0;
    case MSG_COMMAND:
        if (CommandId(wParam) == PrintAbortIds::IDC_PRINT_CANCEL) {
            // The job's thread aborts the document when it sees the flag.
            g_PrintAbort = 1;
            RestoreMainWindow();
            DestroyWindow(hDlg);
            return 1;
        }
        break;
    case MSG_DESTROY:
        if (g_hAbortDlg == hDlg) g_hAbortDlg = kNoWindow;
        break;
    default: break;
    }
    return 0;
}

#endif
