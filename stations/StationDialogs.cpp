/*
 * Runs three dialogs on the station register: selection, administration and the editing of one
 * station. In both lists each line carries a pointer to a heap STATION that it owns, so the blocks
 * must be released before the list is cleared or the dialog ends. Selecting a station copies its
 * block to g_Station, forms its paths and opens the measurement overview. The administration
 * changes the blocks in memory and writes the whole register when it is closed with its own
 * button. The edit dialog takes and returns its station through g_EditStation.
 */
#include "stations/StationDialogs.h"

#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "stations/MeasListDialogs.h"
#include "stations/Paths.h"
#include "stations/Register.h"
#include "stations/Settings.h"
#include "stations/StationLines.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int IDC_STATION_LIST = 116;
constexpr int IDC_SORT_NUMBER = 117;
constexpr int IDC_SORT_NAME = 118;
constexpr int IDC_SELECT_CLOSE = 101;
constexpr int IDC_DELETE = 119;
constexpr int IDC_NEW = 120;
constexpr int IDC_CHANGE = 129;
constexpr int IDC_ADMIN_CLOSE = 100;

constexpr int IDC_OWNER = 148;
constexpr int IDC_NUMBER = 128;
constexpr int IDC_NAME = 127;
constexpr int IDC_COORDINATES = 121;
constexpr int IDC_HEIGHT = 125;
constexpr int IDC_SEND_TO_DEVICE = 1035;
constexpr int IDC_PASSWORD = 126;
constexpr int IDC_LOGGER_TYPE = 1039;
// The same number as IDC_SELECT_CLOSE; ids have to be unique within one dialog, not across them.
constexpr int IDC_EDIT_CANCEL = 101;

// The record stores the type as text, not as a position, so the order here can change without
// touching stored stations. A renamed entry would no longer be found for them.
constexpr const char16_t* kLoggerTypes[] = {u"JQ-5", u"NQ-8", u"NQ-9", u"WQ-5", u"YQ-5", u"ZQ-9"};

// Gives null for a line that does not exist and for one whose data was set to 0, so callers test
// one result for both. SelectOpenStation relies on this when nothing is selected.
STATION* Block(Window hDlg, int index) {
    intptr_t d = ListData(hDlg, IDC_STATION_LIST, index);
    return d == LB_ERR ? nullptr : reinterpret_cast<STATION*>(d);
}

// Frees the records but leaves the lines; the caller clears the list or ends the dialog. Setting
// the data to 0 makes a second call harmless, since deleting null does nothing.
void ReleaseBlocks(Window hDlg) {
    int n = ListCount(hDlg, IDC_STATION_LIST);
    for (int i = 0; i < n; ++i) {
        delete Block(hDlg, i);
        ListSetData(hDlg, IDC_STATION_LIST, i, 0);
    }
}

void ErrorBox(Window owner, std::u16string_view text, const char16_t* caption = nullptr) {
    ShowMessage(owner, text, caption, BOX_OK | BOX_ICON_ERROR);
}

void NoRegisterBox(Window hDlg) { ErrorBox(hDlg, ResourceString(40019)); }

// Adds a line for s and attaches block (the line owns it from here on).
int AddStationLine(Window hDlg, STATION* block) {
    // When no line can be added, the block is freed on return, so after LB_ERR the caller must not
    // touch it again. The same holds if building the text throws.
    std::unique_ptr<STATION> owned(block);  // until a line holds it, also when the line cannot be had
    int i = ListAdd(hDlg, IDC_STATION_LIST, StationLineText(*block, g_Settings.stationSort));
    if (i == LB_ERR || ListSetData(hDlg, IDC_STATION_LIST, i, reinterpret_cast<intptr_t>(block)) == LB_ERR) {
        ErrorBox(hDlg, u"LB_ERR");
        if (i == LB_ERR) return i;
    }
    owned.release();
    return i;
}

enum class Fill { Done, NoRegister, NoMemory };

