/*
 * Runs the dialog that records a salt-dilution measurement, shows its curves and lets the user
 * correct, replay and export it. SaltMeasureDlgProc hands buttons, mouse, timers and WM_USER codes
 * to handlers that share g_SaltMeas, the sample store and g_LinkState. A run goes from OnMeasure
 * through StartExchange and OnPoll to OnDataPhase, after which OnData takes the readings. The salt
 * core reaches the controls through MeasureUi. Graphical corrections end in RecalcAndShow, and
 * their edited flags make EndMeasureDialog ask before it closes. InitDialog must have allocated
 * the samples before readings or painting can use them.
 */
#include "salt/SaltMeasureDlg.h"

#include "link/Commands.h"
#include "link/LinkPort.h"
#include "link/PollPace.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Draw.h"
#include "resources/ids/SaltMeasureIds.h"
#include "salt/Corrections.h"
#include "salt/DataFile.h"
#include "salt/Detect.h"
#include "salt/Finish.h"
#include "salt/MeasurePaint.h"
#include "salt/MeasureTexts.h"
#include "salt/MeasureView.h"
#include "salt/SaltMeas.h"
#include "salt/SaltReport.h"
#include "shell/Fonts.h"
#include "stations/Devices.h"
#include "stations/Settings.h"
#include "stations/Station.h"
#include "stations/Wiring.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <thread>

Window g_hMeasureDlg = kNoWindow;
// 1 while readings are displayed without being stored: OnDataPhase then creates no data file, and
// OnData leaves before LiveDataLine.
int g_MomentaryMode = 0;
// Set by OnDataPhase and cleared by the first line OnData accepts, so the switch to the first
// probe happens once per data phase.
int g_FirstData = 0;
// Filled by OnNewValue together with g_NewValue before it opens the value dialog; g_NewValue is
// read again afterwards, so a value changed there is the one that gets stored.
std::uint32_t g_EditSample = 0;
float g_NewValue = 0.0f;
int g_PrintBaseLine = 0;

using namespace SaltMeasureIds;
static_assert(IDC_LINKSTATUS == kLinkStatusControl, "the link writes its state there");

