/*
 * Pins down the measurement data file from both directions: bytes handed to the reader must give
 * the expected samples, and the writer must give the expected bytes. Reader tests pass a whole
 * file image through Load, which fills g_SaltMeas and the global sample store that the checks then
 * look at. Writer tests call CreateDataFile, then the append functions, then CloseDataFile, and
 * read the file back from disk. Two small groups at the end check the narrowing of text and the
 * derived file names.
 */
#include "SaltFixture.h"

#include "platform/Text.h"

namespace {

class DataFileTest : public SaltTest {
protected:
    void SetUp() override {
        SaltTest::SetUp();
        // Runs after the base SetUp so that these values stand. The header line prints them as
        // "9.6.2026 10:05", so kHeader matches only with this start.
        g_SaltMeas.start.year = 2026;
        g_SaltMeas.start.month = 6;
        g_SaltMeas.start.day = 9;
        g_SaltMeas.start.hour = 10;
        g_SaltMeas.start.minute = 5;
    }
    DataLoadResult Load(const std::string& bytes) {
        return LoadDataBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &g_SaltMeas);
    }
};

// The literals are split after \x01 and \xfc because a hex escape takes in all hex digits that
// follow, and "D" and "c" are such digits.
const std::string kHeader =
    "\x01" "DL\t2026\t000000\t000000\tTWEGo\t2041 0.00\t0\tRivo Br\xfc" "cke\t9.6.2026 10:05\r\n\x02";
const std::string kGolden = kHeader +
                            "Q\t0.0\t100.0\t98.5\r\n"
                            "Q\t1.0\t100.2\t98.4\r\n"
                            "Q\t2.5\t350.0\t120.0\r\n"
                            "Q\t1234.7\t-3.5\t0.0\r\n"
                            "\x03\x04";

TEST_F(DataFileTest, GoldenFileReadsBackAndRewritesByteForByte) {
    DataLoadResult r = Load(kGolden);
    EXPECT_EQ(r.outcome, DataLoad::kLoaded);
    EXPECT_FALSE(r.full);
    ASSERT_EQ(g_SampleCount, 4u);
    EXPECT_EQ(g_ChannelCount, 2u);
    EXPECT_EQ(g_SaltMeas.probeCount, 2u);
    // Times are stored in tenths of a second: "2.5" becomes 25 and "1234.7" becomes 12347.
    EXPECT_EQ(g_Samples[2].time, 25u);
    EXPECT_EQ(g_Samples[3].time, 12347u);
    EXPECT_FLOAT_EQ(g_Samples[2].value[0], 350.0f);
    EXPECT_FLOAT_EQ(g_Samples[1].value[1], 98.4f);
    EXPECT_EQ(DataFileImage(g_SaltMeas, g_Station, g_Samples, g_SampleCount, g_ChannelCount), kGolden);
}

TEST_F(DataFileTest, LiveWriterFramesTheRunAndRestampsTheStart) {
    SetTickCountForTest(5000);
    ASSERT_TRUE(CreateDataFile());
    EXPECT_EQ(g_SaltMeas.start.second, 7);  // the local time of the data phase
    SAMPLE s{};
    s.value[0] = 100.04f;
    s.value[1] = 98.5f;
    AppendSampleLine(s, 2);
    // Line times count from the tick at which the file was created: 1240 ms later is written as
    // "1.2".
    SetTickCountForTest(5000 + 1240);
    s.value[0] = 512.0f;
    // Just the given number of channels is written, so value[1], still 98.5, does not appear in
    // this line.
    AppendSampleLine(s, 1);
    AppendMarkerLine(1.25f, 1.5f);
    SetTickCountForTest(5000 + 3000);
    for (int i = 0; i < 6; ++i) s.value[i] = static_cast<float>(i + 1);
    AppendSampleLine(s, 6);
    CloseDataFile();
    EXPECT_EQ(g_hDataFile, kNoFile);
    std::string bytes = ReadBytes(DataFileName(MeasFile()));
    // Sample lines end in CR LF, but the marker line ends in CR alone.
    EXPECT_EQ(bytes, kHeader +
                         "Q\t0.0\t100.0\t98.5\r\n"
                         "Q\t1.2\t512.0\r\n"
                         "Punkt: 1.250/1.500\r"
                         "Q\t3.0\t1.0\t2.0\t3.0\t4.0\r\n"
                         "\x03\x04");
    // The marker changes no count; six channels read back as four.
    EXPECT_EQ(LoadDataFile(DataFileName(MeasFile()), &g_SaltMeas).outcome, DataLoad::kLoaded);
    EXPECT_EQ(g_SampleCount, 3u);
    EXPECT_EQ(g_ChannelCount, 4u);
    EXPECT_EQ(g_SaltMeas.probeCount, 4u);
}

