// The handheld program's frame: start-up, the main window with its menu bar
// and the modeless start dialog.
#pragma once

#include "platform/ui/Window.h"
#include "resources/ids/MenuBarIds.h"
#include "resources/ids/StartIds.h"

#include <cstdint>
#include <string_view>

inline constexpr char16_t kMainClass[] = u"Rivomo - StationQuery";
inline constexpr char16_t kInstanceName[] = u"RivomiMutex";
// Pixels above the terminal window that the main window paints itself.
constexpr int kTermTop = 26;

extern unsigned g_RunFlagMsg;
extern Window g_hMainWnd;
extern Window g_hTermWnd;
// The window that carries the menu bar.
extern Window g_hMenuBar;

// The start-up to the end of the message loop and the clean-up after it:
// 1 after a run, 0 when another instance runs or a class cannot be
// registered. programFile places the data root. Leaves the kit running.
int RivomoRun(std::u16string_view programFile);
// RivomoRun for the running program, inside the kit's start and shutdown.
int RivomoMain(int argc, char** argv);

bool HandheldInitApplication();
int HandheldInitInstance(bool show);
intptr_t HandheldMainWndProc(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam);
// The start dialog while it exists (the program keeps no use for it).
Window HandheldStartDialog();
intptr_t StartDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam);
