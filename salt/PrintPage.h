// What both printed reports share: the page rectangle in 0.01 mm (y up), the
// print scales, and small drawing helpers that place texts and lines by their
// distance below the rectangle's top edge. Draws through DrawContext only.
#pragma once

#include "platform/Draw.h"

#include <cstdint>
#include <string_view>

struct PAGE_RECT {
    std::int32_t left;
    std::int32_t top;     // minus the top margin
    std::int32_t width;
    std::int32_t height;  // negative: the page extends downwards from top
};

// The line unit of the page (height / 30, negative like the height).
extern std::int32_t g_PrintUnit;
// Value units per 0.01 mm of the printed graphs, one per curve, and time or
// position units per 0.01 mm across.
extern float g_PrintScaleY[8];
extern float g_PrintScaleX;

// The quantities of a page, from its rectangle, in 0.01 mm (divisions
// truncate): left, width, positive height, top margin, line unit, normal
// character height, horizontal text offset.
struct PageQuantities {
    int L, W, H, m, u, f, e;
    explicit PageQuantities(const PAGE_RECT& r)
        : L(r.left), W(r.width), H(-r.height), m(-r.top), u(H / 30), f(H / 60), e(W / 250) {}
};

// Page rectangle from the printable size in millimetres and the margins in
// 0.01 mm; with details the graph takes two thirds of the height.
PAGE_RECT MakePageRect(int horzMm, int vertMm, int marginLeft, int marginTop, int marginRight, int marginBottom,
                       bool details);

// num / den truncated toward zero; 0 when den is 0 or the quotient is not
// finite, and kept within +-1e9 so that it always fits a coordinate.
int PrintQuot(double num, double den);

// A font of the printed pages: default face, ANSI, variable pitch; the
// height is the character height.
LogFont PrintFont(int charHeight, int weight);

// Placing by (x, d): d is the distance below the top edge of the page rectangle.
class PageWriter {
public:
    PageWriter(DrawContext& dc, const PAGE_RECT& r) : dc_(dc), top_(r.top) {}
    int Y(int d) const { return top_ - d; }
    void Text(int x, int d, std::u16string_view text, unsigned align = ALIGN_LEFT | ALIGN_TOP);
    void Line(int x1, int d1, int x2, int d2);
    void Frame(int left, int d1, int right, int d2);  // outline with the pen, filled white
    DrawContext& dc() { return dc_; }

private:
    DrawContext& dc_;
    int top_;
};

// A printed text line holds at most 255 characters.
constexpr int kPrintLineChars = 256;
