/*
 * Compares the text export and the closing message of a salt measurement with the exact text
 * expected. A Fixture holds one measured record with two probes, its station and three samples.
 * The tests change a few fields of a fresh Fixture and pass it to SaltExportLines or
 * SaltResultText. The export is also written to a scratch folder to check the file bytes and the
 * error codes.
 */
#include "platform/File.h"
#include "platform/Text.h"
#include "salt/SaltReport.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstring>
#include <filesystem>

namespace {

// Default initialisers zero the three parts, so whatever the constructor leaves out is 0 in the
// expected text, such as the second flow velocity and the run-out.
struct Fixture {
    SALTMEAS m{};
    STATION st{};
    SAMPLE samples[3]{};

    Fixture() {
        SlotCopy(st.owner, u"ABCDE");
        SlotCopy(st.stationNumber, u"123");
        // The tab inside the name has to come out as a space, because tabs separate the fields of
        // the export. The umlaut becomes the single byte E4.
        SlotCopy(st.stationName, u"B\u00E4ch\tle");
        // The third value is the day of the week and the fourth the day, so this is 3 April 2014,
        // 10:05.
        m.start = {2014, 4, 0, 3, 10, 5, 0, 0};
        m.end = {2014, 4, 0, 3, 10, 25, 0, 0};
        m.result = 125.0f;
        m.result2 = 120.0f;
        m.startLevel = 0.5f;
        m.endLevel = 0.52f;
        m.startTemp = 12.5f;
        m.endTemp = 12.75f;
        SlotCopy(m.salt.name, u"NaCl");
        m.salt.factor = 2.023f;
        m.origSalt = m.salt;
        m.saltMass = m.origSaltMass = 2.0f;
        m.flowVelocity = 0.35f;
        m.wettedArea = 0.5f;
        m.startStability = 10.0f;
        m.endStability = 20.0f;
        m.startCount = 60;
        m.endCount = 70;
        m.leadIn = 10;
        m.probeCount = 2;
        PROBE& a = m.probes[0];
        // Deviations are taken from the mean of the same kind: 130 against 125 gives +4.00%, and
        // the recalculated 126 against 120 gives +5.00%.
        a.q = 130.0f;
        a.recalcQ = 126.0f;
        // Tenths of a second: 600 prints as 1 min 00, 1500 as 2 min 30, and their difference of
        // 900 as a measuring time of 1 min 30. The indices give 15 - 6 = 9 readings.
        a.startTime = 600;
        a.stopTime = 1500;
        a.startIndex = 6;
        a.stopIndex = 15;
        // The difference line relates the rise to the base: 247.2 - 49.4 = 197.8, which is 400.4%
        // of 49.4. The conductivities give 500 - 100 = 400, or 400.0%.
        a.startBaseSal = 49.4f;
        a.startBase = 100.0f;
        a.endBase = 102.0f;
        a.maxSal = 247.2f;
        a.maxValue = 500.0f;
        PROBE& b = m.probes[1];
        // This probe has no start or stop, so the export writes "kein Start" and two dashes in
        // place of the three time lines.
        b.q = 116.9f;
        b.recalcQ = 114.0f;
        // A probe's own stability replaces both values of the record. The export prints 100
        // divided by it: 50 gives 2.00% for start and stop, while the first probe has 0 and shows
        // the record's 10 and 20 as 10.00% and 5.00%.
        b.stability = 50.0f;
        // The time follows the values and counts tenths of a second, so 12 is exported as 1.2 and
        // 1234 as 123.4.
        samples[0] = {{123.4f, 98.7f}, 0, {1, 1}};
        samples[1] = {{150.0f, 100.5f}, 12, {1, 1}};
        samples[2] = {{1000.0f, -5.0f}, 1234, {1, 1}};
    }
    std::string Export() const {
        std::string all;
        // The lines are joined with nothing between them, as they bring their own line ends.
        for (const std::string& l : SaltExportLines(m, st, samples, 3, 2)) all += l;
        return all;
    }
};

}  // namespace

