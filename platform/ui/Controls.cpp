// Every control of a dialog: text, shown and enabled state, focus, edits,
// buttons and scroll bars. Lists and combos are in ControlLists.cpp.
#include "platform/ui/KitInternal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace kit {
namespace {

// The last position is the one that shows a full page: a range of 0 to 100 with page 10 ends at
// 91, so 95 becomes 91. A page of 0 allows max itself. The check on hi is needed because
// std::clamp requires its bounds in order.
int ClampScrollPos(const ScrollInfo& s, int pos) {
    int hi = s.max - std::max(s.page - 1, 0);
    if (hi < s.min) hi = s.min;
    return std::clamp(pos, s.min, hi);
}

}  // namespace

// Takes the first control with that id, in dialog order, and skips handles that no longer resolve.
// Look the record up again after a call that may run the dialog's procedure, as that could destroy
// it.
WinRec* Item(Window hDlg, int id) {
    WinRec* d = Find(hDlg);
    if (!d) return nullptr;
    for (Window c : d->controls) {
        WinRec* cr = Find(c);
        if (cr && cr->ctlId == id) return cr;
    }
    return nullptr;
}

void MirrorScroll(WinRec* r) {
    auto* sb = qobject_cast<QScrollBar*>(r->widget);
    if (!sb) return;
    const ScrollInfo& s = r->scroll;
    // Changing the range can move the value by itself, so signals stay blocked until range, page
    // and position are all set.
    QSignalBlocker b(sb);
    // Qt's maximum is the highest value the bar can reach, not the end of the content, so page - 1
    // comes off, as in ClampScrollPos.
    sb->setRange(s.min, std::max(s.min, s.max - std::max(s.page - 1, 0)));
    sb->setPageStep(std::max(s.page, 1));
    sb->setValue(s.pos);
    // Both ends of the range count: 0 to 9 is 10 units, so a page of 10 shows everything and
    // cannot scroll, while a page of 9 can. A bar with nothing to scroll is greyed only if
    // disableNoScroll is set.
    bool canScroll = s.max > s.min && s.page <= s.max - s.min;
    sb->setEnabled(r->enabled && (canScroll || !r->disableNoScroll));
}

}  // namespace kit

using namespace kit;

void SetItemText(Window hDlg, int id, std::u16string_view text) {
    // The view may point at storage of the caller's, so the call made on the UI thread carries its
    // own copy.
    std::u16string t(text);
    CallOnUi([hDlg, id, t]() -> intptr_t {
        WinRec* c = Item(hDlg, id);
        if (!c) return 0;
        c->text = t;
        QWidget* w = c->widget;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(StaticDisplay(t));
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // A combo without an edit field keeps showing its selected line; just the record's
            // text changes.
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
            // Keeps the textChanged handler from MakeEdit from reporting the program's own change
            // as typing when the edit has the focus.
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
        // The result is captured by reference and read right after, so this depends on CallOnUi
        // returning only when the lambda has run.
        CallOnUi([&]() -> intptr_t {
            out = ItemText(hDlg, id);
            return 0;
        });
        return out;
    }
    WinRec* c = Item(hDlg, id);
    if (!c) return {};
    QWidget* w = c->widget;
    // Editable controls are read from the widget, because typing does not update c->text. Lists
    // and plain combos give their selected line, or an empty string if none is selected.
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        if (cb->isEditable()) return FromQ(cb->currentText());
        return c->sel >= 0 ? c->lines[c->sel].text : std::u16string();
    }
    if (auto* le = qobject_cast<QLineEdit*>(w)) return FromQ(le->text());
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        QString s = pe->toPlainText();
        // Qt separates lines with a single "\n"; callers get "\r\n", so "a\nb" comes back as 4
        // units instead of 3.
        s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        return FromQ(s);
    }
    if (c->ctlKind == CTL_LISTBOX) return c->sel >= 0 ? c->lines[c->sel].text : std::u16string();
    return c->text;
}

