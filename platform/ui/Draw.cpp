// Device contexts on QPainter, fonts and printers; the recording context is
// platform-free (platform/Draw.cpp).
#include "platform/ui/KitInternal.h"

#include "platform/Text.h"
#include "platform/ui/TestDriver.h"

#include <QFile>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

namespace kit {
namespace {

QColor Q(COLORREF c) { return QColor(int(ColorRed(c)), int(ColorGreen(c)), int(ColorBlue(c))); }

// Guards both the font table and the handle counter.
std::mutex g_fontMutex;
std::map<FontHandle, LogFont> g_fonts;
// Starts at 1 because handle 0 stands for the dialog font. It only counts up, so a freed handle is
// not given out again.
FontHandle g_nextFont = 1;

// Draws on a QPainter. Logical coordinates are converted here (not by a
// painter transform), so that text stays upright in the y-up mapping.
class PainterContext : public PrinterContext {
public:
    PainterContext() = default;
    explicit PainterContext(QPainter* p, Size device, int dpiX, int dpiY) { Attach(p, device, dpiX, dpiY); }
    // The setters store their value before they apply it, so pen, brush and font chosen while
    // there was no painter take effect here. A printer context relies on this: its painter becomes
    // active only in StartDocument, and QPainter::begin resets the painter's own state.
    void Attach(QPainter* p, Size device, int dpiX, int dpiY) {
        p_ = p;
        device_ = device;
        dpiX_ = dpiX;
        dpiY_ = dpiY;
        if (p_) {
            p_->setRenderHint(QPainter::Antialiasing, false);
            ApplyPen();
            ApplyBrush();
            ApplyFont();
        }
    }
    void SetPen(const Pen& pen) override { pen_ = pen; ApplyPen(); }
    void SetBrush(const Brush& brush) override { brush_ = brush; ApplyBrush(); }
    void SetFont(const LogFont& font) override { font_ = font; hasFont_ = true; ApplyFont(); }
    void SetTextColor(COLORREF c) override { textColor_ = c; }
    void SetBackColor(COLORREF c) override { backColor_ = c; }
    void SetBackMode(BackMode m) override { backMode_ = m; }
    void SetTextAlign(unsigned align) override { align_ = align; }
    // Pen width and font size both depend on Scale, so they are worked out again; the brush does
    // not.
    void SetMapping(Mapping m) override { mapping_ = m; ApplyPen(); ApplyFont(); }
    void SetOrigin(int x, int y) override { origin_ = {x, y}; }
    void MoveTo(int x, int y) override { cur_ = {x, y}; }
    void LineTo(int x, int y) override {
        if (p_ && pen_.style != PEN_NULL) p_->drawLine(Dev(cur_.x, cur_.y), Dev(x, y));
        // The current position moves even when nothing is drawn, so that the next LineTo starts in
        // the right place.
        cur_ = {x, y};
    }
    void Polyline(const Point* pts, int count) override {
        if (!p_ || count < 2 || pen_.style == PEN_NULL) return;
        QPolygonF poly;
        poly.reserve(count);
        for (int i = 0; i < count; ++i) poly.append(Dev(pts[i].x, pts[i].y));
        p_->drawPolyline(poly);
    }
    // Right and bottom are exclusive. drawRect with a one-pixel pen reaches one pixel further than
    // its size, so the outline is drawn one smaller: for (0, 0, 10, 5) in pixels it covers columns
    // 0 to 9 and rows 0 to 4, just as the fill does.
    void Rectangle(int l, int t, int r, int b) override {
        if (!p_) return;
        QRectF rc = DevRect(l, t, r, b);
        if (!brush_.hollow) p_->fillRect(rc, Q(brush_.color));
        if (pen_.style != PEN_NULL) {
            // The inside is already filled. ApplyBrush then puts the brush back, which Ellipse
            // needs.
            p_->setBrush(Qt::NoBrush);
            p_->drawRect(rc.adjusted(0, 0, -1, -1));
            ApplyBrush();
        }
    }
    void Ellipse(int l, int t, int r, int b) override {
        if (p_) p_->drawEllipse(DevRect(l, t, r, b));
    }
    void FillRect(const Rect& r, COLORREF c) override {
        if (p_) p_->fillRect(DevRect(r.left, r.top, r.right, r.bottom), Q(c));
    }
    // Works in device pixels throughout: the anchor goes through Dev and the font is already
    // scaled. Alignment moves the box relative to the anchor, and a slanted text turns about the
    // anchor.
    void TextOut(int x, int y, std::u16string_view text) override {
        if (!p_) return;
        QString s = ToQ(text);
        QFontMetricsF fm(p_->font());
        QPointF at = Dev(x, y);
        double w = fm.horizontalAdvance(s);
        double h = fm.height();
        // Two bits choose the horizontal and two the vertical alignment; without a match below,
        // the anchor is the top left corner. A text 40 wide and 16 high at (100, 50), centred and
        // bottom aligned, gets left 80 and top 34.
        unsigned hor = align_ & 6u, ver = align_ & 24u;
        double left = at.x(), top = at.y();
        if (hor == ALIGN_CENTER) left -= w / 2;
        else if (hor == ALIGN_RIGHT) left -= w;
        if (ver == ALIGN_BOTTOM) top -= h;
        else if (ver == ALIGN_BASELINE) top -= fm.ascent();
        // The rotation and the text colour's pen must not leak into later lines and outlines.
        p_->save();
        if (font_.escapement != 0) {
            p_->translate(at);
            // Escapement counts tenths of a degree anticlockwise while QPainter turns clockwise,
            // hence the minus: 900 becomes -90 degrees, and the text runs upwards. The two
            // translations make the anchor the centre of the turn.
            p_->rotate(-font_.escapement / 10.0);
            p_->translate(-at);
        }
        QRectF box(left, top, w, h);
        // Filled under the same rotation, so the background follows slanted text.
        if (backMode_ == BACK_OPAQUE) p_->fillRect(box, Q(backColor_));
        p_->setPen(Q(textColor_));
        // drawText expects the baseline, which lies one ascent below the top.
        p_->drawText(QPointF(left, top + fm.ascent()), s);
        p_->restore();
    }
    // Measures in device pixels and divides by Scale to get logical units, cutting off fractions:
    // 20 pixels at 254 dpi in hundredths of a millimetre are 200 units. Without a painter the size
    // is empty.
    Size TextExtent(std::u16string_view text) override {
        if (!p_) return {};
        QFontMetricsF fm(p_->font());
        double s = Scale();
        return {static_cast<int>(fm.horizontalAdvance(ToQ(text)) / s), static_cast<int>(fm.height() / s)};
    }
    Size DeviceSize() const override { return device_; }
    int DotsPerInchX() const override { return dpiX_; }
    int DotsPerInchY() const override { return dpiY_; }

