// "Parameter für neue Messung" and the two questions of a new vertical.
#include "currentmeter/FluegelDialogs.h"

#include "currentmeter/FluegelMeas.h"
#include "currentmeter/SectionPlan.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"

#include <algorithm>
#include <cmath>

namespace {

// The same field has different ids in the desktop and handheld templates. IDC_BANK_RIGHT and
// IDC_COUNT alone use one number for both.
enum : int {
    IDC_REFPOINT = kHandheld ? 1086 : 1081,
    IDC_GAUGE = kHandheld ? 1087 : 1082,
    IDC_REFDIST = kHandheld ? 1088 : 1080,
    IDC_ROD = kHandheld ? 1093 : 1083,
    IDC_BANK_LEFT = kHandheld ? 1089 : 1020,
    IDC_BANK_RIGHT = 1021,
    IDC_WIDTH = kHandheld ? 1090 : 1079,
    IDC_SECTION = kHandheld ? 1091 : 1022,
    IDC_COORDS = kHandheld ? 1092 : 1023,
    IDC_COUNT = 1024,
    IDC_TEMP = kHandheld ? 1094 : 1025,
};

float s_refGauge = 0;  // the gauge level the bank depths were last adjusted to
int s_edited = 0;      // a linked edit's text changed since the last recomputation


// Keeps refDistance = refPointLevel - startLevel after one of the three linked fields was edited.
// Editing the reference point or the gauge gives a new distance; editing the distance gives a new
// gauge, and the reference point is not derived. With reference 5.000 and gauge 2.000 the distance
// is 3.000; typing 3.500 as distance makes the gauge 1.500.
void Recompute(Window hDlg, int id) {
    FLUEGELMEAS& m = g_FluegelMeas;
    if (id == IDC_REFPOINT || id == IDC_GAUGE) {
        if (id == IDC_REFPOINT) {
            m.refPointLevel = ReadFloatField(hDlg, id);
        } else {
            m.startLevel = ReadFloatField(hDlg, id);
            // TakeTemplate reads this after the dialog to decide whether the template's water
            // depths must be worked out again.
            g_GaugeChanged = 1;
        }
        m.refDistance = m.refPointLevel - m.startLevel;
        ShowFloat3(hDlg, IDC_REFDIST, m.refDistance);
    } else {
        g_GaugeChanged = 1;
        m.refDistance = ReadFloatField(hDlg, id);
        ShowFloat3(hDlg, IDC_REFDIST, m.refDistance);
        m.startLevel = m.refPointLevel - m.refDistance;
        ShowFloat3(hDlg, IDC_GAUGE, m.startLevel);
    }
    BankDepthsFollowGauge(m, s_refGauge);
    ShowFloat3(hDlg, IDC_BANK_LEFT, m.bankDepthLeft);
    ShowFloat3(hDlg, IDC_BANK_RIGHT, m.bankDepthRight);
    // Cleared last, because rewriting the linked fields above can itself report a text change that
    // nobody typed.
    s_edited = 0;
}

// Fills the fields from g_FluegelMeas. The gauge stored at opening becomes the base from which the
// bank depths follow later gauge edits.
void Open(Window hDlg) {
    FLUEGELMEAS& m = g_FluegelMeas;
    s_refGauge = m.startLevel;
    s_edited = 0;
    ShowFloat3(hDlg, IDC_REFPOINT, m.refPointLevel);
    ShowFloat3(hDlg, IDC_ROD, m.rodAtTouch);
    ShowFloat3(hDlg, IDC_GAUGE, m.startLevel);
    ShowFloat3(hDlg, IDC_REFDIST, m.refDistance);
    ShowFloat3(hDlg, IDC_BANK_LEFT, m.bankDepthLeft);
    ShowFloat3(hDlg, IDC_BANK_RIGHT, m.bankDepthRight);
    ParamOpeningDefaults(m);
    ShowFloat3(hDlg, IDC_WIDTH, m.surfaceWidth);
    // Both slots are terminated before SlotView reads them as text.
    SlotTerminate(m.section);
    SlotTerminate(m.coordinates);
    SetItemText(hDlg, IDC_SECTION, SlotView(m.section));
    SetItemText(hDlg, IDC_COORDS, SlotView(m.coordinates));
    SetItemText(hDlg, IDC_COUNT, Format(u"%u", m.verticalCount));
    FocusItem(hDlg, IDC_REFPOINT);
    SelectItemText(hDlg, IDC_REFPOINT);  // a typed level replaces the shown one
    SetItemText(hDlg, IDC_TEMP, Format(u"%1.2f", m.startTemp));
    if (kHandheld) ShowInputPanel(true);
}

long TypedCount(Window hDlg) {
    char16_t buf[32];
    GetItemText(hDlg, IDC_COUNT, buf);
    return TextToLong(buf);
}

// A measurement holds 1 to 100 verticals; another count keeps the dialog open.
bool CountAccepted(Window hDlg) {
    const long n = TypedCount(hDlg);
    if (n >= 1 && n <= static_cast<long>(kProfilePoints)) return true;
    ShowMessage(ForegroundWindow(), u"Bitte geben Sie eine Anzahl Vertikalen von 1 bis 100 ein!", u"Anzahl Vertikalen",
                BOX_ICON_ERROR);
    return false;
}

// Moves all fields into g_FluegelMeas. Call it only after CountAccepted: the cast of the typed
// count to unsigned relies on the range checked there.
void Take(Window hDlg) {
    FLUEGELMEAS& m = g_FluegelMeas;
    m.refPointLevel = ReadFloatField(hDlg, IDC_REFPOINT);
    m.rodAtTouch = ReadFloatField(hDlg, IDC_ROD);
    m.startLevel = ReadFloatField(hDlg, IDC_GAUGE);
    m.refDistance = ReadFloatField(hDlg, IDC_REFDIST);
    // A true result means the gauge was missing, and the user is told about the replacement value.
    if (CompleteLevels(m))
        ShowMessage(ForegroundWindow(), u"Kein Pegel eingegeben. Wir auf 1.00m gestezt!", u"Pegel", BOX_ICON_ERROR);
    m.bankDepthLeft = ReadFloatField(hDlg, IDC_BANK_LEFT);
    m.bankDepthRight = ReadFloatField(hDlg, IDC_BANK_RIGHT);
    m.surfaceWidth = ReadFloatField(hDlg, IDC_WIDTH);
    char16_t text[256];
    GetItemText(hDlg, IDC_SECTION, text);
    SlotCopy(m.section, SlotView(text));
    GetItemText(hDlg, IDC_COORDS, text);
    SlotCopy(m.coordinates, SlotView(text));
    m.verticalCount = static_cast<std::uint32_t>(TypedCount(hDlg));
    // One field serves both temperatures, so a new measurement starts with the same value at start
    // and end.
    m.startTemp = m.endTemp = ReadFloatField(hDlg, IDC_TEMP);
}

}  // namespace

