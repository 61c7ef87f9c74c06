/*
 * Edits the settings record g_Settings in place while its dialog is open. Opening fills the port,
 * salt and device lists, then a WM_USER message to the dialog itself runs Refresh, which shows the
 * fields and the colours of the kind in force. Choices in the salt, device and colour lists go
 * into the record at once; the edits and check boxes follow with OK or when another device type is
 * picked. Cancel closes without storing the fields and leaves earlier list choices in place.
 * s_PortTable runs parallel to the port list, so the two must be filled together.
 */
#include "link/LinkPort.h"
#include "platform/ExtModems.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "resources/ids/SettingsIds.h"
#include "stations/Paths.h"
#include "stations/SettingsDialogs.h"
#include "stations/SettingsEdit.h"
#include "stations/SettingsFile.h"
#include "stations/Wiring.h"

#include <string>
#include <vector>

using namespace SettingsIds;

namespace {

// Kept for the whole run: the port names in the order of the port list, the
// colour chooser's custom colours and the colour list's scroll position.
std::vector<std::u16string> s_PortTable;
COLORREF s_CustomColors[16] = {};
int s_ColorScroll = 0;

// The swatches beside the colour list, in client pixels.
struct Swatches {
    // Bars start step pixels apart and are thick pixels high, which leaves 13 - 6 = 7 pixels
    // between them. The dirty rectangle must enclose all bars: on the desktop the fourth runs from
    // 225 + 3 * 13 = 264 to 270, inside 220 to 380; on the handheld from 208 to 214, inside 160 to
    // 220.
    int left, right, top, step, thick;
    Rect dirty;
};
constexpr Swatches kSwatches = kHandheld ? Swatches{30, 80, 169, 13, 6, {30, 160, 80, 220}}
                                         : Swatches{33, 77, 225, 13, 6, {30, 220, 80, 380}};
constexpr int kSwatchCount = 4;

// Returns at most kFieldChars characters; the extra element is for the terminating zero that ends
// the returned string.
std::u16string ReadField(Window hDlg, int id) {
    char16_t buf[kFieldChars + 1];
    GetItemText(hDlg, id, buf);
    return buf;
}

// Points into the record itself, so a write through the pointer changes the settings at once. The
// table follows the device type at the moment of the call; fetch the pointer again after the type
// has changed.
COLORREF* ColorTable() {
    return IsSaltKind(g_Settings.deviceType) ? g_Settings.saltColors : g_Settings.fluegelColors;
}

// Adds each entry to the list and to s_PortTable in the same step, because StorePort uses the list
// position as the index into the table. Modems come first: with two of them on the handheld,
// "COM1:" is at position 2.
void FillPortList(Window hDlg) {
    ListClear(hDlg, IDC_SET_PORT);
    s_PortTable.clear();
    if (kHandheld) {
        for (const ModemEntry& m : RegisterModemPorts()) {
            ListAdd(hDlg, IDC_SET_PORT, m.friendlyName);
            s_PortTable.push_back(m.port);
        }
    }
    for (int n = 1; n <= kComPortCount; ++n) {
        ListAdd(hDlg, IDC_SET_PORT, ComPortName(n));
        s_PortTable.push_back(ComPortName(n));
    }
}

// Selects by the saltIndex in the record, so a changed index must be stored before the call.
void FillSaltList(Window hDlg) {
    ListClear(hDlg, IDC_SET_SALT);
    for (const SALT& s : g_Settings.salts) ListAdd(hDlg, IDC_SET_SALT, SlotView(s.name));
    ListSelect(hDlg, IDC_SET_SALT, g_Settings.saltIndex);
}

// The port list's choice into the record. Without a selection (text typed
// that matches no port) the stored port stays as it was.
void StorePort(Window hDlg) {
    int sel = ListSelection(hDlg, IDC_SET_PORT);
    if (sel < 0 || sel >= static_cast<int>(s_PortTable.size())) return;
    // Two names are kept for one choice: the shown text, by which OnInit finds the entry again,
    // and the device name from the table. For a modem they can differ; for a COM port both are the
    // same, such as "COM3:".
    SlotCopy(g_Settings.portDisplay, std::u16string_view(ReadField(hDlg, IDC_SET_PORT)));
    SlotCopy(g_Settings.portDevice, std::u16string_view(s_PortTable[static_cast<std::size_t>(sel)]));
}

// A list position into a record value; no selection keeps the value.
void StoreSelection(Window hDlg, int id, std::int32_t& value, int count) {
    int sel = ListSelection(hDlg, id);
    if (sel >= 0 && sel < count) value = sel;
}

// The fields into the record, as "OK" takes them. The print title goes to
// the kind of the device type in the record at that moment.
void StoreFields(Window hDlg, bool takeDeviceType) {
    SETTINGS& s = g_Settings;
    StorePort(hDlg);
    // With OK the new type goes in before the title below picks its slot. OnDevicePicked passes
    // false, so that the title on screen still goes to the kind it was shown for.
    if (takeDeviceType) StoreSelection(hDlg, IDC_SET_DEVICE, s.deviceType, kDeviceTypeCount);
    StoreSelection(hDlg, IDC_SET_SALT, s.saltIndex, kSaltCount);
    s.startStability = StabilityFromText(ReadField(hDlg, IDC_SET_START_STAB));
    s.endStability = StabilityFromText(ReadField(hDlg, IDC_SET_END_STAB));
    s.minValue = FieldToFloat(ReadField(hDlg, IDC_SET_MIN_VALUE));
    s.startCount = FieldToInt(ReadField(hDlg, IDC_SET_START_COUNT));
    s.endCount = FieldToInt(ReadField(hDlg, IDC_SET_END_COUNT));
    s.leadIn = FieldToInt(ReadField(hDlg, IDC_SET_LEAD_IN));
    s.runOut = FieldToInt(ReadField(hDlg, IDC_SET_RUN_OUT));
    s.replayDelay = FieldToInt(ReadField(hDlg, IDC_SET_REPLAY_DELAY));
#if !RIV_HANDHELD
    s.frameWidth = FieldToByte(ReadField(hDlg, IDC_SET_FRAME));
    s.curveWidth = FieldToByte(ReadField(hDlg, IDC_SET_CURVE));
    // The title may be longer than the 79 characters ReadField returns, hence a buffer of its own;
    // the folder below is read the same way.
    char16_t title[256];
    GetItemText(hDlg, IDC_SET_TITLE, title);
    if (IsSaltKind(s.deviceType))
        SlotCopy(s.saltPrintTitle, std::u16string_view(title));
    else
        SlotCopy(s.fluegelPrintTitle, std::u16string_view(title));
    s.levelInTitle = IsChecked(hDlg, IDC_SET_LEVEL_IN_TITLE) ? 1 : 0;
    s.flowInTitle = IsChecked(hDlg, IDC_SET_FLOW_IN_TITLE) ? 1 : 0;
    s.printDetails = IsChecked(hDlg, IDC_SET_DETAILS) ? 1 : 0;
    char16_t folder[kDataFolderChars + 1];
    GetItemText(hDlg, IDC_SET_FOLDER, folder);
    SlotCopy(s.dataFolder, std::u16string_view(folder));
#endif
}

// The edits, check boxes and the data folder from the record.
void ShowFields(Window hDlg) {
    // Numbers are shown rounded to their format, and StoreFields later reads that text back: a
    // minValue of 1.27 shows as "1.3" and is stored as 1.3.
    const SETTINGS& s = g_Settings;
    SetItemText(hDlg, IDC_SET_START_STAB, StabilityText(s.startStability));
    SetItemText(hDlg, IDC_SET_END_STAB, StabilityText(s.endStability));
    SetItemText(hDlg, IDC_SET_MIN_VALUE, Format(u"%1.1f", s.minValue));
    SetItemText(hDlg, IDC_SET_START_COUNT, Format(u"%d", s.startCount));
    SetItemText(hDlg, IDC_SET_END_COUNT, Format(u"%d", s.endCount));
    SetItemText(hDlg, IDC_SET_LEAD_IN, Format(u"%d", s.leadIn));
    SetItemText(hDlg, IDC_SET_RUN_OUT, Format(u"%d", s.runOut));
    SetItemText(hDlg, IDC_SET_REPLAY_DELAY, Format(u"%d", s.replayDelay));
#if !RIV_HANDHELD
    SetItemText(hDlg, IDC_SET_TITLE, IsSaltKind(s.deviceType) ? SlotView(s.saltPrintTitle)
                                                              : SlotView(s.fluegelPrintTitle));
    SetCheck(hDlg, IDC_SET_LEVEL_IN_TITLE, s.levelInTitle != 0);
    SetCheck(hDlg, IDC_SET_FLOW_IN_TITLE, s.flowInTitle != 0);
    SetCheck(hDlg, IDC_SET_DETAILS, s.printDetails != 0);
    SetItemText(hDlg, IDC_SET_FRAME, Format(u"%d", static_cast<int>(s.frameWidth)));
    SetItemText(hDlg, IDC_SET_CURVE, Format(u"%d", static_cast<int>(s.curveWidth)));
    SetItemText(hDlg, IDC_SET_FOLDER, SlotView(s.dataFolder));
#endif
}

void RepaintSwatches(Window hDlg);

// Runs for the refresh message, at opening and after a device change, because the kind decides
// which controls are visible and which title and colour names apply. It overwrites the fields from
// the record, so whatever they should keep must be stored before.
void Refresh(Window hDlg) {
    ShowFields(hDlg);
    static constexpr int kSaltOnly[] = {IDC_SET_SALT,       IDC_SET_START_STAB,  IDC_SET_END_STAB,
                                        IDC_SET_START_COUNT, IDC_SET_END_COUNT,  IDC_SET_MIN_VALUE,
                                        IDC_SET_LEAD_IN,    IDC_SET_RUN_OUT,     IDC_SET_PARAM,
                                        IDC_SET_VX_CURRENT, IDC_SET_FETCH};
    bool salt = IsSaltKind(g_Settings.deviceType);
    for (int id : kSaltOnly) {
        if (kHandheld && (id == IDC_SET_VX_CURRENT || id == IDC_SET_FETCH)) continue;
        ShowItem(hDlg, id, salt);
    }
    // a hidden field takes its label and unit along
    for (int id = IDC_SET_SALT_LABEL_FIRST; id <= IDC_SET_SALT_LABEL_LAST; ++id)
        if (DialogItem(hDlg, id) != kNoWindow) ShowItem(hDlg, id, salt);
    // The names differ between the kinds, so the list is built anew. List top, scroll bar and
    // s_ColorScroll go back to 0 together, since later moves are reckoned from s_ColorScroll.
    ListClear(hDlg, IDC_SET_COLORS);
    for (int i = 0; i < kEditableColors; ++i) ListAdd(hDlg, IDC_SET_COLORS, ColorEntryName(g_Settings.deviceType, i));
    ListSelect(hDlg, IDC_SET_COLORS, 0);
    s_ColorScroll = 0;
    ListSetTop(hDlg, IDC_SET_COLORS, 0);
    SetScrollInfo(hDlg, IDC_SET_COLOR_SCROLL, {0, kColorScrollMax, kColorScrollPage, 0},
                  SCROLL_SET_ALL | SCROLL_DISABLE_NO_SCROLL);
    // the swatches now show the other kind's colours
    RepaintSwatches(hDlg);
}

void RepaintSwatches(Window hDlg) {
    InvalidateWindow(hDlg, &kSwatches.dirty, false);
}

void PaintSwatches(Window hDlg) {
    PaintScope ps(hDlg);
    InvalidateWindow(hDlg, &kSwatches.dirty, false);
    DrawContext& dc = ps.dc();
    // The list itself says which entry is at its top, so the bars follow the rows it shows even if
    // it did not take the requested scroll position. A negative answer counts as 0.
    int top = ListTop(hDlg, IDC_SET_COLORS);
    if (top < 0) top = 0;
    const COLORREF* colors = ColorTable();
    for (int i = 0; i < kSwatchCount; ++i) {
        // Bar i belongs to row i of the visible part: with entry 4 at the top, bar 2 shows colour
        // 6, on the desktop at y = 225 + 2 * 13 = 251. The test below keeps the index inside the
        // colour table.
        int entry = top + i;
        if (entry >= kColorCount) break;
        int y = kSwatches.top + i * kSwatches.step;
        dc.FillRect({kSwatches.left, y, kSwatches.right, y + kSwatches.thick}, colors[entry]);
    }
}

// Codes without a case of their own end up as ThumbTrack, for which ColorScrollPosition returns
// -1, so OnColorScroll ignores them.
ColorScroll ScrollMove(unsigned code) {
    switch (code) {
    case SCROLL_LINEUP: return ColorScroll::LineUp;
    case SCROLL_LINEDOWN: return ColorScroll::LineDown;
    case SCROLL_PAGEUP: return ColorScroll::PageUp;
    case SCROLL_PAGEDOWN: return ColorScroll::PageDown;
    case SCROLL_THUMBPOSITION: return ColorScroll::ThumbDone;
    case SCROLL_TOP: return ColorScroll::Top;
    case SCROLL_BOTTOM: return ColorScroll::Bottom;
    default: return ColorScroll::ThumbTrack;
    }
}

// The new position is set in three places, the variable, the list and the bar, so that they stay
// in step. A negative result leaves them as they are.
void OnColorScroll(Window hDlg, uintptr_t wParam) {
    int pos = ColorScrollPosition(s_ColorScroll, ScrollMove(ScrollCode(wParam)), ScrollThumb(wParam));
    if (pos < 0) return;
    s_ColorScroll = pos;
    ListSetTop(hDlg, IDC_SET_COLORS, pos);
    SetScrollPos(hDlg, IDC_SET_COLOR_SCROLL, pos);
    RepaintSwatches(hDlg);
}

// The chooser works on a copy of the colour; the table entry changes when ChooseColour reports a
// choice.
void OnColorPicked(Window hDlg) {
    int entry = ListSelection(hDlg, IDC_SET_COLORS);
    if (entry < 0 || entry >= kEditableColors) return;
    COLORREF colour = ColorTable()[entry];
    if (ChooseColour(hDlg, colour, s_CustomColors)) ColorTable()[entry] = colour;
    RepaintSwatches(hDlg);
}

// The choice is stored before the salt dialog runs, because FillSaltList afterwards rebuilds the
// list and selects from the record again.
void OnSaltPicked(Window hDlg) {
    StoreSelection(hDlg, IDC_SET_SALT, g_Settings.saltIndex, kSaltCount);
    RunDialog(IDD_SALT_TYPE, hDlg, SaltTypeDlgProc);
    FillSaltList(hDlg);
}

// The order matters: the fields are stored under the old type, then the type changes, then the
// refresh shows the new kind. Going from salt to current meter on the desktop, the title on screen
// goes to saltPrintTitle and the field then shows fluegelPrintTitle.
void OnDevicePicked(Window hDlg) {
    int sel = ListSelection(hDlg, IDC_SET_DEVICE);
    StoreFields(hDlg, false);
    if (sel >= 0 && sel < kDeviceTypeCount) g_Settings.deviceType = sel;
    SendMsg(hDlg, WM_USER, WMU_REFRESH_SETTINGS, 0);
}

// The defaults are in the record at once, without waiting for OK; the controls are then set from
// it.
void OnDefaults(Window hDlg) {
    SetDefaultSettings();
    if (!kHandheld) RunDialog(IDD_DATA_OWNER, MainWindow(), DataOwnerDlgProc);
    FillSaltList(hDlg);
    ListSelectPrefix(hDlg, IDC_SET_PORT, -1, SlotView(g_Settings.portDevice));
    ListSelect(hDlg, IDC_SET_DEVICE, g_Settings.deviceType);
    ListSelect(hDlg, IDC_SET_COLORS, 0);
    ShowFields(hDlg);
    RepaintSwatches(hDlg);
}

#if !RIV_HANDHELD
// A save-file dialog serves as the folder chooser: it needs a file name, so one is proposed, and
// of the answer just the folder part is kept. A field of "D:\Daten\" becomes "D:\Daten", the
// proposal is "D:\Daten\file.rdt", and accepting it stores "D:\Daten\".
void OnChooseFolder(Window hDlg) {
    char16_t field[kDataFolderChars + 1];
    GetItemText(hDlg, IDC_SET_FOLDER, field);
    std::u16string folder = DataFolderFromField(field);
    SlotCopy(g_Settings.dataFolder, std::u16string_view(folder));
    FileRequest req;
    req.title = u"Struktur-Ordner";
    req.fileName = ProposedDataFile(folder);
    req.pathMustExist = true;
    req.maxChars = kDataFolderChars;
    if (ChooseSaveFile(hDlg, req)) {
        SlotCopy(g_Settings.dataFolder, std::u16string_view(FolderOfChosenFile(req.fileName)));
        SetItemText(hDlg, IDC_SET_FOLDER, SlotView(g_Settings.dataFolder));
    } else {
        // Leaving the chooser without a choice empties the folder in the record and in the field.
        // The paths below are derived again in both cases.
        SlotCopy(g_Settings.dataFolder, u"");
        SetItemText(hDlg, IDC_SET_FOLDER, u"");
    }
    InitPaths();
    if (!ApplyDataRoot()) {
        // The root keeps its place; say so rather than write elsewhere unseen.
        ShowMessage(hDlg,
                    Format(u"Der gew\u00e4hlte Ordner ist zu lang!\r\nDie Daten bleiben in %s.", g_DataRoot),
                    u"Fehler", BOX_OK | BOX_ICON_ERROR);
    }
}
#endif

void OnInit(Window hDlg) {
    // No instrument exchange goes on while the settings are edited.
    ClosePort(g_hComm);
    FillPortList(hDlg);
    // If the stored port is not in the list and nothing gets selected, StorePort later keeps the
    // stored port.
    ListSelectPrefix(hDlg, IDC_SET_PORT, -1, SlotView(g_Settings.portDisplay));
    FillSaltList(hDlg);
    ListClear(hDlg, IDC_SET_DEVICE);
    for (int i = 0; i < kDeviceTypeCount; ++i) ListAdd(hDlg, IDC_SET_DEVICE, DeviceTypeName(i));
    ListSelect(hDlg, IDC_SET_DEVICE, g_Settings.deviceType);
    SendMsg(hDlg, WM_USER, WMU_REFRESH_SETTINGS, 0);
}

}  // namespace

