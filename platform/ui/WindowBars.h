// Scroll bars of plain windows (the handheld terminal), as opposed to the
// scroll-bar controls of dialogs. A bar shows at the client area's right
// (vertical) or bottom edge while its range holds more than a page; user
// actions reach the window as MSG_VSCROLL / MSG_HSCROLL with lParam 0, and
// the bar moves only when the procedure sets the new position.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

// Range min..max, page and position (clamped as for controls).
bool SetWindowScrollBar(Window hWnd, bool vertical, const ScrollInfo& info);
bool SetWindowScrollPos(Window hWnd, bool vertical, int pos);
ScrollInfo WindowScrollBar(Window hWnd, bool vertical);
bool WindowScrollBarShown(Window hWnd, bool vertical);
