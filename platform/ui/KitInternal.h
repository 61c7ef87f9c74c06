// Inside of the kit: the window table, the message queue and the Qt widgets
// behind the windows. Only the kit's own sources include this.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Draw.h"
#include "platform/ui/Resource.h"
#include "platform/ui/Window.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QEventLoop;
class TestDriver;
struct TextFit;

class QPrinter;

namespace kit {

QString ToQ(std::u16string_view s);
std::u16string FromQ(const QString& s);
// "\r\n", "\r" and "\n" all become "\n".
QString LineBreaks(std::u16string_view s);

enum class Kind { TopWindow, ChildWindow, Dialog, Control };

struct ListLine {
    std::u16string text;
    intptr_t data = 0;
};

struct WinRec {
    Window id = kNoWindow;
    Kind kind = Kind::TopWindow;
    WindowProc proc = nullptr;
    QWidget* widget = nullptr;  // outer widget
    QWidget* client = nullptr;  // widget that paints and takes the mouse
    Window parent = kNoWindow;  // owner (dialogs) or parent (children, controls)
    std::vector<Window> controls;  // dialogs: in template order
    std::u16string title;
    // dialogs
    int templateId = 0;
    const DialogTemplate* tmpl = nullptr;
    bool modal = false;
    bool ended = false;
    intptr_t result = 0;
    QEventLoop* loop = nullptr;
    // painting
    bool inPaint = false;
    DrawContext* paintDc = nullptr;
    int paintCount = 0;
    QRect invalidated;  // what the program asked to paint again since the driver last took it
    // controls
    int ctlId = 0;
    ControlKind ctlKind = CTL_STATIC;
    unsigned style = 0;
    int limit = 0;
    std::u16string text;  // raw text of statics and buttons (with "&")
    bool visible = true;
    bool checked = false;
    std::vector<ListLine> lines;
    int sel = LB_ERR;
    int top = 0;
    std::vector<int> tabStops;
    ScrollInfo scroll;
    bool disableNoScroll = false;
    bool enabled = true;
    int modalDisabled = 0;  // owner of that many running modal dialogs
    bool destroying = false;
};

// The table; lookups from workers take the mutex, changes happen on the UI
// thread under it.
WinRec* Find(Window w);  // UI thread
bool Exists(Window w);   // any thread

// Calls the window's procedure (UI thread); 0 for dead windows or controls.
intptr_t Deliver(Window w, unsigned msg, uintptr_t wParam, intptr_t lParam);
// Runs fn on the UI thread behind everything queued so far.
void PostCall(std::function<void()> fn);
// From a worker: runs fn on the UI thread and waits; on the UI thread: runs
// it at once. Gives fallback when the kit has ended.
intptr_t CallOnUi(const std::function<intptr_t()>& fn, intptr_t fallback = 0);
// Serves the queue until empty (reentrant).
void DrainQueue();
// Handles Qt events and the queue until both are idle.
void SettleAll();
void FireTimers(std::uint64_t now);  // posts the due timers
std::uint64_t ClockNow();
void DropAllTimers();

// Modal stack: dialogs and boxes (kNoWindow) that run a loop.
void PushModal(Window w);
void PopModal();
Window ModalTop();  // kNoWindow for a box on top or for none
std::size_t ModalDepth();
bool ModalContains(Window w);

// User notifications from control widgets.
void Notify(Window ctl, unsigned code);
// User actions that the driver shares with the widgets.
void UserClick(WinRec* ctl);
void UserPick(WinRec* ctl, int index, bool doubleClick);
void UserType(WinRec* ctl, std::u16string_view text);
void UserScroll(WinRec* ctl, unsigned code, int thumb);
void UserKey(WinRec* target, int key);
void UserMouse(WinRec* win, int x, int y, bool doubleClick);
void UserClose(WinRec* win);
bool UserMenu(WinRec* win, int command);
// A real mouse click (press and release) on a control, on a list line when line >= 0.
bool SystemClick(WinRec* ctl, int line);

// A scroll bar's action as a scroll code (SCROLL_THUMBTRACK for a drag);
// false for actions that send nothing.
bool ScrollCodeOfAction(int sliderAction, unsigned& code);

WinRec* Item(Window hDlg, int id);  // UI thread

// ---- shared by the widget files of the kit ------------------------------------------

// The property that ties a widget to its window.
inline constexpr const char* kWinProp = "rivWindow";
constexpr int kListRow = 13;    // pixels per list line
constexpr int kListMargin = 2;  // pixels left and right of a list line's text

// The window of a widget or of its nearest ancestor that has one.
Window WindowOfWidget(QWidget* w);
void SetBackground(QWidget* w, COLORREF c);
// The widget that paints a window's client and takes its mouse and keys.
QWidget* NewClientWidget(Window w, QWidget* parent, Qt::WindowFlags flags = {});
// Ends a window (a dialog, and whatever it owns) and its record.
void DestroyRec(Window w, bool sendDestroy);

// Display form of a static's text: "&x" underlines nothing here, "&&" is "&".
QString StaticDisplay(std::u16string_view s);
// The widget of a control of a template, by its kind.
QWidget* MakeControlWidget(WinRec* c, QWidget* parent);
QRect ControlGeometry(const ControlTemplate& ct, bool pixels);
// The edit's limit and digits-only rule as a validator.
void ApplyValidator(WinRec* r);
// Pixels a line takes as the list draws it.
int LineWidth(const WinRec* list, const QString& line, const QFont& font);

// The widgets follow the records: selection and first line of a list, the
// state of a scroll bar.
void MirrorSelection(WinRec* r, bool keepEdit = true);
void ScrollIntoView(WinRec* r);
void MirrorScroll(WinRec* r);
QFont DialogFont();
// Dialog base units of a font (see DialogBaseUnits).
Size BaseUnitsOf(const QFont& font);
// Qt's German texts are installed (UiInit).
bool GermanTranslationsLoaded();
QFont FontFrom(const LogFont& lf, double scale = 1.0);
// The printer mode's paper (the platform's paper numbers, 9 = A4) on a Qt
// printer; an unknown number keeps the printer's paper.
void SetPaper(QPrinter& printer, int paperSize);
// Paints the window's client into dc as MSG_PAINT (inPaint set meanwhile).
void PaintInto(WinRec* r, DrawContext& dc);
std::unique_ptr<DrawContext> MakeWidgetContext(QWidget* w);

// Test driver: runs the next script step of a dialog (kNoWindow: the main
// loop) when that dialog is the innermost loop, else parks it until it is.
void RunScriptStep(Window context);
void ResumeParked();

Window AddRec(std::unique_ptr<WinRec> rec);
void RemoveRec(Window w);
void SetMainWindow(Window w);
std::vector<Window> AllWindows();
void DropTimersOf(Window w);
bool NextDueTimer(std::uint64_t limit, std::uint64_t& due);
bool FireOneTimer(std::uint64_t now);
bool QueueEmpty();
bool MainLoopQuitting();

std::vector<std::u16string> MenuTextsOf(Window hWnd);
std::unique_ptr<PrinterContext> MakeRecordingPrinter(std::shared_ptr<RecordingContext> rec);

// Layout checks of the driver: a control's text against its room; a list line.
bool MeasureControlText(WinRec* c, TextFit& fit);
TextFit MeasureListLine(WinRec* c, std::u16string_view line);
int ListReach(WinRec* c);
int FirstShownChar(WinRec* c);
bool HasTitleBar(WinRec* w);
// Texts of the push buttons of the file dialog as ChooseOpenFile/ChooseSaveFile set it up.
std::vector<std::u16string> FileDialogButtonTexts(bool save);
// Paints Qt's page set-up dialog off the screen.
void PaintPageSetupForTest();

TestDriver* Driver();
void SetDriver(TestDriver* d);
void DestroyAll();
void ResetForTests();

}  // namespace kit
