// Colours as the records store them: red in the lowest byte, then green, then blue.
#pragma once

#include <cstdint>

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr unsigned ColorRed(COLORREF c) { return c & 0xFF; }
constexpr unsigned ColorGreen(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr unsigned ColorBlue(COLORREF c) { return (c >> 16) & 0xFF; }
