// Windows, dialogs and controls on Qt widgets.
#include "platform/ui/KitInternal.h"

#include "platform/Text.h"
#include "platform/ui/TestDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>
#include <QValidator>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

constexpr COLORREF kDialogColour = RGB(240, 240, 240);
// The delegate gives each row this height and VisibleLines divides by it. The two must agree, or
// scrolling a selection into view would land on the wrong line.
constexpr int kListRow = 13;  // pixels per list line
constexpr int kListMargin = 2;  // pixels left and right of a list line's text
// Name of the dynamic property that holds the window handle on a widget. It is the way back from a
// Qt widget to its record, read by WindowOfWidget and cleared when the window is destroyed.
const char* const kWinProp = "rivWindow";

QColor Q(COLORREF c) { return QColor(int(ColorRed(c)), int(ColorGreen(c)), int(ColorBlue(c))); }

struct ClassRec {
    std::u16string name;
    WindowProc proc;
    COLORREF background;
    int iconId;
};
std::vector<ClassRec> g_classes;

// Climbs from a widget to the nearest ancestor that carries a handle, so an inner part such as a
// list's viewport or a combo's edit field resolves to the control around it. A null widget, or a
// chain without a handle, gives kNoWindow.
Window WindowOfWidget(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property(kWinProp);
        if (v.isValid()) return static_cast<Window>(v.toUInt());
    }
    return kNoWindow;
}

// The palette alone is not enough: Qt fills a plain child widget with its window colour only when
// auto-fill is switched on.
void SetBackground(QWidget* w, COLORREF c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Q(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Display form of a static's text: "&x" underlines nothing here, "&&" is "&".
QString StaticDisplay(std::u16string_view s) {
    QString in = LineBreaks(s), out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == u'&') {
            // Skips the second mark of a pair so that it is not read again as a mark of its own:
            // "Save && &Exit" becomes "Save & Exit". A single mark at the very end is dropped.
            if (i + 1 < in.size() && in[i + 1] == u'&') { out += u'&'; ++i; }
            continue;
        }
        out += in[i];
    }
    return out;
}

// Gives the position in the dialog's control list instead of the record, because the radio handler
// has to walk to the neighbours from there. The first control with the id wins; -1 means there is
// none.
int FindNamedControl(WinRec* dlg, int id) {
    for (std::size_t i = 0; i < dlg->controls.size(); ++i) {
        WinRec* c = Find(dlg->controls[i]);
        if (c && c->ctlId == id) return static_cast<int>(i);
    }
    return -1;
}

// ---- widgets ------------------------------------------------------------------

