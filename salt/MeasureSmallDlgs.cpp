// The small modal dialogs of the measuring dialog: scale, sample list,
// sample edit, new value, start date, gauge levels.
#include "link/LinkState.h"
#include "platform/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Instance.h"
#include "salt/DateEntry.h"
#include "salt/Finish.h"
#include "salt/MeasureView.h"
#include "salt/SaltMeas.h"
#include "salt/SaltMeasureDlg.h"
#include "stations/Station.h"

#include <algorithm>

namespace {

// Text that is no number comes back as 0, and the dialogs store that 0 on OK without asking again.
float FieldValue(Window hDlg, int id) {
    char16_t buf[80];
    GetItemText(hDlg, id, buf);
    return static_cast<float>(TextToDouble(buf));
}

// Does nothing on the desktop. A dialog that shows the panel when it opens has to hide it on each
// way out, OK and cancel alike.
void InputPanel(bool show) {
    if (kHandheld) ShowInputPanel(show);
}

// Sample list lines carry the sample index and whether they are a marker.
intptr_t LineData(std::uint32_t sample, bool marker) { return static_cast<intptr_t>(sample) * 2 + (marker ? 1 : 0); }
// Undoes LineData: sample 7 is stored as 14 on its value line and 15 on a marker line, and halving
// gives 7 for both. Negative data, such as an error result from the list, becomes sample 0.
std::uint32_t LineSample(intptr_t data) { return data < 0 ? 0 : static_cast<std::uint32_t>(data / 2); }

// Times are stored in tenths of a second, so 123 is shown as 12.3. A tab ends each column, and the
// value columns follow the channel count up to kChannelSlots.
std::u16string SampleLine(std::uint32_t i) {
    const SAMPLE& s = g_Samples[i];
    std::u16string line = Format(u"%4.1f\t", s.time / 10.0);
    std::uint32_t ch = std::min<std::uint32_t>(g_ChannelCount, kChannelSlots);
    for (std::uint32_t k = 0; k < ch; ++k) line += Format(u"%4.1f\t", s.value[k]);
    return line;
}

// Rebuilds the list from the store. The marker lines of a sample are inserted before its value
// line, so a start or stop stands directly above the values it refers to.
void FillSampleList(Window hDlg) {
    ListClear(hDlg, 1016);
    if (!g_Samples) return;
    int lastBegin = LB_ERR;
    std::uint32_t probes = std::min<std::uint32_t>(g_ChannelCount, kProbeCount);
    for (std::uint32_t i = 0; i < g_SampleCount; ++i) {
        for (std::uint32_t p = 0; p < probes; ++p) {
            const PROBE& pr = g_SaltMeas.probes[p];
            // Start index 0 counts as no start here, and the probe's stop is then not listed
            // either.
            if (pr.startIndex == 0) continue;
            int at = LB_ERR;
            if (pr.startIndex == i) {
                at = ListInsert(hDlg, 1016, -1, Format(u"Beginn S%d mit Basis %0.1f", p + 1, pr.startBase));
                lastBegin = at;
            } else if (pr.stopIndex == i) {
                at = ListInsert(hDlg, 1016, -1, Format(u"Ende S%d mit Basis %0.1f", p + 1, pr.endBase));
            }
            // The data is what leads a selected line back to its sample, because markers shift the
            // line numbers away from the sample indices.
            if (at != LB_ERR) ListSetData(hDlg, 1016, at, LineData(i, true));
        }
        int at = ListInsert(hDlg, 1016, -1, SampleLine(i));
        if (at != LB_ERR) ListSetData(hDlg, 1016, at, LineData(i, false));
    }
    if (lastBegin != LB_ERR) {
        ListSelect(hDlg, 1016, lastBegin);
        ListSetTop(hDlg, 1016, std::max(0, lastBegin - 5));
    }
}

}  // namespace

