// The Qt widgets behind the controls of a dialog template: one maker per
// control kind, and what they share.
#include "platform/ui/KitInternal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// Gives the position in the dialog's control order rather than the record, since SelectRadio has
// to walk to the neighbours. Handles that no longer resolve are skipped, and -1 means no match.
int FindNamedControl(WinRec* dlg, int id) {
    for (std::size_t i = 0; i < dlg->controls.size(); ++i) {
        WinRec* c = Find(dlg->controls[i]);
        if (c && c->ctlId == id) return static_cast<int>(i);
    }
    return -1;
}

// How a list draws a line: no wrapping, tabs to the list's tab stops
// (every 32 dialog units when none are set).
QTextOption ListTextOption(const WinRec* list) {
    QTextOption to;
    to.setWrapMode(QTextOption::NoWrap);
    std::vector<int> stops;
    if (list) stops = list->tabStops;
    // A single stop is a distance that repeats across the line, while two or more are positions
    // from the left edge. So {40} puts a tab at every 40 units, and {40, 90} puts one at 40 and
    // one at 90.
    if (stops.size() > 1) {
        QList<QTextOption::Tab> tabs;
        for (int s : stops) tabs.append(QTextOption::Tab(DialogUnitsX(s), QTextOption::LeftTab));
        to.setTabs(tabs);
    } else {
        to.setTabStopDistance(DialogUnitsX(stops.empty() ? 32 : stops[0]));
    }
    return to;
}

// Paints a line in two steps so that tabs follow the list's own stops. It keeps the window handle
// rather than the record and looks it up on each use, so a record that is gone gives default tab
// stops instead of a dangling pointer.
class TabDelegate : public QStyledItemDelegate {
public:
    TabDelegate(Window list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        WinRec* r = Find(list_);
        if (r && (r->style & CTL_HSCROLL))  // the width the line takes, for the sideways scrolling
            return {LineWidth(r, i.data(Qt::DisplayRole).toString(), o.font) + 2 * kListMargin, kListRow};
        // Without sideways scrolling the base class's width will do, but the height is still
        // kListRow, because VisibleLines divides the box by that row height.
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        return {s.width(), kListRow};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        QString text = o.text;
        // With the text emptied, the style draws just the background and selection; the text is
        // then drawn once, below, with the tab stops applied.
        o.text.clear();
        const QWidget* w = o.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        QTextOption to = ListTextOption(Find(list_));
        // The pen set for this line must not carry over to whatever the view paints next with the
        // same painter.
        p->save();
        p->setPen(o.state & QStyle::State_Selected ? o.palette.color(QPalette::HighlightedText)
                                                   : o.palette.color(QPalette::Text));
        // The margin is taken off both sides, which is the 2 * kListMargin that sizeHint adds to
        // the measured width.
        p->drawText(QRectF(o.rect.adjusted(kListMargin, 0, -kListMargin, 0)), text, to);
        p->restore();
    }

private:
    Window list_;
};

