/*
 * Checks the text lines that stand for a measurement in the overview list and in the all-results
 * list, in their desktop and handheld forms. Station and Values build the input, MeasLineText
 * forms the line for a list and a sort key, and kHandheld picks the expected text. The key decides
 * which value leads the line, so sorting the finished texts is what orders a list; the last test
 * shows the order that follows.
 */
#include "platform/Build.h"
#include "platform/Text.h"
#include "stations/MeasLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Zeroes the whole record first, so a slot or field not filled here reads as empty instead of
// holding stack bytes.
STATION Station(const char16_t* owner, const char16_t* number, const char16_t* name) {
    STATION s;
    std::memset(&s, 0, sizeof s);
    SlotCopy(s.owner, owner);
    SlotCopy(s.stationNumber, number);
    SlotCopy(s.stationName, name);
    return s;
}

// Gives result and result2 the same discharge, so the expected text does not depend on which of
// the two a list picks.
MeasLineValues Values(unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi, float level, float q,
                      std::uint32_t nr) {
    MeasLineValues v;
    v.year = y, v.month = mo, v.day = d, v.hour = h, v.minute = mi;
    v.startLevel = level;
    v.result = v.result2 = q;
    v.number = nr;
    return v;
}

// Stable, so lines that differ only in case keep the order they came in.
void SortLikeList(std::vector<std::u16string>& lines) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return TextCompareNoCase(a, b) < 0; });
}

}  // namespace

