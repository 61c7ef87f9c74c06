// The kit's core: window table, message queue, loops, timers, modal stack.
#include "platform/ui/KitInternal.h"

#include "platform/Clock.h"
#include "platform/ui/TestDriver.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFont>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <optional>
#include <thread>

namespace kit {
namespace {

// Runs the windows of the program on one UI thread. Workers put posts, sends and calls into a
// locked queue; a wake event makes the dispatcher drain it on the UI thread, where items reach a
// window procedure or a stored function. A worker that needs a result sleeps on a waiter until its
// item is handled or shutdown releases it. Due timers go through the same queue, while the modal
// stack and the main window decide which window is in the foreground. UiInit must come first, as
// posts and sends are refused before it. A test driver, when set, takes the place of the real
// clock.
struct Waiter {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    intptr_t result = 0;
    void Finish(intptr_t r) {
        std::lock_guard lock(m);
        result = r;
        done = true;
        cv.notify_all();
    }
};

// One unit of work for the UI thread. Post and Send use the window and message fields, Call uses
// the function, and Timer carries its id in wParam and its arming number in timerGen. Only an item
// with a waiter has a thread blocked on it.
struct QueueItem {
    enum Type { Post, Send, Call, Timer } type = Post;
    Window w = kNoWindow;
    unsigned msg = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    std::function<intptr_t()> call;
    std::shared_ptr<Waiter> waiter;
    std::uint64_t timerGen = 0;
};

// An armed timer. seq breaks ties between equal due times, and gen tells this arming from an
// earlier one with the same window and id. While pending is set, its item is still in the queue
// and the timer cannot fire again, so a slow handler does not pile up ticks.
struct TimerRec {
    Window w;
    unsigned id;
    unsigned period;
    std::uint64_t due;
    std::uint64_t seq;
    std::uint64_t gen;
    bool pending;
};

constexpr QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 77);

// Lives on the UI thread. Qt delivers a posted event on the thread of its receiver, which is how a
// wake from a worker ends up draining the queue here.
class Dispatcher : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == kWakeEvent) {
            DrainQueue();
            return true;
        }
        return QObject::event(e);
    }
};

std::mutex g_tableMutex;
std::map<Window, std::unique_ptr<WinRec>> g_table;
std::atomic<Window> g_nextId{0x100};
std::atomic<Window> g_mainWindow{kNoWindow};
std::atomic<Window> g_foreground{kNoWindow};

// Guards the queue, the wake flag and the list of waiters together, so that an item and its waiter
// are added in one step.
std::mutex g_queueMutex;
std::deque<QueueItem> g_queue;
bool g_wakePending = false;
std::vector<std::shared_ptr<Waiter>> g_waiting;  // workers blocked in a send or call

std::atomic<bool> g_ended{false};
std::atomic<bool> g_inited{false};
QApplication* g_app = nullptr;
Dispatcher* g_dispatcher = nullptr;
std::thread::id g_uiThread;

QEventLoop* g_mainLoop = nullptr;
// Set by a queued call once the quit is reached in the queue; g_quitRequested is set as soon as
// PostQuit is called.
bool g_quit = false;
std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_exitCode{0};

// Has no lock: timers are armed, stopped and fired on the UI thread.
std::vector<TimerRec> g_timers;
std::uint64_t g_timerSeq = 0;
std::uint64_t g_timerGen = 0;
QTimer* g_timerTick = nullptr;

std::mutex g_modalMutex;
std::vector<Window> g_modal;

TestDriver* g_driver = nullptr;

std::mutex g_msgNameMutex;
std::map<std::u16string, unsigned> g_msgNames;

void Wake() {
    // caller holds g_queueMutex
    if (!g_wakePending && g_dispatcher) {
        // One wake event is enough for any number of items, so no other is posted until DrainQueue
        // clears the flag.
        g_wakePending = true;
        QCoreApplication::postEvent(g_dispatcher, new QEvent(kWakeEvent));
    }
}

void Enqueue(QueueItem item) {
    std::lock_guard lock(g_queueMutex);
    g_queue.push_back(std::move(item));
    Wake();
}

