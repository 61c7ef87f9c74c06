// Top-level and child windows: window classes, the widgets behind them,
// menus, place and size, focus, titles, repainting and destruction.
#include "platform/ui/KitInternal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

namespace kit {
namespace {

QColor Q(COLORREF c) { return QColor(int(ColorRed(c)), int(ColorGreen(c)), int(ColorBlue(c))); }

struct ClassRec {
    std::u16string name;
    WindowProc proc;
    COLORREF background;
    int iconId;
};
// Classes are found by name, and RegisterWindowClass keeps each name single. CreateAppWindow
// copies what it needs, so windows hold no pointer into this vector, which may move its entries
// when it grows.
std::vector<ClassRec> g_classes;

// ---- widgets ------------------------------------------------------------------

class ClientWidget : public QWidget {
public:
    ClientWidget(Window w, QWidget* parent, Qt::WindowFlags f = {}) : QWidget(parent, f), win_(w) {
        // The handle is stored on the widget so that WindowOfWidget can get from any Qt widget
        // back to its window. The widget keeps the handle and not the record, and looks the record
        // up at each use, because it can outlive the record until Qt deletes it.
        setProperty(kWinProp, static_cast<uint>(w));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        WinRec* r = Find(win_);
        if (!r || r->destroying) return;
        auto dc = MakeWidgetContext(this);
        PaintInto(r, *dc);
        ++r->paintCount;
    }
    void mousePressEvent(QMouseEvent* e) override {
        unsigned msg = e->button() == Qt::RightButton ? MSG_RBUTTONDOWN : MSG_LBUTTONDOWN;
        Mouse(msg, e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A button other than the right one counts as the left, here and on the press.
        unsigned msg = e->button() == Qt::RightButton ? MSG_RBUTTONUP : MSG_LBUTTONUP;
        Mouse(msg, e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // Qt sends this in place of the second press, so a left double click arrives as down, up,
        // double click, up. The second press of a right double click sends nothing.
        if (e->button() == Qt::LeftButton) Mouse(MSG_LBUTTONDBLCLK, e);
    }
    void resizeEvent(QResizeEvent*) override {
        WinRec* r = Find(win_);
        // Dialogs are left out here and in the two focus handlers, so their procedures get no size
        // or focus messages from this widget.
        if (r && r->kind != Kind::Dialog)
            Deliver(win_, MSG_SIZE, 0, static_cast<intptr_t>(MakeParam(unsigned(width()), unsigned(height()))));
    }
    void focusInEvent(QFocusEvent*) override {
        WinRec* r = Find(win_);
        if (r && r->kind != Kind::Dialog) Deliver(win_, MSG_SETFOCUS, 0, 0);
    }
    void focusOutEvent(QFocusEvent*) override {
        WinRec* r = Find(win_);
        if (r && r->kind != Kind::Dialog) Deliver(win_, MSG_KILLFOCUS, 0, 0);
    }
    void keyPressEvent(QKeyEvent* e) override {
        WinRec* r = Find(win_);
        if (!r) return;
        if (r->kind == Kind::Dialog) {
            DialogKey(r, e);
            return;
        }
        QString t = e->text();
        // Return and the keypad's Enter are both made a carriage return, whatever text Qt gives
        // them.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) t = QStringLiteral("\r");
        // A key without text, such as an arrow, sends nothing. Text goes out by UTF-16 unit, so a
        // character beyond the basic plane arrives as two messages.
        for (QChar c : t) Deliver(win_, MSG_CHAR, c.unicode(), 0);
    }
    void closeEvent(QCloseEvent* e) override {
        // Ignoring the event keeps Qt from hiding the window. The posted call looks the handle up
        // again, as the window may be destroyed before it runs.
        e->ignore();  // the procedure decides
        PostCall([w = win_] { if (WinRec* r = Find(w)) UserClose(r); });
    }

private:
    void Mouse(unsigned msg, QMouseEvent* e) {
        QPoint p = e->position().toPoint();
        Deliver(win_, msg, 0, static_cast<intptr_t>(MakeParam(unsigned(p.x()), unsigned(p.y()))));
    }
    // Gives dialogs their keyboard rules. Escape acts as a click on ID_CANCEL. Return clicks the
    // focused button if there is one, else the first default button, and sends ID_OK only when the
    // dialog has no default button at all. Other keys go to Qt.
    void DialogKey(WinRec* r, QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape) {
            Deliver(win_, MSG_COMMAND, MakeParam(ID_CANCEL, NOTIFY_CLICKED), 0);
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            Window focus = WindowOfWidget(focusWidget());
            WinRec* f = Find(focus);
            if (f && f->kind == Kind::Control && (f->ctlKind == CTL_BUTTON || f->ctlKind == CTL_DEFBUTTON)) {
                Deliver(win_, MSG_COMMAND, MakeParam(unsigned(f->ctlId), NOTIFY_CLICKED), static_cast<intptr_t>(focus));
                return;
            }
            for (Window c : r->controls) {
                WinRec* cr = Find(c);
                if (cr && cr->ctlKind == CTL_DEFBUTTON) {
                    // A disabled or hidden default button swallows the key: the return below is
                    // taken either way, so Return can't slip through to ID_OK.
                    if (cr->enabled && cr->visible)
                        Deliver(win_, MSG_COMMAND, MakeParam(unsigned(cr->ctlId), NOTIFY_CLICKED), static_cast<intptr_t>(c));
                    return;
                }
            }
            Deliver(win_, MSG_COMMAND, MakeParam(ID_OK, NOTIFY_CLICKED), 0);
            return;
        }
        QWidget::keyPressEvent(e);
    }
    Window win_;
};

class TopWidget : public QMainWindow {
public:
    explicit TopWidget(Window w) : win_(w) { setProperty(kWinProp, static_cast<uint>(w)); }
    // An outer rectangle asked for before the window manager framed the
    // window: the frame goes to its corner at once, and the size is made
    // good once the frame is known, so that the outer rectangle read back
    // is the one asked for.
    void WantOuter(const Rect& outer) {
        wanted_ = outer;
        pending_ = true;
    }
    void FrameKnown() { pending_ = false; }

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        PostCall([w = win_] { if (WinRec* r = Find(w)) UserClose(r); });
    }
    bool event(QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type == QEvent::DeferredDelete) return QMainWindow::event(e);  // this goes with it
        // The base class handles the event first, so ApplyFrame sees the window's state after it.
        const bool done = QMainWindow::event(e);
        if (pending_) {
            switch (type) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Paint:
            case QEvent::WindowActivate: ApplyFrame(); break;
            default: break;
            }
        }
        return done;
    }

private:
    // Shrinks the window by its frame once that is known: 240 wanted with margins of 4 left and
    // right makes the inside 232 wide. Until then it returns with pending_ still set, and a later
    // event tries again.
    void ApplyFrame() {
        QWindow* h = windowHandle();
        if (!h || !isVisible()) return;
        const QMargins m = h->frameMargins();
        if (m.isNull()) return;
        // Cleared before the resize, which itself sends a Resize event that would come back here.
        pending_ = false;
        // the frame's corner stays where the window manager put it
        resize(std::max(wanted_.Width() - m.left() - m.right(), 1), std::max(wanted_.Height() - m.top() - m.bottom(), 1));
    }
    Window win_;
    Rect wanted_;
    bool pending_ = false;
};

}  // namespace