namespace {

constexpr unsigned kPollMs = 2000;
// Counted from the first OnPoll of an exchange and not extended by later polls; it spans five
// periods of kPollMs.
constexpr unsigned kNoReplyMs = 10000;
// Readings that stop coming in the data phase are said after this long, and
// counted on every second.
constexpr unsigned TIMER_SILENCE = 10007;
constexpr unsigned kSilenceMs = 10000;

// Per opening of the dialog.
FontHandle s_BigFont = 0;
// Point buffer handed to PaintMeasurePlot. It is allocated once with kSampleSlots entries next to
// the sample store, so painting needs no allocation of its own.
std::unique_ptr<Point[]> s_Poly;
bool s_FullSaid = false;    // "Es können nicht alle Daten ..." once per run
bool s_NoDataSaid = false;  // "Keine Daten ..." once per run
bool s_DataPhase = false;   // the start of the data phase was handled
// Tells an exchange that ended by itself from a link that was idle anyway: OnLinkEnded runs when
// this is set and the link is idle, and clears it.
bool s_Polling = false;     // an exchange polls and waits for the first answer
PollPace s_Pace(kPollMs);
std::uint32_t s_LastReading = 0;  // tick of the last reading in the data phase
bool s_SilenceShown = false;
int s_ReplayDelay = 0;      // the pacing of a running replay

bool LinkIdle() { return g_LinkState.load() == LINK_IDLE; }
bool PortOpen() { return g_hComm.load() != -1; }
// a type outside the table shows conductivities
bool VelocityDevice() {
    const DeviceInfo* d = FindDevice(g_Settings.deviceType);
    return d && d->kind == DeviceKind::Velocity;
}
// type 3 and above (the nearest row): the current meter's poll and start
bool PParCommands() { return kHandheld && NearestDevice(g_Settings.deviceType).handheldPPar; }
bool Measured() { return IsMeasured(g_SaltMeas.end); }
// Corrections change the probe of g_CurProbe, while curve and status follow g_ShownProbe. Both are
// clamped before they index the four probes: -1 gives the first and 7 the fourth.
int SelectedProbe() { return std::clamp(g_CurProbe, 0, kProbeCount - 1); }
int ShownProbeIndex() { return std::clamp(g_ShownProbe, 0, kProbeCount - 1); }
float SettingsSaltFactor() { return g_Settings.salts[SafeSaltIndex()].factor; }

int Box(Window owner, std::u16string_view text, const char16_t* caption, unsigned style) {
    return ShowMessage(owner, text, caption, style);
}

void SetLinkStatus(Window hDlg, std::u16string_view text) { SetItemText(hDlg, IDC_LINKSTATUS, text); }

void Repaint(Window hDlg) { InvalidateWindow(hDlg, nullptr, true); }

float ValueAt(std::uint32_t i, int channel) { return StoredSamples().ValueAt(i, channel); }
std::uint32_t TimeAt(std::uint32_t i) { return StoredSamples().TimeAt(i); }

// Runs a second time at MSG_DESTROY after a normal end, so the font handle is set to 0 once freed;
// otherwise the same font would be freed twice.
void FreeBuffers() {
    FreeSamples();
    s_Poly.reset();
    if (s_BigFont) FreeFont(s_BigFont);
    s_BigFont = 0;
}

void ShowProbeStatus(Window hDlg, int id) {
    int p = ShownProbeIndex();
    const PROBE& pr = g_SaltMeas.probes[p];
    // With no samples there is no last index, and g_SampleCount - 1 must not be used to look one
    // up; the status then shows 0.
    float newest = g_SampleCount ? ValueAt(g_SampleCount - 1, p) : 0.0f;
    SetItemText(hDlg, id,
                StatusText(g_StatusMode, static_cast<unsigned>(p + 1), pr.startBase, newest, pr.recalcQ,
                           static_cast<std::int32_t>(pr.stopIndex)));
}

void ShowProbeCloudBoxes(Window hDlg) {
    // All boxes are hidden first, so a return below leaves none visible. With probeCount 2 the
    // first two come back; a count of 0 or above 4 brings back none, nor does a link that has not
    // reached LINK_DATA.
    for (int id : kCloudBox) ShowItem(hDlg, id, false);
    if (g_LinkState.load() < LINK_DATA) return;
    std::uint32_t n = g_SaltMeas.probeCount;
    if (n == 0 || n > kProbeCount) return;
    for (std::uint32_t p = 0; p < n; ++p) ShowItem(hDlg, kCloudBox[p], true);
}

void ShowDischarge(Window hDlg, int p) {
    const PROBE& pr = g_SaltMeas.probes[std::clamp(p, 0, kProbeCount - 1)];
    SetItemText(hDlg, IDC_READOUT,
                DischargeText(static_cast<unsigned>(p + 1), pr.recalcQ, static_cast<std::int32_t>(pr.stopIndex)));
}

void SetScrollBar(Window hDlg) {
    ScrollInfo si;
    si.min = 0;
    si.max = g_SampleCount ? static_cast<int>(g_SampleCount - 1) : 0;
    // One page is a tenth of the store: 500 samples give a range of 0 to 499 and a page of 50.
    // Fewer than 10 samples give a page of 0.
    si.page = static_cast<int>(g_SampleCount / 10);
    si.pos = static_cast<int>(g_CursorIndex);
    SetScrollInfo(hDlg, IDC_SCROLL, si, SCROLL_SET_ALL);
}

// After a sample, the file, a correction or a replay step: scales, window,
// scroll bar, cursor on sample 0, the messages once per run, repaint.
void UpdateDisplay(Window hDlg, bool wholeStore, bool live, bool replay = false) {
    DISPLAY_UPDATE u = RefreshDisplay(wholeStore, replay);
    SetScrollBar(hDlg);
    // In a live run the message comes once, as this test would otherwise succeed again with each
    // further reading. Loading a file or finishing a replay passes live as false and reports it
    // again. The flag is set before the box opens, so a reading handled while the box waits does
    // not open another.
    if (u.storeFull && !(live && s_FullSaid)) {
        s_FullSaid = true;
        Box(hDlg, kDataFullText, nullptr, BOX_ICON_ERROR);
    }
    if (u.shownHasNoData && !(live && s_NoDataSaid)) {
        s_NoDataSaid = true;
        Box(hDlg, u"Keine Daten auf diesem Messkanal vorhanden!", nullptr, BOX_ICON_ERROR);
    }
    Repaint(hDlg);
}

void MoveCursorTo(Window hDlg, std::uint32_t index) {
    SetCursor(index);
    // Readout and scroll bar take their position from g_CursorIndex, which SetCursor has to have
    // updated first, and not from the index asked for.
    SetItemText(hDlg, IDC_READOUT,
                CursorReadout(static_cast<unsigned>(g_ShownProbe + 1), ValueAt(g_CursorIndex, g_ShownProbe)));
    SetScrollPos(hDlg, IDC_SCROLL, static_cast<int>(g_CursorIndex));
    Repaint(hDlg);
}

void ClearManualScales() { std::fill(std::begin(g_ScaleManual), std::end(g_ScaleManual), 0); }

// The common end of every correction.
void RecalcAndShow(Window hDlg, float factor) {
    // Scales set by hand belong to the values before the correction and are given up here.
    ClearManualScales();
    int p = SelectedProbe();
    PROBE& pr = g_SaltMeas.probes[p];
    // RecalcProbeDischarge overwrites recalcQ, so the old value is taken first; the readout tells
    // the change from it.
    float before = pr.recalcQ;
    RecalcProbeDischarge(factor, p);
    SetItemText(hDlg, IDC_READOUT,
                DischargeChangeText(static_cast<unsigned>(p + 1), pr.recalcQ, static_cast<std::int32_t>(pr.stopIndex),
                                    before));
    ShowProbeStatus(hDlg, IDC_STATUS);
    Repaint(hDlg);
    ShowItem(hDlg, IDC_REPLAY, true);
}

// What the salt core asks of this dialog.
class MeasureUi final : public SaltUi {
public:
    // Holds just the window handle, so handlers create one on the stack for the length of a call.
    // Everything that must outlive the call is in the file's statics and the shared globals.
    explicit MeasureUi(Window hDlg) : hDlg_(hDlg) {}
    void SetCloudBox(int probe, bool ticked) override {
        if (probe >= 0 && probe < kProbeCount) SetCheck(hDlg_, kCloudBox[probe], ticked);
    }
    void DisableCloudBox(int probe) override {
        if (probe >= 0 && probe < kProbeCount) EnableItem(hDlg_, kCloudBox[probe], false);
    }
    void RefreshStatusLine(int) override { ShowProbeStatus(hDlg_, IDC_STATUS); }
    void ShowProbeDischarge(int probe) override { ShowDischarge(hDlg_, probe); }
    void ShowReading() override {
        int p = std::clamp(g_ShownProbe, 0, kChannelSlots - 1);
        // Looks at the slot behind the counted samples: with 120 stored, that is index 120. Once
        // the store is full the index stays at MAX_SAMPLES, so the store needs a slot there as
        // well.
        const SAMPLE& s = g_Samples[std::min(g_SampleCount, MAX_SAMPLES)];
        SetItemText(hDlg_, IDC_READOUT,
                    LiveReadout(static_cast<unsigned>(p + 1), g_ProbeTemps[p], s.value[p], VelocityDevice()));
    }
    int ShownProbe() override { return g_ShownProbe; }
    bool LinkActive() override { return !LinkIdle(); }
    void StopInstrument() override {
        // The stop command has to go out while the port is still open. The link is then marked
        // idle and the timers stopped, so that no poll or silence message follows the end of the
        // run.
        WriteCommString(CmdStop(false).c_str());
        g_LinkState = LINK_IDLE;
        StopTimer(hDlg_, TIMER_POLL);
        StopTimer(hDlg_, TIMER_NO_REPLY);
        StopTimer(hDlg_, TIMER_SILENCE);
        if (PortOpen()) ClosePort(g_hComm.load());
    }
    void ConfirmLevels() override { RunDialog(IDD_CONFIRM_LEVEL, hDlg_, ConfirmLevelDlgProc); }
    void ShowResult(bool withRecalc) override { ShowSaltResult(hDlg_, withRecalc ? 1 : 0); }
    void ShowError(const char16_t* text) override { Box(hDlg_, text, nullptr, BOX_ICON_ERROR); }
    bool ReplayStep(unsigned sample) override;
    void ReplayShown(unsigned sample) override;

private:
    Window hDlg_;
};

bool MeasureUi::ReplayStep(unsigned sample) {
    int& d = s_ReplayDelay;
    // The delay picks the pace. Above 5000 the user is asked at each step: Yes goes on asking, No
    // lowers the delay to 100 ms for the remaining steps, Cancel ends the replay. From 3 to 5000
    // it is the pause in milliseconds, and 2 or less runs without a pause.
    if (d > 5000) {
        int a = Box(hDlg_, Format(u"Weiter rechnen Punkt %d mit Abfrage", static_cast<int>(sample)), u"Info",
                    BOX_YESNOCANCEL);
        if (a == ID_CANCEL) return false;
        if (a == ID_NO) d = 100;
    }
    if (d > 2 && d <= 5000) std::this_thread::sleep_for(std::chrono::milliseconds(d));
    int p = ShownProbeIndex();
    SetItemText(hDlg_, IDC_READOUT, Format(kHandheld ? u"S%u %0.0fuS/cm" : u"Sonde %u %0.0fuS/cm",
                                           static_cast<unsigned>(p + 1), ValueAt(sample, p)));
    return true;
}

void MeasureUi::ReplayShown(unsigned) {
    SetTimeWindow(true);
    SetCursor(0);
    SetScrollBar(hDlg_);
    // The replay runs inside one handler, so an invalidated window would not be painted until that
    // handler returns. UpdateWindow paints at once; with a delay of 0 or 1 this is left out and
    // the replay runs through quickly.
    if (g_Settings.replayDelay > 1) {
        Repaint(hDlg_);
        UpdateWindow(hDlg_);
    }
}

// ---- Opening ---------------------------------------------------------------------

// The data file's questions and the read; false when the dialog must end.
bool LoadStoredSamples(Window hDlg) {
    std::u16string dataName = DataFileName(SlotView(g_MeasFileName));
    // Without a data file there is nothing to ask or load, and the dialog keeps the buttons
    // InitDialog chose.
    if (!FileExists(dataName)) return true;
    if (!Measured()) {
        int a = Box(hDlg,
                    u"Es sind bereits Messwerte erfasst, aber die Messung nicht abgeschlossen.\r\n"
                    u"Sollen diese Messwerte gelöscht werden?",
                    u"Messung", BOX_YESNO | BOX_ICON_ERROR);
        // Deleting the readings returns before the measuring buttons are hidden, so the
        // measurement can be started anew.
        if (a == ID_YES) {
            DeleteFileAt(dataName);
            return true;
        }
        const SYSTEMTIME& s = g_SaltMeas.start;
        a = Box(hDlg,
                Format(u"Soll Messung vom\r\n%02u.%02u.%02d %02u:%02u\r\nabgeschlossen werden?", s.day, s.month,
                       s.year, s.hour, s.minute),
                u"Messung", BOX_YESNO | BOX_ICON_ERROR);
        // Yes closes the measurement by giving it its start time as end, which makes Measured()
        // true from here on. No leaves it unfinished but offers the replay.
        if (a == ID_YES)
            g_SaltMeas.end = g_SaltMeas.start;
        else
            ShowItem(hDlg, IDC_REPLAY, true);
    }
    // From here on stored readings are kept, so a new run is no longer offered, whichever answer
    // was given above.
    ShowItem(hDlg, IDC_MEASURE, false);
    ShowItem(hDlg, IDC_MOMENTARY, false);
    DataLoadResult r = LoadDataFile(dataName, &g_SaltMeas);
    // False makes InitDialog free the buffers and end the dialog with 1. An outcome that is
    // neither defective nor loaded still opens the dialog, without refreshing the display.
    if (r.outcome == DataLoad::kDefective) {
        Box(hDlg, kDataDefectText, nullptr, BOX_ICON_ERROR);
        return false;
    }
    if (r.outcome == DataLoad::kLoaded) UpdateDisplay(hDlg, true, false);
    return true;
}

void InitDialog(Window hDlg) {
    g_MomentaryMode = 0;
    g_SamplesEdited = g_ResultEdited = 0;
    g_HandTicked = 0;
    g_hCommDlg = hDlg;
    ResetDetectionState();
    // Given in dialog units and turned into pixels by MapDialogRect, so the plot area grows with
    // the dialog's font.
    Rect r{8, 5, 400, 223};
    MapDialogRect(hDlg, r);
    g_PlotLayout = DefaultPlotLayout(r.left, r.top, r.right, r.bottom);
    ResetDisplayState();
    s_BigFont = MakeFont(g_LogFontBig);
    SetItemFont(hDlg, IDC_READOUT, s_BigFont);
    g_ShownProbe = SelectedProbe();
    // These statics outlive the dialog; without the reset a second opening would inherit the
    // messages already shown and the phase of the previous run.
    s_FullSaid = s_NoDataSaid = s_DataPhase = s_Polling = false;

    SetItemText(hDlg, IDC_TITLE,
                Format(u"%s %s %s", g_Station.owner, g_Station.stationNumber, g_Station.stationName));
    bool measured = Measured();
    ShowItem(hDlg, IDC_MEASURE, !measured);
    ShowItem(hDlg, IDC_MOMENTARY, !measured);
    ShowItem(hDlg, IDC_REPLAY, measured);
    ShowItem(hDlg, IDC_STATUS, measured);
    ShowItem(hDlg, IDC_EXPORT, true);
    if (!measured) {
        ShowProbeCloudBoxes(hDlg);
    } else if (g_Settings.replayDelay <= 1000) {
        ShowItem(hDlg, IDC_MANUAL, false);
        for (int id : kCloudBox) ShowItem(hDlg, id, false);
        ShowItem(hDlg, IDC_STATUS, false);
    }
    SetCheck(hDlg, IDC_MANUAL, g_SaltMeas.manualControl == 1);
    SetCheck(hDlg, IDC_INMEAN, g_SaltMeas.probes[SelectedProbe()].inMean == 1);

    ShowWaitCursor(true);
    bool ok = AllocSamples();
    if (ok) {
        // The nothrow form yields a null pointer instead of an exception, so both allocations
        // share the one message and clean-up below.
        s_Poly.reset(new (std::nothrow) Point[kSampleSlots]());
        ok = s_Poly != nullptr;
    }
    if (!ok) {
        ShowWaitCursor(false);
        Box(hDlg, u"Zuwenig  Speicher!", nullptr, BOX_ICON_ERROR);
        FreeBuffers();
        EndDialog(hDlg, 1);
        return;
    }
    // The counts are cleared before the file is read, so a dialog without stored readings starts
    // with no samples, channels or probes, whatever the record or an earlier opening held.
    g_SampleCount = 0;
    g_ChannelCount = 0;
    g_SaltMeas.probeCount = 0;
    bool loaded = LoadStoredSamples(hDlg);
    ShowWaitCursor(false);
    if (!loaded) {
        FreeBuffers();
        EndDialog(hDlg, 1);
        return;
    }
    // Asked again instead of using the variable above, because LoadStoredSamples may just have
    // closed the measurement.
    if (Measured()) ShowDischarge(hDlg, SelectedProbe());
}

// ---- The measuring run -----------------------------------------------------------

bool OpenLinkPort(Window hDlg) {
    SetLinkStatus(hDlg, Format(u"Öffne Schnittstelle: %s", g_Settings.portDevice));
    ShowItem(hDlg, IDC_LINKSTATUS, true);
    // A port that is already open is kept. This is what lets OnMeasure take over from the
    // momentary display without reopening it.
    if (!PortOpen() && OpenPort(g_Settings.portDevice, g_Settings.deviceType) != 1) {
        g_LinkState = LINK_IDLE;
        SetLinkStatus(hDlg, Format(u"Kann Port nicht öffnen: %s ", g_Settings.portDevice));
        return false;
    }
    return true;
}

void StartExchange(Window hDlg) {
    ResetRxLine(g_hComm.load());
    // The state must be LINK_CONNECTED before the poll is posted: OnPoll recognises the start of
    // an exchange by it and arms both timers then. The earlier data phase is forgotten so that
    // OnDataPhase can run again.
    g_LinkState = LINK_CONNECTED;
    s_DataPhase = false;
    s_Polling = true;
    s_Pace.Restart();
    SetLinkStatus(hDlg, Format(u"Direkte Verbindung zu %s", g_DeviceName));
    PostMsg(hDlg, WM_USER, WMU_POLL, 0);
}

void OnMeasure(Window hDlg) {
    // Pressing the button during the momentary display turns that display into a real run. In any
    // other active link state the press is ignored.
    if (g_MomentaryMode) {
        g_LinkState = LINK_IDLE;
        g_MomentaryMode = 0;
    } else if (!LinkIdle()) {
        return;
    }
    if (!OpenLinkPort(hDlg)) return;
    ShowItem(hDlg, IDC_MEASURE, false);
    ShowItem(hDlg, IDC_MOMENTARY, false);
    ShowItem(hDlg, IDC_STATUS, true);
    FlushPort(g_hComm.load());
    // Reached once the port is open, so a port that cannot be opened does not begin a run and
    // leaves the buttons as they were.
    BeginMeasuringRun();
    s_FullSaid = s_NoDataSaid = false;
    StartExchange(hDlg);
}

void OnMomentary(Window hDlg) {
    if (!LinkIdle()) return;
    // Set before the port is opened, and taken back if that fails, so that a failed attempt does
    // not leave the next one in momentary mode.
    g_MomentaryMode = 1;
    if (!OpenLinkPort(hDlg)) {
        ClosePort(g_hComm.load());
        g_MomentaryMode = 0;
        return;
    }
    ShowItem(hDlg, IDC_MOMENTARY, false);
    ShowItem(hDlg, IDC_STATUS, true);
    FlushPort(g_hComm.load());
    StartExchange(hDlg);
}

const char16_t* PollCommand() {
    // Static, so the returned pointer outlives the function. It is good until the next call, which
    // replaces the text.
    static std::u16string cmd;
    cmd = PParCommands() ? CmdVx5Poll() : CmdSendVData(true);
    return cmd.c_str();
}

void OnPoll(Window hDlg) {
    // The first pass after StartExchange sends nothing: it arms the timers, moves on to LINK_POLL
    // and clears the receive line. The poll command goes out with a later WMU_POLL.
    if (g_LinkState.load() == LINK_CONNECTED) {
        ArmTimer(hDlg, TIMER_POLL, kPollMs);
        // one deadline from the start of polling: a silent instrument is
        // reported after kNoReplyMs, however often it was polled
        ArmTimer(hDlg, TIMER_NO_REPLY, kNoReplyMs);
        g_LinkState = LINK_POLL;
        ResetRxLine(g_hComm.load());
        return;
    }
    // WMU_POLL messages may still be queued when the link has gone idle, and those are dropped.
    // Otherwise s_Pace decides whether it is time for another command.
    if (LinkIdle() || !s_Pace.MaySend(TickCount())) return;
    // In the data phase a partial line is a reading on its way: it stays.
    if (g_LinkState.load() != LINK_DATA) ResetRxLine(g_hComm.load());
    WriteCommString(PollCommand());
}

// The link gave up while polling (a modem, no carrier, a vanished port) and
// has said why: the attempt ends, "Messen..." can be pressed again.
void OnLinkEnded(Window hDlg) {
    // Both WMU_PHASE_END and the poll timer can lead here. With the flag cleared first, the second
    // of them finds nothing to do.
    s_Polling = false;
    StopTimer(hDlg, TIMER_POLL);
    StopTimer(hDlg, TIMER_NO_REPLY);
    g_MomentaryMode = 0;
    if (PortOpen()) ClosePort(g_hComm.load());
    ShowItem(hDlg, IDC_MEASURE, true);
    ShowItem(hDlg, IDC_MOMENTARY, true);
    ShowItem(hDlg, IDC_STATUS, false);
}

void OnDataPhase(Window hDlg) {
    StopTimer(hDlg, TIMER_NO_REPLY);
    // The state has to be LINK_DATA before the cloud boxes are shown, since ShowProbeCloudBoxes
    // leaves them hidden below it. WMU_START, the poll timer and OnData can all bring this handler
    // about; they test s_DataPhase, so it runs once per exchange.
    g_LinkState = LINK_DATA;
    s_DataPhase = true;
    s_Polling = false;
    if (!g_MomentaryMode) {
        ShowProbeCloudBoxes(hDlg);
        CreateDataFile();
    }
    WriteCommString(PParCommands() ? CmdFreigabe().c_str() : CmdSendVData(false).c_str());
    SetLinkStatus(hDlg, u"Messung läuft");
    g_FirstData = 1;
    s_LastReading = TickCount();
    s_SilenceShown = false;
    // Armed before any reading has come, so an instrument that accepts the start but sends nothing
    // is reported as well.
    ArmTimer(hDlg, TIMER_SILENCE, kSilenceMs);
}

// A reading arrived: the silence count starts again.
void NoteReading(Window hDlg) {
    // Handling the reading may itself have ended the run through StopInstrument. The timer is then
    // stopped, not armed again.
    if (g_LinkState.load() != LINK_DATA) {
        StopTimer(hDlg, TIMER_SILENCE);
        return;
    }
    s_LastReading = TickCount();
    // Arming again restores the full 10 seconds, also after OnSilence has shortened the period to
    // one second.
    ArmTimer(hDlg, TIMER_SILENCE, kSilenceMs);
    if (s_SilenceShown) ShowItem(hDlg, IDC_LINKSTATUS, false);
    s_SilenceShown = false;
}

void OnSilence(Window hDlg) {
    if (g_LinkState.load() != LINK_DATA) {
        StopTimer(hDlg, TIMER_SILENCE);
        return;
    }
    // Whole seconds since the last reading: 12340 ms are shown as 12 s.
    SetLinkStatus(hDlg, Format(u"Keine Messwerte seit %u s", (TickCount() - s_LastReading) / 1000u));
    ShowItem(hDlg, IDC_LINKSTATUS, true);
    // The first report shortens the timer from 10 seconds to one, and later ones leave it running,
    // so the text counts 10, 11, 12 and on until NoteReading hides it.
    if (!s_SilenceShown) ArmTimer(hDlg, TIMER_SILENCE, 1000);
    s_SilenceShown = true;
}

void OnNoReply(Window hDlg) {
    // The deadline counts for the polling state alone. If the instrument has answered or the
    // attempt has ended meanwhile, a late timer message just stops the timer.
    if (g_LinkState.load() != LINK_POLL) {
        StopTimer(hDlg, TIMER_NO_REPLY);
        return;
    }
    s_Polling = false;
    ShowItem(hDlg, IDC_MEASURE, true);
    ShowItem(hDlg, IDC_MOMENTARY, true);
    ShowItem(hDlg, IDC_STATUS, false);
    StopTimer(hDlg, TIMER_POLL);
    StopTimer(hDlg, TIMER_NO_REPLY);
    SetLinkStatus(hDlg, u"Keine Verbindung zur Sonde!");
    g_LinkState = LINK_IDLE;
    g_MomentaryMode = 0;
    ClosePort(g_hComm.load());
    // The box comes last, when timers, port, state and buttons are already back to idle, because
    // it blocks this handler until it is answered.
    Box(hDlg,
        Format(u"%s %s kann nicht gemessen werden. Keine Sonde angeschlossen!", g_Station.owner,
               g_Station.stationNumber),
        nullptr, BOX_ICON_ERROR);
}

void OnData(Window hDlg) {
    if (!g_Samples) return;
    // the start of the data phase may have gone to another window in front
    if (!s_DataPhase && g_LinkState.load() == LINK_DATA) OnDataPhase(hDlg);
    if (g_RxLineCut.load()) return;  // ran on past the buffer: no reading
    if (g_FirstData) {
        g_ShownProbe = 0;
        g_FirstData = 0;
        ShowItem(hDlg, IDC_LINKSTATUS, false);
        ShowItem(hDlg, IDC_PREV, false);
    }
    // The choice of a next probe is settled during the first ten samples from the number of
    // channels seen so far; after that the probe buttons manage themselves.
    if (g_SampleCount < 10) ShowItem(hDlg, IDC_NEXT, g_ChannelCount >= 2);
    MeasureUi ui(hDlg);
    if (g_MomentaryMode) {
        // The channel count is cleared before the line is parsed, so it does not carry over from
        // the line before. The reading goes into the slot behind the stored samples, and as
        // g_SampleCount is not raised here, the next line overwrites it.
        g_ChannelCount = 0;
        SAMPLE& s = g_Samples[std::min(g_SampleCount, MAX_SAMPLES)];
        if (ParseProbeLine(g_RxLine, &s, kRxLineSize) != kParsed) return;
        NoteReading(hDlg);
        int p = std::clamp(g_ShownProbe, 0, kChannelSlots - 1);
        SetItemText(hDlg, IDC_READOUT,
                    MomentaryReadout(static_cast<unsigned>(p + 1), g_ProbeTemps[p], s.value[p], VelocityDevice()));
        return;
    }
    if (LiveDataLine(ui, g_RxLine, kRxLineSize) == kParsed) NoteReading(hDlg);
    // The boxes depend on probeCount, which InitDialog set to 0, so they are refreshed during the
    // first samples while that count becomes known.
    if (g_SampleCount <= 5) ShowProbeCloudBoxes(hDlg);
    // Up to the ninth sample the whole store is looked at again; from the tenth on the refresh is
    // told that it need not.
    UpdateDisplay(hDlg, g_SampleCount < 10, true);
}

// ---- Ending -----------------------------------------------------------------------

void EndMeasureDialog(Window hDlg, bool askForClouds) {
    MeasureUi ui(hDlg);
    bool anyInCloud = false;
    for (int p = 0; p < kProbeCount; ++p) anyInCloud = anyInCloud || g_SaltMeas.inCloud[p] != 0;
    if (askForClouds && anyInCloud) {
        // The handheld asks nothing, so this preset answer stops the probes still in their cloud.
        // Elsewhere Cancel keeps the dialog and the run going, and No closes without calculating.
        int a = ID_YES;
        if (!kHandheld)
            a = Box(hDlg,
                    u"Messung noch nicht beendet\r\nSoll Messung beendet und die Abflusswerte berechnet werden?",
                    u"Messung", BOX_YESNOCANCEL | BOX_ICON_ERROR);
        if (a == ID_CANCEL) return;
        if (a == ID_YES)
            for (int p = 0; p < kProbeCount; ++p)
                if (g_SaltMeas.inCloud[p] != 0) {
                    SetCheck(hDlg, kCloudBox[p], false);
                    StopProbe(ui, p);
                }
    }
    if (g_SamplesEdited || g_ResultEdited) {
        int a = Box(hDlg,
                    u"Sie haben Änderungen an der Messung vorgenommen\r\nSie sollten diese Messwerte noch Übernehmen",
                    u"Messung", BOX_YESNO | BOX_ICON_ERROR);
        // Saving comes after the probes were stopped, so their results are included, and before
        // FreeBuffers gives up the samples.
        if (a == ID_YES) SaveEditedSamples(ui);
    }
    CloseDataFile();
    g_MomentaryMode = 0;
    StopTimer(hDlg, TIMER_POLL);
    StopTimer(hDlg, TIMER_NO_REPLY);
    StopTimer(hDlg, TIMER_SILENCE);
    // The order matters: the stop command needs the open port, and closing waits half a second
    // after it except on the handheld. The link is marked idle in between.
    if (PortOpen()) WriteCommString(CmdStop(true).c_str());
    g_LinkState = LINK_IDLE;
    if (PortOpen()) {
        if (!kHandheld) std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ClosePort(g_hComm.load());
    }
    FreeBuffers();
    EndDialog(hDlg, 0);
}

// ---- Probe switching and display commands ------------------------------------------

void AfterProbeSwitch(Window hDlg) {
    // Callers bring g_CurProbe in line with g_ShownProbe first. The status and the curve box go by
    // the shown probe, the discharge and the mean box by the selected one, and they would
    // otherwise describe different probes.
    ShowProbeCloudBoxes(hDlg);
    ShowProbeStatus(hDlg, IDC_STATUS);
    if (Measured()) ShowDischarge(hDlg, SelectedProbe());
    SetCheck(hDlg, IDC_GRAPH, g_CurveShown[std::clamp(g_ShownProbe, 0, kChannelSlots - 1)] != 0);
    ShowItem(hDlg, IDC_INMEAN, true);
    SetCheck(hDlg, IDC_INMEAN, g_SaltMeas.probes[SelectedProbe()].inMean == 1);
    Repaint(hDlg);
}

int ProbeChoices() {
    // Six channels still give four choices, as the record holds four probes. No channel gives 0,
    // and OnNextProbe then reports the last channel at once.
    return static_cast<int>(std::min<std::uint32_t>(g_ChannelCount, kProbeCount));
}

void OnPrevProbe(Window hDlg) {
    if (g_ShownProbe <= 0) {
        Box(hDlg, u"Bereits 1. Messkanal!", u"Info", BOX_OK);
        ShowItem(hDlg, IDC_PREV, false);
    } else {
        --g_ShownProbe;
        ShowItem(hDlg, IDC_NEXT, true);
        if (g_ShownProbe == 0) ShowItem(hDlg, IDC_PREV, false);
    }
    g_CurProbe = g_ShownProbe;
    AfterProbeSwitch(hDlg);
}

void OnNextProbe(Window hDlg) {
    ShowItem(hDlg, IDC_PREV, true);
    if (g_ShownProbe < ProbeChoices() - 1) {
        ++g_ShownProbe;
        g_CurProbe = g_ShownProbe;
        // The button goes as soon as the last probe is reached: with three channels that is the
        // step from index 1 to 2.
        if (g_ShownProbe == ProbeChoices() - 1) ShowItem(hDlg, IDC_NEXT, false);
    } else {
        Box(hDlg, u"Letzter Messkanal!", u"Info", BOX_OK);
        ShowItem(hDlg, IDC_NEXT, false);
    }
    AfterProbeSwitch(hDlg);
}

void OnScroll(Window hDlg, uintptr_t wParam) {
    CURSOR_MOVE move;
    switch (ScrollCode(wParam)) {
    case SCROLL_LINEUP: move = CURSOR_LINE_LEFT; break;
    case SCROLL_LINEDOWN: move = CURSOR_LINE_RIGHT; break;
    case SCROLL_PAGEUP: move = CURSOR_PAGE_LEFT; break;
    case SCROLL_PAGEDOWN: move = CURSOR_PAGE_RIGHT; break;
    case SCROLL_THUMBPOSITION: move = CURSOR_THUMB; break;
    case SCROLL_TOP: move = CURSOR_TO_START; break;
    case SCROLL_BOTTOM: move = CURSOR_TO_END; break;
    default: return;  // dragging and the end of a scroll
    }
    std::uint32_t to = MoveCursor(move, g_CursorIndex, g_SampleCount, ScrollThumb(wParam));
    // At either end of the store the position may not change, and then readout and plot are left
    // alone.
    if (to != g_CursorIndex) MoveCursorTo(hDlg, to);
}

void OnScaleDialog(Window hDlg) {
    RunDialog(IDD_SCALE, hDlg, ScaleDlgProc);
    // The cursor is set again on its own sample after scales and time window have been worked out
    // anew, so that it fits the new view.
    UpdateScales(true);
    SetTimeWindow(false);
    SetCursor(g_CursorIndex);
    Repaint(hDlg);
}

void OnSampleList(Window hDlg) {
    // Set before the list opens, since RunDialog does not return until the list is closed. A
    // WMU_GOTO_SAMPLE reaching this dialog moves the cursor.
    g_hMeasureDlg = hDlg;
    RunDialog(IDD_SAMPLE_LIST, hDlg, SampleListDlgProc);
    Repaint(hDlg);
}

// ---- Corrections ---------------------------------------------------------------------

void OfferSettingsSalt(Window hDlg) {
    float f = SettingsSaltFactor();
    // An exact comparison suffices, as the factor in the record is normally a plain copy of a
    // settings value. Yes takes over the whole salt entry with its index, not just the factor.
    if (f == g_SaltMeas.salt.factor) return;
    int a = Box(hDlg, Format(u"Soll der Salzfaktor %0.5f in diese Messung übernommen werden?", f),
                u"Info", BOX_YESNO);
    if (a == ID_YES) {
        g_SaltMeas.saltIndex = SafeSaltIndex();
        g_SaltMeas.salt = g_Settings.salts[SafeSaltIndex()];
    }
}

void OnNewStartStop(Window hDlg, int x, int y) {
    OfferSettingsSalt(hDlg);
    if (g_SampleCount == 0 || !ClickInPlot(g_PlotLayout, x, y)) return;
    std::uint32_t i = LeftClickIndex(g_PlotLayout, x, g_SampleCount);
    int p = SelectedProbe();
    PROBE& pr = g_SaltMeas.probes[p];
    // A click behind the maximum is proposed as the end, otherwise as the start. With the maximum
    // at 300, sample 420 asks for the end and sample 250 for the start; maxIndex 0 means no
    // maximum is known and asks for the start.
    bool askEnd = pr.maxIndex != 0 && pr.maxIndex < i;
    // Sample times count tenths of a second, so a stored 1234 is shown as 123.4 s.
    std::u16string q =
        Format(RuntimeFormat(askEnd ? u"Wert:%u, %0.1f[uS/cm] Zeit:%0.1fsec\r\nIst dies der neue Endpunkt?"
                                    : u"Wert:%u, %0.1f[uS/cm] Zeit:%0.1fsec\r\nIst dies der neue Startpunkt?"),
               i, ValueAt(i, p), TimeAt(i) / 10.0);
    int a = Box(hDlg, q, u"Neu berechnen", BOX_YESNOCANCEL);
    if (a == ID_CANCEL) return;
    g_ResultEdited = 1;
    ShowItem(hDlg, IDC_STATUS, true);
    g_RedefinedMarkers = 1;
    // No is an answer too and is passed on; Cancel alone leaves everything unchanged. The points
    // must be placed before BasesFromPoints and FindMaximum work with them, and RecalcAndShow
    // needs the results of both.
    PlaceStartOrStop(pr, StoredSamples(), i, askEnd, a == ID_YES);
    float f = g_SaltMeas.salt.factor;
    a = Box(hDlg, u"Sollen die Anfangs- und Endbasisleitfähigkeit angepasst werden?", u"Neu berechnen", BOX_YESNO);
    if (a == ID_YES) BasesFromPoints(pr, StoredSamples(), p, f);
    FindMaximum(pr, StoredSamples(), p, f);
    RecalcAndShow(hDlg, f);
}

void OnNewBase(Window hDlg, int x, int y) {
    OfferSettingsSalt(hDlg);
    if (g_SampleCount == 0 || !ClickInPlot(g_PlotLayout, x, y)) return;
    std::uint32_t i = LeftClickIndex(g_PlotLayout, x, g_SampleCount);
    SetCheck(hDlg, IDC_BASE, true);
    int shown = std::clamp(g_ShownProbe, 0, kChannelSlots - 1);
    // The height of the click is read on the scale of the shown channel, so the same pixel means
    // another conductivity when another probe is shown.
    g_NewValue = YToValue(g_PlotLayout, y, g_ScaleMax[shown], g_ScalePerPixel[shown]);
    PROBE& pr = g_SaltMeas.probes[SelectedProbe()];
    bool askEnd = pr.maxIndex < i;
    int a = Box(hDlg,
                Format(RuntimeFormat(askEnd ? u"%0.1f[uS/cm]\r\nIst dies die neue End-Basis-Leitfähigkeit?"
                                           : u"%0.1f[uS/cm]\r\nIst dies die neue Start-Basis-Leitfähigkeit?"),
                       g_NewValue),
                u"Neu berechnen", BOX_YESNOCANCEL);
    if (a == ID_CANCEL) return;
    if (askEnd && a == ID_YES)
        pr.endBase = g_NewValue;
    else
        pr.startBase = g_NewValue;
    g_ResultEdited = 1;
    // The integral is taken above the base conductivity, so the sum for the old base is dropped
    // before the discharge is worked out again.
    pr.integral = 0.0f;
    RecalcAndShow(hDlg, g_SaltMeas.salt.factor);
}

void OnNewValue(Window hDlg, int x, int y) {
    if (g_SampleCount == 0 || !ClickInPlot(g_PlotLayout, x, y)) return;
    std::uint32_t i = RightClickIndex(g_PlotLayout, x, g_SampleCount);
    int shown = std::clamp(g_ShownProbe, 0, kChannelSlots - 1);
    g_NewValue = YToValue(g_PlotLayout, y, g_ScaleMax[shown], g_ScalePerPixel[shown]);
    // The cursor goes to the sample before the question is asked, so the plot marks the point the
    // question is about.
    SetCursor(i);
    Repaint(hDlg);
    g_EditSample = i;
    int p = SelectedProbe();
    int a = Box(hDlg,
                Format(u"Wert:%u, %0.1f[uS/cm]->%0.1f[uS/cm] Zeit:%0.1fsec\r\nIst dies der neue Wert?", i,
                       ValueAt(i, p), g_NewValue, TimeAt(i) / 10.0),
                u"Neu berechnen", BOX_YESNO);
    // No on the handheld ends here. Elsewhere it opens a dialog for typing the value, and any
    // result but 1 leaves the sample as it was.
    if (a != ID_YES) {
        if (kHandheld || RunDialog(IDD_NEW_VALUE, hDlg, NewValueDlgProc) != 1) return;
    }
    g_SamplesEdited = 1;
    ShowItem(hDlg, IDC_STATUS, true);
    g_Samples[i].value[p] = g_NewValue;
    g_RedefinedMarkers = 1;
    // An index outside the salt table falls back to entry 0, so a damaged or unset index does not
    // read past the table.
    int index = (g_SaltMeas.saltIndex >= 0 && g_SaltMeas.saltIndex < kSaltCount) ? g_SaltMeas.saltIndex : 0;
    RecalcAndShow(hDlg, g_Settings.salts[index].factor);
}

void OnDefault(Window hDlg) {
    SALTMEAS& m = g_SaltMeas;
    m.saltIndex = SafeSaltIndex();
    m.salt = g_Settings.salts[SafeSaltIndex()];
    // Salt and detection values of the record are replaced by those of the settings and stored at
    // once, without a question.
    TakeDetectionValues(m, g_Settings);
    MeasureUi ui(hDlg);
    StoreSaltMeas(ui);
}

void OnOriginal(Window hDlg) {
    if (!LinkIdle()) return;
    SALTMEAS& m = g_SaltMeas;
    const int probe = SelectedProbe();
    std::u16string origName(SlotView(m.origSalt.name));
    int a = Box(hDlg,
                Format(u"Salz:%s: %0.5f -> %0.3fkg\r\nStabilität: %0.1f%%;%0.1f%%\r\nWerte: %u;%u\r\nStart inkl: %u",
                       origName.c_str(), m.origSalt.factor,
                       m.origSaltMass, 100.0 / static_cast<double>(SafeStability(m.origStartStability)),
                       100.0 / static_cast<double>(SafeStability(m.origEndStability)), m.origStartCount,
                       m.origEndCount, m.origLeadIn),
                u"Original-Werte wiederherstellen", BOX_YESNO);
    MeasureUi ui(hDlg);
    if (a == ID_YES) {
        RestoreFirstValues(m, probe);
        StoreSaltMeas(ui);
        return;
    }
    // Declining the restore offers the opposite on the desktop: the present values become the
    // original ones. Both ways store the record directly.
    if (kHandheld) return;
    a = Box(hDlg, u"Die Originalwerte werden auf die akteuellen Werte gesetzt!", u"DEBUG", BOX_YESNO);
    if (a != ID_YES) return;
    KeepAsFirstValues(m, probe);
    StoreSaltMeas(ui);
}

void OnReplay(Window hDlg) {
    SALTMEAS& m = g_SaltMeas;
    if (m.version == 0) {
        int a = Box(hDlg, u"Anderes Datenformat (Alte Version)\r\nSoll trotzdem neu berechnet werden?",
                    u"Nachrechnen", BOX_YESNO);
        if (a != ID_YES) return;
    }
    int p = ShownProbeIndex();
    ShowItem(hDlg, IDC_STATUS, true);
    ShowItem(hDlg, IDC_REPLAY, false);
    // Corrections and the result readout go by g_CurProbe, so it is set to the probe about to be
    // replayed.
    g_CurProbe = p;
    bool recompute = false;
    const double recordStab = 100.0 / static_cast<double>(SafeStability(m.startStability));
    // A setting of exactly 1 stands for 100 % and offers to have the start stability recomputed
    // during the replay. Any other setting that differs from the record is offered as a
    // replacement, and then just the two stabilities are taken over.
    if (g_Settings.startStability == 1.0f) {
        int a = Box(hDlg, Format(u"Startstabilität: %0.2f%%\r\nSoll die Startstabilität neu berechnet werden?", recordStab),
                    u"Nachrechnen", BOX_YESNO);
        if (a == ID_YES) {
            recompute = true;
            TakeDetectionValues(m, g_Settings);
        }
    } else if (g_Settings.startStability != m.startStability) {
        int a = Box(hDlg,
                    Format(u"Startstabilität: %0.2f%%\r\nSoll die neue Startstabilität %0.2f%% übernommen werden?",
                           recordStab, 100.0 / static_cast<double>(SafeStability(g_Settings.startStability))),
                    u"Nachrechnen", BOX_YESNO);
        if (a == ID_YES) {
            m.startStability = g_Settings.startStability;
            m.endStability = g_Settings.endStability;
        }
    }
    ClearManualScales();
    OfferSettingsSalt(hDlg);
    PROBE& pr = m.probes[p];
    // The change is told against the value before the replay: a stop on the
    // way has recalculated the probe already, and would make it look unchanged.
    const float before = pr.recalcQ;
    // A working copy, because ReplayStep lowers it when the user declines further questions; the
    // setting itself stays and counts again for the next replay.
    s_ReplayDelay = g_Settings.replayDelay;
    MeasureUi ui(hDlg);
    if (!ReplayProbe(ui, p, recompute)) return;  // cancelled: the probe stays as far as it got
    SetItemText(hDlg, IDC_READOUT,
                DischargeChangeText(static_cast<unsigned>(p + 1), pr.recalcQ, static_cast<std::int32_t>(pr.stopIndex),
                                    before));
    UpdateDisplay(hDlg, true, false);
    ShowProbeStatus(hDlg, IDC_STATUS);
    ShowItem(hDlg, IDC_REPLAY, true);
    // the message gives the mean of the values just recalculated, as "Übernehmen" stores it
    m.result2 = MeanRecalcQ(m);
    ShowSaltResult(hDlg, 1);
}

void OnCloudBox(Window hDlg, int p) {
    MeasureUi ui(hDlg);
    // The box has already changed when its message arrives, so ticked means the user has just
    // declared the probe to be in its cloud, and unticked ends it through StopProbe.
    if (IsChecked(hDlg, kCloudBox[p])) {
        if (p == 0 && VelocityDevice()) {
            ui.ConfirmLevels();
            // Written after ConfirmLevels has returned, so the marker line carries the levels as
            // they stand after the confirmation.
            AppendMarkerLine(g_SaltMeas.startLevel, g_SaltMeas.endLevel);
            g_SaltMeas.inCloud[0] = 1;
            return;
        }
        HandTickCloudBox(p);
        return;
    }
    StopProbe(ui, p);
}

void OnMouse(Window hDlg, bool right, intptr_t lParam) {
    // Clicks are ignored while the link is active, so corrections cannot change samples that a run
    // is still adding to.
    if (!LinkIdle() || !g_Samples) return;
    int x = MouseX(lParam), y = MouseY(lParam);
    if (right)
        OnNewValue(hDlg, x, y);
    else if (IsChecked(hDlg, IDC_BASE))
        OnNewBase(hDlg, x, y);
    else
        OnNewStartStop(hDlg, x, y);
}

void OnPrint(Window hDlg) {
    // The state of the box is copied before printing starts, so the print does not have to ask
    // this dialog for it.
    g_PrintBaseLine = IsChecked(hDlg, IDC_BASE) ? 1 : 0;
    CallWired(g_Wiring.startSaltPrint, "startSaltPrint", hDlg);
}

intptr_t OnCommand(Window hDlg, int id, unsigned code) {
    // The ids of the cloud boxes come from a table and their position gives the probe number, so
    // they are searched before the switch.
    for (int p = 0; p < kProbeCount; ++p)
        if (id == kCloudBox[p]) {
            OnCloudBox(hDlg, p);
            return 1;
        }
    switch (id) {
    case IDC_END: EndMeasureDialog(hDlg, true); return 1;
    case ID_CANCEL: EndMeasureDialog(hDlg, false); return 1;
    case IDC_MEASURE: OnMeasure(hDlg); return 1;
    case IDC_MOMENTARY: OnMomentary(hDlg); return 1;
    case IDC_REPLAY: OnReplay(hDlg); return 1;
    case IDC_EXPORT:
        if (LinkIdle())
            ExportSaltText(hDlg);
        else
            Box(hDlg, u"Messung läuft!Zur Zeit kein Export möglich", u"Daten-Export", BOX_ICON_ERROR);
        return 1;
    case IDC_PREV: OnPrevProbe(hDlg); return 1;
    case IDC_NEXT: OnNextProbe(hDlg); return 1;
    case IDC_LIST: OnSampleList(hDlg); return 1;
    case IDC_SCALE: OnScaleDialog(hDlg); return 1;
    case IDC_BASE: Repaint(hDlg); return 1;
    case IDC_GRAPH:
        g_CurveShown[std::clamp(g_ShownProbe, 0, kChannelSlots - 1)] = IsChecked(hDlg, IDC_GRAPH) ? 1 : 0;
        Repaint(hDlg);
        return 1;
    case IDC_INMEAN:
        g_SaltMeas.probes[SelectedProbe()].inMean = IsChecked(hDlg, IDC_INMEAN) ? 1 : 0;
        // The choice changes the mean, so closing the dialog asks whether to save it.
        g_ResultEdited = 1;
        return 1;
    case IDC_MANUAL:
        g_SaltMeas.manualControl = IsChecked(hDlg, IDC_MANUAL) ? 1 : 0;
        if (g_SaltMeas.manualControl) Box(hDlg, u"Manuelle Steuerung ein!", u"Meldung", BOX_OK);
        return 1;
    case IDC_DEFAULT:
        if (!kHandheld) OnDefault(hDlg);
        return 1;
    case IDC_ORIGINAL: OnOriginal(hDlg); return 1;
    case IDC_ACCEPT:
        if (LinkIdle()) {
            MeasureUi ui(hDlg);
            SaveEditedSamples(ui);
        }
        return 1;
    case IDC_STATUS:
        // The status field works as a button: gaining the focus moves on to the next mode. The
        // focus is then passed to the readout, since a field that kept it would not report gaining
        // it at the next click.
        if (code == NOTIFY_SETFOCUS) {
            g_StatusMode = NextStatusMode(g_StatusMode);
            ShowProbeStatus(hDlg, IDC_STATUS);
            FocusItem(hDlg, IDC_READOUT);
        }
        return 1;
    case IDC_PRINT:
        if (!kHandheld) OnPrint(hDlg);
        return 1;
    }
    return 0;
}

}  // namespace

