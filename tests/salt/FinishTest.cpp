/*
 * Checks how a salt measurement is finished, closed and saved after edits, by looking at the
 * record in memory, the files on disk and the calls that a RecorderUi collects. MeasuredRecord
 * puts the shared globals into a known state; a test then changes g_SaltMeas, g_Samples or the
 * edit flags and runs the function under test on them. The flags have to be set before
 * SaveEditedSamples, because g_SamplesEdited decides whether the data file is rewritten. Write
 * failures come from a missing folder or from a directory that stands where a file should go.
 */
#include "SaltFixture.h"

#include "platform/File.h"
#include "platform/Text.h"

#include <filesystem>

namespace {

class FinishTest : public SaltTest {
protected:
    // Two measured probes and a record on disk.
    void MeasuredRecord() {
        StartRecord(2.0f, 1.0f);
        g_SaltMeas.probeCount = 2;
        for (int k = 0; k < 2; ++k) {
            // The values are chosen for easy means: q is 40 and 60, mean 50, while recalcQ is 41
            // and 61, mean 51. A result of 50 or 51 therefore tells which of the two fields was
            // used. Times are in tenths of a second, so 100 to 2100 is 200 s.
            PROBE& p = g_SaltMeas.probes[k];
            p.startTime = 100;
            p.stopTime = 2100;
            p.startIndex = 10;
            p.stopIndex = 210;
            p.q = 40.0f + 20.0f * static_cast<float>(k);
            p.recalcQ = 41.0f + 20.0f * static_cast<float>(k);
        }
        g_SaltMeas.startLevel = 1.25f;
    }
    // Reads the record back from its file, so that a check on it proves the write and not just the
    // change in g_SaltMeas.
    SALTMEAS OnDisk() {
        SALTMEAS rec;
        ReadSaltMeas(MeasFile(), &rec);
        return rec;
    }
};

TEST_F(FinishTest, MeanCountsProbesInTheMeanOutOfTheirCloudThatMeasured) {
    struct ProbeState {
        int inMean, inCloud;
        std::uint32_t startTime;
        float q;
    };
    struct Case {
        const char* name;
        std::uint32_t probeCount;
        std::vector<ProbeState> probes;
        // Expected mean of q. A probe counts when inMean is set, inCloud is clear and startTime is
        // not 0; with no such probe the mean is 0 rather than a division by zero. In the last row
        // probeCount 9 exceeds the four probes filled in, and the result (10 + 30 + 50 + 70) / 4 =
        // 40 shows that the count is limited to them.
        float mean;
    } cases[] = {
        {"all count", 3, {{1, 0, 5, 10}, {1, 0, 5, 20}, {1, 0, 5, 60}}, 30},
        {"one out of the mean", 2, {{1, 0, 5, 10}, {0, 0, 5, 90}}, 10},
        {"one still in its cloud", 2, {{1, 1, 5, 10}, {1, 0, 5, 30}}, 30},
        {"one never started", 2, {{1, 0, 0, 0}, {1, 0, 5, 30}}, 30},
        {"none qualifies", 2, {{0, 0, 5, 10}, {1, 1, 5, 30}}, 0},
        {"beyond probeCount", 1, {{1, 0, 5, 10}, {1, 0, 5, 30}}, 10},
        {"probeCount from a damaged file", 9, {{1, 0, 5, 10}, {1, 0, 5, 30}, {1, 0, 5, 50}, {1, 0, 5, 70}}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SALTMEAS rec{};
        rec.probeCount = c.probeCount;
        for (std::size_t k = 0; k < c.probes.size(); ++k) {
            rec.probes[k].inMean = c.probes[k].inMean;
            rec.inCloud[k] = c.probes[k].inCloud;
            rec.probes[k].startTime = c.probes[k].startTime;
            rec.probes[k].q = c.probes[k].q;
            // Shifted by one so that MeanRecalcQ must give the mean plus 1; reading q by mistake
            // would show at once. The empty mean stays 0 and gets no shift.
            rec.probes[k].recalcQ = c.probes[k].q + 1.0f;
        }
        EXPECT_FLOAT_EQ(MeanQ(rec), c.mean);
        EXPECT_FLOAT_EQ(MeanRecalcQ(rec), c.mean == 0 ? 0.0f : c.mean + 1.0f);
    }
}

TEST_F(FinishTest, FinishStampsTheEndOnceAndStoresTheRecord) {
    MeasuredRecord();
    g_CurProbe = 1;
    // Makes the two probes differ in their sample count, 200 for the first and 250 for the second,
    // so valueCount below shows that the current probe, g_CurProbe = 1, supplies it.
    g_SaltMeas.probes[1].stopIndex = 260;
    RecorderUi ui;
    FinishSaltMeasurement(ui);
    EXPECT_EQ(g_SaltMeas.finished, 1);
    EXPECT_EQ(g_SaltMeas.end.hour, 10);
    EXPECT_EQ(g_SaltMeas.end.minute, 5);
    EXPECT_EQ(g_SaltMeas.end.second, 0);  // not touched
    EXPECT_FLOAT_EQ(g_SaltMeas.result, 50.0f);
    EXPECT_FLOAT_EQ(g_SaltMeas.result2, 51.0f);
    EXPECT_EQ(g_SaltMeas.measuringTime, 200u);
    EXPECT_EQ(g_SaltMeas.valueCount, 250u);
    // No end level was entered, so the start level 1.25 is taken over for it.
    EXPECT_FLOAT_EQ(g_SaltMeas.endLevel, 1.25f);
    EXPECT_FLOAT_EQ(OnDisk().result2, 51.0f);

    // Later calls keep the end and the first mean; an entered end level stays.
    SYSTEMTIME later{};
    later.year = 2026;
    later.hour = 11;
    SetLocalTimeForTest(&later);
    // A fresh mean would now be (100 + 60) / 2 = 80; the result has to stay at 50.
    g_SaltMeas.probes[0].q = 100.0f;
    g_SaltMeas.endLevel = 1.5f;
    FinishSaltMeasurement(ui);
    EXPECT_EQ(g_SaltMeas.end.hour, 10);
    EXPECT_FLOAT_EQ(g_SaltMeas.result, 50.0f);
    EXPECT_FLOAT_EQ(g_SaltMeas.endLevel, 1.5f);

    // An end taken at 00:00 reads as not taken: the next call takes it again.
    g_SaltMeas.end.hour = g_SaltMeas.end.minute = 0;
    FinishSaltMeasurement(ui);
    EXPECT_EQ(g_SaltMeas.end.hour, 11);
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(FinishTest, CloseTakesTheRecalculatedValuesAndTheConfirmedLevels) {
    MeasuredRecord();
    ASSERT_TRUE(CreateDataFile());
    RecorderUi ui;
    // Plays the user who corrects the end level while the levels are being confirmed. Finding 1.75
    // on disk afterwards proves that the record is stored after that step and not before it.
    ui.onLevels = [] { g_SaltMeas.endLevel = 1.75f; };
    CloseSaltMeasurement(ui);
    EXPECT_EQ(g_hDataFile, kNoFile);
    std::string data = ReadBytes(DataFileName(MeasFile()));
    // The closed data file ends with these two bytes; the same pair ends the rewritten file in the
    // edit tests.
    EXPECT_EQ(data.substr(data.size() - 2), "\x03\x04");
    // Closing copies recalcQ over q, here 41 over 40, so both results become (41 + 61) / 2 = 51.
    EXPECT_FLOAT_EQ(g_SaltMeas.probes[0].q, 41.0f);
    EXPECT_FLOAT_EQ(g_SaltMeas.result, 51.0f);
    EXPECT_FLOAT_EQ(g_SaltMeas.result2, 51.0f);
    EXPECT_FLOAT_EQ(OnDisk().endLevel, 1.75f);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"levels", "result 0"}));
}

