/*
 * Runs the results dialog of one measurement file: it shows the record as a table of three
 * parallel lists, lets single rows be edited and starts the measuring dialog. g_SaltMeas is the
 * shared working copy. InitDialog and Refresh read it from the file g_MeasFileName, the edits
 * change it in memory, and WriteRecord puts it back whole. A record not yet measured gets its
 * number, start and parameters on opening, while a measured one is only compared with the current
 * station. Refresh does double duty: it reloads the table and, if a row is selected, first runs
 * that row's action.
 */
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "resources/ids/SaltResultsIds.h"
#include "salt/SaltDialogs.h"
#include "salt/Detect.h"
#include "salt/Finish.h"
#include "salt/SaltMeas.h"
#include "salt/SaltMeasureDlg.h"
#include "salt/SaltResultsTable.h"
#include "shell/Fonts.h"
#include "stations/MeasFiles.h"
#include "stations/Register.h"
#include "stations/Settings.h"
#include "stations/SettingsDialogs.h"

#include <cstring>

using namespace SaltResultsIds;

namespace {

// Posted to itself after the measuring dialog and a probe change.
constexpr int WMU_REFRESH = 40031;

constexpr int kTableTop = 20;   // last top index of the table scroll bar
constexpr int kTablePage = 10;

// Made at the first opening and kept for later ones.
FontHandle s_bigFont = 0;
int s_tableTop = 0;      // top index of the three lists
bool s_haveRecord = false;  // the file could be read when the dialog opened

// ---- The record, read and written whole for each access -------------------------

// The bytes read, -1 when the file could not be opened.
long ReadRecord() { return ReadSaltMeas(SlotView(g_MeasFileName), &g_SaltMeas); }

// A record that did not reach the disk is said at once; the old file stays whole.
void WriteRecord(Window hDlg) {
    if (!WriteSaltMeas(SlotView(g_MeasFileName), g_SaltMeas))
        ShowMessage(hDlg, kRecordWriteError, nullptr, BOX_OK | BOX_ICON_ERROR);
}

void TakeLocalStart() { StampLocalTime(g_SaltMeas.start, StampTo::Minute); }

int RunParameters(Window hDlg) { return static_cast<int>(RunDialog(IDD_SALT_MEAS_PARAM, hDlg, SaltMeasParamDlgProc)); }

bool Ask(Window hDlg, const std::u16string& text) {
    return ShowMessage(hDlg, text, u"Messung", BOX_YESNO | BOX_ICON_ERROR) == ID_YES;
}

// ---- The table ---------------------------------------------------------------------

void SetTitle(Window hDlg) {
    std::u16string o(SlotView(g_Station.owner)), n(SlotView(g_Station.stationNumber)), s(SlotView(g_Station.stationName));
    SetItemText(hDlg, IDC_TITLE, Format(u"%s %s %s", o.c_str(), n.c_str(), s.c_str()));
}

void ClearTable(Window hDlg) {
    for (int id : {IDC_LABELS, IDC_FIRST, IDC_SECOND}) ListClear(hDlg, id);
}

// g_CurProbe is shared with other code, so a value outside 0 to 3 shows the first probe;
// g_CurProbe itself is not corrected.
int ShownProbe() {
    return (g_CurProbe >= 0 && g_CurProbe < 4) ? g_CurProbe : 0;
}

// The station identity from the record's copies, then title, date and rows.
void FillTable(Window hDlg, bool raiseVersion) {
    const std::u16string ownerCopy = GetOwnerCopy(g_SaltMeas);
    // Both parts of the key must pass before anything is copied, so g_Station never gets a new
    // owner with an old number.
    if (IsSafeKey(ownerCopy) && IsSafeKey(SlotView(g_SaltMeas.stationNumberCopy))) {
        SlotCopy(g_Station.owner, ownerCopy);
        SlotCopy(g_Station.stationNumber, g_SaltMeas.stationNumberCopy);
        SlotCopy(g_Station.stationName, g_SaltMeas.stationNameCopy);
    } else {
        // nothing may later be named after an identity that cannot name a file
        std::u16string n(SlotView(g_SaltMeas.stationNumberCopy));
        ShowMessage(hDlg,
                    Format(u"Die Messung tr\u00E4gt eine unzul\u00E4ssige Stationskennung: %s-%s\r\nDie Station bleibt "
                           u"unver\u00E4ndert.",
                           ownerCopy.c_str(), n.c_str()),
                    nullptr, BOX_OK | BOX_ICON_ERROR);
    }
    SetTitle(hDlg);
    SetItemText(hDlg, IDC_DATE, SaltStartDateText(g_SaltMeas));
    // Done before the table is built, so the rows come from the raised record. It changes only
    // memory; the file follows with the next WriteRecord.
    if (raiseVersion) RaiseSaltMeasVersion(&g_SaltMeas);
    SaltResultsTable t = BuildSaltResultsTable(g_SaltMeas, ShownProbe(), g_Settings);
    // Each row adds one entry to all three lists. Equal indexes therefore belong together, and the
    // SALTROW values can be compared with the selection in the label list.
    for (const SaltResultRow& r : t.rows) {
        ListAdd(hDlg, IDC_LABELS, r.label);
        ListAdd(hDlg, IDC_FIRST, r.first);
        ListAdd(hDlg, IDC_SECOND, r.second);
    }
    SetItemText(hDlg, IDC_READOUT, t.readout);
    std::u16string dateText = SaltStartDateText(g_SaltMeas);
    SlotCopy(g_Station.dateText, dateText);
}

void SetProbeScroll(Window hDlg, int pos) {
    ScrollInfo si;
    si.min = 0;
    // Three probes give the range 0 to 2. The cast comes before the subtraction, so a count of 0
    // gives -1 and does not wrap.
    si.max = static_cast<int>(g_SaltMeas.probeCount) - 1;
    si.page = 1;
    si.pos = pos;
    SetScrollInfo(hDlg, IDC_PROBE_SCROLL, si, SCROLL_SET_ALL);
}

void ShowButtons(Window hDlg, bool isNew) {
    ShowItem(hDlg, IDC_MEASURE, isNew);
    ShowItem(hDlg, IDC_SHOW, !isNew);
    ShowItem(hDlg, IDC_DELETE, true);
}

// ---- Opening ------------------------------------------------------------------------

// False when the dialog has been ended.
bool OpenNewRecord(Window hDlg) {
    // A number of 0 means not yet assigned. A number already present stays, so opening the record
    // again does not rename the measurement.
    if (g_SaltMeas.number == 0) g_SaltMeas.number = MeasNumberFromTime(LocalTimeNow());
    if (g_SaltMeas.origNumber == 0) g_SaltMeas.origNumber = g_SaltMeas.number;
    bool measure = true;
    const SYSTEMTIME& s = g_SaltMeas.start;
    if (s.day != 0 || s.month != 0) {
        measure = Ask(hDlg, Format(u"Soll Messung vom\r\n%02u.%02u.%02d %02u:%02u\r\ngemessen werden?", unsigned{s.day},
                                   unsigned{s.month}, int{s.year}, unsigned{s.hour}, unsigned{s.minute}));
        // On the desktop, No closes the dialog before anything is written. On the handheld the
        // opening goes on: the old start and parameters stay, but the record still takes the
        // station identity and is written.
        if (!measure && !kHandheld) {
            EndDialog(hDlg, 1);
            return false;
        }
    }
    if (measure) {
        TakeLocalStart();
        // The result is not used: after a cancel in the parameter dialog the new start is kept and
        // the record is written all the same.
        RunParameters(hDlg);
        g_SaltMeas.saltIndex = SafeSaltIndex();
        RaiseSaltMeasVersion(&g_SaltMeas);
    }
    // Needed for both answers and before FillTable, which copies the identity from the record back
    // into g_Station.
    TakeStationIdentity(&g_SaltMeas, g_Station);
    g_SaltMeas.kind = 0;
    WriteRecord(hDlg);
    ShowButtons(hDlg, true);
    return true;
}

void OpenMeasuredRecord(Window hDlg) {
    const std::u16string copy = GetOwnerCopy(g_SaltMeas), own(SlotView(g_Station.owner));
    if (!kHandheld && copy != own &&
        Ask(hDlg, Format(u"Soll Datenherr in der Messung %s auf %s ge\u00E4ndert werden?", copy.c_str(), own.c_str())))
        SetOwnerCopy(&g_SaltMeas, own);
    if (SlotView(g_SaltMeas.stationNumberCopy) != SlotView(g_Station.stationNumber)) {
        // A number copy of fewer than two characters counts as missing and is filled without a
        // question. Number and name are replaced together, so that they keep describing the same
        // station.
        bool take = SlotLen(g_SaltMeas.stationNumberCopy) < 2;
        if (!take) {
            std::u16string numberCopy(SlotView(g_SaltMeas.stationNumberCopy)),
                number(SlotView(g_Station.stationNumber));
            take = Ask(hDlg, Format(u"Soll die Stationsnummer in der Messung %s auf %s ge\u00E4ndert werden?",
                                    numberCopy.c_str(), number.c_str()));
        }
        if (take) {
            SlotCopy(g_SaltMeas.stationNumberCopy, g_Station.stationNumber);
            SlotCopy(g_SaltMeas.stationNameCopy, g_Station.stationName);
        }
    }
    ShowButtons(hDlg, false);
}

void InitDialog(Window hDlg) {
    ScrollInfo si;
    si.min = 0;
    si.max = kTableTop;
    si.page = kTablePage;
    si.pos = 0;
    SetScrollInfo(hDlg, IDC_TABLE_SCROLL, si, SCROLL_SET_ALL);
    s_tableTop = 0;
    // Each opening starts with the first probe, whichever one was shown last.
    g_CurProbe = 0;
    if (!s_bigFont) s_bigFont = MakeFont(g_LogFontBig);
    SetItemFont(hDlg, IDC_READOUT, s_bigFont);
    SetTitle(hDlg);
    ShowItem(hDlg, IDC_SHOW, false);
    long n = ReadRecord();
    s_haveRecord = n >= 0;
    // The table stays empty, and with s_haveRecord false StoreAndClose will not write a g_SaltMeas
    // that did not come from this file.
    if (n < 0) return;
    if (IsNewSaltMeas(g_SaltMeas, n)) {
        // False means that EndDialog has been called, so there is no table left to fill.
        if (!OpenNewRecord(hDlg)) return;
    } else {
        OpenMeasuredRecord(hDlg);
    }
    FillTable(hDlg, true);
    SetProbeScroll(hDlg, 0);
}

// ---- Refresh, row actions --------------------------------------------------------------

void Refresh(Window hDlg) {
    // Must be read before ClearTable, which empties the list and with it the selection. Without a
    // selection no action runs and the table is just reloaded.
    int row = ListSelection(hDlg, IDC_LABELS);
    ClearTable(hDlg);
    // Row actions start from the record as it is on disk, which also brings in what the measuring
    // dialog has stored.
    long n = ReadRecord();
    if (n < 0) return;
    if (!IsNewSaltMeas(g_SaltMeas, n)) {
        switch (row) {
        case SALTROW_SALTMASS:
            // The record is written whichever way the parameter dialog was closed. The same holds
            // for the level and date rows.
            RunParameters(hDlg);
            WriteRecord(hDlg);
            break;
        case SALTROW_LEVEL:
            RunDialog(IDD_CONFIRM_LEVEL, hDlg, ConfirmLevelDlgProc);
            WriteRecord(hDlg);
            break;
        case SALTROW_RESULT:
            // Offered only if the two results differ. Taking it overwrites result, so the first
            // value is then gone from the record.
            if (!kHandheld && g_SaltMeas.result2 != g_SaltMeas.result &&
                Ask(hDlg, u"Soll das nachgerechnete Resultat \u00FCbernommen werden?")) {
                g_SaltMeas.result = g_SaltMeas.result2;
                WriteRecord(hDlg);
            }
            break;
        case SALTROW_TIME:
            RunDialog(IDD_SET_MEAS_DATE, hDlg, SetMeasDateDlgProc);
            WriteRecord(hDlg);
            break;
        default: break;
        }
    } else if (row != LB_ERR) {
        // A record not yet measured has the same action for every row: enter the parameters again
        // and take the current time as start. The mass just entered is also the original one.
        RunParameters(hDlg);
        g_SaltMeas.origSaltMass = g_SaltMeas.saltMass;
        TakeLocalStart();
        WriteRecord(hDlg);
    }
    FillTable(hDlg, false);
}

void Measure(Window hDlg) {
    // The posted refresh acts on the selected row, so a selection left here would open that row's
    // dialog after measuring.
    ListSelect(hDlg, IDC_LABELS, -1);
    RunDialog(IDD_SALT_MEASURE, hDlg, SaltMeasureDlgProc);
    SetProbeScroll(hDlg, ShownProbe());
    // Posted rather than called, so it runs after this command has been handled. The handler drops
    // it if the link is not idle by then.
    PostMsg(hDlg, WM_USER, WMU_REFRESH, 0);
}

void Delete(Window hDlg) {
    if (!g_MayChange) {
        ShowNoPermission();
        return;
    }
    std::u16string name(SlotView(g_MeasFileName));
    if (ShowMessage(hDlg, Format(u"Wollen Sie die Messung:%s wirklich l\u00F6schen", HostPathText(name).c_str()),
                    u"Messung l\u00F6schen",
                    BOX_YESNO) != ID_YES)
        return;
    // The data file's name is derived from the measurement's name and it goes first: if deleting
    // the measurement file fails, that file is still there for another try.
    std::u16string data = CompanionFileName(name, Companion::DataFile);
    if (!data.empty()) DeleteFileAt(data);  // failures are not reported
    DeleteFileAt(name);
    EndDialog(hDlg, 1);
}

void StoreAndClose(Window hDlg) {
    // Set before the write, so a record stored from the desktop carries version 2 in the file.
    if (!kHandheld) g_SaltMeas.version = 2;
    if (s_haveRecord) WriteRecord(hDlg);
    EndDialog(hDlg, 1);
}

void ProbeScroll(Window hDlg, unsigned code) {
    int pos = g_CurProbe;
    // Only line and page steps move the probe, each by one; other scroll codes, such as dragging,
    // do nothing.
    if (code == SCROLL_LINEUP || code == SCROLL_PAGEUP) --pos;
    else if (code == SCROLL_LINEDOWN || code == SCROLL_PAGEDOWN) ++pos;
    else return;
    // At both ends the probe stays where it is. The limit of 3 holds even if the record claims
    // more than four probes.
    if (pos < 0 || pos >= static_cast<int>(g_SaltMeas.probeCount) || pos > 3) return;
    g_CurProbe = pos;
    SetScrollPos(hDlg, IDC_PROBE_SCROLL, pos);
    // Cleared so that Refresh only reloads the table for the new probe and starts no row action.
    // If the link is busy, the probe changes but the table keeps its old contents.
    ListSelect(hDlg, IDC_LABELS, -1);
    if (g_LinkState.load() == LINK_IDLE) Refresh(hDlg);
}

void TableScroll(Window hDlg, unsigned code) {
    int pos = s_tableTop;
    switch (code) {
    case SCROLL_LINEUP: --pos; break;
    case SCROLL_LINEDOWN: ++pos; break;
    case SCROLL_PAGEUP: pos -= kTablePage; break;
    case SCROLL_PAGEDOWN: pos += kTablePage; break;
    case SCROLL_TOP: pos = 0; break;
    case SCROLL_BOTTOM: pos = kTableTop; break;
    default: return;
    }
    if (pos < 0) pos = 0;
    // Steps past an end stop there: a page down from 15 would give 25 and becomes 20.
    if (pos > kTableTop) pos = kTableTop;
    s_tableTop = pos;
    SetScrollPos(hDlg, IDC_TABLE_SCROLL, pos);
    // The lists scroll only together; with different top indexes, labels and values would no
    // longer line up.
    for (int id : {IDC_LABELS, IDC_FIRST, IDC_SECOND}) ListSetTop(hDlg, id, pos);
}

}  // namespace

