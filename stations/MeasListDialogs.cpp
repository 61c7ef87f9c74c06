#include "stations/MeasListDialogs.h"

#include "currentmeter/FluegelMeas.h"
#include "link/LinkState.h"
#include "link/LinkPort.h"
#include "link/Commands.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "resources/ids/AllResultsIds.h"
#include "resources/ids/MeasOverviewIds.h"
#include "stations/Devices.h"
#include "stations/MeasFiles.h"
#include "stations/MeasListing.h"
#include "stations/Paths.h"
#include "stations/Register.h"
#include "stations/Settings.h"
#include "stations/Wiring.h"

#include <cstring>
#include <memory>
#include <new>

int g_ListSort = 0;

using namespace AllResultsIds;
using namespace MeasOverviewIds;
static_assert(IDC_STATUS == kLinkStatusControl, "the link writes its state there");

namespace {

// What a line owns: its file's path and, in the list of all results, the
// register record of its station.
struct LineBlock {
    char16_t path[kStationPathSlot];
    STATION station;
};

// The dialog state of the open list (the two lists are never open at once).
int s_selIndex = -1;
bool s_firstFill = true;
bool s_lastShown = false;  // the overview's field 1031 shows a line, not "keine"

int SortRadio(int key) {
    switch (key) {
    case LISTSORT_LEVEL: return IDC_SORT_LEVEL;
    case LISTSORT_DISCHARGE: return IDC_SORT_DISCHARGE;
    case LISTSORT_NUMBER: return IDC_SORT_NUMBER;
    default: return IDC_SORT_DATE;
    }
}

int SortKeyOf(int id) {
    if (id == IDC_SORT_LEVEL) return LISTSORT_LEVEL;
    if (id == IDC_SORT_DISCHARGE) return LISTSORT_DISCHARGE;
    if (id == IDC_SORT_NUMBER) return LISTSORT_NUMBER;
    if (id == IDC_SORT_DATE) return LISTSORT_DATE;
    return -1;
}

void CheckSort(Window hDlg) {
    for (int k = 0; k < 4; ++k) SetCheck(hDlg, SortRadio(k), k == g_ListSort);
}

LineBlock* Block(Window hDlg, int list, int index) {
    intptr_t d = ListData(hDlg, list, index);
    return d == LB_ERR ? nullptr : reinterpret_cast<LineBlock*>(d);
}

void ReleaseBlocks(Window hDlg, int list) {
    int n = ListCount(hDlg, list);
    for (int i = 0; i < n; ++i) {
        delete Block(hDlg, list, i);
        ListSetData(hDlg, list, i, 0);
    }
}

bool LinkIdle() { return g_LinkState.load() == LINK_IDLE; }

void ReloadLater(Window hDlg) { PostMsg(hDlg, WM_USER, WMU_RELOAD, 0); }

// No memory for the list: what it holds is given back first, so the box
// itself can be shown, and the dialog ends.
void NoMemory(Window hDlg, int list) {
    ReleaseBlocks(hDlg, list);
    ListClear(hDlg, list);
    ShowMessage(hDlg, u"Out of memory", nullptr, BOX_OK | BOX_ICON_ERROR);
    EndDialog(hDlg, 1);
}

// Adds one line with its block; false when there is no memory (the dialog
// has been ended).
bool AddLine(Window hDlg, int list, const std::u16string& text, const std::u16string& path, bool withStation) {
    std::unique_ptr<LineBlock> block(new (std::nothrow) LineBlock{});
    if (!block) {
        NoMemory(hDlg, list);
        return false;
    }
    SlotCopy(block->path, path);
    if (withStation) block->station = g_Station;
    int i = ListAdd(hDlg, list, text);
    if (i == LB_ERR || ListSetData(hDlg, list, i, reinterpret_cast<intptr_t>(block.get())) == LB_ERR) {
        ShowMessage(hDlg, u"LB_ERR", nullptr, BOX_OK | BOX_ICON_ERROR);
        return true;  // no line owns the block
    }
    block.release();  // the line owns it now
    return true;
}

// A refill that runs short of memory anywhere ends as a block that cannot
// be had does, never with the program.
template <typename Fill>
bool GuardedFill(Window hDlg, int list, Fill fill) {
    try {
        return fill();
    } catch (const std::bad_alloc&) {
        NoMemory(hDlg, list);
        return false;
    }
}

// The station folder for the list of all results: formed anew on the
// desktop; the handheld keeps a stored path, but only one inside the data
// root, since the register may come from elsewhere.
bool AllResultsFolder(STATION& s) {
    if (kHandheld && SlotLen(s.folder) >= 3 && PathIsInside(SlotView(s.folder), SlotView(g_DataRoot)))
        return IsSafeKey(SlotView(s.owner)) && IsSafeKey(SlotView(s.stationNumber));
    return FormStationFolder(s.folder, SlotView(s.owner), SlotView(s.stationNumber));
}

void OverviewReload(Window hDlg) {
    ReleaseBlocks(hDlg, IDC_OVERVIEW_LIST);
    ListClear(hDlg, IDC_OVERVIEW_LIST);
    bool alive = GuardedFill(hDlg, IDC_OVERVIEW_LIST, [&] {
        return ListStationMeasurements(MEASLIST_OVERVIEW, g_ListSort, [&](const auto& text, const auto& path) {
            return AddLine(hDlg, IDC_OVERVIEW_LIST, text, path, false);
        });
    });
    if (!alive) return;
    int n = ListCount(hDlg, IDC_OVERVIEW_LIST);
    if (s_firstFill) {
        s_firstFill = false;
        s_lastShown = n > 0;
        if (n > 0) {
            s_selIndex = n - 1;
            SetItemText(hDlg, IDC_LAST, ListText(hDlg, IDC_OVERVIEW_LIST, s_selIndex));
        } else {
            SetItemText(hDlg, IDC_LAST, u"keine");
        }
    } else if (!s_lastShown && n > 0) {
        // the first measurement of the station exists now: "keine" is no longer true
        s_lastShown = true;
        SetItemText(hDlg, IDC_LAST, ListText(hDlg, IDC_OVERVIEW_LIST, n - 1));
    }
    ListSelect(hDlg, IDC_OVERVIEW_LIST, s_selIndex < n ? s_selIndex : -1);
}

void AllResultsReload(Window hDlg) {
    ReleaseBlocks(hDlg, IDC_ALL_LIST);
    ListClear(hDlg, IDC_ALL_LIST);
    bool alive = GuardedFill(hDlg, IDC_ALL_LIST, [&] {
        bool listing = true;
        ForEachStation(RegisterOpen::MustExist, g_Station, [&](const STATION&) {
            if (!listing) return;
            // a key that cannot name a folder opens nothing under it
            if (!AllResultsFolder(g_Station)) return;
            listing = ListStationMeasurements(MEASLIST_ALL_RESULTS, g_ListSort, [&](const auto& text, const auto& path) {
                return AddLine(hDlg, IDC_ALL_LIST, text, path, true);
            });
        });
        return listing;
    });
    if (!alive) return;
    int n = ListCount(hDlg, IDC_ALL_LIST);
    if (s_firstFill) {
        s_firstFill = false;
        if (n > 0) s_selIndex = n - 1;
    }
    ListSelect(hDlg, IDC_ALL_LIST, s_selIndex < n ? s_selIndex : -1);
}

void OpenLine(Window hDlg, int list, int index) {
    LineBlock* block = Block(hDlg, list, index);
    if (!block) return;
    s_selIndex = index;
    if (list == IDC_ALL_LIST) {
        g_Station = block->station;
        if (!AllResultsFolder(g_Station)) return;
    }
    SlotCopy(g_MeasFileName, block->path);
    OpenMeasurement(hDlg);
    ReloadLater(hDlg);
}

void NewMeasurement(Window hDlg) {
    SYSTEMTIME now = LocalTimeNow();
    std::uint32_t number = MeasNumberFromTime(now);
    if (number == 0) {
        ShowMessage(hDlg,
                    Format(u"Aus dem Datum %u.%u.%u l\u00E4sst sich keine Messnummer bilden: das Jahr muss "
                           u"zwischen 2000 und 2042 liegen!\r\nBitte stellen Sie zuerst das richtige Datum ein.",
                           unsigned{now.day}, unsigned{now.month}, unsigned{now.year}),
                    nullptr, BOX_OK | BOX_ICON_ERROR);
        return;
    }
    if (!FormMeasFileName(g_MeasFileName, SlotView(g_Station.folder), SlotView(g_Station.owner),
                          SlotView(g_Station.stationNumber), number)) {
        std::u16string folder(SlotView(g_Station.folder));
        ShowMessage(hDlg,
                    Format(u"Der Name der neuen Messdatei ist zu lang (h\u00F6chstens 127 Zeichen):\r\n%s",
                           folder.c_str()),
                    nullptr, BOX_OK | BOX_ICON_ERROR);
        return;
    }
    if (RouteMeasurement().dialog == MeasDialog::FluegelResults) StartWithoutVerticals();
    OpenMeasurement(hDlg);
    ReloadLater(hDlg);
}

void OverviewInit(Window hDlg) {
    g_ListSort = LISTSORT_DATE;
    CheckSort(hDlg);
    s_firstFill = true;
    s_selIndex = -1;
    CreateFolder(SlotView(g_Station.folder));  // a failure shows in the listing
    std::u16string owner(SlotView(g_Station.owner)), number(SlotView(g_Station.stationNumber)),
        name(SlotView(g_Station.stationName));
    SetItemText(hDlg, IDC_TITLE, Format(u"%s %s %s", owner.c_str(), number.c_str(), name.c_str()));
    ReloadLater(hDlg);
    // a type outside the table keeps the name shown before
    if (const DeviceInfo* d = FindDevice(g_Settings.deviceType)) SlotCopy(g_DeviceName, d->name);
    std::u16string device(SlotView(g_DeviceName)), port(SlotView(g_Settings.portDevice));
    SetItemText(hDlg, IDC_STATUS, Format(u"Bereit: %s an %s", device.c_str(), port.c_str()));
    CallWired(g_Wiring.clearFluegelTemplate, "clearFluegelTemplate");
}

void OverviewClose(Window hDlg) {
    g_LinkState = LINK_IDLE;
    WriteCommString(CmdStop(false).c_str());  // lost when the port is closed
    ClosePort(g_hComm.load());
    ReleaseBlocks(hDlg, IDC_OVERVIEW_LIST);
    EndDialog(hDlg, 1);
}

bool HandleSortRadio(Window hDlg, int id) {
    int key = SortKeyOf(id);
    if (key < 0) return false;
    g_ListSort = key;
    CheckSort(hDlg);
    ReloadLater(hDlg);
    return true;
}

}  // namespace

