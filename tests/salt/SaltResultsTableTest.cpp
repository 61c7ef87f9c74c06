/*
 * Checks the result table of a salt measurement through the texts it shows. Two helpers supply a
 * settings block and a filled record; BuildSaltResultsTable turns them and a probe index into rows
 * of a label and two columns, plus one readout. The tests address rows by position, so a row added
 * or moved in the builder shifts the indexes used here. The unit choice of DischargeText has its
 * own test, since the discharge rows show texts of the same form.
 */
#include "platform/Text.h"
#include "salt/SaltResultsTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Two named slots with different factors, 2.023 and 1.86, let a test see which slot the table took
// its salt from; the others stay zero.
SETTINGS Settings() {
    SETTINGS s;
    std::memset(&s, 0, sizeof s);
    SlotCopy(s.salts[0].name, u"NaCl (VavOvi)@25\u00B0C");
    s.salts[0].factor = 2.023f;
    SlotCopy(s.salts[1].name, u"KCl");
    s.salts[1].factor = 1.86f;
    return s;
}

// Only the probe at index 1 is filled, so index 0 serves as the empty probe. Salt mass and second
// result equal their originals here, which leaves the cells for a changed value blank until a test
// overwrites one field.
SALTMEAS Measured() {
    SALTMEAS m;
    std::memset(&m, 0, sizeof m);
    m.start.year = 2014, m.start.month = 5, m.start.day = 6, m.start.hour = 9, m.start.minute = 30;
    m.end = m.start;
    m.end.minute = 52;
    m.result = 812.5f;
    m.result2 = 812.5f;
    m.startLevel = 1.25f;
    m.saltMass = 2.5f;
    m.origSaltMass = 2.5f;
    m.wettedArea = 1.5f;
    m.probeCount = 2;
    m.saltIndex = 1;
    m.startStability = 1.0f;
    m.endStability = 4.0f;
    m.startCount = 10, m.endCount = 20, m.leadIn = 3, m.runOut = 0;
    SetOwnerCopy(&m, u"TWEGo");
    SlotCopy(m.stationNumberCopy, u"2135");
    m.origNumber = 1405060930u;
    PROBE& p = m.probes[1];
    p.q = 800.0f;
    p.recalcQ = 800.0f;
    p.inMean = 1;
    p.startIndex = 12, p.stopIndex = 912;
    // 1205 is 120.5 s and shows as 02min 00'; 10325 is 1032.5 s and shows as 17min 12'. The
    // difference of 912 s gives the 15min 12' of the measuring time, and the indexes 12 and 912
    // give its 900 values.
    p.startTime = 1205, p.stopTime = 10325;  // tenths of a second
    p.startBase = 300.0f, p.startBaseSal = 148.3f, p.endBase = 301.0f;
    p.maxValue = 450.0f, p.maxSal = 222.4f;
    p.maxTime = m.start;
    p.maxTime.minute = 41;
    return m;
}

}  // namespace

// The first argument is the number printed, the second picks unit and decimals, so 800 beside
// 12000 becomes 0.80m3/s. The choice is made before rounding: 999.95 still gets one decimal and
// prints as 1000.0, while 1000.0 prints without any.
TEST(SaltResultsTable, UnitRule) {
    const struct {
        double v, m;
        const char16_t* want;
    } cases[] = {{812.46, 812.46, u"812.5l/s"}, {5.0, 5.0, u" 5.0l/s"},       {999.95, 999.95, u"1000.0l/s"},
                 {1000.0, 1000.0, u"1000l/s"},  {9999.4, 9999.4, u"9999l/s"}, {12345.6, 12345.6, u"12.35m3/s"},
                 {800.0, 12000.0, u"0.80m3/s"}, {800.0, 1500.0, u" 800l/s"}};
    for (const auto& c : cases) EXPECT_EQ(DischargeText(c.v, c.m), c.want) << c.v << " " << c.m;
}