class ClientWidget : public QWidget {
public:
    ClientWidget(Window w, QWidget* parent, Qt::WindowFlags f = {}) : QWidget(parent, f), win_(w) {
        setProperty(kWinProp, static_cast<uint>(w));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        WinRec* r = Find(win_);
        // A widget lives on for a while after its window is destroyed, since it is deleted later
        // by the event loop. A paint arriving in that time finds no record and draws nothing.
        if (!r || r->destroying) return;
        auto dc = MakeWidgetContext(this);
        PaintInto(r, *dc);
        ++r->paintCount;
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Any button other than the right one is reported as the left.
        unsigned msg = e->button() == Qt::RightButton ? MSG_RBUTTONDOWN : MSG_LBUTTONDOWN;
        Mouse(msg, e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        unsigned msg = e->button() == Qt::RightButton ? MSG_RBUTTONUP : MSG_LBUTTONUP;
        Mouse(msg, e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // Qt delivers a double click as press, release, double click, release, so the procedure
        // sees down, up, double click, up. Double clicks of other buttons are not passed on.
        if (e->button() == Qt::LeftButton) Mouse(MSG_LBUTTONDBLCLK, e);
    }
    void resizeEvent(QResizeEvent*) override {
        WinRec* r = Find(win_);
        // Dialogs have a fixed size from their template, so their procedures get no MSG_SIZE; main
        // and child windows do.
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
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) t = QStringLiteral("\r");
        // One MSG_CHAR per UTF-16 unit of the key's text. Keys without text, such as the arrows,
        // therefore send nothing to the procedure.
        for (QChar c : t) Deliver(win_, MSG_CHAR, c.unicode(), 0);
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();  // the procedure decides
        // Posted with the handle and not the record, because the window may be gone when the call
        // runs. UserClose then decides by window kind whether a message is sent at all.
        PostCall([w = win_] { if (WinRec* r = Find(w)) UserClose(r); });
    }

private:
    void Mouse(unsigned msg, QMouseEvent* e) {
        QPoint p = e->position().toPoint();
        Deliver(win_, msg, 0, static_cast<intptr_t>(MakeParam(unsigned(p.x()), unsigned(p.y()))));
    }
    // Keyboard rules of a dialog. Escape sends ID_CANCEL even when the template has no close box.
    // Enter goes to the focused push button, else to the default button, else as ID_OK; the
    // remaining keys are left to Qt.
    void DialogKey(WinRec* r, QKeyEvent* e) {
        if (e->key() == Qt::Key_Escape) {
            Deliver(win_, MSG_COMMAND, MakeParam(ID_CANCEL, NOTIFY_CLICKED), 0);
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Asks this dialog for its own focus child, which Qt remembers even while the dialog
            // is not the active window.
            Window focus = WindowOfWidget(focusWidget());
            WinRec* f = Find(focus);
            if (f && f->kind == Kind::Control && (f->ctlKind == CTL_BUTTON || f->ctlKind == CTL_DEFBUTTON)) {
                Deliver(win_, MSG_COMMAND, MakeParam(unsigned(f->ctlId), NOTIFY_CLICKED), static_cast<intptr_t>(focus));
                return;
            }
            for (Window c : r->controls) {
                WinRec* cr = Find(c);
                if (cr && cr->ctlKind == CTL_DEFBUTTON) {
                    // A default button that is disabled or hidden swallows Enter. Falling through
                    // to ID_OK here would let the user confirm a dialog whose program has just
                    // forbidden it.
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
        // Only remembered here; event() applies it once the window handle reports a frame. A later
        // call replaces the wish that is still open.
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
        const bool done = QMainWindow::event(e);
        // The base class has handled the event by now, so visibility and geometry are up to date
        // when ApplyFrame reads them.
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
    void ApplyFrame() {
        QWindow* h = windowHandle();
        if (!h || !isVisible()) return;
        const QMargins m = h->frameMargins();
        // No frame reported yet: the wish stays pending and the next move, resize, show, paint or
        // activation tries again.
        if (m.isNull()) return;
        // Cleared before the resize, because resizing raises a Resize event that would come back
        // into this method. A wanted size of 640 x 480 with margins of 8 left, right and bottom
        // and 31 on top gives an inner size of 624 x 441.
        pending_ = false;
        // the frame's corner stays where the window manager put it
        resize(std::max(wanted_.Width() - m.left() - m.right(), 1), std::max(wanted_.Height() - m.top() - m.bottom(), 1));
    }
    Window win_;
    Rect wanted_;
    bool pending_ = false;
};

// How a list draws a line: no wrapping, tabs to the list's tab stops
// (every 32 dialog units when none are set).
QTextOption ListTextOption(const WinRec* list) {
    QTextOption to;
    to.setWrapMode(QTextOption::NoWrap);
    std::vector<int> stops;
    if (list) stops = list->tabStops;
    // Several stops are fixed places measured from the line's start, while a single stop is a
    // distance that repeats: a lone 40 gives tabs at 40, 80, 120 dialog units and so on.
    if (stops.size() > 1) {
        QList<QTextOption::Tab> tabs;
        for (int s : stops) tabs.append(QTextOption::Tab(DialogUnitsX(s), QTextOption::LeftTab));
        to.setTabs(tabs);
    } else {
        to.setTabStopDistance(DialogUnitsX(stops.empty() ? 32 : stops[0]));
    }
    return to;
}

// Pixels a line takes as the list draws it.
int LineWidth(const WinRec* list, const QString& line, const QFont& font) {
    QTextLayout layout(line, font);
    layout.setTextOption(ListTextOption(list));
    layout.beginLayout();
    QTextLine tl = layout.createLine();
    // Wide enough that the line is laid out without running into an edge; what counts is the
    // natural width. It is rounded up by the caller-visible result, so 120.2 pixels are reported
    // as 121 and no fraction is lost.
    tl.setLineWidth(100000);
    layout.endLayout();
    return static_cast<int>(std::ceil(tl.naturalTextWidth()));
}

class TabDelegate : public QStyledItemDelegate {
public:
    TabDelegate(Window list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        WinRec* r = Find(list_);
        if (r && (r->style & CTL_HSCROLL))  // the width the line takes, for the sideways scrolling
            return {LineWidth(r, i.data(Qt::DisplayRole).toString(), o.font) + 2 * kListMargin, kListRow};
        // Without sideways scrolling the width from Qt is good enough, and only the row height is
        // replaced.
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        return {s.width(), kListRow};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        QString text = o.text;
        // The style draws background, selection and focus with an empty text, since it would not
        // honour the list's tab stops. The text taken out here is drawn below with the same
        // options that LineWidth measures with.
        o.text.clear();
        const QWidget* w = o.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        QTextOption to = ListTextOption(Find(list_));
        p->save();
        p->setPen(o.state & QStyle::State_Selected ? o.palette.color(QPalette::HighlightedText)
                                                   : o.palette.color(QPalette::Text));
        p->drawText(QRectF(o.rect.adjusted(kListMargin, 0, -kListMargin, 0)), text, to);
        p->restore();
    }

private:
    Window list_;
};

class ListWidget : public QListWidget {
public:
    ListWidget(Window w, QWidget* parent) : QListWidget(parent), win_(w) {
        setProperty(kWinProp, static_cast<uint>(w));
        setUniformItemSizes(true);
        // Scrolling by whole items makes the scroll bar's value the index of the top line. The
        // valueChanged handler in MakeControlWidget stores that value straight into the record's
        // top.
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setSelectionMode(QAbstractItemView::SingleSelection);
        // The list is the delegate's parent and frees it. The delegate keeps the handle only and
        // looks up the tab stops at each paint.
        setItemDelegate(new TabDelegate(w, this));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        QListWidgetItem* it = itemAt(e->position().toPoint());
        QListWidget::mousePressEvent(e);
        if (!it || e->button() != Qt::LeftButton) return;
        // the procedure may open a modal dialog: let the press finish first
        PostCall([w = win_, index = row(it)] {
            if (WinRec* r = Find(w)) UserPick(r, index, false);
        });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QListWidgetItem* it = itemAt(e->position().toPoint());
        QListWidget::mouseDoubleClickEvent(e);
        // The first press of the double click has already posted the pick, so only the
        // double-click code is missing here. Posted calls keep the procedure from running inside
        // Qt's mouse handling.
        if (it && e->button() == Qt::LeftButton) PostCall([w = win_] { Notify(w, NOTIFY_DBLCLK); });
    }
    // Moves the selection from the record's own state and reports it through UserPick, just as a
    // mouse click does. Qt's own key handling is not used, so the record and the widget cannot
    // choose different lines.
    void keyPressEvent(QKeyEvent* e) override {
        WinRec* r = Find(win_);
        if (!r) return;
        int n = static_cast<int>(r->lines.size());
        int cur = r->sel, next = cur;
        // A page is one line less than is visible, so that one line stays as a landmark: 10
        // visible lines move by 9. It is at least 1, so paging works in a one-line list too.
        int page = std::max(1, ListVisibleLines(r->parent, r->ctlId) - 1);
        switch (e->key()) {
        case Qt::Key_Up: next = cur < 0 ? 0 : std::max(cur - 1, 0); break;
        case Qt::Key_Down: next = cur < 0 ? 0 : std::min(cur + 1, n - 1); break;
        case Qt::Key_PageUp: next = std::max((cur < 0 ? 0 : cur) - page, 0); break;
        case Qt::Key_PageDown: next = std::min((cur < 0 ? 0 : cur) + page, n - 1); break;
        case Qt::Key_Home: next = 0; break;
        case Qt::Key_End: next = n - 1; break;
        // Ignored keys travel on to the parent widget; this is how Enter and Escape reach
        // DialogKey while a list has the focus.
        default: e->ignore(); return;
        }
        // In an empty list Down, Page Down and End compute -1, which the test for n keeps away. A
        // key that does not change the line, such as Up on the first one, sends no notification.
        if (n > 0 && next != cur) UserPick(r, next, false);
    }

private:
    Window win_;
};

// Check boxes and radios take a click anywhere in their rectangle, as the
// platform's do, not only on the mark and the label.
template <class Button>
class WholeBox : public Button {
public:
    WholeBox(const QString& text, QWidget* parent) : Button(text, parent) {}

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// Answers acceptable or invalid and nothing in between, so a line edit refuses the offending
// keystroke at once. An empty text passes, and a limit of 0 or less switches the length test off.
class LimitValidator : public QValidator {
public:
    LimitValidator(int limit, bool digits, QObject* parent) : QValidator(parent), limit_(limit), digits_(digits) {}
    State validate(QString& input, int&) const override {
        if (limit_ > 0 && input.size() > limit_) return Invalid;
        if (digits_)
            for (QChar c : input)
                if (!c.isDigit()) return Invalid;
        return Acceptable;
    }

private:
    int limit_;
    bool digits_;
};

class FocusWatch : public QObject {
public:
    FocusWatch(Window w, QObject* parent) : QObject(parent), win_(w) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            unsigned code = e->type() == QEvent::FocusIn ? NOTIFY_SETFOCUS : NOTIFY_KILLFOCUS;
            // Posted, so the procedure runs after Qt has finished moving the focus and may itself
            // move it or open a box. The filter returns false and thus leaves the event to the
            // widget.
            PostCall([w = win_, code] { Notify(w, code); });
        }
        return false;
    }

private:
    Window win_;
};

// Enter in the edit field of a combo belongs to the dialog (the default
// button); the combo itself would pick the line of that text.
class ComboEnter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        // The copy goes to the dialog's own widget, where DialogKey looks for the default button,
        // as the focus is not on a push button. Returning true afterwards keeps the original from
        // the combo.
        QKeyEvent copy(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        QApplication::sendEvent(static_cast<QWidget*>(obj)->window(), &copy);
        return true;
    }
};

// Reads limit and number style from the record, so those have to be set before the call. Only
// one-line edits are affected, and the line edit owns the validator.
void ApplyValidator(WinRec* r) {
    if (auto* le = qobject_cast<QLineEdit*>(r->widget))
        le->setValidator(new LimitValidator(r->limit, (r->style & CTL_NUMBER) != 0, le));
}

// ---- mirrors of our list state into the widgets ----------------------------------

// keepEdit: an editable combo without a selection keeps the text of its edit
// field (adding and removing lines does not touch it; selecting none clears it).
void MirrorSelection(WinRec* r, bool keepEdit = true) {
    if (auto* lw = qobject_cast<QListWidget*>(r->widget)) {
        QSignalBlocker b(lw);
        if (r->sel >= 0) {
            lw->setCurrentRow(r->sel);
        } else {
            // Both calls are needed: clearing the selection still leaves a current row, which
            // keyboard focus would show.
            lw->clearSelection();
            lw->setCurrentRow(-1);
        }
    } else if (auto* cb = qobject_cast<QComboBox*>(r->widget)) {
        QSignalBlocker b(cb);
        // Changing the current index overwrites the edit field of an editable combo, so its text
        // is read first and put back when nothing is selected.
        QString edit = cb->currentText();
        cb->setCurrentIndex(r->sel);
        if (cb->isEditable()) {
            if (r->sel >= 0) cb->setEditText(ToQ(r->lines[r->sel].text));
            else cb->setEditText(keepEdit ? edit : QString());
        }
    }
}

void MirrorTop(WinRec* r) {
    if (auto* lw = qobject_cast<QListWidget*>(r->widget)) {
        QSignalBlocker b(lw->verticalScrollBar());
        // The list widget may hold no lines while top is 0, in which case there is nothing to
        // scroll to.
        if (r->top >= 0 && r->top < lw->count())
            lw->scrollToItem(lw->item(r->top), QAbstractItemView::PositionAtTop);
    }
}

// Rows that fit completely, never less than one: a list 134 pixels high gives (134 - 4) / 13 = 10.
// Controls other than list boxes count as one line.
int VisibleLines(WinRec* r) {
    if (r->ctlKind != CTL_LISTBOX) return 1;
    return std::max(1, (r->widget->height() - 4) / kListRow);
}

// Keeps the last page full: 25 lines with 10 visible allow a top of at most 15. With fewer lines
// than fit, the outer max makes the bound 0, as std::clamp needs an upper bound that is not below
// the lower.
void ClampTop(WinRec* r) {
    int maxTop = std::max(0, static_cast<int>(r->lines.size()) - VisibleLines(r));
    r->top = std::clamp(r->top, 0, maxTop);
}

void ScrollIntoView(WinRec* r) {
    if (r->ctlKind != CTL_LISTBOX || r->sel < 0) return;
    int vis = VisibleLines(r);
    if (r->sel < r->top) r->top = r->sel;
    else if (r->sel >= r->top + vis) r->top = r->sel - vis + 1;
    ClampTop(r);
    MirrorTop(r);
}

// Copies the record into the Qt bar with signals blocked, so that a program's own change is not
// reported back to it as a user action.
void MirrorScroll(WinRec* r) {
    auto* sb = qobject_cast<QScrollBar*>(r->widget);
    if (!sb) return;
    const ScrollInfo& s = r->scroll;
    QSignalBlocker b(sb);
    // The record's maximum is the last unit of the content, while Qt's is the last position of the
    // thumb. A range of 0 to 99 with page 10 thus becomes 0 to 90.
    sb->setRange(s.min, std::max(s.min, s.max - std::max(s.page - 1, 0)));
    sb->setPageStep(std::max(s.page, 1));
    sb->setValue(s.pos);
    // For a range of 0 to 99, a page of 99 can still scroll by one and a page of 100 cannot. A bar
    // with nothing to scroll is greyed only when disableNoScroll asks for it.
    bool canScroll = s.max > s.min && s.page <= s.max - s.min;
    sb->setEnabled(r->enabled && (canScroll || !r->disableNoScroll));
}

// Uses the same last thumb position as MirrorScroll, so record and widget agree: range 0 to 99
// with page 10 turns 250 into 90. A page larger than the range would put the bound below the
// minimum, hence the correction.
int ClampScrollPos(const ScrollInfo& s, int pos) {
    int hi = s.max - std::max(s.page - 1, 0);
    if (hi < s.min) hi = s.min;
    return std::clamp(pos, s.min, hi);
}

// ---- control creation ---------------------------------------------------------------

QWidget* MakeControlWidget(WinRec* c, QWidget* parent) {
    // Builds the Qt widget for a control record and connects its signals. The handlers capture the
    // handle and look the record up on each event, because the record can be removed before the
    // widget is deleted.
    const unsigned st = c->style;
    const Window w = c->id;
    QWidget* widget = nullptr;
    switch (c->ctlKind) {
    case CTL_STATIC: {
        auto* l = new QLabel(StaticDisplay(c->text), parent);
        // Stops Qt from guessing that a text with angle brackets is markup.
        l->setTextFormat(Qt::PlainText);
        Qt::Alignment a = (st & CTL_CENTER) ? Qt::AlignHCenter : (st & CTL_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
        l->setAlignment(a | Qt::AlignTop);
        l->setWordWrap((st & CTL_MULTILINE) != 0);
        if (st & CTL_BORDER) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        widget = l;
        break;
    }
    case CTL_EDIT:
        if (st & CTL_MULTILINE) {
            auto* e = new QPlainTextEdit(parent);
            e->setReadOnly(st & CTL_READONLY);
            e->setPlainText(LineBreaks(c->text));
            QObject::connect(e, &QPlainTextEdit::textChanged, e, [w, e] {
                // textChanged also fires for texts set by the program; the focus test and the
                // signal blockers in SetItemText and UserType keep those from being reported here.
                if (e->hasFocus()) Notify(w, NOTIFY_CHANGE);
            });
            widget = e;
        } else {
            auto* e = new QLineEdit(ToQ(c->text), parent);
            e->setReadOnly(st & CTL_READONLY);
            if (st & CTL_PASSWORD) e->setEchoMode(QLineEdit::Password);
            if (st & CTL_CENTER) e->setAlignment(Qt::AlignHCenter);
            if (st & CTL_RIGHT) e->setAlignment(Qt::AlignRight);
            // textEdited fires for the user's edits only, unlike textChanged, so texts set by the
            // program send no NOTIFY_CHANGE.
            QObject::connect(e, &QLineEdit::textEdited, e, [w] { Notify(w, NOTIFY_CHANGE); });
            widget = e;
        }
        break;
    case CTL_BUTTON:
    case CTL_DEFBUTTON: {
        auto* b = new QPushButton(ToQ(c->text), parent);
        // Qt's own default-button logic is switched off because DialogKey decides where Enter
        // goes.
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, b, [w] { Notify(w, NOTIFY_CLICKED); });
        widget = b;
        break;
    }
    case CTL_CHECKBOX:
    case CTL_RADIO: {
        QAbstractButton* b;
        if (st & CTL_PUSHLIKE) {
            auto* pb = new QPushButton(ToQ(c->text), parent);
            pb->setCheckable(true);
            pb->setAutoDefault(false);
            b = pb;
        } else if (c->ctlKind == CTL_CHECKBOX) {
            b = new WholeBox<QCheckBox>(ToQ(c->text), parent);
        } else {
            b = new WholeBox<QRadioButton>(ToQ(c->text), parent);
        }
        // Qt would treat all radios with the same parent as one group. Groups here are bounded by
        // CTL_GROUP in the control order, so the handler below does the excluding.
        b->setAutoExclusive(false);
        QObject::connect(b, &QAbstractButton::clicked, b, [w] {
            WinRec* r = Find(w);
            if (!r) return;
            if (r->ctlKind == CTL_CHECKBOX) {
                // The record is the master: it is toggled here, and the widget, which Qt has
                // already switched by itself, is set to match further down.
                r->checked = !r->checked;
            } else {
                // a radio selects itself and clears the others of its group
                WinRec* dlg = Find(r->parent);
                int me = dlg ? FindNamedControl(dlg, r->ctlId) : -1;
                if (dlg && me >= 0) {
                    // The group runs from the nearest control at or before this one that has
                    // CTL_GROUP up to the control before the next one that has it. For A(group),
                    // B, C, D(group), E, a click on C walks down to A and stops above at C, so
                    // indexes 0 to 2 are the group. Without any mark the whole dialog is one
                    // group.
                    int first = me, last = me;
                    while (first > 0) {
                        WinRec* c2 = Find(dlg->controls[first]);
                        if (c2 && (c2->style & CTL_GROUP)) break;
                        --first;
                    }
                    int n = static_cast<int>(dlg->controls.size());
                    while (last + 1 < n) {
                        WinRec* c2 = Find(dlg->controls[last + 1]);
                        if (c2 && (c2->style & CTL_GROUP)) break;
                        ++last;
                    }
                    for (int i = first; i <= last; ++i) {
                        WinRec* c2 = Find(dlg->controls[i]);
                        // Only radios are cleared; a check box or edit standing between them keeps
                        // its state.
                        if (c2 && c2 != r && c2->ctlKind == CTL_RADIO) SetCheck(dlg->id, c2->ctlId, false);
                    }
                }
                r->checked = true;
            }
            // Also restores the mark when a radio that was already on is clicked: Qt has just
            // switched it off, but the record says it stays on.
            if (auto* ab = qobject_cast<QAbstractButton*>(r->widget)) {
                QSignalBlocker blk(ab);
                ab->setChecked(r->checked);
            }
            // Sent last, when record and widgets agree, because the procedure may read the states
            // or close the dialog. The record must not be used after this line.
            Notify(w, NOTIFY_CLICKED);
        });
        widget = b;
        break;
    }
    case CTL_GROUPBOX: {
        auto* g = new QGroupBox(ToQ(c->text), parent);
        g->setFocusPolicy(Qt::NoFocus);
        widget = g;
        break;
    }
    case CTL_FRAME: {
        auto* f = new QFrame(parent);
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
        widget = f;
        break;
    }
    case CTL_LISTBOX: {
        auto* l = new ListWidget(w, parent);
        l->setVerticalScrollBarPolicy((st & CTL_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (st & CTL_HSCROLL) {
            // lines of their own widths, so that the bar reaches the widest
            l->setUniformItemSizes(false);
            l->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        } else {
            l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        // Keeps the record's top line in step when the user scrolls with the wheel or the bar.
        QObject::connect(l->verticalScrollBar(), &QScrollBar::valueChanged, l, [w](int v) {
            if (WinRec* r = Find(w)) r->top = v;
        });
        widget = l;
        break;
    }
    case CTL_COMBO: {
        auto* cb = new QComboBox(parent);
        cb->setEditable(st & CTL_EDITABLE);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->setMaxVisibleItems(12);
        // activated comes from a choice the user makes in the open list, also when the same line
        // is chosen again, so the program gets its notification each time.
        QObject::connect(cb, &QComboBox::activated, cb, [w](int index) {
            if (WinRec* r = Find(w)) UserPick(r, index, false);
        });
        // any change the widget makes by itself (the program's are made with signals blocked)
        QObject::connect(cb, &QComboBox::currentIndexChanged, cb, [w](int index) {
            if (WinRec* r = Find(w)) r->sel = index < 0 ? LB_ERR : index;
        });
        // Only an editable combo has a line edit. The Enter filter sits on both widgets, as a key
        // event can be delivered to the edit field or to the combo itself.
        if (QLineEdit* le = cb->lineEdit()) {
            le->setProperty(kWinProp, static_cast<uint>(w));
            le->installEventFilter(new ComboEnter(le));
            cb->installEventFilter(new ComboEnter(cb));
            // Typed text takes the same path as the driver's: UserType cuts it to the limit, drops
            // the line selection and sends the change.
            QObject::connect(le, &QLineEdit::textEdited, le, [w](const QString& t) {
                if (WinRec* r = Find(w)) UserType(r, FromQ(t));
            });
        }
        widget = cb;
        break;
    }
    case CTL_SCROLLBAR: {
        auto* sb = new QScrollBar((st & CTL_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [w, sb](int action) {
            WinRec* r = Find(w);
            if (!r) return;
            unsigned code;
            // Slider actions that have no scroll code are ignored.
            if (!ScrollCodeOfAction(action, code)) return;
            if (code == SCROLL_THUMBTRACK) {
                // While the thumb is dragged, the position is taken now and sent along, since the
                // slider may have moved on when the posted call runs.
                int pos = sb->sliderPosition();
                PostCall([w, pos] { if (WinRec* rr = Find(w)) UserScroll(rr, SCROLL_THUMBTRACK, pos); });
                return;
            }
            // the bar moves only when the procedure sets the new position
            sb->setSliderPosition(r->scroll.pos);
            PostCall([w, code] { if (WinRec* rr = Find(w)) UserScroll(rr, code, 0); });
        });
        QObject::connect(sb, &QAbstractSlider::sliderReleased, sb, [w, sb] {
            int pos = sb->sliderPosition();
            PostCall([w, pos] {
                WinRec* rr = Find(w);
                if (!rr) return;
                UserScroll(rr, SCROLL_THUMBPOSITION, pos);
                // The handler may have closed the dialog, hence the new lookup. Mirroring
                // afterwards puts the thumb where the record says, so it springs back when the
                // procedure did not accept the new position.
                if ((rr = Find(w))) MirrorScroll(rr);
            });
        });
        widget = sb;
        break;
    }
    }
    widget->setProperty(kWinProp, static_cast<uint>(w));
    // Such controls take the focus by a click but are skipped by Qt's tab order. Lists, combos and
    // edits keep their own policy, and the next test takes the focus away altogether from texts,
    // group boxes and frames.
    if (!(st & CTL_TABSTOP) && c->ctlKind != CTL_LISTBOX && c->ctlKind != CTL_COMBO && c->ctlKind != CTL_EDIT)
        widget->setFocusPolicy(Qt::ClickFocus);
    if (c->ctlKind == CTL_STATIC || c->ctlKind == CTL_GROUPBOX || c->ctlKind == CTL_FRAME)
        widget->setFocusPolicy(Qt::NoFocus);
    // focus notifications come from edits only, as the platform's buttons and
    // lists do not send them without a style the templates never use
    if (c->ctlKind == CTL_EDIT) widget->installEventFilter(new FocusWatch(w, widget));
    return widget;
}

// The template's box holds left, top, width and height: right and bottom are sizes here, not
// edges. A combo of height 80 in a pixel template is cut to 22, the closed field alone.
QRect ControlGeometry(const ControlTemplate& ct, bool pixels) {
    int x = pixels ? ct.box.left : DialogUnitsX(ct.box.left);
    int y = pixels ? ct.box.top : DialogUnitsY(ct.box.top);
    int w = pixels ? ct.box.right : DialogUnitsX(ct.box.right);
    int h = pixels ? ct.box.bottom : DialogUnitsY(ct.box.bottom);
    // a combo's box in a template includes its open list
    if (ct.kind == CTL_COMBO) h = std::min(h, pixels ? 22 : DialogUnitsY(13));
    return {x, y, w, h};
}

// Builds the dialog hidden, with all its controls, and sends no message yet; the callers deliver
// MSG_INITDIALOG. The record is added first because widgets carry its handle, and the raw pointer
// stays good since only the owning pointer moves.
Window MakeDialog(const DialogTemplate* t, Window owner, WindowProc proc, bool modal) {
    auto rec = std::make_unique<WinRec>();
    rec->kind = Kind::Dialog;
    rec->proc = proc;
    rec->parent = owner;
    rec->templateId = t->id;
    rec->tmpl = t;
    rec->modal = modal;
    rec->title = std::u16string(t->caption);
    WinRec* r = rec.get();
    Window id = AddRec(std::move(rec));

    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (t->style & DLG_NOCAPTION) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint;
        if (t->style & DLG_CLOSEBOX) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    }
    // Made without a Qt parent, so no other widget deletes it; DestroyRec does. The tie to the
    // owner is made at the end through the transient parent.
    auto* w = new ClientWidget(id, nullptr, flags);
    r->widget = r->client = w;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowTitle(ToQ(t->caption));
    w->setFont(DialogFont());
    SetBackground(w, kDialogColour);
    const bool pixels = (t->style & DLG_PIXELS) != 0;
    int cw = pixels ? t->box.right : DialogUnitsX(t->box.right);
    int ch = pixels ? t->box.bottom : DialogUnitsY(t->box.bottom);
    w->setFixedSize(cw, ch);

    // position: centred (on the owner, else on the screen), or at the
    // template's place relative to the owner's client area
    QRect area;
    WinRec* o = Find(owner);
    if (o && o->widget) area = o->widget->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
    // A dialog without a usable owner is centred even when its template gives a place, because
    // that place is relative to the owner's client area. A centre of (500, 400) and a size of 300
    // x 200 put the corner at (350, 300).
    if ((t->style & DLG_CENTER) || !o || !o->client) {
        if (area.isValid()) w->move(area.center() - QPoint(cw / 2, ch / 2));
    } else {
        QPoint at(pixels ? t->box.left : DialogUnitsX(t->box.left), pixels ? t->box.top : DialogUnitsY(t->box.top));
        w->move(o->client->mapToGlobal(at));
    }

    for (const ControlTemplate& ct : t->controls) {
        auto crec = std::make_unique<WinRec>();
        crec->kind = Kind::Control;
        crec->parent = id;
        crec->ctlId = ct.id;
        crec->ctlKind = ct.kind;
        crec->style = ct.style;
        crec->limit = ct.limit;
        crec->text = std::u16string(ct.text);
        crec->visible = !(ct.style & CTL_HIDDEN);
        crec->enabled = !(ct.style & CTL_DISABLED);
        WinRec* c = crec.get();
        Window cid = AddRec(std::move(crec));
        // Template order is kept, and much depends on it: the tab order, the first tab stop, the
        // bounds of radio groups and which control wins when ids repeat.
        r->controls.push_back(cid);
        c->widget = c->client = MakeControlWidget(c, w);
        c->widget->setGeometry(ControlGeometry(ct, pixels));
        // After the widget exists, because the validator is attached to it.
        if (c->limit > 0 || (c->style & CTL_NUMBER)) ApplyValidator(c);
        if (!c->enabled) c->widget->setEnabled(false);
        if (!c->visible) c->widget->hide();
        // Put behind their siblings, so that a box listed after the controls it surrounds neither
        // covers them nor takes their clicks.
        if (ct.kind == CTL_GROUPBOX || ct.kind == CTL_FRAME) c->widget->lower();
    }
    if (o && o->widget) {
        // winId() makes Qt create the native window; before that windowHandle() is null and no
        // transient parent could be set. The link lets the window manager keep the dialog above
        // its owner.
        w->winId();
        if (QWindow* h = w->windowHandle()) {
            o->widget->winId();
            h->setTransientParent(o->widget->window()->windowHandle());
        }
    }
    return id;
}

// First control in template order that can take the focus now. It gives kNoWindow when there is
// none; the callers then set no focus.
Window FirstTabStop(WinRec* dlg) {
    for (Window c : dlg->controls) {
        WinRec* cr = Find(c);
        if (cr && (cr->style & CTL_TABSTOP) && cr->visible && cr->enabled) return c;
    }
    return kNoWindow;
}

// Takes a window down in a fixed order: message, owned windows, controls, timers, widget, record.
// A second call for the same window returns at once, which also ends the recursion when a
// procedure destroys its window again.
void DestroyRec(Window w, bool sendDestroy) {
    WinRec* r = Find(w);
    if (!r || r->destroying) return;
    // Sent while the controls still exist, so the procedure can read them for the last time. It
    // may run other code that removes the window, hence the lookup after it.
    if (sendDestroy) Deliver(w, MSG_DESTROY, 0, 0);
    r = Find(w);
    if (!r) return;
    r->destroying = true;
    // A modal dialog destroyed without EndDialog would leave RunDialog waiting in its loop, so it
    // is marked as ended and the loop is told to quit.
    if (r->kind == Kind::Dialog && r->modal && !r->ended) {
        r->ended = true;
        if (r->loop) r->loop->quit();
    }
    // child windows and owned dialogs go first
    for (Window other : AllWindows()) {
        WinRec* o = Find(other);
        if (o && (o->kind == Kind::ChildWindow || o->kind == Kind::Dialog) && o->parent == w)
            DestroyRec(other, sendDestroy);
    }
    // Only the records go here; the control widgets are children of the dialog's widget and are
    // deleted with it.
    for (Window c : r->controls) RemoveRec(c);
    DropTimersOf(w);
    QWidget* widget = r->widget;
    if (widget) {
        // From here on events for the dying widget no longer lead to the old handle.
        widget->setProperty(kWinProp, QVariant());
        widget->hide();
        // Deletion waits for the event loop because this often runs inside a handler of the very
        // widget.
        widget->deleteLater();
    }
    RemoveRec(w);
}

}  // namespace

// ---- shared with the driver -----------------------------------------------------

bool MeasureControlText(WinRec* c, TextFit& fit) {
    QWidget* w = c->widget;
    if (!w) return false;
    QString shown;
    int room = 0;
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        shown = l->text();
        QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int indent = l->indent();
        // Repeats QLabel's rule for an unset indent: a label with a frame indents its text by half
        // the width of an "x", less the margin. Without this the room would come out too large.
        if (indent < 0 && l->frameWidth() > 0) indent = fm.horizontalAdvance(u'x') / 2 - l->margin();
        room = cr.width();
        if (indent > 0) {
            if (l->alignment() & Qt::AlignLeft) room -= indent;
            if (l->alignment() & Qt::AlignRight) room -= indent;
        }
        if (l->wordWrap()) {
            // The height of 10000 leaves the wrapped text free to grow, so the result is what it
            // needs at this width. The width is at least 1 to keep the rectangle valid.
            QRect need = fm.boundingRect(QRect(0, 0, std::max(room, 1), 10000), Qt::TextWordWrap, shown);
            fit.needHeight = need.height();
            fit.roomHeight = cr.height();
            fit.need = need.width();
        } else {
            fit.need = fm.horizontalAdvance(shown);
        }
    } else if (auto* pb = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(pb);
        o.text = pb->text();
        o.features = pb->autoDefault() ? QStyleOptionButton::AutoDefaultButton : QStyleOptionButton::None;
        if (pb->isDefault()) o.features |= QStyleOptionButton::DefaultButton;
        // The style is asked for the contents area, the same source the drawing uses, so frame and
        // padding are already taken off.
        room = pb->style()->subElementRect(QStyle::SE_PushButtonContents, &o, pb).width();
        shown = StaticDisplay(FromQ(pb->text()));
        fit.need = fm.horizontalAdvance(shown);
    } else if (auto* ab = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(ab);
        o.text = ab->text();
        // Chooses between the two style elements, whose marks may differ in width. Push-like check
        // boxes and radios never get here, being QPushButtons handled above.
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        room = ab->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &o, ab).width();
        shown = StaticDisplay(FromQ(ab->text()));
        fit.need = fm.horizontalAdvance(shown);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.lineWidth = 1;
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        // the title keeps the same distance from both edges of the frame
        room = g->width() - 2 * std::max(label.left(), 0);
        shown = StaticDisplay(FromQ(g->title()));
        fit.need = QFontMetrics(g->font()).horizontalAdvance(shown);
    } else {
        return false;
    }
    // Controls without a text are reported as not measured. On success the template id is still
    // unset, as it is not known from the control.
    if (shown.isEmpty()) return false;
    fit.id = c->ctlId;
    fit.text = FromQ(shown);
    fit.room = room;
    return true;
}

int ListReach(WinRec* c) {
    auto* lw = qobject_cast<QListWidget*>(c->widget);
    if (!lw) return 0;
    // Forces the pending layout, so that the scroll range belongs to the present lines.
    lw->doItemsLayout();
    QScrollBar* bar = lw->horizontalScrollBar();
    // isVisibleTo asks whether the bar would show if the list did, so the answer holds for a
    // dialog that is still hidden. A viewport of 150 and a range of 60 reach 150 + 60 - 4 = 206
    // pixels of text.
    const int sideways = bar->isVisibleTo(lw) ? bar->maximum() : 0;
    return lw->viewport()->width() + sideways - 2 * kListMargin;
}

int FirstShownChar(WinRec* c) {
    QLineEdit* le = qobject_cast<QLineEdit*>(c->widget);
    // A combo that is not editable has no line edit and ends in -1, like any other control.
    if (auto* cb = qobject_cast<QComboBox*>(c->widget)) le = cb->lineEdit();
    if (!le) return -1;
    const QRect cr = le->contentsRect();
    // Asks which character lies just inside the left edge; that index grows as the edit scrolls
    // its text to the left.
    return le->cursorPositionAt(QPoint(cr.left() + 3, cr.center().y()));
}

bool HasTitleBar(WinRec* w) {
    return w->widget && w->widget->isWindow() && !(w->widget->windowFlags() & Qt::FramelessWindowHint);
}

TextFit MeasureListLine(WinRec* c, std::u16string_view line) {
    TextFit fit;
    fit.id = c->ctlId;
    fit.text = std::u16string(line);
    auto* lw = qobject_cast<QListWidget*>(c->widget);
    if (!lw) return fit;
    // Measured with the layout that the delegate paints with, tabs included. For a control that is
    // no list, need and room both stay 0.
    fit.need = LineWidth(c, ToQ(line), lw->font());
    int room = lw->contentsRect().width() - 2 * kListMargin;
    // a list that scrolls loses the width of its bar once it has enough lines
    if (c->style & CTL_VSCROLL) room -= lw->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lw);
    fit.room = room;
    fit.scrolls = (c->style & CTL_HSCROLL) != 0;
    return fit;
}

// Finds a control by its id among the dialog's own controls. The first match wins, and null stands
// for an unknown dialog as well as an unknown id; the functions on controls below rely on this to
// ignore both.
WinRec* Item(Window hDlg, int id) {
    WinRec* d = Find(hDlg);
    if (!d) return nullptr;
    for (Window c : d->controls) {
        WinRec* cr = Find(c);
        if (cr && cr->ctlId == id) return cr;
    }
    return nullptr;
}

// The one way by which control events reach a procedure, always at the parent and never at the
// control. Most handlers call it after the record is updated, since the procedure may read the new
// state or destroy the dialog.
void Notify(Window ctl, unsigned code) {
    WinRec* c = Find(ctl);
    if (!c || c->kind != Kind::Control) return;
    Deliver(c->parent, MSG_COMMAND, MakeParam(unsigned(c->ctlId), code), static_cast<intptr_t>(ctl));
}

// click() emits the clicked signal and so runs the handler made in MakeControlWidget, the same as
// a real click. Qt ignores it on a disabled button, and controls that are no buttons ignore it
// here.
void UserClick(WinRec* ctl) {
    if (auto* b = qobject_cast<QAbstractButton*>(ctl->widget)) b->click();
}

// Shared by mouse, keyboard, combo and driver, so that each kind of pick mirrors, scrolls and
// notifies in the same order. ListSelect is the program's counterpart and sends no notification.
void UserPick(WinRec* ctl, int index, bool doubleClick) {
    if (index < 0 || index >= static_cast<int>(ctl->lines.size())) return;
    Window w = ctl->id;
    ctl->sel = index;
    MirrorSelection(ctl);
    ScrollIntoView(ctl);
    Notify(w, NOTIFY_SELCHANGE);
    // The handler of the first message may have ended the dialog, so the second one is sent only
    // if the handle is still known.
    if (doubleClick && Find(w)) Notify(w, NOTIFY_DBLCLK);
}

// Replaces the whole text in one go, as if typed, and sends a single NOTIFY_CHANGE. The record's
// text field is not written, because ItemText reads edits and combos from the widget.
void UserType(WinRec* ctl, std::u16string_view text) {
    Window w = ctl->id;
    std::u16string t(text);
    if (ctl->limit > 0 && t.size() > static_cast<std::size_t>(ctl->limit)) t.resize(static_cast<std::size_t>(ctl->limit));
    if (auto* cb = qobject_cast<QComboBox*>(ctl->widget)) {
        // typing into the edit field of a combo drops its selection
        QSignalBlocker b(cb);
        QLineEdit* le = cb->lineEdit();
        int cursor = le ? le->cursorPosition() : 0;
        cb->setCurrentIndex(-1);
        cb->setEditText(ToQ(t));
        // Needed for real typing, which comes through here too: without it each keystroke in the
        // middle of a combo's text would throw the caret to the end.
        if (le) le->setCursorPosition(std::min(cursor, static_cast<int>(t.size())));
        ctl->sel = LB_ERR;
    } else if (auto* le = qobject_cast<QLineEdit*>(ctl->widget)) {
        QSignalBlocker b(le);
        le->setText(ToQ(t));
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(ctl->widget)) {
        QSignalBlocker b(pe);
        pe->setPlainText(LineBreaks(t));
    }
    Notify(w, NOTIFY_CHANGE);
}

void UserScroll(WinRec* ctl, unsigned code, int thumb) {
    // Stored before the message goes out, so the procedure can fetch the position with
    // GetScrollInfo as well as from the parameter.
    ctl->scroll.trackPos = thumb;
    unsigned msg = (ctl->style & CTL_VERT) ? MSG_VSCROLL : MSG_HSCROLL;
    Deliver(ctl->parent, msg, MakeParam(code, unsigned(thumb)), static_cast<intptr_t>(ctl->id));
}

void UserMouse(WinRec* win, int x, int y, bool doubleClick) {
    intptr_t lp = static_cast<intptr_t>(MakeParam(unsigned(x), unsigned(y)));
    Window w = win->id;
    if (doubleClick) {
        Deliver(w, MSG_LBUTTONDBLCLK, 0, lp);
    } else {
        Deliver(w, MSG_LBUTTONDOWN, 0, lp);
    }
    // Sent to the handle and not through win, which the message before may have destroyed.
    Deliver(w, MSG_LBUTTONUP, 0, lp);
}

// Dialogs are asked through ID_CANCEL, and only when their template has a close box; top windows
// get MSG_CLOSE. Child windows get nothing. Nothing is destroyed here: that is up to the
// procedure.
void UserClose(WinRec* win) {
    // A disabled window ignores its close box, as it ignores every other input.
    if (!win->enabled || win->modalDisabled > 0) return;
    if (win->kind == Kind::Dialog) {
        if (win->tmpl && (win->tmpl->style & DLG_CLOSEBOX))
            Deliver(win->id, MSG_COMMAND, MakeParam(ID_CANCEL, NOTIFY_CLICKED), 0);
    } else if (win->kind == Kind::TopWindow) {
        Deliver(win->id, MSG_CLOSE, 0, 0);
    }
}

// Sends a key to the focus widget the window remembers, so it works without the window being
// active. With no focus widget the client area takes it; a key code outside the list does nothing.
void UserKey(WinRec* target, int key) {
    QWidget* top = target->widget ? target->widget->window() : nullptr;
    if (!top) return;
    QWidget* focus = top->focusWidget();
    if (!focus) focus = target->client ? target->client : top;
    Qt::Key k = Qt::Key_unknown;
    QString text;
    switch (key) {
    case KEY_ENTER: k = Qt::Key_Return; text = QStringLiteral("\r"); break;
    case KEY_ESCAPE: k = Qt::Key_Escape; text = QString(QChar(27)); break;
    case KEY_UP: k = Qt::Key_Up; break;
    case KEY_DOWN: k = Qt::Key_Down; break;
    case KEY_TAB: k = Qt::Key_Tab; text = QStringLiteral("\t"); break;
    case KEY_SPACE: k = Qt::Key_Space; text = QStringLiteral(" "); break;
    default: return;
    }
    if (k == Qt::Key_Tab) {
        if (target->kind == Kind::Dialog) {
            // next tab stop after the focused control
            WinRec* f = Find(WindowOfWidget(focus));
            auto& cs = target->controls;
            std::size_t start = 0;
            if (f) {
                auto it = std::find(cs.begin(), cs.end(), f->id);
                if (it != cs.end()) start = static_cast<std::size_t>(it - cs.begin()) + 1;
            }
            // The modulo makes the search wrap, and since i covers the full count, the focused
            // control is tried last and keeps the focus if it is the only tab stop. When the focus
            // is on no control, the search begins at index 0.
            for (std::size_t i = 0; i < cs.size(); ++i) {
                WinRec* c = Find(cs[(start + i) % cs.size()]);
                if (c && (c->style & CTL_TABSTOP) && c->visible && c->enabled) {
                    c->widget->setFocus(Qt::TabFocusReason);
                    return;
                }
            }
        }
        return;
    }
    if (k == Qt::Key_Space) {
        // A button is clicked directly instead of getting a press and a release, so the click is
        // complete when this returns.
        if (auto* b = qobject_cast<QAbstractButton*>(focus)) { b->click(); return; }
    }
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &release);
}

// Sends real Qt mouse events, so the widget's own hit testing and handlers run, unlike UserClick
// and UserPick. A list needs a valid line, and the default of -1 gives false there; other controls
// are hit in the middle.
bool SystemClick(WinRec* ctl, int line) {
    QWidget* target = ctl->widget;
    QPoint at = target->rect().center();
    if (auto* lw = qobject_cast<QListWidget*>(target)) {
        if (line < 0 || line >= lw->count()) return false;
        // Scrolled first, because a line out of view has no place in the viewport that a click
        // could hit.
        lw->scrollToItem(lw->item(line));
        target = lw->viewport();
        at = lw->visualItemRect(lw->item(line)).center();
    }
    if (auto* sb = qobject_cast<QScrollBar*>(target)) {
        // line 0: the arrow at the start, 1: the arrow at the end
        bool horz = sb->orientation() == Qt::Horizontal;
        int len = horz ? sb->width() : sb->height();
        int across = (horz ? sb->height() : sb->width()) / 2;
        int along = line == 1 ? len - 4 : 3;
        at = horz ? QPoint(along, across) : QPoint(across, along);
    }
    QPointF local(at), global(target->mapToGlobal(at));
    // In a press the button is among those held down; in the release it is not, as Qt expects of
    // the state after the event.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    return true;
}

bool UserMenu(WinRec* win, int command) {
    auto* mw = qobject_cast<QMainWindow*>(win->widget);
    if (!mw) return false;
    for (QAction* top : mw->menuBar()->actions()) {
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions()) {
            // Separators carry no command, and their empty data would read as 0, so they are
            // excluded explicitly.
            if (!a->isSeparator() && a->data().toInt() == command) {
                if (!a->isEnabled()) return false;
                a->trigger();
                return true;
            }
        }
    }
    return false;
}

