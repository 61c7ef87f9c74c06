/*
 * Plays the user for the kit: scripts drive the dialogs and the main loop, and queued answers
 * serve message boxes and common dialogs. StepScript runs one step and posts a call for the next,
 * so the kit's queue is served in between; a context that is not the innermost loop is parked
 * until Resume finds it on top. User actions check their target before they reach the kit's input
 * functions. Failed expectations are collected as problems and the run goes on. Timers follow a
 * test clock that Advance and MoveClock push forward.
 */
#include "platform/ui/TestDriver.h"

#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/KitInternal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace kit;

namespace {
TestDriver* g_current = nullptr;
TestDriver::EndCheck g_endCheck = nullptr;

std::string Narrow(std::u16string_view s) { return ToUtf8(s); }

// Names a control for problem texts, such as "dialog 108 control 1040". A window that is gone, or
// is no dialog, reads just "window".
std::string Where(Window w, int id) {
    WinRec* r = Find(w);
    std::string t = r && r->kind == Kind::Dialog ? "dialog " + std::to_string(r->templateId) : "window";
    return t + " control " + std::to_string(id);
}
}  // namespace

namespace kit {
void RunScriptStep(Window context) {
    if (TestDriver* d = Driver()) d->StepScript(context);
}
void ResumeParked() {
    if (TestDriver* d = Driver()) d->Resume();
}
}  // namespace kit

// ---- script steps -------------------------------------------------------------------

DialogScript& DialogScript::Type(int id, std::u16string_view text) {
    // The text is copied because the step runs long after the caller's view may have died. The
    // step also holds this, so a script must stay at its address as long as it has steps.
    steps_.push_back([this, id, t = std::u16string(text)](Window w) { driver_->Type(w, id, t); });
    return *this;
}
DialogScript& DialogScript::Click(int id) {
    steps_.push_back([this, id](Window w) { driver_->Click(w, id); });
    return *this;
}
DialogScript& DialogScript::Pick(int id, int index) {
    steps_.push_back([this, id, index](Window w) { driver_->Pick(w, id, index); });
    return *this;
}
DialogScript& DialogScript::PickText(int id, std::u16string_view prefix) {
    steps_.push_back([this, id, p = std::u16string(prefix)](Window w) { driver_->PickText(w, id, p); });
    return *this;
}
DialogScript& DialogScript::DoubleClick(int id, int index) {
    steps_.push_back([this, id, index](Window w) { driver_->DoubleClick(w, id, index); });
    return *this;
}
DialogScript& DialogScript::Key(int key) {
    // Steps of the main loop's script receive kNoWindow, so they act on the main window, looked up
    // when the step runs and not when it is queued.
    steps_.push_back([this, key](Window w) { driver_->Key(w ? w : MainWindow(), key); });
    return *this;
}
DialogScript& DialogScript::Scroll(int id, unsigned code, int thumb) {
    steps_.push_back([this, id, code, thumb](Window w) { driver_->Scroll(w, id, code, thumb); });
    return *this;
}
DialogScript& DialogScript::Mouse(int x, int y, bool doubleClick) {
    steps_.push_back([this, x, y, doubleClick](Window w) { driver_->Mouse(w ? w : MainWindow(), x, y, doubleClick); });
    return *this;
}
DialogScript& DialogScript::Menu(int command) {
    steps_.push_back([this, command](Window w) { driver_->Menu(w ? w : MainWindow(), command); });
    return *this;
}
DialogScript& DialogScript::Close() {
    steps_.push_back([this](Window w) { driver_->Close(w ? w : MainWindow()); });
    return *this;
}
DialogScript& DialogScript::Wait(unsigned ms) {
    // Moves the test clock and fires the timers due on the way; no real time is waited for.
    steps_.push_back([this, ms](Window) { driver_->Advance(ms); });
    return *this;
}
DialogScript& DialogScript::Do(std::function<void(Window)> step) {
    steps_.push_back(std::move(step));
    return *this;
}

// ---- driver -------------------------------------------------------------------------

TestDriver::TestDriver() {
    UiInit();
    ResetForTests();
    g_current = this;
    SetDriver(this);
    SetTickCountForTest(0);
}