// Fills a station list from the register. No memory for a line ends the
// dialog.
Fill FillStationList(Window hDlg, RegisterOpen mode, STATION& buffer, bool keepPaths) {
    bool noMemory = false;
    bool opened = true;
    try {
        opened = ForEachStation(mode, buffer, [&](const STATION& rec) {
            // The callback has no way to stop the reading, so after a failure the remaining
            // records are passed over.
            if (noMemory) return;
            STATION* block = new (std::nothrow) STATION;
            if (!block) {
                noMemory = true;
                return;
            }
            CopyStationForSelection(*block, rec);
            // The administration writes its blocks back to the register and so needs the stored
            // paths; the selection forms them anew when a station is opened.
            if (keepPaths) {
                SlotCopy(block->folder, rec.folder);
                SlotCopy(block->momFile, rec.momFile);
            }
            AddStationLine(hDlg, block);
        });
    } catch (const std::bad_alloc&) {
        noMemory = true;  // anywhere in the fill: the same as no block
    }
    if (noMemory) {
        // what the list holds goes first, so the box can be shown
        ReleaseBlocks(hDlg);
        ListClear(hDlg, IDC_STATION_LIST);
        ErrorBox(hDlg, u"Out of memory");
        EndDialog(hDlg, 1);
        return Fill::NoMemory;
    }
    return opened ? Fill::Done : Fill::NoRegister;
}

void CheckSortRadio(Window hDlg) {
    // Any stored value other than 1 counts as sorting by number.
    CheckRadio(hDlg, IDC_SORT_NUMBER, IDC_SORT_NAME, g_Settings.stationSort == 1 ? IDC_SORT_NAME : IDC_SORT_NUMBER);
}

// The station's own message when its key cannot name a folder.
void UnusableKeyBox(Window owner, const STATION& s) {
    // The views are copied into strings because %s needs text with a terminating zero.
    std::u16string owner8(SlotView(s.owner)), number(SlotView(s.stationNumber));
    ErrorBox(owner,
             Format(u"Die Station %s %s kann nicht ge\u00F6ffnet werden:\r\nDatenherr und Stationsnummer d\u00FCrfen "
                    u"die Zeichen %s nicht enthalten, und der Pfad der Station muss kurz genug sein.",
                    owner8.c_str(), number.c_str(), kUnsafeKeyCharsText),
             u"Stationserfassung");
}

// ---- Station selection -------------------------------------------------------

void SelectFill(Window hDlg) {
    // Without a register the selection gives way to the administration, which opens it with
    // CreateWhenMissing. EndDialog just marks this dialog for closing, so hDlg can still own the
    // next one. NoMemory needs no step here, as FillStationList has already ended the dialog.
    if (FillStationList(hDlg, RegisterOpen::MustExist, g_Station, false) == Fill::NoRegister) {
        NoRegisterBox(hDlg);
        EndDialog(hDlg, 1);
        RunDialog(kStationAdminTemplate, hDlg, StationAdminDlgProc);
    }
}

void SelectOpenStation(Window hDlg) {
    STATION* block = Block(hDlg, ListSelection(hDlg, IDC_STATION_LIST));
    if (!block) return;
    g_Station = *block;
    if (!FormStationPaths(g_Station)) {
        UnusableKeyBox(hDlg, g_Station);
        // Empties both paths so that g_MeasFileName names no file for a station that cannot be
        // opened. The list stays open for another choice.
        std::memset(g_Station.folder, 0, sizeof g_Station.folder);
        std::memset(g_Station.momFile, 0, sizeof g_Station.momFile);
        return;
    }
    RunDialog(kMeasOverviewTemplate, hDlg, MeasOverviewDlgProc);
}

// ---- Station administration --------------------------------------------------------

void NewStation(STATION& s) {
    // Zeroing the whole record first leaves the reserved bytes and the unused ends of the slots at
    // zero. The name and number given here are long enough for the checks in EditCheckAndTake.
    std::memset(&s, 0, sizeof s);
    SlotCopy(s.stationName, u"Neue Station");
    SlotCopy(s.stationNumber, u"A000");
    SlotCopy(s.owner, g_Settings.defaultOwner);
    SlotCopy(s.loggerType, u"JQ-5");
}

