/*
 * Runs the results dialog of a current-meter measurement: its list of verticals, result table and
 * section graph. Reload reads the file into g_FluegelMeas and attaches one heap copy per vertical
 * to the list lines; those copies are what gets written back. Commands pass a vertical to the
 * sub-dialogs through the shared g_Vertical, put it back into its copy, then save and reload.
 * g_MeasLocked and s_readOnly decide whether a save writes at all.
 */
#include "currentmeter/FluegelDialogs.h"

#include "currentmeter/FluegelMeas.h"
#include "currentmeter/PointDepths.h"
#include "currentmeter/PointMeasure.h"
#include "currentmeter/Section.h"
#include "currentmeter/SectionGraph.h"
#include "currentmeter/SectionPlan.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "resources/ids/FluegelResultsIds.h"
#include "resources/ids/VerticalParamIds.h"
#include "salt/Finish.h"
#include "salt/Sample.h"
#include "shell/Fonts.h"
#include "stations/MeasListDialogs.h"
#include "stations/Register.h"
#include "stations/Settings.h"
#include "stations/SettingsDialogs.h"
#include "stations/Station.h"
#include "stations/Wiring.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// The results dialog whose list StepVerticalList works on, set while that dialog is open.
Window g_hVerticalList = kNoWindow;
// At 1, Save writes nothing. Reload sets it from the finished flag, but to 0 when the file must be
// written again even though the measurement is finished.
std::int32_t g_MeasLocked = 0;
// Tells Reload that TakeTemplate has already filled the list, so the verticals read from the file
// are not added.
std::int32_t g_TemplateUsed = 0;
// Set by the parameter dialog when the gauge or the reference distance was edited.
std::int32_t g_GaugeChanged = 0;
// The file of the measurement closed last, offered as template for the next new one; empty means
// none.
char16_t g_TemplatePath[256] = {};

using namespace FluegelResultsIds;

// Puts the questions of the calculations to the user as message boxes. An outcome other than Yes,
// No or Cancel counts as Ok.
AskAnswer KitAsker::Ask(std::u16string_view text, std::u16string_view caption, AskButtons buttons) {
    unsigned style = BOX_ICON_ERROR;
    switch (buttons) {
    case AskButtons::Ok: style |= BOX_OK; break;
    case AskButtons::OkCancel: style |= BOX_OKCANCEL; break;
    case AskButtons::YesNo: style |= BOX_YESNO; break;
    case AskButtons::YesNoCancel: style |= BOX_YESNOCANCEL; break;
    }
    // Copied because a string_view need not end in a zero character; an empty caption is passed on
    // as null.
    std::u16string cap(caption);
    switch (ShowMessage(ForegroundWindow(), text, cap.empty() ? nullptr : cap.c_str(), style)) {
    case ID_YES: return AskAnswer::Yes;
    case ID_NO: return AskAnswer::No;
    case ID_CANCEL: return AskAnswer::Cancel;
    default: return AskAnswer::Ok;
    }
}

// Converts dialog units to pixels. The handheld converts each number by itself, the desktop maps
// the whole rectangle for this dialog.
Rect GraphPixels(Window hDlg, Rect r) {
    if (kHandheld) return {DialogUnitsX(r.left), DialogUnitsY(r.top), DialogUnitsX(r.right), DialogUnitsY(r.bottom)};
    MapDialogRect(hDlg, r);
    return r;
}

float ReadFloatField(Window hDlg, int id) {
    char16_t buf[80];
    GetItemText(hDlg, id, buf);
    const float v = static_cast<float>(TextToDouble(buf));
    // Tested after the narrowing to float: 1e50 is finite as a double but not as a float, and so
    // reads as 0 too.
    return std::isfinite(v) ? v : 0.0f;
}

void ShowFloat3(Window hDlg, int id, float v) { SetItemText(hDlg, id, Format(u"%1.3f", v)); }

void ShowVerticalMethod(Window hDlg, int listId) {
    const int m = g_Vertical.method;
    // A method outside 0 to kMethodCount - 1 shows no selection instead of a wrong line.
    ListSelect(hDlg, listId, m >= 0 && m < kMethodCount ? m : -1);
}

// Bed table and bed extrapolation exclude each other: switching one on clears the other's flag and
// box. Switching one off leaves the other alone, so both may be off. The ids are passed in so that
// dialogs with other ids can share this.
void BedBoxClicked(Window hDlg, int id, int tableId, int extraId) {
    const std::int32_t on = IsChecked(hDlg, id) ? 1 : 0;
    std::int32_t& flag = id == tableId ? g_UseBedTable : g_UseBedExtrapolation;
    std::int32_t& other = id == tableId ? g_UseBedExtrapolation : g_UseBedTable;
    flag = on;
    if (on) {
        other = 0;
        SetCheck(hDlg, id == tableId ? extraId : tableId, false);
    }
}

// The list line owns the returned vertical. The pointer holds until the line's copy is deleted, at
// the latest in the next Reload; null when the line has no copy.
VERTICAL* VerticalCopy(Window hDlg, int index) {
    intptr_t d = ListData(hDlg, IDC_VERTICALS, index);
    return d == LB_ERR ? nullptr : reinterpret_cast<VERTICAL*>(d);
}

// Replaces the text of a line by deleting and inserting it again. The data pointer is carried
// over, so the vertical itself is neither copied nor freed, and the selection lost with the old
// line is set again.
void RenewVerticalLine(Window hDlg, int index, const VERTICAL& v) {
    if (index < 0 || index >= ListCount(hDlg, IDC_VERTICALS)) return;
    const bool selected = ListSelection(hDlg, IDC_VERTICALS) == index;
    intptr_t data = ListData(hDlg, IDC_VERTICALS, index);
    ListDelete(hDlg, IDC_VERTICALS, index);
    ListInsert(hDlg, IDC_VERTICALS, index, FormatVerticalLine(v));
    ListSetData(hDlg, IDC_VERTICALS, index, data);
    if (selected) ListSelect(hDlg, IDC_VERTICALS, index);
}