// Clears everything without sending MSG_DESTROY. Controls are skipped in the first round because
// they go with their windows; the second round removes whatever records are left.
void DestroyAll() {
    for (Window w : AllWindows()) {
        WinRec* r = Find(w);
        if (r && r->kind != Kind::Control) DestroyRec(w, false);
    }
    for (Window w : AllWindows()) RemoveRec(w);
}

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
    // A name can be registered again with the same procedure, which only replaces the background
    // for windows made later. The same name with another procedure is refused.
    if (wc.name.empty() || !wc.proc) return false;
    for (ClassRec& c : g_classes) {
        if (c.name == wc.name) {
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
    // The child style counts only together with a live parent; otherwise the window becomes a top
    // window.
    bool child = (style & WIN_CHILD) && p;
    auto rec = std::make_unique<WinRec>();
    rec->kind = child ? Kind::ChildWindow : Kind::TopWindow;
    rec->proc = cls->proc;
    rec->parent = parent;
    rec->title = std::u16string(title);
    WinRec* r = rec.get();
    Window id = AddRec(std::move(rec));
    if (child) {
        auto* cw = new ClientWidget(id, p->client);
        SetBackground(cw, cls->background);
        cw->setGeometry(outer.left, outer.top, outer.Width(), outer.Height());
        r->widget = r->client = cw;
    } else {
        auto* tw = new TopWidget(id);
        auto* cw = new ClientWidget(id, tw);
        SetBackground(cw, cls->background);
        tw->setCentralWidget(cw);
        tw->setWindowTitle(ToQ(title));
        r->widget = tw;
        r->client = cw;
        // Called after the record has its widget, since MoveWindow looks both up by the handle.
        MoveWindow(id, outer);
    }
    // A result of -1 from the procedure refuses the window. It is then removed without
    // MSG_DESTROY, and the caller gets kNoWindow.
    if (Deliver(id, MSG_CREATE, 0, 0) == -1) {
        DestroyRec(id, false);
        return kNoWindow;
    }
    // The first overlapped top window becomes the main window; later ones leave it alone. It is
    // set before the window is shown.
    if (!child && (style & WIN_OVERLAPPED) && MainWindow() == kNoWindow) SetMainWindow(id);
    if (style & WIN_VISIBLE) ShowWindow(id, true);
    return id;
}

intptr_t DefaultWindowProc(Window hWnd, unsigned msg, uintptr_t, intptr_t) {
    if (msg == MSG_CLOSE) DestroyWindow(hWnd);
    return 0;
}

bool DestroyWindow(Window hWnd) {
    // Calls from other threads are run on the UI thread, because widgets may be touched only
    // there.
    if (!OnUiThread()) return CallOnUi([=]() -> intptr_t { return DestroyWindow(hWnd); }) != 0;
    WinRec* r = Find(hWnd);
    if (!r) return false;
    // A control cannot be destroyed alone: its dialog's list would keep the handle.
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
    bar->clear();
    for (const MenuPopup& pop : m->popups) {
        QMenu* menu = bar->addMenu(ToQ(pop.text));
        for (const MenuItem& it : pop.items) {
            // Only an entry with neither text nor command is a separator.
            if (it.text.empty() && it.command == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(ToQ(it.text));
            a->setData(it.command);
            QObject::connect(a, &QAction::triggered, a, [hWnd, cmd = it.command] {
                // Posted so that the menu has closed before the procedure runs, which may open a
                // modal dialog.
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
    // Controls take the path by parent and id, so that their visible flag is kept in one place.
    if (r->kind == Kind::Control) {
        ShowItem(r->parent, r->ctlId, show);
        return;
    }
    r->visible = show;
    r->widget->setVisible(show);
    if (show && r->kind != Kind::ChildWindow) {
        r->widget->raise();
        r->widget->activateWindow();
    }
}

bool IsWindowVisible(Window hWnd) {
    WinRec* r = Find(hWnd);
    if (!r) return false;
    // A control reports its own flag and counts as visible even while its dialog is hidden; a
    // window asks Qt, which also takes hidden parents into account.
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
    // Kept apart from modalDisabled: enabling an owner while a modal dialog is open does not make
    // it count as enabled until that dialog has ended.
    r->enabled = enable;
    if (r->widget) r->widget->setEnabled(enable);
}

bool IsWindowEnabled(Window hWnd) {
    if (!OnUiThread()) return CallOnUi([=]() -> intptr_t { return IsWindowEnabled(hWnd); }) != 0;
    WinRec* r = Find(hWnd);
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
    // Right and bottom lie one past the last pixel. QRect::right() would give x + width - 1, so
    // the edges are added up here.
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
        auto* top = dynamic_cast<TopWidget*>(w);
        // With the frame known, the margins are taken off directly: outer corner (100, 50), size
        // 400 x 300 and margins of 5 left, right and bottom and 25 on top give the inner corner
        // (105, 75) and size 390 x 270.
        if (w->isVisible() && !m.isNull()) {
            w->setGeometry(outer.left + m.left(), outer.top + m.top(), std::max(outer.Width() - m.left() - m.right(), 1),
                           std::max(outer.Height() - m.top() - m.bottom(), 1));
            if (top) top->FrameKnown();
        } else {
            if (h) h->setFramePosition(QPoint(outer.left, outer.top));
            else w->move(outer.left, outer.top);  // a window not yet made places its frame there
            // Until the frame is known the whole outer size is used as the inner one; WantOuter
            // makes the top window correct it as soon as margins are reported.
            w->resize(std::max(outer.Width(), 1), std::max(outer.Height(), 1));
            if (top) top->WantOuter(outer);
        }
    } else {
        // A child is placed relative to its parent's client area, whereas WindowRect reports
        // screen coordinates.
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
    // The focus of a window belongs on its client widget, since that is the one that turns keys
    // and focus changes into messages.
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
    // Copied into the call, because the caller's view need not outlive it.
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
    // Qt stacks override cursors, so calls nest: two with true need two with false. The count
    // keeps a surplus false from removing a cursor that was not set here.
    static int depth = 0;
    if (wait) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++depth;
    } else if (depth > 0) {
        QApplication::restoreOverrideCursor();
        --depth;
    }
}

// ---- dialogs ----------------------------------------------------------------------

intptr_t RunDialog(int templateId, Window owner, WindowProc proc, intptr_t param) {
    if (!OnUiThread()) return CallOnUi([=] { return RunDialog(templateId, owner, proc, param); }, -1);
    const DialogTemplate* t = FindDialogTemplate(templateId);
    // The value -1 means that no dialog was opened; no message has been sent in that case.
    if (!t || !proc || UiEnded()) return -1;
    Window h = MakeDialog(t, owner, proc, true);
    WinRec* r = Find(h);
    QEventLoop loop;
    // The loop lives on this stack frame, and EndDialog and DestroyRec quit it through this
    // pointer. It must be reset before the function returns.
    r->loop = &loop;
    r->widget->setWindowModality(Qt::ApplicationModal);
    // Counted and not flagged, so that nested dialogs with the same owner release it only when the
    // last one ends. It is raised before MSG_INITDIALOG, which may itself open a dialog.
    if (WinRec* o = Find(owner)) ++o->modalDisabled;
    PushModal(h);
    TestDriver* drv = Driver();
    if (drv) drv->RecordDialog({templateId, h, owner, 0, false});

    Window focus = FirstTabStop(r);
    intptr_t init = Deliver(h, MSG_INITDIALOG, focus, param);
    r = Find(h);
    // The procedure may end or destroy the dialog during MSG_INITDIALOG; it is then never shown
    // and the loop never starts.
    if (r && !r->ended) {
        r->widget->show();
        // A result of 0 says that the procedure has placed the focus itself, so it is left alone.
        if (init && focus) SetFocusTo(focus);
        // Posted, so that the first script step runs inside the loop below. That loop is entered
        // again if it returns while the dialog has not ended.
        if (drv) PostCall([h] { RunScriptStep(h); });
        while ((r = Find(h)) && !r->ended) loop.exec();
    }
    intptr_t result = 0;
    // A dialog destroyed without EndDialog has no record any more, and the result stays 0.
    if ((r = Find(h))) {
        result = r->result;
        r->loop = nullptr;
    }
    PopModal();
    if (WinRec* o = Find(owner)) {
        // The owner is released and activated before the dialog is destroyed, so the activation
        // has an enabled window to go to.
        --o->modalDisabled;
        if (o->widget) o->widget->activateWindow();
    }
    DestroyRec(h, true);
    if (drv) {
        // After the dialog is gone its result is noted, and only then do scripts go on that were
        // parked while it was open.
        drv->FinishDialog(h, result);
        ResumeParked();
    }
    return result;
}

Window CreateModelessDialog(int templateId, Window owner, WindowProc proc, intptr_t param) {
    return static_cast<Window>(CallOnUi([=]() -> intptr_t {
        const DialogTemplate* t = FindDialogTemplate(templateId);
        if (!t || !proc) return 0;
        Window h = MakeDialog(t, owner, proc, false);
        Window focus = FirstTabStop(Find(h));
        intptr_t init = Deliver(h, MSG_INITDIALOG, focus, param);
        if (WinRec* r = Find(h)) {
            r->widget->show();
            if (init && focus) SetFocusTo(focus);
        }
        // The procedure may have destroyed the dialog during MSG_INITDIALOG, in which case the
        // caller gets no handle.
        return Find(h) ? static_cast<intptr_t>(h) : 0;
    }));
}

bool EndDialog(Window hDlg, intptr_t result) {
    if (!OnUiThread()) return CallOnUi([=]() -> intptr_t { return EndDialog(hDlg, result); }) != 0;
    WinRec* r = Find(hDlg);
    if (!r || r->kind != Kind::Dialog) return false;
    // A modeless dialog has no loop and no caller waiting for a result, so it is hidden now and
    // destroyed by a posted call, after the procedure that called this has returned.
    if (!r->modal) {
        PostCall([hDlg] { DestroyWindow(hDlg); });
        r->widget->hide();
        return true;
    }
    r->result = result;
    // Set before quit(), because RunDialog tests this flag. A quit before the loop has started has
    // no lasting effect, and during MSG_INITDIALOG the flag alone ends the dialog. The record
    // stays until RunDialog has read the result.
    r->ended = true;
    r->widget->hide();
    if (r->loop) r->loop->quit();
    return true;
}

Window DialogItem(Window hDlg, int id) {
    if (OnUiThread()) {
        WinRec* c = Item(hDlg, id);
        return c ? c->id : kNoWindow;
    }
    return static_cast<Window>(CallOnUi([=]() -> intptr_t {
        WinRec* c = Item(hDlg, id);
        return c ? static_cast<intptr_t>(c->id) : 0;
    }));
}

bool IsModalDialog(Window hWnd) {
    WinRec* r = Find(hWnd);
    return r && r->kind == Kind::Dialog && r->modal;
}

void MapDialogRect(Window hDlg, Rect& r) {
    WinRec* d = Find(hDlg);
    // A template in pixels needs no conversion. For other dialogs all four values are converted,
    // each by the unit of its axis.
    if (d && d->tmpl && (d->tmpl->style & DLG_PIXELS)) return;
    r = {DialogUnitsX(r.left), DialogUnitsY(r.top), DialogUnitsX(r.right), DialogUnitsY(r.bottom)};
}

void InvalidateWindow(Window hWnd, const Rect* area, bool) {
    if (!OnUiThread()) {
        // The pointer to the area is not carried over to the other thread; the whole window is
        // painted again instead.
        CallOnUi([=]() -> intptr_t { InvalidateWindow(hWnd); return 0; });
        return;
    }
    WinRec* r = Find(hWnd);
    if (!r || !r->client) return;
    if (r->inPaint) return;  // merged into the paint that runs
    const QRect asked = area ? QRect(area->left, area->top, area->Width(), area->Height()) : r->client->rect();
    // Collects the bounds of all requests: (0, 0, 10, 10) and (20, 20, 10, 10) give one area of 30
    // x 30. The widget is updated as a whole all the same; the area is kept as a record of what
    // was asked for.
    r->invalidated = r->invalidated.united(asked);
    r->client->update();
}

void UpdateWindow(Window hWnd) {
    WinRec* r = Find(hWnd);
    // A repaint from within a paint would recurse, so it is left out. repaint() draws at once,
    // unlike update(), which only queues a paint.
    if (!r || !r->client || r->inPaint) return;
    if (r->client->isVisible()) r->client->repaint();
}

// ---- controls -----------------------------------------------------------------------

void SetItemText(Window hDlg, int id, std::u16string_view text) {
    std::u16string t(text);
    CallOnUi([hDlg, id, t]() -> intptr_t {
        WinRec* c = Item(hDlg, id);
        if (!c) return 0;
        // Stored for each kind of control, but ItemText returns it only for those whose text the
        // user cannot change, such as statics and buttons.
        c->text = t;
        QWidget* w = c->widget;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(StaticDisplay(t));
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // A combo without an edit field shows its selected line, so a text set here has no
            // visible effect.
            if (cb->isEditable()) {
                QSignalBlocker b(cb);
                cb->setEditText(ToQ(t));
                if (QLineEdit* le = cb->lineEdit()) le->setCursorPosition(0);
            }
        } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
            QSignalBlocker b(le);
            le->setText(ToQ(t));
            // as a window text set by the program: caret and view at the start
            le->setCursorPosition(0);
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
            QSignalBlocker b(pe);
            pe->setPlainText(LineBreaks(t));
        } else if (auto* ab = qobject_cast<QAbstractButton*>(w)) {
            ab->setText(ToQ(t));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(ToQ(t));
        }
        return 0;
    });
}

std::u16string ItemText(Window hDlg, int id) {
    if (!OnUiThread()) {
        std::u16string out;
        // Captured by reference, which works because the call has finished before out is returned.
        CallOnUi([&]() -> intptr_t {
            out = ItemText(hDlg, id);
            return 0;
        });
        return out;
    }
    WinRec* c = Item(hDlg, id);
    if (!c) return {};
    QWidget* w = c->widget;
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // What the user typed need not match a line, so an editable combo is read from its field
        // and the others from the selected line.
        if (cb->isEditable()) return FromQ(cb->currentText());
        return c->sel >= 0 ? c->lines[c->sel].text : std::u16string();
    }
    if (auto* le = qobject_cast<QLineEdit*>(w)) return FromQ(le->text());
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        QString s = pe->toPlainText();
        // Qt separates lines with a single line feed, the program expects pairs: "a\nb" is
        // returned as "a\r\nb".
        s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        return FromQ(s);
    }
    if (c->ctlKind == CTL_LISTBOX) return c->sel >= 0 ? c->lines[c->sel].text : std::u16string();
    return c->text;
}

int GetItemText(Window hDlg, int id, char16_t* buf, std::size_t count) {
    if (!buf || count == 0) return 0;
    std::u16string t = ItemText(hDlg, id);
    // count includes the terminating zero: "Hello" into a buffer of 4 stores "Hel" and returns 3.
    // A missing buffer or a count of 0 writes nothing.
    std::size_t n = std::min(t.size(), count - 1);
    std::copy_n(t.data(), n, buf);
    buf[n] = 0;
    return static_cast<int>(n);
}

void ShowItem(Window hDlg, int id, bool show) {
    if (!OnUiThread()) {
        CallOnUi([=]() -> intptr_t { ShowItem(hDlg, id, show); return 0; });
        return;
    }
    WinRec* c = Item(hDlg, id);
    if (!c) return;
    c->visible = show;
    c->widget->setVisible(show);
}

bool ItemVisible(Window hDlg, int id) {
    WinRec* c = Item(hDlg, id);
    return c && c->visible;
}

void EnableItem(Window hDlg, int id, bool enable) {
    if (!OnUiThread()) {
        CallOnUi([=]() -> intptr_t { EnableItem(hDlg, id, enable); return 0; });
        return;
    }
    WinRec* c = Item(hDlg, id);
    if (!c) return;
    c->enabled = enable;
    // The Qt state of a scroll bar depends on its range as well as on this flag, so MirrorScroll
    // combines the two.
    if (c->ctlKind == CTL_SCROLLBAR) MirrorScroll(c);
    else c->widget->setEnabled(enable);
}

bool ItemEnabled(Window hDlg, int id) {
    WinRec* c = Item(hDlg, id);
    return c && c->enabled;
}

void FocusItem(Window hDlg, int id) {
    if (WinRec* c = Item(hDlg, id)) c->widget->setFocus(Qt::OtherFocusReason);
}

void LimitItemText(Window hDlg, int id, int maxChars) {
    WinRec* c = Item(hDlg, id);
    if (!c) return;
    c->limit = maxChars;
    ApplyValidator(c);
}

void SelectItemText(Window hDlg, int id) {
    WinRec* c = Item(hDlg, id);
    if (!c) return;
    if (auto* le = qobject_cast<QLineEdit*>(c->widget)) le->selectAll();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(c->widget)) pe->selectAll();
}

