/*
 * Gives a window up to two Qt scroll bars and turns what the user does on them into posted scroll
 * messages. The record in g_bars rules and the widget only mirrors it: setters clamp and store the
 * range, page and position, then Mirror copies them to the bar. Place decides from the same record
 * which bars show and how long they are, and runs again when the client is resized. Every public
 * function enters through BarsOf, which also drops entries of windows that are gone.
 */
#include "platform/ui/WindowBars.h"

#include "platform/ui/KitInternal.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <map>

using namespace kit;

namespace {

constexpr int kBarThickness = 13;

struct Bar {
    // The bar is a child of the client widget and dies with it; the QPointer then turns null, so a
    // map entry may outlive its bar.
    QPointer<QScrollBar> widget;
    ScrollInfo info;
};
struct Bars {
    Bar bar[2];  // horizontal, vertical
};
std::map<Window, Bars> g_bars;

// Both ends of the range count: 0..99 holds 100 positions, so a page of 99 needs a bar and a page
// of 100 does not.
bool Needed(const ScrollInfo& s) { return s.max - s.min + 1 > s.page; }

void Place(Window w) {
    WinRec* r = Find(w);
    auto it = g_bars.find(w);
    if (!r || !r->client || it == g_bars.end()) return;
    QWidget* c = r->client;
    QScrollBar* h = it->second.bar[0].widget;
    QScrollBar* v = it->second.bar[1].widget;
    // Both answers are needed before either bar is laid out, since each gives up the corner when
    // the other shows. In a 240 x 270 client with both, the vertical bar is 257 high and the
    // horizontal one 227 wide.
    bool hShown = h && Needed(it->second.bar[0].info);
    bool vShown = v && Needed(it->second.bar[1].info);
    if (v) {
        v->setGeometry(c->width() - kBarThickness, 0, kBarThickness,
                       std::max(c->height() - (hShown ? kBarThickness : 0), 1));
        v->setVisible(vShown);
    }
    if (h) {
        h->setGeometry(0, c->height() - kBarThickness, std::max(c->width() - (vShown ? kBarThickness : 0), 1),
                       kBarThickness);
        h->setVisible(hShown);
    }
}

// Keeps the bars at the edges when the client area changes size.
class EdgeKeeper : public QObject {
public:
    EdgeKeeper(Window w, QObject* parent) : QObject(parent), w_(w) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) Place(w_);
        // False lets the client handle its own resize too, and so send MSG_SIZE.
        return false;
    }

private:
    Window w_;
};

void Mirror(const Bar& b) {
    if (!b.widget) return;
    const ScrollInfo& s = b.info;
    QSignalBlocker block(b.widget.data());
    // Qt's maximum is the last position, not the last line: 0..99 with a page of 10 gives 0..90.
    // Clamp uses the same limit.
    b.widget->setRange(s.min, std::max(s.min, s.max - std::max(s.page - 1, 0)));
    b.widget->setPageStep(std::max(s.page, 1));
    b.widget->setValue(s.pos);
}

int Clamp(const ScrollInfo& s, int pos) {
    int hi = std::max(s.max - std::max(s.page - 1, 0), s.min);
    return std::clamp(pos, s.min, hi);
}

QScrollBar* MakeBar(Window w, WinRec* r, bool vertical) {
    auto* sb = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, r->client);
    sb->setFocusPolicy(Qt::NoFocus);
    unsigned msg = vertical ? MSG_VSCROLL : MSG_HSCROLL;
    QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [w, sb, msg, vertical](int action) {
        unsigned code;
        if (!ScrollCodeOfAction(action, code)) return;
        int thumb = 0;
        if (code == SCROLL_THUMBTRACK)
            thumb = sb->sliderPosition();
        else
            sb->setSliderPosition(WindowScrollBar(w, vertical).pos);
        // The procedure runs outside the bar's signal. The call holds plain values, as the bar may
        // be gone by then.
        PostCall([w, msg, code, thumb] {
            Deliver(w, msg, MakeParam(code, static_cast<unsigned>(thumb)), 0);
        });
    });
    QObject::connect(sb, &QAbstractSlider::sliderReleased, sb, [w, sb, msg] {
        int thumb = sb->sliderPosition();
        PostCall([w, msg, thumb] {
            Deliver(w, msg, MakeParam(SCROLL_THUMBPOSITION, static_cast<unsigned>(thumb)), 0);
            Deliver(w, msg, MakeParam(SCROLL_ENDSCROLL, 0), 0);
        });
    });
    // The filter belongs to the bar, so both go together.
    r->client->installEventFilter(new EdgeKeeper(w, sb));
    return sb;
}

Bars* BarsOf(Window w, bool create) {
    WinRec* r = Find(w);
    if (!r || !r->client || r->kind == Kind::Control) {
        g_bars.erase(w);
        return nullptr;
    }
    auto it = g_bars.find(w);
    if (it == g_bars.end()) {
        if (!create) return nullptr;
        it = g_bars.emplace(w, Bars{}).first;
    }
    return &it->second;
}

}  // namespace

bool kit::ScrollCodeOfAction(int action, unsigned& code) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SCROLL_LINEDOWN; return true;
    case QAbstractSlider::SliderSingleStepSub: code = SCROLL_LINEUP; return true;
    case QAbstractSlider::SliderPageStepAdd: code = SCROLL_PAGEDOWN; return true;
    case QAbstractSlider::SliderPageStepSub: code = SCROLL_PAGEUP; return true;
    case QAbstractSlider::SliderToMinimum: code = SCROLL_TOP; return true;
    case QAbstractSlider::SliderToMaximum: code = SCROLL_BOTTOM; return true;
    case QAbstractSlider::SliderMove: code = SCROLL_THUMBTRACK; return true;
    default: return false;
    }
}

bool SetWindowScrollBar(Window hWnd, bool vertical, const ScrollInfo& info) {
    Bars* bars = BarsOf(hWnd, true);
    if (!bars) return false;
    Bar& b = bars->bar[vertical ? 1 : 0];
    if (!b.widget) b.widget = MakeBar(hWnd, Find(hWnd), vertical);
    b.info = info;
    // The page is cut before the position, because Clamp reads it: 0..9 with a page of 20 gets
    // page 10 and position 0.
    b.info.page = std::clamp(info.page, 0, std::max(info.max - info.min + 1, 0));
    b.info.pos = Clamp(b.info, info.pos);
    Mirror(b);
    Place(hWnd);
    return true;
}

bool SetWindowScrollPos(Window hWnd, bool vertical, int pos) {
    Bars* bars = BarsOf(hWnd, false);
    if (!bars) return false;
    Bar& b = bars->bar[vertical ? 1 : 0];
    b.info.pos = Clamp(b.info, pos);
    Mirror(b);
    return true;
}

ScrollInfo WindowScrollBar(Window hWnd, bool vertical) {
    Bars* bars = BarsOf(hWnd, false);
    return bars ? bars->bar[vertical ? 1 : 0].info : ScrollInfo{};
}

bool WindowScrollBarShown(Window hWnd, bool vertical) {
    Bars* bars = BarsOf(hWnd, false);
    if (!bars) return false;
    const Bar& b = bars->bar[vertical ? 1 : 0];
    // Answers from the record, so a hidden window can still report a bar.
    return b.widget && Needed(b.info);
}