void StepVerticalList(Window owner, bool next) {
    const Window list = g_hVerticalList;
    const int n = list != kNoWindow ? ListCount(list, IDC_VERTICALS) : 0;
    if (n <= 0) return;
    int sel = ListSelection(list, IDC_VERTICALS);
    if (sel == LB_ERR || sel >= n || static_cast<std::uint32_t>(sel) > g_FluegelMeas.verticalCount) {
        sel = 0;
        ListSelect(list, IDC_VERTICALS, 0);
    }
    if (VERTICAL* copy = VerticalCopy(list, sel)) {
        // A finished measurement keeps its stored values; edits in g_Vertical are dropped when
        // moving on.
        if (g_FluegelMeas.finished != 1) *copy = g_Vertical;
        RenewVerticalLine(list, sel, *copy);
    }
    if (next && sel + 1 < n) ++sel;
    if (!next && sel > 0) --sel;
    ListSelect(list, IDC_VERTICALS, sel);
    if (VERTICAL* now = VerticalCopy(list, sel))
        g_Vertical = *now;
    else
        ShowMessage(owner, u"Speicher-Fehler!", u"Messung", BOX_YESNO | BOX_ICON_ERROR);
}

namespace {

// As wParam of WM_USER this saves without the reload that WMU_RELOAD brings.
constexpr int WMU_SAVE = 40017;

KitAsker s_ask;
FontHandle s_bigFont = 0;
// Point buffer for one curve at a time, as long as the sample buffer. Null means the allocation
// failed, which Reload checks before loading.
std::unique_ptr<Point[]> s_poly;
int s_selection = 0;  // restored after each reload; -1: none
bool s_ready = false;  // the dialog has been initialised (paints before are empty)
// The file holds more verticals than a measurement can: it is shown, but
// nothing may write it, or the verticals behind the first 100 would be lost.
bool s_readOnly = false;

const char16_t* kMeasCaption = u"Messung";

std::u16string MeasFile() { return std::u16string(SlotView(g_MeasFileName)); }

bool AskYesNo(Window owner, const std::u16string& text, const char16_t* caption, unsigned icon = BOX_ICON_ERROR) {
    return ShowMessage(owner, text, caption, BOX_YESNO | icon) == ID_YES;
}

// ---- The list and its copies ----------------------------------------------------

std::vector<VERTICAL*> Copies(Window hDlg) {
    std::vector<VERTICAL*> out;
    const int n = ListCount(hDlg, IDC_VERTICALS);
    for (int i = 0; i < n; ++i)
        if (VERTICAL* v = VerticalCopy(hDlg, i)) out.push_back(v);
    return out;
}

// The copies go before the lines, because the list data holds the only pointers to them.
void ReleaseCopies(Window hDlg) {
    for (VERTICAL* v : Copies(hDlg)) delete v;
    ListClear(hDlg, IDC_VERTICALS);
}

void AddGraphEntry(const VERTICAL& v) {
    // Entries beyond kSampleSlots are left out of the graph; the vertical still stands in the
    // list.
    if (g_Samples && g_SampleCount < kSampleSlots) g_Samples[g_SampleCount++] = GraphEntryOf(v);
}

// A copy of v as a new line at index (-1: the end). False when nothing could
// be added; "Fehler bei Vertikale lesen" when the copy could not be attached.
bool AddVertical(Window hDlg, const VERTICAL& v, int index = -1) {
    VERTICAL* copy = new (std::nothrow) VERTICAL{};
    if (!copy) return false;
    *copy = v;
    SlotTerminate(copy->remark);
    int at = ListInsert(hDlg, IDC_VERTICALS, index, FormatVerticalLine(*copy));
    if (at == LB_ERR || ListSetData(hDlg, IDC_VERTICALS, at, reinterpret_cast<intptr_t>(copy)) == LB_ERR) {
        ShowMessage(hDlg, u"Fehler bei Vertikale lesen", nullptr, BOX_ICON_ERROR);
        delete copy;
        // True all the same, so that Reload goes on with the remaining verticals; only a failed
        // allocation ends the load.
        return true;
    }
    AddGraphEntry(*copy);
    g_FluegelMeas.lastVertical = copy->number;
    return true;
}

// ---- Table, identity, flags ------------------------------------------------------------

void ShowIdentity(Window hDlg) {
    std::u16string o(SlotView(g_Station.owner)), n(SlotView(g_Station.stationNumber)), s(SlotView(g_Station.stationName));
    SetItemText(hDlg, IDC_IDENTITY, Format(u"%s %s %s", o.c_str(), n.c_str(), s.c_str()));
}

void ShowFlags(Window hDlg) {
    SetCheck(hDlg, IDC_BED_TABLE, g_UseBedTable == 1);
    SetCheck(hDlg, IDC_BED_EXTRA, g_UseBedExtrapolation == 1);
    SetCheck(hDlg, IDC_SIMPSON, g_UseSimpson == 1);
}

void ReadFlags(Window hDlg) {
    g_UseBedTable = IsChecked(hDlg, IDC_BED_TABLE) ? 1 : 0;
    g_UseBedExtrapolation = IsChecked(hDlg, IDC_BED_EXTRA) ? 1 : 0;
    g_UseSimpson = IsChecked(hDlg, IDC_SIMPSON) ? 1 : 0;
}

// The table is three lists side by side, each row adding one line to each, so that equal indexes
// belong together.
void FillTable(Window hDlg) {
    for (int id : {IDC_LABELS, IDC_FIRST, IDC_SECOND}) ListClear(hDlg, id);
    for (const auto& row : FluegelResultsRows(g_FluegelMeas)) {
        ListAdd(hDlg, IDC_LABELS, row[0]);
        ListAdd(hDlg, IDC_FIRST, row[1]);
        ListAdd(hDlg, IDC_SECOND, row[2]);
    }
    SetItemText(hDlg, IDC_READOUT, DischargeText(g_FluegelMeas.result));
}

// The station in memory takes the measurement's identity, unless that
// identity could not name a file.
void TakeIdentity(Window hDlg) {
    const FLUEGELMEAS& m = g_FluegelMeas;
    if (IsSafeKey(SlotView(m.ownerCopy)) && IsSafeKey(SlotView(m.stationNumberCopy))) {
        IdentityToStation(m, g_Station);
    } else {
        std::u16string o(SlotView(m.ownerCopy)), n(SlotView(m.stationNumberCopy));
        ShowMessage(hDlg,
                    Format(u"Die Messung tr\u00E4gt eine unzul\u00E4ssige Stationskennung: %s-%s\r\nDie Station bleibt "
                           u"unver\u00E4ndert.",
                           o.c_str(), n.c_str()),
                    nullptr, BOX_OK | BOX_ICON_ERROR);
    }
    ShowIdentity(hDlg);
    SetItemText(hDlg, IDC_START, FluegelStartText(m));
}

// On the handheld, table and graph take turns: the box hides the three lists while the graph is
// shown. The desktop shows both.
void ShowGraphOrTable(Window hDlg) {
    if (!kHandheld) return;
    const bool graph = IsChecked(hDlg, IDC_GRAPH_BOX);
    for (int id : {IDC_LABELS, IDC_FIRST, IDC_SECOND}) ShowItem(hDlg, id, !graph);
    InvalidateWindow(hDlg, nullptr, true);
}

void Repaint(Window hDlg) { InvalidateWindow(hDlg, nullptr, true); }

// Declared ahead because the loading code can end the dialog, while closing is defined further
// down.
void EndWithoutMemory(Window hDlg, const char16_t* text);
void EndDialogWith(Window hDlg);

// ---- Loading -------------------------------------------------------------------------

void TakeToday(SYSTEMTIME& t) { StampLocalTime(t, StampTo::Day); }

int RunParameters(Window hDlg) { return static_cast<int>(RunDialog(IDD_FLUEGEL_MEAS_PARAM, hDlg, FluegelMeasParamDlgProc)); }

// The measurement closed last as the template of this new one; false when
// there is none to take.
bool TakeTemplate(Window hDlg) {
    std::u16string path(SlotView(g_TemplatePath));
    if (!FileExists(path)) return false;  // an old path names no file to create
    FLUEGELMEAS t{};
    std::vector<VERTICAL> verticals;
    FluegelReadResult r = ReadFluegelMeas(path, t, verticals, VerticalLimit::All);
    if (!r.opened || !r.existing) return false;
    FLUEGELMEAS& m = g_FluegelMeas;
    m = t;
    // Only the plan carries over from the template; results, gauge statistics and the finished
    // flag belong to the old measurement.
    m.result = m.result2 = 0;
    m.gaugeDelta = m.gaugeStdDev = 0;
    m.finished = 0;
    std::memset(m.reserved484, 0, sizeof m.reserved484);
    // Day and month 0 stand for "no date yet". OpenNewMeasurement stamps the start with today
    // right after this function.
    m.start = SYSTEMTIME{2006, 0, 0, 0, 0, 0, 0, 0};
    m.end = m.start;
    // Must run before the loop, which needs the typed number of verticals and the typed gauge
    // level.
    RunParameters(hDlg);
    for (VERTICAL& v : verticals) {
        // The typed count limits what is taken: with 12 verticals in the template and 8 typed, the
        // first 8 are added. With 6 in the template and 10 typed, all 6 are added and
        // AskMissingVerticals asks for the other 4.
        if (static_cast<std::uint32_t>(ListCount(hDlg, IDC_VERTICALS)) >= std::min<std::uint32_t>(m.verticalCount, kProfilePoints))
            break;
        SlotTerminate(v.remark);
        ClearVertical(v);
        if (g_GaugeChanged == 1) {
            // The bed stays where it was and the water depth follows the new gauge: gauge 2.50
            // over bed level 1.10 gives 1.40 m. The point depths depend on it and are worked out
            // afterwards.
            v.waterDepth = m.startLevel - v.bedLevel;
            CalcPointDepths(v, m, s_ask);
        }
        g_Vertical = v;
        AddVertical(hDlg, v);
    }
    return true;
}

// Starts a measurement whose file did not exist with content. A date already present marks a
// prepared measurement, and the user is asked whether to measure it now; without a date the last
// measurement is offered as template.
void OpenNewMeasurement(Window hDlg) {
    FLUEGELMEAS& m = g_FluegelMeas;
    // Reload has switched the wait cursor on; it is taken back before the questions appear.
    ShowWaitCursor(false);
    g_GaugeChanged = 0;
    bool templ = false;
    const SYSTEMTIME& s = m.start;
    if (s.day != 0 || s.month != 0) {
        if (AskYesNo(hDlg,
                     Format(u"Soll Messung vom\r\n%02u.%02u.%02d %02u:%02u\r\ngemessen werden?", unsigned{s.day},
                            unsigned{s.month}, int{s.year}, unsigned{s.hour}, unsigned{s.minute}),
                     kMeasCaption))
            TakeToday(m.start);
    } else {
        if (SlotLen(g_TemplatePath) > 2 && AskYesNo(hDlg, u"Soll letzte Messung als Vorlage verwendet werden?", kMeasCaption))
            templ = TakeTemplate(hDlg);
        g_TemplateUsed = templ ? 1 : 0;
        TakeToday(m.start);
    }
    // TakeTemplate has already run the parameter dialog, so it is not shown twice.
    if (!templ) RunParameters(hDlg);
    IdentityFromStation(m, g_Station);
    m.kind = g_Settings.deviceType;
    ShowItem(hDlg, IDC_DELETE, true);
}

// Compares the identity stored in the measurement with the station in memory and lets the user
// bring owner and station number into line. A finished measurement also loses its delete button.
void OpenExistingMeasurement(Window hDlg) {
    FLUEGELMEAS& m = g_FluegelMeas;
    if (m.finished == 1) ShowItem(hDlg, IDC_DELETE, false);
    std::u16string copy(SlotView(m.ownerCopy)), own(SlotView(g_Station.owner));
    if (copy != own &&
        AskYesNo(hDlg, Format(u"Soll Datenherr in der Messung %s auf %s ge\u00E4ndert werden?", copy.c_str(), own.c_str()),
                 kMeasCaption))
        SlotCopy(m.ownerCopy, g_Station.owner);
    if (SlotView(m.stationNumberCopy) != SlotView(g_Station.stationNumber)) {
        // A stored number of fewer than two characters counts as missing and is filled in without
        // a question.
        bool take = SlotLen(m.stationNumberCopy) < 2;
        if (!take) {
            std::u16string stored(SlotView(m.stationNumberCopy)), current(SlotView(g_Station.stationNumber));
            take = AskYesNo(hDlg,
                            Format(u"Soll die Stationsnummer in der Messung %s auf %s ge\u00E4ndert werden?",
                                   stored.c_str(), current.c_str()),
                            kMeasCaption);
        }
        if (take) {
            // Unlocks even a finished measurement for the write in Reload, so that the new station
            // number reaches the file; Reload then sets the lock again.
            g_MeasLocked = 0;
            SlotCopy(m.stationNumberCopy, g_Station.stationNumber);
            SlotCopy(m.stationNameCopy, g_Station.stationName);
        }
    }
}

// False, after telling the user, when the file could not be written; it
// then stays as it was.
bool WriteMeasurement(Window hDlg, bool keepPlannedCount) {
    std::vector<VERTICAL*> copies = Copies(hDlg);
    if (WriteFluegelMeas(MeasFile(), g_FluegelMeas, copies, keepPlannedCount)) return true;
    ShowMessage(hDlg, kRecordWriteError, nullptr, BOX_ICON_ERROR);
    return false;
}

// The verticals planned but not yet there are asked one after the other.
void AskMissingVerticals(Window hDlg) {
    FLUEGELMEAS& m = g_FluegelMeas;
    for (;;) {
        // The number of lines is both the index and the number of the next vertical, so the loop
        // advances only when AddVertical has added a line.
        const std::uint32_t i = static_cast<std::uint32_t>(ListCount(hDlg, IDC_VERTICALS));
        if (i >= std::min<std::uint32_t>(m.verticalCount, kProfilePoints)) break;
        g_Vertical.number = i;
        g_Vertical.x = 0;
        g_Vertical.pointCount = 0;
        ClearVertical(g_Vertical);
        intptr_t r = RunDialog(IDD_VERTICAL_PARAM, hDlg, VerticalParamDlgProc);
        // Positions of the first half are recorded and passed on to DistributeVerticals: with 10
        // planned verticals those of 0 to 4, entered one by one.
        if (i < m.verticalCount / 2) {
            g_PlannedX[i] = g_Vertical.x;
            DistributeVerticals(m.verticalCount, i);
        }
        if (r < 1) {
            // Cancelling cuts the plan to what exists: 10 planned and cancelled at index 6 leaves
            // a count of 6, so the next reload does not ask again.
            m.verticalCount = i;
            break;
        }
        if (!AddVertical(hDlg, g_Vertical)) break;
    }
}

// A measurement that could not be read is never written: the dialog says
// so and ends, and the file stays as it is.
void EndUnreadable(Window hDlg) {
    const std::u16string name = MeasFile();
    ShowMessage(hDlg,
                Format(u"Die Messung %s kann nicht gelesen werden!\r\nSie ist vielleicht schreibgesch\u00FCtzt oder in "
                       u"einem anderen Programm ge\u00F6ffnet.\r\nDie Messung bleibt unver\u00E4ndert.",
                       name.c_str()),
                kMeasCaption, BOX_ICON_ERROR);
    EndDialogWith(hDlg);
}

// The commands that would change a measurement that is shown read-only.
void OfferNoChanges(Window hDlg) {
    for (int id : {IDC_MEASURE, IDC_DELETE, IDC_CALC, IDC_NEW, IDC_FINISHED}) EnableItem(hDlg, id, false);
    ShowMessage(hDlg,
                u"Die Messung enth\u00E4lt mehr als 100 Vertikalen, mehr als das Programm bearbeiten kann.\r\n"
                u"Gezeigt werden die ersten 100; die Messung wird nicht ver\u00E4ndert.",
                kMeasCaption, BOX_ICON_ERROR);
}

// False when the dialog has ended.
bool Reload(Window hDlg) {
    // InitDialog allocates without reporting a failure; a missing buffer is noticed here.
    if (!g_Samples || !s_poly) {
        EndWithoutMemory(hDlg, u"Zuwenig  Speicher!");
        return false;
    }
    ShowWaitCursor(true);
    ShowFlags(hDlg);
    // no line selected stays so; the first load after opening selects line 0
    if (ListCount(hDlg, IDC_VERTICALS) > 0) s_selection = ListSelection(hDlg, IDC_VERTICALS);
    for (int id : {IDC_LABELS, IDC_FIRST, IDC_SECOND}) ListClear(hDlg, id);
    // From here on, pointers obtained earlier from VerticalCopy or Copies are invalid. Callers
    // have to fetch them again after a reload.
    ReleaseCopies(hDlg);
    ShowIdentity(hDlg);
    g_FluegelMeas.lastVertical = 0;
    g_SampleCount = 0;

    // Read into a local header first, so that a file that cannot be opened does not replace
    // g_FluegelMeas.
    FLUEGELMEAS header{};
    std::vector<VERTICAL> verticals;
    FluegelReadResult r = ReadFluegelMeas(MeasFile(), header, verticals);
    if (!r.opened) {
        ShowWaitCursor(false);
        EndUnreadable(hDlg);
        return false;
    }
    g_FluegelMeas = header;
    // An upgraded file counts as unlocked, so that it is written back below even when the
    // measurement is finished.
    g_MeasLocked = r.upgraded ? 0 : g_FluegelMeas.finished;
    g_TemplateUsed = 0;
    // The message is shown once per opening: s_readOnly is still false only at the first load that
    // finds too many verticals.
    const bool tellReadOnly = r.overfull && !s_readOnly;
    if (r.overfull) s_readOnly = true;
    if (s_readOnly) {
        // no question whose answer could not be stored
        if (g_FluegelMeas.finished == 1) ShowItem(hDlg, IDC_DELETE, false);
        // Locks an unfinished measurement as well, which also skips the write further down.
        g_MeasLocked = 1;
    } else if (r.existing) {
        OpenExistingMeasurement(hDlg);
    } else {
        OpenNewMeasurement(hDlg);
    }
    SetCheck(hDlg, IDC_FINISHED, g_FluegelMeas.finished == 1);
    TakeIdentity(hDlg);
    FillTable(hDlg);
    // With a template the lines are already in the list; adding the file's verticals too would mix
    // both.
    if (!g_TemplateUsed) {
        for (const VERTICAL& v : verticals) {
            g_Vertical = v;
            if (!AddVertical(hDlg, v)) {
                ShowWaitCursor(false);
                EndWithoutMemory(hDlg, u"Out of memory");
                return false;
            }
        }
    }
    ListSelect(hDlg, IDC_VERTICALS, s_selection);
    // Unlocked here means unfinished, upgraded, or given a new station number. The lock is set
    // back to the finished flag before writing, so a finished measurement is written once and then
    // stays locked.
    if (g_MeasLocked == 0) {
        g_MeasLocked = g_FluegelMeas.finished;
        // Written with the planned count kept, since the list may still be short of verticals that
        // AskMissingVerticals is about to ask for.
        WriteMeasurement(hDlg, true);
    }
    if (tellReadOnly) OfferNoChanges(hDlg);
    AskMissingVerticals(hDlg);
    g_FluegelMeas.lastVertical = 0;
    // Only now are all entries present, including the verticals just asked for, so the scales
    // cover the whole section.
    ComputeGraphScales(g_SectionGraph, g_Samples, g_SampleCount);
    Repaint(hDlg);
    ShowWaitCursor(false);
    return true;
}

// After a save that failed: the dialog keeps what it holds in memory, so
// that the user can save again; table and graph show that state.
void ShowUnsaved(Window hDlg) {
    FillTable(hDlg);
    // The graph entries were made at the last load and do not know the edits since; they are built
    // again from the copies.
    g_SampleCount = 0;
    for (VERTICAL* v : Copies(hDlg)) AddGraphEntry(*v);
    ComputeGraphScales(g_SectionGraph, g_Samples, g_SampleCount);
    Repaint(hDlg);
}

// False when the file should have been written and could not be.
bool Save(Window hDlg) {
    // Having nothing to write is a success, so that callers go on to reload or close.
    if (g_MeasLocked == 1 || s_readOnly) return true;
    return WriteMeasurement(hDlg, false);
}

// False when the dialog has ended. A failed save skips the reload, which
// would show the old file and drop the edit.
bool SaveAndReload(Window hDlg) {
    if (!Save(hDlg)) {
        ShowUnsaved(hDlg);
        return true;
    }
    return Reload(hDlg);
}

// ---- Opening and closing -----------------------------------------------------------

void FreeBuffers() {
    // Also clears the count, the pointer and the font handle, so a further call finds nothing to
    // release twice.
    FreeSamples();
    g_SampleCount = 0;
    s_poly.reset();
    if (s_bigFont) FreeFont(s_bigFont);
    s_bigFont = 0;
}

void ClosePortIfOpen() {
    // A handle of -1 means that no port is open.
    if (g_hComm.load() != -1) ClosePort(g_hComm.load());
}

// Every way out of the dialog: the port closed, copies and buffers released.
void EndDialogWith(Window hDlg) {
    ClosePortIfOpen();
    ReleaseCopies(hDlg);
    FreeBuffers();
    s_ready = false;
    // Cleared only when it still names this dialog, so that another one registered since keeps its
    // list.
    if (g_hVerticalList == hDlg) g_hVerticalList = kNoWindow;
    EndDialog(hDlg, 1);
}

void EndWithoutMemory(Window hDlg, const char16_t* text) {
    ShowMessage(hDlg, text, nullptr, BOX_ICON_ERROR);
    EndDialogWith(hDlg);
}

// Sets globals and buffers to a known state and then loads. Reload comes last because it may
// already end the dialog.
void InitDialog(Window hDlg) {
    // nothing of the measurement shown before carries over
    s_selection = 0;
    s_readOnly = false;
    g_FluegelMeas = FLUEGELMEAS{};
    g_MeasLocked = 1;  // until the file has been read
    g_TemplateUsed = 0;
    g_GaugeChanged = 0;
    g_SampleCount = 0;
    g_hVerticalList = hDlg;
    SectionGraph& g = g_SectionGraph;
    g = SectionGraph{};
    const Rect r = GraphPixels(hDlg, kHandheld ? Rect{0, 30, 120, 90} : Rect{200, 18, 510, 216});
    // Not a real rectangle: left and top carry the margins around the graph, right and bottom the
    // arm lengths of the point crosses.
    const Rect mr = GraphPixels(hDlg, kHandheld ? Rect{4, 2, 2, 2} : Rect{10, 10, 2, 2});
    g.left = r.left, g.top = r.top, g.right = r.right, g.bottom = r.bottom;
    g.mx = mr.left, g.my = mr.top, g.crossW = mr.right, g.crossH = mr.bottom;
    s_bigFont = MakeFont(g_LogFontBig);
    SetItemFont(hDlg, IDC_READOUT, s_bigFont);
    // The point buffer is allocated only when the samples were; Reload refuses to go on if either
    // is missing.
    if (AllocSamples()) s_poly.reset(new (std::nothrow) Point[kSampleSlots]());
    g_GaugeOffset = 0;
    ShowIdentity(hDlg);
    // Each opening starts with the bed table on and extrapolation and Simpson off; the boxes get
    // these values in Reload.
    g_UseBedTable = 1;
    g_UseBedExtrapolation = 0;
    g_UseSimpson = 0;
    if (kHandheld) SetCheck(hDlg, IDC_GRAPH_BOX, true);
    ShowGraphOrTable(hDlg);
    s_ready = true;
    Reload(hDlg);
}

// Saves and leaves. Only after a successful save does the file become the template for the next
// new measurement.
void Close(Window hDlg) {
    ClosePortIfOpen();
    if (!Save(hDlg)) {
        ShowUnsaved(hDlg);  // the dialog stays open: nothing measured is lost
        return;
    }
    SlotCopy(g_TemplatePath, g_MeasFileName);
    EndDialogWith(hDlg);
}

// Leaves without saving. What earlier commands saved stays in the file; only changes since then
// are dropped, and the user is told so unless the measurement is locked.
void Abort(Window hDlg) {
    ClosePortIfOpen();
    SlotCopy(g_TemplatePath, g_MeasFileName);
    if (g_MeasLocked != 1) ShowMessage(hDlg, u"\u00C4nderungen werden verworfen!", kMeasCaption, BOX_ICON_ERROR);
    EndDialogWith(hDlg);
}

// ---- Commands ---------------------------------------------------------------------------

void Measure(Window hDlg) {
    // Opens the point dialog on the selected vertical, or on the first one when no usable line is
    // selected. The dialog works on g_Vertical; its result goes back into the list copy and from
    // there into the file.
    const int n = ListCount(hDlg, IDC_VERTICALS);
    if (n <= 0 || s_readOnly) return;
    int sel = ListSelection(hDlg, IDC_VERTICALS);
    if (sel == LB_ERR || sel >= n || static_cast<std::uint32_t>(sel) > g_FluegelMeas.verticalCount) {
        sel = 0;
        ListSelect(hDlg, IDC_VERTICALS, 0);
    }
    VERTICAL* copy = VerticalCopy(hDlg, sel);
    if (!copy) {
        ShowMessage(hDlg, u"Speicher-Fehler!", kMeasCaption, BOX_YESNO | BOX_ICON_ERROR);
        return;
    }
    g_Vertical = *copy;
    intptr_t r = RunDialog(IDD_MEASURE_POINTS, hDlg, MeasurePointsDlgProc);
    // After a cancel, or with a finished measurement, the list copy keeps its old values.
    if (r >= 1 && g_FluegelMeas.finished != 1) {
        // the point dialog may have moved on to another vertical
        int now = ListSelection(hDlg, IDC_VERTICALS);
        // Without a selection the result goes to the line the dialog was opened with.
        if (now == LB_ERR) now = sel;
        if (VERTICAL* target = VerticalCopy(hDlg, now)) {
            *target = g_Vertical;
            RenewVerticalLine(hDlg, now, *target);
        }
    }
    // Runs after a cancel too, because StepVerticalList stores verticals in their copies while a
    // dialog is still open.
    SaveAndReload(hDlg);
}

// Offers the selected vertical first. Answering No, or having no selection, leads to the question
// about the whole measurement. Finished measurements and users without permission are turned away
// before either question.
void Delete(Window hDlg) {
    static const char16_t* kCaption = u"Messung l\u00F6schen";
    if (s_readOnly) return;
    if (g_FluegelMeas.finished == 1) {
        ShowMessage(hDlg, u"Messung bereits abgeschlossen!", kCaption, BOX_ICON_ERROR);
        return;
    }
    if (!g_MayChange) {
        ShowNoPermission();
        return;
    }
    const int sel = ListSelection(hDlg, IDC_VERTICALS);
    if (sel != LB_ERR && AskYesNo(hDlg, u"Wollen Sie die Vertikale l\u00F6schen?", kCaption, 0)) {
        // The copy is freed before its line, which holds the only pointer to it.
        delete VerticalCopy(hDlg, sel);
        ListDelete(hDlg, IDC_VERTICALS, sel);
        SaveAndReload(hDlg);
        return;
    }
    if (AskYesNo(hDlg, u"Wollen Sie die ganze Messung wirklich l\u00F6schen?", kCaption, 0)) {
        DeleteFileAt(MeasFile());
        // Ends without Save, which would create the deleted file again.
        EndDialogWith(hDlg);
        return;
    }
    SaveAndReload(hDlg);
}

// Lets the user edit the parameters of the selected vertical in g_Vertical; cancelling leaves the
// list copy untouched.
void Show(Window hDlg) {
    const int sel = ListSelection(hDlg, IDC_VERTICALS);
    VERTICAL* copy = sel == LB_ERR ? nullptr : VerticalCopy(hDlg, sel);
    if (!copy) return;
    g_Vertical = *copy;
    intptr_t r = RunDialog(IDD_VERTICAL_PARAM, hDlg, VerticalParamDlgProc);
    // Measure takes its vertical from the selection, so the edited line has to be the selected one
    // before it is called.
    ListSelect(hDlg, IDC_VERTICALS, sel);
    if (r < 1) return;
    *copy = g_Vertical;
    RenewVerticalLine(hDlg, sel, *copy);
    if (r == VerticalParamIds::IDC_MEASURE)
        Measure(hDlg);
    else
        SaveAndReload(hDlg);
}

// Takes the method flags from the boxes, calculates the section from the list copies and stores
// the result. If the calculation is refused, nothing is saved or reloaded.
void Calculate(Window hDlg) {
    if (s_readOnly) return;
    ReadFlags(hDlg);
    std::vector<VERTICAL*> copies = Copies(hDlg);
    if (CalcSection(g_FluegelMeas, copies, s_ask) == SectionOutcome::Refused) return;
    SetCheck(hDlg, IDC_FINISHED, g_FluegelMeas.finished == 1);
    SetItemText(hDlg, IDC_READOUT, DischargeText(g_FluegelMeas.result));
    SaveAndReload(hDlg);
}

// Where a new vertical goes; -1 when none is created.
int NewVerticalPlace(Window hDlg) {
    const int n = ListCount(hDlg, IDC_VERTICALS);
    const int sel = ListSelection(hDlg, IDC_VERTICALS);
    VERTICAL* selected = sel == LB_ERR ? nullptr : VerticalCopy(hDlg, sel);
    FLUEGELMEAS& m = g_FluegelMeas;
    // The handheld does not ask: the new vertical goes before the selected one, or to the end
    // without a selection.
    if (kHandheld) {
        if (selected) {
            g_Vertical.number = selected->number;
            g_Vertical.x = selected->x;
        } else {
            g_Vertical.number = m.verticalCount;
            g_Vertical.bedLevel = 0;
        }
        g_Vertical.method = m.defaultMethod;
        g_Vertical.pointCount = DefaultPointCount(g_Vertical.method, g_Vertical.pointCount);
        ClearVertical(g_Vertical);
        return selected ? sel : n;
    }
    intptr_t where = RunDialog(IDD_INSERT_POSITION, hDlg, InsertPositionDlgProc);
    // A dialog result outside 1 to 4 is treated as "before the first".
    if (where < 1 || where > 4) where = 2;
    bool reduced = false;
    // A reduction makes sense only at the banks, so it is not asked for places next to a selected
    // vertical.
    if (where == 1 || where == 2) reduced = RunDialog(IDD_EDGE_REDUCTION, hDlg, EdgeReductionDlgProc) == 1;
    int at = where == 2 ? 0 : n;
    if (where == 3 || where == 4) {
        if (!selected) {
            ShowMessage(hDlg, u"Keine Vertikale ausgew\u00E4hlt. Erstelle keine Vertikale!", u"Neue Vertikale", BOX_OK);
            return -1;
        }
        g_Vertical.x = selected->x;
        g_Vertical.number = where == 3 ? selected->number : selected->number + 1;
        at = where == 3 ? sel : sel + 1;
    }
    g_Vertical.method = m.defaultMethod;
    g_Vertical.pointCount = DefaultPointCount(g_Vertical.method, g_Vertical.pointCount);
    // The neighbour at the chosen bank: the first line for place 2, otherwise the last; none in an
    // empty list, which then gives a cleared vertical.
    VERTICAL* edge = n > 0 ? VerticalCopy(hDlg, where == 2 ? 0 : n - 1) : nullptr;
    if (reduced && edge) {
        // The whole neighbour is copied, which also replaces the method and point count set above,
        // and is then reduced.
        g_Vertical = *edge;
        ReduceEdgeVertical(g_Vertical, g_EdgeReduction);
    } else {
        ClearVertical(g_Vertical);
    }
    return at;
}

void NewVertical(Window hDlg) {
    if (s_readOnly) return;
    if (ListCount(hDlg, IDC_VERTICALS) >= static_cast<int>(kProfilePoints)) {
        ShowMessage(hDlg, u"Eine Messung fasst h\u00F6chstens 100 Vertikalen. Erstelle keine Vertikale!",
                    u"Neue Vertikale", BOX_ICON_ERROR);
        return;
    }
    const int at = NewVerticalPlace(hDlg);
    if (at < 0) return;
    intptr_t r = RunDialog(IDD_VERTICAL_PARAM, hDlg, VerticalParamDlgProc);
    if (r < 1) return;
    // Raised only after the dialog was confirmed. Going from 8 lines with count 8 to 9 with count
    // 9 keeps AskMissingVerticals from asking for another one during the reload.
    g_FluegelMeas.verticalCount += 1;
    if (!AddVertical(hDlg, g_Vertical, at)) return;
    // Reload remembers the selected line and restores it, so Measure afterwards opens on the new
    // vertical.
    ListSelect(hDlg, IDC_VERTICALS, at);
    // False means the dialog has ended and its list must not be used any more.
    if (!SaveAndReload(hDlg)) return;
    if (r == VerticalParamIds::IDC_MEASURE) Measure(hDlg);
}

// Changes the flag in memory only; the next save writes it. Marking as finished leaves
// g_MeasLocked alone, so that this save still goes through, and the reload after it sets the lock.
void Finished(Window hDlg) {
    const char16_t* kCaption = u"f-Wert";
    if (s_readOnly) {
        SetCheck(hDlg, IDC_FINISHED, g_FluegelMeas.finished == 1);
        return;
    }
    if (IsChecked(hDlg, IDC_FINISHED)) {
        if (ShowMessage(ForegroundWindow(), u"Soll Messung als Fertig markiert werden?", kCaption, BOX_YESNO) == ID_YES)
            g_FluegelMeas.finished = 1;
    } else if (ShowMessage(ForegroundWindow(), u"Soll Messung zur Bearbeitung freigegeben werden?", kCaption,
                           BOX_YESNO) == ID_YES) {
        g_FluegelMeas.finished = 0;
        // Without unlocking, the next save would be skipped and the file would stay finished.
        g_MeasLocked = 0;
    }
    // Shown from the flag, so that answering No turns the box back.
    SetCheck(hDlg, IDC_FINISHED, g_FluegelMeas.finished == 1);
}

// ---- The section graph ----------------------------------------------------------------

void PaintGraph(Window hDlg, DrawContext& dc) {
    // Draws the frame, then each curve through its valid entries, all from g_Samples and the
    // scales set by ComputeGraphScales. The marks of the verticals come from the list copies
    // instead.
    const SectionGraph& g = g_SectionGraph;
    dc.SetPen({PEN_SOLID, 1, RGB(0, 0, 0)});
    dc.SetBrush({RGB(255, 255, 255)});
    dc.Rectangle(g.left, g.top - g.my, g.right + g.mx, g.bottom + g.my);
    if (!g_Samples || !s_poly) return;
    const std::uint32_t count = std::min<std::uint32_t>(g_SampleCount, kSampleSlots);
    const int sel = ListSelection(hDlg, IDC_VERTICALS);
    for (int c = 0; c < kGraphCurves; ++c) {
        dc.SetPen({PEN_SOLID, g_Settings.curveWidth, g_Settings.fluegelColors[c]});
        int n = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const SAMPLE& s = g_Samples[i];
            // An entry without a value for this curve is skipped, and the line joins its
            // neighbours directly.
            if (!s.valid[c]) continue;
            s_poly[static_cast<std::size_t>(n++)] = {GraphColumn(g, s.time), GraphRow(g, c, s.value[c])};
        }
        // A polyline needs two points, so a single one is doubled.
        if (n == 1) s_poly[1] = s_poly[0], n = 2;
        if (n >= 2) dc.Polyline(s_poly.get(), n);
        // Crosses, position labels and the selection line are drawn once, in the pass of curve 0,
        // so the later curves lie over them.
        if (c != 0) continue;
        dc.SetFont(g_LogFontSmall);
        dc.SetTextColor(RGB(0, 0, 0));
        const std::vector<VERTICAL*> copies = Copies(hDlg);
        const std::size_t nv = std::min<std::size_t>(copies.size(), kProfilePoints);
        for (std::size_t i = 0; i < nv; ++i) {
            const VERTICAL& v = *copies[i];
            const int col = GraphColumn(g, static_cast<double>(GraphEntryOf(v).time));
            for (std::uint32_t k = 0; k < PointsOf(v); ++k) {
                // Point depths count down from the water surface: bed level 1.00, water depth 2.00
                // and point depth 0.50 put the cross at level 2.50, on the scale of curve 0.
                const float level = v.bedLevel + v.waterDepth - v.depth[k];
                const int row = GraphRow(g, 0, level);
                // Points with a status other than 0 take the colour of curve 1, the others colour
                // 3.
                const int m = v.status[k] != 0 ? 1 : 3;
                dc.SetPen({PEN_SOLID, 1, g_Settings.fluegelColors[m]});
                dc.MoveTo(col - g.crossW, row);
                dc.LineTo(col + g.crossW, row);
                dc.MoveTo(col, row - g.crossH);
                dc.LineTo(col, row + g.crossH);
            }
            // Remembered for Click, which passes the graph to PickVertical; the columns are
            // therefore as current as the last painting.
            g_SectionGraph.verticalPixelX[i] = col;
            dc.TextOut(col, g.bottom + g.my + 1, Format(u"%0.2f", v.x));
            if (static_cast<int>(i) == sel) {
                dc.SetPen({PEN_DOT, 1, g_Settings.fluegelColors[3]});
                dc.MoveTo(col, g.my);
                dc.LineTo(col, g.bottom + g.my);
            }
        }
    }
}