void SetItemReadOnly(Window hDlg, int id, bool readOnly) {
    WinRec* c = Item(hDlg, id);
    if (!c) return;
    if (readOnly) c->style |= CTL_READONLY;
    else c->style &= ~CTL_READONLY;
    if (auto* le = qobject_cast<QLineEdit*>(c->widget)) le->setReadOnly(readOnly);
    if (auto* pe = qobject_cast<QPlainTextEdit*>(c->widget)) pe->setReadOnly(readOnly);
}

void SetItemFont(Window hDlg, int id, FontHandle font) {
    WinRec* c = Item(hDlg, id);
    if (!c) return;
    const LogFont* lf = FontDescription(font);
    // A handle without a description brings back the dialog font.
    c->widget->setFont(lf ? FontFrom(*lf) : DialogFont());
}

// Sets record and widget without a notification, and does not clear other radios of the group;
// CheckRadio does that for a range of ids.
void SetCheck(Window hDlg, int id, bool checked) {
    WinRec* c = Item(hDlg, id);
    if (!c) return;
    c->checked = checked;
    if (auto* b = qobject_cast<QAbstractButton*>(c->widget)) {
        QSignalBlocker blk(b);
        b->setChecked(checked);
    }
}

bool IsChecked(Window hDlg, int id) {
    WinRec* c = Item(hDlg, id);
    return c && c->checked;
}

