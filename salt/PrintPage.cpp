/*
 * Computes the page rectangle and fonts for printing and places text, lines and frames on the
 * page. Since y grows upward, the drawing helpers take a positive distance below the top edge and
 * turn it into a coordinate through Y.
 */
#include "salt/PrintPage.h"

#include <cmath>

std::int32_t g_PrintUnit = 0;
float g_PrintScaleY[8] = {};
float g_PrintScaleX = 0;

PAGE_RECT MakePageRect(int horzMm, int vertMm, int marginLeft, int marginTop, int marginRight, int marginBottom,
                       bool details) {
    PAGE_RECT r;
    r.left = marginLeft;
    r.top = -marginTop;
    r.width = horzMm * 100 - marginLeft - marginRight;
    std::int32_t h = vertMm * 100 - marginTop - marginBottom;
    // Multiplied before dividing, so only the final result truncates: 28000 becomes 18666.
    if (details) h = (h * 2) / 3;
    r.height = -h;
    return r;
}

int PrintQuot(double num, double den) {
    if (den == 0.0) return 0;
    const double q = num / den;
    if (!std::isfinite(q)) return 0;
    // Limited before the cast, because converting a double outside the int range is undefined.
    if (q > 1e9) return 1000000000;
    if (q < -1e9) return -1000000000;
    return static_cast<int>(q);
}

LogFont PrintFont(int charHeight, int weight) {
    LogFont lf;
    lf.height = -charHeight;
    lf.weight = weight;
    lf.charSet = 0;
    lf.pitchAndFamily = 2;
    return lf;
}

void PageWriter::Text(int x, int d, std::u16string_view text, unsigned align) {
    if (text.size() > kPrintLineChars - 1) text = text.substr(0, kPrintLineChars - 1);
    dc_.SetTextAlign(align);
    dc_.TextOut(x, Y(d), text);
}

void PageWriter::Line(int x1, int d1, int x2, int d2) {
    dc_.MoveTo(x1, Y(d1));
    dc_.LineTo(x2, Y(d2));
}

void PageWriter::Frame(int left, int d1, int right, int d2) {
    dc_.SetBrush({RGB(255, 255, 255)});
    dc_.Rectangle(left, Y(d1), right, Y(d2));
}