// The pointers are collected before ListClear, because clearing drops the lines and with them the
// access to the blocks. Each block then gets a new line whose text follows the sort setting now in
// force.
void AdminResort(Window hDlg) {
    int n = ListCount(hDlg, IDC_STATION_LIST);
    std::vector<STATION*> blocks;
    for (int i = 0; i < n; ++i) blocks.push_back(Block(hDlg, i));
    ListClear(hDlg, IDC_STATION_LIST);
    for (STATION* b : blocks)
        if (b) AddStationLine(hDlg, b);
    ListSelect(hDlg, IDC_STATION_LIST, 0);
}

void AdminDelete(Window hDlg) {
    int sel = ListSelection(hDlg, IDC_STATION_LIST);
    if (sel == LB_ERR) {
        ErrorBox(hDlg, ResourceString(40020));
        return;
    }
    if (STATION* b = Block(hDlg, sel)) {
        // The question's format comes from the string table and must take three strings in the
        // order owner, number, name.
        std::u16string fmt(ResourceString(40024)), owner(SlotView(b->owner)), number(SlotView(b->stationNumber)),
            name(SlotView(b->stationName));
        if (ShowMessage(MainWindow(),
                        Format(RuntimeFormat(fmt.c_str()), owner.c_str(), number.c_str(), name.c_str()), u"Frage",
                        BOX_YESNO) == ID_YES) {
            // The block is freed here because removing the line does not do it. The register
            // itself stays unchanged until AdminWrite.
            delete b;
            ListDelete(hDlg, IDC_STATION_LIST, sel);
        }
    }
    ListSelect(hDlg, IDC_STATION_LIST, sel > 0 ? sel - 1 : 0);
}

// Edits the selected station and repeats as long as another line has the same key. The line is
// replaced rather than updated, since its text, and possibly its position, depends on the edited
// fields.
void AdminChange(Window hDlg) {
    for (;;) {
        int sel = ListSelection(hDlg, IDC_STATION_LIST);
        STATION* b = sel == LB_ERR ? nullptr : Block(hDlg, sel);
        if (!b) {
            ErrorBox(hDlg, ResourceString(40020));
            return;
        }
        g_EditStation = *b;
        RunDialog(kStationEditTemplate, hDlg, StationEditDlgProc);
        *b = g_EditStation;
        // Takes the block away from the old line before that is deleted; AddStationLine then hands
        // the same block to a new one.
        ListSetData(hDlg, IDC_STATION_LIST, sel, 0);
        ListDelete(hDlg, IDC_STATION_LIST, sel);
        int i = AddStationLine(hDlg, b);
        // AddStationLine has freed the block in this case, so b is no longer valid.
        if (i == LB_ERR) return;
        ListSelect(hDlg, IDC_STATION_LIST, i);
        const STATION* twin = nullptr;
        int n = ListCount(hDlg, IDC_STATION_LIST);
        for (int k = 0; k < n && !twin; ++k) {
            const STATION* other = Block(hDlg, k);
            // The station's own line is left out, as it would always match itself.
            if (k != i && other && SameStationKey(*other, *b)) twin = other;
        }
        if (!twin) return;
        std::u16string number(SlotView(b->stationNumber)), owner(SlotView(b->owner)), name(SlotView(b->stationName));
        ErrorBox(hDlg, Format(u"Station bereits erfasst:\r\n%s %s %s", number.c_str(), owner.c_str(), name.c_str()),
                 u"Stationserfassung");
    }
}

// The new station becomes a line first and is then edited like an existing one, which is why it
// must be selected before AdminChange. Leaving the edit dialog with cancel therefore does not
// remove the line.
void AdminNew(Window hDlg) {
    NewStation(g_EditStation);
    STATION* block = new (std::nothrow) STATION(g_EditStation);
    if (!block) {
        ErrorBox(hDlg, u"Out of memory");
        ReleaseBlocks(hDlg);
        EndDialog(hDlg, 1);
        return;
    }
    int i = AddStationLine(hDlg, block);
    if (i == LB_ERR) return;
    ListSelect(hDlg, IDC_STATION_LIST, i);
    AdminChange(hDlg);
}

