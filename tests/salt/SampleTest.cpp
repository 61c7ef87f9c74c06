/*
 * Tests the two line parsers that turn a probe's text into a SAMPLE: ParseProbeLine for live lines
 * and ParseDataFileLine for stored ones. Besides the sample, both set the global g_ChannelCount,
 * and live Q lines also fill g_ProbeTemps, so the tests preset these globals where they check for
 * leftovers. A live sample gets its time from the tick counter relative to g_StartTick, a stored
 * one from its first number.
 */
#include "SaltFixture.h"

#include "platform/Text.h"

#include <cmath>
#include <cstring>

namespace {

class SampleTest : public SaltTest {};

// Fills the sample with marks that the tested lines do not produce, so a slot the parser left
// alone can be told from one it wrote.
SAMPLE Filled() {
    SAMPLE s;
    for (int i = 0; i < kChannelSlots; ++i) {
        s.value[i] = -7.0f;
        s.valid[i] = 9;
    }
    s.time = 77;
    return s;
}

TEST_F(SampleTest, LiveLinesFillValuesTemperaturesAndChannels) {
    struct Case {
        const char16_t* line;
        int result;
        std::uint32_t channels;
        std::vector<float> values;
        std::vector<float> temps;  // expected first slots of g_ProbeTemps
    };
    // A Q line holds pairs of temperature and value, an S line values only, which is why the
    // temperatures keep their preset 5 there. An unusable or empty field still takes up a channel
    // and reads as 0, so the values after it keep their places.
    const Case cases[] = {
        {u"Q\t18.2\t512.0\t18.4\t498.5\r", kParsed, 2, {512.0f, 498.5f}, {18.2f, 18.4f}},
        {u"S\t1.234\r", kParsed, 1, {1.234f}, {5.0f, 5.0f}},
        {u"S\t3\t4\t5", kParsed, 3, {3.0f, 4.0f, 5.0f}, {5.0f}},
        // only plain decimal syntax is a number
        {u"S\tinf\tnan\t0x10\t1e999\r", kParsed, 4, {0.0f, 0.0f, 0.0f, 0.0f}, {5.0f}},
        {u"S\t\t7\r", kParsed, 2, {0.0f, 7.0f}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.line));
        for (auto& t : g_ProbeTemps) t = 5.0f;
        SAMPLE s = Filled();
        g_ChannelCount = 0;
        EXPECT_EQ(ParseProbeLine(c.line, &s), c.result);
        EXPECT_EQ(g_ChannelCount, c.channels);
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_FLOAT_EQ(s.value[i], c.values[i]);
        // Slots beyond the channel count keep their old value; only their valid flag is cleared,
        // so the flag has to be checked before a value is used.
        for (std::size_t i = c.values.size(); i < kChannelSlots; ++i) EXPECT_EQ(s.value[i], -7.0f);
        for (std::size_t i = 0; i < kChannelSlots; ++i) EXPECT_EQ(s.valid[i], i < c.channels ? 1 : 0);
        for (std::size_t i = 0; i < c.temps.size(); ++i) EXPECT_FLOAT_EQ(g_ProbeTemps[i], c.temps[i]);
    }
}

// A reading needs Q or S as the very first character and a tab right after it. Otherwise neither
// the sample nor the channel count may change, as the count still describes the last real reading.
TEST_F(SampleTest, LinesThatAreNoReadingChangeNothing) {
    for (const char16_t* line : {u"ok\r", u"login\r", u"Q18.2\t500\r", u"S 1.0\r", u"Q", u"", u"\tQ\t1\r"}) {
        SCOPED_TRACE(ToUtf8(line));
        SAMPLE s = Filled();
        SAMPLE before = s;
        g_ChannelCount = 3;
        EXPECT_EQ(ParseProbeLine(line, &s), kNotParsed);
        EXPECT_EQ(std::memcmp(&s, &before, sizeof(s)), 0);
        EXPECT_EQ(g_ChannelCount, 3u);
    }
}

