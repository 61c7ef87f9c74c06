// The velocity profile of one vertical: its painting, and the dialog of its
// own on the handheld.
#include "currentmeter/FluegelDialogs.h"

#include "currentmeter/FluegelMeas.h"
#include "currentmeter/PointMeasure.h"
#include "currentmeter/SectionGraph.h"
#include "platform/ui/Kit.h"
#include "resources/ids/VerticalGraphIds.h"
#include "shell/Fonts.h"
#include "stations/Settings.h"

#include <vector>

using namespace VerticalGraphIds;

namespace {

// Plot rectangle and margins in pixels, set when the dialog opens and read by each paint.
Rect s_rect;
int s_mx = 0, s_my = 0;

void ShowTitle(Window hDlg) { SetItemText(hDlg, IDC_TITLE, PointTitle(g_Vertical, g_CurPoint)); }

// The plot is computed anew from g_Vertical on each paint, so whoever changes the vertical has to
// invalidate the window.
void Paint(Window hDlg) {
    PaintScope ps(hDlg);
    PaintProfile(ps.dc(), PlotProfile(g_Vertical, s_rect.left, s_rect.top, s_rect.right, s_rect.bottom, s_mx, s_my));
}

}  // namespace

// Paints from back to front: the filled frame covers the old picture, then come labels and
// profile, and the black axis goes on top.
void PaintProfile(DrawContext& dc, const ProfilePlot& p) {
    dc.SetPen({PEN_SOLID, 1, RGB(0, 0, 0)});
    dc.SetBrush({RGB(255, 255, 255)});
    dc.Rectangle(p.frameLeft, p.frameTop, p.frameRight, p.frameBottom);
    // Without a profile line the labels are skipped too, while frame and axis are still drawn.
    if (!p.line.empty()) {
        dc.SetFont(g_LogFontSmall);
        dc.SetTextColor(g_Settings.fluegelColors[6]);
        dc.SetBackColor(RGB(255, 255, 255));
        for (const ProfileLabel& l : p.labels) dc.TextOut(l.x, l.y, l.text);
        std::vector<Point> pts;
        for (const PlotPoint& q : p.line) pts.push_back({q.x, q.y});
        dc.SetPen({PEN_SOLID, 1, g_Settings.fluegelColors[1]});
        dc.Polyline(pts.data(), static_cast<int>(pts.size()));
    }
    dc.SetPen({PEN_SOLID, 1, RGB(0, 0, 0)});  // the axis: zero velocity down to the bed, then the bed
    dc.MoveTo(p.axisTop.x, p.axisTop.y);
    dc.LineTo(p.axisCorner.x, p.axisCorner.y);
    dc.LineTo(p.axisEnd.x, p.axisEnd.y);
}

intptr_t VerticalGraphDlgProc(Window hDlg, unsigned msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG: {
        const Rect r = GraphPixels(hDlg, {0, 40, 120, 150}), m = GraphPixels(hDlg, {4, 2, 0, 0});
        s_rect = r;
        s_mx = m.left;
        s_my = m.top;
        ShowTitle(hDlg);
        // The names have to be in the list before ShowVerticalMethod can show one of them.
        for (const char16_t* name : kMethodNames) ListAdd(hDlg, IDC_METHOD, name);
        ShowVerticalMethod(hDlg, IDC_METHOD);
        g_CurPoint = 0;
        InvalidateWindow(hDlg, nullptr, true);
        return 1;
    }
    case MSG_PAINT:
        Paint(hDlg);
        return 0;
    case MSG_HSCROLL: {
        const unsigned code = ScrollCode(wParam);
        const bool next = code == SCROLL_LINEDOWN || code == SCROLL_PAGEDOWN;
        // Line and page requests both move one vertical. Other scroll codes must stop here, since
        // with next false they would count as a step back.
        if (!next && code != SCROLL_LINEUP && code != SCROLL_PAGEUP) return 1;
        StepVerticalList(hDlg, next);
        // Title, method and picture all depend on the working vertical, so each is refreshed after
        // the step.
        ShowTitle(hDlg);
        ShowVerticalMethod(hDlg, IDC_METHOD);
        InvalidateWindow(hDlg, nullptr, true);
        return 1;
    }
    case MSG_COMMAND:
        switch (CommandId(wParam)) {
        case ID_OK: EndDialog(hDlg, 1); return 1;
        case ID_CANCEL: EndDialog(hDlg, 0); return 1;
        }
        // Other controls, the method list among them, are not handled: choosing a method here
        // leaves the vertical as it is.
        break;
    }
    return 0;
}