TEST(MeasLines, EveryKeyOfBothLists) {
    const STATION st = Station(u"TWEGo", u"2135", u"Aare");
    const MeasLineValues v = Values(2014, 5, 6, 9, 30, 1.25f, 812.5f, 1405060930u);
    struct Case {
        MeasListKind list;
        int key;
        const char16_t* desktop;
        const char16_t* handheld;
    };
    // The key's value leads: date, level, discharge, then the number or, in the all-results list,
    // the station. Separators count too: the handheld all-results line joins owner and number by a
    // blank where the desktop has a tab.
    const Case cases[] = {
        {MEASLIST_OVERVIEW, 0, u"2014.05.06 09:30\t1.250m\t812.5l/s\t( Nr: 1405060930)",
         u"2014.05.06 09:30 1.250m 812.5l/s ( Nr: 1405060930)"},
        {MEASLIST_OVERVIEW, 1, u"1.250m\t2014.05.06 09:30\t812.5l/s\t( Nr: 1405060930)",
         u"1.250m 2014.05.06 09:30 812.5l/s ( Nr: 1405060930)"},
        {MEASLIST_OVERVIEW, 2, u"812.5l/s\t2014.05.06 09:30\t1.250m\t( Nr: 1405060930)",
         u"812.5l/s 2014.05.06 09:30 1.250m ( Nr: 1405060930)"},
        {MEASLIST_OVERVIEW, 3, u"Nr: 1405060930:\t2014.05.06 09:30\t1.250m\t812.5l/s",
         u"Nr: 1405060930: 2014.05.06 09:30 1.250m 812.5l/s"},
        {MEASLIST_ALL_RESULTS, 0, u"2014.05.06 09:30\t1.250m\t812.5l/s\tTWEGo\t2135\tAare\t(Nr:1405060930)",
         u"2014.05.06 09:30\t1.250m\t812.5l/s\tTWEGo 2135\tAare\t(Nr: 1405060930)"},
        {MEASLIST_ALL_RESULTS, 1, u"1.250m\t2014.05.06 09:30\t812.5l/s\tTWEGo\t2135\tAare\t(Nr:1405060930)",
         u"1.250m\t2014.05.06 09:30\t812.5l/s\tTWEGo 2135\tAare\t(Nr:1405060930)"},
        {MEASLIST_ALL_RESULTS, 2, u"812.5l/s\t2014.05.06 09:30\t1.250m\tTWEGo\t2135\tAare\t(Nr:1405060930)",
         u"812.5l/s\t2014.05.06 09:30\t1.250m\tTWEGo 2135\tAare\t(Nr:1405060930)"},
        {MEASLIST_ALL_RESULTS, 3, u"TWEGo\t2135\tAare\t2014.05.06 09:30\tNr:1405060930:\t1.250m\t812.5l/s",
         u"TWEGo 2135\tAare\t2014.05.06 09:30\tNr:1405060930:\t1.250m\t812.5l/s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeasLineText(c.list, c.key, v, st), kHandheld ? c.handheld : c.desktop)
            << "list " << c.list << " key " << c.key;
}

TEST(MeasLines, EmptyRecordLine) {
    const STATION st = Station(u"TWEGo", u"2135", u"Aare");
    // Only the number is set; the other fields keep the struct's defaults. A discharge is padded
    // to four characters, hence the blank before 0.0.
    MeasLineValues v;
    v.number = 1405060930u;
    EXPECT_EQ(MeasLineText(MEASLIST_OVERVIEW, 0, v, st),
              kHandheld ? u"0.00.00 00:00 0.000m  0.0l/s ( Nr: 1405060930)"
                        : u"0.00.00 00:00\t0.000m\t 0.0l/s\t( Nr: 1405060930)");
    // The same empty date, but with a two-digit year where the overview prints one digit.
    EXPECT_EQ(MeasLineDate(MEASLIST_ALL_RESULTS, v), u"00.00.00 00:00");
}

TEST(MeasLines, ValuesThatAreNoNumberShowAsDash) {
    const STATION st = Station(u"TWEGo", u"2135", u"Aare");
    // NaN as level and minus infinity as discharge each become a bare dash without a unit, in the
    // place the key gives them.
    MeasLineValues v = Values(2014, 5, 6, 9, 30, std::numeric_limits<float>::quiet_NaN(),
                              -std::numeric_limits<float>::infinity(), 1405060930u);
    EXPECT_EQ(MeasLineText(MEASLIST_OVERVIEW, LISTSORT_LEVEL, v, st),
              kHandheld ? u"- 2014.05.06 09:30 - ( Nr: 1405060930)" : u"-\t2014.05.06 09:30\t-\t( Nr: 1405060930)");
    EXPECT_EQ(MeasLineText(MEASLIST_ALL_RESULTS, LISTSORT_NUMBER, v, st),
              kHandheld ? u"TWEGo 2135\tAare\t2014.05.06 09:30\tNr:1405060930:\t-\t-"
                        : u"TWEGo\t2135\tAare\t2014.05.06 09:30\tNr:1405060930:\t-\t-");
}

TEST(MeasLines, CurrentMeterDischargePerList) {
    MeasLineValues v;
    v.result = 812.4f;
    v.result2 = 809.9f;
    // Kinds 2 and 3 take result in the desktop overview but result2 in the all-results list and on
    // the handheld, so the two values differ.
    for (std::int32_t kind : {2, 3}) {
        v.kind = kind;
        EXPECT_FLOAT_EQ(MeasLineDischarge(MEASLIST_OVERVIEW, v), kHandheld ? 809.9f : 812.4f);
        EXPECT_FLOAT_EQ(MeasLineDischarge(MEASLIST_ALL_RESULTS, v), 809.9f);
    }
    v.kind = 0;  // salt dilution: the recalculated mean everywhere
    EXPECT_FLOAT_EQ(MeasLineDischarge(MEASLIST_OVERVIEW, v), 809.9f);
    v.kind = -1;  // compared unsigned: counts as current meter
    EXPECT_FLOAT_EQ(MeasLineDischarge(MEASLIST_OVERVIEW, v), kHandheld ? 809.9f : 812.4f);
}

TEST(MeasLines, KeysSortAsText) {
    const STATION st = Station(u"TWEGo", u"2135", u"Aare");
    std::vector<MeasLineValues> ms = {Values(2014, 5, 6, 9, 30, 9.0f, 99.0f, 1405060930u),
                                      Values(2014, 6, 1, 10, 0, 10.0f, 123.4f, 1406011000u),
                                      Values(2013, 12, 24, 8, 15, 0.5f, 7.0f, 1312240815u)};
    auto sorted = [&](int key) {
        std::vector<std::u16string> lines;
        for (const auto& m : ms) lines.push_back(MeasLineText(MEASLIST_OVERVIEW, key, m, st));
        SortLikeList(lines);
        std::vector<std::uint32_t> order;
        // Finds the measurement behind a sorted line by forming its text again. This needs three
        // different lines: two equal ones would each match both measurements.
        for (const auto& l : lines)
            for (const auto& m : ms)
                if (l == MeasLineText(MEASLIST_OVERVIEW, key, m, st)) order.push_back(m.number);
        return order;
    };
    // oldest first; numbers and levels compare character by character
    EXPECT_EQ(sorted(LISTSORT_DATE), (std::vector<std::uint32_t>{1312240815u, 1405060930u, 1406011000u}));
    // As text "0.500m" comes before "10.000m" and that before "9.000m", because '1' sorts ahead of
    // '9'.
    EXPECT_EQ(sorted(LISTSORT_LEVEL), (std::vector<std::uint32_t>{1312240815u, 1406011000u, 1405060930u}));
    // " 7.0l/s" leads by its padding blank
    EXPECT_EQ(sorted(LISTSORT_DISCHARGE), (std::vector<std::uint32_t>{1312240815u, 1406011000u, 1405060930u}));
}