void UpdateForeground() {
    Window fg = kNoWindow;
    {
        std::lock_guard lock(g_modalMutex);
        // From the top down, entries without a window are passed over: with 0x105 below an empty
        // entry, 0x105 is in the foreground. If no entry names a window, the main window is.
        for (auto it = g_modal.rbegin(); it != g_modal.rend(); ++it)
            if (*it != kNoWindow) { fg = *it; break; }
    }
    if (fg == kNoWindow) fg = g_mainWindow.load();
    g_foreground = fg;
}

void ScheduleTimerTick();

void HandleItem(QueueItem& item) {
    switch (item.type) {
    case QueueItem::Post:
        Deliver(item.w, item.msg, item.wParam, item.lParam);
        break;
    case QueueItem::Send: {
        intptr_t r = Deliver(item.w, item.msg, item.wParam, item.lParam);
        // Finish is called even when the window is gone and Deliver gave 0; otherwise the sending
        // worker would wait on.
        if (item.waiter) item.waiter->Finish(r);
        break;
    }
    case QueueItem::Call: {
        intptr_t r = item.call ? item.call() : 0;
        if (item.waiter) item.waiter->Finish(r);
        break;
    }
    case QueueItem::Timer: {
        bool live = false;
        // The timer may have been stopped or armed anew since its item was queued. A new arming
        // has another gen, so the old item finds no match and is dropped. The flag is cleared
        // before delivery, so the timer can fire again while its handler runs a nested loop.
        for (TimerRec& t : g_timers)
            if (t.gen == item.timerGen) { t.pending = false; live = true; break; }
        if (live) {
            ScheduleTimerTick();  // the next period counts from now
            Deliver(item.w, MSG_TIMER, item.wParam, 0);
        }
        break;
    }
    }
}

}  // namespace

QString ToQ(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

std::u16string FromQ(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

// Turns CR LF and a lone CR into one LF each and leaves LF alone: "a\r\n\rb" becomes "a\n\nb".
QString LineBreaks(std::u16string_view s) {
    QString out;
    out.reserve(static_cast<qsizetype>(s.size()));
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c == u'\r') {
            out += QChar(u'\n');
            if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
        } else {
            out += QChar(c);
        }
    }
    return out;
}

// Takes no lock, unlike Exists, which PostMsg and SendMsg use on worker threads. The pointer is
// good only until RemoveRec takes the record out, so look it up again after calling a window
// procedure.
WinRec* Find(Window w) {
    if (w == kNoWindow) return nullptr;
    auto it = g_table.find(w);
    return it == g_table.end() ? nullptr : it->second.get();
}

bool Exists(Window w) {
    std::lock_guard lock(g_tableMutex);
    return g_table.count(w) != 0;
}

Window AddRec(std::unique_ptr<WinRec> rec) {
    // Ids count up from 0x100 and are not handed out again on removal, so a stale id finds nothing
    // rather than a newer window.
    Window id = g_nextId++;
    rec->id = id;
    std::lock_guard lock(g_tableMutex);
    g_table[id] = std::move(rec);
    return id;
}

void RemoveRec(Window w) {
    std::unique_ptr<WinRec> gone;
    {
        std::lock_guard lock(g_tableMutex);
        auto it = g_table.find(w);
        if (it == g_table.end()) return;
        // The record is moved out and destroyed at the end of the function, after the table lock
        // is released, so its destructor may use functions that take that lock.
        gone = std::move(it->second);
        g_table.erase(it);
    }
    if (g_mainWindow == w) {
        g_mainWindow = kNoWindow;
        UpdateForeground();
    }
}

void SetMainWindow(Window w) {
    g_mainWindow = w;
    UpdateForeground();
}

std::vector<Window> AllWindows() {
    std::lock_guard lock(g_tableMutex);
    std::vector<Window> out;
    for (auto& [id, rec] : g_table) out.push_back(id);
    return out;
}

intptr_t Deliver(Window w, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    WinRec* r = Find(w);
    // A message to a removed window, or to one being destroyed, is answered with 0. Queued
    // messages may therefore outlive their window.
    if (!r || !r->proc || r->destroying) return 0;
    return r->proc(w, msg, wParam, lParam);
}

void PostCall(std::function<void()> fn) {
    QueueItem item;
    item.type = QueueItem::Call;
    item.call = [fn = std::move(fn)]() -> intptr_t {
        fn();
        return 0;
    };
    Enqueue(std::move(item));
}

