// The terminal's screen buffer without a window: a recording view stands in.
#include "handheld/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns each call from the screen code into one short string, so a test can compare both the calls
// and their order with a plain list of texts.
class RecordingView : public TermView {
public:
    // A null rectangle means the whole client area and is recorded as "inv all"; otherwise the
    // pixel edges are kept as left, top, right, bottom.
    void Invalidate(const TermRect* a) override {
        events.push_back(a ? "inv " + std::to_string(a->left) + "," + std::to_string(a->top) + "," +
                                 std::to_string(a->right) + "," + std::to_string(a->bottom)
                           : "inv all");
    }
    void Update() override { events.push_back("update"); }
    void ScrollClient(int dx, int dy) override {
        events.push_back("scroll " + std::to_string(dx) + "," + std::to_string(dy));
    }
    void SetScrollBar(bool v, int max, int page, int pos) override {
        events.push_back(std::string(v ? "vbar " : "hbar ") + std::to_string(max) + "/" + std::to_string(page) + "/" +
                         std::to_string(pos));
    }
    void SetScrollPos(bool v, int pos) override { events.push_back(std::string(v ? "vpos " : "hpos ") + std::to_string(pos)); }
    void HideCaret() override { events.push_back("hide"); }
    void ShowCaret() override { events.push_back("show"); }
    std::vector<std::string> events;
};

class Screen : public testing::Test {
protected:
    // The handheld's screen: 240 x 268 client pixels of 6 x 13 cells.
    void SetUp() override { Start(240, 268); }
    // The view is detached before the buffer goes, as view_ dies with the fixture. Freeing the
    // buffer also matters to ScreenWithoutBuffer, which expects that none is left over.
    void TearDown() override {
        SetTermView(nullptr);
        FreeTermScreen();
    }
    // Tests that need another size call this a second time after SetUp, so AllocTermScreen must
    // also succeed when a buffer already exists. The events of layout and clearing are dropped at
    // the end, and a test sees only what it causes itself.
    void Start(int width, int height) {
        SetTermView(&view_);
        ASSERT_TRUE(AllocTermScreen());
        LayoutTermScreen(6, 13, width, height);
        ClearTermScreen();
        view_.events.clear();
    }
    static void Type(const std::string& s) {
        for (char c : s) PutTermChar(static_cast<std::uint8_t>(c));
    }
    static std::u16string RowText(int r) {
        std::u16string s;
        for (int c = 0; c < kTermColumns; ++c) s += TermCell(r, c);
        return s;
    }
    static std::pair<int, int> Cursor() { return {g_TermScreen.cursorRow, g_TermScreen.cursorColumn}; }
    RecordingView view_;
};

TEST_F(Screen, FreshBufferIsBlankWithTerminatedRows) {
    for (int r = 0; r < kTermRows; ++r) {
        EXPECT_EQ(RowText(r), std::u16string(20, u' '));
        EXPECT_EQ(TermCell(r, kTermColumns), 0);
    }
    // The counts tell how many whole cells the view can hold, not how many the buffer has: 268 /
    // 13 gives 20 rows and 240 / 6 gives 40 columns, against a buffer of 10 by 20.
    EXPECT_EQ(g_TermScreen.visibleRows, 20);
    EXPECT_EQ(g_TermScreen.visibleColumns, 40);
}

