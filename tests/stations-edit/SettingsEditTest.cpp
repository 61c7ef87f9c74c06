/*
 * Checks the conversions behind the settings dialogs: typed text to the stored number, name or
 * folder, and the stored value back to the text shown. The functions are called directly with
 * literal input, without a window or a settings file, and the tests share no state, so their order
 * does not matter. Much of the input is deliberately odd, such as empty text, overflowing numbers
 * and stored values outside their list, because each of these has a defined result that callers
 * get.
 */
#include "shell/Frame.h"
#include "stations/SettingsEdit.h"
#include "stations/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Turns each character outside ASCII into one question mark, so expected texts can be written in
// plain ASCII. The result serves comparisons and failure messages and is not a real UTF-8
// conversion.
std::string U8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

TEST(Stability, TextGivesDivisorAndDivisorGivesText) {
    // The divisor is 100 divided by the typed percentage: 25 gives 4, and 100 / 4 is shown as
    // 25.00. Divisor 1 is shown as Auto, also when 100 was typed. Zero, negative or unreadable
    // text gives 10000, which is 0.01 percent; the spelling AuTo counts as unreadable. For 1e-300
    // the quotient exceeds a float and is held at the largest one.
    struct Case {
        const char16_t* typed;
        float divisor;
        const char* shown;
    } cases[] = {
        {u"50", 2.0f, "50.00"},        {u"100", 1.0f, "Auto"},        {u"Auto", 1.0f, "Auto"},
        {u"auto", 1.0f, "Auto"},       {u"AUTO", 1.0f, "Auto"},       {u"Automatik", 1.0f, "Auto"},
        {u"AuTo", 10000.0f, "0.01"},   {u"0", 10000.0f, "0.01"},      {u"-5", 10000.0f, "0.01"},
        {u"x", 10000.0f, "0.01"},      {u"", 10000.0f, "0.01"},       {u" 25", 4.0f, "25.00"},
        {u"1e-300", 3.4028235e38f, "0.00"},
    };
    for (const Case& c : cases) {
        float d = StabilityFromText(c.typed);
        EXPECT_FLOAT_EQ(d, c.divisor) << U8(c.typed);
        EXPECT_EQ(U8(StabilityText(d)), c.shown) << U8(c.typed);
    }
}

TEST(Stability, DamagedDivisorIsShownWithoutDividingByZero) {
    // Dividing 100 by these would give infinity or a negative percentage, so both show the 0.01
    // that unreadable text also leads to.
    EXPECT_EQ(U8(StabilityText(0.0f)), "0.01");
    EXPECT_EQ(U8(StabilityText(-3.0f)), "0.01");
}

TEST(Fields, NumbersAsTheDialogReadsThem) {
    EXPECT_EQ(FieldToInt(u"  -12x"), -12);
    EXPECT_EQ(FieldToInt(u"abc"), 0);
    EXPECT_EQ(FieldToInt(u"99999999999"), INT32_MAX);
    EXPECT_EQ(FieldToInt(u"-99999999999"), INT32_MIN);
    // Integers stop at their limits, but a byte wraps: 300 - 256 leaves 44, and -1 becomes 255.
    EXPECT_EQ(FieldToByte(u"300"), 44);
    EXPECT_EQ(FieldToByte(u"-1"), 255);
    EXPECT_EQ(FieldToByte(u"2"), 2);
    EXPECT_FLOAT_EQ(FieldToFloat(u"20.5"), 20.5f);
    // The decimal separator is the point. A comma ends the number, so the fraction is dropped.
    EXPECT_FLOAT_EQ(FieldToFloat(u"20,5"), 20.0f);
    EXPECT_FLOAT_EQ(FieldToFloat(u"1e99"), 3.4028235e38f);
    // Only the first 79 characters are read.
    std::u16string longText(79, u' ');
    // The digit is character 80, one past the limit, so nothing but blanks is read.
    longText += u"7";
    EXPECT_EQ(FieldToInt(longText), 0);
}

TEST(Owner, ExactlyFiveCharactersOfAnyKind) {
    EXPECT_TRUE(IsValidOwner(u"ABCDE"));
    EXPECT_TRUE(IsValidOwner(u"     "));
    // The umlaut takes two bytes in UTF-8 but one char16_t, so the length is counted in UTF-16
    // units.
    EXPECT_TRUE(IsValidOwner(u"a-1.ä"));
    EXPECT_FALSE(IsValidOwner(u"ABCD"));
    EXPECT_FALSE(IsValidOwner(u"ABCDEF"));
    EXPECT_FALSE(IsValidOwner(u""));
}