// Works on the channel of g_ShownProbe alone, except for the cloud-only switch, which the time
// window and the curve range read for all channels.
intptr_t ScaleDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    const int p = std::clamp(g_ShownProbe, 0, kChannelSlots - 1);
    switch (msg) {
    case MSG_INITDIALOG:
        SetItemText(hDlg, 1017, Format(u"%2.1f", g_ScaleMax[p]));
        SetItemText(hDlg, 1018, Format(u"%2.1f", g_ScaleMin[p]));
        SetItemText(hDlg, 1019, Format(u"%2.1f", static_cast<double>(g_ScaleMax[p]) - static_cast<double>(g_ScaleMin[p])));
        SetCheck(hDlg, 1035, g_ScaleCloudOnly == 1);
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK: {
            // The manual flag makes UpdateScales skip this channel from now on. Range and scale
            // per pixel therefore have to be derived here as well: limits of 500 and 100 give a
            // range of 400.
            g_ScaleManual[p] = 1;
            g_ScaleMax[p] = FieldValue(hDlg, 1017);
            g_ScaleMin[p] = FieldValue(hDlg, 1018);
            g_ScaleRange[p] = g_ScaleMax[p] - g_ScaleMin[p];
            g_ScalePerPixel[p] = ScalePerPixel(g_PlotLayout, g_ScaleRange[p]);
            g_ScaleCloudOnly = IsChecked(hDlg, 1035) ? 1 : 0;
            EndDialog(hDlg, 0);
            return 1;
        }
        // Back to automatic. The old limits stay in place until UpdateScales next runs, so the
        // caller has to refresh the display to see a change.
        case 3:
            g_ScaleManual[p] = 0;
            g_ScaleCloudOnly = 0;
            EndDialog(hDlg, 0);
            return 1;
        case ID_CANCEL:
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    return 0;
}

intptr_t SampleListDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        SetItemText(hDlg, 1017, Format(u"%s %s %s", g_Station.owner, g_Station.stationNumber, g_Station.stationName));
        FillSampleList(hDlg);
        return 1;
    case MSG_COMMAND: {
        int id = CommandId(wParam);
        if (id == 1016) {
            int sel = ListSelection(hDlg, 1016);
            if (sel == LB_ERR) return 1;
            std::uint32_t s = LineSample(ListData(hDlg, 1016, sel));
            if (CommandCode(wParam) == NOTIFY_SELCHANGE) {
                // The sample goes out counted from 1, so sample 0 is sent as 1. A click on a
                // marker line sends the sample that the marker belongs to.
                SendMsg(g_hMeasureDlg, WM_USER, WMU_GOTO_SAMPLE, static_cast<intptr_t>(s) + 1);
            } else if (CommandCode(wParam) == NOTIFY_DBLCLK && g_LinkState.load() == LINK_IDLE) {
                // Editing is possible only while the link is idle. g_EditSample hands the index to
                // the nested dialog, which changes the store itself.
                g_EditSample = s;
                RunDialog(IDD_EDIT_SAMPLE, hDlg, EditSampleDlgProc);
                // the edited sample's line shows its new values
                for (int line = 0; line < ListCount(hDlg, 1016); ++line)
                    if (ListData(hDlg, 1016, line) == LineData(s, false)) {
                        // The search compares with the value line's data, so it finds that line
                        // even when a marker was double-clicked. The text is replaced by deleting
                        // and inserting at the same position; the new line needs its data again,
                        // and the selection is put back because the deletion can lose it.
                        ListDelete(hDlg, 1016, line);
                        ListInsert(hDlg, 1016, line, SampleLine(s));
                        ListSetData(hDlg, 1016, line, LineData(s, false));
                        ListSelect(hDlg, 1016, sel);
                        break;
                    }
            }
            return 1;
        }
        if (id == 101 || id == ID_CANCEL) {
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    }
    return 0;
}

// Shows the original and the edited value side by side for up to four channels. Nothing reaches
// the store before OK.
intptr_t EditSampleDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    static constexpr int kOriginal[4] = {1017, 1018, 1019, 1020};
    static constexpr int kEdited[4] = {1021, 1022, 1023, 1024};
#if RIV_HANDHELD
    static constexpr int kLabel[4] = {0, 1029, 1030, 1031};
#else
    static constexpr int kLabel[4] = {0, 1229, 1230, 1031};
