/*
 * Runs the salt-amount dialog: it computes area, discharge and salt from the entered channel data
 * and can take the base conductivity from a connected probe. Most inputs and the results live in
 * globals, so they reappear when the dialog is opened again. Measuring is driven by messages and
 * timers: the toggle opens the port and posts a poll, polls repeat until the link delivers data,
 * and received lines fill the conductivity field. g_LinkState steers this cycle, and both ways of
 * closing stop it before the dialog ends.
 */
#include "link/Commands.h"
#include "link/LinkState.h"
#include "link/LinkPort.h"
#include "link/PollPace.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "salt/ChannelSketch.h"
#include "salt/SaltCalc.h"
#include "salt/NumberFields.h"
#include "salt/SaltDialogs.h"
#include "salt/Sample.h"
#include "stations/Settings.h"

double g_CalcVelocity = 0;
double g_CalcBaseCond = 0;
double g_CalcTopWidth = 0;
double g_CalcDepth = 0;
double g_CalcArea = 0;
double g_CalcSaltAmount = 0;

namespace {

constexpr int IDC_BASE_COND = 1024;
constexpr int IDC_VELOCITY = 1021;
constexpr int IDC_TOP_WIDTH = 1017;
constexpr int IDC_BOTTOM_WIDTH = 1020;
constexpr int IDC_DEPTH = 1018;
constexpr int IDC_AREA = 1025;
constexpr int IDC_DISCHARGE = 1022;
constexpr int IDC_AMOUNT = 1023;
constexpr int IDC_MEASURE = 1026;
constexpr int IDC_STOP = 1027;
constexpr int IDC_COMPUTE = 3;

constexpr unsigned kPollMs = 2000;
constexpr unsigned kNoReplyMs = 10000;

// Decides where Compute takes the discharge from and which fields it writes back.
enum class Trigger { Compute, Ok, LeaveField };

PollPace s_Pace(kPollMs);
bool s_Polling = false;  // polls and waits for the first answer

void Compute(Window hDlg, Trigger why) {
    g_CalcVelocity = ReadNumberField(hDlg, IDC_VELOCITY);
    g_CalcBaseCond = ReadNumberField(hDlg, IDC_BASE_COND);
    g_CalcTopWidth = ReadNumberField(hDlg, IDC_TOP_WIDTH);
    // The bottom width has no global of its own; Init proposes half the top width instead.
    const double bottom = ReadNumberField(hDlg, IDC_BOTTOM_WIDTH);
    g_CalcDepth = ReadNumberField(hDlg, IDC_DEPTH);
    // Widths 2 and 1 with depth 0.5 give 0.75 m2; at 0.4 m/s that is 0.3 m3/s, shown as 300 l/s.
    g_CalcArea = TrapezoidArea(g_CalcTopWidth, bottom, g_CalcDepth);
    // leaving the discharge or the conductivity takes the user's own estimate [l/s]
    const double q = why == Trigger::LeaveField ? ReadNumberField(hDlg, IDC_DISCHARGE) / 1000.0 : g_CalcArea * g_CalcVelocity;
    // An entry of 30 is computed and remembered as 50, while the field keeps what the user typed.
    g_CalcBaseCond = EffectiveBaseCond(g_CalcBaseCond);
    const SALT& salt = g_Settings.salts[SafeSaltIndex()];
    g_CalcSaltAmount = SaltAmountFor(q, g_CalcBaseCond, static_cast<double>(salt.factor));
    if (why != Trigger::Ok) SetItemText(hDlg, IDC_AREA, Format(u"A=%1.3f m2", g_CalcArea));
    // Skipped on leaving a field, so that the user's own discharge is not overwritten by area
    // times velocity.
    if (why != Trigger::LeaveField) SetNumberField(hDlg, IDC_DISCHARGE, u"%1.0f", q * 1000.0);
    SetNumberField(hDlg, IDC_AMOUNT, u"%1.1f", g_CalcSaltAmount);
}

void StopMeasuring(Window hDlg) {
    s_Polling = false;
    // The stop command has to go out before the port is closed at the end.
    WriteCommString(CmdStop(false).c_str());
    StopTimer(hDlg, TIMER_POLL);
    StopTimer(hDlg, TIMER_NO_REPLY);
    // A poll message still in the queue finds this state and returns without sending.
    g_LinkState = LINK_IDLE;
    ClosePort(g_hComm.load());
}

void ToggleMeasuring(Window hDlg) {
    // Both buttons arrive here; the link state, not the button pressed, decides between starting
    // and stopping.
    if (g_LinkState.load() != LINK_IDLE) {
        ShowItem(hDlg, IDC_STOP, false);
        ShowItem(hDlg, IDC_MEASURE, true);
        StopMeasuring(hDlg);
        return;
    }
    ShowItem(hDlg, IDC_MEASURE, false);
    ShowItem(hDlg, IDC_STOP, true);
    // A port that is already open is reused; -1 stands for none.
    if (g_hComm.load() == -1) OpenPort(g_Settings.portDevice, g_Settings.deviceType);
    if (g_hComm.load() != -1) {
        FlushPort(g_hComm.load());
        ResetRxLine(g_hComm.load());
        // Set before the poll is posted, because Poll recognises its first pass by this state and
        // would return at once on LINK_IDLE.
        g_LinkState = LINK_CONNECTED;
        s_Pace.Restart();
        s_Polling = true;
        PostMsg(hDlg, WM_USER, WMU_POLL, 0);
        return;
    }
    g_LinkState = LINK_IDLE;
    ClosePort(g_hComm.load());
    std::u16string port(SlotView(g_Settings.portDevice));
    ShowMessage(hDlg, Format(u"Kann Port nicht \u00F6ffnen: %s ", port.c_str()), nullptr, BOX_OK | BOX_ICON_ERROR);
}

void Poll(Window hDlg) {
    std::int32_t state = g_LinkState.load();
    // The first pass only arms the timers and sends nothing. The first request follows with the
    // next poll tick, about 2 seconds later, if the pace allows it.
    if (state == LINK_CONNECTED) {
        ArmTimer(hDlg, TIMER_POLL, kPollMs);
        // the deadline stays from the start of polling, so a silent
        // instrument is reported
        ArmTimer(hDlg, TIMER_NO_REPLY, kNoReplyMs);
        g_LinkState = LINK_POLL;
        return;
    }
    if (state == LINK_IDLE) return;  // stopped meanwhile
    if (!s_Pace.MaySend(TickCount())) return;
    // Reset just before the request, so that the answer is not appended to the rest of an earlier
    // line.
    ResetRxLine(g_hComm.load());
    WriteCommString(CmdSendVData(true).c_str());
}

void Timer(Window hDlg, unsigned id) {
    if (id == TIMER_POLL) {
        StopTimer(hDlg, TIMER_POLL);
        if (s_Polling && g_LinkState.load() == LINK_IDLE) {
            // the link gave up (a modem, no carrier) and said why
            s_Polling = false;
            StopTimer(hDlg, TIMER_NO_REPLY);
            ClosePort(g_hComm.load());
            return;
        }
        // Once the state reaches LINK_DATA the timer is not armed again, which ends the requests.
        if (g_LinkState.load() < LINK_DATA) {
            s_Pace.TimerDue();
            PostMsg(hDlg, WM_USER, WMU_POLL, 0);
            ArmTimer(hDlg, TIMER_POLL, kPollMs);
        }
    } else if (id == TIMER_NO_REPLY) {
        StopTimer(hDlg, TIMER_NO_REPLY);
        // A deadline that fires after the state has moved on, through an answer or a stop, is
        // ignored.
        if (g_LinkState.load() != LINK_POLL) return;
        s_Polling = false;
        StopTimer(hDlg, TIMER_POLL);
        // Timers, state and port are settled before the message box opens, so no polling goes on
        // while it waits for the user.
        g_LinkState = LINK_IDLE;
        ClosePort(g_hComm.load());
        ShowMessage(hDlg, u"Keine Sonde angeschlossen!", nullptr, BOX_OK | BOX_ICON_ERROR);
    }
}

void DataLine(Window hDlg) {
    SAMPLE s{};
    g_ChannelCount = 0;
    if (g_RxLineCut.load()) return;  // ran on past the buffer: no reading
    // Only the first channel is used, and an unreadable or invalid line leaves the field as it is.
    // The salt amount is not recomputed here; that waits for Compute, OK or leaving a field.
    if (ParseProbeLine(g_RxLine, &s, kRxLineSize) == kParsed && s.valid[0])
        SetNumberField(hDlg, IDC_BASE_COND, u"%0.0f", s.value[0]);
}

void Init(Window hDlg) {
    ShowItem(hDlg, IDC_MEASURE, true);
    ShowItem(hDlg, IDC_STOP, false);
    // On the first opening the global is still 0, so the field starts at 300.
    g_CalcBaseCond = OpeningBaseCond(g_CalcBaseCond);
    SetNumberField(hDlg, IDC_BASE_COND, u"%1.0f", g_CalcBaseCond);
    SetNumberField(hDlg, IDC_VELOCITY, u"%1.2f", g_CalcVelocity);
    SetNumberField(hDlg, IDC_TOP_WIDTH, u"%1.2f", g_CalcTopWidth);
    SetNumberField(hDlg, IDC_BOTTOM_WIDTH, u"%1.2f", g_CalcTopWidth / 2.0);
    SetNumberField(hDlg, IDC_DEPTH, u"%1.2f", g_CalcDepth);
    SetItemText(hDlg, IDC_AREA, Format(u"A=%1.3f m2", g_CalcArea));
    SetNumberField(hDlg, IDC_DISCHARGE, u"%1.0f", g_CalcArea * g_CalcVelocity * 1000.0);
    SetNumberField(hDlg, IDC_AMOUNT, u"%1.1f", g_CalcSaltAmount);
    g_hCommDlg = hDlg;
    s_Polling = false;
    FocusItem(hDlg, IDC_VELOCITY);
    if (kHandheld) ShowInputPanel(true);
}

void Leave(Window hDlg, intptr_t result) {
    // Comes before EndDialog because stopping the timers still needs the dialog's window.
    StopMeasuring(hDlg);
    if (kHandheld) ShowInputPanel(false);
    EndDialog(hDlg, result);
}

}  // namespace