TEST_F(Screen, LineWrapsAfterTwentyCharacters) {
    Type("abcdefghijklmnopqrst");
    // The wrap happens with the twentieth character itself, not when the next one arrives.
    EXPECT_EQ(Cursor(), std::make_pair(1, 0));
    EXPECT_EQ(RowText(0), u"abcdefghijklmnopqrst");
    Type("u");
    EXPECT_EQ(TermCell(1, 0), u'u');
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(Screen, CarriageReturnOnTheLastRowScrollsTheBufferUp) {
    for (char r = 'A'; r < 'A' + kTermRows; ++r) Type(std::string(1, r) + "\r");
    // The tenth CR scrolled once: "A" is gone, the last row is blank.
    EXPECT_EQ(Cursor(), std::make_pair(9, 0));
    EXPECT_EQ(TermCell(0, 0), u'B');
    EXPECT_EQ(TermCell(8, 0), u'J');
    EXPECT_EQ(RowText(9), std::u16string(20, u' '));
    EXPECT_EQ(view_.events.back(), "inv all");
}

TEST_F(Screen, ControlCharacters) {
    struct Case {
        const char* typed;
        int column;    // cursor afterwards, row 0
        char16_t at4;  // cell 4 afterwards
    };
    const Case cases[] = {
        {"\b", 0, u' '},         // BS at column 0 changes nothing
        {"abcde\b", 4, u' '},    // BS at column 5 blanks column 4
        {"abcde\n", 5, u'e'},    // LF changes nothing
        {"ab\bcdef", 5, u'f'},   // typing goes on where BS left the cursor
    };
    for (const Case& c : cases) {
        // Clearing also takes the cursor home, so each case starts at row 0, column 0.
        ClearTermScreen();
        Type(c.typed);
        EXPECT_EQ(Cursor(), std::make_pair(0, c.column)) << c.typed;
        EXPECT_EQ(TermCell(0, 4), c.at4) << c.typed;
    }
}

TEST_F(Screen, TypingInvalidatesTheCellsLeftOfAndAtTheCursor) {
    Type("ab");
    view_.events.clear();
    Type("c");
    // "c" lands in column 2, so columns 1 and 2 are redrawn: x from 1 * 6 to 3 * 6, and y over the
    // 13 pixels of row 0.
    EXPECT_EQ(view_.events, (std::vector<std::string>{"inv 6,0,18,13"}));
    Type("\r");
    view_.events.clear();
    Type("x");  // column 0 has no cell to its left
    EXPECT_EQ(view_.events, (std::vector<std::string>{"inv 0,13,6,26"}));
}

TEST_F(Screen, ViewLargerThanTheBufferNeverScrolls) {
    // With 40 by 20 cells visible over a buffer of 20 by 10, no offset other than 0 is possible. A
    // scroll that moves nothing must not even hide and show the caret.
    for (int n : {-20, -1, 1, 9, 10, 100}) {
        ScrollTermRows(n);
        ScrollTermColumns(n);
    }
    EXPECT_EQ(g_TermScreen.topRow, 0);
    EXPECT_EQ(g_TermScreen.leftColumn, 0);
    EXPECT_TRUE(view_.events.empty());
}

TEST_F(Screen, SmallViewScrollsWithinTheBuffer) {
    Start(30, 39);  // 5 columns, 3 rows
    EXPECT_EQ(g_TermScreen.visibleRows, 3);
    ScrollTermRows(1);
    // The content moves up by one cell height, hence the negative 13, and the caret is hidden
    // around the move.
    EXPECT_EQ(view_.events, (std::vector<std::string>{"hide", "scroll 0,-13", "vpos 1", "show"}));
    struct Step {
        int n;
        int top;
    };
    // The steps build on each other, starting from top row 1. The limit is 10 - 3 = 7, so 100
    // stops at 7, -2 gives 5, -6 stops at 0 and -1 stays there.
    for (Step s : {Step{100, 7}, Step{-2, 5}, Step{-6, 0}, Step{-1, 0}}) {
        ScrollTermRows(s.n);
        EXPECT_EQ(g_TermScreen.topRow, s.top) << s.n;
    }
    view_.events.clear();
    ScrollTermColumns(100);
    // The limit is 20 - 5 = 15 columns, which is 15 * 6 = 90 pixels in a single move.
    EXPECT_EQ(g_TermScreen.leftColumn, 15);
    EXPECT_EQ(view_.events, (std::vector<std::string>{"hide", "scroll -90,0", "hpos 15", "show"}));
}

TEST_F(Screen, CursorLeavingTheViewPullsTheViewAlong) {
    Start(30, 39);
    Type("abcde");
    // The cursor now stands in column 5 while the view showed columns 0 to 4, so it shifts by just
    // one. Later, row 3 needs top row 1, and the carriage return brings the left edge back to 0.
    EXPECT_EQ(g_TermScreen.leftColumn, 1);
    Type("\r\r\r");
    EXPECT_EQ(g_TermScreen.topRow, 1);
    EXPECT_EQ(g_TermScreen.leftColumn, 0);
    EXPECT_TRUE(TermCursorInView());
}

TEST_F(Screen, LayoutAfterResizeKeepsTheCharacters) {
    Type("abc\rde");
    view_.events.clear();
    LayoutTermScreen(6, 13, 120, 100);
    EXPECT_EQ(Cursor(), std::make_pair(0, 0));
    EXPECT_EQ(g_TermScreen.topRow, 0);
    EXPECT_EQ(TermCell(1, 1), u'e');
    // The bars are recorded as range/page/position: 100 / 13 gives 7 rows of 10, and 120 / 6 gives
    // 20 columns of 20.
    EXPECT_EQ(view_.events, (std::vector<std::string>{"vbar 10/7/0", "hbar 20/20/0"}));
}

// A plain TEST without the fixture, so nothing allocates a buffer; reading a cell must then give
// 0.
TEST(ScreenWithoutBuffer, OperationsDoNothing) {
    PutTermChar('a');
    ClearTermScreen();
    ScrollTermRows(3);
    EXPECT_EQ(TermCell(0, 0), 0);
}

}  // namespace