    // printer side; a widget context has no document
    bool StartDocument(std::u16string_view) override { return false; }
    bool StartPage() override { return false; }
    bool EndPage() override { return false; }
    bool EndDocument() override { return false; }
    void Abort() override {}
    Rect PrintableArea() const override { return {0, 0, device_.cx, device_.cy}; }

protected:
    // Device pixels per logical unit. An inch has 2540 hundredths of a millimetre, so 254 dpi
    // gives 0.1. Pen widths and font sizes use this horizontal value; Dev uses the vertical
    // resolution for y.
    double Scale() const { return mapping_ == MAP_HUNDREDTH_MM ? dpiX_ / 2540.0 : 1.0; }
    // In the metric mapping y grows upwards, hence the minus. With origin (0, 0) at 600 dpi the
    // point (2540, -2540) lands on (600, 600), one inch right and one inch down.
    QPointF Dev(int x, int y) const {
        if (mapping_ == MAP_HUNDREDTH_MM)
            return {(x - origin_.x) * dpiX_ / 2540.0, -(y - origin_.y) * dpiY_ / 2540.0};
        return {double(x - origin_.x), double(y - origin_.y)};
    }
    // The y-up mapping can swap top and bottom, which would give a negative height; normalized
    // puts the corners in order.
    QRectF DevRect(int l, int t, int r, int b) const { return QRectF(Dev(l, t), Dev(r, b)).normalized(); }
    void ApplyPen() {
        if (!p_) return;
        if (pen_.style == PEN_NULL) {
            p_->setPen(Qt::NoPen);
            return;
        }
        QPen qp(Q(pen_.color));
        // Width 0 or 1 becomes a cosmetic pen, one device pixel at any resolution. Wider pens
        // scale with the mapping: 50 units at 254 dpi are 5 pixels.
        double w = pen_.width <= 1 ? 0.0 : pen_.width * Scale();
        qp.setWidthF(w);
        qp.setCosmetic(w == 0.0);
        qp.setStyle(pen_.style == PEN_DASH ? Qt::DashLine : pen_.style == PEN_DOT ? Qt::DotLine : Qt::SolidLine);
        p_->setPen(qp);
    }
    void ApplyBrush() {
        if (p_) p_->setBrush(brush_.hollow ? QBrush(Qt::NoBrush) : QBrush(Q(brush_.color)));
    }
    void ApplyFont() {
        // Until SetFont is called the dialog font applies, without scaling.
        if (p_) p_->setFont(hasFont_ ? FontFrom(font_, Scale()) : DialogFont());
    }
    // Not owned. While it is null the drawing calls do nothing, but the state below is still kept.
    QPainter* p_ = nullptr;
    Pen pen_;
    Brush brush_;
    LogFont font_;
    bool hasFont_ = false;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF backColor_ = RGB(255, 255, 255);
    BackMode backMode_ = BACK_OPAQUE;
    unsigned align_ = 0;
    Mapping mapping_ = MAP_PIXELS;
    Point origin_;
    // Kept in logical units and converted only when a line is drawn.
    Point cur_;
    Size device_;
    int dpiX_ = 96, dpiY_ = 96;
};

class WidgetContext : public PainterContext {
public:
    // The base is constructed before painter_, so it starts without a painter and is attached in
    // the body. The painter stays active on the widget until this context is destroyed; Qt allows
    // such painters only during the widget's paint event.
    explicit WidgetContext(QWidget* w) : painter_(w) {
        Attach(&painter_, {w->width(), w->height()}, w->logicalDpiX(), w->logicalDpiY());
    }

private:
    QPainter painter_;
};

// A real printer through Qt.
class QtPrinterContext : public PainterContext {
public:
    QtPrinterContext(const PageSetup& setup, const PrintTarget& target)
        : printer_(QPrinter::HighResolution), name_(target.printerName) {
        // The full name: Qt keeps its default printer for a name it does not know.
        if (!name_.empty()) printer_.setPrinterName(ToQ(name_));
        // A file named in the request wins over the override from the environment. If both are
        // empty, output goes to the printer.
        file_ = !target.outputFile.empty() ? target.outputFile : PrintFileOverride();
        if (!file_.empty()) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(ToQ(file_));
        }
        if (setup.mode) {
            SetPaper(printer_, setup.mode->paperSize);
            printer_.setPageOrientation(setup.mode->orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
        // The page is laid out from the printable size before the document
        // starts: the resolution must be the printer's from the outset.
        dpiX_ = dpiY_ = printer_.resolution();
    }
    std::u16string PrinterName() const override { return name_; }
    std::u16string OutputFile() const override { return file_; }
    bool Valid() const { return printer_.isValid(); }
    bool StartDocument(std::u16string_view title) override {
        printer_.setDocName(ToQ(title));
        if (!painter_.begin(&printer_)) return false;
        // the painter's origin is the corner of the printable area, as a printer context's is
        QRect area = printer_.pageLayout().paintRectPixels(printer_.resolution());
        // Has to follow begin, which would otherwise reset the pen, brush and font applied here.
        Attach(&painter_, {area.width(), area.height()}, printer_.resolution(), printer_.resolution());
        first_ = true;
        return true;
    }
    bool StartPage() override {
        if (!painter_.isActive()) return false;
        // begin has already opened the first page, so only later pages need newPage.
        if (!first_) printer_.newPage();
        first_ = false;
        return true;
    }
    // Does not turn the page; the next StartPage does, so no blank page follows the last one.
    bool EndPage() override { return painter_.isActive(); }
    bool EndDocument() override { return painter_.isActive() && painter_.end(); }
    // Acts only while a document is open: after EndDocument the painter is inactive, and a late
    // Abort leaves the finished file in place.
    void Abort() override {
        if (painter_.isActive()) {
            printer_.abort();
            painter_.end();
            // Qt writes out what was drawn even so: a cancelled file goes.
            if (!file_.empty()) QFile::remove(ToQ(file_));
        }
    }
    Rect PrintableArea() const override {
        QRect r = printer_.pageLayout().paintRectPixels(printer_.resolution());
        // QRect::right is the last column inside, while Rect's right is exclusive. Left 100 and
        // width 4000 give right() 4099, stored as 4100; the bottom works alike.
        return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }

private:
    QPrinter printer_;
    QPainter painter_;
    std::u16string name_, file_;
    bool first_ = true;
};

// The driver's printer: records every page.
class RecordingPrinter : public PrinterContext {
public:
    explicit RecordingPrinter(std::shared_ptr<RecordingContext> rec) : rec_(std::move(rec)) {}
    void SetPen(const Pen& pen) override { rec_->SetPen(pen); }
    void SetBrush(const Brush& brush) override { rec_->SetBrush(brush); }
    void SetFont(const LogFont& font) override { rec_->SetFont(font); }
    void SetTextColor(COLORREF c) override { rec_->SetTextColor(c); }
    void SetBackColor(COLORREF c) override { rec_->SetBackColor(c); }
    void SetBackMode(BackMode m) override { rec_->SetBackMode(m); }
    void SetTextAlign(unsigned align) override { rec_->SetTextAlign(align); }
    void SetMapping(Mapping m) override { rec_->SetMapping(m); }
    void SetOrigin(int x, int y) override { rec_->SetOrigin(x, y); }
    void MoveTo(int x, int y) override { rec_->MoveTo(x, y); }
    void LineTo(int x, int y) override { rec_->LineTo(x, y); }
    void Polyline(const Point* pts, int count) override { rec_->Polyline(pts, count); }
    void Rectangle(int l, int t, int r, int b) override { rec_->Rectangle(l, t, r, b); }
    void Ellipse(int l, int t, int r, int b) override { rec_->Ellipse(l, t, r, b); }
    void FillRect(const Rect& r, COLORREF c) override { rec_->FillRect(r, c); }
    void TextOut(int x, int y, std::u16string_view text) override { rec_->TextOut(x, y, text); }
    Size TextExtent(std::u16string_view text) override { return rec_->TextExtent(text); }
    Size DeviceSize() const override { return rec_->DeviceSize(); }
    int DotsPerInchX() const override { return rec_->DotsPerInchX(); }
    int DotsPerInchY() const override { return rec_->DotsPerInchY(); }
    bool StartDocument(std::u16string_view) override { return true; }
    bool StartPage() override {
        rec_->NewPage();
        return true;
    }
    bool EndPage() override { return true; }
    bool EndDocument() override { return true; }
    void Abort() override {}
    Rect PrintableArea() const override {
        Size s = rec_->DeviceSize();
        return {0, 0, s.cx, s.cy};
    }

private:
    std::shared_ptr<RecordingContext> rec_;
};

}  // namespace

// paperSize is a Windows paper number, for example 9 for A4. Zero, negative and unknown numbers
// leave the printer's paper as it is.
void SetPaper(QPrinter& printer, int paperSize) {
    if (paperSize <= 0) return;
    const QPageSize::PageSizeId id = QPageSize::id(paperSize);
    if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));
}