// Queues item for the UI thread and waits for its result (worker side).
intptr_t QueueAndWait(QueueItem item, intptr_t fallback) {
    auto waiter = std::make_shared<Waiter>();
    {
        std::lock_guard lock(g_queueMutex);
        // Checked under the queue lock. UiShutdown sets g_ended before ReleaseWaiters takes this
        // lock, so a worker either sees the end here or has its waiter in the list in time to be
        // released.
        if (g_ended) return fallback;
        item.waiter = waiter;
        g_queue.push_back(std::move(item));
        g_waiting.push_back(waiter);
        Wake();
    }
    std::unique_lock lock(waiter->m);
    // The condition also covers a result that arrived before the wait began, and wake-ups without
    // cause.
    waiter->cv.wait(lock, [&] { return waiter->done; });
    return waiter->result;
}

intptr_t CallOnUi(const std::function<intptr_t()>& fn, intptr_t fallback) {
    // The UI thread must run fn directly: waiting for a queue that only it drains would block it
    // for good.
    if (OnUiThread()) return fn();
    if (g_ended || !g_inited) return fallback;
    QueueItem item;
    item.type = QueueItem::Call;
    item.call = fn;
    return QueueAndWait(std::move(item), fallback);
}

void DrainQueue() {
    std::size_t budget;
    {
        std::lock_guard lock(g_queueMutex);
        // Cleared before the items are handled, so that an item added meanwhile posts a new wake
        // event.
        g_wakePending = false;
        budget = g_queue.size();
    }
    // Only what was queued at the start, so that a busy worker cannot starve
    // Qt's own events (paints, input); the rest follows on the next wake.
    while (budget-- > 0) {
        QueueItem item;
        {
            std::lock_guard lock(g_queueMutex);
            // A handler may have drained the queue itself, through a nested loop or ServeQueue, so
            // fewer items can be left than were counted.
            if (g_queue.empty()) return;
            item = std::move(g_queue.front());
            g_queue.pop_front();
            // From here on HandleItem answers this waiter, so ReleaseWaiters no longer has to.
            if (item.waiter) std::erase(g_waiting, item.waiter);
        }
        // The lock is not held here, so a handler may post messages of its own.
        HandleItem(item);
    }
    std::lock_guard lock(g_queueMutex);
    if (!g_queue.empty()) Wake();
}

bool QueueEmpty() {
    std::lock_guard lock(g_queueMutex);
    return g_queue.empty();
}

void SettleAll() {
    // Repeats because an event can post messages and a message can cause events. The limit ends
    // the loop when windows keep each other busy without end.
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        DrainQueue();
        QCoreApplication::sendPostedEvents();
        if (QueueEmpty() && !QCoreApplication::instance()->eventDispatcher()->processEvents(QEventLoop::AllEvents))
            break;
    }
}

// ---- clock and timers -----------------------------------------------------
std::uint64_t ClockNow() {
    if (g_driver) return g_driver->ClockMs();
    // 64-bit view of the wrapping millisecond tick
    static std::uint32_t last = TickCount();
    static std::uint64_t high = 0;
    std::uint32_t now = TickCount();
    // A large step back means the 32-bit tick wrapped: from 0xFFFFFFF0 to 0x10 the difference is
    // 0xFFFFFFE0, so 2^32 is added. A small step back does not count as a wrap.
    if (now < last && last - now > 0x80000000u) high += 0x100000000ull;
    last = now;
    return high + now;
}

namespace {
void ScheduleTimerTick() {
    if (g_driver || !g_timerTick) return;  // the driver's clock moves only by Advance
    std::uint64_t now = ClockNow();
    std::uint64_t next = UINT64_MAX;
    // Pending timers are left out; they count again once HandleItem has cleared their flag and
    // called this function.
    for (const TimerRec& t : g_timers)
        if (!t.pending && t.due < next) next = t.due;
    if (next == UINT64_MAX) {
        g_timerTick->stop();
        return;
    }
    std::uint64_t wait = next > now ? next - now : 0;
    // QTimer takes an int, so a longer wait is cut. The early tick then finds nothing due and
    // schedules the rest.
    g_timerTick->start(static_cast<int>(wait > 0x7FFFFFFF ? 0x7FFFFFFF : wait));
}
}  // namespace

