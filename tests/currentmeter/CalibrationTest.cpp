/*
 * Builds calibration files as text, parses them and checks the resulting record, then checks what
 * is calculated from such a record and how a folder of files becomes a list. Header gives the
 * fixed leading lines and Row adds table lines, so a test states only what differs. Tests of the
 * calculations skip the parser and fill the record through Table. Message boxes are caught by an
 * asker object, whose list shows whether the user would have been told something.
 */
#include "Support.h"
#include "currentmeter/Calibration.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Header lines 0 to 13 of a calibration file; line 1 name, 3 text1, 4 text2,
// 6 text3, 8 and 9 diameters [cm], 12 contact current.
std::string Header(const std::string& name = "OTT C31 4711", const std::string& d8 = "10.0",
                   const std::string& d9 = "8") {
    // The umlaut is the single byte FC here, while the checks expect it as a UTF-16 character. The
    // escape ends where it should because the letters after it, g and r, are no hex digits.
    return "Kalibrierung\tFl\xFCgel\r\n"
           "Name\t" + name + "\r\n"
           "Typ\tC31\r\n"
           "Schaufel\tNr. 1\tx\r\n"
           "Eichung\t2019\r\n"
           "Labor\tBern\r\n"
           "Ort\tKanal Z\xFCrich\r\n"
           "-\t-\r\n"
           "Durchmesser\t" + d8 + "\r\n"
           "Durchmesser 2\t" + d9 + "\r\n"
           "-\t-\r\n"
           "-\t-\r\n"
           "Kontaktstrom\t12.9\r\n"
           "Nr\t-\t-\t-\tv\tn\r\n";
}

// Velocity comes before revolutions here, the reverse of the (n, v) pairs that Table takes.
std::string Row(const std::string& v, const std::string& n) { return "1\ta\tb\tc\t" + v + "\t" + n + "\r\n"; }

CALIBRATION Parse(const std::string& text, Asker& ask) {
    CALIBRATION c;
    ParseCalibration(text, c, ask);
    return c;
}

// For files that must parse quietly: any message box fails the calling test.
CALIBRATION Parse(const std::string& text) {
    ScriptedAsker ask;
    CALIBRATION c = Parse(text, ask);
    EXPECT_TRUE(ask.shown.empty());
    return c;
}

// The points go in exactly as given, with no joining of close values, so a test can also build
// falling or repeated tables.
CALIBRATION Table(std::initializer_list<std::pair<float, float>> points) {  // (n, v)
    CALIBRATION c{};
    for (auto [n, v] : points) {
        c.nTable[c.pointCount] = n;
        c.vTable[c.pointCount] = v;
        ++c.pointCount;
    }
    return c;
}

TEST(CalibrationFile, HeaderFieldsCommentsAndTable) {
    CALIBRATION c = Parse(Header() + "; Messreihe vom 2.4.2019\r\n" + Row("0.20", "0.50") + Row("0.60", "1.50") +
                          "; Zwischenbemerkung\r\n" + Row("1.20", "3.00"));
    EXPECT_EQ(SlotView(c.name), u"OTT C31 4711");
    EXPECT_EQ(SlotView(c.text1), u"Nr. 1");
    EXPECT_EQ(SlotView(c.text2), u"2019");
    EXPECT_EQ(SlotView(c.text3), u"Kanal Zürich");
    // Centimetres in the file, metres in the record: 10.0 becomes 0.1.
    EXPECT_FLOAT_EQ(c.diameter, 0.1f);
    EXPECT_EQ(c.diameterRaised, 0);  // line 9 smaller than line 8
    // 12.9 is cut to 12, not rounded to 13.
    EXPECT_EQ(c.contactCurrent, 12u);
    ASSERT_EQ(c.pointCount, 3u);
    EXPECT_FLOAT_EQ(c.nTable[2], 3.0f);
    EXPECT_FLOAT_EQ(c.vTable[2], 1.2f);
    // The slot after the last point is zero.
    EXPECT_EQ(c.nTable[3], 0.0f);
    // The list text is name, text3 and text1 in this order; text2 is left out.
    EXPECT_EQ(CalibrationListText(c), u"OTT C31 4711 Kanal Zürich Nr. 1");
}