TestDriver::~TestDriver() {
    ResetForTests();
    // Widgets given to deleteLater die only when this event is handled, and no event loop is
    // running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Called before the driver is unregistered, so the check can still use Current() as well as
    // the problems and unused scripts.
    if (g_endCheck) g_endCheck(*this);
    SetDriver(nullptr);
    g_current = nullptr;
    ClearTickCountForTest();
}

TestDriver* TestDriver::Current() { return g_current; }

void TestDriver::SetEndCheck(EndCheck check) { g_endCheck = check; }

// Each call queues one more script for the template, and each opening uses up one, first in, first
// out. The reference stays good while the queue grows, because the script itself lives on the
// heap.
DialogScript& TestDriver::OnDialog(int templateId) {
    auto s = std::make_unique<DialogScript>();
    s->driver_ = this;
    DialogScript& ref = *s;
    scripts_[templateId].push_back(std::move(s));
    return ref;
}

DialogScript& TestDriver::OnMainLoop() {
    if (!mainLoop_) {
        mainLoop_ = std::make_unique<DialogScript>();
        mainLoop_->driver_ = this;
    }
    return *mainLoop_;
}

// A taken script moves to usedScripts_ instead of being freed: active_ keeps a plain pointer to
// it, and its steps point back to it.
DialogScript* TestDriver::TakeScript(int templateId) {
    auto it = scripts_.find(templateId);
    if (it == scripts_.end() || it->second.empty()) return nullptr;
    usedScripts_.push_back(std::move(it->second.front()));
    it->second.pop_front();
    return usedScripts_.back().get();
}

// Counts scripts whose dialog never took them. Steps left over in a script already taken do not
// count.
int TestDriver::UnusedScripts() const {
    int n = 0;
    for (const auto& [id, q] : scripts_) n += static_cast<int>(q.size());
    return n;
}

void TestDriver::NoteProblem(std::string what) { problems_.push_back(std::move(what)); }

void TestDriver::StepScript(Window ctx) {
    // Boxes are on the modal stack as kNoWindow too, so a top of kNoWindow does not mean the main
    // loop. Only an empty stack does.
    bool innermost = ctx == kNoWindow ? ModalDepth() == 0 : ModalTop() == ctx;
    if (ctx != kNoWindow) {
        WinRec* r = Find(ctx);
        // A call posted earlier can arrive after its dialog has ended; it then has nothing to do.
        if (!r || r->ended) return;
        // The script is bound on the first step, before the test for the innermost loop, so a
        // dialog covered by a box still claims its script in turn.
        if (!active_.count(ctx)) {
            DialogScript* s = TakeScript(r->templateId);
            if (!s) {
                NoteProblem("dialog " + std::to_string(r->templateId) + " opened without a script");
                EndLeftOpen(ctx);
                return;
            } else {
                active_[ctx] = s;
                for (DialogRecord& d : dialogs_)
                    if (d.hDlg == ctx) d.scripted = true;
            }
        }
    } else if (!mainLoop_) {
        NoteProblem("main loop runs without a script");
        PostQuit(-1);
        return;
    }
    if (!innermost) {
        // Parked once at most. A second entry would make Resume post two calls, and from then on
        // two chains of steps would run for the same dialog.
        if (std::find(parked_.begin(), parked_.end(), ctx) == parked_.end()) parked_.push_back(ctx);
        return;
    }
    DialogScript* s = ctx == kNoWindow ? mainLoop_.get() : active_[ctx];
    // Each step posts one more call, so the call after the last step arrives here. By then the
    // dialog should have ended or the main loop be quitting; if not, that is noted and the loop is
    // ended so the test cannot hang.
    if (s->steps_.empty()) {
        if (ctx == kNoWindow) {
            if (!MainLoopQuitting()) {
                NoteProblem("main loop still runs after its script");
                PostQuit(-1);
            }
            return;
        }
        WinRec* r = Find(ctx);
        if (r && !r->ended) {
            NoteProblem("dialog " + std::to_string(r->templateId) + " still open after its script");
            EndLeftOpen(ctx);
        }
        return;
    }
    // Taken off the list before it runs, because a step can open a modal dialog and return only
    // when that closes. Nested calls of StepScript meanwhile must not find it again.
    auto step = std::move(s->steps_.front());
    s->steps_.pop_front();
    step(ctx);
    // Posted behind whatever the step queued, so its effects are handled before the next step. A
    // dialog destroyed by the step gets no further call.
    if (ctx == kNoWindow || Find(ctx)) PostCall([ctx] { RunScriptStep(ctx); });
}