void FireTimers(std::uint64_t now) {
    // Ends because each timer fired is marked pending and is not picked again in this loop.
    while (FireOneTimer(now)) {
    }
    ScheduleTimerTick();
}

// Earliest due timer at or before limit (for the driver's clock).
bool NextDueTimer(std::uint64_t limit, std::uint64_t& due) {
    bool found = false;
    for (const TimerRec& t : g_timers)
        if (!t.pending && t.due <= limit && (!found || t.due < due)) {
            due = t.due;
            found = true;
        }
    return found;
}

// Fires exactly the one timer that is due first (ties: arming order).
bool FireOneTimer(std::uint64_t now) {
    TimerRec* best = nullptr;
    for (TimerRec& t : g_timers)
        if (!t.pending && t.due <= now && (!best || t.due < best->due || (t.due == best->due && t.seq < best->seq)))
            best = &t;
    if (!best) return false;
    best->pending = true;
    // Counted from now and not from the old due time, so missed periods are not made up: a 100 ms
    // timer due at 1000 but fired at 1350 is next due at 1450.
    best->due = now + best->period;
    QueueItem item;
    item.type = QueueItem::Timer;
    item.w = best->w;
    item.wParam = best->id;
    item.timerGen = best->gen;
    Enqueue(std::move(item));
    return true;
}

void DropAllTimers() {
    g_timers.clear();
    if (g_timerTick) g_timerTick->stop();
}

void DropTimersOf(Window w) {
    // The running tick is left as it is; if it comes with nothing due, FireTimers just schedules
    // anew.
    std::erase_if(g_timers, [w](const TimerRec& t) { return t.w == w; });
}

// ---- modal stack -------------------------------------------------------------
void PushModal(Window w) {
    {
        std::lock_guard lock(g_modalMutex);
        g_modal.push_back(w);
    }
    // Called after the block has released g_modalMutex, because UpdateForeground locks it again
    // and a std::mutex cannot be locked twice by one thread.
    UpdateForeground();
}

void PopModal() {
    {
        std::lock_guard lock(g_modalMutex);
        if (!g_modal.empty()) g_modal.pop_back();
    }
    UpdateForeground();
}

Window ModalTop() {
    std::lock_guard lock(g_modalMutex);
    return g_modal.empty() ? kNoWindow : g_modal.back();
}

std::size_t ModalDepth() {
    std::lock_guard lock(g_modalMutex);
    return g_modal.size();
}

bool ModalContains(Window w) {
    std::lock_guard lock(g_modalMutex);
    return std::find(g_modal.begin(), g_modal.end(), w) != g_modal.end();
}

TestDriver* Driver() { return g_driver; }
// Also true when no main loop runs at all, so a nested loop that asks does not wait for a quit
// that nobody will send.
bool MainLoopQuitting() { return g_quit || g_quitRequested || !g_mainLoop; }

void SetDriver(TestDriver* d) {
    g_driver = d;
    if (d) {
        if (g_timerTick) g_timerTick->stop();
    } else {
        ScheduleTimerTick();
    }
}

namespace {
// Liberation Sans has Arial's metrics, the nearest free match to the faces
// the templates were laid out for; the others stand in where it is missing.
QFont MakeDialogFont(double dpi) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    // 11 pixels on the screen, given in points: Qt's own dialogs derive
    // their smaller fonts from the point size of the font they inherit
    f.setPointSizeF(11.0 * 72.0 / (dpi > 0 ? dpi : 96.0));
    f.setStyleHint(QFont::SansSerif);
    return f;
}
// Made once on the UI thread (UiInit); print threads take copies.
std::optional<QFont> g_dialogFont;
}  // namespace

QFont DialogFont() { return g_dialogFont ? *g_dialogFont : MakeDialogFont(96.0); }