TEST(Salt, NameAndFactorAsStored) {
    SALT s{};
    StoreSaltName(s, u"ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
    EXPECT_EQ(std::u16string(s.name), u"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(s.name[21], 0);
    // A short name is stored over a long one on purpose: index 5 held F from the first name and
    // must be zero now.
    StoreSaltName(s, u"KCl");
    EXPECT_EQ(std::u16string(s.name), u"KCl");
    EXPECT_EQ(s.name[5], 0) << "the rest of the slot is cleared";

    EXPECT_FLOAT_EQ(SaltFactorFromText(u"2,5"), 2.0f);
    EXPECT_FLOAT_EQ(SaltFactorFromText(u"2.023"), 2.023f);
    EXPECT_FLOAT_EQ(SaltFactorFromText(u"Salz"), 0.0f);
    EXPECT_FLOAT_EQ(SaltFactorFromText(u"-1"), -1.0f);
    // The limit falls before the 5, so the fraction is lost and 1 comes back instead of 1.5.
    EXPECT_FLOAT_EQ(SaltFactorFromText(u"00000000000000000001.5"), 1.0f) << "20 characters read";
    EXPECT_EQ(U8(SaltFactorText(2.023f)), "2.02300");
    // Entries 0 and 1 return the given text as it stands, which is why 1.8600 keeps its zeros;
    // index 5 gets 1.00000.
    EXPECT_EQ(U8(DefaultSaltFactorText(0, u"2.023", u"1.8600")), "2.023");
    EXPECT_EQ(U8(DefaultSaltFactorText(1, u"2.023", u"1.8600")), "1.8600");
    EXPECT_EQ(U8(DefaultSaltFactorText(5, u"2.023", u"1.8600")), "1.00000");
}

TEST(DataFolder, FieldProposalAndChoice) {
    EXPECT_EQ(U8(DataFolderFromField(u"D:\\Hydro\\")), "D:\\Hydro");
    EXPECT_EQ(U8(DataFolderFromField(u"D:\\Hydro")), "D:\\Hydro");
    EXPECT_EQ(U8(DataFolderFromField(u"D:\\\\")), "D:\\");
    EXPECT_EQ(DataFolderFromField(std::u16string(2000, u'a')).size(), kDataFolderChars);
    EXPECT_EQ(U8(ProposedDataFile(u"NuLl")), "Datenfile.rdt");
    EXPECT_EQ(U8(ProposedDataFile(u"D:\\Hydro")), "D:\\Hydro\\file.rdt");
    // The folder keeps its trailing backslash, the form that DataFolderFromField shortens.
    EXPECT_EQ(U8(FolderOfChosenFile(u"D:\\Hydro\\file.rdt")), "D:\\Hydro\\");
    EXPECT_EQ(U8(FolderOfChosenFile(u"file.rdt")), "");
}

// A stored type outside the list: below 2 edits the salt dilution's title and
// colours, anything else the current meter's; the list shows no name for it.
TEST(DeviceType, KindAndNameOfEveryStoredValue) {
    const struct {
        std::int32_t type;
        bool salt;
        const char* name;
    } cases[] = {
        {DEV_RX5, true, "VALT RX-5"},   {DEV_LX7N, true, "VALT LX-7n"}, {DEV_GX7N, false, "VALT Velomax GX-7n"},
        {DEV_VX5, false, "VALT Rotamo VX-5"}, {-1, true, ""},      {4, false, ""},
        {INT32_MIN, true, ""},          {INT32_MAX, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSaltKind(c.type), c.salt) << c.type;
        EXPECT_EQ(U8(DeviceTypeName(c.type)), c.name) << c.type;
        // The colour name follows the kind alone, so even type -1, which has no device name, gets
        // the salt dilution's. The question mark is what U8 makes of the umlaut.
        EXPECT_EQ(U8(ColorEntryName(c.type, 0)), c.salt ? "Leitf?higkeit 1" : "Sohle") << c.type;
    }
}

TEST(ColorScrollBar, MovesAsTheListExpects) {
    // A page is 7 entries. Moving up stops at 0. Moving down a line goes from 30 to 31 and from
    // there to 7; a page down takes 23 to 30 but 24 to 7, which is also where Bottom leads. A
    // finished drag takes the thumb's position, while one still in progress gives -1.
    struct Case {
        int from;
        ColorScroll move;
        int thumb;
        int to;
    } cases[] = {
        {0, ColorScroll::LineUp, 0, 0},       {5, ColorScroll::LineUp, 0, 4},
        {30, ColorScroll::LineDown, 0, 31},   {31, ColorScroll::LineDown, 0, 7},
        {7, ColorScroll::PageUp, 0, 0},       {8, ColorScroll::PageUp, 0, 1},
        {23, ColorScroll::PageDown, 0, 30},   {24, ColorScroll::PageDown, 0, 7},
        {3, ColorScroll::ThumbDone, 12, 12},  {3, ColorScroll::ThumbTrack, 12, -1},
        {9, ColorScroll::Top, 0, 0},          {2, ColorScroll::Bottom, 0, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorScrollPosition(c.from, c.move, c.thumb), c.to) << c.from << " " << static_cast<int>(c.move);
}

TEST(Frame, AboutTexts) {
    EXPECT_EQ(AboutText(u"V 2.1.0"), u"Rivora V 2.1.0\r\nSalzverdünnung und Flügelmessung");
    EXPECT_TRUE(ShortAboutText(u"V 2.1.0").starts_with(u"Rivora V 2.1.0\r\n"));
    EXPECT_NE(ShortAboutText(u"V 2.1.0").find(u"nicht gespeichert"), std::u16string::npos);
}

}  // namespace
