/*
 * Fills a plot layout and uses it to convert between samples and pixels in both directions. The
 * width and height give the time and value steps per pixel; those steps then place points or turn
 * a click back into a value. Nothing is kept between calls, so caller and drawing code must pass
 * the same layout. Degenerate input, such as a zero extent or a single sample, collapses to an
 * edge or to index 0.
 */
#include "salt/PlotGeometry.h"

#include "platform/Build.h"

#include <cmath>

PLOT_LAYOUT DesktopPlotLayout(int left, int top, int right, int bottom) {
    PLOT_LAYOUT lay{};
    lay.x0 = 7;
    lay.y0 = 87;
    lay.width = right - left;
    lay.height = bottom - top;
    // Integer division: 87 / 8 is 10, so the frame starts at row 77, ten pixels above the plot.
    lay.frameTop = 87 - 87 / 8;
    // Built from the right edge itself, not from the width. LeftClickIndex divides by this value,
    // so changing it also shifts which sample a left click selects.
    lay.frameRight = 7 + right;
    lay.frameBottom = 87 + bottom;
    lay.clickTop = 87;
    lay.clickBottom = 87 + bottom;
    lay.clickRight = 7 + right;
    return lay;
}

PLOT_LAYOUT HandheldPlotLayout() {
    PLOT_LAYOUT lay{};
    lay.x0 = 2;
    lay.y0 = 52;
    lay.width = 230;
    lay.height = 175;
    lay.frameTop = 52;
    lay.frameRight = 2 + 230;
    lay.frameBottom = 227;
    lay.clickTop = 52;
    lay.clickBottom = 227;
    lay.clickRight = 2 + 230;
    return lay;
}

PLOT_LAYOUT DefaultPlotLayout(int left, int top, int right, int bottom) {
    if (kHandheld) return HandheldPlotLayout();
    return DesktopPlotLayout(left, top, right, bottom);
}

int TruncPixel(double v) {
    // This test comes first because NaN would pass both limit checks below, and casting it or an
    // out-of-range double to int is undefined.
    if (!std::isfinite(v)) return 0;
    if (v > kPixelLimit) return kPixelLimit;
    if (v < -kPixelLimit) return -kPixelLimit;
    return static_cast<int>(v);  // toward zero
}

double SafeDiv(double num, double den) {
    if (den == 0.0) return 0.0;
    double q = num / den;
    // A tiny divisor can still overflow the quotient, and a NaN operand also ends up here as 0.
    return std::isfinite(q) ? q : 0.0;
}

int TimeToX(const PLOT_LAYOUT& lay, double t, double firstShown, double timePerPixel) {
    return lay.x0 + TruncPixel(SafeDiv(t - firstShown, timePerPixel));
}

int ValueToY(const PLOT_LAYOUT& lay, double value, double scaleMax, double perPixel) {
    // With scaleMax 500 and perPixel -2, the value 300 gives -200 / -2 = 100 rows below y0.
    return lay.y0 + TruncPixel(SafeDiv(value - scaleMax, perPixel));
}

float YToValue(const PLOT_LAYOUT& lay, int y, float scaleMax, float perPixel) {
    float v = static_cast<float>(y - lay.y0) * perPixel + scaleMax;
    return std::isfinite(v) ? v : scaleMax;
}

float ScalePerPixel(const PLOT_LAYOUT& lay, float range) {
    if (lay.height == 0) return 0.0f;
    // The minus sign makes larger values lie higher: a range of 350 over 175 pixels gives -2 per
    // pixel.
    return range / static_cast<float>(-lay.height);
}

float TimePerPixel(const PLOT_LAYOUT& lay, double firstShown, double lastShown) {
    return static_cast<float>(SafeDiv(lastShown - firstShown, lay.width));
}

bool ClickInPlot(const PLOT_LAYOUT& lay, int x, int y) {
    return y > lay.clickTop && y < lay.clickBottom && x >= lay.x0 && x <= lay.clickRight;
}

static std::uint32_t ClampIndex(double i, std::uint32_t count) {
    // Checking for no samples first keeps the unsigned count - 1 below from wrapping around.
    if (count == 0 || !std::isfinite(i) || i <= 0.0) return 0;
    if (i >= static_cast<double>(count - 1)) return count - 1;
    return static_cast<std::uint32_t>(i);
}

std::uint32_t LeftClickIndex(const PLOT_LAYOUT& lay, int x, std::uint32_t count) {
    if (kHandheld) return ClampIndex(SafeDiv(static_cast<double>(x) * count, 230.0), count);
    // count / (R + 7) is a float quotient, as the plot spans R + 7 pixels here
    float perPixel = static_cast<float>(SafeDiv(count, lay.frameRight));
    // Here x counts from the client edge, without subtracting x0. With 300 samples and frameRight
    // 600, x = 100 gives 100 * 0.5 = sample 50.
    return ClampIndex(static_cast<double>(static_cast<float>(x) * perPixel), count);
}

std::uint32_t RightClickIndex(const PLOT_LAYOUT& lay, int x, std::uint32_t count) {
    if (kHandheld) return ClampIndex(SafeDiv(static_cast<double>(x) * count, 230.0), count);
    float perPixel = static_cast<float>(SafeDiv(count, lay.width));
    return ClampIndex(static_cast<double>(static_cast<float>(x - lay.x0) * perPixel), count);
}

std::uint32_t MoveCursor(CURSOR_MOVE move, std::uint32_t cursor, std::uint32_t count, std::int64_t thumbPos) {
    if (count == 0) return 0;
    std::uint32_t last = count - 1;
    if (cursor > last) cursor = last;
    // Below 10 samples the page is 0, so page moves leave the cursor in place.
    std::uint32_t page = count / 10;
    switch (move) {
    case CURSOR_LINE_LEFT:
    case CURSOR_TO_START:
        return cursor > 0 ? cursor - 1 : 0;
    case CURSOR_LINE_RIGHT:
    case CURSOR_TO_END:
        return cursor < last ? cursor + 1 : last;
    case CURSOR_PAGE_LEFT:
        return cursor < page ? 0 : cursor - page;
    case CURSOR_PAGE_RIGHT: {
        // A page right goes a tenth further than a page left: with 1000 samples, 110 against 100.
        // The sum is 64-bit so that it cannot wrap before the limit check.
        std::uint64_t to = static_cast<std::uint64_t>(cursor) + page + page / 10;
        return to > last ? last : static_cast<std::uint32_t>(to);
    }
    case CURSOR_THUMB:
        if (thumbPos < 0) return 0;
        return thumbPos > static_cast<std::int64_t>(last) ? last : static_cast<std::uint32_t>(thumbPos);
    case CURSOR_TRACK:
        break;
    }
    return cursor;
}

std::uint32_t GotoSampleIndex(std::int64_t number, std::uint32_t count) {
    if (number < 1 || count == 0) return 0;
    std::int64_t i = number - 1;
    // Compared in 64 bits before narrowing, so a huge number ends at the last sample.
    return i > static_cast<std::int64_t>(count - 1) ? count - 1 : static_cast<std::uint32_t>(i);
}
