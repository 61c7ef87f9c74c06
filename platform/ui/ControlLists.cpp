// List boxes and combo boxes: the lines, the selection and the first line
// shown, kept here and mirrored into the widgets.
#include "platform/ui/KitInternal.h"

#include "platform/Text.h"

#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace kit {
namespace {

// The row is shown at the top only while top names an existing line, so an empty list leaves the
// view alone, and a combo fails the cast and is passed over. The blocker keeps the valueChanged
// handler from MakeListBox from writing the bar's value back into r->top.
void MirrorTop(WinRec* r) {
    if (auto* lw = qobject_cast<QListWidget*>(r->widget)) {
        QSignalBlocker b(lw->verticalScrollBar());
        if (r->top >= 0 && r->top < lw->count())
            lw->scrollToItem(lw->item(r->top), QAbstractItemView::PositionAtTop);
    }
}

// Whole rows that fit, after 4 pixels are taken off the height; a combo counts as one line. With
// rows of 16 pixels, a height of 100 gives 96 / 16 = 6. The floor of 1 keeps the paging and
// scrolling sums valid for a very low box.
int VisibleLines(WinRec* r) {
    if (r->ctlKind != CTL_LISTBOX) return 1;
    return std::max(1, (r->widget->height() - 4) / kListRow);
}

// Keeps the last page full: with 10 lines and 4 visible the largest top is 6, so 8 becomes 6. When
// the lines all fit, top becomes 0.
void ClampTop(WinRec* r) {
    int maxTop = std::max(0, static_cast<int>(r->lines.size()) - VisibleLines(r));
    r->top = std::clamp(r->top, 0, maxTop);
}

// Null stands both for an unknown id and for a control of another kind, so callers need one test
// before they use lines, sel or top.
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
        // Qt may make the first item of an empty combo current and overwrite the edit field, so
        // the typed text is saved before the insertion and put back after it.
        QString edit = cb->currentText();
        cb->insertItem(index, ToQ(text));
        if (cb->isEditable()) cb->setEditText(edit);
    }
    // Comes last, because the widget may have changed its current row during the insertion; the
    // record's selection wins.
    MirrorSelection(c);
}
}  // namespace

// keepEdit: an editable combo without a selection keeps the text of its edit
// field (adding and removing lines does not touch it; selecting none clears it).
void MirrorSelection(WinRec* r, bool keepEdit) {
    if (auto* lw = qobject_cast<QListWidget*>(r->widget)) {
        QSignalBlocker b(lw);
        if (r->sel >= 0) {
            lw->setCurrentRow(r->sel);
        } else {
            lw->clearSelection();
            lw->setCurrentRow(-1);
        }
    } else if (auto* cb = qobject_cast<QComboBox*>(r->widget)) {
        QSignalBlocker b(cb);
        // Read before setCurrentIndex, which replaces the text of the edit field.
        QString edit = cb->currentText();
        cb->setCurrentIndex(r->sel);
        if (cb->isEditable()) {
            if (r->sel >= 0) cb->setEditText(ToQ(r->lines[r->sel].text));
            else cb->setEditText(keepEdit ? edit : QString());
        }
    }
}

void ScrollIntoView(WinRec* r) {
    if (r->ctlKind != CTL_LISTBOX || r->sel < 0) return;
    int vis = VisibleLines(r);
    if (r->sel < r->top) r->top = r->sel;
    else if (r->sel >= r->top + vis) r->top = r->sel - vis + 1;
    ClampTop(r);
    MirrorTop(r);
}

}  // namespace kit

using namespace kit;

int ListAdd(Window hDlg, int id, std::u16string_view text) {
    WinRec* c = ListItem(hDlg, id);
    if (!c) return LB_ERR;
    int index = static_cast<int>(c->lines.size());
    if (c->style & CTL_SORT) {
        // The binary search relies on the lines being in this same order already. Upper bound
        // places an equal text after those present: adding "b" to "a", "B" returns index 2.
        auto it = std::upper_bound(c->lines.begin(), c->lines.end(), text, [](std::u16string_view t, const ListLine& l) {
            return TextCompareNoCase(t, l.text) < 0;
        });
        index = static_cast<int>(it - c->lines.begin());
    }
    InsertLine(c, index, text);
    return index;
}

// A negative index appends, and an index equal to the count does the same; a larger one fails.
// CTL_SORT is not looked at, so in a sorted list the caller must choose a place that keeps the
// order ListAdd searches by.
int ListInsert(Window hDlg, int id, int index, std::u16string_view text) {
    WinRec* c = ListItem(hDlg, id);
    if (!c) return LB_ERR;
    int n = static_cast<int>(c->lines.size());
    if (index < 0) index = n;
    if (index > n) return LB_ERR;
    InsertLine(c, index, text);
    return index;
}

// Returns the number of lines left, not an index. Deleting the selected line leaves none selected;
// deleting one above it moves the number down, so 3 becomes 2.
int ListDelete(Window hDlg, int id, int index) {
    WinRec* c = ListItem(hDlg, id);
    if (!c || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    c->lines.erase(c->lines.begin() + index);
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
    // The widget may have moved to a neighbouring line on its own; this puts the record's
    // selection back.
    MirrorSelection(c);
    // A shorter list can leave top too far down: 10 lines with 4 visible allow top 6, but 9 lines
    // allow only 5.
    ClampTop(c);
    return static_cast<int>(c->lines.size());
}

void ListClear(Window hDlg, int id) {
    WinRec* c = ListItem(hDlg, id);
    if (!c) return;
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

// An index out of range clears the selection and, through keepEdit false, the edit field of an
// editable combo; it returns LB_ERR even though that was done. Signals are blocked while
// mirroring, so the combo's own handlers do not run.
int ListSelect(Window hDlg, int id, int index) {
    WinRec* c = ListItem(hDlg, id);
    if (!c) return LB_ERR;
    if (index < 0 || index >= static_cast<int>(c->lines.size())) {
        c->sel = LB_ERR;
        MirrorSelection(c, false);
        return LB_ERR;
    }
    c->sel = index;
    MirrorSelection(c);
    ScrollIntoView(c);
    return index;
}

// A bad index gives the same empty string as an empty line; ListTextLen tells them apart with
// LB_ERR against 0.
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

// The count includes the terminator. A text of 10 units with a count of 5 copies 4, ends with a
// zero and returns 4. On failure the buffer is not written.
int GetListText(Window hDlg, int id, int index, char16_t* buf, std::size_t count) {
    WinRec* c = ListItem(hDlg, id);
    if (!c || !buf || count == 0 || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    const std::u16string& t = c->lines[index].text;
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
    // The search begins after start and wraps, reaching start last: with 4 lines and start 2 the
    // order is 3, 0, 1, 2. If start is the last line, first equals n and the modulo brings it to
    // 0.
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
    // Stops here because ListSelect would clear the present selection when given LB_ERR.
    if (i == LB_ERR) return LB_ERR;
    return ListSelect(hDlg, id, i);
}

// Success does not mean the line is at the top: with 10 lines and 4 visible, asking for 9 stores 6
// and still returns 0.
int ListSetTop(Window hDlg, int id, int index) {
    WinRec* c = ListItem(hDlg, id);
    if (!c || c->ctlKind != CTL_LISTBOX || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    c->top = index;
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
    // Copied, so the caller's array may go away. The values stay in dialog units; ListTextOption
    // converts them whenever a line is measured or drawn.
    c->tabStops.assign(stops.begin(), stops.end());
    c->widget->update();
}
