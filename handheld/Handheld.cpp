// The handheld program only; the desktop has a frame of its own.
#include "handheld/Handheld.h"

#if RIV_HANDHELD

#include "handheld/Screen.h"
#include "handheld/TermWnd.h"
#include "link/Commands.h"
#include "link/KitLinkHost.h"
#include "link/LinkPort.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "shell/Fonts.h"
#include "shell/Routes.h"
#include "stations/Paths.h"
#include "stations/SettingsDialogs.h"
#include "stations/SettingsFile.h"
#include "stations/Wiring.h"

#include <chrono>
#include <string>
#include <thread>

// Stays 0 until HandheldInitApplication registers the message. The window procedure tests for 0
// first, so an ordinary message numbered 0 is not taken for the signal of another start.
unsigned g_RunFlagMsg = 0;
Window g_hMainWnd = kNoWindow;
Window g_hTermWnd = kNoWindow;
Window g_hMenuBar = kNoWindow;

namespace {

constexpr char16_t kAboutCaption[] = u"About Rivomo";
// The handheld's screen.
constexpr Rect kScreen = {0, 0, 240, 320};

// Kept because HandheldInitInstance has no parameter for the path. It is used twice: for the data
// paths, then for loading the settings.
std::u16string s_ProgramFile;
Window s_StartDlg = kNoWindow;

void Pause(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::u16string Version() { return std::u16string(ResourceString(IDS_VERSION).substr(0, 500)); }

void About(Window hWnd) {
    ShowMessage(hWnd,
                Format(u"Rivomo %s\r\nSalzverd\u00fcnnung und Fl\u00fcgelmessung\r\nFeldprogramm f\u00fcr Handger\u00e4te\r\n"
                       u"Daten: %s",
                       Version().c_str(), HostPathText(SlotView(g_DataRoot)).c_str()),
                kAboutCaption, BOX_OK);
}

// "LX-7n ausschalten": two logoffs, no reply is awaited.
void DeviceOff() {
    // -1 stands for a closed port. With the three pauses this command holds up the message loop
    // for at least 1.5 seconds, since it runs straight from OnCommand.
    if (g_hComm == -1) OpenPort(g_Settings.portDevice, g_Settings.deviceType);
    Pause(500);
    WriteCommString(CmdLogoff().c_str());
    Pause(500);
    WriteCommString(CmdLogoff().c_str());
    Pause(500);
    g_LinkState = LINK_IDLE;
    ClosePort(g_hComm);
}

void ExitSaving(Window hWnd) {
    // A failed save is only reported. The program still closes the port and quits, so the changes
    // are lost.
    if (!SaveSettings())
        ShowMessage(hWnd, Format(u"Rivomo %s\r\nDie Einstellungen wurden nicht gespeichert!", Version().c_str()),
                    kAboutCaption, BOX_OK);
    ClosePort(g_hComm);
    PostQuit(0);
}

// Both the menu bar and the start dialog end up here. The station and result commands go through
// entries of g_Wiring instead of direct calls, and unknown commands are ignored.
intptr_t OnCommand(Window hWnd, int command) {
    switch (command) {
    case IDM_IMPORT_STATIONS: CallWired(g_Wiring.importStations, "importStations", hWnd); break;
    case IDM_SETTINGS:
        // g_MayChange is set once per run, from the result of the password dialog in RivomoRun.
        if (g_MayChange)
            RunDialog(IDD_SETTINGS, hWnd, SettingsDlgProc);
        else
            ShowNoPermission();
        break;
    case IDM_DEVICE_OFF: DeviceOff(); break;
    case IDM_EXIT: ExitSaving(hWnd); break;
    case IDM_MEASUREMENTS: CallWired(g_Wiring.stationSelect, "stationSelect", hWnd); break;
    case IDM_EDIT_STATIONS: CallWired(g_Wiring.stationAdmin, "stationAdmin", hWnd); break;
    case IDM_ALL_RESULTS: CallWired(g_Wiring.allResults, "allResults", hWnd); break;
    case IDM_ABOUT: About(hWnd); break;
    default: break;
    }
    return 0;
}

void PaintHeader(Window hWnd) {
    PaintScope ps(hWnd);
    int width = ClientRect(hWnd).Width();
    ps.dc().FillRect({0, 0, width, 16}, RGB(192, 192, 192));
    // Drawn after the grey band because it covers that band's last pixel row, 15.
    ps.dc().FillRect({0, 15, width, 16}, RGB(0, 0, 0));
}

// The end of the start-up, whichever step led here.
int CleanUp() {
    // A font handle other than 0 tells that the terminal was set up. The test has to come before
    // the handle is freed and set to 0.
    if (g_hBigFont) ClosePort(g_hComm);
    FreeFont(g_hBigFont);
    g_hBigFont = 0;
    FreeTermScreen();
    return 1;
}

}  // namespace

intptr_t HandheldMainWndProc(Window hWnd, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    // The number is known only at run time and cannot be a case label, so it is compared ahead of
    // the switch.
    if (g_RunFlagMsg != 0 && msg == g_RunFlagMsg) {
        // Another start of the program: this one comes to the front.
        ShowWindow(hWnd, true);
        return 0;
    }
    switch (msg) {
    case MSG_CREATE:
        if (!AttachMenu(hWnd, IDR_MENU_BAR)) {
            ShowMessage(kNoWindow, u"SHCreateMenuBar Failed", u"Error", BOX_OK);
            return -1;
        }
        // The menu is attached to the main window itself, so this is the same handle and not a
        // window of its own.
        g_hMenuBar = hWnd;
        return 0;
    case MSG_PAINT: PaintHeader(hWnd); return 0;
    case MSG_SIZE:
        // The main window is created before the terminal, so a size or focus message can arrive
        // while there is no child to pass it to.
        if (g_hTermWnd != kNoWindow) {
            MoveWindow(g_hTermWnd, ClientRect(hWnd));
            ShowWindow(g_hTermWnd, true);
        }
        return 0;
    case MSG_SETFOCUS:
        if (g_hTermWnd != kNoWindow) SetFocusTo(g_hTermWnd);
        return 0;
    case MSG_DESTROY:
        // Not "Beenden": the settings are not saved on this path.
        ClosePort(g_hComm);
        PostQuit(0);
        return 0;
    case MSG_COMMAND: return OnCommand(hWnd, CommandId(wParam));
    default: break;
    }
    return DefaultWindowProc(hWnd, msg, wParam, lParam);
}

// Does no work of its own. Both buttons are passed to the main window as menu commands, so
// cancelling this dialog means IDM_EXIT: the settings are saved and the program ends.
intptr_t StartDlgProc(Window, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG: return 0;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_CANCEL:
            SendMsg(g_hMainWnd, MSG_COMMAND, MakeParam(IDM_EXIT, NOTIFY_CLICKED), 0);
            return 1;
        case StartIds::IDC_STATIONS:
            SendMsg(g_hMainWnd, MSG_COMMAND, MakeParam(IDM_MEASUREMENTS, NOTIFY_CLICKED), 0);
            return 1;
        }
        break;
    }
    return 0;
}

