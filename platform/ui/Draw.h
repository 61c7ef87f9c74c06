// Drawing: one device-context interface for windows, printers and the
// recording context that tests read.
#pragma once

#include "platform/Color.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum PenStyle : int { PEN_SOLID = 0, PEN_DASH = 1, PEN_DOT = 2, PEN_NULL = 5 };
struct Pen {
    PenStyle style = PEN_SOLID;
    int width = 1;  // 0 draws one pixel wide
    COLORREF color = RGB(0, 0, 0);
};
struct Brush {
    COLORREF color = RGB(255, 255, 255);
    bool hollow = false;  // no fill
};

// A logical font as the records describe it. height > 0 is the cell height,
// height < 0 the character height, 0 the default; weight 400 normal, 700 bold.
// "Tahoma" maps to the font that the set-up installs.
struct LogFont {
    int height = 0;
    int width = 0;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int orientation = 0;
    int weight = 0;
    unsigned char italic = 0;
    unsigned char underline = 0;
    unsigned char strikeOut = 0;
    unsigned char charSet = 0;
    unsigned char outPrecision = 0;
    unsigned char clipPrecision = 0;
    unsigned char quality = 0;
    unsigned char pitchAndFamily = 0;  // 2 = variable pitch
    char16_t faceName[32] = {};
};

// Fonts for controls (SetItemFont). Any number may exist; FreeFont(0) is harmless.
using FontHandle = std::uintptr_t;
FontHandle MakeFont(const LogFont& lf);
void FreeFont(FontHandle font);
const LogFont* FontDescription(FontHandle font);  // null for unknown handles
// A font's text height and average character width in pixels, outside any
// paint (under the test driver: the recording context's 6 x 13 per 13 pixels).
Size FontCellSize(const LogFont& lf);

enum BackMode : int { BACK_TRANSPARENT = 1, BACK_OPAQUE = 2 };
enum Mapping : int {
    MAP_PIXELS = 1,      // device pixels, y down
    MAP_HUNDREDTH_MM = 3,  // 0.01 mm, y up (printer pages)
};
enum TextAlign : unsigned {
    ALIGN_LEFT = 0, ALIGN_RIGHT = 2, ALIGN_CENTER = 6,   // horizontal reference
    ALIGN_TOP = 0, ALIGN_BOTTOM = 8, ALIGN_BASELINE = 24, // vertical reference
};

// Defaults of a fresh context: black 1-pixel pen, white brush, the dialog
// font, black text on an opaque white background, pixels, left/top alignment.
class DrawContext {
public:
    virtual ~DrawContext() = default;
    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetBrush(const Brush& brush) = 0;
    virtual void SetFont(const LogFont& font) = 0;
    virtual void SetTextColor(COLORREF c) = 0;
    virtual void SetBackColor(COLORREF c) = 0;
    virtual void SetBackMode(BackMode m) = 0;
    virtual void SetTextAlign(unsigned align) = 0;
    virtual void SetMapping(Mapping m) = 0;
    // Logical origin: the logical point that maps to the device origin.
    virtual void SetOrigin(int x, int y) = 0;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;  // the end point itself is not drawn
    virtual void Polyline(const Point* pts, int count) = 0;
    // Outline with the pen, filled with the brush; right and bottom exclusive.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    virtual void FillRect(const Rect& r, COLORREF c) = 0;
    // Text at (x, y) by the alignment; "\t" is not expanded.
    virtual void TextOut(int x, int y, std::u16string_view text) = 0;
    // Width and height of a text in the current font, in logical units.
    virtual Size TextExtent(std::u16string_view text) = 0;
    // Size of the drawing surface in device pixels and its resolution.
    virtual Size DeviceSize() const = 0;
    virtual int DotsPerInchX() const = 0;
    virtual int DotsPerInchY() const = 0;
};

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

// A context that only records; the test driver hands these out for paints
// and print jobs, and tests read the operations.
struct DrawOp {
    enum Kind { LINE, POLYLINE, RECTANGLE, ELLIPSE, FILL, TEXT } kind;
    std::vector<Point> points;  // LINE: from, to; POLYLINE: all; RECTANGLE/ELLIPSE/FILL: two corners
    std::u16string text;        // TEXT
    Pen pen;
    Brush brush;
    LogFont font;
    COLORREF textColor = 0;
    COLORREF backColor = 0;
    BackMode backMode = BACK_OPAQUE;
    unsigned align = 0;
    Mapping mapping = MAP_PIXELS;
    int page = 0;  // printer pages, counted from 1
};

class RecordingContext : public DrawContext {
public:
    explicit RecordingContext(Size device = {800, 600}, int dpi = 96);
    void SetPen(const Pen& pen) override { pen_ = pen; }
    void SetBrush(const Brush& brush) override { brush_ = brush; }
    void SetFont(const LogFont& font) override { font_ = font; }
    void SetTextColor(COLORREF c) override { textColor_ = c; }
    void SetBackColor(COLORREF c) override { backColor_ = c; }
    void SetBackMode(BackMode m) override { backMode_ = m; }
    void SetTextAlign(unsigned align) override { align_ = align; }
    void SetMapping(Mapping m) override { mapping_ = m; }
    void SetOrigin(int x, int y) override { origin_ = {x, y}; }
    void MoveTo(int x, int y) override { cur_ = {x, y}; }
    void LineTo(int x, int y) override;
    void Polyline(const Point* pts, int count) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void FillRect(const Rect& r, COLORREF c) override;
    void TextOut(int x, int y, std::u16string_view text) override;
    Size TextExtent(std::u16string_view text) override;  // 6 x 13 per character scaled by the font height
    Size DeviceSize() const override { return device_; }
    int DotsPerInchX() const override { return dpi_; }
    int DotsPerInchY() const override { return dpi_; }

    void NewPage() { ++page_; }
    const std::vector<DrawOp>& ops() const { return ops_; }
    void Clear() { ops_.clear(); }
    std::size_t Count(DrawOp::Kind k) const;
    // Text ops whose text contains part.
    std::vector<const DrawOp*> Texts(std::u16string_view part = {}) const;

private:
    DrawOp Op(DrawOp::Kind k) const;
    std::vector<DrawOp> ops_;
    Pen pen_;
    Brush brush_;
    LogFont font_;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF backColor_ = RGB(255, 255, 255);
    BackMode backMode_ = BACK_OPAQUE;
    unsigned align_ = 0;
    Mapping mapping_ = MAP_PIXELS;
    Point origin_;
    Point cur_;
    Size device_;
    int dpi_;
    int page_ = 0;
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

// A printer context: draw between StartPage and EndPage. Any thread (print jobs
// run in threads of their own).
class PrinterContext : public DrawContext {
public:
    // The printer name handed to the printing system, and the file the
    // output goes to (empty: a printer).
    virtual std::u16string PrinterName() const { return {}; }
    virtual std::u16string OutputFile() const { return {}; }
    virtual bool StartDocument(std::u16string_view title) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDocument() = 0;
    virtual void Abort() = 0;
    // Printable area in device pixels and its offset from the paper corner.
    virtual Rect PrintableArea() const = 0;
    // Size of the printable area in millimetres (the platform's HORZSIZE, VERTSIZE).
    Size PrintableSizeMm() const {
        Rect a = PrintableArea();
        return {a.Width() * 254 / (DotsPerInchX() * 10), a.Height() * 254 / (DotsPerInchY() * 10)};
    }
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