#endif
    const std::uint32_t channels = std::min<std::uint32_t>(g_ChannelCount, 4);
    // Must come before the sample is looked up: with a count of 0, g_SampleCount - 1 would wrap to
    // the largest unsigned value. Without samples the dialog closes as soon as it opens.
    if (!g_Samples || g_SampleCount == 0) {
        if (msg == MSG_INITDIALOG) EndDialog(hDlg, 0);
        return msg == MSG_INITDIALOG ? 1 : 0;
    }
    SAMPLE& s = g_Samples[std::min(g_EditSample, g_SampleCount - 1)];
    switch (msg) {
    case MSG_INITDIALOG:
        InputPanel(true);
        SetItemText(hDlg, 1027, Format(u"%0.1f[sec]", s.time / 10.0));
        // The first channel's fields are filled even when the channel count is 0. The OK branch
        // uses the same bound, so it reads back exactly the fields filled here.
        for (std::uint32_t k = 0; k < std::max<std::uint32_t>(channels, 1); ++k) {
            std::u16string v = Format(u"%4.1f ", s.value[k]);
            SetItemText(hDlg, kOriginal[k], v);
            SetItemText(hDlg, kEdited[k], v);
            if (k > 0) {
                ShowItem(hDlg, kOriginal[k], true);
                ShowItem(hDlg, kEdited[k], true);
                ShowItem(hDlg, kLabel[k], true);
            }
        }
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK:
            for (std::uint32_t k = 0; k < std::max<std::uint32_t>(channels, 1); ++k)
                s.value[k] = FieldValue(hDlg, kEdited[k]);
            // Set on each OK, even when no value was altered. This flag tells the rest of the
            // program that the stored samples differ from the data file.
            g_SamplesEdited = 1;
            InputPanel(false);
            EndDialog(hDlg, 0);
            return 1;
        case ID_CANCEL:
            InputPanel(false);
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    return 0;
}

// g_NewValue is both the value offered and the result. It changes only on OK; the dialog result is
// 1 then and 0 otherwise.
intptr_t NewValueDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        SetItemText(hDlg, 1017, Format(u"%0.1f", g_NewValue));
        return 1;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK:
            g_NewValue = FieldValue(hDlg, 1017);
            EndDialog(hDlg, 1);
            return 1;
        case ID_NO:
        case ID_CANCEL:
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    return 0;
}

// Edits the start of g_SaltMeas in place. Seconds and milliseconds are not touched, since only the
// five fields shown are written back.
intptr_t SetMeasDateDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    SYSTEMTIME& st = g_SaltMeas.start;
    switch (msg) {
    case MSG_INITDIALOG:
        InputPanel(true);
        SetItemText(hDlg, 1017, Format(u"%u.%u.%u %02d:%02d", st.day, st.month, st.year, st.hour, st.minute));
        FocusItem(hDlg, 1017);
        // The answer 0 tells the dialog manager that the focus has already been set; with 1 it
        // would move it to its own first control.
        return 0;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK: {
            char16_t buf[80];
            GetItemText(hDlg, 1017, buf);
            // Copied before st is overwritten: it is the fallback for ApplyDateText and the
            // reference from which ShiftEndTime works out the change.
            DATE_FIELDS old{st.day, st.month, st.year, st.hour, st.minute};
            std::u16string why;
            DATE_FIELDS now = ApplyDateText(buf, old, &why);
            st.day = now.day;
            st.month = now.month;
            st.year = now.year;
            st.hour = now.hour;
            st.minute = now.minute;
            ShiftEndTime(old, now, g_SaltMeas.end.hour, g_SaltMeas.end.minute);
            // A complaint about the text does not keep the dialog open: the returned fields are
            // already stored, and the result is still 1.
            if (!why.empty()) ShowMessage(hDlg, why, u"Datum setzen", BOX_ICON_ERROR);
            InputPanel(false);
            EndDialog(hDlg, 1);
            return 1;
        }
        case ID_NO:
        case ID_CANCEL:
            InputPanel(false);
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    return 0;
}

intptr_t ConfirmLevelDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG:
        InputPanel(true);
        SetItemText(hDlg, 1017, Format(u"%0.3f", g_SaltMeas.startLevel));
        SetItemText(hDlg, 1020, Format(u"%0.3f", g_SaltMeas.endLevel));
        // The end level gets the focus, as the start level is normally known by now; both can be
        // changed.
        FocusItem(hDlg, 1020);
        return 0;
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK:
            g_SaltMeas.startLevel = FieldValue(hDlg, 1017);
            g_SaltMeas.endLevel = FieldValue(hDlg, 1020);
            InputPanel(false);
            EndDialog(hDlg, 1);
            return 1;
        case ID_NO:
        case ID_CANCEL:
            // Leaving without OK discards the end level and takes the start level for it: start
            // 0.412 and end 0.398 become 0.412 and 0.412. The record is therefore changed on this
            // way out too.
            g_SaltMeas.endLevel = g_SaltMeas.startLevel;
            InputPanel(false);
            EndDialog(hDlg, 0);
            return 1;
        }
        break;
    }
    return 0;
}