bool HandheldInitApplication() {
    // Must come before the lock, which is given the message number.
    g_RunFlagMsg = RegisterAppMessage(u"RIVOMI_RUNNING");
    switch (TakeInstanceLock(kInstanceName, g_RunFlagMsg)) {
    case InstanceLock::Acquired: break;
    // The running instance is signalled and this start ends before any window class is registered.
    case InstanceLock::Busy: SignalFirstInstance(kInstanceName); return false;
    case InstanceLock::Failed: return false;
    }
    if (!RegisterWindowClass({kMainClass, HandheldMainWndProc, RGB(255, 255, 255), 0})) return false;
    return RegisterWindowClass({kTermClass, TermWndProc, RGB(255, 255, 255), IDI_TERM});
}

int HandheldInitInstance(bool show) {
    g_hMainWnd = CreateAppWindow(kMainClass, u"Rivomo", WIN_OVERLAPPED, kScreen);
    if (g_hMainWnd == kNoWindow) return 0;
    HandheldInitPathsFrom(s_ProgramFile);
    // Runs before the terminal window exists, whose set-up asks for font descriptions.
    FillFontDescriptions();
    ShowWindow(g_hMainWnd, show);
    UpdateWindow(g_hMainWnd);
    Rect c = ClientRect(g_hMainWnd);
    // The max keeps the rectangle from turning inside out: a client height of 294 gives a bottom
    // of 26 + 268 = 294, a height of 20 gives 26, an empty window.
    g_hTermWnd = CreateAppWindow(kTermClass, u"PSPC TTY", WIN_CHILD | WIN_VISIBLE,
                                 {c.left, kTermTop, c.left + c.Width(), kTermTop + std::max(c.Height() - kTermTop, 0)},
                                 g_hMainWnd);
    g_LinkState = LINK_IDLE;
    if (g_hTermWnd == kNoWindow) return 0;
    // The main window passes the focus on to the terminal in MSG_SETFOCUS, which works only
    // because g_hTermWnd is already set.
    SetFocusTo(g_hMainWnd);
    return 1;
}