TEST(SaltExport, ByteExactFixture) {
    Fixture f;
    // A literal is split after a hex escape wherever the next character is itself a hex digit:
    // "\x01DT" would take the D into the escape. "\xE4t" needs no split.
    const std::string want =
        "\x01" "DT\t2014\tABCDE\t123 0.00\t0\tB\xE4" "ch le\t3.4.2014 10:05\r\n"
        "\tStart\tEnde\r\n"
        "Datum:\t3.4.2014 10:05\r\n"
        "Zeit:\t10:05\t10:25\r\n"
        "Resultat:\t125.0l/s\tNachgerechnet:120.0l/s\r\n"
        "bei Pegel:\t0.500m\t0.520m\r\n"
        "bei Temperatur:\t12.500\xB0" "C\t12.750\xB0" "C\r\n"
        "Verwendetes Salz:\tNaCl\t= 2.02300\r\n"
        "Salzmenge:\t2.000 kg\r\n"
        "Fliessgeschw.:\t0.35m/s\t0.00m/s\r\n"
        "Benetzter Querschnitt:\t0.500 m2\r\n"
        "\r\n"
        "Sonde:\t1 von 2\r\n"
        "Resultat 1:\t130.0l/s, +4.00%\tNachgerechnet:126.0l/s, +5.00%\r\n"
        "Startzeit 1:\t01min 00'\t6. Messwert\r\n"
        "Messzeit 1:\t01min 30'\t9 Messwerte\r\n"
        "Stopzeit 1:\t02min 30'\t15. Messwert\r\n"
        "Basis Salinit\xE4t 1:\t49.4mg/l\r\n"
        "Basis Leitf. 1:\t100.0uS/cm\t102.0uS/cm\r\n"
        "Max Salinit\xE4t 1:\t247.2mg/l\r\n"
        "Max Leitf. 1:\t500.0uS/cm\r\n"
        "Max Differenz 1:\t197.8mg/l\t-> 400.4%\r\n"
        "Max Differenz 1:\t400.0uS/cm\t-> 400.0%\r\n"
        "Startwerte:\t10.00%, 60\t10\t\r\n"
        "Stopwerte:\t5.00%, 70\t0\t\r\n"
        "\r\n"
        "Sonde:\t2 von 2\r\n"
        "Resultat 2:\t116.9l/s, -6.48%\tNachgerechnet:114.0l/s, -5.00%\r\n"
        "kein Start\r\n-\r\n-\r\n"
        "Basis Salinit\xE4t 2:\t0.0mg/l\r\n"
        "Basis Leitf. 2:\t0.0uS/cm\t0.0uS/cm\r\n"
        "Max Salinit\xE4t 2:\t0.0mg/l\r\n"
        "Max Leitf. 2:\t0.0uS/cm\r\n"
        "Max Differenz 2:\t0.0mg/l\t-> 0.0%\r\n"
        "Max Differenz 2:\t0.0uS/cm\t-> 0.0%\r\n"
        "Startwerte:\t2.00%, 60\t10\t\r\n"
        "Stopwerte:\t2.00%, 70\t0\t\r\n"
        "\x02\r\n"
        "D\t 0.0\t 123.4\t 98.7\r\n"
        "D\t 1.2\t 150.0\t 100.5\r\n"
        "D\t123.4\t 1000.0\t-5.0\r\n";
    EXPECT_EQ(f.Export(), want);

    // written one line per write, byte for byte
    TempDir temp("rivexport");
    const std::filesystem::path& dir = temp.Path();
    std::string path = (dir / "m.txt").string();
    ASSERT_EQ(WriteExportFile(FromUtf8(path), SaltExportLines(f.m, f.st, f.samples, 3, 2)), EXPORT_OK);
    EXPECT_EQ(ReadBytes(path), want);
    // a full disk is a failure, not "Exportiert"
    FailFileWritesAfterForTest(100);
    EXPECT_EQ(WriteExportFile(FromUtf8(path), SaltExportLines(f.m, f.st, f.samples, 3, 2)), EXPORT_WRITE_FAILED);
    // The limit is lifted first, so that the next result can only come from the missing folder.
    FailFileWritesAfterForTest(-1);
    EXPECT_EQ(WriteExportFile(FromUtf8((dir / "no" / "m.txt").string()), {}), EXPORT_NOT_CREATED);
}

