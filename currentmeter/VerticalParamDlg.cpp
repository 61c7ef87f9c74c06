// "Parameter für neue Vertiakle": method, meter, bed level, position and
// points of the working vertical.
#include "currentmeter/FluegelDialogs.h"

#include "currentmeter/Calibration.h"
#include "currentmeter/FluegelMeas.h"
#include "currentmeter/PointDepths.h"
#include "currentmeter/SectionPlan.h"
#include "platform/Text.h"
#include "platform/ui/Kit.h"
#include "resources/ids/VerticalParamIds.h"

#include <algorithm>
#include <cmath>
#include <new>

using namespace VerticalParamIds;

namespace {

// Travels in wParam of WM_USER. It is posted rather than sent, so the point list is refilled after
// the current handler has returned.
constexpr int WMU_REFILL_POINTS = 40001;

KitAsker s_ask;

bool IsEmpty(Window hDlg, int id) { return ItemText(hDlg, id).empty(); }

// The meter list owns one heap copy of a calibration per entry. Each way of ending the dialog has
// to call this before EndDialog, while the list can still be read. Setting the data to 0 makes a
// second call harmless.
void FreeCopies(Window hDlg) {
    const int n = ListCount(hDlg, IDC_METER);
    for (int i = 0; i < n; ++i) {
        intptr_t d = ListData(hDlg, IDC_METER, i);
        if (d != LB_ERR && d != 0) delete reinterpret_cast<CALIBRATION*>(d);
        ListSetData(hDlg, IDC_METER, i, 0);
    }
}

// Null for a missing selection or an entry without a record. The pointer belongs to the list and
// is valid only until FreeCopies, so callers copy the record.
const CALIBRATION* MeterRecord(Window hDlg, int index) {
    intptr_t d = ListData(hDlg, IDC_METER, index);
    return d == LB_ERR || d == 0 ? nullptr : reinterpret_cast<const CALIBRATION*>(d);
}

// The depths are computed at once, the list shows them only when the posted message arrives.
void RefreshPoints(Window hDlg) {
    CalcPointDepths(g_Vertical, g_FluegelMeas, s_ask);
    PostMsg(hDlg, WM_USER, WMU_REFILL_POINTS, 0);
}

void FillPoints(Window hDlg) {
    ListClear(hDlg, IDC_POINTS);
    for (std::uint32_t i = 0; i < PointsOf(g_Vertical); ++i) ListAdd(hDlg, IDC_POINTS, PointListLine(g_Vertical, i));
}

// The field named by except keeps the text the user typed instead of being rewritten in rounded
// form.
void ShowDistances(Window hDlg, int except = 0) {
    const BedDistances d = BedDistancesOf(g_Vertical.bedLevel, g_Vertical, g_FluegelMeas);
    if (except != IDC_FROM_REF) ShowFloat3(hDlg, IDC_FROM_REF, d.fromRefPoint);
    if (except != IDC_FROM_ROD) ShowFloat3(hDlg, IDC_FROM_ROD, d.fromRod);
    if (except != IDC_FROM_GAUGE) ShowFloat3(hDlg, IDC_FROM_GAUGE, d.fromGauge);
}

// Only one distance at a time may determine the bed level. After one is typed the other two are
// locked, and leaving the bed level field opens all three again.
void DistancesEditable(Window hDlg, bool editable) {
    for (int id : {IDC_FROM_REF, IDC_FROM_ROD, IDC_FROM_GAUGE}) SetItemReadOnly(hDlg, id, !editable);
}

void ShowSetup(Window hDlg) {
    ShowFloat3(hDlg, IDC_FOOT, g_Vertical.footDistance);
    ShowFloat3(hDlg, IDC_DIAMETER, g_Vertical.calibration.diameter);
    ShowFloat3(hDlg, IDC_BED, g_Vertical.bedLevel);
    ShowDistances(hDlg);
}

void ShowTitle(Window hDlg) {
    // Numbers count from 0 inside and from 1 on screen: number 0 of 21 reads "Vertikale 1 / 21" on
    // the handheld.
    if (kHandheld)
        SetItemText(hDlg, IDC_TITLE, Format(u"Vertikale %u / %u", g_Vertical.number + 1, g_FluegelMeas.verticalCount));
    else
        SetItemText(hDlg, IDC_TITLE, Format(u"Vertikale %u", g_Vertical.number + 1));
}

// Guards the changes of meter, method and point count. It has to run before anything is modified,
// and a caller whose list has already moved must set the old selection again.
bool Refused(const char16_t* caption) {
    if (g_Vertical.finished != 1) return false;
    ShowMessage(ForegroundWindow(), u"Messung bereits abgeschlossen!\r\nKeine \u00C4nderungen werden zugelassen!", caption,
                BOX_ICON_ERROR);
    return true;
}

// False when the dialog has been ended.
bool Open(Window hDlg) {
    VERTICAL& v = g_Vertical;
    FLUEGELMEAS& m = g_FluegelMeas;
    SetCheck(hDlg, IDC_FINISHED, v.finished == 1);
    for (const char16_t* name : kMethodNames) ListAdd(hDlg, IDC_METHOD, name);
    ShowVerticalMethod(hDlg, IDC_METHOD);
    for (const CalibrationEntry& e : LoadCalibrations(s_ask)) {
        // The list can keep only an integer per entry, so each record gets a heap copy whose
        // address is stored there. The nothrow form reports failure as null.
        CALIBRATION* copy = new (std::nothrow) CALIBRATION(e.record);
        if (!copy) {
            // ends as a cancel: a vertical half set up is not taken over
            ShowMessage(hDlg, u"Out of memory", nullptr, BOX_ICON_ERROR);
            FreeCopies(hDlg);
            EndDialog(hDlg, 0);
            return false;
        }
        int at = ListAdd(hDlg, IDC_METER, e.text);
        if (at == LB_ERR || ListSetData(hDlg, IDC_METER, at, reinterpret_cast<intptr_t>(copy)) == LB_ERR) {
            ShowMessage(hDlg, u"LB_ERR", nullptr, BOX_ICON_ERROR);
            // The list did not take this copy, so FreeCopies would never find it.
            delete copy;
        }
    }
    m.meterIndex = v.meterIndex;
    ListSelect(hDlg, IDC_METER, m.meterIndex);
    const CALIBRATION* chosen = MeterRecord(hDlg, m.meterIndex);
    // Without a record g_Calibration keeps its previous meter, and the defaults below then use
    // that one.
    if (chosen) g_Calibration = *chosen;
    // No points yet means a new vertical, which is filled from the chosen meter and the header. A
    // vertical that has points keeps its own calibration and levels.
    if (v.pointCount == 0) {
        ClearVertical(v);
        v.meterIndex = m.meterIndex;
        if (chosen) v.calibration = *chosen;
        if (v.calibration.diameter == 0 || v.footDistance == 0) {
            // The foot distance starts at half the meter's diameter: 0.12 m gives 0.06 m.
            v.footDistance = g_Calibration.diameter / 2;
            v.calibration.diameter = g_Calibration.diameter;
        }
        // With the gauge at 10.0 and a right bank depth of 0.4 the bed starts at 9.6.
        if (v.bedLevel == 0) v.bedLevel = m.startLevel - m.bankDepthRight;
    }
    ShowSetup(hDlg);
    DistancesEditable(hDlg, true);
    // Zero stands for no position yet. The plan is asked first, and half the diameter serves when
    // it has none; the test of number keeps the index within the plan.
    if (v.x == 0 && v.number < kProfilePoints) {
        v.x = g_PlannedX[v.number];
        if (v.x == 0) v.x = g_Calibration.diameter / 2;
    }
    if (v.pulsePreset == 0) v.pulsePreset = 10;
    ShowFloat3(hDlg, IDC_X, v.x);
    SlotTerminate(v.remark);
    if (!kHandheld) SetItemText(hDlg, IDC_REMARK, SlotView(v.remark));
    ShowTitle(hDlg);
    // This comes after the foot distance and bed level are settled, because the point depths are
    // computed from the vertical as it stands now.
    if (v.pointCount == 0) {
        v.pointCount = DefaultPointCount(v.method, 0);
        CalcPointDepths(v, m, s_ask);
    }
    if (v.pointCount > 0) {
        // Bounds the count to the places a vertical has before the list is filled from it.
        v.pointCount = std::min<std::uint32_t>(v.pointCount, kVerticalPoints);
        PostMsg(hDlg, WM_USER, WMU_REFILL_POINTS, 0);
    }
    return true;
}

void Finish(Window hDlg, int id) {
    VERTICAL& v = g_Vertical;
    FLUEGELMEAS& m = g_FluegelMeas;
    // A finished vertical keeps its measured setup; only the remark below is still taken over, and
    // only on the desktop.
    if (v.finished != 1) {
        // The old values are kept to tell whether the fields read below differ from what the
        // points were computed with.
        const float foot = v.footDistance, bed = v.bedLevel;
        v.footDistance = ReadFloatField(hDlg, IDC_FOOT);
        const int sel = ListSelection(hDlg, IDC_METER);
        m.meterIndex = v.meterIndex = sel;
        // With nothing selected there is no record, and the vertical keeps the calibration it had.
        if (const CALIBRATION* c = MeterRecord(hDlg, sel)) {
            g_Calibration = *c;
            v.calibration = *c;
        }
        v.pulsePreset = PulsePresetFromCalibration(v.calibration, v.pulsePreset);
        m.meterDiameter = v.calibration.diameter;
        v.x = ReadFloatField(hDlg, IDC_X);
        v.bedLevel = ReadFloatField(hDlg, IDC_BED);
        // Has to precede TakeBankDepth, which reads this depth. Gauge 10.0 and bed 8.5 give 1.5.
        v.waterDepth = m.startLevel - v.bedLevel;
        // an entry still being typed when OK was pressed moves the points as leaving it would
        if (v.footDistance != foot || v.bedLevel != bed) CalcPointDepths(v, m, s_ask);
        TakeBankDepth(v, m);
    }
    // The copies may go only now, after the last use of a record from the list.
    FreeCopies(hDlg);
    if (!kHandheld) {
        char16_t remark[49];
        GetItemText(hDlg, IDC_REMARK, remark);
        SlotCopy(v.remark, SlotView(remark));
    }
    EndDialog(hDlg, id);
}

// Takes over a field when the user leaves it. The bed level is the master value: each distance is
// turned into a bed level first, and the points are then recomputed.
void OnKillFocus(Window hDlg, int id) {
    VERTICAL& v = g_Vertical;
    const FLUEGELMEAS& m = g_FluegelMeas;
    switch (id) {
    case IDC_FOOT:
        v.footDistance = ReadFloatField(hDlg, id);
        break;
    case IDC_BED:
        v.bedLevel = ReadFloatField(hDlg, id);
        DistancesEditable(hDlg, true);
        ShowDistances(hDlg);
        break;
    case IDC_FROM_REF:
        // A field left empty is no entry, so the bed level and the points stay as they are.
        if (IsEmpty(hDlg, id)) return;
        v.bedLevel = BedFromRefPoint(ReadFloatField(hDlg, id), m);
        ShowFloat3(hDlg, IDC_BED, v.bedLevel);
        ShowDistances(hDlg, id);
        // The other two now follow from the typed distance, so they are shown but locked.
        SetItemReadOnly(hDlg, IDC_FROM_ROD, true);
        SetItemReadOnly(hDlg, IDC_FROM_GAUGE, true);
        break;
    case IDC_FROM_ROD:
        if (IsEmpty(hDlg, id)) return;
        v.bedLevel = BedFromRod(ReadFloatField(hDlg, id), v, m);
        ShowFloat3(hDlg, IDC_BED, v.bedLevel);
        ShowDistances(hDlg, id);
        SetItemReadOnly(hDlg, IDC_FROM_REF, true);
        SetItemReadOnly(hDlg, IDC_FROM_GAUGE, true);
        break;
    case IDC_FROM_GAUGE:
        if (IsEmpty(hDlg, id)) return;
        v.bedLevel = BedFromGauge(ReadFloatField(hDlg, id), m);
        ShowFloat3(hDlg, IDC_BED, v.bedLevel);
        ShowDistances(hDlg, id);
        SetItemReadOnly(hDlg, IDC_FROM_ROD, true);
        SetItemReadOnly(hDlg, IDC_FROM_REF, true);
        break;
    default: return;
    }
    RefreshPoints(hDlg);
}

void MeterChanged(Window hDlg) {
    VERTICAL& v = g_Vertical;
    if (Refused(u"Vertikale Fl\u00FCgelwahl")) {
        // The control has already moved to the new entry, so the vertical's own meter is selected
        // again.
        ListSelect(hDlg, IDC_METER, v.meterIndex);
        return;
    }
    ClearVertical(v);
    const int sel = ListSelection(hDlg, IDC_METER);
    g_FluegelMeas.meterIndex = v.meterIndex = sel;
    if (const CALIBRATION* c = MeterRecord(hDlg, sel)) {
        g_Calibration = *c;
        v.calibration = *c;
        // A new meter brings its own foot distance, replacing a typed one. The first vertical also
        // moves to that distance from the zero position.
        v.footDistance = c->diameter / 2;
        if (v.number == 0) v.x = v.footDistance;
    }
    ShowSetup(hDlg);
    ShowFloat3(hDlg, IDC_X, v.x);
    RefreshPoints(hDlg);
}

void MethodChanged(Window hDlg) {
    VERTICAL& v = g_Vertical;
    if (Refused(u"Vertikale Methode")) {
        ShowVerticalMethod(hDlg, IDC_METHOD);
        return;
    }
    ClearVertical(v);
    const int sel = ListSelection(hDlg, IDC_METHOD);
    if (sel < 0) return;
    // The choice also becomes the section's default method.
    v.method = g_FluegelMeas.defaultMethod = sel;
    v.pointCount = DefaultPointCount(sel, v.pointCount);
    RefreshPoints(hDlg);
}

void ChangePoints(Window hDlg, int delta) {
    VERTICAL& v = g_Vertical;
    if (Refused(delta > 0 ? u"Vertikale Punkte +" : u"Vertikale Punkte -")) return;
    ClearVertical(v);
    // The count stays within 1 and kVerticalPoints. At a limit it does not change, but the
    // vertical is still cleared and its depths recomputed.
    if (delta > 0 && v.pointCount < kVerticalPoints) v.pointCount += 1;
    if (delta < 0 && v.pointCount > 1) v.pointCount -= 1;
    RefreshPoints(hDlg);
}

}  // namespace