// Climbs from the widget to the nearest ancestor with a handle, so an inner part of a compound
// control still finds its window. Null or an unmarked chain gives kNoWindow.
Window WindowOfWidget(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property(kWinProp);
        if (v.isValid()) return static_cast<Window>(v.toUInt());
    }
    return kNoWindow;
}

void SetBackground(QWidget* w, COLORREF c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Q(c));
    w->setPalette(p);
    // Without this Qt would not fill a child widget with the palette colour.
    w->setAutoFillBackground(true);
}

QWidget* NewClientWidget(Window w, QWidget* parent, Qt::WindowFlags flags) { return new ClientWidget(w, parent, flags); }

// Takes a window down in a fixed order: MSG_DESTROY while everything still exists, then the modal
// loop, child windows and owned dialogs, controls, timers, the widget and last the record.
// sendDestroy passes down to the children, so the whole tree is told or none of it.
void DestroyRec(Window w, bool sendDestroy) {
    WinRec* r = Find(w);
    if (!r || r->destroying) return;
    if (sendDestroy) Deliver(w, MSG_DESTROY, 0, 0);
    // The procedure may have destroyed the window while handling the message, so the old pointer
    // can't be used.
    r = Find(w);
    if (!r) return;
    // From here on painting and further DestroyRec calls for this window return at once.
    r->destroying = true;
    if (r->kind == Kind::Dialog && r->modal && !r->ended) {
        r->ended = true;
        // Ends the event loop of a modal dialog, which would otherwise keep waiting for a dialog
        // that no longer exists.
        if (r->loop) r->loop->quit();
    }
    // child windows and owned dialogs go first
    for (Window other : AllWindows()) {
        // Destroying one window can take others of this list with it, so each handle is looked up
        // when its turn comes.
        WinRec* o = Find(other);
        if (o && (o->kind == Kind::ChildWindow || o->kind == Kind::Dialog) && o->parent == w)
            DestroyRec(other, sendDestroy);
    }
    for (Window c : r->controls) RemoveRec(c);
    DropTimersOf(w);
    QWidget* widget = r->widget;
    if (widget) {
        // An invalid QVariant removes the property. Late events then can't lead back to the dead
        // handle through WindowOfWidget.
        widget->setProperty(kWinProp, QVariant());
        widget->hide();
        // Deleted later, because this may run inside one of the widget's own event handlers.
        widget->deleteLater();
    }
    RemoveRec(w);
}