// Turns mouse and key input into UserPick and Notify calls on the list's record. Mouse results are
// posted with the handle and looked up again when they run, since the window may be gone by then;
// keys act at once.
class ListWidget : public QListWidget {
public:
    ListWidget(Window w, QWidget* parent) : QListWidget(parent), win_(w) {
        setProperty(kWinProp, static_cast<uint>(w));
        setUniformItemSizes(true);
        // Scrolling by whole items makes the bar's value a line number, which MakeListBox stores
        // straight into top.
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setItemDelegate(new TabDelegate(w, this));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Looked up before the base class handles the press, so it is the line under the pointer
        // at that moment. Its row is passed on as a number, as the item itself might not outlive
        // the wait.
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
        // Just the notification is sent: the first press of the pair has already picked the line.
        if (it && e->button() == Qt::LeftButton) PostCall([w = win_] { Notify(w, NOTIFY_DBLCLK); });
    }
    // Moves from the record's selection and never calls the base class, so Qt's own key handling
    // in lists does not take part. When a key would leave the selection where it is, as Down does
    // on the last line, nothing is picked and no call is made.
    void keyPressEvent(QKeyEvent* e) override {
        WinRec* r = Find(win_);
        if (!r) return;
        int n = static_cast<int>(r->lines.size());
        int cur = r->sel, next = cur;
        int page = std::max(1, ListVisibleLines(r->parent, r->ctlId) - 1);
        switch (e->key()) {
        case Qt::Key_Up: next = cur < 0 ? 0 : std::max(cur - 1, 0); break;
        case Qt::Key_Down: next = cur < 0 ? 0 : std::min(cur + 1, n - 1); break;
        case Qt::Key_PageUp: next = std::max((cur < 0 ? 0 : cur) - page, 0); break;
        case Qt::Key_PageDown: next = std::min((cur < 0 ? 0 : cur) + page, n - 1); break;
        case Qt::Key_Home: next = 0; break;
        case Qt::Key_End: next = n - 1; break;
        // Ignored keys travel on to the parent widget, which is how the dialog gets to see them.
        default: e->ignore(); return;
        }
        // In an empty list n - 1 is -1, so the moves above can give a negative index; the test on
        // n keeps it from UserPick.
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

// Returns Invalid, never Intermediate, so the line edit refuses the keystroke outright. A limit of
// 0 or less means no limit, the length is counted in UTF-16 units, and an empty text passes. With
// digits set, a sign or a space is refused too.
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

// Reports focus changes of the widget it is installed on. The notifications are posted, so Qt
// finishes moving the focus before the dialog reacts, and false lets the widget handle the event
// as usual.
class FocusWatch : public QObject {
public:
    FocusWatch(Window w, QObject* parent) : QObject(parent), win_(w) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            unsigned code = e->type() == QEvent::FocusIn ? NOTIFY_SETFOCUS : NOTIFY_KILLFOCUS;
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
        // The window gets a copy with the same key, modifiers and text, and true then stops the
        // original before the combo sees it. The cast holds because MakeCombo installs this filter
        // on widgets only.
        QKeyEvent copy(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        QApplication::sendEvent(static_cast<QWidget*>(obj)->window(), &copy);
        return true;
    }
};

// ---- one maker per control kind ------------------------------------------------------

QWidget* MakeStatic(const WinRec* c, QWidget* parent) {
    const unsigned st = c->style;
    auto* l = new QLabel(StaticDisplay(c->text), parent);
    // Without this Qt would guess at the format and could read a text such as "<b>" as markup.
    l->setTextFormat(Qt::PlainText);
    // Centre wins here if both alignment bits are set; in MakeEdit the right one does, since it is
    // applied last.
    Qt::Alignment a = (st & CTL_CENTER) ? Qt::AlignHCenter : (st & CTL_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    l->setAlignment(a | Qt::AlignTop);
    l->setWordWrap((st & CTL_MULTILINE) != 0);
    if (st & CTL_BORDER) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

QWidget* MakeEdit(const WinRec* c, QWidget* parent) {
    const unsigned st = c->style;
    const Window w = c->id;
    if (st & CTL_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setReadOnly(st & CTL_READONLY);
        e->setPlainText(LineBreaks(c->text));
        // textChanged also fires when the program changes the text, so the focus test narrows it
        // to likely typing; SetItemText blocks the signal besides. The single-line edit below
        // needs no such test, because textEdited comes from the user's edits alone.
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [w, e] {
            if (e->hasFocus()) Notify(w, NOTIFY_CHANGE);
        });
        return e;
    }
    auto* e = new QLineEdit(ToQ(c->text), parent);
    e->setReadOnly(st & CTL_READONLY);
    if (st & CTL_PASSWORD) e->setEchoMode(QLineEdit::Password);
    if (st & CTL_CENTER) e->setAlignment(Qt::AlignHCenter);
    if (st & CTL_RIGHT) e->setAlignment(Qt::AlignRight);
    QObject::connect(e, &QLineEdit::textEdited, e, [w] { Notify(w, NOTIFY_CHANGE); });
    return e;
}

QWidget* MakePushButton(const WinRec* c, QWidget* parent) {
    const Window w = c->id;
    auto* b = new QPushButton(ToQ(c->text), parent);
    // In a QDialog, Qt makes push buttons auto-default, which would let the focused one take Enter
    // from the default button.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, b, [w] { Notify(w, NOTIFY_CLICKED); });
    return b;
}

// A radio selects itself and clears the others of its group.
void SelectRadio(WinRec* r) {
    WinRec* dlg = Find(r->parent);
    int me = dlg ? FindNamedControl(dlg, r->ctlId) : -1;
    if (dlg && me >= 0) {
        // Both ends start at the clicked radio. The walk back stops on the control that carries
        // CTL_GROUP, and the walk forward stops just before the next one. With the bit on controls
        // 2 and 5, a click on 3 gives the range 2 to 4. Without such a bit the range runs to the
        // ends of the dialog.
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
            // Other kinds of control may sit within the range and are left alone. SetCheck updates
            // record and widget without a notification, so the radios being cleared stay silent.
            if (c2 && c2 != r && c2->ctlKind == CTL_RADIO) SetCheck(dlg->id, c2->ctlId, false);
        }
    }
    // Set even when the dialog is not found. The widget is not touched here; the click handler
    // copies this value to it.
    r->checked = true;
}

// Check boxes and radios, also as push-like buttons.
QWidget* MakeCheckOrRadio(const WinRec* c, QWidget* parent) {
    const Window w = c->id;
    QAbstractButton* b;
    if (c->style & CTL_PUSHLIKE) {
        auto* pb = new QPushButton(ToQ(c->text), parent);
        pb->setCheckable(true);
        pb->setAutoDefault(false);
        b = pb;
    } else if (c->ctlKind == CTL_CHECKBOX) {
        b = new WholeBox<QCheckBox>(ToQ(c->text), parent);
    } else {
        b = new WholeBox<QRadioButton>(ToQ(c->text), parent);
    }
    // Qt would otherwise group radios by their parent widget, which is the wrong grouping for a
    // dialog with several CTL_GROUP runs; SelectRadio does it instead.
    b->setAutoExclusive(false);
    // Qt has already toggled the button by the time clicked arrives. The record decides all the
    // same: its value is changed first and then written to the widget, so a second click on a
    // selected radio leaves it checked.
    QObject::connect(b, &QAbstractButton::clicked, b, [w] {
        WinRec* r = Find(w);
        if (!r) return;
        if (r->ctlKind == CTL_CHECKBOX)
            r->checked = !r->checked;
        else
            SelectRadio(r);
        if (auto* ab = qobject_cast<QAbstractButton*>(r->widget)) {
            QSignalBlocker blk(ab);
            ab->setChecked(r->checked);
        }
        // Comes last, so that a procedure asking IsChecked sees the new state. The record is not
        // used afterwards, as the procedure may have closed the dialog.
        Notify(w, NOTIFY_CLICKED);
    });
    return b;
}

QWidget* MakeGroupBox(const WinRec* c, QWidget* parent) {
    auto* g = new QGroupBox(ToQ(c->text), parent);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

QWidget* MakeFrame(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameStyle(QFrame::Box | QFrame::Plain);
    return f;
}

QWidget* MakeListBox(const WinRec* c, QWidget* parent) {
    const unsigned st = c->style;
    const Window w = c->id;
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
    // Brings the user's scrolling back into the record, so that ListTop and ScrollIntoView start
    // from what is on screen.
    QObject::connect(l->verticalScrollBar(), &QScrollBar::valueChanged, l, [w](int v) {
        if (WinRec* r = Find(w)) r->top = v;
    });
    return l;
}

QWidget* MakeCombo(const WinRec* c, QWidget* parent) {
    const Window w = c->id;
    auto* cb = new QComboBox(parent);
    cb->setEditable(c->style & CTL_EDITABLE);
    // Otherwise Qt could add a typed text as an item of its own, and the widget's indexes would no
    // longer match the record's lines.
    cb->setInsertPolicy(QComboBox::NoInsert);
    cb->setMaxVisibleItems(12);
    // activated is sent for a choice by the user, even of the line already current, while
    // setCurrentIndex does not send it.
    QObject::connect(cb, &QComboBox::activated, cb, [w](int index) {
        if (WinRec* r = Find(w)) UserPick(r, index, false);
    });
    // any change the widget makes by itself (the program's are made with signals blocked)
    QObject::connect(cb, &QComboBox::currentIndexChanged, cb, [w](int index) {
        if (WinRec* r = Find(w)) r->sel = index < 0 ? LB_ERR : index;
    });
    // Null unless the combo is editable. The line edit gets the combo's handle as its property,
    // and the Enter filter sits on both widgets because the key can be delivered to either.
    if (QLineEdit* le = cb->lineEdit()) {
        le->setProperty(kWinProp, static_cast<uint>(w));
        le->installEventFilter(new ComboEnter(le));
        cb->installEventFilter(new ComboEnter(cb));
        QObject::connect(le, &QLineEdit::textEdited, le, [w](const QString& t) {
            if (WinRec* r = Find(w)) UserType(r, FromQ(t));
        });
    }
    return cb;
}

QWidget* MakeScrollBar(const WinRec* c, QWidget* parent) {
    const Window w = c->id;
    auto* sb = new QScrollBar((c->style & CTL_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    // actionTriggered arrives after Qt has moved the slider position but before the value follows,
    // which leaves room to undo the step here and let the procedure decide.
    QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [w, sb](int action) {
        WinRec* r = Find(w);
        if (!r) return;
        unsigned code;
        if (!ScrollCodeOfAction(action, code)) return;
        if (code == SCROLL_THUMBTRACK) {
            // Read now rather than in the posted call, as the slider may have been dragged further
            // by then.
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
            // Looked up again because UserScroll can run code that destroys the control. Mirroring
            // then puts the thumb at the recorded position, so it springs back if the procedure
            // did not take the new one.
            if ((rr = Find(w))) MirrorScroll(rr);
        });
    });
    return sb;
}

}  // namespace

// Display form of a static's text: "&x" underlines nothing here, "&&" is "&".
QString StaticDisplay(std::u16string_view s) {
    QString in = LineBreaks(s), out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Pairs are taken from the left: "a&&&b" yields "&" for the first two and drops the third,
        // giving "a&b". A lone "&" at the end is dropped as well.
        if (in[i] == u'&') {
            if (i + 1 < in.size() && in[i + 1] == u'&') { out += u'&'; ++i; }
            continue;
        }
        out += in[i];
    }
    return out;
}

// Pixels a line takes as the list draws it.
int LineWidth(const WinRec* list, const QString& line, const QFont& font) {
    QTextLayout layout(line, font);
    layout.setTextOption(ListTextOption(list));
    layout.beginLayout();
    QTextLine tl = layout.createLine();
    // Wide enough that the line is not cut, so the natural width below covers the whole text, with
    // the same tab stops that paint uses.
    tl.setLineWidth(100000);
    layout.endLayout();
    // Rounded up so that a fraction of a pixel does not clip the last character: 80.2 becomes 81.
    return static_cast<int>(std::ceil(tl.naturalTextWidth()));
}

// The validator holds copies of the limit and the digit flag, so this must be called again after
// r->limit changes, as LimitItemText does. The line edit is its parent and frees it. Other widgets
// are left without one.
void ApplyValidator(WinRec* r) {
    if (auto* le = qobject_cast<QLineEdit*>(r->widget))
        le->setValidator(new LimitValidator(r->limit, (r->style & CTL_NUMBER) != 0, le));
}

QWidget* MakeControlWidget(WinRec* c, QWidget* parent) {
    const unsigned st = c->style;
    const Window w = c->id;
    QWidget* widget = nullptr;
    // Each kind of control needs a case here, because the widget starts as null and is used right
    // after the switch.
    switch (c->ctlKind) {
    case CTL_STATIC: widget = MakeStatic(c, parent); break;
    case CTL_EDIT: widget = MakeEdit(c, parent); break;
    case CTL_BUTTON:
    case CTL_DEFBUTTON: widget = MakePushButton(c, parent); break;
    case CTL_CHECKBOX:
    case CTL_RADIO: widget = MakeCheckOrRadio(c, parent); break;
    case CTL_GROUPBOX: widget = MakeGroupBox(c, parent); break;
    case CTL_FRAME: widget = MakeFrame(parent); break;
    case CTL_LISTBOX: widget = MakeListBox(c, parent); break;
    case CTL_COMBO: widget = MakeCombo(c, parent); break;
    case CTL_SCROLLBAR: widget = MakeScrollBar(c, parent); break;
    }
    widget->setProperty(kWinProp, static_cast<uint>(w));
    // Without CTL_TABSTOP a control can still be clicked into focus but is skipped by Tab. Lists,
    // combos and edits keep Qt's policy. The next test must follow this one, since it takes focus
    // away from statics, group boxes and frames altogether.
    if (!(st & CTL_TABSTOP) && c->ctlKind != CTL_LISTBOX && c->ctlKind != CTL_COMBO && c->ctlKind != CTL_EDIT)
        widget->setFocusPolicy(Qt::ClickFocus);
    if (c->ctlKind == CTL_STATIC || c->ctlKind == CTL_GROUPBOX || c->ctlKind == CTL_FRAME)
        widget->setFocusPolicy(Qt::NoFocus);
    // focus notifications come from edits only, as the platform's buttons and
    // lists do not send them without a style the templates never use
    if (c->ctlKind == CTL_EDIT) widget->installEventFilter(new FocusWatch(w, widget));
    return widget;
}

// The right and bottom of the template's box are used as width and height, not as edges: in
// pixels, left 10 and right 50 give x 10 and width 50. A combo's height is cut to one closed row,
// so a bottom of 120 becomes 22.
QRect ControlGeometry(const ControlTemplate& ct, bool pixels) {
    int x = pixels ? ct.box.left : DialogUnitsX(ct.box.left);
    int y = pixels ? ct.box.top : DialogUnitsY(ct.box.top);
    int w = pixels ? ct.box.right : DialogUnitsX(ct.box.right);
    int h = pixels ? ct.box.bottom : DialogUnitsY(ct.box.bottom);
    // a combo's box in a template includes its open list
    if (ct.kind == CTL_COMBO) h = std::min(h, pixels ? 22 : DialogUnitsY(13));
    return {x, y, w, h};
}

}  // namespace kit