TEST(CalibrationFile, LargerSecondDiameterIsTaken) {
    CALIBRATION c = Parse(Header("X", "10", "12.5"));
    EXPECT_FLOAT_EQ(c.diameter, 0.125f);
    EXPECT_EQ(c.diameterRaised, 1);
    // Equal diameters do not count as raised; the second has to be larger.
    EXPECT_EQ(Parse(Header("X", "10", "10")).diameterRaised, 0);
}

TEST(CalibrationFile, RevolutionsWithinTwoPercentAreAveraged) {
    // 1.00 and 1.01 lie 1 percent apart and become one point with both means: n = 1.005 and v =
    // (0.40 + 0.42) / 2 = 0.41. 1.50 is too far away and stays a point of its own.
    CALIBRATION c = Parse(Header() + Row("0.0", "0") + Row("0.40", "1.00") + Row("0.42", "1.01") + Row("0.60", "1.50"));
    ASSERT_EQ(c.pointCount, 2u);  // the first line with n = 0 has nothing to join and is dropped
    EXPECT_FLOAT_EQ(c.nTable[0], 1.005f);
    EXPECT_FLOAT_EQ(c.vTable[0], 0.41f);
    EXPECT_FLOAT_EQ(c.nTable[1], 1.5f);
}

TEST(CalibrationFile, MoreThanFiftyPointsKeepsFiftyWithMessage) {
    std::string text = Header();
    // Each n is 10 percent above the one before, well outside the joining range, so the 60 rows
    // remain 60 separate points.
    for (int i = 1; i <= 60; ++i) text += Row(std::to_string(i * 0.1), std::to_string(std::pow(1.1, i)));
    ScriptedAsker ask;
    CALIBRATION c = Parse(text, ask);
    EXPECT_EQ(c.pointCount, 50u);
    // The last slot holds row 50, so the first fifty are kept and the rest dropped, with one
    // message in all and not one for each lost row.
    EXPECT_NEAR(c.nTable[49], std::pow(1.1, 50), 1e-3);
    ASSERT_EQ(ask.shown.size(), 1u);
    EXPECT_EQ(ask.shown[0].text, u"Kalibrierung OTT C31 4711 hat mehr Punkte als gespeichert werden können!");
    EXPECT_EQ(ask.shown[0].caption, u"Flügel-Kalibrierung");
}

TEST(CalibrationFile, LineStructure) {
    struct Case {
        const char* what;
        std::string text;
        std::u16string name;
        std::uint32_t points;
    };
    const Case cases[] = {
        {"last line without line end is lost", Header() + Row("0.2", "0.5") + "1\ta\tb\tc\t0.6\t1.5", u"OTT C31 4711", 1},
        {"text before a comment continues with the next line",
         Header() + "1\ta\tb\tc\t0.2;Bemerkung\r\n\t0.5\r\n", u"OTT C31 4711", 1},
        {"second of two comment lines counts as a line", ";eins\r\n;zwei\tX\r\n" + Header(), u"Flügel", 0},
        {"an empty line is no line of its own", "Kalibrierung\tX\r\n\r\nName\tY\r\n", u"Y", 0},
        {"LF alone does not end a line", "Kalibrierung\tX\nName\tY\r\n", u"", 0},
        {"a line of 255 characters stops the file", Header() + std::string(300, 'x') + "\r\n" + Row("0.2", "0.5"),
         u"OTT C31 4711", 0},
        {"table line with fewer than six fields is skipped", Header() + "1\t2\t3\r\n" + Row("0.2", "0.5"),
         u"OTT C31 4711", 1},
    };
    for (const Case& k : cases) {
        CALIBRATION c = Parse(k.text);
        EXPECT_EQ(SlotView(c.name), k.name) << k.what;
        EXPECT_EQ(c.pointCount, k.points) << k.what;
    }
    // The comment swallows its line end, so "0.2" and the next line's tab and "0.5" form one row
    // of six fields with n = 0.5.
    CALIBRATION c = Parse(Header() + "1\ta\tb\tc\t0.2;Bemerkung\r\n\t0.5\r\n");
    EXPECT_FLOAT_EQ(c.nTable[0], 0.5f);
}