// The count includes the terminator, and a longer text is cut to count - 1 units. An unknown item
// leaves an empty string in the buffer and returns 0, the same as an empty text.
int GetItemText(Window hDlg, int id, char16_t* buf, std::size_t count) {
    if (!buf || count == 0) return 0;
    std::u16string t = ItemText(hDlg, id);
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

// Reports the flag set by ShowItem, not whether the widget is on screen: it can be true while the
// dialog is hidden.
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
    // A scroll bar's enabled state also depends on its range, so MirrorScroll combines the two.
    // ItemEnabled still returns the flag alone, even for a bar greyed for want of range.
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
    // The style bit follows the widget, so code that reads the style sees the present state.
    if (readOnly) c->style |= CTL_READONLY;
    else c->style &= ~CTL_READONLY;
    if (auto* le = qobject_cast<QLineEdit*>(c->widget)) le->setReadOnly(readOnly);
    if (auto* pe = qobject_cast<QPlainTextEdit*>(c->widget)) pe->setReadOnly(readOnly);
}

void SetItemFont(Window hDlg, int id, FontHandle font) {
    WinRec* c = Item(hDlg, id);
    if (!c) return;
    const LogFont* lf = FontDescription(font);
    // A handle without a description falls back to the dialog's font.
    c->widget->setFont(lf ? FontFrom(*lf) : DialogFont());
}

// Leaves the other radios of the group alone, which lets SelectRadio use it to clear them one by
// one. No notification results, as the click handler listens to clicked and setChecked does not
// send that.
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

// Goes by the range of ids, both ends included, not by CTL_GROUP. With 10 to 12 and id 11, 11 is
// set and the other two cleared; an id outside the range clears them all.
void CheckRadio(Window hDlg, int first, int last, int id) {
    WinRec* d = Find(hDlg);
    if (!d) return;
    for (Window cw : d->controls) {
        WinRec* c = Find(cw);
        if (c && c->ctlId >= first && c->ctlId <= last) SetCheck(hDlg, c->ctlId, c->ctlId == id);
    }
}

// ---- scroll-bar controls ---------------------------------------------------------------

int SetScrollInfo(Window hDlg, int id, const ScrollInfo& info, unsigned what) {
    WinRec* c = Item(hDlg, id);
    if (!c || c->ctlKind != CTL_SCROLLBAR) return 0;
    ScrollInfo& s = c->scroll;
    // The order matters, as each value is limited by those before it. For a range of 0 to 9, a
    // page of 20 becomes 10, the last position is then 9 - 9 = 0, and a position of 5 ends as 0.
    // Parts not named in what keep their values but are limited again.
    if (what & SCROLL_SET_RANGE) {
        s.min = info.min;
        s.max = info.max;
    }
    if (what & SCROLL_SET_PAGE) s.page = info.page;
    s.page = std::clamp(s.page, 0, std::max(s.max - s.min + 1, 0));
    if (what & SCROLL_SET_POS) s.pos = info.pos;
    s.pos = ClampScrollPos(s, s.pos);
    // Replaced on each call, so a caller who wants the bar greyed must pass the bit every time.
    c->disableNoScroll = (what & SCROLL_DISABLE_NO_SCROLL) != 0;
    MirrorScroll(c);
    return s.pos;
}

ScrollInfo GetScrollInfo(Window hDlg, int id) {
    WinRec* c = Item(hDlg, id);
    return c ? c->scroll : ScrollInfo{};
}

// Returns the position before the call, unlike SetScrollInfo, which returns the new one after
// limiting. A procedure answering an arrow or page step has to set the position, since
// MakeScrollBar undoes Qt's own move.
int SetScrollPos(Window hDlg, int id, int pos) {
    WinRec* c = Item(hDlg, id);
    if (!c || c->ctlKind != CTL_SCROLLBAR) return 0;
    int old = c->scroll.pos;
    c->scroll.pos = ClampScrollPos(c->scroll, pos);
    MirrorScroll(c);
    return old;
}

int ScrollPos(Window hDlg, int id) {
    WinRec* c = Item(hDlg, id);
    return c ? c->scroll.pos : 0;
}