// Works on the id range and not on CTL_GROUP, so the ids of a radio group should lie together. An
// id outside the range leaves all of them unchecked.
void CheckRadio(Window hDlg, int first, int last, int id) {
    WinRec* d = Find(hDlg);
    if (!d) return;
    for (Window cw : d->controls) {
        WinRec* c = Find(cw);
        if (c && c->ctlId >= first && c->ctlId <= last) SetCheck(hDlg, c->ctlId, c->ctlId == id);
    }
}

namespace {
// Gate for the list functions: null unless the id names a list box or a combo, which they report
// as LB_ERR, an empty text or no action.
WinRec* ListItem(Window hDlg, int id) {
    WinRec* c = Item(hDlg, id);
    return c && (c->ctlKind == CTL_LISTBOX || c->ctlKind == CTL_COMBO) ? c : nullptr;
}

void InsertLine(WinRec* c, int index, std::u16string_view text) {
    c->lines.insert(c->lines.begin() + index, ListLine{std::u16string(text), 0});
    if (c->sel >= index) ++c->sel;
    if (auto* lw = qobject_cast<QListWidget*>(c->widget)) {
        QSignalBlocker b(lw);
        lw->insertItem(index, ToQ(text));
    } else if (auto* cb = qobject_cast<QComboBox*>(c->widget)) {
        QSignalBlocker b(cb);
        QString edit = cb->currentText();
        cb->insertItem(index, ToQ(text));
        if (cb->isEditable()) cb->setEditText(edit);
    }
    // A QComboBox may make its first line current by itself when it was empty; this puts back what
    // the record says.
    MirrorSelection(c);
}
}  // namespace