int RivomoRun(std::u16string_view programFile) {
    s_ProgramFile = std::u16string(programFile);
    // Clears handles left by an earlier run in the same process, since the message handlers
    // compare them with kNoWindow.
    g_hMainWnd = g_hTermWnd = g_hMenuBar = kNoWindow;
    InstallKitLinkHost();
    InstallRoutes();
    if (!HandheldInitApplication()) return 0;
    if (!HandheldInitInstance(true)) {
        if (g_hTermWnd != kNoWindow) DestroyWindow(g_hTermWnd);
        return CleanUp();
    }
    // MSG_SIZE may have done this already. Buffer and font are made only once, so a repeated call
    // just measures again.
    if (!InitTermScreen(g_hTermWnd)) {
        ShowMessage(g_hMainWnd, u"Unable to allocate screen buffer", u"Fatal Error", BOX_OK);
        DestroyWindow(g_hTermWnd);
        return CleanUp();
    }
    ShowInputPanel(false);
    ClearTermScreen();
    // Has to precede the owner check and the password dialog, since the check reads the loaded
    // settings.
    HandheldLoadSettingsFrom(s_ProgramFile);
    // Unlike the desktop, no default code is filled in first.
    if (SlotLen(g_Settings.defaultOwner) != 5) RunDialog(IDD_DATA_OWNER, g_hMainWnd, DataOwnerDlgProc);
    // Any result other than 1 does not end the program; it runs on with the settings dialog
    // locked.
    g_MayChange = RunDialog(IDD_PASSWORD, g_hMainWnd, PasswordDlgProc) == 1 ? 1 : 0;
    // A clock showing 2013 or earlier stops the start here, before the start dialog opens; 2014
    // passes.
    if (LocalTimeNow().year < 2014) {
        ShowMessage(ForegroundWindow(), u"Bitte setzen Sie zuerst das richtige Datum!", nullptr,
                    BOX_OK | BOX_ICON_ERROR);
        return CleanUp();
    }
    s_StartDlg = CreateModelessDialog(IDD_START, g_hMainWnd, StartDlgProc);
    RunMainLoop();
    return CleanUp();
}

// The handle is not cleared when the dialog closes, so it is checked on each request.
Window HandheldStartDialog() { return IsWindow(s_StartDlg) ? s_StartDlg : kNoWindow; }

int RivomoMain(int argc, char** argv) {
    UiInit(argc, argv);
    // The clean-up at the end of RivomoRun frees the font, so it must be over before the kit shuts
    // down.
    int code = RivomoRun(ExecutablePath());
    UiShutdown();
    return code;
}

#endif