// Tears everything down without sending MSG_DESTROY. Controls normally go with their owners in the
// first loop; the second removes the records that remain.
void DestroyAll() {
    for (Window w : AllWindows()) {
        WinRec* r = Find(w);
        if (r && r->kind != Kind::Control) DestroyRec(w, false);
    }
    for (Window w : AllWindows()) RemoveRec(w);
}

// Lists the menu entries as popup/item, such as "File/Open", with "File/-" for a separator.
// Windows that are no QMainWindow, child windows among them, give an empty list.
std::vector<std::u16string> MenuTextsOf(Window hWnd) {
    std::vector<std::u16string> out;
    WinRec* r = Find(hWnd);
    auto* mw = r ? qobject_cast<QMainWindow*>(r->widget) : nullptr;
    if (!mw) return out;
    for (QAction* top : mw->menuBar()->actions()) {
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions())
            out.push_back(FromQ(top->text() + u'/' + (a->isSeparator() ? QStringLiteral("-") : a->text())));
    }
    return out;
}

}  // namespace kit

using namespace kit;

// ---- windows ------------------------------------------------------------------------

bool RegisterWindowClass(const WindowClass& wc) {
    if (wc.name.empty() || !wc.proc) return false;
    for (ClassRec& c : g_classes) {
        if (c.name == wc.name) {
            // A name stays bound to its first procedure. Registering it again with the same one
            // succeeds and renews the background.
            if (c.proc != wc.proc) return false;
            c.background = wc.background;
            return true;
        }
    }
    g_classes.push_back({std::u16string(wc.name), wc.proc, wc.background, wc.iconId});
    return true;
}

Window CreateAppWindow(std::u16string_view className, std::u16string_view title, unsigned style,
                       const Rect& outer, Window parent) {
    const ClassRec* cls = nullptr;
    for (const ClassRec& c : g_classes)
        if (c.name == className) cls = &c;
    if (!cls) return kNoWindow;
    WinRec* p = Find(parent);
    // WIN_CHILD counts only with a parent that exists; otherwise the window becomes a top-level
    // one.
    bool child = (style & WIN_CHILD) && p;
    auto rec = std::make_unique<WinRec>();
    rec->kind = child ? Kind::ChildWindow : Kind::TopWindow;
    rec->proc = cls->proc;
    rec->parent = parent;
    rec->title = std::u16string(title);
    WinRec* r = rec.get();
    // The record is entered first because the widgets need its handle. r stays valid, as only the
    // ownership moves.
    Window id = AddRec(std::move(rec));
    if (child) {
        auto* cw = new ClientWidget(id, p->client);
        SetBackground(cw, cls->background);
        cw->setGeometry(outer.left, outer.top, outer.Width(), outer.Height());
        // A child window is its own client area. A top window keeps the two apart, so that the
        // main window can hold the menu bar above the client.
        r->widget = r->client = cw;
    } else {
        auto* tw = new TopWidget(id);
        auto* cw = new ClientWidget(id, tw);
        SetBackground(cw, cls->background);
        tw->setCentralWidget(cw);
        tw->setWindowTitle(ToQ(title));
        r->widget = tw;
        r->client = cw;
        MoveWindow(id, outer);
    }
    // Sent when the widgets exist but before the window is shown. An answer of -1 refuses the
    // window, which then goes without MSG_DESTROY.
    if (Deliver(id, MSG_CREATE, 0, 0) == -1) {
        DestroyRec(id, false);
        return kNoWindow;
    }
    // The first overlapped top window becomes the main one; later ones leave it alone as long as
    // it is set.
    if (!child && (style & WIN_OVERLAPPED) && MainWindow() == kNoWindow) SetMainWindow(id);
    if (style & WIN_VISIBLE) ShowWindow(id, true);
    return id;
}

