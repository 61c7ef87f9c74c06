/*
 * Hands the link's notices to the windows. Post queues a message and returns, while Send keeps the
 * reader waiting until the window has handled it; ServeSends lets the UI thread handle such sends
 * while it waits for the reader to end.
 */
#include "link/KitLinkHost.h"

#include "link/LinkPort.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Window.h"

namespace {

Window TargetWindow(LinkTarget target) {
    return target == LinkTarget::Registered ? static_cast<Window>(g_hCommDlg.load()) : ForegroundWindow();
}

}  // namespace

void KitLinkHost::Post(LinkTarget target, int code) {
    PostMsg(TargetWindow(target), WM_USER, static_cast<uintptr_t>(code), 0);
}

void KitLinkHost::Send(LinkTarget target, int code, const char16_t* lParam) {
    SendMsg(TargetWindow(target), WM_USER, static_cast<uintptr_t>(code), reinterpret_cast<intptr_t>(lParam));
}

void KitLinkHost::ShowStatus(const char16_t* text) {
    Window fg = ForegroundWindow();
    // A foreground window without the status control gets no text.
    if (fg != kNoWindow && DialogItem(fg, kLinkStatusControl) != kNoWindow) SetItemText(fg, kLinkStatusControl, text);
}

void KitLinkHost::Box(BoxOwner owner, const char16_t* text, const char16_t* caption, bool errorIcon) {
    Window w = owner == BoxOwner::MainWindow ? MainWindow() : ForegroundWindow();
    ShowMessage(w, text, caption, BOX_OK | (errorIcon ? BOX_ICON_ERROR : 0u));
}

void KitLinkHost::ServeSends() { ServeQueue(); }

void InstallKitLinkHost() {
    // Static because the link keeps only the pointer and uses it until the program ends.
    static KitLinkHost host;
    SetLinkHost(&host);
}
