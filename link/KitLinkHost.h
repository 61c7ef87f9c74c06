// The link's delivery through the UI kit: notifications as WM_USER messages
// to the foreground window or the registered dialog, the status line 1032,
// and the reader's message boxes.
#pragma once

#include "link/LinkState.h"

// Makes the kit the link's host; call once after UiInit.
void InstallKitLinkHost();

class KitLinkHost : public LinkHost {
public:
    void Post(LinkTarget target, int code) override;
    void Send(LinkTarget target, int code, const char16_t* lParam) override;
    void ShowStatus(const char16_t* text) override;
    void Box(BoxOwner owner, const char16_t* text, const char16_t* caption, bool errorIcon) override;
    void ServeSends() override;
};