TEST_F(FinishTest, FailedRecordWriteIsReportedAndShowsNoResult) {
    MeasuredRecord();
    // Points the record's name into a folder that does not exist, which makes the write fail. The
    // levels are still confirmed first, then the error takes the place of the result.
    SlotCopy(g_MeasFileName, FromUtf8(dir_ + "/missing/x.dmo"));
    RecorderUi ui;
    CloseSaltMeasurement(ui);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"levels", "error " + ToUtf8(kRecordWriteError)}));
    g_ResultEdited = 1;
    RecorderUi save;
    EXPECT_FALSE(SaveEditedSamples(save));
    // The flag stays set after a failed save, so the edit still counts as unsaved and can be saved
    // again.
    EXPECT_EQ(g_ResultEdited, 1);
    EXPECT_EQ(save.Count("result 1"), 0);
}

TEST_F(FinishTest, AcceptedEditsRewriteTheDataFileAfterOneBackup) {
    MeasuredRecord();
    StoreSamples({{100.0f, 300.0f, 100.0f}});
    const std::u16string data = DataFileName(MeasFile());
    const std::u16string backup = BackupFileName(MeasFile());
    // Recognisable old content: finding it in the backup proves that the copy was made before the
    // rewrite.
    WriteBytes(data, "as recorded");

    g_Samples[1].value[0] = 250.0f;
    g_SamplesEdited = g_ResultEdited = 1;
    RecorderUi ui;
    ASSERT_TRUE(SaveEditedSamples(ui));
    EXPECT_EQ(ReadBytes(backup), "as recorded");
    std::string header = DataHeaderLine(g_SaltMeas, g_Station);
    EXPECT_EQ(ReadBytes(data), header + "Q\t0.0\t100.0\r\nQ\t1.0\t250.0\r\nQ\t2.0\t100.0\r\n\x03\x04");
    EXPECT_EQ(g_SamplesEdited, 0);
    EXPECT_EQ(g_ResultEdited, 0);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"result 1"}));

    // A second edit rewrites again and leaves the backup alone.
    g_Samples[1].value[0] = 260.0f;
    g_SamplesEdited = 1;
    ASSERT_TRUE(SaveEditedSamples(ui));
    EXPECT_EQ(ReadBytes(backup), "as recorded");
    EXPECT_NE(ReadBytes(data).find("Q\t1.0\t260.0\r\n"), std::string::npos);

    // Without edited samples the data file stays; the record is stored with
    // the current probe's times from its samples (indices clamped to them).
    WriteBytes(data, "untouched");
    // The stored mean becomes (81 + 61) / 2 = 71. The stop index 500 is cut to the last of the
    // three samples, index 2, whose time is 20; the start index 1 gives time 10.
    g_SaltMeas.probes[0].recalcQ = 81.0f;
    g_SaltMeas.probes[0].startIndex = 1;
    g_SaltMeas.probes[0].stopIndex = 500;
    ASSERT_TRUE(SaveEditedSamples(ui));
    EXPECT_EQ(ReadBytes(data), "untouched");
    SALTMEAS rec = OnDisk();
    EXPECT_FLOAT_EQ(rec.result2, 71.0f);
    EXPECT_EQ(rec.probes[0].startTime, 10u);
    EXPECT_EQ(rec.probes[0].stopTime, 20u);
}

