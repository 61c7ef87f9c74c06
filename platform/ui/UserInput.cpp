// What the user does to windows and controls, shared by the widgets and the
// test driver: clicks, picks, typing, scrolling, keys, the mouse, closing and
// menus.
#include "platform/ui/KitInternal.h"

#include "platform/ui/TestDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace kit {

// Turns an event of a control into a MSG_COMMAND for its parent, with the control's id and the
// code packed together and its handle as the last parameter. A handle that no longer names a
// control is dropped, so a call that was posted earlier may arrive after the dialog has gone.
void Notify(Window ctl, unsigned code) {
    WinRec* c = Find(ctl);
    if (!c || c->kind != Kind::Control) return;
    Deliver(c->parent, MSG_COMMAND, MakeParam(unsigned(c->ctlId), code), static_cast<intptr_t>(ctl));
}

void UserClick(WinRec* ctl) {
    if (auto* b = qobject_cast<QAbstractButton*>(ctl->widget)) b->click();
}

// The record gets the new selection before anyone is told, because the procedure reads the list
// back while it handles the notification. An index outside the lines changes nothing and sends
// nothing.
void UserPick(WinRec* ctl, int index, bool doubleClick) {
    if (index < 0 || index >= static_cast<int>(ctl->lines.size())) return;
    Window w = ctl->id;
    ctl->sel = index;
    MirrorSelection(ctl);
    ScrollIntoView(ctl);
    Notify(w, NOTIFY_SELCHANGE);
    // The selection handler may have closed the dialog, so the control is looked up again by its
    // saved handle; ctl itself must not be touched after the first Notify.
    if (doubleClick && Find(w)) Notify(w, NOTIFY_DBLCLK);
}

void UserType(WinRec* ctl, std::u16string_view text) {
    Window w = ctl->id;
    std::u16string t(text);
    // Cuts the text as the control's limit would: with limit 5, "abcdefg" becomes "abcde". A limit
    // of 0 means no limit.
    if (ctl->limit > 0 && t.size() > static_cast<std::size_t>(ctl->limit)) t.resize(static_cast<std::size_t>(ctl->limit));
    if (auto* cb = qobject_cast<QComboBox*>(ctl->widget)) {
        // typing into the edit field of a combo drops its selection
        QSignalBlocker b(cb);
        QLineEdit* le = cb->lineEdit();
        int cursor = le ? le->cursorPosition() : 0;
        cb->setCurrentIndex(-1);
        cb->setEditText(ToQ(t));
        // setEditText leaves the caret at the end, so the old place is restored, but not beyond
        // the new text: caret 7 with a text cut to 4 characters gives 4.
        if (le) le->setCursorPosition(std::min(cursor, static_cast<int>(t.size())));
        ctl->sel = LB_ERR;
    } else if (auto* le = qobject_cast<QLineEdit*>(ctl->widget)) {
        QSignalBlocker b(le);
        le->setText(ToQ(t));
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(ctl->widget)) {
        QSignalBlocker b(pe);
        pe->setPlainText(LineBreaks(t));
    }
    // The widget's own signals were blocked above, so this is the one change notification for the
    // whole text.
    Notify(w, NOTIFY_CHANGE);
}

void UserScroll(WinRec* ctl, unsigned code, int thumb) {
    ctl->scroll.trackPos = thumb;
    unsigned msg = (ctl->style & CTL_VERT) ? MSG_VSCROLL : MSG_HSCROLL;
    Deliver(ctl->parent, msg, MakeParam(code, unsigned(thumb)), static_cast<intptr_t>(ctl->id));
}

// A double click sends MSG_LBUTTONDBLCLK in place of the button-down message, and the button-up
// follows in both cases. The handle is read first because the first message may destroy the
// window.
void UserMouse(WinRec* win, int x, int y, bool doubleClick) {
    intptr_t lp = static_cast<intptr_t>(MakeParam(unsigned(x), unsigned(y)));
    Window w = win->id;
    if (doubleClick) {
        Deliver(w, MSG_LBUTTONDBLCLK, 0, lp);
    } else {
        Deliver(w, MSG_LBUTTONDOWN, 0, lp);
    }
    Deliver(w, MSG_LBUTTONUP, 0, lp);
}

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
            // Walks once round the controls in template order, starting behind the focused one.
            // With 5 controls and the focus on index 3 it tries 4, 0, 1, 2 and last 3 itself;
            // hidden, disabled and non-tab-stop controls are passed over.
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
        if (auto* b = qobject_cast<QAbstractButton*>(focus)) { b->click(); return; }
    }
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &release);
}

bool SystemClick(WinRec* ctl, int line) {
    QWidget* target = ctl->widget;
    QPoint at = target->rect().center();
    if (auto* lw = qobject_cast<QListWidget*>(target)) {
        if (line < 0 || line >= lw->count()) return false;
        lw->scrollToItem(lw->item(line));
        // Item views take mouse events on their viewport, and visualItemRect gives viewport
        // coordinates, so target and point change together.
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
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    return true;
}

// Searches only the entries directly below the menu bar's popups. True means the entry was
// triggered, not that the command was handled, since the action set up by AttachMenu posts its
// message.
bool UserMenu(WinRec* win, int command) {
    auto* mw = qobject_cast<QMainWindow*>(win->widget);
    if (!mw) return false;
    for (QAction* top : mw->menuBar()->actions()) {
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions()) {
            if (!a->isSeparator() && a->data().toInt() == command) {
                if (!a->isEnabled()) return false;
                a->trigger();
                return true;
            }
        }
    }
    return false;
}

}  // namespace kit
