// The calculator's sketch of a trapezoid channel cross-section filled with
// water, with marks at the water surface and the bed for the depth.
#pragma once

#include "platform/Build.h"
#include "platform/ui/Draw.h"

// Where the calculator template leaves room for the sketch: dialog units on
// the desktop, pixels on the handheld.
inline constexpr Rect kChannelSketchBox = kHandheld ? Rect{4, 4, 232, 64} : Rect{7, 7, 180, 62};

// Draws the sketch into r (device pixels).
void DrawChannelSketch(DrawContext& dc, const Rect& r);

// The sketch in the calculator's client area; inside MSG_PAINT only.
void PaintChannelSketch(Window hDlg);