void TestDriver::EndLeftOpen(Window ctx) {
    // as the user would try first, then by force
    Deliver(ctx, MSG_COMMAND, MakeParam(ID_CANCEL, NOTIFY_CLICKED), 0);
    // The cancel command may have destroyed the window, so the record is looked up anew. A dialog
    // that ignored the command ends with -1.
    if (WinRec* r = Find(ctx); r && !r->ended) EndDialog(ctx, -1);
}

// Gathers the contexts first, since erasing from parked_ inside the loop over it would invalidate
// the iteration. Steps are posted rather than run here, so the caller finishes first.
void TestDriver::Resume() {
    std::vector<Window> ready;
    for (Window w : parked_) {
        bool innermost = w == kNoWindow ? ModalDepth() == 0 : ModalTop() == w;
        if (innermost) ready.push_back(w);
    }
    for (Window w : ready) {
        std::erase(parked_, w);
        PostCall([w] { RunScriptStep(w); });
    }
}

// The record stays in dialogs_ with its result for the test to read. Only the script's binding and
// a parked entry are dropped.
void TestDriver::FinishDialog(Window hDlg, intptr_t result) {
    for (DialogRecord& d : dialogs_)
        if (d.hDlg == hDlg) d.result = result;
    active_.erase(hDlg);
    std::erase(parked_, hDlg);
}

void TestDriver::AnswerBox(std::u16string_view textPart, int button, int times, std::function<void()> whileOpen) {
    boxRules_.push_back({std::u16string(textPart), button, times, std::move(whileOpen)});
}

std::vector<BoxRecord> TestDriver::TakeBoxes() {
    std::vector<BoxRecord> out;
    out.swap(boxes_);
    return out;
}

// Rules are tried in the order they were added and the first whose text occurs in the box wins, so
// a narrow rule must be added before a broad one.
std::optional<int> TestDriver::BoxAnswer(const BoxRecord& box, std::function<void()>& whileOpen) {
    for (auto it = boxRules_.begin(); it != boxRules_.end(); ++it) {
        if (box.text.find(it->part) == std::u16string::npos) continue;
        int button = it->button;
        whileOpen = it->whileOpen;
        // Button and callback are copied above because the rule may vanish here. With times 2 it
        // answers two boxes and is erased at the second; with 0 or less it never runs out.
        if (it->times > 0 && --it->times == 0) boxRules_.erase(it);
        return button;
    }
    NoteProblem("message box without an answer: " + Narrow(box.text));
    return std::nullopt;
}

void TestDriver::AnswerFile(std::optional<std::u16string> path) { fileAnswers_.push_back(std::move(path)); }
void TestDriver::AnswerColour(std::optional<COLORREF> colour) { colourAnswers_.push_back(colour); }
void TestDriver::AnswerPageSetup(std::function<bool(PageSetup&)> answer) { pageSetupAnswers_.push_back(std::move(answer)); }
// Both kinds of print answer share one queue, so they must be added in the order the print dialogs
// appear. The half left empty tells the kinds apart.
void TestDriver::AnswerPrint(std::function<bool(PrintRequest&)> answer) {
    printAnswers_.push_back({std::move(answer), {}});
}
void TestDriver::AnswerPrintOnScreen(std::function<bool(std::u16string&)> answer) {
    printAnswers_.push_back({{}, std::move(answer)});
}

// The outer optional is empty when no answer was queued, which is a problem. The inner one is the
// queued answer, which may itself hold no path. The request is recorded either way.
std::optional<std::optional<std::u16string>> TestDriver::TakeFile(const FileRequest& req) {
    fileRequests_.push_back(req);
    if (fileAnswers_.empty()) {
        NoteProblem("file dialog without an answer: " + Narrow(req.title));
        return std::nullopt;
    }
    auto a = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return a;
}