intptr_t SaltMeasureDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
    case MSG_INITDIALOG:
        InitDialog(hDlg);
        return 1;
    case MSG_PAINT: {
        PaintScope ps(hDlg);
        // Painting can be asked for before the samples are allocated or after they are freed; the
        // plot is then left out.
        if (g_Samples) PaintMeasurePlot(ps.dc(), s_Poly.get(), IsChecked(hDlg, IDC_BASE));
        return 0;
    }
    case MSG_COMMAND:
        return OnCommand(hDlg, CommandId(wParam), CommandCode(wParam));
    case MSG_HSCROLL:
        if (ControlId(static_cast<Window>(lParam)) == IDC_SCROLL) OnScroll(hDlg, wParam);
        return 1;
    case MSG_LBUTTONDOWN:
        OnMouse(hDlg, false, lParam);
        return 1;
    case MSG_RBUTTONDOWN:
        OnMouse(hDlg, true, lParam);
        return 1;
    case MSG_TIMER:
        if (wParam == TIMER_POLL) {
            // The timer is stopped and armed again by hand, and just while the state is below
            // LINK_DATA, so the timer's polling ends once the data phase has begun.
            StopTimer(hDlg, TIMER_POLL);
            if (s_Polling && LinkIdle()) {
                OnLinkEnded(hDlg);  // its notification went to another window in front
                return 1;
            }
            s_Pace.TimerDue();
            PostMsg(hDlg, WM_USER, WMU_POLL, 0);
            if (g_LinkState.load() < LINK_DATA) ArmTimer(hDlg, TIMER_POLL, kPollMs);
            // the start of the data phase may have gone to another window in front
            if (!s_DataPhase && g_LinkState.load() == LINK_DATA) OnDataPhase(hDlg);
        } else if (wParam == TIMER_NO_REPLY) {
            OnNoReply(hDlg);
        } else if (wParam == TIMER_SILENCE) {
            OnSilence(hDlg);
        }
        return 1;
    case WM_USER:
        switch (static_cast<int>(wParam)) {
        case WMU_POLL: OnPoll(hDlg); break;
        case WMU_START:
            if (!s_DataPhase) OnDataPhase(hDlg);
            break;
        case WMU_DATA: OnData(hDlg); break;
        case WMU_PHASE_END:
            // Both conditions are needed: an idle link alone can also be the result of a normal
            // stop, which must not bring the buttons back.
            if (s_Polling && LinkIdle()) OnLinkEnded(hDlg);
            break;
        case WMU_GOTO_SAMPLE: MoveCursorTo(hDlg, GotoSampleIndex(lParam, g_SampleCount)); break;
        default: break;
        }
        return 1;
    case MSG_DESTROY:
        // every way out frees the store and the font
        FreeBuffers();
        return 0;
    }
    return 0;
}