// Both lists are built in one pass and so hold the same modems in the same order. On the desktop
// they stay empty, and SetModemPorts is still called with the empty list.
std::vector<ModemEntry> RegisterModemPorts() {
    std::vector<ModemEntry> modems;
    std::vector<std::u16string> ports;
    if (kHandheld) {
        for (const ExtModem& m : ReadExtModems()) {
            if (m.deviceType != 1) continue;
            modems.push_back({m.friendlyName, m.port});
            ports.push_back(m.port);
        }
    }
    SetModemPorts(std::move(ports));
    return modems;
}

intptr_t SettingsDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
    case MSG_INITDIALOG:
        OnInit(hDlg);
        return 1;
    case WM_USER:
        if (wParam == WMU_REFRESH_SETTINGS) Refresh(hDlg);
        return 1;
    case MSG_PAINT:
        PaintSwatches(hDlg);
        return 0;
    case MSG_VSCROLL:
        if (ControlId(static_cast<Window>(lParam)) == IDC_SET_COLOR_SCROLL) OnColorScroll(hDlg, wParam);
        return 0;
    case MSG_COMMAND: {
        // The lists send other notifications under the same ids; a changed selection starts the
        // action, the rest is just answered as handled.
        bool picked = CommandCode(wParam) == NOTIFY_SELCHANGE;
        switch (CommandId(wParam)) {
        case IDC_SET_COLORS:
            if (picked) OnColorPicked(hDlg);
            return 1;
        case IDC_SET_SALT:
            if (picked) OnSaltPicked(hDlg);
            return 1;
        case IDC_SET_DEVICE:
            if (picked) OnDevicePicked(hDlg);
            return 1;
        case IDC_SET_PARAM:
            // Puts the selected port into the record before the parameter dialog opens; the other
            // fields wait for OK.
            StorePort(hDlg);
            CallWired(g_Wiring.deviceParamDialog, "deviceParamDialog", hDlg);
            return 1;
        case IDC_SET_DEFAULTS:
            OnDefaults(hDlg);
            return 1;
#if !RIV_HANDHELD
        case IDC_SET_CHOOSE_FOLDER:
            OnChooseFolder(hDlg);
            return 1;
#endif
        case ID_OK:
            StoreFields(hDlg, true);
            EndDialog(hDlg, 1);
            return 1;
        case ID_CANCEL:
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    }
    return 0;
}

int OpenDataOwnerDialog(Window owner) { return static_cast<int>(RunDialog(IDD_DATA_OWNER, owner, DataOwnerDlgProc)); }

// The result is 1 after OK and 0 after cancel, as SettingsDlgProc passes them to EndDialog. A 0
// does not mean that the record is unchanged.
int OpenSettingsDialog(Window owner) { return static_cast<int>(RunDialog(IDD_SETTINGS, owner, SettingsDlgProc)); }
