// Pixel arithmetic of the measuring dialog's plot: where a sample time and a
// value land, which sample a click means, how the cursor moves. No UI kit:
// the same numbers serve the dialog, the printing and the tests.
#pragma once

#include <cstdint>

// The plot in client pixels. The desktop derives width and height from the
// dialog-unit rectangle (8, 5, 400, 223) converted when the dialog opens;
// the handheld plot is fixed.
struct PLOT_LAYOUT {
    int x0;           // left edge, where the first shown time lies
    int y0;           // top edge, where the scale maximum lies
    int width;        // R - L
    int height;       // B - T
    int frameTop;     // frame rectangle
    int frameRight;
    int frameBottom;
    int clickTop;     // a click belongs to the plot for clickTop < y < clickBottom
    int clickBottom;
    int clickRight;   // and x0 <= x <= clickRight
};

// L, T, R, B: the pixel rectangle of the dialog-unit rectangle.
PLOT_LAYOUT DesktopPlotLayout(int left, int top, int right, int bottom);
PLOT_LAYOUT HandheldPlotLayout();
PLOT_LAYOUT DefaultPlotLayout(int left, int top, int right, int bottom);  // by the build

// Float to pixel or index: truncated toward zero; a value that is not finite
// gives 0 and a huge one is held to +-kPixelLimit.
constexpr int kPixelLimit = 1 << 20;
int TruncPixel(double v);

// Safe quotient: 0 when the divisor is 0 or the result is not finite.
double SafeDiv(double num, double den);

// x of a sample time [0.1 s]; firstShown at x0. A zero time per pixel (one
// sample, equal times) puts every time at x0.
int TimeToX(const PLOT_LAYOUT& lay, double t, double firstShown, double timePerPixel);
// y of a value on a scale with its maximum at y0; perPixel < 0 (values grow
// upward). A zero or non-finite perPixel puts every value at y0.
int ValueToY(const PLOT_LAYOUT& lay, double value, double scaleMax, double perPixel);
// The value at pixel row y (inverse of ValueToY, for the clicks).
float YToValue(const PLOT_LAYOUT& lay, int y, float scaleMax, float perPixel);

// Units per pixel of a scale range: range / (T - B), 0 for a zero height.
float ScalePerPixel(const PLOT_LAYOUT& lay, float range);
// Time per pixel of the shown window: (last - first) / (R - L).
float TimePerPixel(const PLOT_LAYOUT& lay, double firstShown, double lastShown);

bool ClickInPlot(const PLOT_LAYOUT& lay, int x, int y);
// Sample index of a click, clamped to 0 .. count - 1 (0 without samples).
// The left click of the desktop uses x * (count / (R + 7)), the right click
// (x - 7) * (count / (R - L)); the handheld x * count / 230 for both.
std::uint32_t LeftClickIndex(const PLOT_LAYOUT& lay, int x, std::uint32_t count);
std::uint32_t RightClickIndex(const PLOT_LAYOUT& lay, int x, std::uint32_t count);

// Cursor moves of the horizontal scroll bar.
enum CURSOR_MOVE {
    CURSOR_LINE_LEFT,
    CURSOR_LINE_RIGHT,
    CURSOR_PAGE_LEFT,
    CURSOR_PAGE_RIGHT,
    CURSOR_TO_START,   // moves one sample back, as a line left does
    CURSOR_TO_END,     // one sample forward
    CURSOR_THUMB,      // released thumb: to thumbPos
    CURSOR_TRACK,      // dragging: nothing
};
// The new cursor sample for count stored samples; page = count / 10.
std::uint32_t MoveCursor(CURSOR_MOVE move, std::uint32_t cursor, std::uint32_t count, std::int64_t thumbPos = 0);
// WMU_GOTO_SAMPLE: a 1-based sample number to the cursor sample.
std::uint32_t GotoSampleIndex(std::int64_t number, std::uint32_t count);