intptr_t VerticalParamDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        Open(hDlg);
        return 1;
    case WM_USER:
        if (wParam == WMU_REFILL_POINTS) FillPoints(hDlg);
        return 1;
    case MSG_COMMAND: {
        const int id = CommandId(wParam);
        const unsigned code = CommandCode(wParam);
        switch (id) {
        case IDC_FOOT:
        case IDC_BED:
        case IDC_FROM_REF:
        case IDC_FROM_ROD:
        case IDC_FROM_GAUGE:
            // Only leaving the field counts; other notifications, such as those during typing, are
            // swallowed.
            if (code == NOTIFY_KILLFOCUS) OnKillFocus(hDlg, id);
            return 1;
        case IDC_METER:
            if (code == NOTIFY_SELCHANGE) MeterChanged(hDlg);
            return 1;
        case IDC_METHOD:
            if (code == NOTIFY_SELCHANGE) MethodChanged(hDlg);
            return 1;
        case IDC_PLUS: ChangePoints(hDlg, +1); return 1;
        case IDC_MINUS: ChangePoints(hDlg, -1); return 1;
        // Takes effect at once without waiting for OK, so Refused and Finish already see the new
        // state.
        case IDC_FINISHED: g_Vertical.finished = IsChecked(hDlg, IDC_FINISHED) ? 1 : 0; return 1;
        case ID_OK:
        // The button's id becomes the dialog's result, which lets the caller tell OK from the
        // request to measure.
        case IDC_MEASURE: Finish(hDlg, id); return 1;
        case ID_CANCEL:
            FreeCopies(hDlg);
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    }
    return 0;
}
