// Drawing: one device-context interface for windows, printers and the
// recording context that tests read. Platform-free: the report pages and
// graphs draw through it without the UI kit, which supplies the contexts of
// windows and printers (platform/ui/Draw.h).
#pragma once

#include "platform/Color.h"
#include "platform/Geometry.h"

#include <cstddef>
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