// Closing destroys the window unless its procedure handles MSG_CLOSE itself. The 0 for other
// messages also lets MSG_CREATE pass, as only -1 refuses.
intptr_t DefaultWindowProc(Window hWnd, unsigned msg, uintptr_t, intptr_t) {
    if (msg == MSG_CLOSE) DestroyWindow(hWnd);
    return 0;
}

bool DestroyWindow(Window hWnd) {
    // Widgets may be touched only on the UI thread. The call is repeated there and its result
    // carried back as a number.
    if (!OnUiThread()) return CallOnUi([=]() -> intptr_t { return DestroyWindow(hWnd); }) != 0;
    WinRec* r = Find(hWnd);
    if (!r) return false;
    if (r->kind == Kind::Control) return false;
    DestroyRec(hWnd, true);
    return true;
}

bool AttachMenu(Window hWnd, int menuId) {
    WinRec* r = Find(hWnd);
    const MenuTemplate* m = FindMenuTemplate(menuId);
    auto* mw = r ? qobject_cast<QMainWindow*>(r->widget) : nullptr;
    if (!mw || !m) return false;
    QMenuBar* bar = mw->menuBar();
    // Attaching again replaces the old menu instead of adding to it.
    bar->clear();
    for (const MenuPopup& pop : m->popups) {
        QMenu* menu = bar->addMenu(ToQ(pop.text));
        for (const MenuItem& it : pop.items) {
            // Empty text alone is not enough: a separator also needs command 0.
            if (it.text.empty() && it.command == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(ToQ(it.text));
            a->setData(it.command);
            QObject::connect(a, &QAction::triggered, a, [hWnd, cmd = it.command] {
                PostCall([hWnd, cmd] { Deliver(hWnd, MSG_COMMAND, MakeParam(unsigned(cmd), NOTIFY_CLICKED), 0); });
            });
        }
    }
    return true;
}

void ShowWindow(Window hWnd, bool show) {
    if (!OnUiThread()) {
        CallOnUi([=]() -> intptr_t { ShowWindow(hWnd, show); return 0; });
        return;
    }
    WinRec* r = Find(hWnd);
    if (!r || !r->widget) return;
    if (r->kind == Kind::Control) {
        ShowItem(r->parent, r->ctlId, show);
        return;
    }
    r->visible = show;
    r->widget->setVisible(show);
    // A child window is shown without being raised or activated, so it doesn't take the front from
    // its parent.
    if (show && r->kind != Kind::ChildWindow) {
        r->widget->raise();
        r->widget->activateWindow();
    }
}

bool IsWindowVisible(Window hWnd) {
    WinRec* r = Find(hWnd);
    if (!r) return false;
    // A control answers with its own flag, even in a hidden dialog. For other windows Qt answers,
    // and a hidden parent makes them hidden too.
    if (r->kind == Kind::Control) return r->visible;
    return r->widget && r->widget->isVisible();
}

void EnableWindow(Window hWnd, bool enable) {
    if (!OnUiThread()) {
        CallOnUi([=]() -> intptr_t { EnableWindow(hWnd, enable); return 0; });
        return;
    }
    WinRec* r = Find(hWnd);
    if (!r) return;
    if (r->kind == Kind::Control) {
        EnableItem(r->parent, r->ctlId, enable);
        return;
    }
    r->enabled = enable;
    if (r->widget) r->widget->setEnabled(enable);
}

bool IsWindowEnabled(Window hWnd) {
    if (!OnUiThread()) return CallOnUi([=]() -> intptr_t { return IsWindowEnabled(hWnd); }) != 0;
    WinRec* r = Find(hWnd);
    // The program's own flag and the modal count are separate: a window reads as enabled only when
    // the flag is set and the count is back at 0.
    return r && r->enabled && r->modalDisabled == 0;
}

Rect WindowRect(Window hWnd) {
    WinRec* r = Find(hWnd);
    if (!r || !r->widget) return {};
    QRect g;
    if (r->widget->isWindow()) {
        g = r->widget->frameGeometry();
    } else {
        g = QRect(r->widget->mapToGlobal(QPoint(0, 0)), r->widget->size());
    }
    // Right and bottom lie one past the last pixel, unlike QRect::right(): x 10 with width 100
    // gives 110. The result is in screen coordinates for child windows as well, whereas MoveWindow
    // places those relative to their parent.
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

Rect ClientRect(Window hWnd) {
    WinRec* r = Find(hWnd);
    if (!r || !r->client) return {};
    return {0, 0, r->client->width(), r->client->height()};
}

bool MoveWindow(Window hWnd, const Rect& outer) {
    WinRec* r = Find(hWnd);
    if (!r || !r->widget) return false;
    QWidget* w = r->widget;
    if (w->isWindow()) {
        // the rectangle is the outer one, frame included
        QWindow* h = w->windowHandle();
        const QMargins m = h ? h->frameMargins() : QMargins();
        // A dynamic_cast, since TopWidget has no Q_OBJECT for qobject_cast to use. It is null for
        // other windows, which then skip the frame bookkeeping.
        auto* top = dynamic_cast<TopWidget*>(w);
        if (w->isVisible() && !m.isNull()) {
            // Qt's geometry leaves the frame out. An outer 240 x 270 at 0,0 with margins of 4, and
            // 30 at the top, becomes 232 x 236 at 4,30.
            w->setGeometry(outer.left + m.left(), outer.top + m.top(), std::max(outer.Width() - m.left() - m.right(), 1),
                           std::max(outer.Height() - m.top() - m.bottom(), 1));
            if (top) top->FrameKnown();
        } else {
            if (h) h->setFramePosition(QPoint(outer.left, outer.top));
            else w->move(outer.left, outer.top);  // a window not yet made places its frame there
            // The frame is unknown, so the full outer size is set for now and WantOuter has it
            // corrected later.
            w->resize(std::max(outer.Width(), 1), std::max(outer.Height(), 1));
            if (top) top->WantOuter(outer);
        }
    } else {
        w->setGeometry(outer.left, outer.top, outer.Width(), outer.Height());
    }
    return true;
}

Window ParentOf(Window hWnd) {
    WinRec* r = Find(hWnd);
    return r ? r->parent : kNoWindow;
}

int ControlId(Window hWnd) {
    WinRec* r = Find(hWnd);
    return r && r->kind == Kind::Control ? r->ctlId : 0;
}

void SetFocusTo(Window hWnd) {
    WinRec* r = Find(hWnd);
    if (!r) return;
    // In a window the client takes the keys, not the frame around it.
    QWidget* w = r->kind == Kind::Control ? r->widget : r->client;
    if (w) w->setFocus(Qt::OtherFocusReason);
}

Window FocusWindow() {
    QWidget* f = QApplication::focusWidget();
    if (!f) {
        // no active window (offscreen): the focus child of the innermost dialog
        Window top = ModalTop();
        if (top == kNoWindow) top = MainWindow();
        if (WinRec* r = Find(top); r && r->widget) f = r->widget->focusWidget();
    }
    return WindowOfWidget(f);
}

void SetWindowText(Window hWnd, std::u16string_view text) {
    // Copied, so that the call on the UI thread doesn't depend on the caller's buffer.
    std::u16string t(text);
    CallOnUi([hWnd, t]() -> intptr_t {
        WinRec* r = Find(hWnd);
        if (!r) return 0;
        if (r->kind == Kind::Control) {
            SetItemText(r->parent, r->ctlId, t);
            return 0;
        }
        r->title = t;
        if (r->widget) r->widget->setWindowTitle(ToQ(t));
        return 0;
    });
}

std::u16string WindowText(Window hWnd) {
    WinRec* r = Find(hWnd);
    if (!r) return {};
    if (r->kind == Kind::Control) return ItemText(r->parent, r->ctlId);
    return r->title;
}

void ShowWaitCursor(bool wait) {
    // Qt stacks override cursors. The count keeps an extra call with false from removing one that
    // was set elsewhere.
    static int depth = 0;
    if (wait) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++depth;
    } else if (depth > 0) {
        QApplication::restoreOverrideCursor();
        --depth;
    }
}

void InvalidateWindow(Window hWnd, const Rect* area, bool) {
    if (!OnUiThread()) {
        // The area is not passed on, so a call from another thread invalidates the whole client.
        CallOnUi([=]() -> intptr_t { InvalidateWindow(hWnd); return 0; });
        return;
    }
    WinRec* r = Find(hWnd);
    if (!r || !r->client) return;
    if (r->inPaint) return;  // merged into the paint that runs
    const QRect asked = area ? QRect(area->left, area->top, area->Width(), area->Height()) : r->client->rect();
    // Areas add up to one enclosing rectangle: 0,0..10,10 and 50,50..60,60 become 0,0..60,60.
    // update() only schedules a paint, so several calls can share one.
    r->invalidated = r->invalidated.united(asked);
    r->client->update();
}

void UpdateWindow(Window hWnd) {
    WinRec* r = Find(hWnd);
    // Paints at once instead of waiting for the event loop. Called from within a paint it does
    // nothing, since Qt forbids a repaint that recurses.
    if (!r || !r->client || r->inPaint) return;
    if (r->client->isVisible()) r->client->repaint();
}