void AdminWrite(Window hDlg) {
    std::vector<STATION> out;
    int n = ListCount(hDlg, IDC_STATION_LIST);
    for (int i = 0; i < n; ++i) {
        STATION* b = Block(hDlg, i);
        if (!b) {
            ErrorBox(hDlg, u"Mem not yet allocated");
            continue;
        }
        g_EditStation = *b;
        // A folder of fewer than three characters counts as not set, and the paths are formed from
        // the key; a longer one is kept as it stands.
        if (SlotLen(g_EditStation.folder) < 3) FormStationPaths(g_EditStation);
        // A station without a number or without a name is left out and so disappears from the
        // register.
        if (SlotLen(g_EditStation.stationNumber) > 0 && SlotLen(g_EditStation.stationName) > 0)
            out.push_back(g_EditStation);
    }
    // The list can be released before writing, because out holds copies of the records.
    ReleaseBlocks(hDlg);
    if (!WriteRegister(out)) NoRegisterBox(hDlg);
    EndDialog(hDlg, 1);
}

// ---- Station edit dialog ---------------------------------------------------------------

template <std::size_t N>
std::u16string ReadField(Window hDlg, int id) {
    char16_t buf[N + 1];
    GetItemText(hDlg, id, buf);
    return std::u16string(buf);
}

bool EditCheckAndTake(Window hDlg) {
    // Six characters are read for the owner although five are valid, so that "ABCDEF" fails the
    // length check instead of being cut to a valid "ABCDE".
    const std::u16string owner = ReadField<6>(hDlg, IDC_OWNER), number = ReadField<20>(hDlg, IDC_NUMBER),
                         name = ReadField<20>(hDlg, IDC_NAME), coords = ReadField<30>(hDlg, IDC_COORDINATES),
                         height = ReadField<20>(hDlg, IDC_HEIGHT), password = ReadField<20>(hDlg, IDC_PASSWORD);
    bool ok = true;
    // Notes the failure without returning, so each failed check shows its own message before the
    // dialog goes back to the user. g_EditStation is not written until all checks have passed.
    auto fail = [&](const std::u16string& text) {
        ErrorBox(hDlg, text, u"Stationserfassung");
        ok = false;
    };
    if (number.size() < 3)
        fail(Format(u"Stationsnummer muss mindestens drei Zeichen lang sein!\r\nStationsnummer: %s", number.c_str()));
    if (owner.size() != 5)
        fail(Format(u"Datenherr muss f\u00FCnf Zeichen lang sein!\r\nDatenherr: %s", owner.c_str()));
    if (name.size() < 3)
        fail(Format(u"Stationsname muss mindestens drei Zeichen lang sein!\r\nStationsname: %s", name.c_str()));
    // both become part of the station's folder and file names
    if (!IsSafeKey(owner) || !IsSafeKey(number))
        fail(Format(u"Datenherr und Stationsnummer d\u00FCrfen die Zeichen %s nicht enthalten!\r\nDatenherr: "
                    u"%s\r\nStationsnummer: %s",
                    kUnsafeKeyCharsText, owner.c_str(), number.c_str()));
    if (!ok) return false;
    SlotCopy(g_EditStation.owner, owner);
    SlotCopy(g_EditStation.stationNumber, number);
    SlotCopy(g_EditStation.stationName, name);
    SlotCopy(g_EditStation.coordinates, coords);
    SlotCopy(g_EditStation.height, height);
    SlotCopy(g_EditStation.password, password);
    int type = ListSelection(hDlg, IDC_LOGGER_TYPE);
    // Without a selection the type is stored as empty text.
    SlotCopy(g_EditStation.loggerType, type == LB_ERR ? std::u16string() : ListText(hDlg, IDC_LOGGER_TYPE, type));
    // Replaces the one bit of the check box and keeps the other flags as they were.
    g_EditStation.flags = (g_EditStation.flags & ~STATION_SEND_TO_DEVICE) |
                          (IsChecked(hDlg, IDC_SEND_TO_DEVICE) ? STATION_SEND_TO_DEVICE : 0u);
    return true;
}