TEST(SaltResultsTable, RowsOfAProbe) {
    SaltResultsTable t = BuildSaltResultsTable(Measured(), 1, Settings());
    const auto& r = t.rows;
    auto row = [&](int i) { return r[i].label + u"|" + r[i].first + u"|" + r[i].second; };
    EXPECT_EQ(row(0), u"Zeit:|09:30|09:52");
    EXPECT_EQ(row(1), u"Resultat|812.5l/s| ");
    EXPECT_EQ(row(2), u"Nachgerechnet| | ");
    EXPECT_EQ(t.readout, u"812.5l/s");
    EXPECT_EQ(row(3), u"bei Pegel:|1.250m|0.000m");
    EXPECT_EQ(row(5), u"Verwend. Salz:|KCl|= 1.860 @25\u00B0C");  // never set: the settings' salt of saltIndex
    EXPECT_EQ(row(6), u"Salzmenge:|2.500 kg|");
    EXPECT_EQ(row(8), u"Benetzter Querschnitt:|1.50 m2|");
    EXPECT_EQ(row(9), u"Sonde:|2 von 2|");
    EXPECT_EQ(row(10), u"Resultat 2:|800.0l/s| ");
    // The probe's deviation from the record's result: (800 - 812.5) / 812.5 is -1.54%. Both
    // columns agree because the recalculated values equal the first ones.
    EXPECT_EQ(row(12), u"Abweichung 2:|-1.54%|-1.54%");
    EXPECT_EQ(row(13), u"Startzeit 2:|02min 00'|12. Wert");
    EXPECT_EQ(row(14), u"Messzeit 2:|15min 12'|900 Messwerte");
    EXPECT_EQ(row(15), u"Stopzeit 2:|17min 12'|912. Wert");
    EXPECT_EQ(row(17), u"Basis Leitf. 2:|300.0uS/cm|301.0uS/cm");
    // The time of the maximum counts from the start of the measurement: 09:41 less 09:30.
    EXPECT_EQ(row(18), u"Max Salinit\u00E4t 2:|222.4mg/l|11min 00'");
    // Maximum less start base, 450 - 300 = 150, then as a share of that base, 150 / 300.
    EXPECT_EQ(row(21), u"Max Differenz 2:|150.0uS/cm|-> 50.0%");
    EXPECT_EQ(row(22), u"Startwerte:|100.00%|10; 3");  // probe not computed: the record's divisor
    // 100 divided by the stability value 4.0, followed by endCount and runOut.
    EXPECT_EQ(row(23), u"Stopwerte:|25.00%|20; 0");
    EXPECT_EQ(row(24), u"Messung:|TWEGo-2135|1405060930");
}

// Each overwritten field makes one otherwise blank cell appear or replaces a default, such as the
// record's own salt taking precedence over the settings' slot. The readout follows result2, not
// result.
TEST(SaltResultsTable, ChangedValuesAndEmptyProbe) {
    SALTMEAS m = Measured();
    m.result2 = 15000.0f;
    m.saltMass = 3.0f;
    m.probes[1].recalcQ = 790.0f;
    m.probes[1].inMean = 0;
    SlotCopy(m.salt.name, u"Eigen");
    m.salt.factor = 2.5f;
    SaltResultsTable t = BuildSaltResultsTable(m, 1, Settings());
    EXPECT_EQ(t.rows[2].first, u"15.00m3/s");
    EXPECT_EQ(t.readout, u"15.00m3/s");
    EXPECT_EQ(t.rows[5].first, u"Eigen");
    EXPECT_EQ(t.rows[6].second, u"3.000 kg");
    EXPECT_EQ(t.rows[9].second, u"nicht im Mittelwert!");
    EXPECT_EQ(t.rows[11].first, u"790.0l/s");

    // the first probe never started its cloud and has no maximum
    t = BuildSaltResultsTable(m, 0, Settings());
    for (int i : {13, 14, 15}) EXPECT_EQ(t.rows[i].first + t.rows[i].second, u"--") << i;
    EXPECT_EQ(t.rows[18].second, u"");
    EXPECT_EQ(t.rows[20].second, u"-");  // no base: no percentage
    // a probe index outside the record shows the first probe
    EXPECT_EQ(BuildSaltResultsTable(m, 7, Settings()).rows[10].label, u"Resultat 1:");
}

// Every case puts a NaN or an infinity into a field that is printed directly or used in a
// calculation. A dash has to replace just the affected cell, so a finite neighbour such as
// 301.0uS/cm stays readable.
TEST(SaltResultsTable, ValuesThatAreNoNumberShowAsDash) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    SALTMEAS m = Measured();
    m.result = nan;
    m.result2 = inf;
    m.startLevel = nan;
    m.startTemp = -inf;
    m.saltMass = nan;
    m.wettedArea = nan;
    m.flowVelocity = inf;
    PROBE& p = m.probes[1];
    p.q = nan;
    p.recalcQ = inf;
    p.startBase = nan;
    p.maxSal = inf;
    SaltResultsTable t = BuildSaltResultsTable(m, 1, Settings());
    // Searches all rows, so a cell that is not listed below cannot print such a value unnoticed
    // either.
    for (const SaltResultRow& r : t.rows) {
        for (const std::u16string* field : {&r.first, &r.second})
            EXPECT_EQ(field->find(u"nan"), std::u16string::npos) << ToUtf8(r.label) << " " << ToUtf8(*field);
        for (const std::u16string* field : {&r.first, &r.second})
            EXPECT_EQ(field->find(u"inf"), std::u16string::npos) << ToUtf8(r.label) << " " << ToUtf8(*field);
    }
    auto row = [&](int i) { return t.rows[i].first + u"|" + t.rows[i].second; };
    EXPECT_EQ(row(1), u"-| ");
    EXPECT_EQ(row(2), u"-| ");
    EXPECT_EQ(t.readout, u"-");
    EXPECT_EQ(row(3), u"-|0.000m");
    EXPECT_EQ(row(4), u"-|0.000\u00B0C");
    EXPECT_EQ(row(8), u"-|");
    EXPECT_EQ(row(10), u"-| ");
    EXPECT_EQ(row(12), u"-|-");
    EXPECT_EQ(row(17), u"-|301.0uS/cm");
}
