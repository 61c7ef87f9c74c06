// The handheld program only; the desktop has a frame of its own.
#include "handheld/TermWnd.h"

#if RIV_HANDHELD

#include "handheld/Screen.h"
#include "link/LinkPort.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"

#include <algorithm>

FontHandle g_hBigFont = 0;

namespace {

// The caret is drawn by the window itself: a filled cell at the cursor,
// hidden while the hide count is above 0 (a new caret starts hidden).
struct Caret {
    Window owner = kNoWindow;
    Rect cell;
    int hidden = 0;
    bool visible() const { return owner != kNoWindow && hidden == 0; }
};
Caret s_Caret;

// Asks for a repaint only; OnPaint then draws the cell or leaves it out, depending on the caret's
// state.
void InvalidateCaret() {
    if (s_Caret.owner != kNoWindow) InvalidateWindow(s_Caret.owner, &s_Caret.cell, true);
}

void CreateCaret(Window hWnd, int width, int height) {
    // The old caret's area is marked while its owner and cell are still known.
    InvalidateCaret();
    s_Caret = Caret{hWnd, {0, 0, width, height}, 1};
}

void DestroyCaret() {
    InvalidateCaret();
    s_Caret = Caret{};
}

// Keeps the size. A visible caret has both its old and its new cell repainted, so no copy stays
// behind.
void PlaceCaret(int x, int y) {
    bool was = s_Caret.visible();
    if (was) InvalidateCaret();
    s_Caret.cell = {x, y, x + s_Caret.cell.Width(), y + s_Caret.cell.Height()};
    if (was) InvalidateCaret();
}

void HideCaret() {
    // Calls nest: two hides need two shows. Only the step from visible to hidden needs a repaint.
    if (s_Caret.owner == kNoWindow) return;
    if (s_Caret.visible()) InvalidateCaret();
    ++s_Caret.hidden;
}

void ShowCaret() {
    // A surplus call is ignored, so the count cannot fall below 0.
    if (s_Caret.owner == kNoWindow || s_Caret.hidden == 0) return;
    if (--s_Caret.hidden == 0) InvalidateCaret();
}

class WindowTermView : public TermView {
public:
    void Use(Window w) { w_ = w; }
    void Invalidate(const TermRect* a) override {
        if (!a) {
            InvalidateWindow(w_, nullptr, true);
            return;
        }
        Rect r{a->left, a->top, a->right, a->bottom};
        InvalidateWindow(w_, &r, true);
    }
    void Update() override { UpdateWindow(w_); }
    void ScrollClient(int dx, int dy) override {
        // Nothing but the background and the caret is drawn, so repainting
        // the uncovered strip is the whole scroll.
        Rect c = ClientRect(w_);
        Rect strip = c;
        // With a client bottom of 260 and dy = -39 the strip runs from 221 to 260. The limits keep
        // it inside the client area when the shift exceeds its size.
        if (dy < 0) strip.top = std::max(c.bottom + dy, c.top);
        if (dy > 0) strip.bottom = std::min(c.top + dy, c.bottom);
        if (dx < 0) strip.left = std::max(c.right + dx, c.left);
        if (dx > 0) strip.right = std::min(c.left + dx, c.right);
        InvalidateWindow(w_, &strip, true);
    }
    void SetScrollBar(bool vertical, int max, int page, int pos) override {
        ScrollInfo s;
        s.max = max;
        s.page = page;
        s.pos = pos;
        SetWindowScrollBar(w_, vertical, s);
    }
    void SetScrollPos(bool vertical, int pos) override { SetWindowScrollPos(w_, vertical, pos); }
    // The qualifier reaches the caret function above; without it the method would call itself.
    void HideCaret() override { ::HideCaret(); }
    void ShowCaret() override { ::ShowCaret(); }

private:
    Window w_ = kNoWindow;
};

WindowTermView s_View;

LogFont TermFont() {
    LogFont lf;
    lf.height = 13;
    TextCopy(lf.faceName, std::size(lf.faceName), u"Tahoma");
    return lf;
}

// Turns a scroll bar message into a relative step. ScrollTermRows and ScrollTermColumns limit it,
// so the top and bottom cases may overshoot by the whole length.
void OnScroll(bool vertical, uintptr_t wParam) {
    const TERM_SCREEN& t = g_TermScreen;
    int visible = vertical ? t.visibleRows : t.visibleColumns;
    int start = vertical ? t.topRow : t.leftColumn;
    int total = vertical ? t.rows : t.columns;
    int n = 0;
    switch (ScrollCode(wParam)) {
    case SCROLL_LINEUP: n = -1; break;
    case SCROLL_LINEDOWN: n = 1; break;
    // A page is one less than what is visible, leaving one line in sight as overlap: with 5
    // visible rows the step is 4.
    case SCROLL_PAGEUP: n = 1 - visible; break;
    case SCROLL_PAGEDOWN: n = visible - 1; break;
    // The thumb gives an absolute position, so the current start is subtracted.
    case SCROLL_THUMBPOSITION: n = ScrollThumb(wParam) - start; break;
    case SCROLL_TOP: n = -total; break;
    case SCROLL_BOTTOM: n = total; break;
    default: return;
    }
    if (vertical)
        ScrollTermRows(n);
    else
        ScrollTermColumns(n);
}

void OnSetFocus(Window hWnd) {
    TERM_SCREEN& t = g_TermScreen;
    t.hasFocus = 1;
    // Takes its size from the last layout. The caret starts with a hide count of 1 and stays
    // hidden if the cursor is outside the view.
    CreateCaret(hWnd, t.cellWidth, t.cellHeight);
    if (TermCursorInView()) {
        PlaceCaret((t.cursorColumn - t.leftColumn) * t.cellWidth, (t.cursorRow - t.topRow) * t.cellHeight);
        ShowCaret();
    }
}

void OnKillFocus() {
    g_TermScreen.hasFocus = 0;
    HideCaret();
    DestroyCaret();
}

void OnPaint(Window hWnd) {
    PaintScope ps(hWnd);
    PrepareTermPaint(hWnd, ps.dc(), ps.area());
    // Drawn last, over whatever the window painted.
    if (s_Caret.owner == hWnd && s_Caret.visible()) ps.dc().FillRect(s_Caret.cell, RGB(0, 0, 0));
}

}  // namespace

