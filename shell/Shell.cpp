// The desktop frame; the handheld program has a frame of its own.
#include "shell/Shell.h"

#if !RIV_HANDHELD

#include "currentmeter/FluegelMeas.h"
#include "link/KitLinkHost.h"
#include "link/LinkPort.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "salt/PrintJob.h"
#include "shell/Fonts.h"
#include "shell/Frame.h"
#include "shell/Routes.h"
#include "stations/Paths.h"
#include "stations/SettingsDialogs.h"
#include "stations/SettingsFile.h"
#include "stations/Wiring.h"

#include <cstring>

Window g_hMainWnd = kNoWindow;
FontHandle g_hBigFont = 0;

namespace {

constexpr char16_t kClassName[] = u"Rivomo";
// Taking the lock and signalling the first instance must use this same name.
constexpr char16_t kInstanceName[] = u"StagateMutex";
constexpr char16_t kAboutCaption[] = u"About Rivora";

void CloseInstrumentPort() { ClosePort(g_hComm); }

// The default printer's name goes into the settings before the page setup is prepared. If the page
// setup dialog is cancelled, its values are not taken over and no print dialog follows.
void PrinterSetup(Window hWnd) {
    PrintRequest print;
    print.wantContext = true;
    SlotCopy(g_Settings.printerName, std::u16string_view(DefaultPrinterName()));
    PreparePageSetup(hWnd);
    if (!ShowPageSetup(hWnd, g_PageSetup)) return;
    TakePageSetupIntoSettings();
    // The print dialog's choices are not kept; its context goes with the request.
    ShowPrintDialog(hWnd, print);
}

// Stores the position as left, top, width and height; InitInstance adds them up again, so left 100
// and width 800 give a right edge of 900. A failed save is reported but does not stop the exit.
void ExitSaving(Window hWnd) {
    Rect r = WindowRect(hWnd);
    g_Settings.windowLeft = r.left;
    g_Settings.windowTop = r.top;
    g_Settings.windowWidth = r.Width();
    g_Settings.windowHeight = r.Height();
    if (!SaveSettings())
        ShowMessage(hWnd, ShortAboutText(ResourceString(IDS_VERSION)), kAboutCaption, BOX_OK);
    CloseInstrumentPort();
    PostQuit(0);
}

intptr_t OnCommand(Window hWnd, int command) {
    switch (command) {
    case IDM_IMPORT_STATIONS: CallWired(g_Wiring.importStations, "importStations", hWnd); break;
    case IDM_PRINTER_SETUP: PrinterSetup(hWnd); return 1;
    case IDM_SETTINGS:
        // g_MayChange is set once in RivoraRun from the password dialog; any value but 1 keeps the
        // settings closed.
        if (g_MayChange == 1)
            RunDialog(IDD_SETTINGS, hWnd, SettingsDlgProc);
        else
            ShowNoPermission();
        break;
    case IDM_EXIT: ExitSaving(hWnd); break;
    case IDM_MEASUREMENTS: CallWired(g_Wiring.stationSelect, "stationSelect", hWnd); break;
    case IDM_EDIT_STATIONS: CallWired(g_Wiring.stationAdmin, "stationAdmin", hWnd); break;
    case IDM_ALL_RESULTS: CallWired(g_Wiring.allResults, "allResults", hWnd); break;
    case IDM_ABOUT:
        ShowMessage(hWnd, AboutText(ResourceString(IDS_VERSION)), kAboutCaption, BOX_OK);
        break;
    default: break;
    }
    return 0;
}

}  // namespace

// Cases that break go on to DefaultWindowProc, while those that return are finished here. MSG_SIZE
// does both: it marks the whole window for repainting and still gets the default handling.
intptr_t MainWndProc(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
    case MSG_CREATE:
        AttachMenu(hWnd, IDR_MAIN_MENU);
        return 0;
    case MSG_SIZE:
        InvalidateWindow(hWnd, nullptr, true);
        break;
    case MSG_PAINT: {
        // Nothing but the white background.
        PaintScope ps(hWnd);
        return 0;
    }
    case MSG_DESTROY:
        // Closed by its close box: the settings are not saved on this path.
        CloseInstrumentPort();
        PostQuit(0);
        return 0;
    case MSG_COMMAND:
        return OnCommand(hWnd, CommandId(wParam));
    default: break;
    }
    return DefaultWindowProc(hWnd, msg, wParam, lParam);
}

// The instance lock comes before the window class, so a second start ends without registering
// anything. It signals the running instance first; a failed lock ends the start without a signal.
bool InitApplication() {
    unsigned runFlag = RegisterAppMessage(u"STAGATE_RUNNING");
    switch (TakeInstanceLock(kInstanceName, runFlag)) {
    case InstanceLock::Acquired: break;
    case InstanceLock::Busy: SignalFirstInstance(kInstanceName); return false;
    case InstanceLock::Failed: return false;
    }
    return RegisterWindowClass({kClassName, MainWndProc, RGB(255, 255, 255), IDI_MAIN});
}

bool InitInstance(bool show) {
    ApplyDefaultWindowRect();
    // A reference, so the window is created with the rectangle as ApplyDefaultWindowRect left it.
    const SETTINGS& s = g_Settings;
    g_hMainWnd = CreateAppWindow(kClassName, u"Rivora", WIN_OVERLAPPED,
                                 {s.windowLeft, s.windowTop, s.windowLeft + s.windowWidth, s.windowTop + s.windowHeight});
    if (g_hMainWnd == kNoWindow) return false;
    g_PageSetup.owner = -1;
    InitPaths();
    ApplyDataRoot();
    std::memset(&g_FluegelMeas, 0, sizeof g_FluegelMeas);
    FillFontDescriptions();
    ShowWindow(g_hMainWnd, show);
    UpdateWindow(g_hMainWnd);
    g_LinkState = LINK_IDLE;
    SetFocusTo(g_hMainWnd);
    return true;
}

// The order matters: routes must be in place before a menu command can call them, and the settings
// must be loaded before InitInstance reads the window rectangle from them.
int RivoraRun() {
    UiInit();
    InstallKitLinkHost();
    InstallRoutes();
    LoadSettings();
    if (!InitApplication()) return 0;
    if (InitInstance(true)) {
        // The main window must exist by now, as it owns the dialog. A result other than 1 does not
        // end the program, it only withholds the right to change settings.
        g_MayChange = RunDialog(IDD_PASSWORD, g_hMainWnd, PasswordDlgProc) == 1 ? 1 : 0;
        RunMainLoop();
    } else if (g_hMainWnd != kNoWindow) {
        DestroyWindow(g_hMainWnd);
    }
    if (g_hBigFont) CloseInstrumentPort();
    FreeFont(g_hBigFont);
    // Cleared after freeing, so that a further RivoraRun in the same process does not free the old
    // handle again.
    g_hBigFont = 0;
    // No print job runs once the loop has ended.
    FreePrinterMode(g_PageSetup.mode);
    // The reset also drops the mode freed just above, leaving no stale value behind.
    g_PageSetup = PageSetup{};
    return 1;
}

int RivoraMain(int argc, char** argv) {
    UiInit(argc, argv);
    // The code is kept across the shutdown and becomes the process exit code, where 1 stands for a
    // normal run.
    int code = RivoraRun();
    UiShutdown();
    // A print job still running ends now that the kit has shut down.
    JoinPrintJob();
    return code;
}

#endif