// Only the velocity probe's single value keeps three decimals.
TEST_F(DataFileTest, VelocityProbeWritesThreeDecimals) {
    const struct {
        std::int32_t type;
        const char* line;
    } cases[] = {{DEV_GX7N, "Q\t0.0\t0.457\r\n"}, {DEV_VX5, "Q\t0.0\t0.5\r\n"},
                 {DEV_LX7N, "Q\t0.0\t0.5\r\n"}, {7, "Q\t0.0\t0.5\r\n"}};
    for (const auto& c : cases) {
        g_Settings.deviceType = c.type;
        // Creating the file again under the same name replaces the previous case's content, so one
        // sample line is expected each time.
        ASSERT_TRUE(CreateDataFile());
        SAMPLE s{};
        s.value[0] = 0.4567f;
        AppendSampleLine(s, 1);
        CloseDataFile();
        EXPECT_EQ(ReadBytes(DataFileName(MeasFile())), kHeader + c.line + "\x03\x04") << c.type;
    }
}

TEST_F(DataFileTest, LargestReadingsKeepTheirLineWhole) {
    SAMPLE s{};
    for (int i = 0; i < 4; ++i) s.value[i] = 3.0e38f;
    std::string line = DataSampleLine(4294967.0, s, 4, false);
    ASSERT_GT(line.size(), 160u);
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    // and it reads back as one sample with its four values
    EXPECT_EQ(Load(kHeader + line + "\x03\x04").outcome, DataLoad::kLoaded);
    ASSERT_EQ(g_SampleCount, 1u);
    EXPECT_EQ(g_ChannelCount, 4u);
    EXPECT_EQ(g_Samples[0].value[3], 3.0e38f);
}

TEST_F(DataFileTest, StationTextsCannotBreakTheHeaderLine) {
    // A tab would add a field, and CR or a control byte could end the line or the file early, so
    // each becomes one space.
    SlotCopy(g_Station.stationName, u"A\tB\rC\nD\x01" u"E\x04" u"F");
    EXPECT_EQ(DataHeaderLine(g_SaltMeas, g_Station),
              "\x01" "DL\t2026\t000000\t000000\tTWEGo\t2041 0.00\t0\tA B C D E F\t9.6.2026 10:05\r\n\x02");
}

TEST_F(DataFileTest, ReaderCutsLongLinesAt254BytesAndDropsTheRest) {
    // 254 bytes are read as a line; the rest of that line, up to its CR, is dropped
    std::string longLine = "Q\t2.0\t" + std::string(248, ' ');
    ASSERT_EQ(longLine.size(), 254u);
    // "Q 3.0" looks like a sample but belongs to the cut line's remainder, so only the times 2.0
    // and 4.0 are stored.
    EXPECT_EQ(Load(kHeader + longLine + "Q\t3.0\t7.0\r\n" + "Q\t4.0\t8.0\r\n\x03\x04").outcome, DataLoad::kLoaded);
    ASSERT_EQ(g_SampleCount, 2u);
    EXPECT_EQ(g_Samples[0].time, 20u);
    EXPECT_EQ(g_Samples[1].time, 40u);
    EXPECT_EQ(g_Samples[1].value[0], 8.0f);

    // one crafted line of 20 kB gives no samples of its own beyond its first cut
    std::string piece = "Q\t9.0\t5.0";
    // Padding to exactly 254 bytes puts a "Q" at every possible cut. A reader that resumed there
    // instead of skipping to the CR would store a sample for each piece.
    piece += std::string(254 - piece.size(), '\t');
    std::string crafted;
    while (crafted.size() < 20000) crafted += piece;
    EXPECT_EQ(Load(kHeader + crafted + "\r\n" + "Q\t3.0\t7.0\r\n\x03\x04").outcome, DataLoad::kLoaded);
    ASSERT_EQ(g_SampleCount, 2u);
    EXPECT_EQ(g_Samples[0].time, 90u);
    EXPECT_EQ(g_Samples[1].time, 30u);

    // LF bytes are dropped, so they do not count towards the cut.
    std::string withLf = "Q\t2.0\t" + std::string(247, ' ') + "\n\n\n" + "\r";
    // The first line has 6 + 247 = 253 bytes without its LFs, so it stays under the cut and the
    // next line is read too.
    EXPECT_EQ(Load(kHeader + withLf + "Q\t3.0\t7.0\r").outcome, DataLoad::kLoaded);
    EXPECT_EQ(g_SampleCount, 2u);

    // A remainder that is no "Q" line is skipped.
    EXPECT_EQ(Load(kHeader + "Q\t2.0\t1.0" + std::string(300, '5') + "\r\n" + "Q\t3.0\t7.0\r").outcome,
              DataLoad::kLoaded);
    EXPECT_EQ(g_SampleCount, 2u);
    EXPECT_EQ(g_Samples[1].value[0], 7.0f);
}