int ListAdd(Window hDlg, int id, std::u16string_view text) {
    WinRec* c = ListItem(hDlg, id);
    if (!c) return LB_ERR;
    int index = static_cast<int>(c->lines.size());
    if (c->style & CTL_SORT) {
        // Finds the place behind all equal lines, so equal texts keep the order of their arrival:
        // "anna" added to "Anna", "Bert" goes to index 1. It needs lines that are already sorted,
        // and ListInsert does not sort.
        auto it = std::upper_bound(c->lines.begin(), c->lines.end(), text, [](std::u16string_view t, const ListLine& l) {
            return TextCompareNoCase(t, l.text) < 0;
        });
        index = static_cast<int>(it - c->lines.begin());
    }
    InsertLine(c, index, text);
    return index;
}

int ListInsert(Window hDlg, int id, int index, std::u16string_view text) {
    WinRec* c = ListItem(hDlg, id);
    if (!c) return LB_ERR;
    int n = static_cast<int>(c->lines.size());
    // A negative index appends. An index equal to the count does the same, while a larger one is
    // an error.
    if (index < 0) index = n;
    if (index > n) return LB_ERR;
    InsertLine(c, index, text);
    return index;
}

int ListDelete(Window hDlg, int id, int index) {
    WinRec* c = ListItem(hDlg, id);
    if (!c || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    c->lines.erase(c->lines.begin() + index);
    // Deleting the selected line leaves none selected; deleting one above it moves the index down
    // by one, so the same line stays selected.
    if (c->sel == index) c->sel = LB_ERR;
    else if (c->sel > index) --c->sel;
    if (auto* lw = qobject_cast<QListWidget*>(c->widget)) {
        QSignalBlocker b(lw);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete lw->takeItem(index);
    } else if (auto* cb = qobject_cast<QComboBox*>(c->widget)) {
        QSignalBlocker b(cb);
        cb->removeItem(index);
    }
    MirrorSelection(c);
    ClampTop(c);
    return static_cast<int>(c->lines.size());
}

void ListClear(Window hDlg, int id) {
    WinRec* c = ListItem(hDlg, id);
    if (!c) return;
    // The data values are stored with the lines and go with them.
    c->lines.clear();
    c->sel = LB_ERR;
    c->top = 0;
    if (auto* lw = qobject_cast<QListWidget*>(c->widget)) {
        QSignalBlocker b(lw);
        lw->clear();
    } else if (auto* cb = qobject_cast<QComboBox*>(c->widget)) {
        QSignalBlocker b(cb);
        cb->clear();
    }
}

int ListCount(Window hDlg, int id) {
    WinRec* c = ListItem(hDlg, id);
    return c ? static_cast<int>(c->lines.size()) : LB_ERR;
}

int ListSelection(Window hDlg, int id) {
    WinRec* c = ListItem(hDlg, id);
    return c ? c->sel : LB_ERR;
}

int ListSelect(Window hDlg, int id, int index) {
    WinRec* c = ListItem(hDlg, id);
    if (!c) return LB_ERR;
    if (index < 0 || index >= static_cast<int>(c->lines.size())) {
        c->sel = LB_ERR;
        // False empties the edit field of an editable combo too, unlike adding or removing lines,
        // which keeps its text. The result is LB_ERR even when clearing was what the caller
        // wanted.
        MirrorSelection(c, false);
        return LB_ERR;
    }
    c->sel = index;
    MirrorSelection(c);
    ScrollIntoView(c);
    return index;
}

std::u16string ListText(Window hDlg, int id, int index) {
    WinRec* c = ListItem(hDlg, id);
    if (!c || index < 0 || index >= static_cast<int>(c->lines.size())) return {};
    return c->lines[index].text;
}

int ListTextLen(Window hDlg, int id, int index) {
    WinRec* c = ListItem(hDlg, id);
    if (!c || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    return static_cast<int>(c->lines[index].text.size());
}

int GetListText(Window hDlg, int id, int index, char16_t* buf, std::size_t count) {
    WinRec* c = ListItem(hDlg, id);
    if (!c || !buf || count == 0 || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    const std::u16string& t = c->lines[index].text;
    // Leaves room for the terminating zero, like GetItemText, but a bad index or buffer is
    // reported as LB_ERR and not as 0, which is the length of an empty line.
    std::size_t n = std::min(t.size(), count - 1);
    std::copy_n(t.data(), n, buf);
    buf[n] = 0;
    return static_cast<int>(n);
}

int ListSetData(Window hDlg, int id, int index, intptr_t data) {
    WinRec* c = ListItem(hDlg, id);
    if (!c || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    c->lines[index].data = data;
    return 0;
}

intptr_t ListData(Window hDlg, int id, int index) {
    WinRec* c = ListItem(hDlg, id);
    if (!c || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    return c->lines[index].data;
}

int ListFindPrefix(Window hDlg, int id, int start, std::u16string_view prefix) {
    WinRec* c = ListItem(hDlg, id);
    if (!c) return LB_ERR;
    int n = static_cast<int>(c->lines.size());
    if (n == 0) return LB_ERR;
    // The search starts behind start and wraps, so start itself comes last: with 5 lines and start
    // 3 the order is 4, 0, 1, 2, 3. A start outside the lines begins at 0, and an empty prefix
    // matches the first line tried.
    int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        std::u16string_view t = c->lines[i].text;
        if (t.size() >= prefix.size() && TextCompareNoCase(t.substr(0, prefix.size()), prefix) == 0) return i;
    }
    return LB_ERR;
}

int ListSelectPrefix(Window hDlg, int id, int start, std::u16string_view prefix) {
    int i = ListFindPrefix(hDlg, id, start, prefix);
    if (i == LB_ERR) return LB_ERR;
    return ListSelect(hDlg, id, i);
}

int ListSetTop(Window hDlg, int id, int index) {
    WinRec* c = ListItem(hDlg, id);
    if (!c || c->ctlKind != CTL_LISTBOX || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    c->top = index;
    // Asking for top 20 in a list of 25 lines with 10 visible gives 15, and the call still counts
    // as a success.
    ClampTop(c);
    MirrorTop(c);
    return 0;
}

int ListTop(Window hDlg, int id) {
    WinRec* c = ListItem(hDlg, id);
    if (!c) return LB_ERR;
    return c->ctlKind == CTL_LISTBOX ? c->top : 0;
}

int ListVisibleLines(Window hDlg, int id) {
    WinRec* c = ListItem(hDlg, id);
    return c ? VisibleLines(c) : LB_ERR;
}

void ListSetTabStops(Window hDlg, int id, std::span<const int> stops) {
    WinRec* c = ListItem(hDlg, id);
    if (!c) return;
    c->tabStops.assign(stops.begin(), stops.end());
    // Repaints with the new stops, which the delegate reads from the record at each paint.
    c->widget->update();
}

int SetScrollInfo(Window hDlg, int id, const ScrollInfo& info, unsigned what) {
    WinRec* c = Item(hDlg, id);
    if (!c || c->ctlKind != CTL_SCROLLBAR) return 0;
    ScrollInfo& s = c->scroll;
    // Only the parts named in what are replaced, in the order range, page, position, because each
    // is limited by the one before. Range 0 to 99, page 10 and position 95 give a position of 90.
    if (what & SCROLL_SET_RANGE) {
        s.min = info.min;
        s.max = info.max;
    }
    if (what & SCROLL_SET_PAGE) s.page = info.page;
    // Checked even when no page was given, as a smaller range can make the old one too large. For
    // 0 to 99 the page may be 100 at most.
    s.page = std::clamp(s.page, 0, std::max(s.max - s.min + 1, 0));
    if (what & SCROLL_SET_POS) s.pos = info.pos;
    s.pos = ClampScrollPos(s, s.pos);
    // Taken from each call, so a call without the flag switches the greying off again.
    c->disableNoScroll = (what & SCROLL_DISABLE_NO_SCROLL) != 0;
    MirrorScroll(c);
    return s.pos;
}

ScrollInfo GetScrollInfo(Window hDlg, int id) {
    WinRec* c = Item(hDlg, id);
    return c ? c->scroll : ScrollInfo{};
}

int SetScrollPos(Window hDlg, int id, int pos) {
    WinRec* c = Item(hDlg, id);
    if (!c || c->ctlKind != CTL_SCROLLBAR) return 0;
    int old = c->scroll.pos;
    c->scroll.pos = ClampScrollPos(c->scroll, pos);
    MirrorScroll(c);
    // Returns the position from before the call, whereas SetScrollInfo returns the new one.
    return old;
}

int ScrollPos(Window hDlg, int id) {
    WinRec* c = Item(hDlg, id);
    return c ? c->scroll.pos : 0;
}