struct UnitCase {
    float result;
    const char* resultLine;
    const char* probeLine;
};

TEST(SaltExport, OneUnitChosenByTheMean) {
    // The mean picks unit and decimals for the other discharges too: one decimal below 1000 l/s,
    // none from 1000, and m3/s with two decimals from 10000. The probe stays at 130 l/s, which the
    // last case shows as 0.13m3/s.
    const UnitCase cases[] = {
        {999.9f, "Resultat:\t999.9l/s\tNachgerechnet:120.0l/s\r\n", "Resultat 1:\t130.0l/s"},
        {1000.0f, "Resultat:\t1000l/s\tNachgerechnet: 120l/s\r\n", "Resultat 1:\t 130l/s"},
        {10000.0f, "Resultat:\t10.00m3/s\tNachgerechnet:0.12m3/s\r\n", "Resultat 1:\t0.13m3/s"},
    };
    for (const UnitCase& c : cases) {
        Fixture f;
        f.m.result = c.result;
        std::string all = f.Export();
        EXPECT_NE(all.find(c.resultLine), std::string::npos) << c.result;
        EXPECT_NE(all.find(c.probeLine), std::string::npos) << c.result;
    }
}

TEST(SaltExport, ChangedSaltAndMassShowBoth) {
    Fixture f;
    // origSalt and origSaltMass keep the constructor's values; the difference is what makes the
    // export print both.
    f.m.salt.factor = 1.86f;
    SlotCopy(f.m.salt.name, u"KCl");
    f.m.saltMass = 2.5f;
    std::string all = f.Export();
    EXPECT_NE(all.find("Original Salz:\tNaCl\t= 2.02300\tNachgerechnet:\tKCl\t= 1.86000\r\n"), std::string::npos);
    EXPECT_NE(all.find("Salzmenge:\t2.000 kg\tNachgerechnet:\t2.500 kg\r\n"), std::string::npos);
}

TEST(SaltResult, MessageWithAndWithoutRecalculation) {
    Fixture f;
    // With recalculation, a probe outside the mean gets a remark in place of its percentages.
    f.m.probes[1].inMean = 0;
    f.m.probes[0].inMean = 1;
    EXPECT_EQ(SaltResultText(f.m, true),
              u"Messung beendet\r\nMittelwert: 125.00 / 120.00 [l/s]\r\n"
              u"\r\nSonde 1: 130.00, +4.00% / 126.00, +5.00% [l/s]"
              u"\r\nSonde 2: 116.90 / 114.00[l/s] nicht verwendet!");
    // Without recalculation the cleared flag plays no part: the second probe shows its deviation,
    // 116.9 against 125 or -6.48%.
    EXPECT_EQ(SaltResultText(f.m, false),
              u"Messung beendet\r\nMittelwert: 125.00 [l/s]\r\n"
              u"\r\nSonde 1: 130.00 [l/s], +4.00%"
              u"\r\nSonde 2: 116.90 [l/s], -6.48%");
    f.m.result = 0.0f;  // no mean: no infinite percentages
    EXPECT_NE(SaltResultText(f.m, false).find(u"130.00 [l/s], +0.00%"), std::u16string::npos);
    // values from a damaged record
    f.m.result = std::numeric_limits<float>::quiet_NaN();
    // The two zero percentages have different causes: the first has no usable mean, the second has
    // a good mean of 120 but no finite value to compare with it.
    f.m.probes[0].recalcQ = std::numeric_limits<float>::infinity();
    EXPECT_EQ(SaltResultText(f.m, true),
              u"Messung beendet\r\nMittelwert: - / 120.00 [l/s]\r\n"
              u"\r\nSonde 1: 130.00, +0.00% / -, +0.00% [l/s]"
              u"\r\nSonde 2: 116.90 / 114.00[l/s] nicht verwendet!");
}