Size BaseUnitsOf(const QFont& font) {
    QFontMetricsF fm(font);
    // the platform's rounding of the average of the 52 letters
    const int letters = static_cast<int>(fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")));
    // Halves the doubled average with rounding: 312 pixels for the 52 letters give 12, then 13 / 2
    // = 6. The result below is at least 1, so a font without metrics cannot make a unit zero.
    const int cx = (letters / 26 + 1) / 2;
    const int cy = static_cast<int>(std::ceil(fm.height()));
    return {std::max(cx, 1), std::max(cy, 1)};
}

void ReleaseWaiters() {
    std::vector<std::shared_ptr<Waiter>> waiting;
    {
        std::lock_guard lock(g_queueMutex);
        // Taken out under the lock and finished outside it. The queue is emptied in the same step,
        // so no released item is handled later.
        waiting.swap(g_waiting);
        g_queue.clear();
    }
    for (auto& w : waiting) w->Finish(0);
}

void ResetForTests() {
    // Windows go first, so that whatever their destruction queues is cleared by the next step.
    DestroyAll();
    ReleaseWaiters();
    DropAllTimers();
    {
        std::lock_guard lock(g_modalMutex);
        g_modal.clear();
    }
    g_quit = false;
    g_quitRequested = false;
    UpdateForeground();
}

}  // namespace kit

using namespace kit;

namespace {
// The offscreen platform reports every window call it cannot carry out.
QtMessageHandler g_qtHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (type == QtWarningMsg && msg.startsWith(QStringLiteral("This plugin does not support"))) return;
    if (type == QtWarningMsg && OnUiThread())
        if (TestDriver* d = Driver()) d->NoteQtWarning(FromQ(msg));
    if (g_qtHandler) g_qtHandler(type, ctx, msg);
}
}  // namespace

namespace {
Size g_baseUnits{6, 13};

// Fusion everywhere, with the check marks of the templates' own platform:
// a 13-pixel box and the label 3 pixels beside it, so that a label has the
// room its template gave it.
class KitStyle : public QProxyStyle {
public:
    KitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return 13;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing: return 3;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};
QTranslator* g_qtGerman = nullptr;

// Qt's own texts (file, print, page set-up and colour dialogs) in German,
// as the rest of the program.
void LoadGermanTranslations() {
    auto* t = new QTranslator(QCoreApplication::instance());
    // The translator is installed only if its file was loaded. If either step fails it is deleted,
    // and Qt's texts stay as they were.
    if (t->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(t)) {
        g_qtGerman = t;
        return;
    }
    delete t;
}
}  // namespace

Size DialogBaseUnits() { return g_baseUnits; }
// Four horizontal units make one base width. Adding half the divisor, with the sign of du, rounds
// halves away from zero: with a width of 6, 7 units give 44 / 4 = 11 and -7 give -11.
int DialogUnitsX(int du) { return (du * g_baseUnits.cx + (du >= 0 ? 2 : -2)) / 4; }
// Eight vertical units make one base height: with a height of 13, 14 units give 186 / 8 = 23.
int DialogUnitsY(int du) { return (du * g_baseUnits.cy + (du >= 0 ? 4 : -4)) / 8; }
bool kit::GermanTranslationsLoaded() { return g_qtGerman != nullptr; }

void UiInit(int argc, char** argv) {
    // Set back even when the kit is already initialised, so that UiInit after UiShutdown opens the
    // queue again with the same QApplication.
    g_ended = false;
    if (g_inited) return;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // be static.
    static int s_argc = 1;
    static char s_name[] = "rivora";
    static char* s_argv[] = {s_name, nullptr};
    if (argc > 0 && argv) {
        s_argc = argc;
        g_app = new QApplication(s_argc, argv);
    } else {
        g_app = new QApplication(s_argc, s_argv);
    }
    g_qtHandler = qInstallMessageHandler(QuietHandler);
    // Closing the last window does not end the loop; that is left to PostQuit.
    QApplication::setQuitOnLastWindowClosed(false);
    // faces of the records mapped to free fonts of the same metrics, which
    // the set-up installs (Tahoma and the dialog faces have no twin: the
    // sans serif with the metrics of the other faces stands in)
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")};
    for (const char* face : {"Tahoma", "Arial", "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif"})
        QFont::insertSubstitutions(QString::fromLatin1(face), sans);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                                                               QStringLiteral("DejaVu Sans Mono")});
    QApplication::setStyle(new KitStyle);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Needs the screen and so the QApplication. The base units below are measured from this font
    // and have to follow it.
    g_dialogFont = MakeDialogFont(screen ? screen->logicalDotsPerInchY() : 96.0);
    QApplication::setFont(DialogFont());
    g_baseUnits = BaseUnitsOf(DialogFont());
    LoadGermanTranslations();
    g_uiThread = std::this_thread::get_id();
    g_dispatcher = new Dispatcher;
    g_timerTick = new QTimer;
    g_timerTick->setSingleShot(true);
    QObject::connect(g_timerTick, &QTimer::timeout, [] { FireTimers(ClockNow()); });
    // Set last: other threads test it before they queue work, and by then the dispatcher and the
    // thread id must be in place.
    g_inited = true;
}