// A click above the lower edge of the graph selects the nearest vertical and measures it at once;
// a click below it, on the labels, only selects. Nothing happens while the link is busy.
void Click(Window hDlg, int x, int y) {
    if (g_LinkState.load() != LINK_IDLE) return;
    const SectionGraph& g = g_SectionGraph;
    if (!(x > g.left && x < g.right + g.mx)) return;
    const std::uint32_t n = static_cast<std::uint32_t>(ListCount(hDlg, IDC_VERTICALS));
    const std::uint32_t i = PickVertical(g, x, n);
    if (y < g.bottom) {
        if (i >= n) return;
        ListSelect(hDlg, IDC_VERTICALS, static_cast<int>(i));
        Measure(hDlg);
        return;
    }
    // An index of n or more means that no vertical was hit, and the selection is cleared.
    ListSelect(hDlg, IDC_VERTICALS, i < n ? static_cast<int>(i) : -1);
    if (i < n) s_selection = static_cast<int>(i);
    Repaint(hDlg);
}

// Before initialisation there are no scales to draw with; on the handheld the table may be shown
// in place of the graph.
bool GraphShown(Window hDlg) { return s_ready && (!kHandheld || IsChecked(hDlg, IDC_GRAPH_BOX)); }

}  // namespace

int OpenFluegelResultsDialog(Window owner, int templateId) {
    return static_cast<int>(RunDialog(templateId, owner, FluegelResultsDlgProc));
}

