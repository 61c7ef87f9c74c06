/*
 * Checks how a salt measurement record passes between memory and its file, and how a new record
 * gets its version, numbers and station identity. The tests write raw bytes or whole records to
 * the file that the shared set-up named, call the record functions and compare both the returned
 * length and the contents. Expected numbers and names come from the fixed clock and the station of
 * that set-up.
 */
#include "SaltFixture.h"

#include "platform/Text.h"

#include <cstring>

namespace {

class SaltMeasTest : public SaltTest {};

TEST_F(SaltMeasTest, EmptyFileIsNewAndTheFirstWriteIsWhole) {
    WriteBytes(MeasFile(), "");
    SALTMEAS rec;
    // The fill pattern makes sure that the zeros found later come from ReadSaltMeas and not from
    // the declaration.
    std::memset(&rec, 0xAB, sizeof(rec));
    EXPECT_EQ(ReadSaltMeas(MeasFile(), &rec), 0);
    EXPECT_TRUE(IsNewSaltMeas(rec, 0));
    EXPECT_EQ(rec.kind, 0);
    EXPECT_EQ(rec.probes[3].origEndBase, 0.0f);  // cleared before the read
    // Raising a record below version 2 also counts its four probes into the mean, as the cleared
    // flags would leave them out.
    RaiseSaltMeasVersion(&rec);
    EXPECT_EQ(rec.version, 2u);
    for (const auto& p : rec.probes) EXPECT_EQ(p.inMean, 1);
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), rec));
    EXPECT_EQ(ReadBytes(MeasFile()).size(), 2084u);
}

TEST_F(SaltMeasTest, ShortAndLongFiles) {
    SALTMEAS rec{};
    rec.end.day = 3;
    rec.origNumber = 2606091005u;
    rec.probes[2].recalcQ = 123.5f;
    std::string image(reinterpret_cast<const char*>(&rec), sizeof(rec));

    // 2040 to 2083 bytes with an end date: measured, the missing tail zero.
    WriteBytes(MeasFile(), image.substr(0, 2050));
    SALTMEAS back;
    EXPECT_EQ(ReadSaltMeas(MeasFile(), &back), 2050);
    EXPECT_FALSE(IsNewSaltMeas(back, 2050));
    // origNumber lies behind byte 2050 and reads as 0, while recalcQ of the third probe lies
    // before the cut and survives.
    EXPECT_EQ(back.origNumber, 0u);
    EXPECT_EQ(back.probes[2].recalcQ, 123.5f);
    // The same record with its end date counts as new at 2039 bytes: below 2040 the length alone
    // decides.
    EXPECT_TRUE(IsNewSaltMeas(back, 2039));

    // Longer files: the first 2084 bytes; a write never grows them.
    WriteBytes(MeasFile(), image + std::string(500, 'z'));
    EXPECT_EQ(ReadSaltMeas(MeasFile(), &back), 2084);
    EXPECT_EQ(back.origNumber, 2606091005u);
    back.version = 1;
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), back));
    std::string bytes = ReadBytes(MeasFile());
    // 2084 bytes are overwritten in place and the 500 bytes behind them stay, which makes 2584.
    // Byte 4 then shows the version just written.
    EXPECT_EQ(bytes.size(), 2584u);
    EXPECT_EQ(bytes[4], 1);

    // Version 2 keeps its flags.
    back.version = 2;
    back.probes[1].inMean = 0;
    // Raising a record that is already at version 2 must not touch the flags, or a probe taken out
    // of the mean would come back.
    RaiseSaltMeasVersion(&back);
    EXPECT_EQ(back.probes[1].inMean, 0);
}

