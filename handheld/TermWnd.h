// The terminal child window of the handheld's main window: keys go to the
// instrument while the port is open, into the screen buffer otherwise.
#pragma once

#include "platform/ui/Draw.h"
#include "platform/ui/Window.h"

inline constexpr char16_t kTermClass[] = u"TermClass";
constexpr int IDI_TERM = 122;

// The terminal's font, replaced by the measuring dialogs' readout font
// while they run; freed at the end of the program.
extern FontHandle g_hBigFont;

intptr_t TermWndProc(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam);
// First use: the buffer and the font; every time: the cell size and the
// view of the window. 0 when the buffer cannot be had.
int InitTermScreen(Window hWnd);
void PrepareTermPaint(Window hWnd, DrawContext& dc, const Rect& area);

// What the window shows of the caret (tests, paint).
struct TermCaret {
    bool exists = false;
    bool visible = false;
    Rect cell;
};
TermCaret TermCaretState();