intptr_t MeasOverviewDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        OverviewInit(hDlg);
        return 1;
    case WM_USER:
        if (wParam == WMU_RELOAD) OverviewReload(hDlg);
        return 1;
    case MSG_COMMAND: {
        int id = CommandId(wParam);
        if (HandleSortRadio(hDlg, id)) return 1;
        switch (id) {
        case IDC_OVERVIEW_LIST:
            if (CommandCode(wParam) == NOTIFY_SELCHANGE && LinkIdle())
                OpenLine(hDlg, IDC_OVERVIEW_LIST, ListSelection(hDlg, IDC_OVERVIEW_LIST));
            return 1;
        case IDC_SHOW:
            if (LinkIdle()) OpenLine(hDlg, IDC_OVERVIEW_LIST, ListSelection(hDlg, IDC_OVERVIEW_LIST));
            return 1;
        case IDC_NEW:
            if (LinkIdle()) NewMeasurement(hDlg);
            return 1;
        case ID_CANCEL:
            if (kHandheld) return 1;  // the handheld overview closes on "Beenden" only
            [[fallthrough]];
        case IDC_CLOSE:
            OverviewClose(hDlg);
            return 1;
        }
        break;
    }
    }
    return 0;
}

intptr_t AllResultsDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        g_ListSort = LISTSORT_DATE;
        CheckSort(hDlg);
        s_firstFill = true;
        s_selIndex = -1;
        ReloadLater(hDlg);
        return 1;
    case WM_USER:
        if (wParam == WMU_RELOAD) AllResultsReload(hDlg);
        return 1;
    case MSG_COMMAND: {
        int id = CommandId(wParam);
        if (HandleSortRadio(hDlg, id)) return 1;
        switch (id) {
        case IDC_ALL_LIST:
            if (CommandCode(wParam) == NOTIFY_SELCHANGE && LinkIdle())
                OpenLine(hDlg, IDC_ALL_LIST, ListSelection(hDlg, IDC_ALL_LIST));
            return 1;
        case ID_OK:
        case ID_CANCEL:
        case IDC_CLOSE:
            g_LinkState = LINK_IDLE;
            ReleaseBlocks(hDlg, IDC_ALL_LIST);
            EndDialog(hDlg, 1);
            return 1;
        }
        break;
    }
    }
    return 0;
}
