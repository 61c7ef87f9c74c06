// Windows, dialogs, messages, timers and the message loop.
//
// A window is an id in the kit's table. Ids are never reused, so a message
// to a window that has gone is dropped instead of reaching a newer one.
// All windows live on the one UI thread (the thread that called UiInit).
// Functions marked "any thread" may be called from workers; everything else
// belongs to the UI thread.
#pragma once

#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/WindowId.h"

#include <cstdint>
#include <string>
#include <string_view>

// Procedure of a window or dialog: switches on the message and control id.
using WindowProc = intptr_t (*)(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam);

// ---- Messages -------------------------------------------------------------
enum : unsigned {
    MSG_CREATE = 0x0001,      // window created; return -1 to fail the creation
    MSG_DESTROY = 0x0002,     // window about to go; its controls still exist
    MSG_SIZE = 0x0005,        // client size changed: lParam = MakeParam(width, height)
    MSG_SETFOCUS = 0x0007,    // the window gained the keyboard focus
    MSG_KILLFOCUS = 0x0008,   // the window lost it
    MSG_PAINT = 0x000F,       // paint the client area (use PaintScope)
    MSG_CLOSE = 0x0010,       // close box of a window; DefaultWindowProc destroys it
    MSG_CHAR = 0x0102,        // wParam = the UTF-16 character typed
    MSG_INITDIALOG = 0x0110,  // wParam = the control that gets the default focus,
                              // lParam = the param of RunDialog; return nonzero
                              // to give it the focus, 0 when the procedure set it
    MSG_COMMAND = 0x0111,     // wParam = MakeParam(control or menu id, notification),
                              // lParam = the control's window (0 for menus)
    MSG_TIMER = 0x0113,       // wParam = timer id
    MSG_HSCROLL = 0x0114,     // wParam = MakeParam(scroll code, thumb position),
    MSG_VSCROLL = 0x0115,     //   lParam = the scroll-bar control
    MSG_LBUTTONDOWN = 0x0201, // client coordinates: lParam = MakeParam(x, y)
    MSG_LBUTTONUP = 0x0202,
    MSG_LBUTTONDBLCLK = 0x0203,
    MSG_RBUTTONDOWN = 0x0204,
    MSG_RBUTTONUP = 0x0205,
    WM_USER = 0x0400,         // private messages; the code goes in wParam
};

// Notification codes (high word of a command's wParam).
enum : unsigned {
    NOTIFY_CLICKED = 0,     // button, check box, radio, menu item
    NOTIFY_SELCHANGE = 1,   // list or combo: the USER changed the selection
    NOTIFY_DBLCLK = 2,      // list: double click on a line
    NOTIFY_CHANGE = 3,      // edit or combo edit field: the user changed the text
    NOTIFY_SETFOCUS = 4,    // control gained the focus
    NOTIFY_KILLFOCUS = 5,   // control lost it
};

// Scroll codes (low word of a scroll message's wParam).
enum : unsigned {
    SCROLL_LINEUP = 0,         // also line left
    SCROLL_LINEDOWN = 1,       // also line right
    SCROLL_PAGEUP = 2,
    SCROLL_PAGEDOWN = 3,
    SCROLL_THUMBPOSITION = 4,  // thumb released at the position in the high word
    SCROLL_THUMBTRACK = 5,     // thumb being dragged
    SCROLL_TOP = 6,            // also left end
    SCROLL_BOTTOM = 7,         // also right end
    SCROLL_ENDSCROLL = 8,
};

// Command ids of the standard buttons and the answers of message boxes.
enum : int { ID_OK = 1, ID_CANCEL = 2, ID_YES = 6, ID_NO = 7 };

constexpr uintptr_t MakeParam(unsigned low, unsigned high) {
    return static_cast<uintptr_t>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr unsigned LowPart(uintptr_t v) { return static_cast<unsigned>(v & 0xFFFFu); }
constexpr unsigned HighPart(uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFFu); }
constexpr int CommandId(uintptr_t wParam) { return static_cast<int>(LowPart(wParam)); }
constexpr unsigned CommandCode(uintptr_t wParam) { return HighPart(wParam); }
constexpr unsigned ScrollCode(uintptr_t wParam) { return LowPart(wParam); }
constexpr int ScrollThumb(uintptr_t wParam) { return static_cast<int>(HighPart(wParam)); }
// Mouse coordinates are signed 16-bit.
constexpr int MouseX(intptr_t lParam) { return static_cast<std::int16_t>(lParam & 0xFFFF); }
constexpr int MouseY(intptr_t lParam) { return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF); }

// ---- Start and main loop ----------------------------------------------------
// Creates the application object on the calling thread, which becomes the UI
// thread. Idempotent. argv may be null.
void UiInit(int argc = 0, char** argv = nullptr);
bool OnUiThread();  // any thread
// Runs until PostQuit; returns its code. Posted messages, worker sends and
// timers are served here and in every modal loop.
int RunMainLoop();
void PostQuit(int exitCode);  // any thread
// After the main loop: destroys every window; workers that still send, post
// or ask for a box get 0 at once (nobody waits for them any more).
void UiShutdown();
bool UiEnded();  // any thread
// UI thread: serves what is queued now (posts, worker sends and requests),
// for a wait on a worker that may itself be waiting for the UI thread.
void ServeQueue();

// ---- Windows ------------------------------------------------------------------
enum : unsigned {
    WIN_OVERLAPPED = 1u << 0,  // caption, system menu, sizing frame, min/max boxes
    WIN_CHILD = 1u << 1,       // child window inside the client area of its parent
    WIN_VISIBLE = 1u << 2,     // shown at once (otherwise ShowWindow shows it)
};

