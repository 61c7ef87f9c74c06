// Points, sizes and rectangles in pixels or logical units.
#pragma once

struct Point { int x = 0; int y = 0; };
struct Size { int cx = 0; int cy = 0; };
// Right and bottom are exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