int OpenSaltResultsDialog(Window owner, int templateId) {
    return static_cast<int>(RunDialog(templateId, owner, SaltResultsDlgProc));
}

intptr_t SaltResultsDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        InitDialog(hDlg);
        return 1;
    case WM_USER:
        if (wParam == WMU_REFRESH && g_LinkState.load() == LINK_IDLE) Refresh(hDlg);
        return 1;
    case MSG_HSCROLL:
        ProbeScroll(hDlg, ScrollCode(wParam));
        return 1;
    case MSG_VSCROLL:
        TableScroll(hDlg, ScrollCode(wParam));
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case IDC_LABELS:
            // Row actions read and write the record file, so they wait until the link is idle; the
            // click is dropped, not queued.
            if (g_LinkState.load() != LINK_IDLE) return 1;
            // On the handheld selecting a row is enough to start its action; the desktop needs a
            // double click.
            if (CommandCode(wParam) == NOTIFY_DBLCLK || (kHandheld && CommandCode(wParam) == NOTIFY_SELCHANGE))
                Refresh(hDlg);
            return 1;
        case IDC_MEASURE:
        case IDC_SHOW: Measure(hDlg); return 1;
        case IDC_DELETE: Delete(hDlg); return 1;
        case ID_CANCEL:
            if (kHandheld) return 1;  // the handheld stores and closes with "Beenden" only
            [[fallthrough]];
        case IDC_CLOSE: StoreAndClose(hDlg); return 1;
        // Closes without a final write; what row actions have already written stays in the file.
        case IDC_ABORT: EndDialog(hDlg, 1); return 1;
        }
        break;
    }
    return 0;
}
