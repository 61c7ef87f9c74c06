// "Punkte in Vertikale messen": one instrument exchange per point, the
// readings into the point's statistics and the raw log, moves between points
// and verticals, and the f-value of the vertical.
#include "currentmeter/FluegelDialogs.h"

#include "currentmeter/FluegelMeas.h"
#include "currentmeter/PointMeasure.h"
#include "currentmeter/Section.h"
#include "currentmeter/SectionGraph.h"
#include "link/Commands.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "resources/ids/MeasurePointsIds.h"
#include "salt/DataFile.h"
#include "salt/Sample.h"
#include "shell/Fonts.h"
#include "stations/Settings.h"
#include "stations/Station.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace MeasurePointsIds;

namespace {

constexpr unsigned kNoReplyMs = 10000;
constexpr const char16_t* kLogWriteError =
    kHandheld ? u".dmf: Schreibfehler!" : u"Rohdaten (.dmf) konnten nicht geschrieben werden!";

KitAsker s_ask;
FontHandle s_midFont = 0, s_bigFont = 0;
// Computed once in Open; Repaint and Paint both work from it, so the invalidated area follows the
// drawn graph.
Rect s_graph;     // pixels
int s_ml = 0, s_mt = 0;
// "Messen..." was pressed and the instrument's start is awaited for it.
bool s_awaitingStart = false;
// The meter runs for the current point: its readings count for that point
// alone. Cleared at every move, finish, "Rechnen..." and "Fertig".
bool s_released = false;
// The vertical and point as released, for the raw log of late readings.
VERTICAL s_runVertical{};
// Set together with s_runVertical in OnStart; the two are valid only as a pair.
std::uint32_t s_runPoint = 0;
bool s_logFailShown = false;  // once per point

bool LinkIdle() { return g_LinkState.load() == LINK_IDLE; }
VERTICAL& V() { return g_Vertical; }

long ReadLong(Window hDlg, int id) {
    char16_t buf[80];
    GetItemText(hDlg, id, buf);
    return TextToLong(buf);
}
// Clamps before the cast, since a negative entry would wrap to a huge unsigned value: -5 becomes
// 0.
unsigned ReadUnsigned(Window hDlg, int id) {
    return static_cast<unsigned>(std::clamp<long>(ReadLong(hDlg, id), 0, 0x7FFFFFFF));
}

void Send(const std::u16string& cmd) { WriteCommString(cmd.c_str()); }

// Overwrites the entry fields from the stored values, so anything typed must be read before this
// runs; the moves therefore call Entries first.
void ShowPointValues(Window hDlg) {
    const PointTexts t = PointValueTexts(V(), g_FluegelMeas, CurPoint(), g_ContactCurrent);
    const std::pair<int, const std::u16string*> fields[] = {
        {IDC_HEADER, &t.header}, {IDC_TITLE, &t.title},    {IDC_ROD, &t.rod},         {IDC_CONTACT, &t.contactCurrent},
        {IDC_POS_X, &t.posX},    {IDC_POS_Y, &t.posY},     {IDC_WATER, &t.waterDepth}, {IDC_BED, &t.bed},
        {IDC_GAUGE_ABS, &t.gaugeAbs}, {IDC_MEAN, &t.mean}, {IDC_COUNT, &t.count},     {IDC_MIN, &t.vMin},
        {IDC_MAX, &t.vMax},      {IDC_DELTA, &t.vDelta},   {IDC_DELTA_PCT, &t.deltaPercent},
        {IDC_STDDEV, &t.stdDev}, {IDC_VMEAN, &t.vMeanV},   {IDC_VBED, &t.vBed},       {IDC_FVALUE, &t.fValue},
        {IDC_PRESET, &t.pulsePreset}, {IDC_TIME, &t.time},
    };
    for (const auto& [id, text] : fields) SetItemText(hDlg, id, *text);
    // An empty text here means "leave the field as it is", unlike the fields above, which are set
    // even when empty.
    if (!t.kreps.empty()) SetItemText(hDlg, IDC_KREPS, t.kreps);
    if (!t.gauge.empty()) SetItemText(hDlg, IDC_GAUGE, t.gauge);
    SetCheck(hDlg, IDC_FINISHED, V().finished == 1);
}

void Repaint(Window hDlg) {
    if (kHandheld) return;
    Rect r{s_graph.left - 50, 0, s_graph.right + 4 * s_ml, s_graph.bottom + s_mt + 10};
    InvalidateWindow(hDlg, &r, true);
}

void ShowFlags(Window hDlg) {
    SetCheck(hDlg, IDC_BED_TABLE, g_UseBedTable == 1);
    SetCheck(hDlg, IDC_BED_EXTRA, g_UseBedExtrapolation == 1);
    SetCheck(hDlg, IDC_SIMPSON, g_UseSimpson == 1);
}

// After a move: "Messen..." unless the vertical is finished; the profile
// button of the handheld comes back after every move.
void ShowMeasureButton(Window hDlg, bool show) {
    ShowItem(hDlg, IDC_MEASURE, show);
    if (kHandheld) ShowItem(hDlg, IDC_GRAPH, true);
}

// Resetting the handle makes a second call harmless and lets OnStart open a log again.
void CloseLog() {
    if (g_hDataFile != kNoFile) FileClose(g_hDataFile);
    g_hDataFile = kNoFile;
}

void FreeBuffers() {
    std::free(g_Readings);
    // The null pointer is what makes OnReading ignore readings that arrive after the buffer is
    // gone.
    g_Readings = nullptr;
    FreeFont(s_midFont);
    FreeFont(s_bigFont);
    s_midFont = s_bigFont = 0;
}

// ---- Opening -------------------------------------------------------------------

void Open(Window hDlg) {
    g_hDataFile = kNoFile;
    VERTICAL& v = V();
    s_midFont = MakeFont(g_LogFontMid);
    s_bigFont = MakeFont(g_LogFontBig);
    SetItemFont(hDlg, IDC_HEADER, s_midFont);
    SetItemFont(hDlg, IDC_MEAN, s_bigFont);
    const Rect r = GraphPixels(hDlg, {270, 40, 400, 200}), m = GraphPixels(hDlg, {10, 10, 0, 0});
    s_graph = r;
    s_ml = m.left;
    s_mt = m.top;
    for (const char16_t* name : kMethodNames) ListAdd(hDlg, IDC_METHOD, name);
    ShowVerticalMethod(hDlg, IDC_METHOD);
    s_awaitingStart = s_released = false;
    s_logFailShown = false;
    // The reading count must start at 0, because EndRun takes a count above 0 as the sign that v
    // holds a running sum and divides it. Points with a status other than 0 keep their stored
    // values; the rest are cleared.
    for (std::uint32_t i = 0; i < PointsOf(v); ++i) {
        v.readingCount[i] = 0;
        if (v.status[i] == 0) v.v[i] = v.vMin[i] = v.vMax[i] = v.vDelta[i] = v.vStdDev[i] = 0;
    }
    g_CurPoint = 0;
    g_ReadingCount = 0;
    ShowFlags(hDlg);
    g_ContactCurrent = v.calibration.contactCurrent;
    ShowPointValues(hDlg);
    g_Readings = static_cast<SAMPLE*>(std::calloc(kReadingSlots, sizeof(SAMPLE)));
    g_hCommDlg = hDlg;
    Repaint(hDlg);
    // A finished vertical is only shown: no measuring is offered, and the port is not opened for
    // it.
    if (v.finished == 1) {
        ShowItem(hDlg, IDC_MEASURE, false);
    } else {
        ShowItem(hDlg, IDC_MEASURE, true);
        // Leave does not close the port, so it may still be open from an earlier use; -1 marks it
        // as closed.
        if (g_hComm.load() == -1) OpenPort(g_Settings.portDevice, g_Settings.deviceType);
    }
}

// ---- The exchange -----------------------------------------------------------------

void StartPoint(Window hDlg) {
    // Begins the exchange for the current point. The steps then run through messages: WMU_POLL
    // sends the contact current and, when it comes again in a later link state, the pulse preset;
    // WMU_START releases the meter; each WMU_DATA brings one reading.
    VERTICAL& v = V();
    if (v.finished == 1) {
        ShowMessage(ForegroundWindow(), u"Messung bereits abgeschlossen!\r\nKeine \u00C4nderungen werden zugelassen!",
                    u"Messen", BOX_ICON_ERROR);
        return;
    }
    // Ends the claim of any earlier run first: readings still arriving no longer count, and the
    // next start is accepted once.
    g_ReadingCount = 0;
    s_released = false;
    s_awaitingStart = true;
    v.pulsePreset = ReadUnsigned(hDlg, IDC_PRESET);
    v.depth[CurPoint()] = ReadFloatField(hDlg, IDC_POS_Y);
    if (g_hComm.load() == -1) OpenPort(g_Settings.portDevice, g_Settings.deviceType);
    ShowItem(hDlg, IDC_MEASURE, false);
    if (kHandheld) ShowItem(hDlg, IDC_GRAPH, false);
    FlushPort(g_hComm.load());
    // The state must be set before the poll message is handled, because OnPoll returns at once in
    // LINK_IDLE and takes any state other than LINK_CONNECTED for the second step.
    g_LinkState = LINK_CONNECTED;
    g_RxIndex = 0;
    g_StartTick = TickCount();
    PostMsg(hDlg, WM_USER, WMU_POLL, 0);
}

// Called twice in a normal exchange; the link state decides which command is due. Both steps arm
// the no-reply timer after sending.
void OnPoll(Window hDlg) {
    const std::int32_t state = g_LinkState.load();
    if (state == LINK_IDLE) return;  // a late reply after the user moved on
    if (state == LINK_CONNECTED) {
        g_ContactCurrent = ReadUnsigned(hDlg, IDC_CONTACT);
        // discarded before the command goes out, so that a quick reply is not cut
        ResetRxLine(g_hComm.load());
        Send(CmdContactCurrent(g_ContactCurrent));
        ArmTimer(hDlg, TIMER_NO_REPLY, kNoReplyMs);
        return;
    }
    ResetRxLine(g_hComm.load());
    VERTICAL& v = V();
    // OK replaces a preset of 0 by 50 and stores it in the vertical; any other answer keeps 0, and
    // that value is sent.
    if (v.pulsePreset == 0) {
        v.pulsePreset = ShowMessage(ForegroundWindow(), u"Achtung: Vorwahl wird von 0 auf 50 gesetzt!", u"Messung",
                                    BOX_OKCANCEL | BOX_ICON_ERROR) == ID_OK
                            ? 50
                            : 0;
    }
    Send(CmdPulsePreset(v.pulsePreset));
    ArmTimer(hDlg, TIMER_NO_REPLY, kNoReplyMs);
}

void ReportLogFailure(Window hDlg) {
    // A failing log would otherwise set the status text at every reading. OnStart clears both flag
    // and text for the next point.
    if (s_logFailShown) return;
    s_logFailShown = true;
    SetItemText(hDlg, IDC_STATUS, kLogWriteError);
}

// Without an open log the reading is skipped silently; only a failed write to an open one is
// reported.
void LogReading(Window hDlg, const VERTICAL& v, std::uint32_t p, float x, const SAMPLE& s) {
    if (g_hDataFile == kNoFile) return;
    if (!AppendRawLog(g_hDataFile, RawLogReadingLine(v, p, x, s.value[0], s.value[1]))) ReportLogFailure(hDlg);
}

void OnStart(Window hDlg) {
    // Only the start that the current point awaits releases the meter; one
    // handled after a move, a finish or a repeated one is ignored.
    if (!s_awaitingStart || g_LinkState.load() != LINK_DATA) return;
    // Used up here, so a repeated start message cannot reset the start time of a running point.
    s_awaitingStart = false;
    StopTimer(hDlg, TIMER_NO_REPLY);
    g_LinkState = LINK_DATA;
    SYSTEMTIME& s = g_FluegelMeas.start;
    const SYSTEMTIME now = LocalTimeNow();
    // Hour and minute both 0 count as "not yet stamped", so later points keep the start time of
    // the first.
    if (s.hour == 0 && s.minute == 0) StampTime(s, now, StampTo::Minute);
    s_logFailShown = false;
    SetItemText(hDlg, IDC_STATUS, u"");
    // The log is opened at the first accepted start and stays open across points and verticals
    // until Leave; the opening line is therefore written once per opened log.
    if (g_hDataFile == kNoFile) {
        g_hDataFile = OpenRawLog(RawLogName(SlotView(g_MeasFileName)));
        // a log that did not open is not reported
        if (g_hDataFile != kNoFile && !AppendRawLog(g_hDataFile, RawLogOpeningLine(g_Station, now)))
            ReportLogFailure(hDlg);
    }
    // Uses the same conversion from ticks to seconds as OnReading, which passes PointSeconds the
    // current time and this start time.
    g_SessionStartSec = static_cast<float>(TickCount()) / 1000.0f;
    Send(CmdFreigabe());
    const std::uint32_t p = CurPoint();
    // A placeholder that differs from 0; the first reading of the released point replaces it with
    // the result of PointSeconds.
    V().status[p] = 2;
    V().startTime[p] = g_SessionStartSec;
    s_released = true;
    // A full copy, because the current vertical may be another one by the time a late reading
    // arrives, and its log line needs the calibration and data of the vertical it was measured in.
    s_runVertical = V();
    s_runPoint = p;
}

void OnReading(Window hDlg) {
    if (LinkIdle() || !g_Readings) return;
    VERTICAL& v = V();
    // Only a reading of the released point counts for it. Any other (late
    // after a move, "Rechnen..." or "Fertig"), one past a full buffer and one
    // without a revolution period still goes to the raw log: no reading the
    // instrument sent is lost.
    const bool released = s_released && v.finished != 1;
    const std::uint32_t p = CurPoint();
    // Updated at each message for the released point, before the line is parsed, so the time
    // advances even when the line turns out to be unusable.
    if (released) v.status[p] = PointSeconds(static_cast<float>(TickCount()) / 1000.0f, v.startTime[p]);
    const std::uint32_t k = g_ReadingCount;
    const bool room = k < kReadingSlots;
    // Takes the parsed values once the buffer is full, so the reading can still be logged without
    // writing past the last slot.
    SAMPLE spare{};
    SAMPLE& s = room ? g_Readings[k] : spare;
    // A cut or unparsable line ends here and reaches neither the log nor the statistics.
    if (g_RxLineCut.load() || ParseProbeLine(g_RxLine, &s, kRxLineSize) != kParsed) return;
    const VERTICAL& at = released ? v : s_runVertical;
    float x = 0;
    const bool velocity = ReadingVelocity(at.calibration, s.value[0], x);
    // Logged before the checks that may reject the reading. One without a velocity is written with
    // 0, and one that is not released under the vertical and point of the last release.
    LogReading(hDlg, at, released ? p : s_runPoint, velocity ? x : 0.0f, s);
    if (!released || !velocity) return;
    // The velocity is stored in the sample before AddPointReading receives the buffer. The display
    // is updated even when the buffer is full, as the room check follows.
    s.value[2] = x;
    SetItemText(hDlg, IDC_ACTUAL, Format(u"%0.3f", x));
    if (!room) return;
    if (s.valid[3] == 1) AddGaugeReading(v, g_FluegelMeas, s.value[3], g_GaugeOffset);
    // k is the slot of this reading, so the statistics are updated before both counters move on.
    AddPointReading(v, p, x, g_Readings, k);
    v.readingCount[p] += 1;
    g_ReadingCount += 1;
    ShowPointValues(hDlg);
    if (v.finished != 1) StampFluegelEndTime();
}

// What a timeout means depends on how far the exchange got: in LINK_POLL it is reported as a
// missing probe, in LINK_IDLE the timer is merely stopped, and in LINK_CONNECTED nothing is done.
void OnNoReply(Window hDlg) {
    const std::int32_t state = g_LinkState.load();
    if (state == LINK_CONNECTED) return;
    if (state == LINK_POLL) {
        // Timer and link state are settled before the message box opens, since messages can still
        // be handled while it waits for the user.
        StopTimer(hDlg, TIMER_NO_REPLY);
        g_LinkState = LINK_IDLE;
        char16_t owner[16], number[64];
        SlotCopy(owner, g_Station.owner);
        SlotCopy(number, g_Station.stationNumber);
        ShowMessage(hDlg, Format(u"%s %s kann nicht gemessen werden. Keine Sonde angeschlossen!", owner, number), nullptr,
                    BOX_ICON_ERROR);
        return;
    }
    if (state == LINK_IDLE) {
        StopTimer(hDlg, TIMER_NO_REPLY);
        return;
    }
    // The link is past polling but the timer still runs, so the start is handled now. OnStart
    // itself checks that the state is LINK_DATA and that a start is awaited.
    SendMsg(hDlg, WM_USER, WMU_START, 0);
}

// ---- Moves --------------------------------------------------------------------------

PointEntries Entries(Window hDlg) {
    // Collects the fields as they stand, including values typed by hand, for FinishPoint to apply
    // to the point being left.
    PointEntries e;
    e.bedLevel = ReadFloatField(hDlg, IDC_BED);
    e.gaugeAbs = ReadFloatField(hDlg, IDC_GAUGE_ABS);
    e.depth = ReadFloatField(hDlg, IDC_POS_Y);
    e.time = ReadLong(hDlg, IDC_TIME);
    e.mean = ReadFloatField(hDlg, IDC_MEAN);
    e.vMin = ReadFloatField(hDlg, IDC_MIN);
    e.vMax = ReadFloatField(hDlg, IDC_MAX);
    e.stdDev = ReadFloatField(hDlg, IDC_STDDEV);
    e.fValue = ReadFloatField(hDlg, IDC_FVALUE);
    return e;
}

void MovePoint(Window hDlg, bool down) {
    VERTICAL& v = V();
    g_ReadingCount = 0;
    // Cleared before anything else is sent or stored, so readings still under way go to the raw
    // log and not to the next point.
    s_awaitingStart = s_released = false;
    if (v.finished != 1) ShowItem(hDlg, IDC_MEASURE, true);
    if (kHandheld) ShowItem(hDlg, IDC_GRAPH, true);
    Send(CmdPowerOff());
    if (down || kHandheld) SetItemText(hDlg, IDC_ACTUAL, u"");
    // Must run before g_CurPoint changes, as the entries belong to the old point. It also runs
    // when the index cannot move, which is how Leave finishes the last point.
    FinishPoint(v, CurPoint(), Entries(hDlg), down && !kHandheld ? PointMove::Down : PointMove::Other);
    if (down) {
        // Bounded by the points in use and by the array size: with 3 points the index stops at 2.
        // Upwards, the test for 0 keeps the unsigned index from wrapping.
        if (g_CurPoint + 1 < v.pointCount && g_CurPoint + 1 < kVerticalPoints) ++g_CurPoint;
    } else if (g_CurPoint > 0) {
        --g_CurPoint;
    }
    if (kHandheld) g_ContactCurrent = v.calibration.contactCurrent;
    ShowPointValues(hDlg);
    Repaint(hDlg);
}

void MoveVertical(Window hDlg, bool right) {
    Send(CmdPowerOff());
    // Idle makes OnPoll and OnReading return at once, so replies to the old exchange do not touch
    // the vertical shown next.
    g_LinkState = LINK_IDLE;
    g_ReadingCount = 0;
    s_awaitingStart = s_released = false;
    // Stores the entries while V() is still the vertical they were typed for; StepVerticalList
    // changes it.
    FinishPoint(V(), CurPoint(), Entries(hDlg), PointMove::Other);
    StepVerticalList(hDlg, right);
    // the point index stays, within the points of the vertical now shown
    if (V().pointCount > 0 && g_CurPoint >= V().pointCount) g_CurPoint = std::min<std::uint32_t>(V().pointCount, kVerticalPoints) - 1;
    if (kHandheld) g_ContactCurrent = V().calibration.contactCurrent;
    ShowVerticalMethod(hDlg, IDC_METHOD);
    ShowMeasureButton(hDlg, V().finished != 1);
    ShowPointValues(hDlg);
    Repaint(hDlg);
}

// A point still running is stopped and keeps its mean, not the running sum
// of its readings; later readings go to the raw log only.
void EndRun() {
    VERTICAL& v = V();
    const std::uint32_t p = CurPoint();
    // While the count is above 0, v holds the sum: readings 0.5, 0.6 and 0.7 give 1.8, which
    // becomes 0.6 below. Zeroing the count afterwards keeps a second call from dividing the mean
    // again.
    const bool summed = v.finished != 1 && v.readingCount[p] > 0;
    const bool running = s_released || s_awaitingStart || summed;
    s_awaitingStart = s_released = false;
    if (!running) return;
    Send(CmdPowerOff());
    if (summed) {
        v.v[p] = v.v[p] / static_cast<float>(v.readingCount[p]);
        v.readingCount[p] = 0;
    }
    g_ReadingCount = 0;
}

void Finished(Window hDlg) {
    const bool on = IsChecked(hDlg, IDC_FINISHED);
    // Must come before the flag is set, because EndRun does not average in a vertical that is
    // already finished.
    if (on) EndRun();
    V().finished = on ? 1 : 0;
    ShowPointValues(hDlg);
    Repaint(hDlg);
}

// Back from the profile dialog of the handheld: it may have moved to
// another vertical and always to the first point.
void AfterProfile(Window hDlg) {
    g_ContactCurrent = V().calibration.contactCurrent;
    ShowVerticalMethod(hDlg, IDC_METHOD);
    ShowMeasureButton(hDlg, V().finished != 1);
    ShowPointValues(hDlg);
}

void Calculate(Window hDlg) {
    // Ends the run first, so that ComputeFValue works on the mean of the current point and not on
    // its sum.
    EndRun();
    // The boxes are read again here, so the calculation follows what is ticked at this moment.
    g_UseBedTable = IsChecked(hDlg, IDC_BED_TABLE) ? 1 : 0;
    g_UseBedExtrapolation = IsChecked(hDlg, IDC_BED_EXTRA) ? 1 : 0;
    g_UseSimpson = IsChecked(hDlg, IDC_SIMPSON) ? 1 : 0;
    FValueRun run;
    ComputeFValue(g_Vertical, g_FluegelMeas, nullptr, 0, run, s_ask, FValueMode::PointDialog);
    if (V().finished == 1) ShowItem(hDlg, IDC_MEASURE, false);  // never offered for a finished vertical
    g_CurPoint = 0;
    ShowPointValues(hDlg);
    Repaint(hDlg);
}

void Leave(Window hDlg, bool take) {
    // Sent rather than posted: MovePoint runs to its end here and finishes the current point while
    // log and buffer still exist. It also sends the power-off, which the cancel path has to send
    // itself.
    if (take) SendMsg(hDlg, MSG_VSCROLL, MakeParam(SCROLL_LINEDOWN, 0), 0);
    CloseLog();
    StopTimer(hDlg, TIMER_NO_REPLY);
    s_awaitingStart = s_released = false;
    if (!take) {
        // Cancel leaves the entries of the current point unapplied; the short wait lets the
        // power-off go out before the link is set to idle.
        Send(CmdPowerOff());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    g_LinkState = LINK_IDLE;
    FreeBuffers();
    EndDialog(hDlg, take ? 1 : 0);
}

void Paint(Window hDlg) {
    // Created even where nothing is drawn, so that the paint request is still answered on the
    // handheld.
    PaintScope ps(hDlg);
    if (kHandheld) return;
    DrawContext& dc = ps.dc();
    // The plot is rebuilt from the vertical at each paint, so after a change of data Repaint is
    // enough.
    const ProfilePlot p = PlotProfile(V(), s_graph.left, s_graph.top, s_graph.right, s_graph.bottom, s_ml, s_mt);
    PaintProfile(dc, p);
}

}  // namespace

intptr_t MeasurePointsDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        Open(hDlg);
        return 1;
    case MSG_PAINT:
        Paint(hDlg);
        return 0;
    case WM_USER:
        switch (static_cast<int>(wParam)) {
        case WMU_POLL: OnPoll(hDlg); break;
        case WMU_START: OnStart(hDlg); break;
        case WMU_DATA: OnReading(hDlg); break;
        case WMU_PHASE_END:  // the link failed (instrument gone): the point can be started again
            StopTimer(hDlg, TIMER_NO_REPLY);
            if (V().finished != 1) ShowItem(hDlg, IDC_MEASURE, true);
            break;
        default: break;
        }
        return 1;
    case MSG_TIMER:
        if (wParam == TIMER_NO_REPLY) OnNoReply(hDlg);
        return 1;
    case MSG_VSCROLL:
    case MSG_HSCROLL: {
        // Line and page steps count the same, and other scroll codes are ignored. The vertical bar
        // moves between points, the horizontal one between verticals.
        const unsigned code = ScrollCode(wParam);
        const bool forward = code == SCROLL_LINEDOWN || code == SCROLL_PAGEDOWN;
        const bool back = code == SCROLL_LINEUP || code == SCROLL_PAGEUP;
        if (!forward && !back) return 1;
        if (msg == MSG_VSCROLL)
            MovePoint(hDlg, forward);
        else
            MoveVertical(hDlg, forward);
        return 1;
    }
    case MSG_COMMAND: {
        const int id = CommandId(wParam);
        switch (id) {
        case IDC_MEASURE: StartPoint(hDlg); return 1;
        case IDC_CALC: Calculate(hDlg); return 1;
        case IDC_FINISHED: Finished(hDlg); return 1;
        case IDC_BED_TABLE:
        case IDC_BED_EXTRA: BedBoxClicked(hDlg, id, IDC_BED_TABLE, IDC_BED_EXTRA); return 1;
        // Takes effect at once, without waiting for the next calculation.
        case IDC_SIMPSON: g_UseSimpson = IsChecked(hDlg, id) ? 1 : 0; return 1;
        case IDC_ROD:
            // Evaluated on leaving the field, not at every keystroke. The entry is the rod reading
            // at the current point; stored depth and half the diameter are added: 1.20 + 0.80 +
            // 0.12 / 2 = 2.06.
            if (CommandCode(wParam) == NOTIFY_KILLFOCUS) {
                g_FluegelMeas.rodAtTouch =
                    ReadFloatField(hDlg, IDC_ROD) + V().depth[CurPoint()] + V().calibration.diameter / 2;
                ShowPointValues(hDlg);
            }
            return 1;
        case IDC_GRAPH:
            if (kHandheld) {
                // Blocks until the profile dialog closes; only then can AfterProfile show the
                // vertical it left current.
                RunDialog(IDD_VERTICAL_GRAPH, hDlg, VerticalGraphDlgProc);
                AfterProfile(hDlg);
            }
            return 1;
        case ID_OK: Leave(hDlg, true); return 1;
        case ID_CANCEL: Leave(hDlg, false); return 1;
        }
        break;
    }
    }
    return 0;
}
