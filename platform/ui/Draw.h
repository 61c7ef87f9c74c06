// Drawing on the UI kit: fonts for controls, the paint of a window, printers.
// The drawing interface itself is platform-free (platform/Draw.h).
#pragma once

#include "platform/Draw.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Fonts for controls (SetItemFont). Any number may exist; FreeFont(0) is harmless.
using FontHandle = std::uintptr_t;
FontHandle MakeFont(const LogFont& lf);
void FreeFont(FontHandle font);
const LogFont* FontDescription(FontHandle font);  // null for unknown handles
// A font's text height and average character width in pixels, outside any
// paint (under the test driver: the recording context's 6 x 13 per 13 pixels).
Size FontCellSize(const LogFont& lf);

// Inside MSG_PAINT: the context of the window's client area for this paint.
//   case MSG_PAINT: { PaintScope ps(hDlg); DrawContext& dc = ps.dc(); ... return 0; }
class PaintScope {
public:
    explicit PaintScope(Window hWnd);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    DrawContext& dc();
    Rect area() const;  // the part to paint (client coordinates)
    bool erase() const; // the background has been erased
private:
    Window hWnd_;
    DrawContext* dc_;
};

// ---- Printing ------------------------------------------------------------------
// The page set-up that the program keeps between print jobs. owner holds -1
// while no page set-up has been made.
struct PrinterMode {
    std::uint16_t size = 220;
    std::uint16_t specVersion = 0x400;
    std::uint32_t fields = 0;  // PRINTER_FIELD_*
    std::int16_t orientation = 1;  // 1 portrait, 2 landscape
    std::int16_t paperSize = 9;    // 9 = A4
    char16_t deviceName[32] = {};
};
enum : std::uint32_t { PRINTER_FIELD_ORIENTATION = 0x1, PRINTER_FIELD_PAPERSIZE = 0x2 };

struct PageSetup {
    intptr_t owner = -1;
    PrinterMode* mode = nullptr;  // from NewPrinterMode, freed with FreePrinterMode
    Rect margins;                 // 0.01 mm: left, top, right, bottom
    unsigned flags = 0;           // PAGE_*
    Size paper;                   // 0.01 mm, filled by the dialog
};
enum : unsigned { PAGE_USE_MARGINS = 0x2, PAGE_HUNDREDTH_MM = 0x8 };
PrinterMode* NewPrinterMode();  // zero-filled apart from size and version
void FreePrinterMode(PrinterMode* mode);

// Where a print job goes: the printer of that full name (empty: the default
// printer), or a PDF file when outputFile names one (a file chosen in the
// print dialog).
struct PrintTarget {
    std::u16string printerName;
    std::u16string outputFile;
};

// A context for target on the paper and in the orientation of the page
// set-up's mode. RIVORA_PRINT_PDF=<file> prints into that PDF file instead
// of a printer, unless target names a file of its own. Null when there is no
// printer: the printing system knows none and no file is named. Under the
// test driver a recording printer is returned (see TestDriver::UseRealPrinters).
std::unique_ptr<PrinterContext> OpenPrinter(const PageSetup& setup, const PrintTarget& target = {});
// The file RIVORA_PRINT_PDF names; empty when it is not set.
std::u16string PrintFileOverride();
// Name of the default printer; empty when there is none. Any thread.
std::u16string DefaultPrinterName();