// With an empty path, OpenNewMeasurement no longer offers a template.
void ForgetFluegelTemplate() { g_TemplatePath[0] = 0; }

// Routes messages to the functions above. Other windows reach the dialog through WM_USER, with
// wParam choosing between reload and save.
intptr_t FluegelResultsDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
    case MSG_INITDIALOG:
        InitDialog(hDlg);
        return 1;
    case WM_USER:
        if (wParam == WMU_RELOAD) Reload(hDlg);
        else if (wParam == WMU_SAVE) Save(hDlg);
        return 1;
    case MSG_PAINT: {
        PaintScope ps(hDlg);
        if (GraphShown(hDlg)) PaintGraph(hDlg, ps.dc());
        return 0;
    }
    case MSG_LBUTTONDOWN:
        if (GraphShown(hDlg)) Click(hDlg, MouseX(lParam), MouseY(lParam));
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case IDC_MEASURE: Measure(hDlg); return 1;
        case IDC_DELETE: Delete(hDlg); return 1;
        case IDC_SHOW: Show(hDlg); return 1;
        case IDC_CALC: Calculate(hDlg); return 1;
        case IDC_NEW: NewVertical(hDlg); return 1;
        case IDC_PRINT:
            if (!kHandheld) CallWired(g_Wiring.startFluegelPrint, "startFluegelPrint", hDlg, wParam);
            return 1;
        case IDC_FINISHED: Finished(hDlg); return 1;
        case IDC_BED_TABLE:
        case IDC_BED_EXTRA: BedBoxClicked(hDlg, CommandId(wParam), IDC_BED_TABLE, IDC_BED_EXTRA); return 1;
        case IDC_SIMPSON: g_UseSimpson = IsChecked(hDlg, IDC_SIMPSON) ? 1 : 0; return 1;
        case IDC_GRAPH_BOX:
            if (kHandheld) ShowGraphOrTable(hDlg);
            return 1;
        case IDC_LABELS:
            // A double click on the label column opens the measurement's parameters again, but not
            // while the link is in use.
            if (CommandCode(wParam) == NOTIFY_DBLCLK && g_LinkState.load() == LINK_IDLE) {
                RunParameters(hDlg);
                SaveAndReload(hDlg);
            }
            return 1;
        case IDC_VERTICALS:
            if (CommandCode(wParam) == NOTIFY_SELCHANGE) {
                const int sel = ListSelection(hDlg, IDC_VERTICALS);
                // A lost selection does not overwrite the remembered line.
                if (sel != LB_ERR) s_selection = sel;
                Repaint(hDlg);
            } else if (CommandCode(wParam) == NOTIFY_DBLCLK) {
                Show(hDlg);
            }
            return 1;
        case IDC_CLOSE:
        // Cancelling the dialog saves like the close button; only IDC_ABORT drops changes.
        case ID_CANCEL: Close(hDlg); return 1;
        case IDC_ABORT: Abort(hDlg); return 1;
        }
        break;
    }
    return 0;
}