// Starts from the dialog font, so an empty face name and a weight of 0 keep that font's values.
// scale turns logical heights into device pixels.
QFont FontFrom(const LogFont& lf, double scale) {
    QFont f = DialogFont();
    std::u16string_view face(lf.faceName, TextLen(lf.faceName, 32));
    if (!face.empty()) f.setFamily(ToQ(face));
    if (lf.height != 0) {
        int px = static_cast<int>(std::abs(lf.height) * scale);
        // a positive height is the cell height, which includes the internal leading
        if (lf.height > 0) px = px * 4 / 5;
        // setPixelSize does not accept 0, which a small height at a small scale would come to.
        f.setPixelSize(std::max(px, 1));
    } else if (scale != 1.0) {
        f.setPixelSize(std::max(static_cast<int>(11 * scale), 1));
    }
    if (lf.weight > 0) f.setWeight(static_cast<QFont::Weight>(std::clamp(lf.weight, 100, 900)));
    f.setItalic(lf.italic != 0);
    f.setUnderline(lf.underline != 0);
    f.setStrikeOut(lf.strikeOut != 0);
    // The low two bits hold the pitch; 1 asks for a fixed one.
    if ((lf.pitchAndFamily & 3) == 1) f.setFixedPitch(true);
    return f;
}

std::unique_ptr<DrawContext> MakeWidgetContext(QWidget* w) { return std::make_unique<WidgetContext>(w); }

