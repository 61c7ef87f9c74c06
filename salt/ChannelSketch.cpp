#include "salt/ChannelSketch.h"

#include "platform/ui/Window.h"

namespace {
constexpr COLORREF kWater = RGB(96, 160, 224);
constexpr COLORREF kGround = RGB(150, 110, 60);
constexpr COLORREF kMark = RGB(200, 0, 0);
}  // namespace

void DrawChannelSketch(DrawContext& dc, const Rect& r) {
    const int w = r.Width(), h = r.Height();
    if (w < 20 || h < 20) return;
    // banks from the top corners down to the bed, the bed half the top width
    const int topY = r.top + h / 8, bedY = r.bottom - h / 8;
    const int topL = r.left + w / 10, topR = r.right - w / 10;
    const int bedL = r.left + w * 3 / 10, bedR = r.right - w * 3 / 10;
    const int surfaceY = topY + (bedY - topY) / 4;
    // water: one line per pixel row between the banks
    dc.SetPen({PEN_SOLID, 1, kWater});
    for (int y = surfaceY; y < bedY; ++y) {
        const int l = topL + (bedL - topL) * (y - topY) / (bedY - topY);
        const int rr = topR - (topR - bedR) * (y - topY) / (bedY - topY);
        dc.MoveTo(l, y);
        dc.LineTo(rr + 1, y);
    }
    dc.SetPen({PEN_SOLID, 2, kGround});
    const Point banks[] = {{topL, topY}, {bedL, bedY}, {bedR, bedY}, {topR, topY}};
    dc.Polyline(banks, 4);
    // depth: surface mark, bed mark and the line between them
    const int mx = (bedL + bedR) / 2;
    dc.SetPen({PEN_SOLID, 1, kMark});
    const Point surface[] = {{mx - 5, surfaceY - 6}, {mx + 5, surfaceY - 6}, {mx, surfaceY}, {mx - 5, surfaceY - 6}};
    dc.Polyline(surface, 4);
    dc.MoveTo(mx - 8, bedY - 1);
    dc.LineTo(mx + 9, bedY - 1);
    dc.MoveTo(mx, surfaceY);
    dc.LineTo(mx, bedY - 1);
}

void PaintChannelSketch(Window hDlg) {
    PaintScope ps(hDlg);
    Rect r = kChannelSketchBox;
    r.right = r.left + r.right;  // the box holds width and height
    r.bottom = r.top + r.bottom;
    if (!kHandheld) MapDialogRect(hDlg, r);
    DrawChannelSketch(ps.dc(), r);
}
