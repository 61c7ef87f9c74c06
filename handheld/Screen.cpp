/*
 * Stores the terminal's characters and tracks the cursor and the visible part of the buffer, all
 * in g_TermScreen. PutTermChar writes at the cursor, wraps and moves the rows up when the buffer
 * is full, then lets the view follow through the scroll functions. AllocTermScreen must run before
 * characters can be stored, and LayoutTermScreen before the view has a size. Effects on the window
 * go through s_View; without a view only the state changes.
 */
#include "handheld/Screen.h"

#include <algorithm>
#include <new>

TERM_SCREEN g_TermScreen = {};

namespace {

TermView* s_View = nullptr;

// Clamps instead of wrapping: -1 becomes 0, 70000 becomes 65535.
std::uint16_t U16(int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF)); }

// Rows are columns + 1 cells apart, so with 20 columns row 2 starts at cell 42. Neither r nor the
// buffer is checked here.
char16_t* Row(int r) { return g_TermScreen.cells + r * (g_TermScreen.columns + 1); }

void Invalidate(const TermRect* area) {
    if (s_View) s_View->Invalidate(area);
}

// The first visible line or column after scrolling by n, as both axes do it.
int ScrolledStart(int start, int n, int total, int visible) {
    if (n < 0 && -n > start) return 0;
    // With 10 rows, 4 visible, start 5 and n = 3 the result is min(8, 6) = 6. When more is visible
    // than exists the limit is negative and becomes 0.
    int s = std::min(start + n, total - visible);
    return std::max(s, 0);
}

// Axis: rows (vertical) or columns.
void ScrollAxis(bool vertical, int n) {
    TERM_SCREEN& t = g_TermScreen;
    int old = vertical ? t.topRow : t.leftColumn;
    int fresh = vertical ? ScrolledStart(old, n, t.rows, t.visibleRows)
                         : ScrolledStart(old, n, t.columns, t.visibleColumns);
    // At either end nothing moves, so the window is not touched.
    if (fresh == old) return;
    (vertical ? t.topRow : t.leftColumn) = U16(fresh);
    if (!s_View) return;
    s_View->HideCaret();
    // The pixels move against the view: going from row 2 to row 5 with cells 13 high shifts them
    // by -39, upwards.
    if (vertical)
        s_View->ScrollClient(0, (old - fresh) * t.cellHeight);
    else
        s_View->ScrollClient((old - fresh) * t.cellWidth, 0);
    s_View->SetScrollPos(vertical, fresh);
    s_View->ShowCaret();
}

}  // namespace

void SetTermView(TermView* view) { s_View = view; }

bool AllocTermScreen() {
    TERM_SCREEN& t = g_TermScreen;
    if (t.cells) return true;
    t.rows = kTermRows;
    t.columns = kTermColumns;
    t.cells = new (std::nothrow) char16_t[kTermRows * (kTermColumns + 1)]();
    return t.cells != nullptr;
}

void FreeTermScreen() {
    delete[] g_TermScreen.cells;
    g_TermScreen = TERM_SCREEN{};
}

void LayoutTermScreen(int cellWidth, int cellHeight, int clientWidth, int clientHeight) {
    TERM_SCREEN& t = g_TermScreen;
    // A font without size would divide by zero; such a cell counts as one pixel.
    t.cellWidth = U16(std::max(cellWidth, 1));
    // Must be set before the divisions below, which rely on a divisor of at least 1 and drop
    // partly visible cells.
    t.cellHeight = U16(std::max(cellHeight, 1));
    t.topRow = t.leftColumn = t.cursorRow = t.cursorColumn = 0;
    t.visibleRows = U16(std::max(clientHeight, 0) / t.cellHeight);
    t.visibleColumns = U16(std::max(clientWidth, 0) / t.cellWidth);
    if (!s_View) return;
    s_View->SetScrollBar(true, t.rows, t.visibleRows, 0);
    s_View->SetScrollBar(false, t.columns, t.visibleColumns, 0);
}

