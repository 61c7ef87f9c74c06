// The desktop program's frame: start-up, the main window and its menu.
#pragma once

#include "platform/ui/Draw.h"
#include "platform/ui/Window.h"
#include "resources/ids/MainMenuIds.h"

#include <cstdint>

constexpr int IDI_MAIN = 102;

extern Window g_hMainWnd;
// The big readout font, made by a measuring dialog; freed at the end.
extern FontHandle g_hBigFont;

// The start-up to the end of the message loop and the cleanup after it:
// 1 after a normal run, 0 when another instance runs or the window class
// cannot be registered. Leaves the kit running (tests go on with it).
int RivoraRun();
// RivoraRun, then the kit's shutdown: the program's entry.
int RivoraMain(int argc, char** argv);

bool InitApplication();
bool InitInstance(bool show);
intptr_t MainWndProc(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam);