TEST_F(SampleTest, LiveLineCarriesAtMostEightValuesAndStopsAtItsLength) {
    SAMPLE s = Filled();
    EXPECT_EQ(ParseProbeLine(u"S\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\r", &s), kParsed);
    EXPECT_EQ(g_ChannelCount, 8u);
    EXPECT_EQ(s.value[7], 8.0f);

    // Eight pairs fill every temperature slot and no more.
    std::u16string pairs = u"Q";
    // Ten pairs with temperatures 10 to 19; the eighth, 17, must be the last one stored.
    for (int k = 0; k < 10; ++k) pairs += u"\t1" + std::u16string(1, static_cast<char16_t>(u'0' + k)) + u"\t" + u"500";
    EXPECT_EQ(ParseProbeLine(pairs.c_str(), &s), kParsed);
    EXPECT_EQ(g_ChannelCount, 8u);
    EXPECT_EQ(g_ProbeTemps[7], 17.0f);

    // A buffer without CR or zero is read only up to its length.
    const char16_t raw[] = {u'S', u'\t', u'4', u'2', u'\t', u'9'};
    // Length 4 covers S, tab, 4 and 2, so the value is 42 and the 9 behind it is not read.
    EXPECT_EQ(ParseProbeLine(raw, &s, 4), kParsed);
    EXPECT_EQ(g_ChannelCount, 1u);
    EXPECT_EQ(s.value[0], 42.0f);
}

// Milliseconds since the start are divided by 100 and cut off: 500 gives 5 and 12840 gives 128,
// hence the difference of 123. The subtraction must stay unsigned 32-bit to survive the wrap of
// the counter.
TEST_F(SampleTest, LiveTimeIsTenthsSinceStartEvenAcrossTheTickWrap) {
    SAMPLE a, b;
    g_StartTick = 1000;
    SetTickCountForTest(1000 + 500);
    ParseProbeLine(u"S\t1\r", &a);
    SetTickCountForTest(1000 + 500 + 12340);
    ParseProbeLine(u"S\t1\r", &b);
    EXPECT_EQ(a.time, 5u);
    EXPECT_EQ(b.time - a.time, 123u);

    g_StartTick = 0xFFFFFF00u;
    SetTickCountForTest(0x100u);
    ParseProbeLine(u"S\t1\r", &a);
    EXPECT_EQ(a.time, 5u);  // 512 ms
}

TEST_F(SampleTest, DataFileLinesCarryTheirOwnTime) {
    SAMPLE s = Filled();
    EXPECT_EQ(ParseDataFileLine("Q\t12.3\t45.6\r", &s), kParsed);
    EXPECT_EQ(s.time, 123u);
    EXPECT_FLOAT_EQ(s.value[0], 45.6f);
    EXPECT_EQ(g_ChannelCount, 1u);
    // The first number is the time in seconds, kept in tenths, so five numbers make four channels.
    // A time below zero becomes 0.
    EXPECT_EQ(ParseDataFileLine("Q\t0.7\t1.0\t2.0\t3.0\t4.0\r", &s), kParsed);
    EXPECT_EQ(s.time, 7u);
    EXPECT_EQ(g_ChannelCount, 4u);
    EXPECT_EQ(ParseDataFileLine("Q\t-5.0\t1.0\r", &s), kParsed);
    EXPECT_EQ(s.time, 0u);

    // The first literal is split because D is a hex digit and would otherwise be read as part of
    // the \x01 escape.
    for (const char* line : {"\x01" "DL\t2026\t000000\r", "DL\t2026\r", "\x02", "Punkt: 1.000/2.000\r", "\x03", "\x04\r"}) {
        SAMPLE t = Filled();
        SAMPLE before = t;
        EXPECT_EQ(ParseDataFileLine(line, &t), kNotParsed) << line;
        EXPECT_EQ(std::memcmp(&t, &before, sizeof(t)), 0);
    }
}

// Goes through all times with one decimal from 0.0 to 9999.9 and expects each to come back as the
// same count of tenths. The result depends on the product with 10 being rounded to float before it
// is cut to an integer.
TEST_F(SampleTest, TimeParseInFloatKeepsEveryTenthUpTo9999_9) {
    int lostInDouble = 0;
    for (std::uint32_t k = 0; k <= 99999; ++k) {
        char16_t wide[32];
        FormatText(wide, 32, u"Q\t%0.1f\t1.0\r", static_cast<double>(k) / 10.0);
        char line[32];
        WideToNarrow(wide, TextLen(wide), line);
        SAMPLE s;
        ASSERT_EQ(ParseDataFileLine(line, &s), kParsed);
        ASSERT_EQ(s.time, k) << line;
        // The same float taken to double before the product loses a tenth.
        float f = static_cast<float>(Text8ToDouble(line + 2));
        // For 0.7 the float is slightly below 0.7; times 10 in double gives 6.9999999 and is cut
        // to 6, while the float product rounds to 7.
        lostInDouble += static_cast<std::uint32_t>(static_cast<double>(f) * 10.0) != k;
    }
    // Shows that the precision matters over this range; without such losses the loop above would
    // prove nothing.
    EXPECT_GT(lostInDouble, 10000);
}

}  // namespace