// Result 1 means the values were taken, 0 that the dialog was cancelled. The linked level fields
// are recomputed when the focus leaves them, not at each key press, so that half-typed numbers are
// not spread to the other fields.
intptr_t FluegelMeasParamDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        Open(hDlg);
        // Zero leaves the focus on the reference point, where Open has put it.
        return 0;
    case MSG_COMMAND: {
        const int id = CommandId(wParam);
        const unsigned code = CommandCode(wParam);
        if (id == IDC_REFPOINT || id == IDC_GAUGE || id == IDC_REFDIST) {
            if (code == NOTIFY_CHANGE) s_edited = 1;
            else if (code == NOTIFY_KILLFOCUS && s_edited == 1) Recompute(hDlg, id);
            // Entering the reference point starts afresh: leaving it without typing then
            // recomputes nothing.
            if (code == NOTIFY_SETFOCUS && id == IDC_REFPOINT) s_edited = 0;
            return 1;
        }
        if (id == ID_OK) {
            // A refused count returns before Take, so the fields stay as typed and can be
            // corrected.
            if (!CountAccepted(hDlg)) return 1;
            Take(hDlg);
            if (kHandheld) ShowInputPanel(false);
            EndDialog(hDlg, 1);
            return 1;
        }
        if (id == ID_CANCEL) {
            if (kHandheld) ShowInputPanel(false);
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    }
    return 0;
}

// The four buttons end the dialog with their own id, which NewVerticalPlace reads as the place: 1
// after the last vertical, 2 before the first, 3 before the selected one, 4 behind it.
intptr_t InsertPositionDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        SetItemText(hDlg, 1017, u"");
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case 1: EndDialog(hDlg, 1); return 1;
        case 2: EndDialog(hDlg, 2); return 1;
        case 3: EndDialog(hDlg, 3); return 1;
        case 4: EndDialog(hDlg, 4); return 1;
        }
        break;
    }
    return 0;
}

// Result 1 asks NewVerticalPlace to derive the new vertical from the edge one with
// g_EdgeReduction; result 0 still creates a vertical, but without reduction.
intptr_t EdgeReductionDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        g_EdgeReduction = 20;
        SetItemText(hDlg, 1020, u"20");
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case 1: {
            char16_t buf[32];
            GetItemText(hDlg, 1020, buf);
            // From here on g_EdgeReduction holds what EdgeReductionFactor makes of the typed
            // number, no longer the 20 set at opening.
            g_EdgeReduction = EdgeReductionFactor(TextToDouble(buf));
            EndDialog(hDlg, 1);
            return 1;
        }
        case 2: EndDialog(hDlg, 0); return 1;
        }
        break;
    }
    return 0;
}