TEST_F(DataFileTest, DefectiveEmptyAndUnfinishedFiles) {
    struct Case {
        std::string bytes;
        DataLoad outcome;
        std::uint32_t samples;
    };
    // The header's \x01 decides: without it the file is defective, while junk before it is skipped
    // and a header without samples still loads.
    const Case cases[] = {
        {"", DataLoad::kDefective, 0},
        {"DL\t2026\r\nQ\t0.0\t100.0\r\n", DataLoad::kDefective, 0},
        {kHeader, DataLoad::kLoaded, 0},
        {"junk" + kHeader + "Q\t0.0\t1.0\r\nQ\t0.1\t2.0", DataLoad::kLoaded, 2},  // no ETX EOT: read to the end
        {kHeader + "Q\t0.0\t1.0\r\n\x04Q\t0.1\t2.0\r\n", DataLoad::kLoaded, 1},    // EOT ends the reading
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // A stale count shows that loading resets it, even when the file is defective.
        g_SampleCount = 99;
        EXPECT_EQ(Load(c.bytes).outcome, c.outcome);
        EXPECT_EQ(g_SampleCount, c.samples);
    }
    // This test creates no file on disk, and a missing file is reported apart from a defective
    // one.
    EXPECT_EQ(LoadDataFile(DataFileName(MeasFile()), &g_SaltMeas).outcome, DataLoad::kMissing);
}

TEST_F(DataFileTest, FullStoreKeepsOverwritingItsLastSlot) {
    std::string bytes = kHeader;
    // Line i carries the time i tenths and the value i, so a slot's value tells which line filled
    // it.
    for (std::uint32_t i = 0; i < MAX_SAMPLES + 3; ++i)
        bytes += "Q\t" + std::to_string(i / 10) + "." + std::to_string(i % 10) + "\t" + std::to_string(i) + ".0\r\n";
    DataLoadResult r = Load(bytes);
    EXPECT_TRUE(r.full);
    EXPECT_EQ(g_SampleCount, MAX_SAMPLES);
    EXPECT_EQ(g_Samples[MAX_SAMPLES - 1].value[0], static_cast<float>(MAX_SAMPLES - 1));
    // The store has one slot beyond MAX_SAMPLES. The three surplus lines all land there and the
    // last one, MAX_SAMPLES + 2, remains, while the count stays at MAX_SAMPLES.
    EXPECT_EQ(g_Samples[MAX_SAMPLES].value[0], static_cast<float>(MAX_SAMPLES + 2));
}

TEST(WideToNarrowTest, KeepsTheLowByte) {
    // Filled with 'x' so that a terminator that was not written shows up.
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(WideToNarrow(u"", 0, out), 0u);
    EXPECT_EQ(out[0], 0);
    const char16_t text[] = {u'\u00e4', u'\u20ac', u'A'};
    // The returned length leaves out the terminating zero, so the buffer needs one byte more than
    // the text. U+20AC keeps just its low byte, 0xAC.
    EXPECT_EQ(WideToNarrow(text, 3, out), 3u);
    // The explicit length of 4 brings the terminating zero into the comparison.
    EXPECT_EQ(std::string(out, 4), std::string("\xe4\xac" "A\0", 4));
}

TEST(DataFileNames, DerivedFromTheMeasurementFile) {
    EXPECT_EQ(DataFileName(u"C:\\x\\TWEGo-2041-1.dmo"), u"C:\\x\\TWEGo-2041-1.dmd");
    EXPECT_EQ(BackupFileName(u"C:\\x\\TWEGo-2041-1.dmo"), u"C:\\x\\TWEGo-2041-1.omd");
}

}  // namespace