TEST_F(FinishTest, RewriteByChannelCount) {
    MeasuredRecord();
    struct Case {
        // One and three channels write that many values, whereas 6 and 0 both give four columns.
        // All six values of the sample are filled, so a column too many would show up in the line.
        // The time 5 is written as 0.5 s.
        std::uint32_t channels;
        const char* line;
    } cases[] = {
        {1, "Q\t0.5\t1.0\r\n"},
        {3, "Q\t0.5\t1.0\t2.0\t3.0\r\n"},
        {6, "Q\t0.5\t1.0\t2.0\t3.0\t4.0\r\n"},
        {0, "Q\t0.5\t1.0\t2.0\t3.0\t4.0\r\n"},
    };
    for (const auto& c : cases) {
        SAMPLE s{};
        s.time = 5;
        for (int i = 0; i < 6; ++i) s.value[i] = static_cast<float>(i + 1);
        std::string image = DataFileImage(g_SaltMeas, g_Station, &s, 1, c.channels);
        EXPECT_EQ(image, DataHeaderLine(g_SaltMeas, g_Station) + c.line + "\x03\x04") << c.channels;
    }
}

TEST_F(FinishTest, FailedDataRewriteKeepsTheEditAndTheOldFile) {
    MeasuredRecord();
    StoreSamples({{100.0f, 300.0f}});
    const std::u16string data = DataFileName(MeasFile());
    std::filesystem::create_directory(HostPath(data));  // a folder in its place cannot be replaced
    g_SamplesEdited = g_ResultEdited = 1;
    RecorderUi ui;
    EXPECT_FALSE(SaveEditedSamples(ui));
    EXPECT_EQ(g_SamplesEdited, 1);
    EXPECT_EQ(g_ResultEdited, 1);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"error " + ToUtf8(kDataWriteError)}));
}

TEST_F(FinishTest, WithoutTheBackupTheDataFileIsNotRewritten) {
    MeasuredRecord();
    StoreSamples({{100.0f, 300.0f}});
    const std::u16string data = DataFileName(MeasFile());
    WriteBytes(data, "as recorded");
    // The backup is made before the rewrite, so its failure must stop the save while the recorded
    // data is still whole; otherwise the only copy of the original values would be lost.
    std::filesystem::create_directory(HostPath(BackupFileName(MeasFile())));  // no backup can be made there
    g_SamplesEdited = g_ResultEdited = 1;
    RecorderUi ui;
    EXPECT_FALSE(SaveEditedSamples(ui));
    EXPECT_EQ(ReadBytes(data), "as recorded");
    EXPECT_EQ(g_SamplesEdited, 1);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"error " + ToUtf8(kBackupWriteError)}));
}

}  // namespace