void ClearTermScreen() {
    TERM_SCREEN& t = g_TermScreen;
    if (!t.cells) return;
    for (int r = 0; r < t.rows; ++r) std::fill_n(Row(r), t.columns, u' ');
    t.topRow = t.leftColumn = t.cursorRow = t.cursorColumn = 0;
    Invalidate(nullptr);
    if (s_View) s_View->Update();
}

void ScrollTermRows(int n) { ScrollAxis(true, n); }
void ScrollTermColumns(int n) { ScrollAxis(false, n); }

bool TermCursorInView() {
    const TERM_SCREEN& t = g_TermScreen;
    return t.topRow <= t.cursorRow && t.cursorRow < t.topRow + t.visibleRows && t.leftColumn <= t.cursorColumn &&
           t.cursorColumn < t.leftColumn + t.visibleColumns;
}

void ShowTermCursor() {
    if (TermCursorInView()) return;
    const TERM_SCREEN& t = g_TermScreen;
    // With topRow 2, 4 visible rows and the cursor in row 7, the scroll is 7 - 2 - 4 + 1 = 2,
    // which makes row 7 the last one shown.
    if (t.cursorRow < t.topRow)
        ScrollTermRows(t.cursorRow - t.topRow);
    else if (t.cursorRow >= t.topRow + t.visibleRows)
        ScrollTermRows(t.cursorRow - t.topRow - t.visibleRows + 1);
    if (t.cursorColumn < t.leftColumn)
        ScrollTermColumns(t.cursorColumn - t.leftColumn);
    else if (t.cursorColumn >= t.leftColumn + t.visibleColumns)
        ScrollTermColumns(t.cursorColumn - t.leftColumn - t.visibleColumns + 1);
}

void PutTermChar(std::uint8_t ch) {
    TERM_SCREEN& t = g_TermScreen;
    if (!t.cells) return;
    bool wasInView = TermCursorInView();
    // Marked before the cursor moves: its own cell and the one to the left, which a backspace
    // blanks.
    if (wasInView) {
        int from = std::max(t.cursorColumn - 1, 0) - t.leftColumn;
        int to = t.cursorColumn - t.leftColumn + 1;
        int top = (t.cursorRow - t.topRow) * t.cellHeight;
        TermRect cells = {from * t.cellWidth, top, to * t.cellWidth, top + t.cellHeight};
        Invalidate(&cells);
    }
    switch (ch) {
    case 0x08:
        // At column 0 a backspace does nothing; it does not go back to the row above.
        if (t.cursorColumn > 0) {
            --t.cursorColumn;
            Row(t.cursorRow)[t.cursorColumn] = u' ';
        }
        break;
    // The carriage return already advances the row, so a CR LF pair gives one new line.
    case 0x0A: break;
    case 0x0D:
        t.cursorColumn = 0;
        ++t.cursorRow;
        break;
    default:
        Row(t.cursorRow)[t.cursorColumn] = static_cast<char16_t>(ch);
        ++t.cursorColumn;
        break;
    }
    // Comes before the row check because wrapping can push the cursor past the last row. Together
    // both checks keep it inside the buffer for the next call.
    if (t.cursorColumn >= t.columns) {
        ++t.cursorRow;
        t.cursorColumn = 0;
    }
    if (t.cursorRow >= t.rows) {
        // Copying in ascending order reads each row before it is overwritten. The top row is lost.
        for (int r = 1; r < t.rows; ++r) std::copy_n(Row(r), t.columns, Row(r - 1));
        std::fill_n(Row(t.rows - 1), t.columns, u' ');
        t.cursorRow = U16(t.rows - 1);
        Invalidate(nullptr);
    }
    // Follows the cursor only if it was visible before, so a view scrolled elsewhere stays put.
    if (wasInView && !TermCursorInView()) ShowTermCursor();
}

char16_t TermCell(int row, int column) {
    const TERM_SCREEN& t = g_TermScreen;
    // Column t.columns is allowed: it is the closing zero cell of the row.
    if (!t.cells || row < 0 || row >= t.rows || column < 0 || column > t.columns) return 0;
    return g_TermScreen.cells[row * (t.columns + 1) + column];
}