TEST(CalibrationFile, OutsideTextIsBounded) {
    // texts cut to their slots; numbers only in plain decimal
    CALIBRATION c = Parse(Header(std::string(240, 'N'), "inf", "0x20") + Row("nan", "2.0") + Row("0.5", "1e999") +
                          Row("0.7", "3.0"));
    // 240 characters go in and 197 remain.
    EXPECT_EQ(SlotLen(c.name), 197u);
    // Neither "inf" nor "0x20" is plain decimal, so both diameters count as 0 and nothing is
    // raised.
    EXPECT_EQ(c.diameter, 0.0f);
    EXPECT_EQ(c.diameterRaised, 0);
    ASSERT_EQ(c.pointCount, 2u);  // "nan" is no number (0); 1e999 is no float and skipped
    EXPECT_EQ(c.vTable[0], 0.0f);
    EXPECT_FLOAT_EQ(c.nTable[1], 3.0f);

    std::string longText = Header();
    // Works only while the header contains "Nr. 1": a failed find would make replace throw.
    longText.replace(longText.find("Nr. 1"), 5, std::string(40, 'S'));
    EXPECT_EQ(SlotLen(Parse(longText).text1), 21u);
}

TEST(RevolutionsToVelocity, InsideBelowAndAboveTheTable) {
    // All points lie on v = 0.4 n, so each expected value is 0.4 times n inside the table and
    // beyond both ends, for example 4.0 to 1.6.
    const CALIBRATION c = Table({{0.5f, 0.2f}, {1.5f, 0.6f}, {3.0f, 1.2f}});
    struct Case {
        float n, v;
    };
    for (Case k : {Case{1.0f, 0.4f}, Case{0.25f, 0.1f}, Case{4.0f, 1.6f}, Case{1.5f, 0.6f}, Case{0.5f, 0.2f}})
        EXPECT_NEAR(RevolutionsToVelocity(c, k.n), k.v, 1e-6) << k.n;
    EXPECT_EQ(RevolutionsToVelocity(Table({{2.0f, 0.9f}}), 1.0f), 1.0f);  // one point: no conversion
    EXPECT_EQ(RevolutionsToVelocity(c, 1.0f / 0.0f), 0.0f);               // a reading with period 0
    // Two points with the same n span no interval to interpolate over; the velocity of the last
    // one is returned.
    EXPECT_EQ(RevolutionsToVelocity(Table({{1.0f, 0.3f}, {1.0f, 0.5f}}), 2.0f), 0.5f);  // damaged table
}

TEST(PulsePreset, HighestRisingPoint) {
    // The second argument is what comes back when no point is usable: 10 for a single point, 7 for
    // a falling table. The points (1.5, 0.6) and (3.0, 1.2) share the ratio n/v = 2.5, and the
    // first and last table both give 3.
    EXPECT_EQ(PulsePresetFromCalibration(Table({{0.5f, 0.2f}, {1.5f, 0.6f}, {3.0f, 1.2f}}), 10), 3u);
    EXPECT_EQ(PulsePresetFromCalibration(Table({{0.5f, 0.2f}}), 10), 10u);
    EXPECT_EQ(PulsePresetFromCalibration(Table({{3.0f, 1.0f}, {1.0f, 0.5f}}), 7), 7u);  // falling: none
    // a rising point of velocity 0 gives no preset; the one before counts
    EXPECT_EQ(PulsePresetFromCalibration(Table({{0.5f, 0.2f}, {1.5f, 0.6f}, {3.0f, 0.0f}}), 10), 3u);
}

TEST(LoadCalibrations, SortedListOfTheFolder) {
    ScratchFolder root;
    root.Write("Settings/FluegelFile/b.flf", Header("zeta") + Row("0.2", "0.5") + Row("0.6", "1.5"));
    root.Write("Settings/FluegelFile/a.FLF", Header("Alpha"));
    root.Write("Settings/FluegelFile/c.flf", Header("beta"));
    root.Write("Settings/FluegelFile/notes.txt", Header("ignored"));
    ScriptedAsker ask;
    std::vector<CalibrationEntry> list = LoadCalibrations(root.Root(), ask);
    // Three of the four files count: the extension matches in either case and the .txt is passed
    // over. The order follows the list text, not the file name, as b.flf comes last.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].text, u"Alpha Kanal Zürich Nr. 1");
    EXPECT_EQ(list[1].text, u"beta Kanal Zürich Nr. 1");
    EXPECT_EQ(list[2].text, u"zeta Kanal Zürich Nr. 1");
    // The record moves together with its text when the list is sorted.
    EXPECT_EQ(list[2].record.pointCount, 2u);
    EXPECT_TRUE(ask.shown.empty());

    // A root without the settings folder gives an empty list.
    ScratchFolder empty;
    EXPECT_TRUE(LoadCalibrations(empty.Root(), ask).empty());
}

}  // namespace