std::optional<std::optional<COLORREF>> TestDriver::TakeColour() {
    ++colourRequests_;
    if (colourAnswers_.empty()) {
        NoteProblem("colour dialog without an answer");
        return std::nullopt;
    }
    auto a = colourAnswers_.front();
    colourAnswers_.pop_front();
    return a;
}

std::function<bool(PageSetup&)> TestDriver::TakePageSetup() {
    ++pageSetupRequests_;
    if (pageSetupAnswers_.empty()) {
        NoteProblem("page set-up without an answer");
        return {};
    }
    auto a = std::move(pageSetupAnswers_.front());
    pageSetupAnswers_.pop_front();
    return a;
}

TestDriver::PrintAnswer TestDriver::TakePrint() {
    ++printRequests_;
    if (printAnswers_.empty()) {
        NoteProblem("print dialog without an answer");
        return {};
    }
    auto a = std::move(printAnswers_.front());
    printAnswers_.pop_front();
    return a;
}

std::unique_ptr<PrinterContext> TestDriver::MakePrinter() {
    if (noPrinter_) return nullptr;
    // A4 at 600 dpi
    auto rec = std::make_shared<RecordingContext>(Size{4960, 7016}, 600);
    // The recording is shared, so the test can read the printout after the printer context is
    // gone.
    printouts_.push_back(rec);
    return MakeRecordingPrinter(rec);
}

// The clock counts in 64 bits, but the tick count handed out wraps after 2^32 ms, about 49.7 days.
std::uint32_t TestDriver::Now() const { return static_cast<std::uint32_t>(now_); }

void TestDriver::Advance(unsigned ms) {
    const std::uint64_t target = now_ + ms;
    std::uint64_t due = 0;
    // Goes from one due time to the next instead of jumping to the target. When advancing 100 ms
    // from 0 with a timer due at 30, its handler sees 30, and a timer it starts for 80 still fires
    // in the same call.
    while (NextDueTimer(target, due)) {
        // An overdue timer, as after MoveClock, has a due time behind the clock; the maximum keeps
        // time from running back.
        now_ = std::max(now_, due);
        SetTickCountForTest(static_cast<std::uint32_t>(now_));
        FireOneTimer(now_);
        Settle();
    }
    // Settling may run a script step that waits, and so advances the clock past this call's
    // target. That later time is kept.
    now_ = std::max(now_, target);
    SetTickCountForTest(static_cast<std::uint32_t>(now_));
    Settle();
}

// Only the time changes: no timer fires and nothing is settled. Timers passed over become due at
// the next Advance.
void TestDriver::MoveClock(unsigned ms) {
    now_ += ms;
    SetTickCountForTest(static_cast<std::uint32_t>(now_));
}

void TestDriver::Settle() { SettleAll(); }