// Lends dc to the window for the length of one MSG_PAINT; a PaintScope opened in the handler picks
// it up from the record. The previous values are put back, so nested paints work. The record is
// looked up again because the handler may destroy the window.
void PaintInto(WinRec* r, DrawContext& dc) {
    Window id = r->id;
    bool was = r->inPaint;
    DrawContext* old = r->paintDc;
    r->inPaint = true;
    r->paintDc = &dc;
    Deliver(id, MSG_PAINT, 0, 0);
    if (WinRec* rr = Find(id)) {
        rr->inPaint = was;
        rr->paintDc = old;
    }
}

std::unique_ptr<PrinterContext> MakeRecordingPrinter(std::shared_ptr<RecordingContext> rec) {
    return std::make_unique<RecordingPrinter>(std::move(rec));
}

}  // namespace kit

using namespace kit;

FontHandle MakeFont(const LogFont& lf) {
    std::lock_guard lock(g_fontMutex);
    FontHandle h = g_nextFont++;
    g_fonts[h] = lf;
    return h;
}

void FreeFont(FontHandle font) {
    std::lock_guard lock(g_fontMutex);
    g_fonts.erase(font);
}

// The pointer leads into the table. Map entries do not move when others are added or removed, so
// it holds until FreeFont is called for this handle.
const LogFont* FontDescription(FontHandle font) {
    std::lock_guard lock(g_fontMutex);
    auto it = g_fonts.find(font);
    return it == g_fonts.end() ? nullptr : &it->second;
}