TEST_F(SaltMeasTest, AWriteThatFailsAnywhereLeavesTheOldRecord) {
    SALTMEAS before{}, next{};
    std::memset(&before, 0x11, sizeof before);
    std::memset(&next, 0x22, sizeof next);
    const std::string old = std::string(reinterpret_cast<const char*>(&before), sizeof before) + "tail";
    WriteBytes(MeasFile(), old);
    // The write is cut off after every possible number of bytes, from none to one short of the
    // whole record. The old content, with the tail behind the record, has to be there after each
    // failure.
    for (long budget = 0; budget < kSaltMeasSize; ++budget) {
        FailFileWritesAfterForTest(budget);
        bool ok = WriteSaltMeas(MeasFile(), next);
        // -1 lifts the limit at once, so it affects nothing but the write under test.
        FailFileWritesAfterForTest(-1);
        ASSERT_FALSE(ok) << budget;
        ASSERT_EQ(ReadBytes(MeasFile()), old) << budget;
    }
    ASSERT_TRUE(WriteSaltMeas(MeasFile(), next));
    EXPECT_EQ(ReadBytes(MeasFile()), std::string(reinterpret_cast<const char*>(&next), sizeof next) + "tail");
}

TEST_F(SaltMeasTest, IdentityCopiesAreCutAndTheOwnerSharesTheLastProbesTail) {
    SALTMEAS rec{};
    SlotCopy(g_Station.owner, u"ABCDEFG");
    SlotCopy(g_Station.stationNumber, u"123456789012345678901234");
    TakeStationIdentity(&rec, g_Station);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&rec);
    EXPECT_EQ(bytes[0x250], 'A');
    // Characters take two bytes: 'E' is the fifth, so it stands 4 * 2 = 8 bytes behind 'A' at
    // 0x250.
    EXPECT_EQ(bytes[0x258], 'E');
    EXPECT_EQ(rec.probes[3].tail70[0], 'A');
    EXPECT_EQ(GetOwnerCopy(rec), u"ABCDEFG");
    // 24 characters went in and 21 come back; the copy is cut to its field.
    EXPECT_EQ(SlotView(rec.stationNumberCopy), u"123456789012345678901");
    EXPECT_EQ(SlotView(rec.stationNameCopy), u"Rivo Brücke");
    SetOwnerCopy(&rec, u"0123456789abcdefghij");
    EXPECT_EQ(GetOwnerCopy(rec), u"0123456789abcd");  // 14 characters and the terminator
}

TEST_F(SaltMeasTest, CreationKeepsNumbersSetBefore) {
    // The index differs from the 0 in the cleared record, so the 1 found below can only have been
    // copied from the settings.
    g_Settings.saltIndex = 1;
    SALTMEAS rec{};
    PrepareNewSaltMeas(&rec);
    EXPECT_EQ(rec.number, 2606091005u);
    EXPECT_EQ(rec.origNumber, 2606091005u);
    EXPECT_EQ(rec.start.minute, 5);
    // The clock stands at 7 seconds, but a start time is kept to the minute.
    EXPECT_EQ(rec.start.second, 0);
    EXPECT_EQ(rec.saltIndex, 1);
    EXPECT_EQ(rec.version, 2u);
    EXPECT_EQ(rec.probes[3].inMean, 1);
    EXPECT_EQ(GetOwnerCopy(rec), u"TWEGo");

    rec.number = 2501010000u;
    // A number that is already set is kept, and an empty origNumber takes it over instead of the
    // number of the current time.
    rec.origNumber = 0;
    PrepareNewSaltMeas(&rec);
    EXPECT_EQ(rec.number, 2501010000u);
    EXPECT_EQ(rec.origNumber, 2501010000u);
}

TEST_F(SaltMeasTest, FailedAccessIsReported) {
    SALTMEAS rec{};
    std::u16string missing = FromUtf8(dir_ + "/no/such/folder/x.dmo");
    EXPECT_FALSE(WriteSaltMeas(missing, rec));
    // A value other than 0 shows that a failed read, too, leaves a cleared record behind.
    rec.kind = 5;
    EXPECT_EQ(ReadSaltMeas(missing, &rec), -1);
    EXPECT_EQ(rec.kind, 0);
}

}  // namespace
