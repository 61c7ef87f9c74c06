#include "platform/Text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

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
