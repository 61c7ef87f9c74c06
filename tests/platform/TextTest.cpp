#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <locale>
#include <string>

TEST(Text, SlotCopyTerminatesAndZeroFills) {
    char16_t slot[6];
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
    const FormatCase cases[] = {
        {u"%0.1f", 2.25, u"2.2"},       {u"%0.1f", 2.35, u"2.4"},   {u"%0.2f", 12345.6 / 1000, u"12.35"},
        {u"%0.0f", 2.5, u"2"},          {u"%0.1f", -0.04, u"-0.0"}, {u"%6.2f", 3.14159, u"  3.14"},
        {u"%f", 1.0, u"1.000000"},      {u"%g", 0.0001, u"0.0001"}, {u"%e", 1234.5, u"1.234500e+03"},
        {u"%07.2f", -1.5, u"-001.50"},  {u"%.3f", 1e10, u"10000000000.000"},
    };
    for (const auto& c : cases) {
        FormatText(buf, 64, c.fmt, c.d);
        EXPECT_EQ(std::u16string_view(buf), std::u16string_view(c.want)) << ToUtf8(c.fmt);
    }
}

TEST(Text, FormatIsBoundedBySlot) {
    char16_t buf[5];
    int n = FormatText(buf, 5, u"%s", u"abcdefgh");
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::u16string_view(buf), u"abcd");
    EXPECT_FALSE(FormatFits(buf, 5, u"%u", 12345u));
    EXPECT_TRUE(FormatFits(buf, 5, u"%u", 1234u));
}

struct ParseCase {
    const char16_t* text;
    double want;
    int consumed;
};

TEST(Text, DecimalConversionInCLocale) {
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
        std::u16string wide(c.text.begin(), c.text.end());
        EXPECT_EQ(TextToDouble(wide.c_str()), c.want) << c.text.substr(0, 40);
    }
}

TEST(Text, GermanLocaleChangesNothing) {
    // Qt sets the C library locale from the environment; neither that nor the
    // C++ global locale may change what is written or read.
    const char* had = std::setlocale(LC_ALL, nullptr);
    std::string saved = had ? had : "C";
    bool de = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (...) {
    }
    char16_t buf[32];
    FormatText(buf, 32, u"%0.3f %0.1f", 2.023, 1234.5);
    EXPECT_EQ(std::u16string_view(buf), u"2.023 1234.5");
    EXPECT_DOUBLE_EQ(TextToDouble(u"1.86"), 1.86);
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, saved.c_str());
    if (!de) GTEST_LOG_(INFO) << "de_DE.UTF-8 not available; C++ locale path only";
}

TEST(Text, Utf8RoundTrip) {
    std::u16string s = u"Flügelmessung µS/cm °C";
    EXPECT_EQ(FromUtf8(ToUtf8(s)), s);
    EXPECT_EQ(TextCompareNoCase(u"aare", u"AARE"), 0);
    EXPECT_LT(TextCompareNoCase(u"Aare", u"basel"), 0);
}
