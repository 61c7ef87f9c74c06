// Typed bytes and scroll requests against the terminal's screen: the cursor
// and the view stay inside the buffer and every row stays terminated.
#include "handheld/Screen.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
class NullView : public TermView {
public:
    void Invalidate(const TermRect*) override {}
    void Update() override {}
    void ScrollClient(int, int) override {}
    void SetScrollBar(bool, int, int, int) override {}
    void SetScrollPos(bool, int) override {}
    void HideCaret() override {}
    void ShowCaret() override {}
};

void Check() {
    const TERM_SCREEN& t = g_TermScreen;
    if (t.cursorRow >= t.rows || t.cursorColumn >= t.columns) std::abort();
    if (t.topRow > t.rows || t.leftColumn > t.columns) std::abort();
    for (int r = 0; r < t.rows; ++r)
        if (TermCell(r, t.columns) != 0) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static NullView view;
    SetTermView(&view);
    if (!AllocTermScreen()) return 0;
    // The first two bytes choose the client size in cells.
    LayoutTermScreen(6, 13, (data[0] % 48) * 6, (data[1] % 24) * 13);
    ClearTermScreen();
    for (std::size_t i = 2; i < size; ++i) {
        std::uint8_t b = data[i];
        if (b == 0xFF && i + 1 < size) {
            int n = static_cast<std::int8_t>(data[++i]);
            if (n & 1)
                ScrollTermRows(n / 2);
            else
                ScrollTermColumns(n / 2);
        } else {
            PutTermChar(b);
        }
        Check();
    }
    FreeTermScreen();
    return 0;
}