int InitTermScreen(Window hWnd) {
    // The font is created together with the buffer, so later size messages do not create another
    // one.
    if (!g_TermScreen.cells) {
        if (!AllocTermScreen()) return 0;
        g_hBigFont = MakeFont(TermFont());
    }
    // The view needs its window first, because LayoutTermScreen sets the scroll bars through it.
    s_View.Use(hWnd);
    SetTermView(&s_View);
    const LogFont* lf = FontDescription(g_hBigFont);
    // Falls back to the built-in description when the handle has none.
    Size cell = FontCellSize(lf ? *lf : TermFont());
    Rect c = ClientRect(hWnd);
    LayoutTermScreen(cell.cx, cell.cy, c.Width(), c.Height());
    return 1;
}

void PrepareTermPaint(Window, DrawContext& dc, const Rect&) {
    const LogFont* lf = FontDescription(g_hBigFont);
    dc.SetFont(lf ? *lf : TermFont());
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBackColor(RGB(255, 255, 255));
}

TermCaret TermCaretState() { return {s_Caret.owner != kNoWindow, s_Caret.visible(), s_Caret.cell}; }

intptr_t TermWndProc(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
    case MSG_CHAR: {
        // Only the low 8 bits are kept: a key code of 0x20AC becomes 0xAC.
        auto byte = static_cast<std::uint8_t>(wParam & 0xFF);
        if (g_hComm == -1)
            PutTermChar(byte);
        else
            WriteCommByte(byte);  // no local echo; a failed write is lost
        break;
    }
    case MSG_VSCROLL: OnScroll(true, wParam); break;
    case MSG_HSCROLL: OnScroll(false, wParam); break;
    // Each size change also puts cursor and view back to the top left.
    case MSG_SIZE: InitTermScreen(hWnd); break;
    case MSG_SETFOCUS: OnSetFocus(hWnd); break;
    case MSG_KILLFOCUS: OnKillFocus(); break;
    case MSG_PAINT: OnPaint(hWnd); return 0;
    case MSG_DESTROY:
        // Reset without a repaint request, since the window is going away.
        if (s_Caret.owner == hWnd) s_Caret = Caret{};
        // Later screen calls then change only the buffer and no longer reach the destroyed window.
        SetTermView(nullptr);
        // Destroying the terminal ends the program's loop.
        PostQuit(0);
        break;
    default: break;
    }
    // Apart from painting, the messages handled above also go on to the default procedure.
    return DefaultWindowProc(hWnd, msg, wParam, lParam);
}

#endif
