// Dialogs from templates: making one with its controls, running it modal or
// modeless, ending it.
#include "platform/ui/KitInternal.h"

#include "platform/ui/TestDriver.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace kit {
namespace {

constexpr COLORREF kDialogColour = RGB(240, 240, 240);

// Registers the record first, because the widget is made from its id. AddRec takes over the
// unique_ptr, so r is fetched beforehand. The dialog comes back still hidden: the callers deliver
// MSG_INITDIALOG before they show it.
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
    QWidget* w = NewClientWidget(id, nullptr, flags);
    r->widget = r->client = w;
    // Closing must not delete the widget, since the record goes on pointing to it.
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
    // The template's place needs an owner with a client area; without one the dialog is centred
    // too. Centring a 400 by 300 dialog on (960, 540) moves it to (760, 390).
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
        // Keeps template order, which FirstTabStop follows.
        r->controls.push_back(cid);
        c->widget = c->client = MakeControlWidget(c, w);
        c->widget->setGeometry(ControlGeometry(ct, pixels));
        if (c->limit > 0 || (c->style & CTL_NUMBER)) ApplyValidator(c);
        if (!c->enabled) c->widget->setEnabled(false);
        if (!c->visible) c->widget->hide();
        // Goes to the bottom of the stacking order, so that it cannot cover controls made before
        // it.
        if (ct.kind == CTL_GROUPBOX || ct.kind == CTL_FRAME) c->widget->lower();
    }
    if (o && o->widget) {
        // winId forces the native window into being; until then windowHandle gives null. The owner
        // may be a child widget, hence the step to its top-level window.
        w->winId();
        if (QWindow* h = w->windowHandle()) {
            o->widget->winId();
            h->setTransientParent(o->widget->window()->windowHandle());
        }
    }
    return id;
}

// First control in template order that is a tab stop, visible and enabled, or kNoWindow. Both
// callers ask before MSG_INITDIALOG, so what that handler shows or hides does not change the
// answer.
Window FirstTabStop(WinRec* dlg) {
    for (Window c : dlg->controls) {
        WinRec* cr = Find(c);
        if (cr && (cr->style & CTL_TABSTOP) && cr->visible && cr->enabled) return c;
    }
    return kNoWindow;
}

}  // namespace
}  // namespace kit

using namespace kit;

// Blocks in a nested event loop until EndDialog marks the record ended, then destroys the dialog
// and returns its result. Gives -1 for an unknown template, a null proc or an ended UI.
intptr_t RunDialog(int templateId, Window owner, WindowProc proc, intptr_t param) {
    if (!OnUiThread()) return CallOnUi([=] { return RunDialog(templateId, owner, proc, param); }, -1);
    const DialogTemplate* t = FindDialogTemplate(templateId);
    if (!t || !proc || UiEnded()) return -1;
    Window h = MakeDialog(t, owner, proc, true);
    WinRec* r = Find(h);
    QEventLoop loop;
    // The loop lives on this stack. EndDialog quits it through this pointer, which is cleared
    // again below before the function returns.
    r->loop = &loop;
    r->widget->setWindowModality(Qt::ApplicationModal);
    // A count rather than a flag, so that several modal dialogs can hold the same owner; each one
    // takes back its own step at the end.
    if (WinRec* o = Find(owner)) ++o->modalDisabled;
    PushModal(h);
    TestDriver* drv = Driver();
    if (drv) drv->RecordDialog({templateId, h, owner, 0, false});

    Window focus = FirstTabStop(r);
    intptr_t init = Deliver(h, MSG_INITDIALOG, focus, param);
    // The handler may have ended or destroyed the dialog. If so it is never shown and the loop
    // never starts.
    r = Find(h);
    if (r && !r->ended) {
        r->widget->show();
        // A zero result from MSG_INITDIALOG leaves the focus where the handler put it.
        if (init && focus) SetFocusTo(focus);
        if (drv) PostCall([h] { RunScriptStep(h); });
        while ((r = Find(h)) && !r->ended) loop.exec();
    }
    intptr_t result = 0;
    if ((r = Find(h))) {
        result = r->result;
        r->loop = nullptr;
    }
    PopModal();
    // Looked up anew, as the owner may have gone while the loop ran.
    if (WinRec* o = Find(owner)) {
        --o->modalDisabled;
        if (o->widget) o->widget->activateWindow();
    }
    DestroyRec(h, true);
    if (drv) {
        drv->FinishDialog(h, result);
        ResumeParked();
    }
    return result;
}

// The result is 0 for an unknown template, a null proc, or when the handler destroyed the dialog
// during MSG_INITDIALOG.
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
        return Find(h) ? static_cast<intptr_t>(h) : 0;
    }));
}

// A modal dialog is only marked and hidden here; RunDialog tears it down. A modeless one ignores
// result and is destroyed by a posted call, so the handler that called this can finish first.
bool EndDialog(Window hDlg, intptr_t result) {
    if (!OnUiThread()) return CallOnUi([=]() -> intptr_t { return EndDialog(hDlg, result); }) != 0;
    WinRec* r = Find(hDlg);
    if (!r || r->kind != Kind::Dialog) return false;
    if (!r->modal) {
        PostCall([hDlg] { DestroyWindow(hDlg); });
        r->widget->hide();
        return true;
    }
    r->result = result;
    // Must be set before quit: RunDialog enters its loop again as long as this is false.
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

// Converts r in place. A template laid out in pixels needs no conversion, so r stays as it is.
void MapDialogRect(Window hDlg, Rect& r) {
    WinRec* d = Find(hDlg);
    if (d && d->tmpl && (d->tmpl->style & DLG_PIXELS)) return;
    r = {DialogUnitsX(r.left), DialogUnitsY(r.top), DialogUnitsX(r.right), DialogUnitsY(r.bottom)};
}