Size FontCellSize(const LogFont& lf) {
    // Under the driver the size comes from arithmetic alone, so layouts do not depend on the
    // installed fonts: height 0 gives 6 by 13, and -26 gives 12 by 26.
    if (Driver()) {
        int h = lf.height == 0 ? 13 : std::abs(lf.height);
        return {h * 6 / 13, h};
    }
    QFontMetrics fm(FontFrom(lf, 1.0));
    return {fm.averageCharWidth(), fm.height()};
}

PaintScope::PaintScope(Window hWnd) : hWnd_(hWnd), dc_(nullptr) {
    WinRec* r = Find(hWnd);
    if (r && r->inPaint) dc_ = r->paintDc;
    if (!dc_) {
        // outside a paint nothing reaches the screen
        static RecordingContext nowhere;
        // One context serves all scopes opened outside a paint, so it is emptied each time;
        // otherwise the recorded calls would pile up.
        nowhere.Clear();
        dc_ = &nowhere;
    }
}

// The context is only borrowed, from PaintInto or the static one, so nothing is released here.
PaintScope::~PaintScope() = default;

DrawContext& PaintScope::dc() { return *dc_; }

Rect PaintScope::area() const { return ClientRect(hWnd_); }

bool PaintScope::erase() const { return true; }

// ---- printers -------------------------------------------------------------------

PrinterMode* NewPrinterMode() { return new PrinterMode{}; }

void FreePrinterMode(PrinterMode* mode) { delete mode; }

std::u16string PrintFileOverride() {
    const char* pdf = std::getenv("RIVORA_PRINT_PDF");
    // An empty variable counts as unset.
    if (!pdf || !*pdf) return {};
    return FromQ(QString::fromLocal8Bit(pdf));
}

// Gives the driver's recording printer, a Qt printer, or null when there is none to use. A driver
// that uses real printers takes the Qt path as well and is told the printer and file afterwards.
std::unique_ptr<PrinterContext> OpenPrinter(const PageSetup& setup, const PrintTarget& target) {
    TestDriver* drv = Driver();
    if (drv && !drv->UsesRealPrinters()) {
        // the driver's records live on the UI thread
        std::unique_ptr<PrinterContext> made;
        CallOnUi([&]() -> intptr_t {
            // Asked for again on the UI thread, since the driver seen above may have gone by then.
            // Capturing made by reference works because the caller waits for the call.
            if (TestDriver* d = Driver()) made = d->MakePrinter();
            return 0;
        });
        return made;
    }
    // Without any printer Qt falls back to PDF output with no file and still
    // calls its printer valid: that is no printer unless a file is named.
    if (target.outputFile.empty() && PrintFileOverride().empty() && QPrinterInfo::availablePrinterNames().isEmpty())
        return nullptr;
    auto p = std::make_unique<QtPrinterContext>(setup, target);
    if (!p->Valid()) return nullptr;
    if (drv) {
        const PrintTarget seen{p->PrinterName(), p->OutputFile()};
        CallOnUi([&]() -> intptr_t {
            if (TestDriver* d = Driver()) d->NoteRealPrinter(seen);
            return 0;
        });
    }
    return p;
}

// A worker repeats the call on the UI thread and waits for the text. An empty result means that no
// default printer is set.
std::u16string DefaultPrinterName() {
    if (!OnUiThread()) {
        std::u16string out;
        CallOnUi([&]() -> intptr_t {
            out = DefaultPrinterName();
            return 0;
        });
        return out;
    }
    if (TestDriver* d = Driver()) return d->DefaultPrinter();
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return {};
    return FromQ(info.printerName());
}
