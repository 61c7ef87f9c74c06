// The terminal's character screen: a buffer of 10 rows of 20 cells with a
// cursor, line wrap and scrolling, and the view onto it. No UI kit here:
// what the window must do goes through TermView.
#pragma once

#include <cstdint>

struct TERM_SCREEN {
    std::uint16_t rows;
    std::uint16_t columns;
    std::uint16_t topRow;          // first buffer row shown at the top
    std::uint16_t leftColumn;      // first buffer column shown at the left
    std::uint16_t visibleRows;     // whole rows in the client height
    std::uint16_t visibleColumns;  // whole columns in the client width
    std::uint16_t cursorRow;
    std::uint16_t cursorColumn;
    std::uint16_t cellHeight;
    std::uint16_t cellWidth;
    std::uint16_t hasFocus;
    // rows x (columns + 1) cells; the last cell of each row stays 0.
    char16_t* cells;
};
extern TERM_SCREEN g_TermScreen;

constexpr std::uint16_t kTermRows = 10;
constexpr std::uint16_t kTermColumns = 20;

struct TermRect {
    int left, top, right, bottom;
};

// What the screen needs of the window that shows it.
class TermView {
public:
    virtual ~TermView() = default;
    // Marks an area (nullptr: all of it) for repainting with erasing.
    virtual void Invalidate(const TermRect* area) = 0;
    // Repaints what is marked, now.
    virtual void Update() = 0;
    // Moves the client area's pixels by dx, dy; the uncovered part is repainted.
    virtual void ScrollClient(int dx, int dy) = 0;
    // Range 0..max with page, position pos.
    virtual void SetScrollBar(bool vertical, int max, int page, int pos) = 0;
    virtual void SetScrollPos(bool vertical, int pos) = 0;
    virtual void HideCaret() = 0;
    virtual void ShowCaret() = 0;
};
// The view the operations below act on; nullptr: none (nothing is shown).
void SetTermView(TermView* view);

// The zero-filled buffer on first use; false when it cannot be had.
bool AllocTermScreen();
// Frees the buffer (end of program, tests).
void FreeTermScreen();
// After a size change: measures the view from the cell and client sizes,
// returns view and cursor to the top left (the characters stay) and sets the
// scroll bars.
void LayoutTermScreen(int cellWidth, int cellHeight, int clientWidth, int clientHeight);

void ClearTermScreen();
void ScrollTermRows(int n);
void ScrollTermColumns(int n);
void ShowTermCursor();
void PutTermChar(std::uint8_t ch);

// Cell (row, column) of the buffer; 0 when there is none.
char16_t TermCell(int row, int column);
// True when the cursor cell lies in the view.
bool TermCursorInView();