intptr_t SaltCalcDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        Init(hDlg);
        return 0;
    case MSG_PAINT:
        PaintChannelSketch(hDlg);
        return 0;
    case MSG_TIMER:
        Timer(hDlg, static_cast<unsigned>(wParam));
        return 1;
    case WM_USER:
        switch (static_cast<int>(wParam)) {
        case WMU_POLL: Poll(hDlg); break;
        // Takes over from polling: the no-reply deadline is cancelled, and LINK_DATA makes the
        // next poll tick the last one.
        case WMU_START:
            s_Polling = false;
            StopTimer(hDlg, TIMER_NO_REPLY);
            g_LinkState = LINK_DATA;
            WriteCommString(CmdSendVData(false).c_str());
            break;
        case WMU_DATA: DataLine(hDlg); break;
        default: break;
        }
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case IDC_COMPUTE: Compute(hDlg, Trigger::Compute); return 1;
        case ID_OK:
            // Computed before leaving so that the globals hold the final entries. Cancel skips
            // this and keeps the values of the last computation.
            Compute(hDlg, Trigger::Ok);
            Leave(hDlg, 1);
            return 1;
        case ID_CANCEL: Leave(hDlg, 0); return 1;
        case IDC_DISCHARGE:
        case IDC_BASE_COND:
            // Other notifications from these two fields are ignored, so text set by DataLine or
            // Compute does not start another computation.
            if (CommandCode(wParam) == NOTIFY_KILLFOCUS) Compute(hDlg, Trigger::LeaveField);
            return 1;
        case IDC_MEASURE:
        case IDC_STOP: ToggleMeasuring(hDlg); return 1;
        }
        break;
    }
    return 0;
}