// Waits in real time, for work the test clock cannot hurry, such as that of other threads. The
// predicate is asked before the time limit, so a condition already met succeeds even with a limit
// of 0. It can be asked twice a round and should have no side effects.
bool TestDriver::PumpUntil(const std::function<bool()>& pred, int maxRealMs) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > maxRealMs) return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        DrainQueue();
        // Sleeps only when idle, so queued calls are served without delay and an empty wait does
        // not hog the processor.
        if (!pred() && QueueEmpty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// ---- user actions --------------------------------------------------------------------

namespace {
// Refuses what a user could not reach: a missing, hidden or disabled control. Null means the
// problem is already noted, so callers just return.
WinRec* Usable(TestDriver* d, Window w, int id, const char* what) {
    WinRec* c = Item(w, id);
    if (!c) {
        d->NoteProblem(std::string(what) + ": no " + Where(w, id));
        return nullptr;
    }
    if (!c->visible || !c->enabled) {
        d->NoteProblem(std::string(what) + ": " + Where(w, id) + " is hidden or disabled");
        return nullptr;
    }
    return c;
}
}  // namespace

void TestDriver::Type(Window hDlg, int id, std::u16string_view text) {
    WinRec* c = Usable(this, hDlg, id, "type");
    if (!c) return;
    if (c->ctlKind != CTL_EDIT && !(c->ctlKind == CTL_COMBO && (c->style & CTL_EDITABLE))) {
        NoteProblem("type: " + Where(hDlg, id) + " takes no typing");
        return;
    }
    if (c->style & CTL_READONLY) {
        NoteProblem("type: " + Where(hDlg, id) + " is read-only");
        return;
    }
    UserType(c, text);
}

void TestDriver::Click(Window hDlg, int id) {
    WinRec* c = Usable(this, hDlg, id, "click");
    if (!c) return;
    if (c->ctlKind != CTL_BUTTON && c->ctlKind != CTL_DEFBUTTON && c->ctlKind != CTL_CHECKBOX && c->ctlKind != CTL_RADIO) {
        NoteProblem("click: " + Where(hDlg, id) + " is no button");
        return;
    }
    UserClick(c);
}

void TestDriver::Pick(Window hDlg, int id, int index) {
    WinRec* c = Usable(this, hDlg, id, "pick");
    if (!c) return;
    // Also catches controls without lines: with none, even index 0 is out of range.
    if (index < 0 || index >= static_cast<int>(c->lines.size())) {
        NoteProblem("pick: " + Where(hDlg, id) + " has no line " + std::to_string(index));
        return;
    }
    UserPick(c, index, false);
}

bool TestDriver::PickText(Window hDlg, int id, std::u16string_view prefix) {
    int i = ListFindPrefix(hDlg, id, -1, prefix);
    if (i == LB_ERR) {
        NoteProblem("pick: " + Where(hDlg, id) + " has no line beginning " + Narrow(prefix));
        return false;
    }
    Pick(hDlg, id, i);
    return true;
}

void TestDriver::DoubleClick(Window hDlg, int id, int index) {
    WinRec* c = Usable(this, hDlg, id, "double click");
    if (!c) return;
    if (index < 0 || index >= static_cast<int>(c->lines.size())) {
        NoteProblem("double click: " + Where(hDlg, id) + " has no line " + std::to_string(index));
        return;
    }
    UserPick(c, index, true);
}

void TestDriver::Key(Window hWnd, int key) {
    if (WinRec* r = Find(hWnd)) UserKey(r, key);
    else NoteProblem("key: no window");
}

void TestDriver::Scroll(Window hDlg, int id, unsigned code, int thumb) {
    WinRec* c = Usable(this, hDlg, id, "scroll");
    if (c) UserScroll(c, code, thumb);
}

void TestDriver::Mouse(Window hWnd, int x, int y, bool doubleClick) {
    if (WinRec* r = Find(hWnd)) UserMouse(r, x, y, doubleClick);
    else NoteProblem("mouse: no window");
}

void TestDriver::Menu(Window hWnd, int command) {
    WinRec* r = Find(hWnd);
    if (!r || !UserMenu(r, command)) NoteProblem("menu: no command " + std::to_string(command));
}

void TestDriver::SystemClick(Window hDlg, int id, int line) {
    WinRec* c = Usable(this, hDlg, id, "click");
    // The kit:: is needed: inside this member the plain name would find the member itself.
    if (c && !kit::SystemClick(c, line)) NoteProblem("click: " + Where(hDlg, id) + " has no line " + std::to_string(line));
    Settle();  // the action is over before the user's next one
}

void TestDriver::Close(Window hWnd) {
    WinRec* r = Find(hWnd);
    if (!r) {
        NoteProblem("close: no window");
        return;
    }
    // A dialog without a template counts as having no close box. Windows of other kinds are passed
    // on without this test.
    if (r->kind == Kind::Dialog && !(r->tmpl && (r->tmpl->style & DLG_CLOSEBOX))) {
        NoteProblem("close: dialog " + std::to_string(r->templateId) + " has no close box");
        return;
    }
    UserClose(r);
}

// ---- reading ---------------------------------------------------------------------------

std::vector<TextFit> TestDriver::TextFits(Window hDlg) const {
    std::vector<TextFit> out;
    WinRec* d = Find(hDlg);
    if (!d) return out;
    for (Window c : d->controls) {
        WinRec* cr = Find(c);
        TextFit fit;
        fit.templateId = d->templateId;
        if (cr && MeasureControlText(cr, fit)) out.push_back(std::move(fit));
    }
    return out;
}

TextFit TestDriver::LineFit(Window hDlg, int id, std::u16string_view line) const {
    WinRec* c = Item(hDlg, id);
    TextFit fit;
    if (c) fit = MeasureListLine(c, line);
    // Set last, because the measured result replaces the whole of fit.
    if (WinRec* d = Find(hDlg)) fit.templateId = d->templateId;
    return fit;
}

int TestDriver::ListReach(Window hDlg, int id) const {
    WinRec* c = Item(hDlg, id);
    return c ? kit::ListReach(c) : 0;
}

int TestDriver::FirstShownChar(Window hDlg, int id) const {
    WinRec* c = Item(hDlg, id);
    return c ? kit::FirstShownChar(c) : -1;
}

bool TestDriver::HasTitleBar(Window hWnd) const {
    WinRec* w = Find(hWnd);
    return w && kit::HasTitleBar(w);
}

void TestDriver::PaintPageSetupDialog() { PaintPageSetupForTest(); }

// Reading clears the area, so the next call reports only what was invalidated since.
Rect TestDriver::TakeInvalidatedArea(Window hWnd) {
    WinRec* r = Find(hWnd);
    if (!r) return {};
    const QRect a = r->invalidated;
    r->invalidated = QRect();
    // QRect's right and bottom are the last pixels inside, while Rect's edges lie one beyond. An
    // area at 10, 20 of 30 by 40 pixels has right 39 and bottom 59 and becomes {10, 20, 40, 60}.
    return a.isEmpty() ? Rect{} : Rect{a.left(), a.top(), a.right() + 1, a.bottom() + 1};
}

bool TestDriver::QtTextsGerman() const { return GermanTranslationsLoaded(); }

std::vector<std::u16string> TestDriver::FileDialogButtons(bool save) const { return FileDialogButtonTexts(save); }

std::u16string TestDriver::Text(Window hDlg, int id) const { return ItemText(hDlg, id); }
std::u16string TestDriver::SelectedText(Window hDlg, int id) const {
    WinRec* c = Item(hDlg, id);
    if (!c) return {};
    if (auto* le = qobject_cast<QLineEdit*>(c->widget)) return FromQ(le->selectedText());
    // Qt separates paragraphs here with U+2029, not "\n", so a selection over several lines must
    // be compared with that in mind.
    if (auto* pe = qobject_cast<QPlainTextEdit*>(c->widget)) return FromQ(pe->textCursor().selectedText());
    return {};
}
// Answers for single-line edits only; a multi-line edit or a combo gives -1, as a missing control
// does.
int TestDriver::Caret(Window hDlg, int id) const {
    WinRec* c = Item(hDlg, id);
    if (auto* le = c ? qobject_cast<QLineEdit*>(c->widget) : nullptr) return le->cursorPosition();
    return -1;
}
bool TestDriver::Visible(Window hDlg, int id) const { return ItemVisible(hDlg, id); }
bool TestDriver::Enabled(Window hDlg, int id) const { return ItemEnabled(hDlg, id); }
bool TestDriver::Checked(Window hDlg, int id) const { return IsChecked(hDlg, id); }

std::vector<std::u16string> TestDriver::Lines(Window hDlg, int id) const {
    std::vector<std::u16string> out;
    int n = ListCount(hDlg, id);
    for (int i = 0; i < n; ++i) out.push_back(ListText(hDlg, id, i));
    return out;
}

int TestDriver::Selection(Window hDlg, int id) const { return ListSelection(hDlg, id); }

std::vector<int> TestDriver::DialogOrder() const {
    std::vector<int> out;
    for (const DialogRecord& d : dialogs_) out.push_back(d.templateId);
    return out;
}

std::size_t TestDriver::ModalDepth() const { return kit::ModalDepth(); }

std::vector<std::u16string> TestDriver::MenuTexts(Window hWnd) const { return MenuTextsOf(hWnd); }

// Paints at once into a recording of the client's size, without waiting for a paint event from Qt.
// A dead window gives a recording with nothing painted.
RecordingContext TestDriver::PaintNow(Window hWnd) {
    WinRec* r = Find(hWnd);
    Rect c = ClientRect(hWnd);
    RecordingContext rec(Size{c.Width(), c.Height()});
    if (r) PaintInto(r, rec);
    return rec;
}

int TestDriver::PaintCount(Window hWnd) const {
    WinRec* r = Find(hWnd);
    return r ? r->paintCount : 0;
}
