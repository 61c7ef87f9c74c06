// The print job frame of the desktop reports: one job at a time, each in a
// thread of its own with its progress dialog; the main window is disabled
// while it prints. The handheld program has no printing.
#pragma once

#include "platform/Text.h"
#include "platform/ui/Draw.h"
#include "platform/ui/Window.h"
#include "resources/ids/PrintAbortIds.h"
#include "salt/PrintPage.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#if !RIV_HANDHELD

// Shared with "Drucker..."; owner -1 while no page set-up has been made.
extern PageSetup g_PageSetup;
extern std::atomic<std::int32_t> g_PrintAbort;  // 1: the user cancelled the running job
extern std::atomic<Window> g_hAbortDlg;         // progress dialog of the running job

// A fresh printer mode from the settings' printer fields and margins; the
// set-up counts as made (owner) from then on, whatever its dialog returns.
void PreparePageSetup(Window owner);
// What the page set-up holds back into the settings' printer fields.
void TakePageSetupIntoSettings();

// What a report kind adds to the frame. The job owns its copy of the data.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // The salt-dilution report asks for the printer in the print dialog.
    virtual bool AsksForPrinter() const = 0;
    virtual bool Details() const = 0;
    virtual std::u16string DocumentName() const = 0;
    virtual void PrepareScales(const PAGE_RECT& page) = 0;
    // Draws on the started first page; may add pages. Stops when
    // PrintCancelled() turns true.
    virtual void DrawPages(PrinterContext& dc, const PAGE_RECT& page) = 0;
};

// "%s %s %s": data owner, station number, station name.
std::u16string PrintDocumentName(std::u16string_view owner, std::u16string_view number, std::u16string_view name);

// A report kind over its copy Data (with printDetails and the station's
// owner, stationNumber and stationName).
template <class Data>
class ReportJob final : public PrintJob {
public:
    using Prepare = void (*)(const Data&, const PAGE_RECT&);
    using Draw = void (*)(PrinterContext&, const PAGE_RECT&, const Data&);
    ReportJob(Data data, bool asksForPrinter, Prepare prepare, Draw draw)
        : data_(std::move(data)), asks_(asksForPrinter), prepare_(prepare), draw_(draw) {}
    bool AsksForPrinter() const override { return asks_; }
    bool Details() const override { return data_.printDetails == 1; }
    std::u16string DocumentName() const override {
        return PrintDocumentName(SlotView(data_.owner), SlotView(data_.stationNumber), SlotView(data_.stationName));
    }
    void PrepareScales(const PAGE_RECT& page) override { prepare_(data_, page); }
    void DrawPages(PrinterContext& dc, const PAGE_RECT& page) override { draw_(dc, page, data_); }

private:
    Data data_;
    bool asks_;
    Prepare prepare_;
    Draw draw_;
};

// Starts the job's thread and returns at once; false when it did not start
// (another job still runs, or no thread could be made: both are said to the
// user with owner as the owner of the box).
bool StartPrintJob(Window owner, std::unique_ptr<PrintJob> job);
bool PrintJobRunning();                        // any thread
// Waits for the job's thread: only once PrintJobRunning() is false, or after
// UiShutdown (a job then ends at once). UI thread.
void JoinPrintJob();
inline bool PrintCancelled() { return g_PrintAbort.load() != 0; }
// Between drawing steps of a job: false once the job was cancelled.
bool PrintGoOn();

intptr_t PrintAbortDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);

// Texts of the frame.
inline constexpr char16_t kPrintThreadError[] = u"MainWndProc(): Error creating print thread";
inline constexpr char16_t kPrintThreadErrorCaption[] = u"Error: PRINTER.EXE (PRINTER.C)";
inline constexpr char16_t kPrintBusyText[] = u"Es wird noch gedruckt. Bitte warten Sie, bis der Druck beendet ist.";
inline constexpr char16_t kNoPrinterText[] = u"Kein Drucker verf\u00FCgbar: es wurde nichts gedruckt!";
inline constexpr char16_t kPrintFailedText[] = u"Der Druck ist fehlgeschlagen!";

// Tests: called at each PrintGoOn of a job, on the job's thread.
extern void (*g_PrintStepHookForTest)();

#endif