bool OnUiThread() { return g_inited && std::this_thread::get_id() == g_uiThread; }

int RunMainLoop() {
    QEventLoop loop;
    // Remembered so that a main loop run inside another one gives the outer loop back when it
    // ends.
    QEventLoop* outer = g_mainLoop;
    g_mainLoop = &loop;
    if (g_driver) {
        PostCall([] { kit::RunScriptStep(kNoWindow); });
    }
    while (!g_quit) loop.exec();
    g_quit = false;
    g_quitRequested = false;
    g_mainLoop = outer;
    return g_exitCode;
}

void PostQuit(int exitCode) {
    g_exitCode = exitCode;
    g_quitRequested = true;
    // Queued like a message, so items posted before the quit are still handled first.
    PostCall([] {
        g_quit = true;
        if (g_mainLoop) g_mainLoop->quit();
    });
}

void UiShutdown() {
    // Must come before ReleaseWaiters, or a worker could start a new wait that nobody ends.
    g_ended = true;
    ReleaseWaiters();
    // Another thread may only end the service and free the waiters; windows and timers belong to
    // the UI thread.
    if (!OnUiThread()) return;
    DestroyAll();
    DropAllTimers();
    // No loop may run after this, so objects given to deleteLater are deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool UiEnded() { return g_ended; }

// Lets long work on the UI thread handle queued items in between without running Qt's event loop.
void ServeQueue() {
    if (OnUiThread() && !g_ended) DrainQueue();
}

bool PostMsg(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    if (g_ended || !g_inited || !Exists(hWnd)) return false;
    QueueItem item;
    item.type = QueueItem::Post;
    item.w = hWnd;
    item.msg = msg;
    item.wParam = wParam;
    item.lParam = lParam;
    Enqueue(std::move(item));
    return true;
}

intptr_t SendMsg(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    // On the UI thread the procedure is called at once, ahead of messages already in the queue.
    if (OnUiThread()) return Deliver(hWnd, msg, wParam, lParam);
    if (g_ended || !g_inited || !Exists(hWnd)) return 0;
    QueueItem item;
    item.type = QueueItem::Send;
    item.w = hWnd;
    item.msg = msg;
    item.wParam = wParam;
    item.lParam = lParam;
    return QueueAndWait(std::move(item), 0);
}

unsigned RegisterAppMessage(std::u16string_view name) {
    std::lock_guard lock(g_msgNameMutex);
    auto [it, fresh] = g_msgNames.emplace(std::u16string(name), 0u);
    // The size already counts the new entry, so the first name gets 0xC000 and the second 0xC001.
    // A name seen before keeps its number.
    if (fresh) it->second = 0xC000u + static_cast<unsigned>(g_msgNames.size() - 1);
    return it->second;
}

bool ArmTimer(Window hWnd, unsigned id, unsigned ms) {
    if (!Find(hWnd)) return false;
    // Arming an id again replaces the timer: the period starts afresh, and a tick still queued
    // from the old one is dropped by its gen.
    StopTimer(hWnd, id);
    g_timers.push_back({hWnd, id, ms, ClockNow() + ms, ++g_timerSeq, ++g_timerGen, false});
    ScheduleTimerTick();
    return true;
}

bool StopTimer(Window hWnd, unsigned id) {
    auto n = std::erase_if(g_timers, [&](const TimerRec& t) { return t.w == hWnd && t.id == id; });
    ScheduleTimerTick();
    return n > 0;
}

void PauseUi(unsigned ms) {
    // Under the driver only its clock moves on, so tests do not really wait. Otherwise the calling
    // thread sleeps and handles no messages meanwhile.
    if (g_driver) {
        g_driver->MoveClock(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Window MainWindow() { return g_mainWindow; }
Window ForegroundWindow() { return g_foreground; }
bool IsWindow(Window hWnd) { return Exists(hWnd); }