struct WindowClass {
    std::u16string_view name;
    WindowProc proc = nullptr;
    COLORREF background = RGB(255, 255, 255);  // the erased client area
    int iconId = 0;
};

// Registering the same name again with the same procedure succeeds.
bool RegisterWindowClass(const WindowClass& wc);
// Creates a window of a registered class; the outer rectangle is in screen
// pixels for top-level windows and in parent client pixels for child windows.
// MSG_CREATE is sent before the window shows; a result of -1 fails the
// creation (kNoWindow returned). The first overlapped window is the main window.
Window CreateAppWindow(std::u16string_view className, std::u16string_view title, unsigned style,
                       const Rect& outer, Window parent = kNoWindow);
// Default handling: MSG_CLOSE destroys the window; everything else gives 0.
intptr_t DefaultWindowProc(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam);
// Sends MSG_DESTROY, then removes the window, its controls and its timers.
bool DestroyWindow(Window hWnd);
bool IsWindow(Window hWnd);  // any thread
Window MainWindow();          // any thread; kNoWindow before it exists / after it is gone
// This process's innermost active modal dialog, else the main window. Any thread.
Window ForegroundWindow();
// Attaches menu resource menuId; its items send MSG_COMMAND (id, NOTIFY_CLICKED, 0).
bool AttachMenu(Window hWnd, int menuId);

void ShowWindow(Window hWnd, bool show);
bool IsWindowVisible(Window hWnd);
void EnableWindow(Window hWnd, bool enable);
bool IsWindowEnabled(Window hWnd);
// Outer rectangle in screen pixels (frame included); client rectangle from 0, 0.
Rect WindowRect(Window hWnd);
Rect ClientRect(Window hWnd);
bool MoveWindow(Window hWnd, const Rect& outer);
Window ParentOf(Window hWnd);
int ControlId(Window hWnd);  // 0 for windows that are not controls
void SetFocusTo(Window hWnd);
Window FocusWindow();
// Caption of a window or dialog, text of a control (see Controls.h). Any thread:
// from a worker the text is set on the UI thread while the worker waits.
void SetWindowText(Window hWnd, std::u16string_view text);
std::u16string WindowText(Window hWnd);
void ShowWaitCursor(bool wait);

// ---- Dialogs -------------------------------------------------------------------
// Runs dialog template templateId modally, owned by owner (kNoWindow: none).
// The owner is disabled while it runs. MSG_INITDIALOG comes first; the
// result is the value given to EndDialog, -1 when the template is missing.
// From a worker it runs on the UI thread while the worker waits.
intptr_t RunDialog(int templateId, Window owner, WindowProc proc, intptr_t param = 0);
// A modeless dialog from a template; it lives until DestroyWindow or EndDialog.
// Any thread (the procedure always runs on the UI thread).
Window CreateModelessDialog(int templateId, Window owner, WindowProc proc, intptr_t param = 0);
// Ends a modal dialog with result once its current message returns; a
// modeless dialog is destroyed.
bool EndDialog(Window hDlg, intptr_t result);
Window DialogItem(Window hDlg, int id);  // any thread; kNoWindow when there is no such control
bool IsModalDialog(Window hWnd);
// Dialog units to client pixels: x * base.cx / 4 and y * base.cy / 8, rounded.
// The base units come from the dialog font as the templates' own platform
// takes them: the rounded average width of the 52 letters A-Z a-z and the
// text height (6 x 13 for the kit's dialog font; the same before UiInit).
Size DialogBaseUnits();
int DialogUnitsX(int du);
int DialogUnitsY(int du);
void MapDialogRect(Window hDlg, Rect& r);

// ---- Messages between procedures ------------------------------------------------
// Any thread. Posted messages keep their order; a message for a window that
// no longer exists is dropped (PostMsg then returns false).
bool PostMsg(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam);
// Any thread. From the UI thread the procedure is called directly. From a
// worker the message joins the same queue as posts (so it keeps its place
// behind earlier posts) and the worker waits until the procedure returned;
// the UI thread serves it in whatever loop runs (main loop, modal dialog,
// message box). Gives 0 for a dead window or after the main loop ended.
intptr_t SendMsg(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam);
// A process-wide message number for a name, stable within the run (>= 0xC000).
unsigned RegisterAppMessage(std::u16string_view name);

// ---- Timers ---------------------------------------------------------------------
// Repeating timer per window and id: MSG_TIMER every ms milliseconds until
// stopped. Arming an armed id replaces it. A window's timers go with it.
bool ArmTimer(Window hWnd, unsigned id, unsigned ms);
bool StopTimer(Window hWnd, unsigned id);
// TickCount() is the platform's one millisecond clock (platform/Clock.h); the
// test driver moves it with SetTickCountForTest, so timers and the live time
// base of samples read the same clock.

// Waits ms without serving any message, as a pause between two commands to
// an instrument. Under the test driver the test clock moves on instead
// (no real time passes and no timer fires inside the pause).
void PauseUi(unsigned ms);

// ---- Painting ---------------------------------------------------------------------
// Marks r (nullptr: the whole client area) for painting; erase fills it with
// the background first. Inside the window's own paint the area is merged into
// that paint and no further paint is queued.
void InvalidateWindow(Window hWnd, const Rect* r = nullptr, bool erase = true);
// Paints at once when something is invalid.
void UpdateWindow(Window hWnd);
