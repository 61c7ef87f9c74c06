/*
 * Runs the parameter dialogue with the instrument as a chain of window messages. OnSend starts it,
 * timers repeat "GoPar" until the link reports an answer, and OnStart then sends "at". The "ok" to
 * that brings WMU_PHASE_END and the parameters go out; from there each "ok" reply lets OnReply
 * send the next item: date, stations one by one, logoff. The reader thread moves g_LinkState as
 * lines arrive, so the handlers check it before they act. The list box owns the station entries
 * and its selection marks the next one to send.
 */
#include "link/DeviceParamDlg.h"

#include "link/Commands.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "resources/ids/DeviceParamIds.h"
#include "stations/Register.h"
#include "stations/Settings.h"

#include <chrono>
#include <new>
#include <string>
#include <string_view>
#include <thread>

int g_ParamStep = 0;
unsigned g_ParamStationCount = 0;

using namespace DeviceParamIds;
static_assert(IDC_PARAM_STATUS == kLinkStatusControl, "the link writes its state there");

namespace {

constexpr char16_t kDirect[] = u"Direkte Verbindung zu LX-7n";
constexpr int IDS_NO_REGISTER = 40019;
constexpr int IDS_CHOOSE_STATION = 40020;

bool s_Polling = false;  // "GoPar" is being polled, no answer yet

// What a list entry owns: the station's keys as they were when the list was
// filled; the register may change while the dialog runs.
struct ParamEntry {
    // These arrays are printed with %s, so each must hold its terminating zero.
    char16_t owner[8];
    char16_t stationNumber[23];
    char16_t stationName[22];
};

// Sleeps on the UI thread, so no message or timer of the dialog is handled meanwhile.
void Pause(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Status(Window hDlg, std::u16string_view text) { SetItemText(hDlg, IDC_PARAM_STATUS, text); }

void ErrorBox(Window hDlg, std::u16string_view text, const char16_t* caption = nullptr) {
    ShowMessage(hDlg, text, caption, BOX_OK | BOX_ICON_ERROR);
}

// Case matters, and a line shorter than the word does not match: "ok 1" begins with "ok", while
// "o", "OK" and a null line do not.
bool BeginsWith(const char16_t* line, std::u16string_view word) {
    return line && std::u16string_view(line, TextLen(line, kRxLineSize)).substr(0, word.size()) == word;
}

// Gives nullptr for a row that does not exist and also for a row whose data is still 0.
const ParamEntry* EntryAt(Window hDlg, int index) {
    intptr_t d = ListData(hDlg, IDC_PARAM_STATIONS, index);
    return d == LB_ERR ? nullptr : reinterpret_cast<const ParamEntry*>(d);
}

// The list holds the only pointers to the entries, so this must run while the control still
// exists.
void FreeEntries(Window hDlg) {
    int n = ListCount(hDlg, IDC_PARAM_STATIONS);
    for (int i = 0; i < n; ++i) {
        delete EntryAt(hDlg, i);
        ListSetData(hDlg, IDC_PARAM_STATIONS, i, 0);
    }
    ListClear(hDlg, IDC_PARAM_STATIONS);
}

bool OpenInstrumentPort(Window hDlg) {
    // OpenPort refuses a second open with an error box, so a port that is already open is simply
    // used.
    if (g_hComm != -1) return true;
    if (OpenPort(g_Settings.portDevice, g_Settings.deviceType)) return true;
    g_LinkState = LINK_IDLE;
    ClosePort(g_hComm);
    std::u16string port(SlotView(g_Settings.portDevice));
    Status(hDlg, Format(u"Kann Port nicht \u00f6ffnen: %s ", port.c_str()));
    return false;
}

enum class Fill { Done, NoRegister, NoMemory };

// One entry per register record marked for the instrument; g_Station serves
// as the read buffer and keeps the last record.
Fill FillStations(Window hDlg) {
    bool noMemory = false;
    bool opened = ForEachStation(RegisterOpen::MustExist, g_Station, [&](const STATION& st) {
        // The callback cannot stop the walk through the register, so after a failed allocation the
        // remaining records are passed over here.
        if (noMemory || !(st.flags & STATION_SEND_TO_DEVICE)) return;
        auto* e = new (std::nothrow) ParamEntry{};
        if (!e) {
            noMemory = true;
            return;
        }
        SlotCopy(e->owner, st.owner);
        SlotCopy(e->stationNumber, st.stationNumber);
        SlotCopy(e->stationName, st.stationName);
        std::u16string text = g_Settings.stationSort == 1
                                  ? Format(u"%s %s %s", e->stationName, e->owner, e->stationNumber)
                                  : Format(u"%s %s %s", e->stationNumber, e->owner, e->stationName);
        int index = ListAdd(hDlg, IDC_PARAM_STATIONS, text);
        // Without a row nothing would own the entry, so it is freed at once; the walk goes on with
        // the next record.
        if (index == LB_ERR) {
            delete e;
            ErrorBox(hDlg, u"LB_ERR");
            return;
        }
        ListSetData(hDlg, IDC_PARAM_STATIONS, index, reinterpret_cast<intptr_t>(e));
    });
    if (!opened) return Fill::NoRegister;
    return noMemory ? Fill::NoMemory : Fill::Done;
}

void StopTimers(Window hDlg) {
    StopTimer(hDlg, TIMER_POLL);
    StopTimer(hDlg, TIMER_NO_REPLY);
}

// The end of the dialogue. The handheld gives "logoff\r" time to leave
// before the port goes; it does not log off when the user cancels.
void LogOff(Window hDlg, bool byDialogue) {
    // On a desktop this goes out on cancel as well; with the port closed WriteCommString drops it.
    if (byDialogue || !kHandheld) WriteCommString(CmdLogoff().c_str());
    if (byDialogue) Status(hDlg, u"Ausloggen");
    // Idle comes before the pause and the close, so that bytes still arriving are dropped and
    // start no further step.
    g_LinkState = LINK_IDLE;
    // The desktop needs no pause, because ClosePort drains the output there.
    if (byDialogue && kHandheld) Pause(500);
    ClosePort(g_hComm);
    StopTimers(hDlg);
    s_Polling = false;
}

// The dialog cannot work without its list: the port it opened goes too.
void EndWithoutList(Window hDlg, std::u16string_view text) {
    ErrorBox(hDlg, text);
    g_LinkState = LINK_IDLE;
    ClosePort(g_hComm);
    EndDialog(hDlg, 1);
}

void OnInit(Window hDlg) {
    // Registering comes before the port opens, since the link sends its LinkTarget::Registered
    // notices to this window.
    g_hCommDlg = hDlg;
    s_Polling = false;
    // A port that does not open leaves the dialog usable; OnSend tries again.
    if (OpenInstrumentPort(hDlg)) Status(hDlg, kDirect);
    // The instrument needs a moment after the line comes up.
    Pause(500);
    switch (FillStations(hDlg)) {
    case Fill::Done: break;
    case Fill::NoRegister: EndWithoutList(hDlg, ResourceString(IDS_NO_REGISTER)); break;
    case Fill::NoMemory: EndWithoutList(hDlg, u"Out of memory"); break;
    }
}

void OnSend(Window hDlg) {
    // After a failed attempt the port is closed; a new attempt opens it again.
    if (!OpenInstrumentPort(hDlg)) return;
    // Leftovers of an earlier exchange could otherwise be taken for the answer to the first poll.
    FlushPort(g_hComm);
    ResetRxLine(g_hComm);
    Status(hDlg, kDirect);
    // The state must be set before the message is handled, as OnPoll arms the timers only in
    // LINK_CONNECTED.
    g_LinkState = LINK_CONNECTED;
    s_Polling = true;
    PostMsg(hDlg, WM_USER, WMU_POLL, 0);
}

void OnPoll(Window hDlg) {
    // The first pass writes nothing and only starts the clocks. "GoPar" then goes out after about
    // 1 s and again about 2 s later, and the watchdog ends the attempt at about 5 s.
    if (g_LinkState == LINK_CONNECTED) {
        // The watchdog keeps this deadline; the polls do not push it on.
        ArmTimer(hDlg, TIMER_POLL, 1000);
        ArmTimer(hDlg, TIMER_NO_REPLY, 5000);
        g_LinkState = LINK_POLL;
        ResetRxLine(g_hComm);
        return;
    }
    ResetRxLine(g_hComm);
    WriteCommString(CmdGoPar().c_str());
    // A new exchange starts with the date, whatever step an earlier one had reached.
    g_ParamStep = 0;
}

void OnTimer(Window hDlg, uintptr_t id) {
    if (id == TIMER_POLL) {
        StopTimer(hDlg, TIMER_POLL);
        if (s_Polling && g_LinkState == LINK_IDLE) {
            // the link gave up (a modem, no carrier) and said why; "Senden" starts again
            s_Polling = false;
            StopTimer(hDlg, TIMER_NO_REPLY);
            ClosePort(g_hComm);
            return;
        }
        PostMsg(hDlg, WM_USER, WMU_POLL, 0);
        // From LINK_DATA on the instrument has answered, so the poll timer is not armed again.
        if (g_LinkState < LINK_DATA) ArmTimer(hDlg, TIMER_POLL, 2000);
        return;
    }
    // A watchdog that fires after the link has left LINK_POLL is out of date and must not close a
    // working connection.
    if (id != TIMER_NO_REPLY || g_LinkState != LINK_POLL) return;
    StopTimer(hDlg, TIMER_POLL);
    s_Polling = false;
    Status(hDlg, u"Keine Verbindung zum RX-7n!");
    StopTimer(hDlg, TIMER_NO_REPLY);
    g_LinkState = LINK_IDLE;
    ClosePort(g_hComm);
    ErrorBox(hDlg, Format(u"%s %s kann nicht gemessen werden. Keine Sonde angeschlossen!",
                          std::u16string(SlotView(g_Station.owner)).c_str(),
                          std::u16string(SlotView(g_Station.stationNumber)).c_str()));
}

void OnStart(Window hDlg) {
    s_Polling = false;
    StopTimer(hDlg, TIMER_NO_REPLY);
    // In LINK_DATA the link takes the "ok" that answers "at" as the step to LINK_PARAM.
    g_LinkState = LINK_DATA;
    WriteCommString(CmdAt().c_str());
    Status(hDlg, u"Verbunden");
}

void OnPhaseEnd(Window hDlg) {
    // The link posts the same message for a timeout or a lost port, with the state then at
    // LINK_IDLE; no parameters may follow those.
    if (g_LinkState != LINK_PARAM) return;
    StopTimer(hDlg, TIMER_NO_REPLY);
    g_ParamStationCount = static_cast<unsigned>(ListCount(hDlg, IDC_PARAM_STATIONS));
    WriteCommString(CmdParameters(g_Settings, static_cast<int>(g_ParamStationCount)).c_str());
    Status(hDlg, u"LX-7n gesendet");
}

void SendDate(Window hDlg) {
    // SendStation sends the selected row, so the first station is selected before its turn comes.
    ListSelect(hDlg, IDC_PARAM_STATIONS, 0);
    SYSTEMTIME t = LocalTimeNow();
    WriteCommString(CmdDateTime(t.day, t.month, t.year, t.hour, t.minute, t.second).c_str());
    Status(hDlg, u"Zeit gesendet");
}

void SendStation(Window hDlg) {
    int i = ListSelection(hDlg, IDC_PARAM_STATIONS);
    const ParamEntry* e = i == LB_ERR ? nullptr : EntryAt(hDlg, i);
    if (!e) {
        ErrorBox(hDlg, ResourceString(IDS_CHOOSE_STATION));
        return;
    }
    // Rows count from 0 and slots from 1: row 30 fills slot 31, and row 31 is refused after the 31
    // before it have been sent.
    if (static_cast<unsigned>(i) >= kParamStationSlots) {
        ErrorBox(hDlg, Format(u"Es k\u00f6nnen nur %u Stationen im LX-7n erfasst werden!\r", kParamStationSlots),
                 u"Fehler!");
        LogOff(hDlg, true);
        return;
    }
    WriteCommString(
        CmdStation(static_cast<unsigned>(i) + 1, SlotView(e->owner), SlotView(e->stationNumber), SlotView(e->stationName))
            .c_str());
    Status(hDlg, Format(u"Station %s/%s gesendet\r", e->owner, e->stationNumber));
    // OnReply has already raised the step to 2. With three rows, rows 0 and 1 set it back to 1 for
    // the next station, and row 2 sets 4, which leads to the logoff.
    if (i + 1 < ListCount(hDlg, IDC_PARAM_STATIONS)) {
        ListSelect(hDlg, IDC_PARAM_STATIONS, i + 1);
        g_ParamStep = 1;
    } else {
        g_ParamStep = 4;
    }
}

void OnReply(Window hDlg, const char16_t* line) {
    if (g_LinkState != LINK_PARAM || g_RxLineCut.load()) return;  // a cut line is no reply
    // Any other line is acknowledged with "ok" and leaves the step alone, so the item due next is
    // still sent at the next "ok".
    if (!BeginsWith(line, u"ok")) {
        StopTimer(hDlg, TIMER_NO_REPLY);
        WriteCommString(CmdOk().c_str());
        Status(hDlg, u"Best\u00e4tigt");
        return;
    }
    // The step is raised before the switch because SendStation overwrites it. Two stations give
    // the steps 0, 1, 1, 4.
    int step = g_ParamStep++;
    switch (step) {
    case 0: SendDate(hDlg); break;
    case 1: SendStation(hDlg); break;
    default:
        // ClosePort does not wait for the reader, which may itself be waiting for this handler to
        // return.
        LogOff(hDlg, true);
        EndDialog(hDlg, 0);
        break;
    }
}

}  // namespace

intptr_t DeviceParamDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
    case MSG_INITDIALOG:
        OnInit(hDlg);
        return 1;
    case MSG_DESTROY:
        FreeEntries(hDlg);
        return 0;
    case MSG_TIMER:
        OnTimer(hDlg, wParam);
        return 1;
    case WM_USER:
        switch (wParam) {
        case WMU_POLL: OnPoll(hDlg); return 1;
        case WMU_START: OnStart(hDlg); return 1;
        case WMU_PHASE_END: OnPhaseEnd(hDlg); return 1;
        case WMU_PARAM_REPLY: OnReply(hDlg, reinterpret_cast<const char16_t*>(lParam)); return 1;
        }
        // Other link codes, such as WMU_DATA for readings, have no use here and are ignored.
        return 0;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK:
            OnSend(hDlg);
            return 1;
        case ID_CANCEL:
            LogOff(hDlg, false);
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    return 0;
}

void RunDeviceParamDialog(Window owner) { RunDialog(IDD_DEVICE_PARAM, owner, DeviceParamDlgProc); }
