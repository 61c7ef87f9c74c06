/*
 * Tests the UTF-16 text layer: copying into fixed slots, printf-like formatting, number parsing
 * and UTF-8 conversion. Formatting is checked along two paths. A literal format is matched against
 * its argument types while compiling, which the static_asserts on ProblemFor cover, whereas a
 * format wrapped in RuntimeFormat is matched during the call and leaves a visible mark such as %!d
 * where an argument does not fit. Slots are char16_t arrays that may be full and carry no
 * terminator, so several tests check that reading stops at the array's end. Parsing and formatting
 * must give the same result under any locale.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cstdint>
#include <locale>
#include <memory>
#include <string>

TEST(Text, SlotCopyTerminatesAndZeroFills) {
    char16_t slot[6];
    // Filled with x first, so that the zeros checked below can only come from SlotCopy.
    for (auto& c : slot) c = u'x';
    SlotCopy(slot, u"abcdefgh");
    EXPECT_EQ(std::u16string_view(slot), u"abcde");
    SlotCopy(slot, u"ab");
    EXPECT_EQ(slot[2], 0);
    EXPECT_EQ(slot[5], 0);
    char16_t unterminated[3] = {u'a', u'b', u'c'};
    EXPECT_EQ(SlotLen(unterminated), 3u);
    char16_t small[8];
    SlotCopy(small, unterminated);  // never reads past the source slot
    EXPECT_EQ(std::u16string_view(small), u"abc");
}

struct FormatCase {
    const char16_t* fmt;
    double d;
    const char16_t* want;
};

TEST(Text, FormatConversions) {
    char16_t buf[64];
    FormatText(buf, 64, u"%s\\%s-%s-%lu.dmo", u".\\RivData\\TWEGo-2135", u"TWEGo", u"2135", 1405060930u);
    EXPECT_EQ(std::u16string_view(buf), u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmo");
    FormatText(buf, 64, u"%02u:%02u %d %u", 5u, 7u, -12, 4212312359u);
    EXPECT_EQ(std::u16string_view(buf), u"05:07 -12 4212312359");
    FormatText(buf, 64, u"Neu %u", 8u);
    EXPECT_EQ(std::u16string_view(buf), u"Neu 8");
    FormatText(buf, 64, u"%hs|%5s|%-4d|", "ab", u"x", 3);
    EXPECT_EQ(std::u16string_view(buf), u"ab|    x|3   |");
    // Ties go to the even digit: 2.25 and 2.5 are exact in binary and give 2.2 and 2. The double
    // nearest to 2.35 lies slightly above it and therefore gives 2.4.
    const FormatCase cases[] = {
        {u"%0.1f", 2.25, u"2.2"},       {u"%0.1f", 2.35, u"2.4"},   {u"%0.2f", 12345.6 / 1000, u"12.35"},
        {u"%0.0f", 2.5, u"2"},          {u"%0.1f", -0.04, u"-0.0"}, {u"%6.2f", 3.14159, u"  3.14"},
        {u"%f", 1.0, u"1.000000"},      {u"%g", 0.0001, u"0.0001"}, {u"%e", 1234.5, u"1.234500e+03"},
        {u"%07.2f", -1.5, u"-001.50"},  {u"%.3f", 1e10, u"10000000000.000"},
    };
    for (const auto& c : cases) {
        // The format comes out of a table at run time and cannot be checked while compiling, hence
        // the wrapper.
        FormatText(buf, 64, RuntimeFormat(c.fmt), c.d);
        EXPECT_EQ(std::u16string_view(buf), std::u16string_view(c.want)) << ToUtf8(c.fmt);
    }
}

TEST(Text, FormatIsBoundedBySlot) {
    char16_t buf[5];
    int n = FormatText(buf, 5, u"%s", u"abcdefgh");
    // The result counts the units stored, not the eight the full text would need: five units hold
    // four characters and the terminator.
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::u16string_view(buf), u"abcd");
    // Five digits and a terminator need six units, one more than the buffer has; 1234 fills it
    // exactly.
    EXPECT_FALSE(FormatFits(buf, 5, u"%u", 12345u));
    EXPECT_TRUE(FormatFits(buf, 5, u"%u", 1234u));
}

TEST(Text, SlotArgumentIsReadOnlyToItsEnd) {
    // Allocated to the unit, so that reading one unit further is an ASan error.
    auto owner = std::make_unique<char16_t[][8]>(1);
    std::copy_n(u"TWEGoXYZ", 8, owner[0]);  // a full slot: no terminator
    EXPECT_EQ(Format(u"[%s]", owner[0]), u"[TWEGoXYZ]");
    // Precision cuts the eight characters to three, width 10 adds two blanks on the right, and
    // width 12 adds four on the left.
    EXPECT_EQ(Format(u"[%.3s|%-10s|%12s]", owner[0], owner[0], owner[0]), u"[TWE|TWEGoXYZ  |    TWEGoXYZ]");
    EXPECT_EQ(Format(RuntimeFormat(u"[%s]"), owner[0]), u"[TWEGoXYZ]");
    char16_t small[6];
    EXPECT_EQ(SlotFormat(small, u"%s", owner[0]), 5);
    EXPECT_EQ(std::u16string_view(small), u"TWEGo");
    auto narrow = std::make_unique<char[][4]>(1);
    std::copy_n("COM1", 4, narrow[0]);
    EXPECT_EQ(Format(u"%hs:", narrow[0]), u"COM1:");
    // a terminator inside the slot still ends its text
    owner[0][5] = 0;
    EXPECT_EQ(Format(u"[%s]", owner[0]), u"[TWEGo]");
}

TEST(Text, FormatArgumentTypes) {
    // The float 2.35f lies slightly below 2.35 and the double slightly above, so the same
    // conversion prints 2.3 for one and 2.4 for the other.
    const std::u16string cases[][2] = {
        // integers take the width the conversion asks for, as printf read them
        {Format(u"%d %u %x %X", -1, -1, 255u, 255u), u"-1 4294967295 ff FF"},
        {Format(u"%lld %llu", INT64_MIN, UINT64_MAX), u"-9223372036854775808 18446744073709551615"},
        {Format(u"%lld %llu %lu", -5, 5u, 1405060930u), u"-5 5 1405060930"},
        {Format(u"%c%c%c", u'\u00C4', 'x', 0x41), u"\u00C4xA"},
        // a float is formatted with its own value, promoted
        {Format(u"%0.1f %0.1f %g", 2.35f, 2.35, 0.1f), u"2.3 2.4 0.1"},
        {Format(u"%s|%hs|%%", u"Aare", "Rhein"), u"Aare|Rhein|%"},
        // a '*' width below zero left-justifies
        {Format(u"%*d|%*d|%.*f", 3, 4, -3, 4, 1, 2.25), u"  4|4  |2.2"},
    };
    for (const auto& c : cases) EXPECT_EQ(c[0], c[1]);
    // widths are cut as the written ones are, the most negative one too
    EXPECT_EQ(Format(u"%*d", INT_MIN, 1).size(), 4096u);
    // The 302 characters are "1." and 300 decimals, so the requested precision of 1000 is cut to
    // 300.
    EXPECT_EQ(Format(u"%.*f", 1000, 1.0).size(), 302u);
}

TEST(Text, RuntimeFormatMarksWhatDoesNotFit) {
    const char16_t* name = u"Aare";
    // An argument that does not fit is still used up, which keeps the later ones in step: in
    // "%*d|%d" the star takes 1.5, the conversion takes 3 and is marked, and the second %d
    // correctly prints 4.
    const std::u16string cases[][2] = {
        {Format(RuntimeFormat(u"%d|%s"), name, 3), u"%!d|%!s"},
        {Format(RuntimeFormat(u"%u und %u"), 7u), u"7 und %!u"},
        {Format(RuntimeFormat(u"%u"), 7u, 8u), u"7%!(extra)"},
        {Format(RuntimeFormat(u"%0.1f m"), 2), u"%!f m"},
        {Format(RuntimeFormat(u"%hs"), name), u"%!s"},
        {Format(RuntimeFormat(u"%s"), "Rhein"), u"%!s"},
        {Format(RuntimeFormat(u"%c"), 1.0), u"%!c"},
        {Format(RuntimeFormat(u"%u"), std::uint64_t{1} << 40), u"%!u"},
        {Format(RuntimeFormat(u"%*d|%d"), 1.5, 3, 4), u"%!d|4"},
        {Format(RuntimeFormat(u"%*d|%.*s"), 3, 4, 2, name), u"  4|Aa"},
        // unknown conversions stay as written and take no argument; a cut one ends the text
        {Format(RuntimeFormat(u"%q %d %"), 4), u"%q 4 "},
    };
    for (const auto& c : cases) EXPECT_EQ(c[0], c[1]);
    // a path formed with a mismatch is no path
    char16_t buf[16];
    // The marked text has eight units and would fit into 16, yet the answer is false because a
    // mismatch counts as not fitting. A caller testing the result therefore does not go on with a
    // wrong path.
    EXPECT_FALSE(FormatFits(buf, 16, RuntimeFormat(u"%s\\%d"), name, name));
    EXPECT_EQ(std::u16string_view(buf), u"Aare\\%!d");
    EXPECT_TRUE(FormatFits(buf, 16, RuntimeFormat(u"%s\\%s"), name, name));
}

// A literal format is checked when compiling; the compile-fail check in this
// folder shows that such a call does not compile at all.
namespace {
using format_detail::FormatProblem;
using format_detail::ProblemFor;
static_assert(ProblemFor<const char16_t*, char16_t[8], unsigned>(u"%s\\%s-%lu.dmo") == FormatProblem::None);
static_assert(ProblemFor<float, double, int, char16_t>(u"%0.1f %g %5d %c") == FormatProblem::None);
static_assert(ProblemFor<const char*, std::int64_t, std::uint64_t>(u"%hs %lld %llx") == FormatProblem::None);
// Each star takes an int of its own before the text, while %% takes no argument.
static_assert(ProblemFor<int, int, const char16_t*>(u"%*.*s 100%%") == FormatProblem::None);
static_assert(ProblemFor<const char16_t*>(u"%d") == FormatProblem::TypeMismatch);
static_assert(ProblemFor<int>(u"%f") == FormatProblem::TypeMismatch);
static_assert(ProblemFor<float>(u"%u") == FormatProblem::TypeMismatch);
static_assert(ProblemFor<const char*>(u"%s") == FormatProblem::TypeMismatch);
static_assert(ProblemFor<const char16_t*>(u"%hs") == FormatProblem::TypeMismatch);
// The 64-bit type is refused for %lu but accepted with the ll prefix above, so %lu stands for a
// 32-bit value here.
static_assert(ProblemFor<std::uint64_t>(u"%lu") == FormatProblem::TypeMismatch);
static_assert(ProblemFor<double>(u"%c") == FormatProblem::TypeMismatch);
static_assert(ProblemFor<int>(u"%d %d") == FormatProblem::TooFewArguments);
static_assert(ProblemFor<int, int>(u"%d") == FormatProblem::TooManyArguments);
static_assert(ProblemFor<int>(u"Abfluss %0.1") == FormatProblem::EndsInsideConversion);
static_assert(ProblemFor<int>(u"%q") == FormatProblem::UnknownConversion);
static_assert(ProblemFor<double, int>(u"%*d") == FormatProblem::StarNotInt);
}  // namespace

// The consumed count includes leading blanks; 0 means that no number was found and the end pointer
// stays at the start of the text.
struct ParseCase {
    const char16_t* text;
    double want;
    int consumed;
};

TEST(Text, DecimalConversionInCLocale) {
    // Parsing stops at the first unit that cannot continue the number: "2,5" gives 2 because a
    // comma is no decimal point, "0x10" gives 0 after one unit, and "1e" hands the e back.
    const ParseCase cases[] = {
        {u"2.023", 2.023, 5}, {u"  -1.5x", -1.5, 6}, {u"2,5", 2.0, 1}, {u"abc", 0.0, 0},
        {u"+.5", 0.5, 3},     {u"1e3", 1000.0, 3},   {u"1e", 1.0, 1},  {u"inf", 0.0, 0},
        {u"nan", 0.0, 0},     {u"0x10", 0.0, 1},     {u".", 0.0, 0},   {u"", 0.0, 0},
    };
    for (const auto& c : cases) {
        const char16_t* end = nullptr;
        EXPECT_DOUBLE_EQ(TextToDouble(c.text, &end), c.want) << ToUtf8(c.text);
        EXPECT_EQ(end - c.text, c.consumed) << ToUtf8(c.text);
    }
    EXPECT_EQ(TextToLong(u" 42abc"), 42);
    EXPECT_EQ(TextToLong(u"-7"), -7);
    EXPECT_EQ(TextToLong(u"x"), 0);
    EXPECT_EQ(Text8ToDouble("\t3.25\r"), 3.25);
}

TEST(Text, ExponentForms) {
    const std::string zeros(500, '0');
    const std::string manyZeros = "1" + std::string(400, '0') + "e-400";  // 1 with 400 zeros, scaled back
    // The 5 stands at the 451st decimal place, so the exponent 451 brings the value back to 5.
    // Scaling must not lose it to underflow first.
    const std::string fraction = "0." + std::string(450, '0') + "5e451";
    struct Case8 {
        std::string text;
        double want;
        std::size_t consumed;
    };
    const Case8 cases[] = {
        // leading zeros in the exponent carry no weight
        {"1.25e0000001", 12.5, 12},
        {"15e-0000001", 1.5, 11},
        {"2E+000000000003", 2000.0, 15},
        {"1e" + zeros + "2", 100.0, 503},
        {"7e" + zeros, 7.0, 502},
        // leading zeros in the mantissa neither
        {zeros + "3.5", 3.5, 503},
        {manyZeros, 1.0, manyZeros.size()},
        {fraction, 5.0, fraction.size()},
        // huge exponents saturate, then stay finite; tiny ones give 0
        {"1e400", DBL_MAX, 5},
        {"-1e400", -DBL_MAX, 6},
        {"1e99999999999999999999", DBL_MAX, 22},
        {"1e-400", 0.0, 6},
        {"2.5e-99999999999999999999", 0.0, 25},
        {"0e99999999999", 0.0, 13},
        // a missing exponent digit ends the number before the "e"
        {"1e", 1.0, 1},
        {"1.5e+", 1.5, 3},
        {"-2E-x", -2.0, 2},
        {"3e 1", 3.0, 1},
    };
    for (const auto& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(Text8ToDouble(c.text.c_str(), &end), c.want) << c.text.substr(0, 40);
        EXPECT_EQ(static_cast<std::size_t>(end - c.text.c_str()), c.consumed) << c.text.substr(0, 40);
        // Widening unit by unit is enough because the cases are plain ASCII; the wide parser must
        // agree with the narrow one on each value.
        std::u16string wide(c.text.begin(), c.text.end());
        EXPECT_EQ(TextToDouble(wide.c_str()), c.want) << c.text.substr(0, 40);
    }
}

TEST(Text, GermanLocaleChangesNothing) {
    // Qt sets the C library locale from the environment; neither that nor the
    // C++ global locale may change what is written or read.
    const char* had = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string its earlier result
    // points to.
    std::string saved = had ? had : "C";
    bool de = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    try {
        // Throws when the system lacks this locale; the test then continues with whatever could be
        // set.
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (...) {
    }
    char16_t buf[32];
    FormatText(buf, 32, u"%0.3f %0.1f", 2.023, 1234.5);
    EXPECT_EQ(std::u16string_view(buf), u"2.023 1234.5");
    EXPECT_DOUBLE_EQ(TextToDouble(u"1.86"), 1.86);
    std::locale::global(std::locale::classic());
    // Must follow the line above: making a named C++ locale global also sets the C library locale,
    // so the reverse order would lose the saved one.
    std::setlocale(LC_ALL, saved.c_str());
    if (!de) GTEST_LOG_(INFO) << "de_DE.UTF-8 not available; C++ locale path only";
}

TEST(Text, Utf8RoundTrip) {
    // The ü, µ and ° each take two bytes in UTF-8 but one unit in UTF-16, so the round trip covers
    // more than ASCII.
    std::u16string s = u"Flügelmessung µS/cm °C";
    EXPECT_EQ(FromUtf8(ToUtf8(s)), s);
    EXPECT_EQ(TextCompareNoCase(u"aare", u"AARE"), 0);
    EXPECT_LT(TextCompareNoCase(u"Aare", u"basel"), 0);
}