void ShowSaltResult(Window owner, int withRecalc) {
    ShowMessage(owner, SaltResultText(g_SaltMeas, withRecalc != 0), u"Abfluss", BOX_OK);
}

void ExportSaltText(Window owner) {
    std::u16string name = ExportFileName(SlotView(g_MeasFileName));
    std::u16string savedDir;
    if (!kHandheld) {
        // The file dialog may change the current directory, which other relative paths depend on.
        // It is put back after a cancel as well as at the end. The handheld shows no dialog and
        // uses the proposed name.
        savedDir = CurrentDirectory();
        FileRequest req;
        req.title = u"Speichere Datenfile";
        req.filter = u"Text-File |*.txt";
        req.fileName = name;
        req.maxChars = 511;
        if (!ChooseSaveFile(owner, req)) {
            SetCurrentDirectory(savedDir);
            return;
        }
        name = req.fileName;
    }
    ShowWaitCursor(true);
    // Without a sample store the count passed is 0, so no sample is read through the null pointer.
    EXPORT_RESULT r = WriteExportFile(name, SaltExportLines(g_SaltMeas, g_Station, g_Samples,
                                                            g_Samples ? g_SampleCount : 0, g_ChannelCount));
    ShowWaitCursor(false);
    if (r == EXPORT_OK) {
        ShowMessage(ForegroundWindow(), Format(u"Exportiert in File:\r\n%s", HostPathText(name).c_str()), u"Daten-Export",
                    BOX_OK);
    } else if (r == EXPORT_WRITE_FAILED) {
        // nothing half-written is left: an earlier export stays as it was
        ShowMessage(ForegroundWindow(), Format(u"Fehler beim Schreiben von File:\r\n%s", HostPathText(name).c_str()),
                    u"Daten-Export",
                    BOX_ICON_ERROR);
    }
    if (!kHandheld) SetCurrentDirectory(savedDir);
}