void EditInit(Window hDlg) {
    SetItemText(hDlg, IDC_OWNER, SlotView(g_EditStation.owner));
    SetItemText(hDlg, IDC_NUMBER, SlotView(g_EditStation.stationNumber));
    SetItemText(hDlg, IDC_NAME, SlotView(g_EditStation.stationName));
    SetItemText(hDlg, IDC_COORDINATES, SlotView(g_EditStation.coordinates));
    SetItemText(hDlg, IDC_HEIGHT, SlotView(g_EditStation.height));
    SetItemText(hDlg, IDC_PASSWORD, SlotView(g_EditStation.password));
    for (const char16_t* t : kLoggerTypes) ListAdd(hDlg, IDC_LOGGER_TYPE, t);
    // Starts without a selection, so an empty type shows none; a stored type is then looked up by
    // its text.
    ListSelect(hDlg, IDC_LOGGER_TYPE, -1);
    if (SlotLen(g_EditStation.loggerType) > 0)
        ListSelectPrefix(hDlg, IDC_LOGGER_TYPE, -1, SlotView(g_EditStation.loggerType));
    SetCheck(hDlg, IDC_SEND_TO_DEVICE, (g_EditStation.flags & STATION_SEND_TO_DEVICE) != 0);
    if (kHandheld) ShowInputPanel(true);
}

}  // namespace

intptr_t StationSelectDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        CheckSortRadio(hDlg);
        SelectFill(hDlg);
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case IDC_STATION_LIST:
            if (CommandCode(wParam) == NOTIFY_SELCHANGE) SelectOpenStation(hDlg);
            return 1;
        case IDC_SORT_NUMBER:
        case IDC_SORT_NAME:
            g_Settings.stationSort = CommandId(wParam) == IDC_SORT_NAME ? 1 : 0;
            // The selection has no unsaved changes, so it simply reads the register again in the
            // new order. The administration has to keep its edited blocks and uses AdminResort
            // instead.
            ReleaseBlocks(hDlg);
            ListClear(hDlg, IDC_STATION_LIST);
            SelectFill(hDlg);
            return 1;
        case ID_CANCEL:
            if (kHandheld) return 1;  // the handheld list closes with "Beenden" only
            [[fallthrough]];
        case IDC_SELECT_CLOSE:
            ReleaseBlocks(hDlg);
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    return 0;
}

intptr_t StationAdminDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        CheckSortRadio(hDlg);
        // When the register cannot be had, the handheld leaves the dialog, while the desktop keeps
        // it open with an empty list.
        if (FillStationList(hDlg, RegisterOpen::CreateWhenMissing, g_EditStation, true) == Fill::NoRegister &&
            kHandheld) {
            NoRegisterBox(hDlg);
            EndDialog(hDlg, 1);
        }
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case IDC_STATION_LIST:
            if (CommandCode(wParam) == NOTIFY_DBLCLK) AdminChange(hDlg);
            return 1;
        case IDC_SORT_NUMBER:
        case IDC_SORT_NAME:
            g_Settings.stationSort = CommandId(wParam) == IDC_SORT_NAME ? 1 : 0;
            // An empty list has no blocks to release, so the dialog can end at once.
            if (ListCount(hDlg, IDC_STATION_LIST) <= 0) {
                NoRegisterBox(hDlg);
                EndDialog(hDlg, 1);
                return 1;
            }
            AdminResort(hDlg);
            return 1;
        case IDC_DELETE: AdminDelete(hDlg); return 1;
        case IDC_NEW: AdminNew(hDlg); return 1;
        case IDC_CHANGE: AdminChange(hDlg); return 1;
        case IDC_ADMIN_CLOSE: AdminWrite(hDlg); return 1;
        case ID_CANCEL:
            if (kHandheld) return 1;  // no close box: left with "Beenden" only
            // Drops the blocks without writing, so changes made since opening are lost and the
            // register stays as it was.
            ReleaseBlocks(hDlg);
            EndDialog(hDlg, 1);
            return 1;
        }
        break;
    }
    return 0;
}

intptr_t StationEditDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        EditInit(hDlg);
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK:
        case 100:
            if (kHandheld) ShowInputPanel(false);
            // A failed check keeps the dialog open with the user's text still in the fields.
            if (EditCheckAndTake(hDlg)) EndDialog(hDlg, 1);
            return 1;
        case IDC_EDIT_CANCEL:
        case ID_CANCEL:
            if (kHandheld) ShowInputPanel(false);
            // Ends with the same value as OK, because AdminChange does not look at the result. It
            // takes g_EditStation back, which is unchanged here, since EditCheckAndTake has not
            // accepted anything.
            EndDialog(hDlg, 1);
            return 1;
        }
        break;
    }
    return 0;
}
